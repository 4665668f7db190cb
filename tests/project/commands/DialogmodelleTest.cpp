// The models behind the three dialogs: the file-pick list, the name check and the station-windows choice.
#include <cstring>

#include "Befehlstestbasis.h"
#include "model/Meldung.h"
#include "project/Dateiauswahl.h"
#include "project/Projektname.h"
#include "project/Stationsfensterwahl.h"

using namespace projekt;

TEST(Dateiauswahl, CapitalizeWordsAndByteOrder) {
  // A space starts a new word but a dot does not, so ".PRJ" becomes ".prj" and not ".Prj".
  EXPECT_EQ(Dateiauswahl::CapitalizeWords("MEIN PROJEKT.PRJ"), "Mein Projekt.prj");
  // The umlaut is the first letter of its word, so the R behind it is lowered; the single x after
  // the space is raised.
  EXPECT_EQ(Dateiauswahl::CapitalizeWords("\xC3\x84RGER x"), "\xC3\x84rger X");  // umlauts keep their case
  std::vector<Dateiauswahl::Zeile> z;
  for (const char* n : {"beta.prj", "Alpha.prj", "_x.prj", "10.prj", "Alp"})
    z.push_back({Dateiauswahl::CapitalizeWords(n), n, 0});
  Dateiauswahl::SortEntries(z);
  std::vector<std::string> namen;
  for (const auto& e : z) namen.push_back(e.Anzeige);
  // The order follows the bytes of the displayed text: '1' (0x31), 'A' (0x41), 'B' (0x42), '_'
  // (0x5F). Sorted by the real name, "beta.prj" would come after "_x.prj", since 'b' is 0x62.
  // "Alp" precedes "Alpha.prj" because it is its prefix.
  EXPECT_EQ(namen, (std::vector<std::string>{"10.prj", "Alp", "Alpha.prj", "Beta.prj", "_x.prj"}));
  EXPECT_EQ(z[3].Name, "beta.prj");  // the real name is kept for the path
}

TEST_F(Befehlstest, FilePickNavigatesUpToTheRoot) {
  fs::create_directories(Projekte() / "a" / "b");
  Dateiauswahl a;
  a.Mode = Dateiauswahl::DateiWaehlen;
  a.FileKind = Dateiauswahl::KrlProgramm;
  a.SetFolder(Pfad("a/b"));
  a.Oeffne("x");
  EXPECT_EQ(a.Dateityp(), "Kuka KRL (*.src)");
  EXPECT_EQ(a.Suchmuster(), "*.src");
  EXPECT_EQ(a.Zeilen()[0].Anzeige, "[Ein Verzeichnis h\xC3\xB6her]");
  // Row 0 is the way up, and the folder it leads to keeps its trailing slash.
  a.Doppelklick(0);
  EXPECT_EQ(a.Folder(), Pfad("a") + "/");
  // "Laden" with nothing chosen gives the folder.
  EXPECT_TRUE(a.Aktion());
  EXPECT_EQ(a.SelectedPath(), Pfad("a") + "/");
  // The bound of 64 ends the loop if going up ever stops working; the check below then fails
  // instead of the test hanging.
  for (int i = 0; i < 64 && a.Folder() != "/"; ++i) a.Doppelklick(0);
  EXPECT_EQ(a.Folder(), "/");
  EXPECT_EQ(a.Zeilen()[0].Anzeige, "[Wurzel]");
  // At the root the same row stays but leads nowhere.
  a.Doppelklick(0);
  EXPECT_EQ(a.Folder(), "/");
  // Cancelling undoes the whole climb: the folder is again the one the dialog was opened with, and
  // the selected path is empty.
  a.Abbrechen();
  EXPECT_EQ(a.Folder(), Pfad("a/b") + "/");
  EXPECT_EQ(a.SelectedPath(), "");
}

TEST_F(Befehlstest, BitmapStillUsedIsNotDeleted) {
  Anwendungsdaten.Projektname = "Anlage";
  fs::create_directories(Projekte() / "Anlage" / "Texture");
  std::ofstream(Pfad("Anlage/Texture/Holz.bmp")) << "BM";
  Anwendungsdaten.Stationsanzahl = 1;
  // Sets up the scene fields of station 0, which has to succeed before Koerperliste[0] is touched
  // below.
  ASSERT_EQ(LegeSzenenfelderAn(0), 0);
  Stationstabelle[0].Koerperanzahl = 1;
  Koerperdaten& k = Stationstabelle[0].Koerperliste[0];
  ASSERT_TRUE(k.Render.Subsettexturnamen.Anlegen(1));
  // The texture name in this body's subset is what makes the bitmap count as used; the project is
  // not saved, so the check has to work on the data in memory.
  std::strcpy(k.Render.Subsettexturnamen[0].data(), "Holz.bmp");
  Dateiauswahl a;
  a.Mode = Dateiauswahl::DateiWaehlen;
  a.SetFolder(Pfad("Anlage/Texture"));
  a.Oeffne("x");
  a.WaehleZeile(a.FindeZeile("Holz.bmp"));
  EXPECT_TRUE(a.BitmapLoeschenAktiv());
  a.LoescheBitmap();
  EXPECT_EQ(Texte(), std::vector<std::string>{
                         "Bitmap wird noch im Projekt verwendet !\n\nKein L\xC3\xB6schen m\xC3\xB6glich !"});
  EXPECT_TRUE(fs::exists(Pfad("Anlage/Texture/Holz.bmp")));
  // Outside the project's texture folder the button stays off.
  a.SetFolder(Pfad(""));
  // The dialog is not opened again after the folder change, so the list is refreshed by hand
  // before a row is looked up.
  a.RefreshList();
  a.WaehleZeile(a.FindeZeile("Anlage"));
  EXPECT_FALSE(a.BitmapLoeschenAktiv());
}

TEST(Namensfeld, KeystrokesAndOK) {
  Namensfeld f;
  f.Oeffne();
  // Pruefe gets the whole text after each keystroke. An empty field is no error while typing.
  EXPECT_TRUE(f.Pruefe("").Meldung.empty());
  EXPECT_TRUE(f.Pruefe("Anlage 1_\xC3\xA4").Meldung.empty());
  // The last accepted text is kept, so that after a refused keystroke the field can go back to it.
  EXPECT_EQ(f.GueltigerName(), "Anlage 1_\xC3\xA4");
  auto p = f.Pruefe("Anlage 1_\xC3\xA4-");
  EXPECT_EQ(p.Meldung, "Unerlaubtes Zeichen '-' !");
  EXPECT_TRUE(p.Wiederherstellen);
  // Too long and starting with a refused character: the character is reported.
  f.Oeffne();
  // 41 characters with a bad first one break both rules, which shows that the character check wins
  // over the length check.
  EXPECT_EQ(f.Pruefe("-" + std::string(40, 'a')).Meldung, "Unerlaubtes Zeichen '-' !");
  // 31 and 30 characters sit on either side of the limit.
  EXPECT_EQ(f.Pruefe(std::string(31, 'a')).Meldung, "Maximal 30 Zeichen !");
  EXPECT_TRUE(f.Pruefe(std::string(30, 'a')).Meldung.empty());
  std::string text;
  f.Oeffne();
  f.Pruefe("RoboterRoboter");
  EXPECT_TRUE(f.BeiOK(text));
  // Each "Roboter" is shortened to "Robot", so the 14 letters typed come back as 10. The
  // lower-case name below makes BeiOK return false instead.
  EXPECT_EQ(text, "RobotRobot");
  f.Pruefe("roboterzelle");
  EXPECT_FALSE(f.BeiOK(text));
}

TEST_F(Befehlstest, StationWindowsChoiceWithoutStationsTouchesNoFlags) {
  Stationsfensterwahl w;
  w.Oeffne();
  EXPECT_EQ(w.GewaehlteStation(), -1);
  // Clicks each of the four boxes while the chosen station is -1; none may use that as an index.
  for (int k = 0; k < 4; ++k) w.Klicke(static_cast<Stationsfensterwahl::Kasten>(k));
  for (int i = 0; i < MaxStationen; ++i)
    EXPECT_EQ(w.SteuerungOffen[i] + w.RoboterOffen[i] + w.EditorOffen[i] + w.SimulationOffen[i], 0);
}

TEST_F(Befehlstest, StationWindowsChoiceSameNamesAndDefaultLink) {
  Anwendungsdaten.Stationsanzahl = 3;
  Stationstabelle[0].Stationname = "S1: X";
  Stationstabelle[0].Stationsmodus = 3;
  Stationstabelle[1].Stationname = "S1: X";  // same name: the first one is meant
  Stationstabelle[2].Stationname = "S3: Y";
  Stationstabelle[2].Stationsmodus = 2;
  Anwendungsdaten.SetzeStandardschnittstelle(3);
  // The state flags hold a block per window kind, addressed by its base plus the station index.
  Anwendungsdaten.Zustandsflags[Zustand::EditorOffen + 0] = 1;
  // The first two stations are open, the remaining entries are false.
  const bool sichtbar[MaxStationen] = {true, true};
  const bool keine[MaxStationen] = {};
  Stationsfensterwahl w;
  w.FuelleAusZustand(sichtbar, keine);
  EXPECT_EQ(w.EditorOffen[0], 1);
  w.Oeffne();
  EXPECT_FALSE(w.Zustand(Stationsfensterwahl::Editor).Aktiv);  // another default link than SoftSPS
  w.WaehleStation("S1: X");
  EXPECT_EQ(w.GewaehlteStation(), 0);
  // A click toggles the chosen station alone: index 0 goes from 1 to 0, while index 1 with the
  // same name stays 1.
  w.Klicke(Stationsfensterwahl::Steuerung);
  EXPECT_EQ(w.SteuerungOffen[0], 0);
  EXPECT_EQ(w.SteuerungOffen[1], 1);
  w.WaehleStation("S3: Y");
  EXPECT_TRUE(w.Zustand(Stationsfensterwahl::Editor).Aktiv);
  EXPECT_FALSE(w.Zustand(Stationsfensterwahl::Simulation).Aktiv);
  // Equal names are listed twice, so the list keeps one entry per station.
  EXPECT_EQ(w.Eintraege(), (std::vector<std::string>{"S1: X", "S1: X", "S3: Y"}));
}
