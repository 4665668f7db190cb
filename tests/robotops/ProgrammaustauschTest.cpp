// Programs to and from the line buffer and the outside program files.

#include <gtest/gtest.h>

#include "DateiSupport.h"
#include "KinematikSupport.h"
#include "model/Roboterdaten.h"
#include "robotops/Programmaustausch.h"

namespace {

// tm_year counts from 1900 and tm_mon from 0, so month 2 appears as 03 in the expected date text.
std::tm Zeitpunkt() {
  std::tm t{};
  t.tm_year = 2024 - 1900;
  t.tm_mon = 2;
  t.tm_mday = 7;
  t.tm_hour = 9;
  t.tm_min = 5;
  t.tm_sec = 3;
  return t;
}

TEST(Puffer, LadenNachZeilenanzahl) {
  auto satz = std::make_unique<RoboterprogrammpufferSatz>();
  for (int i = 0; i < 3; ++i) satz->Zeilen[i] = std::to_string(10 * (i + 1)) + " END";
  // All programs share one flat line array in blocks of 2048, so this is the first line of the
  // second program.
  satz->Zeilen[2048] = "10 MOV P1";
  satz->Zeilenanzahl[0] = "2";
  satz->Zeilenanzahl[1] = "5000";
  satz->Zeilenanzahl[2] = "0";
  satz->Zeilenanzahl[3] = "-4";
  // The flag is the request: the call carries it out, resets it and returns true. With no flag set
  // it returns false, which the last check shows.
  satz->EditorenLaden = 1;
  Programmtexte editoren;
  // Old text in every editor shows that a program with a count of 0 is emptied and not skipped.
  editoren.fill("alt");
  auto r = Teachroboter(ArtMelfa, "");
  Gleichkinematik k;
  ASSERT_TRUE(BedienePuffer(*satz, editoren, {}, *r, Zeitpunkt(), k));
  EXPECT_EQ(satz->EditorenLaden, 0);
  EXPECT_EQ(editoren[0], "10 END\n20 END\n");
  EXPECT_EQ(std::count(editoren[1].begin(), editoren[1].end(), '\n'), 2048);  // bounded to the block
  EXPECT_EQ(editoren[1].substr(0, 10), "10 MOV P1\n");
  EXPECT_EQ(editoren[2], "");
  EXPECT_EQ(editoren[3], "");
  EXPECT_EQ(editoren[4], "");  // no count text reads as 0
  EXPECT_FALSE(BedienePuffer(*satz, editoren, {}, *r, Zeitpunkt(), k));
}

TEST(Puffer, LesenMitTeachpunkten) {
  auto satz = std::make_unique<RoboterprogrammpufferSatz>();
  Programmtexte editoren, namen;
  // Tabs are removed and blanks at both ends trimmed. The text behind the last line break counts
  // as a third, empty line. The size adds up the stored characters without breaks: 8 + 6 = 14.
  editoren[0] = "10\tMOV P1  \r\n  20 END\r\n";
  // 305 characters, more than a buffer line takes; 255 of them are kept.
  editoren[1] = "10 ' " + std::string(300, 'x');
  for (int p = 0; p < RoboterProgramme; ++p) namen[p] = Programmname(p + 1);
  auto r = Teachroboter(ArtMelfa, "");
  r->Achsanzahl = 4;
  Teachpunkt& t = NeuerPunkt(*r, "P1", {1, 2, 3, 4, 5, 6});
  t.FLG1 = 7;
  t.FLG2 = 3;
  satz->EditorenLesen = 1;
  Gleichkinematik k;
  ASSERT_TRUE(BedienePuffer(*satz, editoren, namen, *r, Zeitpunkt(), k));
  EXPECT_EQ(satz->EditorenLesen, 0);
  EXPECT_EQ(satz->Zeilen[0], "10MOV P1");
  EXPECT_EQ(satz->Zeilen[1], "20 END");
  EXPECT_EQ(satz->Zeilen[2], "");
  EXPECT_EQ(satz->Zeilenanzahl[0], "3");
  EXPECT_EQ(satz->Programmgroesse[0], "14");
  EXPECT_EQ(satz->Zeilen[2048].size(), 255u);
  EXPECT_EQ(satz->Programmname[1], "PRG2");
  EXPECT_EQ(satz->Teachpunktanzahl[7], "1");
  EXPECT_EQ(satz->Programmzeit[0], "09:05:03");
  EXPECT_EQ(satz->Programmdatum[0], "24-03-07");
  // The joints go to the kinematics in radians and come back in degrees, hence the tolerance. Four
  // axes leave out the values 5 and 6, so two orientation places stay 0; the last two places are
  // FLG1 and FLG2.
  const float erwartet[10] = {1, 2, 3, 4, 0, 0, 0, 0, 7, 3};  // only the robot's four axes
  for (int i = 0; i < 10; ++i) EXPECT_NEAR(t.KartesischePosition[i], erwartet[i], 1e-4) << i;
}

TEST(Puffer, LangeProgrammeBleibenImBlock) {
  auto satz = std::make_unique<RoboterprogrammpufferSatz>();
  Programmtexte editoren;
  for (int i = 0; i < 2100; ++i) editoren[0] += "10 END\n";
  auto r = Teachroboter(ArtMelfa, "");
  Gleichkinematik k;
  LiesInPuffer(*satz, editoren, {}, *r, Zeitpunkt(), k);
  EXPECT_EQ(satz->Zeilenanzahl[0], "2048");
  // This is the first line of the second program's block; an overlong first program must not run
  // into it.
  EXPECT_EQ(satz->Zeilen[2048], "");
}

TEST(Externe, KrlFaltungen) {
  Testordner ordner;
  SchreibeInhalt(ordner / "a.src", "&ACCESS RVP\r\n;FOLD Greifer auf;%{PE}%R 5.4\r\nA=1\r\nB=2\r\n;ENDFOLD\r\nEND\r\n");
  auto r = Teachroboter(ArtKrl, ordner / "a.src");
  Programmtexte editoren;
  ASSERT_EQ(LadeExterneProgramme(*r, editoren), "OK");
  // The &ACCESS line is dropped and the fold shrinks to its title, without the text from ;% on or
  // the lines inside. The title keeps its leading blank, hence two blanks after 100, and ends in a
  // plain line feed while END keeps its own ending.
  EXPECT_EQ(editoren[0], "100  Greifer auf\n110 END\r\n");
}

TEST(Externe, KrlFixtureUndNummernUeberDateienHinweg) {
  auto r = Teachroboter(ArtKrl, Fixture("Werkstueck.src"));
  std::strcpy(r->ExternerEditorFile[2], Fixture("Werkstueck.src").c_str());
  std::strcpy(r->ExternerEditorFile[3], Fixture("Werkstueck.dat").c_str());  // not a program file
  Programmtexte editoren;
  // Marks every editor, so that a slot with no name or a wrong file type can be seen to keep its
  // text.
  editoren.fill("alt");
  ASSERT_EQ(LadeExterneProgramme(*r, editoren), "OK");
  EXPECT_EQ(editoren[0],
            "100 DEF Werkstueck( )\r\n110  INI\n120  PTP HOME  Vel= 100 % DEFAULT\n"
            "130 PTP {A1 0,A2 -90,A3 90,A4 0,A5 0,A6 0}\r\n140 LIN XP1 C_DIS\r\n"
            "150 $OUT[1]=TRUE ; Greifer \xC3\xB6"
            "ffnen\r\n160 END\r\n");
  EXPECT_EQ(editoren[1], "alt");
  // The numbers run on from file to file: the first ends at 160, so the next loaded one starts at
  // 170 although a slot lies between them.
  EXPECT_EQ(editoren[2].substr(0, 4), "170 ");
  EXPECT_EQ(editoren[3], "alt");
}

TEST(Externe, KrlMitZeilenvorschubUndGelenkzielen) {
  auto r = Teachroboter(ArtKrl, Fixture("Greifer.src"));
  Programmtexte editoren;
  ASSERT_EQ(LadeExterneProgramme(*r, editoren), "OK");
  // Line feeds stay line feeds here. The two blanks after 110 come from a fold title, as above,
  // and the umlauts arrive as UTF-8.
  EXPECT_EQ(editoren[0],
            "100 DEF Greifer( )\n110  INI\n120 ; Greifer \xC3\xB6"
            "ffnen und schlie\xC3\x9F"
            "en\n130 $VEL.CP=0.2\n140 PTP XHOME\n150 PTP XVOR\n160 LIN XGRIFF C_DIS\n"
            "170 $OUT[3]=TRUE ; zu\n180 PTP {A1 -30,A2 -60,A3 100,A4 0,A5 -40,A6 0}\n190 PTP XAB\n200 END\n");
}

TEST(Externe, MelfaUnveraendert) {
  auto r = Teachroboter(ArtMelfa, Fixture("Ablage.mb4"));
  // A name ending in .txt is no program file for this editor: its slot is passed over and the
  // result is still OK.
  std::strcpy(r->ExternerEditorFile[1], "Programm.txt");
  Programmtexte editoren;
  editoren.fill("alt");
  ASSERT_EQ(LadeExterneProgramme(*r, editoren), "OK");
  // These programs bring their own line numbers, so none are added; only the umlaut is turned into
  // UTF-8.
  EXPECT_EQ(editoren[0], "10 ' Ablage f\xC3\xBCr Teile\n20 DEF POS P10\n30 MOV P1\n40 MVS P2\n50 HLT\n60 END\n");
  EXPECT_EQ(editoren[1], "alt");
}

TEST(Externe, Fehler) {
  auto r = Teachroboter(ArtMelfa, "fehlt/nicht.mb4", 4);
  Programmtexte editoren;
  // The failing file's name is the result, so the caller can show it; slot 4 shows that later
  // slots are tried too.
  EXPECT_EQ(LadeExterneProgramme(*r, editoren), "fehlt/nicht.mb4");
  // Editor number 0 has no outside files, so the call fails before the file name matters.
  r->ExternerEditorNr = 0;
  EXPECT_EQ(LadeExterneProgramme(*r, editoren), "Interner Fehler");
}

}  // namespace
