/*
 * Builds small catalogue trees of component and mesh files in a temporary folder, scans them into
 * the global tables and compares the resulting groups, entries, file names and message boxes. Each
 * fixture test starts with cleared globals and an empty folder, writes its files through the
 * helpers, then calls the scan, the renumbering or a text function. The tables are process-wide
 * state, so a test reads what the last scan left there. Message boxes land in a recorder, which
 * lets a test check that an overflow is reported or passes silently.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "catalog/CatalogService.h"
#include "catalog/Katalogtabellen.h"
#include "model/Globals.h"
#include "platform/services/TestServices.h"

namespace fs = std::filesystem;

namespace {

class KatalogtabellenTest : public ::testing::Test {
 protected:
  // Globals are cleared before and after a test, because the tables outlive the fixture object.
  // The folder carries the test's name, so two tests do not share files, and it is deleted first
  // in case an aborted run left one behind.
  void SetUp() override {
    ResetGlobals();
    ordner = fs::temp_directory_path() /
             ("korvanta-katalog-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(ordner);
    fs::create_directories(ordner);
  }
  void TearDown() override {
    ResetGlobals();
    fs::remove_all(ordner);
  }

  // A component file with the given [Info] lines (CRLF, Windows-1252 bytes).
  void Datei(const fs::path& relativ, const std::string& infozeilen) {
    fs::create_directories((ordner / relativ).parent_path());
    // Binary mode keeps the written line ends as they are. In text mode Windows would expand the
    // newline of each CRLF pair once more.
    std::ofstream f(ordner / relativ, std::ios::binary);
    f << "[Info]\r\n" << infozeilen << "[Station]\r\nKoerperanzahl=0\r\n";
  }
  // Writes the three keys the scan needs. The texts go into the file byte for byte, so a caller
  // that wants Windows-1252 has to pass those bytes itself. The icon is a string so that malformed
  // values can be written too.
  void Komponente(const fs::path& relativ, const std::string& gruppe, const std::string& bezeichnung,
                  const std::string& icon = "3") {
    Datei(relativ, "Gruppe=" + gruppe + "\r\nBezeichnung=" + bezeichnung + "\r\nIcon=" + icon + "\r\n");
  }
  // The content is the file's own name, which still tells where a file came from after it has been
  // renamed.
  void Leer(const fs::path& relativ) {
    fs::create_directories((ordner / relativ).parent_path());
    std::ofstream f(ordner / relativ, std::ios::binary);
    f << relativ.filename().string();
  }
  // Directory iteration has no guaranteed order, so the names go into a set. Subfolders would be
  // listed too, and a missing folder throws.
  std::set<std::string> Namen(const fs::path& relativ) {
    std::set<std::string> n;
    for (const auto& e : fs::directory_iterator(ordner / relativ)) n.insert(e.path().filename().string());
    return n;
  }
  std::string Inhalt(const fs::path& relativ) {
    std::ifstream f(ordner / relativ, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }

  fs::path ordner;
  RecordingMessageBoxes boxen;
  // Keeps the address of the recorder, so it has to be declared after it: members are built in
  // this order and destroyed in reverse.
  ScopedService<IMessageBoxService> boxenAktiv{&boxen};
};

// The user files are written first, so creation order cannot produce the expected result.
// Components is read first: sauger.cmp opens group 0 and zylinder.cmp group 1. From MyComponents,
// U00000000.cmp then joins group 1 as its second entry and U00000001.cmp opens group 2.
TEST_F(KatalogtabellenTest, GleichnamigeGruppenWerdenEineMitSystemdateienZuerst) {
  Komponente("MyComponents/U00000000.cmp", "Pneumatik", "Mein Zylinder", "9");
  Komponente("Components/zylinder.cmp", "Pneumatik", "Zylinder", "5");
  Komponente("Components/sauger.cmp", "Greifen", "Sauger", "7");
  Komponente("MyComponents/U00000001.cmp", "Eigene", "Teil", "2");
  FuelleKomponententabelle(ordner);
  const KomponententabelleSatz& t = Komponententabelle;
  ASSERT_EQ(t.Gruppenanzahl, 3);
  // Files of one folder come in name order.
  EXPECT_EQ(t.Gruppenname[0], "Greifen");
  EXPECT_EQ(t.Symbol[0], 7);
  EXPECT_EQ(t.Gruppenname[1], "Pneumatik");
  EXPECT_EQ(t.Symbol[1], 5);  // the first file met, system folder first
  ASSERT_EQ(t.Eintragsanzahl[1], 2);
  EXPECT_EQ(t.Bezeichnung[1][0], "Zylinder");
  EXPECT_EQ(t.Dateiname[1][0], "zylinder.cmp");
  EXPECT_EQ(t.Ordner[1][0], "Components");
  EXPECT_EQ(t.Bezeichnung[1][1], "Mein Zylinder");
  EXPECT_EQ(t.Dateiname[1][1], "U00000000.cmp");
  EXPECT_EQ(t.Ordner[1][1], "MyComponents");
  EXPECT_EQ(t.Gruppenname[2], "Eigene");
  EXPECT_EQ(Komponentendatei(ordner, 1, 1), ordner / "MyComponents" / "U00000000.cmp");
  // Entry 2 of group 1 and group 3 below are each one past the last valid index; both must give an
  // empty path.
  EXPECT_EQ(Komponentendatei(ordner, 1, 2), fs::path());
  EXPECT_EQ(Komponentendatei(ordner, 3, 0), fs::path());
  EXPECT_EQ(boxen.Count(), 0u);
}

// Five files each spoil one key, by leaving it out or by the value Unknown, and must vanish
// without a message. Were one accepted, the entry count or the group count would be wrong.
TEST_F(KatalogtabellenTest, DateiOhneEinenDerDreiSchluesselFehlt) {
  struct Fall {
    const char* name;
    const char* zeilen;
  } const faelle[] = {
      {"ohnegruppe.cmp", "Bezeichnung=A\r\nIcon=1\r\n"},
      {"ohnebezeichnung.cmp", "Gruppe=G\r\nIcon=1\r\n"},
      {"ohneicon.cmp", "Gruppe=G\r\nBezeichnung=A\r\n"},
      {"unknowngruppe.cmp", "Gruppe=Unknown\r\nBezeichnung=A\r\nIcon=1\r\n"},
      {"unknownicon.cmp", "Gruppe=G\r\nBezeichnung=A\r\nIcon=Unknown\r\n"},
  };
  for (const auto& f : faelle) Datei(fs::path("Components") / f.name, f.zeilen);
  Komponente("Components/gut.cmp", "G", "Gut");
  // An upper-case extension counts as a component file, while the .txt file and the folder named
  // like a component are passed over. In name order gross.CMP precedes gut.cmp.
  Komponente("Components/gross.CMP", "G", "Gross");
  Komponente("Components/anders.txt", "G", "Anders");
  fs::create_directories(ordner / "Components" / "ordner.cmp");
  FuelleKomponententabelle(ordner);
  ASSERT_EQ(Komponententabelle.Gruppenanzahl, 1);
  ASSERT_EQ(Komponententabelle.Eintragsanzahl[0], 2);
  EXPECT_EQ(Komponententabelle.Dateiname[0][0], "gross.CMP");
  EXPECT_EQ(Komponententabelle.Dateiname[0][1], "gut.cmp");
  EXPECT_EQ(boxen.Count(), 0u);
}

// Leading decimal digits count and the rest is ignored, so "12abc" gives 12. Text without a
// leading digit, signed text and values above 127 give 0, including a number too long for an int.
// "029" is 29, so a leading zero does not switch to octal.
TEST_F(KatalogtabellenTest, IconTextGibtDasSymbol) {
  struct Fall {
    const char* text;
    int symbol;
  } const faelle[] = {
      {"7", 7},  {"12abc", 12},         {"abc", 0},  {"", 0}, {"0", 0}, {"127", 127}, {"128", 0}, {"-3", 0},
      {"+4", 0}, {"99999999999999", 0}, {"029", 29},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.text);
    EXPECT_EQ(KatalogsymbolAusText(f.text), f.symbol);
  }
  // The same through a file: leading blanks are trimmed by the profile reader.
  Komponente("Components/a.cmp", "Eins", "A", "  42 ");
  Komponente("Components/b.cmp", "Zwei", "B", "x1");
  FuelleKomponententabelle(ordner);
  EXPECT_EQ(Komponententabelle.Symbol[0], 42);
  EXPECT_EQ(Komponententabelle.Symbol[1], 0);
}

TEST_F(KatalogtabellenTest, TexteWerdenAuf63ZeichenGekuerztUndAlsUtf8Gefuehrt) {
  const std::string lang(80, 'x');
  // The byte FC is the Windows-1252 u umlaut, and the scan must turn it into UTF-8. The escape
  // ends there because the following h is not a hex digit.
  Komponente("Components/a.cmp", "Zuf\xfchren", lang);
  FuelleKomponententabelle(ordner);
  ASSERT_EQ(Komponententabelle.Gruppenanzahl, 1);
  EXPECT_EQ(Komponententabelle.Gruppenname[0], "Zuführen");
  EXPECT_EQ(Komponententabelle.Bezeichnung[0][0], std::string(63, 'x'));
}

// A group holds 64 entries at indexes 0 to 63. The files teil000 to teil063 fill it and teil064
// causes the one message.
TEST_F(KatalogtabellenTest, Der65EintragEinerGruppeWirdEinmalGemeldet) {
  for (int i = 0; i < 65; ++i) {
    char name[32];
    // The zero padding makes name order equal number order; without it teil10 would sort before
    // teil2 and another file would be the one left out.
    std::snprintf(name, sizeof name, "teil%03d.cmp", i);
    Komponente(fs::path("Components") / name, "Sensoren", "Teil " + std::to_string(i));
  }
  // Sorts after the teil files, so it is reached only if the overflow does not end the scan.
  Komponente("Components/zzz.cmp", "Werkstücke", "Rest");
  FuelleKomponententabelle(ordner);
  ASSERT_EQ(Komponententabelle.Gruppenanzahl, 2);
  EXPECT_EQ(Komponententabelle.Eintragsanzahl[0], 64);
  EXPECT_EQ(Komponententabelle.Bezeichnung[0][63], "Teil 63");
  EXPECT_EQ(Komponententabelle.Eintragsanzahl[1], 1);  // the scan went on
  ASSERT_EQ(boxen.Count(), 1u);
  EXPECT_EQ(boxen.Last().text, "Zuviele Einträge in Kataloggruppe Sensoren !");
  EXPECT_EQ(boxen.Last().caption, "Korvanta");
  EXPECT_EQ(boxen.Last().Buttons(), MB::Ok);
}

// The table holds 32 groups. Both files of the new group Neu are refused and each brings its own
// message, hence two. The third user file belongs to group 5, which exists already, and becomes
// its second entry.
TEST_F(KatalogtabellenTest, JedeDateiEiner33GruppeWirdGemeldet) {
  for (int g = 0; g < 32; ++g) {
    char name[32];
    std::snprintf(name, sizeof name, "g%02d.cmp", g);
    Komponente(fs::path("Components") / name, "Gruppe " + std::to_string(g), "A");
  }
  Komponente("MyComponents/U00000000.cmp", "Neu", "A");
  Komponente("MyComponents/U00000001.cmp", "Neu", "B");
  Komponente("MyComponents/U00000002.cmp", "Gruppe 5", "C");
  FuelleKomponententabelle(ordner);
  EXPECT_EQ(Komponententabelle.Gruppenanzahl, 32);
  EXPECT_EQ(Komponententabelle.Eintragsanzahl[5], 2);  // a known group still takes files
  ASSERT_EQ(boxen.Count(), 2u);
  for (const auto& c : boxen.Calls()) {
    EXPECT_EQ(c.text, "Zuviele Einträge in Item Komponenten !");
    EXPECT_EQ(c.caption, "Korvanta");
  }
}

// The second scan finds no file, so anything still in the table would be left over from the first.
// The texts are checked as well as the counts, since stale names could hide behind a count of
// zero. The next component number is not scan data and must survive.
TEST_F(KatalogtabellenTest, NeuerScanLeertDieTabelleUndBehaeltDieNaechsteNummer) {
  Komponente("Components/a.cmp", "A", "A");
  FuelleKomponententabelle(ordner);
  Komponententabelle.NaechsteKomponentennummer = 7;
  fs::remove(ordner / "Components" / "a.cmp");
  FuelleKomponententabelle(ordner);
  EXPECT_EQ(Komponententabelle.Gruppenanzahl, 0);
  EXPECT_EQ(Komponententabelle.Gruppenname[0], "");
  EXPECT_EQ(Komponententabelle.Eintragsanzahl[0], 0);
  EXPECT_EQ(Komponententabelle.Bezeichnung[0][0], "");
  EXPECT_EQ(Komponententabelle.NaechsteKomponentennummer, 7);
}

// The folder is never created; both scans must treat that as an empty catalogue and neither throw
// nor report.
TEST_F(KatalogtabellenTest, OhneOrdnerBleibenBeideTabellenLeer) {
  FuelleKomponententabelle(ordner / "fehlt");
  FuelleCadDateitabelle(ordner / "fehlt");
  EXPECT_EQ(Komponententabelle.Gruppenanzahl, 0);
  EXPECT_EQ(CadDateitabelle.Gruppenanzahl, 0);
  EXPECT_EQ(boxen.Count(), 0u);
}

// Each folder directly below FilesX or MyFilesX is a group, and its .x files are the entries.
// System groups come first; Eigen.x from the user tree is appended to the existing Greifen after
// the two system entries.
TEST_F(KatalogtabellenTest, CadGruppenAusOrdnernSystemZuerst) {
  Leer("FilesX/Greifen/Halter.xyz.x");
  Leer("FilesX/Greifen/Sauger.X");
  Leer("FilesX/Greifen/liesmich.txt");
  Leer("FilesX/Greifen/Halter.xyz/holz.bmp");  // the mesh's own folder
  Leer("FilesX/lose.x");                       // no group folder
  Leer("MyFilesX/Greifen/Eigen.x");
  Leer("MyFilesX/Neu/A.x");
  // An empty folder still becomes a group, with no entries.
  fs::create_directories(ordner / "FilesX" / "Leer");
  FuelleCadDateitabelle(ordner);
  const CadDateitabelleSatz& t = CadDateitabelle;
  ASSERT_EQ(t.Gruppenanzahl, 3);
  EXPECT_EQ(t.Gruppenname[0], "Greifen");
  ASSERT_EQ(t.Eintragsanzahl[0], 3);
  EXPECT_EQ(t.Eintrag[0][0], "Halter.xyz");
  EXPECT_EQ(t.Eintrag[0][1], "Sauger");
  EXPECT_EQ(t.Eintrag[0][2], "Eigen");
  EXPECT_EQ(t.Gruppenname[1], "Leer");
  EXPECT_EQ(t.Eintragsanzahl[1], 0);
  EXPECT_EQ(t.Gruppenname[2], "Neu");
  for (int g = 0; g < 3; ++g) EXPECT_EQ(t.Symbol[g], CadGruppensymbol);
  EXPECT_EQ(t.Symbol[3], 0);
}

// One trailing .x in either case is removed, so "a.x.x" keeps its first. The standard path stem
// would not do here: for ".x" it returns the whole name, whereas an empty entry is expected.
TEST_F(KatalogtabellenTest, CadEintragsnameSchneidetNurEinEndendesX) {
  struct Fall {
    const char* datei;
    const char* eintrag;
  } const faelle[] = {
      {"Halter.xyz.x", "Halter.xyz"},
      {"Band.x", "Band"},
      {"Band.X", "Band"},
      {".x", ""},
      {"a.x.x", "a.x"},
      {"ohne", "ohne"},
  };
  for (const auto& f : faelle) EXPECT_EQ(CadEintragsname(f.datei), f.eintrag) << f.datei;
}

// G32 is the 33rd folder and finds no place. G00 gets a.x from the system tree and 65 user files,
// 66 in all for 64 places: a sits at index 0, m000 at 1 and m062 at 63, while m063 and m064 are
// dropped. Unlike the component table, this one overflows without a message.
TEST_F(KatalogtabellenTest, CadEintraegeJenseitsDerKapazitaetFehlen) {
  for (int g = 0; g < 33; ++g) {
    char name[32];
    std::snprintf(name, sizeof name, "FilesX/G%02d/a.x", g);
    Leer(name);
  }
  for (int i = 0; i < 65; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "MyFilesX/G00/m%03d.x", i);
    Leer(name);
  }
  FuelleCadDateitabelle(ordner);
  EXPECT_EQ(CadDateitabelle.Gruppenanzahl, 32);
  EXPECT_EQ(CadDateitabelle.Gruppenname[31], "G31");
  EXPECT_EQ(CadDateitabelle.Eintragsanzahl[0], 64);
  EXPECT_EQ(CadDateitabelle.Eintrag[0][0], "a");
  EXPECT_EQ(CadDateitabelle.Eintrag[0][63], "m062");
  EXPECT_EQ(boxen.Count(), 0u);
}

// One renumbering case: the files before, the names expected afterwards and the returned count.
struct NummerFall {
  const char* name;
  std::vector<std::string> vorher;
  std::set<std::string> nachher;
  int anzahl;
};

TEST_F(KatalogtabellenTest, NummeriereKomponentenGibtJederDateiIhreNummer) {
  const NummerFall faelle[] = {
      {"zwei", {"A.cmp", "B.cmp"}, {"U00000000.cmp", "U00000001.cmp"}, 2},
      {"belegt", {"A.cmp", "U00000000.cmp"}, {"U00000000.cmp", "U00000001.cmp"}, 2},
      {"verschoben", {"U00000001.cmp", "U00000005.cmp"}, {"U00000000.cmp", "U00000001.cmp"}, 2},
      {"schon richtig", {"U00000000.cmp"}, {"U00000000.cmp"}, 1},
      {"andere bleiben", {"a.txt", "b.cmp", "C.CMP"}, {"a.txt", "U00000000.cmp", "U00000001.cmp"}, 2},
      {"leer", {}, {}, 0},
  };
  for (const NummerFall& f : faelle) {
    SCOPED_TRACE(f.name);
    const fs::path d = ordner / "MyComponents";
    // The cases share one temporary folder, so each starts with a fresh one.
    fs::remove_all(d);
    fs::create_directories(d);
    for (const std::string& n : f.vorher) Leer(fs::path("MyComponents") / n);
    EXPECT_EQ(NummeriereKomponenten(d, "U"), f.anzahl);
    EXPECT_EQ(Namen("MyComponents"), f.nachher);
  }
}

// The contents reveal each file's old name. A and B get 0 and 1, and C0 to C8 get 2 to 10. The
// number is written in eight hexadecimal digits, so C8 ends up as 0000000a.
TEST_F(KatalogtabellenTest, NummerierungFolgtDerNamensreihenfolgeUndBehaeltDenInhalt) {
  Leer("MyComponents/B.cmp");
  Leer("MyComponents/A.cmp");
  for (int i = 0; i < 9; ++i) Leer("MyComponents/C" + std::to_string(i) + ".cmp");
  EXPECT_EQ(NummeriereKomponenten(ordner / "MyComponents", "U"), 11);
  EXPECT_EQ(Inhalt("MyComponents/U00000000.cmp"), "A.cmp");
  EXPECT_EQ(Inhalt("MyComponents/U00000001.cmp"), "B.cmp");
  EXPECT_EQ(Inhalt("MyComponents/U0000000a.cmp"), "C8.cmp");
  EXPECT_EQ(Namen("MyComponents").size(), 11u);
  EXPECT_EQ(NummeriereKomponenten(ordner / "fehlt", "U"), 0);
}

// After two files were numbered 0 and 1 the service leaves 2 as the next number. Each request for
// a name uses that number and advances it, so two calls in a row give different names.
TEST_F(KatalogtabellenTest, DerDienstMerktDieNaechsteNummer) {
  Leer("MyComponents/A.cmp");
  Leer("MyComponents/B.cmp");
  EXPECT_EQ(CatalogService::NummeriereKomponenten((ordner / "MyComponents").string(), "U"), 2);
  EXPECT_EQ(Komponententabelle.NaechsteKomponentennummer, 2);
  EXPECT_EQ(NaechsterKomponentenname(), "U00000002.cmp");
  EXPECT_EQ(NaechsterKomponentenname(), "U00000003.cmp");
  ResetGlobals();
  EXPECT_EQ(Komponententabelle.NaechsteKomponentennummer, 0);
}

}  // namespace
