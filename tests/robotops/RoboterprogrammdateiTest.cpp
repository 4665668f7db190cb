// The robot program file: archive string, markers, names and saving.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "DateiSupport.h"
#include "platform/services/TestServices.h"
#include "project/Dateizugriff.h"
#include "robotops/Roboterprogrammdatei.h"

namespace {

// Numbers the names from 1, so index 0 gets N1 with the default prefix.
Programmtexte Namen(const char* praefix = "N") {
  Programmtexte n;
  for (int p = 0; p < RoboterProgramme; ++p) n[p] = praefix + std::to_string(p + 1);
  return n;
}

TEST(Archivtext, PraefixGrenzen) {
  struct Fall {
    std::size_t laenge;
    std::size_t praefix;
  };
  // Lengths up to 254 fit in one byte. From 255 on, FF is followed by two length bytes, and from
  // 65534 on, three FF by four. The change comes at 65534 because its two bytes, FE FF, would read
  // as the mark of the wide form.
  for (const Fall f : {Fall{0, 1}, Fall{254, 1}, Fall{255, 3}, Fall{65533, 3}, Fall{65534, 7}, Fall{70000, 7}}) {
    const std::string text(f.laenge, 'x');
    const std::string kodiert = KodiereArchivtext(text);
    EXPECT_EQ(kodiert.size(), f.laenge + f.praefix) << f.laenge;
    std::string zurueck;
    // The length in the prefix ends the text, so bytes after it are ignored.
    ASSERT_TRUE(DekodiereArchivtext(kodiert + "Rest", zurueck)) << f.laenge;
    EXPECT_EQ(zurueck, text);
  }
  // The low byte comes first: 255 is written as FF 00, and 65534 as FE FF 00 00.
  EXPECT_EQ(KodiereArchivtext(std::string(255, 'a')).substr(0, 3), std::string("\xFF\xFF\x00", 3));
  EXPECT_EQ(KodiereArchivtext(std::string(65534, 'a')).substr(0, 7), std::string("\xFF\xFF\xFF\xFE\xFF\x00\x00", 7));
}

TEST(Archivtext, AbgeschnitteneDateiIstFehler) {
  std::string text;
  // In turn: no data, 5 characters announced but 3 there, half of a two-byte length, a length of
  // 65536 with no text, and 2 wide characters with a single byte. The literals are split because a
  // hex escape would swallow a following letter from a to f, and sizes are given where zero bytes
  // must be kept.
  for (const std::string& d : {std::string(),
                               std::string("\x05"
                                           "abc"),
                               std::string("\xFF\x10", 2), std::string("\xFF\xFF\xFF\x00\x00\x01\x00", 7),
                               std::string("\xFF\xFE\xFF\x02"
                                           "a",
                                           5)})
    EXPECT_FALSE(DekodiereArchivtext(d, text)) << d.size();
}

TEST(Archivtext, BreiteFormWirdAchtBit) {
  std::string text;
  // "Aé€" and a character Windows-1252 has not.
  const std::string breit(
      "\xFF\xFE\xFF\x04"
      "A\0\xE9\0\xAC\x20\x11\x04",
      12);
  // The 4 counts characters of two bytes each, so 8 bytes follow the four of the prefix.
  ASSERT_TRUE(DekodiereArchivtext(breit, text));
  // The euro sign, 20AC, becomes 80 in Windows-1252; 0411 has no place there and becomes a
  // question mark.
  EXPECT_EQ(text, "A\xE9\x80?");
}

TEST(Programmtext, RundreiseUndLeereProgramme) {
  Programmtexte texte;
  texte[0] = "10 MOV P1\r\n20 END\r\n";
  texte[2] = "100 ' Übergabe\n";
  const std::string datei = FuegeProgrammtextZusammen(texte, Namen(), "RV-2AJ");
  // Each program is followed by its mark, its name and the name mark. Here that is 19 + 12 + 2 +
  // 11 = 44 bytes.
  EXPECT_EQ(datei.substr(0, 44), "10 MOV P1\r\n20 END\r\nMarke von P1N1Name von P1");
  const Programmtexte zurueck = TeileProgrammtext(datei);
  for (int p = 1; p <= RoboterProgramme; ++p) {
    // Joining fills an empty program with a comment line holding its number and the robot's name,
    // so it does not come back empty.
    const std::string erwartet = texte[p - 1].empty() ? "100 'P" + std::to_string(p) + ": RV-2AJ\n" : texte[p - 1];
    EXPECT_EQ(zurueck[p - 1], erwartet) << p;
    EXPECT_EQ(Programmname(p), "PRG" + std::to_string(p));
  }
}

TEST(Programmtext, OhneMarkenBekommtProgrammEinsAlles) {
  const Programmtexte t = TeileProgrammtext("10 MOV P1\n20 END\n");
  EXPECT_EQ(t[0], "10 MOV P1\n20 END\n");
  // Splitting adds no default line; only joining does.
  for (int p = 1; p < RoboterProgramme; ++p) EXPECT_EQ(t[p], "");
}

TEST(Programmtext, EigeneMarkeImTextSchneidet) {
  Programmtexte texte;
  texte[1] = "10 ' Marke von P2 steht hier\n";
  const Programmtexte t = TeileProgrammtext(FuegeProgrammtextZusammen(texte, Namen(), "R"));
  // The split takes the first mark it finds, so the text ends inside the line. The rest up to the
  // name mark is taken as the name, which lets P3 start at the right place.
  EXPECT_EQ(t[1], "10 ' ");
  EXPECT_EQ(t[2], "100 'P3: R\n");
}

TEST(Programmtext, FehlendeNamensmarkeLaesstRestStehen) {
  // P1 has no name mark, so what follows its mark is not skipped as a name but becomes the text of
  // P2.
  const Programmtexte t = TeileProgrammtext("A\nMarke von P1B\nMarke von P2NameName von P2");
  EXPECT_EQ(t[0], "A\n");
  EXPECT_EQ(t[1], "B\n");
  EXPECT_EQ(t[2], "");
}

TEST(Programmdatei, EigeneFixtures) {
  std::string text;
  ASSERT_TRUE(LeseRoboterprogrammdatei(Fixture("Roboter1_0.sdf"), text));
  const Programmtexte t = TeileProgrammtext(text);
  EXPECT_EQ(t[0], "10 MOV P1\r\n20 ' Öffnen für Ablage\r\n30 END\r\n");
  EXPECT_EQ(t[1], "100 'P2: Greifer\n");
  EXPECT_EQ(t[2], "100 GOTO 100\n");
  ASSERT_TRUE(LeseRoboterprogrammdatei(Fixture("Breit.sdf"), text));
  EXPECT_EQ(TeileProgrammtext(text)[0], "10 MOV P1\r\n20 ' Grüße\r\n30 END\r\n");
}

TEST(Programmdatei, SchreibenUndLesenGibtDieselbenBytes) {
  Testordner ordner;
  const std::string original = Dateiinhalt(Fixture("Roboter1_0.sdf"));
  std::string text;
  ASSERT_TRUE(LeseRoboterprogrammdatei(Fixture("Roboter1_0.sdf"), text));
  ASSERT_TRUE(SchreibeRoboterprogrammdatei(ordner / "R.sdf", text));
  EXPECT_EQ(Dateiinhalt(ordner / "R.sdf"), original.substr(0, original.size() - 4));  // without the bytes after it
}

// Works on a copy of the sample file in a folder of its own, so saving leaves the sample alone.
// The string gespeichert is the text last read or saved, and a save compares the newly joined
// programs with it.
class Sichern : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LeseRoboterprogrammdatei(Fixture("Roboter1_0.sdf"), gespeichert));
    SchreibeInhalt(pfad, Dateiinhalt(Fixture("Roboter1_0.sdf")));
    texte = TeileProgrammtext(gespeichert);
  }
  // The file check is global; left in place it would make saves in later tests fail.
  void TearDown() override { projekt::SetzeDateipruefung(nullptr); }
  Testordner ordner;
  // Built from ordner, which therefore has to be declared before it.
  std::string pfad = ordner / "Roboter1_0.sdf";
  std::string gespeichert;
  Programmtexte texte;
  // The names as the file holds them, so that an unchanged close is unchanged.
  Programmtexte namen = Namen("Alt");
  RecordingMessageBoxes boxen;
  ScopedService<IMessageBoxService> nutze{&boxen};
};

TEST_F(Sichern, UnveraendertSchreibtNichts) {
  // Unchanged text returns before any writing, so the write-protected file causes no message.
  chmod(pfad.c_str(), 0444);
  const std::string vorher = Dateiinhalt(pfad);
  EXPECT_EQ(SichereProgramme(pfad, gespeichert, texte, namen, "Greifer"), Sicherung::Unveraendert);
  EXPECT_EQ(Dateiinhalt(pfad), vorher);
  EXPECT_EQ(boxen.Count(), 0u);
}

TEST_F(Sichern, EinZeichenSchreibtAllesNeu) {
  texte[4] = "10 END\n";
  EXPECT_EQ(SichereProgramme(pfad, gespeichert, texte, namen, "Greifer"), Sicherung::Geschrieben);
  std::string neu;
  ASSERT_TRUE(LeseRoboterprogrammdatei(pfad, neu));
  // A successful save also updates gespeichert, which is why the same call below finds nothing to
  // do.
  EXPECT_EQ(neu, gespeichert);
  EXPECT_EQ(TeileProgrammtext(neu)[4], "10 END\n");
  EXPECT_EQ(SichereProgramme(pfad, gespeichert, texte, namen, "Greifer"), Sicherung::Unveraendert);
}

TEST_F(Sichern, FehlschlagBehaeltAlteDatei) {
  const std::string vorher = Dateiinhalt(pfad);
  const std::string alterText = gespeichert;
  texte[0] = "10 END\n";
  // Returning false makes a step fail. All steps but the renaming pass, so the save breaks off
  // just before the new file would take the old one's place.
  projekt::SetzeDateipruefung(
      [](projekt::Dateischritt s, const std::string&) { return s != projekt::Dateischritt::Umbenennen; });
  EXPECT_EQ(SichereProgramme(pfad, gespeichert, texte, namen, "Greifer"), Sicherung::Fehlgeschlagen);
  EXPECT_EQ(Dateiinhalt(pfad), vorher);
  // The saved text moves on only after success, so the change still counts as unsaved.
  EXPECT_EQ(gespeichert, alterText);
  ASSERT_EQ(boxen.Count(), 1u);
  EXPECT_EQ(boxen.Last().caption, "Greifer");
  EXPECT_NE(boxen.Last().text.find(pfad), std::string::npos);
  EXPECT_EQ(std::filesystem::directory_iterator(ordner.Pfad())->path().filename(), "Roboter1_0.sdf");
}

TEST_F(Sichern, FehlendeDateiWirdNichtAngelegt) {
  // A save replaces an existing file only; with the file gone, changed text gives a failure and no
  // new file.
  std::filesystem::remove(pfad);
  texte[0] = "10 END\n";
  EXPECT_EQ(SichereProgramme(pfad, gespeichert, texte, namen, "Greifer"), Sicherung::Fehlgeschlagen);
  EXPECT_FALSE(std::filesystem::exists(pfad));
}

}  // namespace
