// Catalogue upkeep on a program folder of our own: each operation against
// the files, folders and keys afterwards and the tables of a fresh scan;
// every refusal with its exact message and nothing changed; failures undone.
#include <gtest/gtest.h>

#include <functional>

#include "KatalogpflegeSupport.h"
#include "catalog/Katalogpflege.h"
#include "model/Globals.h"
#include "model/Meldung.h"
#include "platform/services/TestServices.h"

namespace {

using namespace katalogtest;

// What a scan of the fixture catalogue yields, as Komponententext writes it: group, symbol in
// brackets, then the entries with folder and file. Groups stand in the order their first file is
// read, Components before MyComponents and by file name, which puts Eigene Teile last. Within a
// group the system entries come first for the same reason.
const std::string StartKomponenten =
    "Transportieren[26]: Förderband=Components/band.cmp; Greifen[27]: Sauggreifer=Components/greifer.cmp "
    "Doppelgreifer=MyComponents/U00000000.cmp; Prüfen[25]: Höhenprüfer=Components/pruefer.cmp "
    "Tastkopf=MyComponents/U00000001.cmp; Eigene Teile[3]: Halteblock=MyComponents/U00000002.cmp; ";
// The same for the meshes: FilesX is read before MyFilesX, so Klaue follows the two system meshes
// of Greifen, and Eigene comes after Halter.
const std::string StartCad = "Greifen: Saugnapf SaugnapfGross Klaue; Halter: Winkel; Eigene: Bügel; ";

class KatalogpflegeTest : public ::testing::Test {
 protected:
  // Lays a fresh catalogue, points Programmordner at it and scans it into the global tables; the
  // operations under test work on these tables and on the files together. The two ASSERTs at the
  // end stop a test whose starting point is not the one its expectations assume.
  void SetUp() override {
    ResetGlobals();
    std::string vorlage = (fs::temp_directory_path() / "korvanta-pflege-XXXXXX").string();
    // mkdtemp replaces the six X in place and creates the folder, so test runs side by side do not
    // meet.
    ASSERT_NE(mkdtemp(vorlage.data()), nullptr);
    wurzel = vorlage;
    // The program folder is one level below wurzel, which leaves room beside it for import sources
    // and for the sentinel folder.
    p = wurzel / "Programm";
    LegeKatalogAn(p);
    Anwendungsdaten.Programmordner = p.string();
    Scanne(p);
    ASSERT_EQ(Komponententext(), StartKomponenten);
    ASSERT_EQ(Cadtext(), StartCad);
  }
  void TearDown() override {
    std::error_code ec;
    // With ec, a leftover that cannot be deleted is passed over instead of throwing out of
    // TearDown.
    fs::remove_all(wurzel, ec);
    ResetGlobals();
  }
  // Reads through Schluessel, which drops the remembered profile first, so the value comes from
  // the file and not from what the operation left in memory.
  std::string Info(const std::string& datei, const char* key) { return Schluessel(p / datei, "Info", key); }
  std::string Zeile(const std::string& datei, const char* key) { return Schluessel(p / datei, "Koerperdaten", key); }
  // Looks at the entry itself without following links, so a link whose target is gone still counts
  // as present.
  bool Da(const std::string& rel) { return fs::exists(fs::symlink_status(p / rel)); }
  // The tables now must be what a scan of the disk gives (order aside).
  void ErwarteWieDisk() {
    // The texts have to be taken before Scanne, which overwrites the tables. Both sides are sorted
    // because an operation may place an entry elsewhere than a scan would: a moved component may
    // stand anywhere in its group, but with the right file.
    const std::string k = Geordnet(Komponententext()), c = Geordnet(Cadtext());
    Scanne(p);
    EXPECT_EQ(k, Geordnet(Komponententext()));
    EXPECT_EQ(c, Geordnet(Cadtext()));
  }

  fs::path wurzel, p;
  RecordingMessageBoxes boxen;
  ScopedService<IMessageBoxService> boxenAktiv{&boxen};
};

struct Fall {
  const char* name;
  // A call without arguments that reads the global tables when it runs, so the row can be built
  // before the fixture has laid its catalogue.
  std::function<int()> tun;
  // Answers handed out in the order the boxes appear; a refusal box in between takes one too.
  std::vector<int> antworten;
  int ergebnis;
  std::vector<std::string> meldungen;
  // Files and keys afterwards: (relative path, key or "" for existence, expected; "-" absent).
  std::vector<std::tuple<std::string, std::string, std::string>> danach;
  // Compared with the order included, unlike the tables right after the operation.
  std::string komponenten, cad;  // after a fresh scan
};

std::vector<Fall> Faelle() {
  // Asked for the user component. Doppelgreifer has two bodies on Saugnapf and the question comes
  // once per body, so answering Nein takes two of these; Ja at the first deletes the component and
  // leaves nothing more to ask about it.
  const std::string napfFrage =
      "Das CAD-File Saugnapf wird in folgender Komponente verwendet:\n\nGruppe\t: Greifen\nName\t: Doppelgreifer\n\n"
      "Diese Komponete kann ebenfalls gelöscht werden. Ansonsten wird das\nCAD-File Saugnapf als Quader in der "
      "Komponente angezeigt !\n\nSoll die Komponente Doppelgreifer gelöscht werden ?";
  // Asked for the system component. Ja here leads to the refusal box, after which the run goes on
  // with the next component and the mesh is deleted all the same.
  const std::string systemFrage =
      "Das CAD-File Saugnapf wird in folgender Komponente verwendet:\n\nGruppe\t: Greifen\nName\t: Sauggreifer\n\n"
      "Diese Komponete kann ebenfalls gelöscht werden. Ansonsten wird das\nCAD-File Saugnapf als Quader in der "
      "Komponente angezeigt !\n\nSoll die Komponente Sauggreifer gelöscht werden ?";
  // SaugnapfGross has to survive: names are compared whole, not by their beginning.
  const std::string ohneSaugnapf = "Greifen: SaugnapfGross Klaue; Halter: Winkel; Eigene: Bügel; ";
  // The order in the expected texts follows from the names on disk. Renaming Greifen to Sauger
  // moves the system mesh group behind Halter, and a new folder Bleche comes before Greifen. A
  // group folder left empty goes, except when a mesh is deleted from a mixed group: without Klaue,
  // MyFilesX/Greifen stays in place while FilesX/Greifen still holds meshes. Moving Klaue to
  // another group does remove it.
  return {
      {"Komponentengruppe umbenennen, auch in der Systemdatei",
       [] { return BenenneKomponentengruppeUm("Greifen", "Vakuum"); },
       {},
       1,
       {},
       {{"Components/greifer.cmp", "Gruppe", "Vakuum"}, {"MyComponents/U00000000.cmp", "Gruppe", "Vakuum"}},
       "Transportieren[26]: Förderband=Components/band.cmp; Vakuum[27]: Sauggreifer=Components/greifer.cmp "
       "Doppelgreifer=MyComponents/U00000000.cmp; Prüfen[25]: Höhenprüfer=Components/pruefer.cmp "
       "Tastkopf=MyComponents/U00000001.cmp; Eigene Teile[3]: Halteblock=MyComponents/U00000002.cmp; ",
       StartCad},
      {"Systemkomponente umbenennen",
       [] { return BenenneKomponenteUm("Prüfen", "Höhenprüfer", "Höhentaster"); },
       {},
       1,
       {},
       {{"Components/pruefer.cmp", "Bezeichnung", "Höhentaster"}, {"Components/pruefer.cmp", "Gruppe", "Prüfen"}},
       "Transportieren[26]: Förderband=Components/band.cmp; Greifen[27]: Sauggreifer=Components/greifer.cmp "
       "Doppelgreifer=MyComponents/U00000000.cmp; Prüfen[25]: Höhentaster=Components/pruefer.cmp "
       "Tastkopf=MyComponents/U00000001.cmp; Eigene Teile[3]: Halteblock=MyComponents/U00000002.cmp; ",
       StartCad},
      {"Meshgruppe in beiden Basen umbenennen",
       [] { return BenenneCadGruppeUm("Greifen", "Sauger"); },
       {},
       1,
       {},
       {{"FilesX/Sauger/Saugnapf.x", "", ""},
        {"FilesX/Sauger/Saugnapf/Textur.bmp", "", ""},
        {"MyFilesX/Sauger/Klaue.x", "", ""},
        {"FilesX/Greifen", "", "-"},
        {"MyFilesX/Greifen", "", "-"}},
       StartKomponenten,
       "Halter: Winkel; Sauger: Saugnapf SaugnapfGross Klaue; Eigene: Bügel; "},
      {"Meshdatei umbenennen: Datei, Ordner und Körperzeilen",
       [] { return BenenneCadFileUm("Greifen", "Saugnapf", "Napf"); },
       {},
       1,
       {},
       {{"FilesX/Greifen/Napf.x", "", ""},
        {"FilesX/Greifen/Napf/Textur.bmp", "", ""},
        {"FilesX/Greifen/Saugnapf.x", "", "-"},
        {"FilesX/Greifen/Saugnapf", "", "-"},
        {"Components/greifer.cmp", "K1", Meshkoerper("Napf")},
        {"Components/greifer.cmp", "K0", Quader()},
        {"MyComponents/U00000000.cmp", "K0", Meshkoerper("Napf")},
        {"MyComponents/U00000000.cmp", "K1", Meshkoerper("Napf")},
        {"MyComponents/U00000001.cmp", "K0", Meshkoerper("SaugnapfGross")}},
       StartKomponenten,
       "Greifen: Napf SaugnapfGross Klaue; Halter: Winkel; Eigene: Bügel; "},
      {"Komponente per Befehl in neue Gruppe",
       [] {
         // The blanks around the name are dropped: the file gets Lager. The new group starts with
         // symbol 15 instead of keeping the 3 of the old one, and the file's Icon must say so,
         // because a scan takes the symbol from there.
         return VerschiebeInNeueGruppe(Katalogart::Komponenten, "Eigene Teile", "Halteblock", "  Lager ").Ergebnis;
       },
       {},
       1,
       {},
       {{"MyComponents/U00000002.cmp", "Gruppe", "Lager"}, {"MyComponents/U00000002.cmp", "Icon", "15"}},
       "Transportieren[26]: Förderband=Components/band.cmp; Greifen[27]: Sauggreifer=Components/greifer.cmp "
       "Doppelgreifer=MyComponents/U00000000.cmp; Prüfen[25]: Höhenprüfer=Components/pruefer.cmp "
       "Tastkopf=MyComponents/U00000001.cmp; Lager[15]: Halteblock=MyComponents/U00000002.cmp; ",
       StartCad},
      {"Mesh per Befehl in neue Gruppe: Zielordner angelegt, leerer Quellordner entfernt",
       [] { return VerschiebeInNeueGruppe(Katalogart::CadFiles, "Halter", "Winkel", "Bleche").Ergebnis; },
       {},
       1,
       {},
       {{"FilesX/Bleche/Winkel.x", "", ""}, {"FilesX/Bleche/Winkel/Textur.bmp", "", ""}, {"FilesX/Halter", "", "-"}},
       StartKomponenten,
       "Bleche: Winkel; Greifen: Saugnapf SaugnapfGross Klaue; Eigene: Bügel; "},
      {"Komponente in andere Gruppe gezogen",
       [] { return VerschiebeKomponente("Greifen", "Doppelgreifer", "Prüfen"); },
       {},
       1,
       {},
       {{"MyComponents/U00000000.cmp", "Gruppe", "Prüfen"}, {"MyComponents/U00000000.cmp", "Icon", "25"}},
       "Transportieren[26]: Förderband=Components/band.cmp; Greifen[27]: Sauggreifer=Components/greifer.cmp; "
       "Prüfen[25]: Höhenprüfer=Components/pruefer.cmp Doppelgreifer=MyComponents/U00000000.cmp "
       "Tastkopf=MyComponents/U00000001.cmp; Eigene Teile[3]: Halteblock=MyComponents/U00000002.cmp; ",
       StartCad},
      {"Benutzermesh in andere Gruppe gezogen",
       [] { return VerschiebeCadFile("Greifen", "Klaue", "Eigene"); },
       {},
       1,
       {},
       {{"MyFilesX/Eigene/Klaue.x", "", ""},
        {"MyFilesX/Eigene/Klaue/Textur.bmp", "", ""},
        {"MyFilesX/Greifen", "", "-"},
        {"FilesX/Greifen/Saugnapf.x", "", ""}},
       StartKomponenten,
       "Greifen: Saugnapf SaugnapfGross; Halter: Winkel; Eigene: Bügel Klaue; "},
      {"Symbol ändern schreibt Icon in jede Datei",
       [] { return AendereGruppensymbol("Greifen", 21); },
       {},
       1,
       {},
       {{"Components/greifer.cmp", "Icon", "21"}, {"MyComponents/U00000000.cmp", "Icon", "21"}},
       "Transportieren[26]: Förderband=Components/band.cmp; Greifen[21]: Sauggreifer=Components/greifer.cmp "
       "Doppelgreifer=MyComponents/U00000000.cmp; Prüfen[25]: Höhenprüfer=Components/pruefer.cmp "
       "Tastkopf=MyComponents/U00000001.cmp; Eigene Teile[3]: Halteblock=MyComponents/U00000002.cmp; ",
       StartCad},
      {"Benutzerkomponente löschen, leere Gruppe geht",
       [] { return LoescheKomponente("Eigene Teile", "Halteblock"); },
       {},
       1,
       {},
       {{"MyComponents/U00000002.cmp", "", "-"}},
       "Transportieren[26]: Förderband=Components/band.cmp; Greifen[27]: Sauggreifer=Components/greifer.cmp "
       "Doppelgreifer=MyComponents/U00000000.cmp; Prüfen[25]: Höhenprüfer=Components/pruefer.cmp "
       "Tastkopf=MyComponents/U00000001.cmp; ",
       StartCad},
      {"Mesh löschen, jede Frage mit Nein",
       [] { return LoescheCadFile("Greifen", "Saugnapf"); },
       {Antwort::Nein, Antwort::Nein, Antwort::Nein},
       1,
       {systemFrage, napfFrage, napfFrage},
       {{"FilesX/Greifen/Saugnapf.x", "", "-"},
        {"FilesX/Greifen/Saugnapf", "", "-"},
        {"FilesX/Greifen/SaugnapfGross.x", "", ""},
        {"MyComponents/U00000000.cmp", "K0", Meshkoerper("Saugnapf")},
        {"Components/greifer.cmp", "K1", Meshkoerper("Saugnapf")}},
       StartKomponenten,
       ohneSaugnapf},
      {"Mesh löschen, Ja löscht die Benutzerkomponente nach einer Frage",
       [] { return LoescheCadFile("Greifen", "Saugnapf"); },
       {Antwort::Nein, Antwort::Ja},
       1,
       {systemFrage, napfFrage},
       {{"FilesX/Greifen/Saugnapf.x", "", "-"},
        {"MyComponents/U00000000.cmp", "", "-"},
        {"MyComponents/U00000001.cmp", "K0", Meshkoerper("SaugnapfGross")}},
       "Transportieren[26]: Förderband=Components/band.cmp; Greifen[27]: Sauggreifer=Components/greifer.cmp; "
       "Prüfen[25]: Höhenprüfer=Components/pruefer.cmp Tastkopf=MyComponents/U00000001.cmp; Eigene "
       "Teile[3]: Halteblock=MyComponents/U00000002.cmp; ",
       ohneSaugnapf},
      {"Mesh löschen, Ja bei der Systemkomponente wird abgelehnt",
       [] { return LoescheCadFile("Greifen", "Saugnapf"); },
       {Antwort::Ja, Antwort::Ok, Antwort::Nein, Antwort::Nein},
       1,
       {systemFrage, "Systemeigene Komponenten können\nnicht gelöscht werden !", napfFrage, napfFrage},
       {{"Components/greifer.cmp", "", ""}, {"FilesX/Greifen/Saugnapf.x", "", "-"}},
       StartKomponenten,
       ohneSaugnapf},
      {"Letztes Mesh einer Gruppe: Gruppenordner geht, wenn leer",
       [] { return LoescheCadFile("Halter", "Winkel"); },
       {Antwort::Nein},
       1,
       {"Das CAD-File Winkel wird in folgender Komponente verwendet:\n\nGruppe\t: Transportieren\nName\t: "
        "Förderband\n\nDiese Komponete kann ebenfalls gelöscht werden. Ansonsten wird das\nCAD-File Winkel als "
        "Quader in der Komponente angezeigt !\n\nSoll die Komponente Förderband gelöscht werden ?"},
       {{"FilesX/Halter", "", "-"}, {"Components/band.cmp", "K0", Meshkoerper("Winkel")}},
       StartKomponenten,
       "Greifen: Saugnapf SaugnapfGross Klaue; Eigene: Bügel; "},
      {"Mesh einer gemischten Gruppe: der Benutzerordner bleibt",
       [] { return LoescheCadFile("Greifen", "Klaue"); },
       {},
       1,
       {},
       {{"MyFilesX/Greifen/Klaue.x", "", "-"}, {"MyFilesX/Greifen/Klaue", "", "-"}, {"MyFilesX/Greifen", "", ""}},
       StartKomponenten,
       "Greifen: Saugnapf SaugnapfGross; Halter: Winkel; Eigene: Bügel; "},
  };
}

class Operationen : public KatalogpflegeTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(Operationen, DateienSchluesselUndNeuerScan) {
  const Fall f = Faelle()[GetParam()];
  SCOPED_TRACE(f.name);
  for (int a : f.antworten) boxen.Answer(a);
  EXPECT_EQ(f.tun(), f.ergebnis);
  std::vector<std::string> texte;
  // Texts are gathered and compared as a whole list, so an extra, lacking or misplaced box fails
  // as well as a wrong word.
  for (const auto& c : boxen.Calls()) {
    texte.push_back(c.text);
    EXPECT_EQ(c.caption, "Simulation Korvanta");
    EXPECT_EQ(c.Icon(), MB::IconWarning);
  }
  EXPECT_EQ(texte, f.meldungen);
  EXPECT_TRUE(boxen.Mismatches().empty());
  for (const auto& [datei, key, wert] : f.danach) {
    SCOPED_TRACE(datei + " " + key);
    if (key.empty()) {
      EXPECT_EQ(Da(datei), wert != "-");
    } else {
      // Body keys such as K0 begin with K, while the Info keys in the rows (Gruppe, Bezeichnung,
      // Icon) do not, so the first letter picks the section. Keep to such keys when adding a row.
      const char* sektion = key[0] == 'K' ? "Koerperdaten" : "Info";
      EXPECT_EQ(Schluessel(p / datei, sektion, key.c_str()), wert);
    }
  }
  // Nothing hidden is left behind.
  for (const auto& [rel, inhalt] : Bestand(p)) EXPECT_EQ(rel.find(".geloescht"), std::string::npos) << rel;
  // Taken before the scan replaces the tables; the last two checks compare this state with the
  // disk, while the exact order is demanded of the fresh scan alone.
  const std::string k = Geordnet(Komponententext()), c = Geordnet(Cadtext());
  Scanne(p);
  EXPECT_EQ(Komponententext(), f.komponenten);
  EXPECT_EQ(Cadtext(), f.cad);
  // The tables showed what the disk holds.
  EXPECT_EQ(k, Geordnet(Komponententext()));
  EXPECT_EQ(c, Geordnet(Cadtext()));
}

// The count comes from the table, so a new row becomes a test without a change here.
INSTANTIATE_TEST_SUITE_P(Katalog, Operationen, ::testing::Range<std::size_t>(0, Faelle().size()));

TEST_F(KatalogpflegeTest, DieUmlauteStehenAlsWindows1252InDerDatei) {
  ASSERT_EQ(BenenneKomponenteUm("Prüfen", "Höhenprüfer", "Größe"), 1);
  const std::string bytes = LiesBytes(p / "Components" / "pruefer.cmp");
  // ö and ß must be the single bytes F6 and DF. The literal is split because a hex escape takes in
  // any hex digit that follows, and the e of Größe would become part of it.
  EXPECT_NE(bytes.find("Bezeichnung=Gr\xF6\xDF"
                       "e\r\n"),
            std::string::npos);
  // Gruppe was not renamed, but its ü has to survive the rewriting of the file as the one byte FC.
  // Split for the same reason, f being a hex digit.
  EXPECT_NE(bytes.find("Gruppe=Pr\xFC"
                       "fen\r\n"),
            std::string::npos);
}

TEST_F(KatalogpflegeTest, MeshInBeidenBasenWirdInBeidenGeloeschtUndUmbenannt) {
  // Winkel now exists in both bases and the table lists it twice, so one call has two files and
  // two folders to treat.
  Mesh(p / "MyFilesX" / "Halter" / "Winkel.x", true);
  Scanne(p);
  ASSERT_EQ(Cadtext(), "Greifen: Saugnapf SaugnapfGross Klaue; Halter: Winkel Winkel; Eigene: Bügel; ");
  ASSERT_EQ(BenenneCadFileUm("Halter", "Winkel", "Ecke"), 1);
  EXPECT_TRUE(Da("FilesX/Halter/Ecke.x"));
  EXPECT_TRUE(Da("MyFilesX/Halter/Ecke/Textur.bmp"));
  // The body line names the mesh without its base, so one change serves both files.
  EXPECT_EQ(Zeile("Components/band.cmp", "K0"), Meshkoerper("Ecke"));
  ErwarteWieDisk();
  ASSERT_EQ(LoescheCadFile("Halter", "Ecke"), 1);
  EXPECT_FALSE(Da("FilesX/Halter"));
  EXPECT_FALSE(Da("MyFilesX/Halter"));
  ErwarteWieDisk();
  EXPECT_EQ(Cadtext(), "Greifen: Saugnapf SaugnapfGross Klaue; Eigene: Bügel; ");
}

TEST_F(KatalogpflegeTest, GruppenordnerMitFremdemInhaltBleibt) {
  // A file that is no mesh still counts as content. The group folder must not be removed over it,
  // although the catalogue group has lost its last mesh.
  SchreibeBytes(p / "FilesX" / "Halter" / "liesmich.txt", "bleibt");
  ASSERT_EQ(LoescheCadFile("Halter", "Winkel"), 1);
  EXPECT_TRUE(Da("FilesX/Halter/liesmich.txt"));
  EXPECT_FALSE(Da("FilesX/Halter/Winkel.x"));
}

TEST_F(KatalogpflegeTest, ImportKopiertDateiUndOrdnerUndLegtDenBenutzerordnerAn) {
  const fs::path quelle = wurzel / "Quelle";
  Mesh(quelle / "Dach.x", true);
  SchreibeBytes(quelle / "Dach" / "unter" / "tief.bmp", "BMtief");
  // Halter exists so far in FilesX alone; imports go to the user base, so the import has to make
  // the folder there.
  ASSERT_FALSE(Da("MyFilesX/Halter"));
  ASSERT_EQ(ImportiereCadFile("Halter", (quelle / "Dach.x").string()), 1);
  EXPECT_EQ(LiesBytes(p / "MyFilesX/Halter/Dach.x"), Meshtext("Dach"));
  EXPECT_EQ(LiesBytes(p / "MyFilesX/Halter/Dach/Textur.bmp"), "BMDach");
  EXPECT_EQ(LiesBytes(p / "MyFilesX/Halter/Dach/unter/tief.bmp"), "BMtief");
  EXPECT_TRUE(boxen.Calls().empty());
  ErwarteWieDisk();
  EXPECT_EQ(Cadtext(), "Greifen: Saugnapf SaugnapfGross Klaue; Halter: Winkel Dach; Eigene: Bügel; ");
  // Without a folder beside it an empty one is made.
  Mesh(quelle / "Deckel.x", false);
  ASSERT_EQ(ImportiereCadFile("Halter", (quelle / "Deckel.x").string()), 1);
  EXPECT_TRUE(fs::is_directory(p / "MyFilesX/Halter/Deckel"));
  EXPECT_TRUE(fs::is_empty(p / "MyFilesX/Halter/Deckel"));
}

TEST_F(KatalogpflegeTest, ImportAnfrageFuerDenDateiwaehler) {
  const FileChooserRequest r = CadImportAnfrage();
  EXPECT_FALSE(r.save);
  // Label and pattern are separated by a bar, and a double bar ends the list; the parse below must
  // give one type, not an empty second one.
  EXPECT_EQ(r.filter, "CAD-File (*.x)|*.x||");
  EXPECT_EQ(r.folder, p.string());
  EXPECT_EQ(r.defaultExt, "x");
  const std::vector<FileFilterEntry> typen = ParseFileFilter(r.filter);
  ASSERT_EQ(typen.size(), 1u);
  EXPECT_EQ(typen[0].patterns, std::vector<std::string>{"*.x"});
}

// Each refusal: its message exactly, and neither the disk nor the tables change.
struct Ablehnung {
  const char* name;
  // Prepares the disk before the scan, to fill groups or to place a name in the way; gets the
  // program folder because it differs from test to test.
  std::function<void(const fs::path&)> vorher;
  std::function<int()> tun;
  std::string meldung;
};

// The rows about full groups and tables work right at the limit: 64 entries in a group and 32
// groups. The entry or group to be added is then the first too many.
std::vector<Ablehnung> Ablehnungen() {
  auto nichts = [](const fs::path&) {};
  auto volleGruppe = [](const fs::path& p) {
    // 62 new ones plus Höhenprüfer and Tastkopf make 64.
    for (int i = 0; i < 62; ++i)
      Komponente(p / "MyComponents" / ("U1" + std::to_string(1000000 + i) + ".cmp"), "Prüfen",
                 "Prüfling " + std::to_string(i), 25, {});
  };
  auto volleCadGruppe = [](const fs::path& p) {
    // 63 new ones and Winkel make 64.
    for (int i = 0; i < 63; ++i) Mesh(p / "FilesX" / "Halter" / ("Teil" + std::to_string(i) + ".x"), false);
  };
  auto volleTabelle = [](const fs::path& p) {
    // 28 new groups and the four of the fixture make 32.
    for (int i = 0; i < 28; ++i)
      Komponente(p / "MyComponents" / ("U2" + std::to_string(1000000 + i) + ".cmp"), "Gruppe " + std::to_string(i),
                 "Teil", 3, {});
  };
  auto volleCadTabelle = [](const fs::path& p) {
    // 29 new groups with Greifen, Halter and Eigene make 32.
    for (int i = 0; i < 29; ++i) Mesh(p / "MyFilesX" / ("Gruppe " + std::to_string(i)) / "Teil.x", false);
  };
  auto doppelt = [](const fs::path& p) {
    // Places the name to be moved in the target group beforehand, once as a component in Prüfen
    // and once as a mesh in Halter.
    Komponente(p / "MyComponents" / "U00000009.cmp", "Prüfen", "Doppelgreifer", 25, {});
    Mesh(p / "FilesX" / "Halter" / "Klaue.x", false);
  };
  // One more than the 63 characters allowed. The lambda below captures it by value, because it
  // runs after this function has returned.
  const std::string lang(64, 'x');
  // Keeping the old name is refused like a name already taken, in groups and entries alike. The
  // typed group name is trimmed before the comparison, so Prüfen with a blank in front finds the
  // existing group. The limits on names fit their uses: a name can become a folder or file name, a
  // field in a line separated by #, and text in Windows-1252.
  return {
      {"Gruppe gibt es schon", nichts, [] { return BenenneKomponentengruppeUm("Greifen", "Prüfen"); },
       "Die Gruppe Prüfen existiert bereits in Komponenten !"},
      {"Gruppe unverändert", nichts, [] { return BenenneKomponentengruppeUm("Greifen", "Greifen"); },
       "Die Gruppe Greifen existiert bereits in Komponenten !"},
      {"Meshgruppe gibt es schon", nichts, [] { return BenenneCadGruppeUm("Greifen", "Halter"); },
       "Die Gruppe Halter existiert bereits in CAD-Files !"},
      {"Meshgruppe unverändert", nichts, [] { return BenenneCadGruppeUm("Halter", "Halter"); },
       "Die Gruppe Halter existiert bereits in CAD-Files !"},
      {"Bezeichnung unverändert", nichts, [] { return BenenneKomponenteUm("Greifen", "Sauggreifer", "Sauggreifer"); },
       "Die Bezeichnung ,Sauggreifer' existiert bereits in der Gruppe Greifen !"},
      {"Bezeichnung gibt es schon", nichts,
       [] { return BenenneKomponenteUm("Greifen", "Sauggreifer", "Doppelgreifer"); },
       "Die Bezeichnung ,Doppelgreifer' existiert bereits in der Gruppe Greifen !"},
      {"Meshname gibt es schon, keine Komponente ändert sich", nichts,
       [] { return BenenneCadFileUm("Greifen", "Saugnapf", "Klaue"); },
       "Die Bezeichnung ,Klaue' existiert bereits in der Gruppe Greifen !"},
      {"Meshname unverändert", nichts, [] { return BenenneCadFileUm("Greifen", "Saugnapf", "Saugnapf"); },
       "Die Bezeichnung ,Saugnapf' existiert bereits in der Gruppe Greifen !"},
      {"Verschieben auf vorhandene Bezeichnung", doppelt,
       [] { return VerschiebeKomponente("Greifen", "Doppelgreifer", "Prüfen"); },
       "Die Bezeichnung ,Doppelgreifer' existiert bereits in der Gruppe Prüfen !"},
      {"Mesh verschieben auf vorhandenen Namen", doppelt,
       [] { return VerschiebeCadFile("Greifen", "Klaue", "Halter"); },
       "Die Bezeichnung ,Klaue' existiert bereits in der Gruppe Halter !"},
      {"Befehl in vorhandene Gruppe mit der Bezeichnung", doppelt,
       [] { return VerschiebeInNeueGruppe(Katalogart::Komponenten, "Greifen", "Doppelgreifer", " Prüfen").Ergebnis; },
       "Die Bezeichnung ,Doppelgreifer' existiert bereits in der Gruppe Prüfen !"},
      {"Eintrag fehlt", nichts, [] { return VerschiebeKomponente("Greifen", "Gibtsnicht", "Prüfen"); },
       "Systeminterner Fehler in KoerperTreeCtrl"},
      {"Mesh fehlt", nichts, [] { return VerschiebeCadFile("Nirgends", "Klaue", "Halter"); },
       "Systeminterner Fehler in KoerperTreeCtrl"},
      {"Systemkomponente löschen", nichts, [] { return LoescheKomponente("Greifen", "Sauggreifer"); },
       "Systemeigene Komponenten können\nnicht gelöscht werden !"},
      {"Import eines vorhandenen Namens", nichts,
       [] { return ImportiereCadFile("Halter", Anwendungsdaten.Programmordner + "/FilesX/Halter/Winkel.x"); },
       "Ein File mit diesem Namen existiert\nbereits in dieser Gruppe !"},
      {"Verschieben in volle Gruppe", volleGruppe,
       [] { return VerschiebeKomponente("Greifen", "Doppelgreifer", "Prüfen"); },
       "Zuviele Einträge in Kataloggruppe Prüfen !"},
      {"Befehl in volle Gruppe", volleGruppe,
       [] { return VerschiebeInNeueGruppe(Katalogart::Komponenten, "Greifen", "Doppelgreifer", "Prüfen").Ergebnis; },
       "Zuviele Einträge in Kataloggruppe Prüfen !"},
      {"Mesh in volle Gruppe", volleCadGruppe, [] { return VerschiebeCadFile("Greifen", "Klaue", "Halter"); },
       "Zuviele Einträge in Kataloggruppe Halter !"},
      {"Import in volle Gruppe", volleCadGruppe,
       [] { return ImportiereCadFile("Halter", Anwendungsdaten.Programmordner + "/MyFilesX/Greifen/Klaue.x"); },
       "Zuviele Einträge in Kataloggruppe Halter !"},
      {"33. Komponentengruppe", volleTabelle,
       [] { return VerschiebeInNeueGruppe(Katalogart::Komponenten, "Greifen", "Doppelgreifer", "Neu").Ergebnis; },
       "Zuviele Einträge in Item Komponenten !"},
      {"33. Meshgruppe", volleCadTabelle,
       [] { return VerschiebeInNeueGruppe(Katalogart::CadFiles, "Greifen", "Klaue", "Neu").Ergebnis; },
       "Zuviele Einträge in Item CAD-Files !"},
      {"Leerer Name", nichts, [] { return BenenneKomponentengruppeUm("Greifen", "   "); },
       "Der Name darf nicht leer sein !"},
      {"Zu langer Name", nichts, [lang] { return BenenneCadGruppeUm("Greifen", lang); },
       "Der Name " + lang + " ist zu lang (höchstens 63 Zeichen) !"},
      {"Schrägstrich", nichts, [] { return BenenneCadGruppeUm("Greifen", "a/b"); },
       "Der Name a/b darf weder \"/\", \"\\\", \"#\" und \"..\" noch Steuerzeichen enthalten !"},
      {"Rückstrich", nichts, [] { return BenenneCadFileUm("Greifen", "Klaue", "a\\b"); },
       "Der Name a\\b darf weder \"/\", \"\\\", \"#\" und \"..\" noch Steuerzeichen enthalten !"},
      {"Zwei Punkte", nichts,
       [] { return VerschiebeInNeueGruppe(Katalogart::CadFiles, "Greifen", "Klaue", "..").Ergebnis; },
       "Der Name .. darf weder \"/\", \"\\\", \"#\" und \"..\" noch Steuerzeichen enthalten !"},
      {"Raute bricht die Satzzeilen", nichts, [] { return BenenneKomponenteUm("Greifen", "Sauggreifer", "a#b"); },
       "Der Name a#b darf weder \"/\", \"\\\", \"#\" und \"..\" noch Steuerzeichen enthalten !"},
      {"Steuerzeichen", nichts, [] { return BenenneKomponentengruppeUm("Greifen", "a\tb"); },
       "Der Name a\tb darf weder \"/\", \"\\\", \"#\" und \"..\" noch Steuerzeichen enthalten !"},
      {"Zeichen ausserhalb der Codeseite", nichts, [] { return BenenneKomponentengruppeUm("Greifen", "Ωmega"); },
       "Der Name Ωmega enthält Zeichen, die im Katalog nicht gespeichert werden können !"},
  };
}

class Ablehnungen_ : public KatalogpflegeTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(Ablehnungen_, MeldungGenauUndNichtsGeaendert) {
  const Ablehnung a = Ablehnungen()[GetParam()];
  SCOPED_TRACE(a.name);
  // Preparation, scan and snapshot in this order: the tables must know the added files, and the
  // snapshot must contain them, or the later comparison would blame the refusal for them.
  a.vorher(p);
  Scanne(p);
  boxen.Clear();
  const auto bestand = Bestand(p);
  const std::string k = Komponententext(), c = Cadtext();
  // 0 stands for refused or failed and 1 for done; -1 occurs where there was nothing to do.
  EXPECT_EQ(a.tun(), 0);
  ASSERT_EQ(boxen.Calls().size(), 1u);
  EXPECT_EQ(boxen.Calls()[0].text, a.meldung);
  EXPECT_EQ(boxen.Calls()[0].caption, "Simulation Korvanta");
  EXPECT_EQ(boxen.Calls()[0].Icon(), MB::IconWarning);
  // Bestand holds names, kinds and contents, so a rewritten, added or left-over file shows. The
  // tables are compared here with their order, as a refusal has no reason to move anything.
  EXPECT_EQ(Bestand(p), bestand);
  EXPECT_EQ(Komponententext(), k);
  EXPECT_EQ(Cadtext(), c);
}

INSTANTIATE_TEST_SUITE_P(Katalog, Ablehnungen_, ::testing::Range<std::size_t>(0, Ablehnungen().size()));

TEST_F(KatalogpflegeTest, GleicherGruppennameImBefehlTutNichts) {
  // Trimmed, the name equals the group the entry is already in. That is neither success nor
  // refusal, so the result is -1 and no box appears.
  const Gruppenwechsel w = VerschiebeInNeueGruppe(Katalogart::Komponenten, "Greifen", "Doppelgreifer", " Greifen ");
  EXPECT_EQ(w.Ergebnis, -1);
  EXPECT_FALSE(w.NeueGruppe);
  EXPECT_TRUE(boxen.Calls().empty());
  EXPECT_EQ(Komponententext(), StartKomponenten);
}

TEST_F(KatalogpflegeTest, BefehlMitVorhandenerGruppeVerschiebtDorthin) {
  const Gruppenwechsel w = VerschiebeInNeueGruppe(Katalogart::CadFiles, "Greifen", "Klaue", "Halter");
  EXPECT_EQ(w.Ergebnis, 1);
  // NeueGruppe tells whether the typed name opened a group; Halter was there already. The mesh
  // stays in its base, so the file lands in MyFilesX/Halter and not beside Winkel in
  // FilesX/Halter.
  EXPECT_FALSE(w.NeueGruppe);
  EXPECT_TRUE(Da("MyFilesX/Halter/Klaue.x"));
  EXPECT_EQ(Cadtext(), "Greifen: Saugnapf SaugnapfGross; Halter: Winkel Klaue; Eigene: Bügel; ");
  ErwarteWieDisk();
}

// A failing file operation is reported naming the file; what was done
// before it goes back, tables included.
TEST_F(KatalogpflegeTest, SchreibgeschuetzteBenutzerdateiNimmtDieSystemdateiZurueck) {
  const auto bestand = Bestand(p);
  // The folder is protected, not the file: on Linux that stops entries from being made, renamed or
  // removed in it. greifer.cmp in Components can still be written, so the operation has something
  // to take back. As schutz is a local object, its destructor lifts the protection before TearDown
  // deletes the folder, even when an ASSERT ends the test early.
  Schreibschutz schutz(p / "MyComponents");
  // Neither the immutable flag nor the mode bits may take effect, for example for root on a file
  // system without the flag; then the failure cannot be provoked.
  if (!schutz.Aktiv()) GTEST_SKIP() << "no write protection on this file system";
  EXPECT_EQ(BenenneKomponentengruppeUm("Greifen", "Vakuum"), 0);
  ASSERT_EQ(boxen.Calls().size(), 1u);
  EXPECT_EQ(boxen.Calls()[0].text, "Die Datei\n" + (p / "MyComponents" / "U00000000.cmp").string() +
                                       "\nkonnte nicht geschrieben werden !\n\nDer Katalog bleibt, wie er war.");
  EXPECT_EQ(boxen.Calls()[0].Icon(), MB::IconError);
  schutz.Aufheben();
  // Bytes are compared, so greifer.cmp must have got back its exact old contents, not merely the
  // old group.
  EXPECT_EQ(Bestand(p), bestand);
  EXPECT_EQ(Info("Components/greifer.cmp", "Gruppe"), "Greifen");
  EXPECT_EQ(Komponententext(), StartKomponenten);
  // Nor does the profile layer remember the write that failed.
  Scanne(p);
  EXPECT_EQ(Komponententext(), StartKomponenten);
}

TEST_F(KatalogpflegeTest, SchreibgeschuetzterProgrammordnerMeldetDieSystemdatei) {
  const auto bestand = Bestand(p);
  Schreibschutz schutz(p / "Components");
  if (!schutz.Aktiv()) GTEST_SKIP() << "no write protection on this file system";
  EXPECT_EQ(BenenneKomponenteUm("Prüfen", "Höhenprüfer", "Taster"), 0);
  ASSERT_EQ(boxen.Calls().size(), 1u);
  EXPECT_NE(boxen.Calls()[0].text.find((p / "Components" / "pruefer.cmp").string()), std::string::npos);
  // Prüfen also has Tastkopf in the writable MyComponents. One file that cannot be written is
  // enough to leave the symbol of the whole group alone.
  EXPECT_EQ(AendereGruppensymbol("Prüfen", 4), 0);
  schutz.Aufheben();
  EXPECT_EQ(Bestand(p), bestand);
  EXPECT_EQ(Komponententext(), StartKomponenten);
}

TEST_F(KatalogpflegeTest, MeshumbenennungScheitertAmOrdnerUndNimmtAllesZurueck) {
  // A file in the way of the mesh folder's new name.
  SchreibeBytes(p / "FilesX" / "Greifen" / "Napf", "im Weg");
  const auto bestand = Bestand(p);
  EXPECT_EQ(BenenneCadFileUm("Greifen", "Saugnapf", "Napf"), 0);
  ASSERT_EQ(boxen.Calls().size(), 1u);
  EXPECT_EQ(boxen.Calls()[0].text, "Der Ordner\n" + (p / "FilesX" / "Greifen" / "Saugnapf").string() +
                                       "\nkonnte nicht umbenannt werden !\n\nDer Katalog bleibt, wie er war.");
  EXPECT_EQ(Bestand(p), bestand);
  EXPECT_EQ(Zeile("MyComponents/U00000000.cmp", "K1"), Meshkoerper("Saugnapf"));
  EXPECT_EQ(Cadtext(), StartCad);
}

TEST_F(KatalogpflegeTest, MeshverschiebungScheitertAmOrdnerUndNimmtDieDateiZurueck) {
  SchreibeBytes(p / "FilesX" / "Bleche" / "Winkel", "im Weg");
  // The folder Bleche is new, so the tables are read again and their text is taken as reference in
  // place of StartCad.
  Scanne(p);
  const auto bestand = Bestand(p);
  const std::string cad = Cadtext();
  EXPECT_EQ(VerschiebeCadFile("Halter", "Winkel", "Bleche"), 0);
  ASSERT_EQ(boxen.Calls().size(), 1u);
  EXPECT_NE(boxen.Calls()[0].text.find("konnte nicht verschoben werden !"), std::string::npos);
  EXPECT_EQ(Bestand(p), bestand);
  EXPECT_EQ(Cadtext(), cad);
}

TEST_F(KatalogpflegeTest, LoeschenScheitertUndBringtDieMitgeloeschteKomponenteZurueck) {
  const auto bestand = Bestand(p);
  Schreibschutz schutz(p / "FilesX" / "Greifen");
  if (!schutz.Aktiv()) GTEST_SKIP() << "no write protection on this file system";
  // Nein keeps Sauggreifer, Ja deletes Doppelgreifer. The mesh file comes after that and fails, so
  // the deleted component has to come back with its old contents; the third box is the error
  // report.
  boxen.Script({Antwort::Nein, Antwort::Ja});
  EXPECT_EQ(LoescheCadFile("Greifen", "Saugnapf"), 0);
  ASSERT_EQ(boxen.Calls().size(), 3u);
  EXPECT_EQ(boxen.Calls()[2].text, "Die Datei\n" + (p / "FilesX" / "Greifen" / "Saugnapf.x").string() +
                                       "\nkonnte nicht gelöscht werden !\n\nDer Katalog bleibt, wie er war.");
  schutz.Aufheben();
  EXPECT_EQ(Bestand(p), bestand);
  EXPECT_EQ(Komponententext(), StartKomponenten);
  EXPECT_EQ(Cadtext(), StartCad);
}

TEST_F(KatalogpflegeTest, ImportScheitertAmBenutzerordner) {
  const fs::path quelle = wurzel / "Quelle";
  Mesh(quelle / "Dach.x", true);
  const auto bestand = Bestand(p);
  // MyFilesX/Halter does not exist and cannot be made now, so the import fails before a file is
  // copied.
  Schreibschutz schutz(p / "MyFilesX");
  if (!schutz.Aktiv()) GTEST_SKIP() << "no write protection on this file system";
  EXPECT_EQ(ImportiereCadFile("Halter", (quelle / "Dach.x").string()), 0);
  ASSERT_EQ(boxen.Calls().size(), 1u);
  EXPECT_EQ(boxen.Calls()[0].text, "Der Ordner\n" + (p / "MyFilesX" / "Halter").string() +
                                       "\nkonnte nicht angelegt werden !\n\nDer Katalog bleibt, wie er war.");
  schutz.Aufheben();
  EXPECT_EQ(Bestand(p), bestand);
  EXPECT_EQ(Cadtext(), StartCad);
}

TEST_F(KatalogpflegeTest, ScheiterndeKopieFuegtNichtsHinzu) {
  const fs::path quelle = wurzel / "Quelle";
  Mesh(quelle / "Dach.x", true);
  // With the folder in place the import gets as far as copying the file. The folder is part of the
  // snapshot and must remain afterwards, since the import did not create it.
  fs::create_directories(p / "MyFilesX" / "Halter");
  const auto bestand = Bestand(p);
  Schreibschutz halter(p / "MyFilesX" / "Halter");
  if (!halter.Aktiv()) GTEST_SKIP() << "no write protection on this file system";
  EXPECT_EQ(ImportiereCadFile("Halter", (quelle / "Dach.x").string()), 0);
  ASSERT_EQ(boxen.Calls().size(), 1u);
  EXPECT_EQ(boxen.Calls()[0].text, "Die Datei\n" + (p / "MyFilesX" / "Halter" / "Dach.x").string() +
                                       "\nkonnte nicht kopiert werden !\n\nDer Katalog bleibt, wie er war.");
  halter.Aufheben();
  EXPECT_EQ(Bestand(p), bestand);
  EXPECT_EQ(Cadtext(), StartCad);
}

// Crafted names and links out of the catalogue never reach a folder outside
// it: the sentinel beside the program folder stays as it was.
TEST_F(KatalogpflegeTest, WaechterOrdnerAusserhalbBleibtUnberuehrt) {
  // Lies beside the program folder and holds what the catalogue would take for its own: a mesh
  // with its folder and a component, plus a plain file.
  const fs::path waechter = wurzel / "Waechter";
  Mesh(waechter / "Fremd.x", true);
  Komponente(waechter / "fremd.cmp", "Eigene Teile", "Fremdteil", 3, {Quader()});
  SchreibeBytes(waechter / "Winkel" / "wichtig.txt", "bleibt");
  // A group folder that is a link out; a mesh folder that is one; a user
  // component that is one.
  fs::create_directory_symlink(waechter, p / "FilesX" / "Extern");
  fs::remove_all(p / "FilesX" / "Halter" / "Winkel");
  fs::create_directory_symlink(waechter / "Winkel", p / "FilesX" / "Halter" / "Winkel");
  fs::create_symlink(waechter / "fremd.cmp", p / "MyComponents" / "U00000007.cmp");
  // The scan lists the linked group, mesh and component like ordinary ones, so the refusals and
  // deletions below get as far as the file operations.
  Scanne(p);
  const auto vorher = Bestand(waechter);

  // Typed names that would climb out.
  for (const char* name : {"..", "../Waechter", "../../Waechter/x", "a/../../b", "..\\Waechter"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(BenenneCadGruppeUm("Greifen", name), 0);
    EXPECT_EQ(BenenneCadFileUm("Greifen", "Klaue", name), 0);
    EXPECT_EQ(VerschiebeInNeueGruppe(Katalogart::CadFiles, "Greifen", "Klaue", name).Ergebnis, 0);
    EXPECT_EQ(BenenneKomponentengruppeUm("Greifen", name), 0);
  }
  // A mesh whose group folder lies outside is not deleted.
  boxen.Clear();
  EXPECT_EQ(LoescheCadFile("Extern", "Fremd"), 0);
  ASSERT_EQ(boxen.Calls().size(), 1u);
  EXPECT_NE(boxen.Calls()[0].text.find("konnte nicht gelöscht werden !"), std::string::npos);
  // A linked mesh folder goes as a link.
  boxen.Script({Antwort::Nein});
  // Förderband uses Winkel, hence the answer Nein. With the link removed, Halter is empty and goes
  // too; the file behind the link stays.
  EXPECT_EQ(LoescheCadFile("Halter", "Winkel"), 1);
  EXPECT_FALSE(Da("FilesX/Halter"));
  // A linked user component is not written through, and deleting it
  // removes the link.
  boxen.Clear();
  EXPECT_EQ(BenenneKomponenteUm("Eigene Teile", "Fremdteil", "Fremd"), 0);
  // Halteblock in U00000002.cmp is in the same group and could be written, but its Icon must stay
  // 3 because the linked file is refused.
  EXPECT_EQ(AendereGruppensymbol("Eigene Teile", 5), 0);
  ASSERT_EQ(boxen.Calls().size(), 2u);
  EXPECT_EQ(boxen.Calls()[0].text, "Die Datei\n" + (p / "MyComponents" / "U00000007.cmp").string() +
                                       "\nkonnte nicht geschrieben werden !\n\nDer Katalog bleibt, wie er war.");
  EXPECT_EQ(Schluessel(p / "MyComponents" / "U00000002.cmp", "Info", "Icon"), "3");
  EXPECT_EQ(LoescheKomponente("Eigene Teile", "Fremdteil"), 1);
  EXPECT_FALSE(Da("MyComponents/U00000007.cmp"));
  // An imported folder holding a link out is copied with the link, and
  // deleting the import removes the link only.
  const fs::path quelle = wurzel / "Quelle";
  Mesh(quelle / "Dach.x", true);
  // Following this link while copying would bring the sentinel's contents into the catalogue;
  // following it while deleting would empty the sentinel.
  fs::create_directory_symlink(waechter, quelle / "Dach" / "raus");
  EXPECT_EQ(ImportiereCadFile("Eigene", (quelle / "Dach.x").string()), 1);
  EXPECT_TRUE(fs::is_symlink(p / "MyFilesX" / "Eigene" / "Dach" / "raus"));
  EXPECT_EQ(LoescheCadFile("Eigene", "Dach"), 1);
  EXPECT_FALSE(Da("MyFilesX/Eigene/Dach"));
  EXPECT_EQ(Bestand(waechter), vorher);
}

}  // namespace
