// Reading and writing the position files of outside robot programs.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "../simulation/kinematics/Testroboter.h"
#include "DateiSupport.h"
#include "KinematikSupport.h"
#include "platform/services/TestServices.h"
#include "robotops/Teachlistfile.h"

namespace {

// Every test works on copies in its own folder, because writing changes the files. The robot is
// given the path of the program; reading and writing derive the position file from it by swapping
// the extension.
class Teachdatei : public ::testing::Test {
 protected:
  std::unique_ptr<Roboterdaten> Melfa() {
    std::filesystem::copy_file(Fixture("Ablage.pos"), ordner / "Ablage.pos");
    // The 2 puts the path into slot 2 of ExternerEditorFile, so slots 0 and 1 stay empty and must
    // be skipped.
    return Teachroboter(ArtMelfa, ordner / "Ablage.mb4", 2);
  }
  std::unique_ptr<Roboterdaten> Krl() {
    std::filesystem::copy_file(Fixture("Werkstueck.dat"), ordner / "Werkstueck.dat");
    return Teachroboter(ArtKrl, ordner / "Werkstueck.src");
  }
  Testordner ordner;
  Gleichkinematik k;
  RecordingMessageBoxes boxen;
  ScopedService<IMessageBoxService> nutze{&boxen};
};

// Compares just the values listed, so a list of six leaves the last two axes unchecked. The index
// in a failure message counts from 1.
void ErwarteWerte(const Teachpunkt& t, std::initializer_list<float> werte) {
  int i = 0;
  for (float w : werte) EXPECT_NEAR(t.Werte[i++], w, 1e-3) << t.Name << " " << i;
}

TEST(Teachlistpfade, NurDieEndung) {
  EXPECT_TRUE(IstProgrammdatei("a/b.mb4", ArtMelfa));
  // The extension is compared with its case, and in the next line it has to be the file's own, not
  // that of a folder. Each kind of robot accepts its own extension only.
  EXPECT_FALSE(IstProgrammdatei("a/b.MB4", ArtMelfa));
  EXPECT_FALSE(IstProgrammdatei("x.mb4/b.txt", ArtMelfa));
  EXPECT_FALSE(IstProgrammdatei("x.mb4", ArtKrl));
  EXPECT_TRUE(IstProgrammdatei("C:\\Prog\\w.src", ArtKrl));
  // Just the last extension is swapped; the folder keeps its name.
  EXPECT_EQ(Teachlistpfad("x.mb4/p.mb4", ArtMelfa), "x.mb4/p.pos");
  EXPECT_EQ(Teachlistpfad("d.src.v/w.src", ArtKrl), "d.src.v/w.dat");
}

TEST(Position, TextInDateireihenfolge) {
  // Stored in scene order, with the second and third value and the fifth and sixth swapped against
  // the file: 1,3,2 is written as 1,2,3. The last two entries are the flags, cut towards zero: 7.9
  // gives 7 and -2.5 gives -2.
  const float block[10] = {1, 3, 2, 4, 6, 5, 0, 0, 7.9f, -2.5f};
  EXPECT_EQ(FormatierePosition(block), "(1.000,2.000,3.000,4.000,5.000,6.000)(7,-2)");
}

TEST_F(Teachdatei, MelfaLesen) {
  auto r = Melfa();
  ASSERT_EQ(LeseTeachlistfile(*r, k), "OK");
  ASSERT_EQ(r->AnzahlTeachpunkte, 4);
  const Teachpunkt& p2 = r->Teachpunkte[1];
  EXPECT_STREQ(p2.Name, "P2");
  ErwarteWerte(p2, {1, 3, 2, 4, 6, 5});  // scene order
  EXPECT_EQ(p2.FLG1, 7);
  EXPECT_EQ(p2.FLG2, 0);
  // The literal is split because the "b" after \xFC would be read as another hex digit.
  EXPECT_STREQ(p2.Beschreibung,
               "Ablage \xFC"
               "ber F\xF6rderband (links)");
  // A DEF POS line gives system 1 and keeps its Cartesian origin; a DEF JNT line gives system 0
  // and its values are taken in file order, without the swap.
  EXPECT_EQ(p2.Koordinatensystem, 1);
  const Teachpunkt& j1 = r->Teachpunkte[2];
  EXPECT_STREQ(j1.Name, "J1");
  ErwarteWerte(j1, {10, -20, 30, 0, 45, 90, 0, 0});
  EXPECT_EQ(j1.Koordinatensystem, 0);
  const Teachpunkt& p4 = r->Teachpunkte[3];  // missing fields read as 0
  // The file's 10, 20 has become 10, 0, 20: the second value moves to the third place and the
  // missing third one reads as 0.
  ErwarteWerte(p4, {10, 0, 20, 0, 0, 0});
  EXPECT_STREQ(p4.Beschreibung, "kurz");
  // The tool matrix had a 1 here while the kinematics were called, so points are converted without
  // the robot's own tool. Afterwards its old content must be back, or the robot would go on with
  // the wrong tool.
  EXPECT_EQ(k.tcpBeimAufruf, 1.0f);
  EXPECT_EQ(r->TcpMatrix[0][0], 0.0f);  // restored
}

TEST_F(Teachdatei, MelfaRundreise) {
  auto r = Melfa();
  ASSERT_EQ(LeseTeachlistfile(*r, k), "OK");
  ASSERT_EQ(SchreibeTeachlistfile(*r, k), 1);
  const std::string geschrieben = Dateiinhalt(ordner / "Ablage.pos");
  // The file is built anew from the list: three decimals, both flags, CRLF line ends, and eight
  // values for a joint point. P4 is written out in full although its line was short.
  EXPECT_EQ(geschrieben,
            "DEF POS P1=(300.000,0.000,450.000,180.000,0.000,180.000)(7,0)*//Grundstellung\r\n"
            "DEF POS P2=(1.000,2.000,3.000,4.000,5.000,6.000)(7,0)*//Ablage \xFC"
            "ber F\xF6rderband (links)\r\n"
            "DEF JNT J1=(10.000,-20.000,30.000,0.000,45.000,90.000,0.000,0.000)*//Warteposition\r\n"
            "DEF POS P4=(10.000,20.000,0.000,0.000,0.000,0.000)(0,0)*//kurz\r\n");
  // A second robot reads what the first one wrote, so a swap or a sign wrong in one direction only
  // would show.
  auto zweiter = Teachroboter(ArtMelfa, ordner / "Ablage.mb4");
  ASSERT_EQ(LeseTeachlistfile(*zweiter, k), "OK");
  ASSERT_EQ(zweiter->AnzahlTeachpunkte, 4);
  for (int i = 0; i < 4; ++i)
    for (int a = 0; a < 8; ++a) EXPECT_FLOAT_EQ(zweiter->Teachpunkte[i].Werte[a], r->Teachpunkte[i].Werte[a]);
}

TEST_F(Teachdatei, MelfaOhnePunkteLeereDatei) {
  auto r = Melfa();
  // Nothing was read before, so the list is empty, and writing replaces the copied file with an
  // empty one. The .dat files behave differently: there the lines are kept and values are changed
  // in place.
  ASSERT_EQ(SchreibeTeachlistfile(*r, k), 1);
  EXPECT_EQ(Dateiinhalt(ordner / "Ablage.pos"), "");
}

TEST_F(Teachdatei, KrlLesen) {
  auto r = Krl();
  ASSERT_EQ(LeseTeachlistfile(*r, k), "OK");
  ASSERT_EQ(r->AnzahlTeachpunkte, 4);
  const Teachpunkt& p1 = r->Teachpunkte[2];
  EXPECT_STREQ(p1.Name, "P1");
  // X, Y, Z = 10, 20, 30 and A, B, C = 1, 2, 3 in the file, stored in scene order.
  ErwarteWerte(p1, {10, 30, 20, 1, 3, 2});
  // S goes to FLG1 and T to FLG2.
  EXPECT_EQ(p1.FLG1, 6);
  EXPECT_EQ(p1.FLG2, 27);
  EXPECT_STREQ(p1.Beschreibung, "");
  EXPECT_EQ(p1.Koordinatensystem, 1);
  const Teachpunkt& p2 = r->Teachpunkte[3];  // T as the last field, S in binary
  EXPECT_EQ(p2.FLG1, 6);
  EXPECT_EQ(p2.FLG2, 27);
  // Points keep the order of the file and are not sorted by name: P10, HOME, P1, P2.
  EXPECT_STREQ(r->Teachpunkte[0].Name, "P10");
  EXPECT_EQ(r->Teachpunkte[0].FLG2, 35);
  const Teachpunkt& home = r->Teachpunkte[1];  // a joint point between them
  EXPECT_STREQ(home.Name, "HOME");
  ErwarteWerte(home, {0, -90, 90, 0, 0, 0, 0, 0});
  EXPECT_EQ(home.Koordinatensystem, 0);
}

// LF line breaks, Windows-1252 comments, joint and Cartesian points mixed
// with the other declarations such tools write.
TEST_F(Teachdatei, KrlGelenkpunkteMitWerten) {
  std::filesystem::copy_file(Fixture("Greifer.dat"), ordner / "Greifer.dat");
  auto r = Teachroboter(ArtKrl, ordner / "Greifer.src");
  ASSERT_EQ(LeseTeachlistfile(*r, k), "OK");
  ASSERT_EQ(r->AnzahlTeachpunkte, 4);
  struct Fall {
    const char* name;
    int system;
    std::initializer_list<float> werte;
  };
  const Fall faelle[] = {
      {"HOME", 0, {0, -90, 90, 0, 0, 0, 0, 0}},
      {"VOR", 0, {12.5f, -75.25f, 80, -3.5f, 45, 180, 0, 0}},
      {"GRIFF", 1, {450, 310, -120.5f, 180, 90, 0}},  // scene order
      {"AB", 0, {-30, -60, 100, 0, -40, 0, 0, 0}},
  };
  for (int i = 0; i < 4; ++i) {
    const Teachpunkt& t = r->Teachpunkte[i];
    EXPECT_STREQ(t.Name, faelle[i].name);
    EXPECT_EQ(t.Koordinatensystem, faelle[i].system) << t.Name;
    // Only the Cartesian point at index 2 carries S and T; joint points get 0 for both.
    EXPECT_EQ(t.FLG1, i == 2 ? 6 : 0) << t.Name;
    EXPECT_EQ(t.FLG2, i == 2 ? 50 : 0) << t.Name;
    ErwarteWerte(t, faelle[i].werte);
  }
}

TEST_F(Teachdatei, KrlGelenkpunkteZurueckschreiben) {
  std::filesystem::copy_file(Fixture("Greifer.dat"), ordner / "Greifer.dat");
  // Kept as the yardstick: the expected text is this one with the point's values replaced, so a
  // change anywhere else in the file fails the test.
  const std::string vorher = Dateiinhalt(ordner / "Greifer.dat");
  auto r = Teachroboter(ArtKrl, ordner / "Greifer.src");
  ASSERT_EQ(LeseTeachlistfile(*r, k), "OK");
  ASSERT_EQ(SchreibeTeachlistfile(*r, k), 1);
  std::string erwartet = vorher;  // only the Cartesian point is written anew
  // Ends at S 6, so the T value and the rest of the line have to come through unchanged.
  const std::string griff = "{X 450.0,Y -120.5,Z 310.0,A 180.0,B 0.0,C 90.0,S 6";
  erwartet.replace(erwartet.find(griff), griff.size(),
                   "{X 450.000,Y -120.500,Z 310.000,A 180.000,B 0.000,C 90.000,S 6");
  // Joint points whose values have not changed keep their old spelling, such as 90.0 instead of
  // 90.000.
  EXPECT_EQ(Dateiinhalt(ordner / "Greifer.dat"), erwartet);

  // Once a value differs, the joint line is written anew as well.
  r->Teachpunkte[1].Werte[1] = -70.0f;  // VOR's A2
  r->Teachpunkte[3].Werte[5] = 15.0f;   // AB's A6, a line without external axes
  ASSERT_EQ(SchreibeTeachlistfile(*r, k), 1);
  const std::string neu = Dateiinhalt(ordner / "Greifer.dat");
  // A1 to A6 get three decimals, while the external axis E1 stays exactly as it was.
  EXPECT_NE(neu.find("DECL E6AXIS XVOR={A1 12.500,A2 -70.000,A3 80.000,A4 -3.500,A5 45.000,A6 180.000,E1 0.0}\n"),
            std::string::npos);
  // The line had no external axes, and none are added.
  EXPECT_NE(neu.find("DECL E6AXIS XAB={A1 -30.000,A2 -60.000,A3 100.000,A4 0.000,A5 -40.000,A6 15.000}\n"),
            std::string::npos);
  // HOME was not changed, so its line stays as it is even though its neighbours are rewritten.
  EXPECT_NE(neu.find("DECL E6AXIS XHOME={A1 0.0,A2 -90.0,A3 90.0,A4 0.0,A5 0.0,A6 0.0,E1 0.0,E2 0.0}\n"),
            std::string::npos);
  EXPECT_NE(neu.find("; Punkte f\xFCr den Greifer, gepr\xFC"
                     "ft\n"),
            std::string::npos);
  // No line is added or lost, and a file with LF line ends does not get CRLF.
  EXPECT_EQ(std::count(neu.begin(), neu.end(), '\n'), std::count(vorher.begin(), vorher.end(), '\n'));
  EXPECT_EQ(neu.find('\r'), std::string::npos);

  auto wieder = Teachroboter(ArtKrl, ordner / "Greifer.src");
  ASSERT_EQ(LeseTeachlistfile(*wieder, k), "OK");
  ErwarteWerte(wieder->Teachpunkte[1], {12.5f, -70, 80, -3.5f, 45, 180});
  ErwarteWerte(wieder->Teachpunkte[3], {-30, -60, 100, 0, -40, 15});
}

TEST_F(Teachdatei, KrlSchreibenAendertNurDieWerte) {
  auto r = Krl();
  const std::string vorher = Dateiinhalt(ordner / "Werkstueck.dat");
  ASSERT_EQ(LeseTeachlistfile(*r, k), "OK");
  r->Teachpunkte[2].Werte[0] = 11.5f;  // P1's X only; HOME, a joint point, stays as it was
  ASSERT_EQ(SchreibeTeachlistfile(*r, k), 1);
  std::string erwartet = vorher;
  // The search texts stop at S, so the flags and everything after them must survive. P2 stops
  // right at the S because its value is written in binary and has to stay so.
  const std::string alt = "{X 10.0,Y 20.0,Z 30.0,A 1.0,B 2.0,C 3.0,S 6";
  erwartet.replace(erwartet.find(alt), alt.size(), "{X 11.500,Y 20.000,Z 30.000,A 1.000,B 2.000,C 3.000,S 6");
  const std::string alt10 = "{X 100.0,Y 200.0,Z 300.0,A 10.0,B 20.0,C 30.0,S 2";
  erwartet.replace(erwartet.find(alt10), alt10.size(), "{X 100.000,Y 200.000,Z 300.000,A 10.000,B 20.000,C 30.000,S 2");
  const std::string alt2 = "{X -5.5,Y 0.25,Z 7.0,A 0.0,B 0.0,C 0.0,S";
  erwartet.replace(erwartet.find(alt2), alt2.size(), "{X -5.500,Y 0.250,Z 7.000,A 0.000,B 0.000,C 0.000,S");
  EXPECT_EQ(Dateiinhalt(ordner / "Werkstueck.dat"), erwartet);
}

TEST_F(Teachdatei, KrlFehlenderPunktLaesstDateiStehen) {
  auto r = Krl();
  const std::string vorher = Dateiinhalt(ordner / "Werkstueck.dat");
  ASSERT_EQ(LeseTeachlistfile(*r, k), "OK");
  // P7 exists in the list but has no line in the file, and writing does not add one.
  NeuerPunkt(*r, "P7", {1, 2, 3});
  EXPECT_EQ(SchreibeTeachlistfile(*r, k), 0);
  // A single missing point stops the whole write, so the file does not end up half updated.
  EXPECT_EQ(Dateiinhalt(ordner / "Werkstueck.dat"), vorher);
  ASSERT_EQ(boxen.Count(), 1u);
  EXPECT_EQ(boxen.Last().text, ordner / "Werkstueck.dat" + "\n\nFolgender Punkt wurde nicht gefunden:\n\nP7");
  EXPECT_EQ(boxen.Last().caption, "Simulation Korvanta");
  EXPECT_EQ(boxen.Last().Icon(), MB::IconWarning);
}

TEST_F(Teachdatei, KrlLangeDateiBleibtGanz) {
  auto r = Teachroboter(ArtKrl, ordner / "Lang.src");
  std::string inhalt;
  // About 20 KB of comment lines ahead of the point, so a line buffer or file buffer of fixed size
  // would lose text here.
  for (int i = 0; i < 1500; ++i) inhalt += "; Zeile " + std::to_string(i) + "\r\n";
  inhalt += "DECL E6POS XP1={X 1.0,Y 2.0,Z 3.0,A 0.0,B 0.0,C 0.0,S 6,T 27}\r\n";
  SchreibeInhalt(ordner / "Lang.dat", inhalt);
  ASSERT_EQ(LeseTeachlistfile(*r, k), "OK");
  ASSERT_EQ(SchreibeTeachlistfile(*r, k), 1);
  const std::string neu = Dateiinhalt(ordner / "Lang.dat");
  EXPECT_EQ(neu.substr(0, neu.find("DECL")), inhalt.substr(0, inhalt.find("DECL")));
  EXPECT_NE(neu.find("DECL E6POS XP1={X 1.000,Y 2.000,Z 3.000,A 0.000,B 0.000,C 0.000,S 6,T 27}\r\n"),
            std::string::npos);
}

TEST_F(Teachdatei, GrenzenDerListe) {
  auto r = Teachroboter(ArtMelfa, ordner / "Viel.mb4");
  std::string inhalt;
  for (int i = 0; i < 600; ++i)
    inhalt +=
        "DEF POS P" + std::to_string(i) + "ABCDEFGHIJKLMNOPQRST=(1,2,3,4,5,6)(7,0)*//" + std::string(100, 'b') + "\n";
  SchreibeInhalt(ordner / "Viel.pos", inhalt);
  ASSERT_EQ(LeseTeachlistfile(*r, k), "OK");
  // The 88 points beyond 512 are dropped and the result is still "OK".
  EXPECT_EQ(r->AnzahlTeachpunkte, MaxTeachpunkte);
  // Cut to 15 characters, which leaves room for the closing zero; the description is cut to 63
  // likewise.
  EXPECT_EQ(std::string(r->Teachpunkte[511].Name), std::string("P511ABCDEFGHIJK"));
  EXPECT_EQ(std::string(r->Teachpunkte[511].Beschreibung).size(), 63u);
}

TEST_F(Teachdatei, Fehlerfaelle) {
  auto r = Melfa();
  // One point in the list beforehand, so the counts below show whether a failed read has touched
  // it.
  NeuerPunkt(*r, "P1", {1, 2, 3});
  // No file format belongs to this number, so both directions refuse before looking at a path.
  r->ExternerEditorNr = 3;
  EXPECT_EQ(LeseTeachlistfile(*r, k), "Interner Fehler");
  EXPECT_EQ(SchreibeTeachlistfile(*r, k), 0);
  r->ExternerEditorNr = ArtMelfa;
  std::strcpy(r->ExternerEditorFile[2], (ordner / "Fehlt.mb4").c_str());
  EXPECT_EQ(LeseTeachlistfile(*r, k), ordner / "Fehlt.pos" +
                                          "\n\nTeachlistfile kann nicht ge\xC3\xB6"
                                          "ffnet werden !");
  // The folder ends in .mb4 but the file does not, so the slot is skipped.
  std::strcpy(r->ExternerEditorFile[2], (ordner / "x.mb4/Prog.txt").c_str());
  EXPECT_EQ(LeseTeachlistfile(*r, k), "OK");  // no slot takes part: the list stays
  EXPECT_EQ(r->AnzahlTeachpunkte, 1);
  // P1 and P3 can be reached, P9 between them cannot.
  SchreibeInhalt(ordner / "Weit.pos",
                 "DEF POS P1=(1,2,3,0,0,0)(0,0)\nDEF POS P9=(9500,0,0,0,0,0)(0,0)\nDEF POS P3=(1,1,1,0,0,0)(0,0)\n");
  std::strcpy(r->ExternerEditorFile[2], (ordner / "Weit.mb4").c_str());
  // The message names the point that could not be converted, and P3 behind it is not added.
  EXPECT_EQ(LeseTeachlistfile(*r, k), ordner / "Weit.pos" + "\n\nFehler beim Konvertieren Point in Joint:\n\nP9");
  EXPECT_EQ(r->AnzahlTeachpunkte, 1);
  SchreibeInhalt(ordner / "Leer.pos", "' nichts\n");
  std::strcpy(r->ExternerEditorFile[2], (ordner / "Leer.mb4").c_str());
  // A readable file without points empties the list, unlike the case above where no file took
  // part.
  EXPECT_EQ(LeseTeachlistfile(*r, k), "OK");
  EXPECT_EQ(r->AnzahlTeachpunkte, 0);
}

TEST_F(Teachdatei, OrdnerMitEndungBleibtUnberuehrt) {
  // The folder has the same extension as the program, so swapping the first match in the path
  // would aim at x.pos.
  std::filesystem::create_directory(ordner / "x.mb4");
  auto r = Teachroboter(ArtMelfa, ordner / "x.mb4/Prog.mb4");
  NeuerPunkt(*r, "P1", {1, 2, 3});
  ASSERT_EQ(SchreibeTeachlistfile(*r, k), 1);
  EXPECT_TRUE(std::filesystem::is_directory(ordner / "x.mb4"));
  EXPECT_TRUE(std::filesystem::exists(ordner / "x.mb4/Prog.pos"));
  EXPECT_FALSE(std::filesystem::exists(ordner / "x.pos"));
}

TEST_F(Teachdatei, EchteKinematik) {
  auto r = Teachroboter(ArtMelfa, ordner / "Echt.mb4");
  Roboterdaten& d = *r;
  // The path is saved before BaueSechsachser sets up the robot and put back after it, together
  // with the editor number and room for the points; reading and writing need all three.
  const std::string datei = d.ExternerEditorFile[0];
  testroboter::BaueSechsachser(d);
  std::strcpy(d.ExternerEditorFile[0], datei.c_str());
  d.ExternerEditorNr = ArtMelfa;
  d.Teachpunkte.Anlegen(MaxTeachpunkte);
  NeuerPunkt(d, "P1", {10, -20, 30, 5, 40, 15}, "echt");
  NeuerPunkt(d, "J2", {1, 2, 3, 4, 5, 6, 0, 0});
  // Called without a kinematics argument, so the robot's real geometry does the conversion.
  ASSERT_EQ(SchreibeTeachlistfile(d), 1);
  ASSERT_EQ(LeseTeachlistfile(d), "OK");
  ASSERT_EQ(d.AnzahlTeachpunkte, 2);
  float p[8] = {10, -20, 30, 5, 40, 15, 0, 0};
  float q[8];
  // Works on a copy, because GelenkwerteZuPunkt replaces the joint values by the point in place.
  std::copy(d.Teachpunkte[0].Werte, d.Teachpunkte[0].Werte + 8, q);
  GelenkwerteZuPunkt(d, p);
  GelenkwerteZuPunkt(d, q);
  // Places are compared, not joint angles: the file holds rounded Cartesian values, and another
  // set of angles may reach the same place.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(p[i], q[i], 0.05) << i;  // the same place, within the file's decimals
  // The joint point does not pass through the kinematics, so its angles come back as they were.
  ErwarteWerte(d.Teachpunkte[1], {1, 2, 3, 4, 5, 6});
  EXPECT_STREQ(d.Teachpunkte[0].Beschreibung, "echt");
}

}  // namespace
