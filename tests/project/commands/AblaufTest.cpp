// Command sequences on a projects folder, with the dialogs answered from a script.
#include "Befehlstestbasis.h"
#include "model/Meldung.h"
#include "platform/ini/Profile.h"
#include "project/Projektbefehle.h"
#include "project/Stationsverwaltung.h"

using namespace projekt;

namespace {

// Takes projects through their life in one folder: create, insert stations, save, close, rename,
// reopen, merge, delete a station, save as and delete. The user's replies are queued beforehand in
// ui_, waehler_ and boxen_, and the commands take them in that order. Each stage builds on the
// tables and files the previous one left, so stages cannot be moved or dropped alone. The helpers
// make such replies and test data; the callback from Station fills in type, mode and a name whose
// prefix comes from the index it is called with, so index 0 gives "S1: Presse".
std::function<bool(int)> Station(const std::string& name, int typ, int modus) {
  return [=](int s) {
    UebernehmeInterfacetypInStation(s, typ);
    Stationstabelle[s].Stationname = "S" + std::to_string(s + 1) + ": " + name;
    Stationstabelle[s].Stationsmodus = modus;
    return true;
  };
}

// Station numbers count from 0 here: Draht(4, 1, 8, 4, 0, 1) joins the second station to the
// first.
Verbindung Draht(int artA, int sA, int iA, int artB, int sB, int iB) {
  Verbindung v;
  v.KennungA = BildeKennung(artA, sA, iA);
  v.KennungB = BildeKennung(artB, sB, iB);
  return v;
}

// A missing key comes back as "Unknown", which differs from the values the tests expect, so a lost
// entry shows up as a failure.
std::string Wert(const std::string& datei, const char* sektion, const char* schluessel) {
  return GetPrivateProfileString(sektion, schluessel, "Unknown", 256, datei);
}

// The callback runs later, inside the command, so it captures name and count by copy. When the row
// is not found, the assertion leaves the callback before any action is run.
std::function<void(Dateiauswahl&)> Waehle(const std::string& anzeige, int aktionen = 1) {
  return [=](Dateiauswahl& a) {
    a.WaehleZeile(a.FindeZeile(anzeige));
    ASSERT_GE(a.Auswahl(), 0) << anzeige;
    for (int i = 0; i < aktionen; ++i) a.Aktion();
  };
}

}  // namespace

class AblaufTest : public Befehlstest {
 protected:
  // A saved project of two stations with a wire between them and a texture.
  void BaueZweig() {
    ui_.namen.push_back("Zweig");
    NeuesProjekt();
    // Two replies are queued at once: the first insertion takes Presse, the second Lager.
    ui_.parameter.push_back(Station("Presse", 2, 2));
    ui_.parameter.push_back(Station("Lager", 2, 4));
    ASSERT_TRUE(FuegeStationEin());
    ASSERT_TRUE(FuegeStationEin());
    // This wire runs from index 1 to index 0; the merge and the deletion further down are checked
    // by how these indices move.
    ASSERT_TRUE(FuegeVerbindungHinzu(Draht(4, 1, 8, 4, 0, 1)));
    Anwendungsdaten.Verbindungsanzahl = 1;
    // The texts name their project, so that after the merge the bytes show which copy of a texture
    // survived.
    std::ofstream(Pfad("Zweig/Texture/Blech.bmp"), std::ios::binary) << "BM zweig";
    std::ofstream(Pfad("Zweig/Texture/Holz.bmp"), std::ios::binary) << "BM zweig holz";
    ASSERT_EQ(ProjektSpeichern(), 1);
  }
};

TEST_F(AblaufTest, NewInsertSaveRenameReopenMergeDeleteSaveAsDelete) {
  BaueZweig();
  ASSERT_EQ(Anwendungsdaten.Projektname, "Zweig");

  // New: closing the unmodified Zweig saves it without a question.
  ui_.namen.push_back("Anlage");
  NeuesProjekt();
  // The streamed text is evaluated only when the check fails, and then there is at least one
  // message to show.
  EXPECT_TRUE(boxen_.Calls().empty()) << Texte()[0];
  EXPECT_EQ(Anwendungsdaten.Projektname, "Anlage");
  EXPECT_EQ(Anwendungsdaten.Stationsanzahl, 0);
  EXPECT_EQ(ui_.titel, "Simulation Korvanta 2.0 - Anlage");
  EXPECT_EQ(Namen(Projekte()).count("Anlage.prj"), 1u);
  EXPECT_EQ(Namen(Projekte()).count("AnlageWindowState.win"), 1u);
  EXPECT_TRUE(fs::is_directory(Projekte() / "Anlage" / "Texture"));
  EXPECT_EQ(Wert(Pfad("Anlage.prj"), "PROJEKT", "Stationen"), "0");
  EXPECT_EQ(Anwendungsdaten.MausLinearZ, 80.0f);

  // Insert 3 stations; only those with a PLC get their program file at once.
  ui_.parameter.push_back(Station("Band", 2, 2));
  // This is the station without a program: mode 4 gives no file, while modes 2 and 3 do, hence the
  // missing AnlageSPS2.udf below.
  ui_.parameter.push_back(Station("Handling", 2, 4));
  ui_.parameter.push_back(Station("Pruefen", 2, 3));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(FuegeStationEin());
  EXPECT_EQ(Anwendungsdaten.Stationsanzahl, 3);
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert], 1);
  EXPECT_TRUE(fs::exists(Pfad("AnlageSPS1.udf")));
  EXPECT_FALSE(fs::exists(Pfad("AnlageSPS2.udf")));
  EXPECT_TRUE(fs::exists(Pfad("AnlageSPS3.udf")));
  // Station files appear with the first save, not with the insertion.
  EXPECT_FALSE(fs::exists(Pfad("AnlageStation1.sim")));
  EXPECT_EQ(ui_.balken[2], "S3: Pruefen");
  // The wires are S1 to S3 and S3 to S2. Deleting S2 later must remove the second and renumber the
  // first.
  ASSERT_TRUE(FuegeVerbindungHinzu(Draht(4, 0, 8, 4, 2, 0)));
  ASSERT_TRUE(FuegeVerbindungHinzu(Draht(4, 2, 9, 4, 1, 0)));

  ASSERT_EQ(ProjektSpeichern(), 1);
  EXPECT_EQ(Wert(Pfad("Anlage.prj"), "PROJEKT", "Stationen"), "3");
  EXPECT_EQ(Wert(Pfad("Anlage.prj"), "PROJEKT", "Verbindungen"), "2");
  for (int s = 1; s <= 3; ++s) EXPECT_TRUE(fs::exists(Pfad("AnlageStation" + std::to_string(s) + ".sim")));

  // Closing an unchanged project asks nothing; a changed one asks.
  Stationstabelle[0].ViewportX = 42.0f;
  // Writing to the table directly does not raise this flag, so it is set by hand; the question on
  // closing depends on it.
  Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert] = 1;
  // Answering yes must write the 42 to disk, which is checked after the reopening.
  boxen_.Script({Antwort::Ja});
  SchliesseProjekt(1);
  ASSERT_EQ(Texte(), std::vector<std::string>{"Sollen die \xC3\x84nderungenen im Projekt\ngespeichert werden ?"});
  EXPECT_EQ(ui_.titel, "Simulation Korvanta 2.0 - Kein Projekt geladen ...");
  EXPECT_EQ(Anwendungsdaten.Projektname, "Unknown");
  EXPECT_EQ(Anwendungsdaten.Stationsanzahl, 0);
  // Later checks expect an empty list of messages, so this question has to be cleared.
  boxen_.Clear();

  // Rename Anlage to Halle in the file-pick dialog.
  ui_.auswahlen.push_back(Waehle("Anlage.prj"));
  ui_.namen.push_back("Halle");
  ProjektUmbenennen();
  ASSERT_EQ(ui_.auswahlTitel.back(), "Bitte umzubenennendes Projekt w\xC3\xA4hlen ...");
  EXPECT_TRUE(boxen_.Calls().empty());
  // rfind with position 0 looks at the start of the name only, so this finds any file or folder
  // that still begins with the old project name.
  for (const std::string& n : Namen(Projekte())) EXPECT_NE(n.rfind("Anlage", 0), 0u) << n;
  EXPECT_TRUE(fs::exists(Pfad("Halle.prj")));
  EXPECT_TRUE(fs::exists(Pfad("HalleSPS3.udf")));
  EXPECT_TRUE(fs::is_directory(Pfad("Halle/Texture")));

  // Reopen it. Opening, merging and saving under a new name each put the
  // positioning tray away, its shown flag included.
  Anwendungsdaten.Zustandsflags[Zustand::WerkzeugeAnzeigen] = 1;
  waehler_.Answer(Pfad("Halle.prj"));
  OeffneProjekt();
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::WerkzeugeAnzeigen], 0);
  ASSERT_EQ(waehler_.Requests().size(), 1u);
  const FileChooserRequest& r = waehler_.Requests()[0];
  EXPECT_FALSE(r.save);
  // The literal is split because a hex escape takes in all hex digits that follow: the f of
  // "ffnen" would otherwise become part of \xB6.
  EXPECT_EQ(r.title,
            "Projekt \xC3\xB6"
            "ffnen ...");
  EXPECT_EQ(r.filter, "Korvanta Projektdatei (*.prj)|*.prj||");
  EXPECT_EQ(r.fileName, "*.prj");
  EXPECT_EQ(r.defaultExt, "prj");
  EXPECT_EQ(r.folder, Projekte().string() + "/");
  EXPECT_TRUE(boxen_.Calls().empty());
  ASSERT_EQ(Anwendungsdaten.Stationsanzahl, 3);
  EXPECT_EQ(Anwendungsdaten.Projektname, "Halle");
  EXPECT_EQ(Stationstabelle[2].Stationname, "S3: Pruefen");
  // Shows that the value changed just before closing went through the save, the rename and the
  // load.
  EXPECT_EQ(Stationstabelle[0].ViewportX, 42.0f);
  EXPECT_EQ(ui_.titel, "Simulation Korvanta 2.0 - Halle");

  // Merge Zweig behind the three stations.
  waehler_.Answer(Pfad("Zweig.prj"));
  // Both projects now own a Holz.bmp. The merge must keep the one of the open project and still
  // bring over Blech.bmp, which exists only in Zweig.
  std::ofstream(Pfad("Halle/Texture/Holz.bmp"), std::ios::binary) << "BM halle holz";
  Anwendungsdaten.Zustandsflags[Zustand::WerkzeugeAnzeigen] = 1;
  ProjektHinzufuegen();
  EXPECT_TRUE(boxen_.Calls().empty()) << Texte()[0];
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::WerkzeugeAnzeigen], 0);
  ASSERT_EQ(Anwendungsdaten.Stationsanzahl, 5);
  // The number in the name follows the new place: "S1: Presse" becomes "S4: Presse" behind three
  // stations.
  EXPECT_EQ(Stationstabelle[3].Stationname, "S4: Presse");
  EXPECT_EQ(Stationstabelle[4].Stationname, "S5: Lager");
  EXPECT_EQ(Anwendungsdaten.Verbindungsanzahl, 3);
  // Zweig's wire from 1 to 0 is shifted by the three stations in front and now runs from 4 to 3;
  // the last argument of each end stays the same.
  EXPECT_EQ(Verbindungsliste[2].KennungA, BildeKennung(4, 4, 8));
  EXPECT_EQ(Verbindungsliste[2].KennungB, BildeKennung(4, 3, 1));
  // Files are renumbered by the same shift: program 1 becomes 4 and station file 2 becomes 5, with
  // unchanged bytes.
  EXPECT_EQ(LiesBytes(Pfad("HalleSPS4.udf")), LiesBytes(Pfad("ZweigSPS1.udf")));
  EXPECT_EQ(LiesBytes(Pfad("HalleStation5.sim")), LiesBytes(Pfad("ZweigStation2.sim")));
  EXPECT_EQ(LiesBytes(Pfad("Halle/Texture/Blech.bmp")), "BM zweig");
  EXPECT_EQ(LiesBytes(Pfad("Halle/Texture/Holz.bmp")), "BM halle holz");
  // The editor keys count from 0, so 3 is the merged Presse, whose editor is open, and 4 is Lager,
  // which has no program.
  EXPECT_EQ(Wert(Pfad("HalleWindowState.win"), "EDITOR", "Editor_3_Visible"), "Yes");
  EXPECT_EQ(Wert(Pfad("HalleWindowState.win"), "EDITOR", "Editor_4_Visible"), "No");
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::EditorOffen + 3], 1);

  // Delete S2: later stations move down with their program files, names and wires.
  const std::string sps3 = LiesBytes(Pfad("HalleSPS3.udf"));
  // The argument is an index, so 1 means S2, the station Handling.
  ASSERT_TRUE(LoescheStation(1));
  ASSERT_EQ(Anwendungsdaten.Stationsanzahl, 4);
  EXPECT_EQ(Stationstabelle[1].Stationname, "S2: Pruefen");
  EXPECT_EQ(Stationstabelle[3].Stationname, "S4: Lager");
  EXPECT_EQ(LiesBytes(Pfad("HalleSPS2.udf")), sps3);
  EXPECT_FALSE(fs::exists(Pfad("HalleSPS5.udf")));
  EXPECT_FALSE(fs::exists(Pfad("HalleStation5.sim")));
  // The wire S3 -> S2 went with S2; the others follow their stations.
  ASSERT_EQ(Anwendungsdaten.Verbindungsanzahl, 2);
  // S1 to S3 was 0 to 2 and is now 0 to 1. The merged wire was 4 to 3, is now 3 to 2, and moves up
  // from entry 2 to entry 1 of the list.
  EXPECT_EQ(Verbindungsliste[0].KennungB, BildeKennung(4, 1, 0));
  EXPECT_EQ(Verbindungsliste[1].KennungA, BildeKennung(4, 3, 8));
  EXPECT_EQ(Verbindungsliste[1].KennungB, BildeKennung(4, 2, 1));
  // The deletion writes the new count to the project file itself; no save is called in between.
  EXPECT_EQ(Wert(Pfad("Halle.prj"), "PROJEKT", "Stationen"), "4");

  // Save as Werk.
  waehler_.Answer(Pfad("Werk.prj"));
  Anwendungsdaten.Zustandsflags[Zustand::WerkzeugeAnzeigen] = 1;
  ProjektSpeichernUnter();
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::WerkzeugeAnzeigen], 0);
  ASSERT_EQ(waehler_.Requests().back().title, "Projekt speichern unter ...");
  EXPECT_TRUE(waehler_.Requests().back().save);
  EXPECT_EQ(Anwendungsdaten.Projektname, "Werk");
  ASSERT_EQ(Anwendungsdaten.Stationsanzahl, 4);
  EXPECT_EQ(Stationstabelle[3].Stationname, "S4: Lager");
  EXPECT_EQ(Anwendungsdaten.Verbindungsanzahl, 2);
  EXPECT_EQ(ui_.titel, "Simulation Korvanta 2.0 - Werk");
  // After the deletion, programs 2 and 3 belong to Pruefen and Presse. Textures must come along as
  // well, including one that itself arrived by the merge.
  for (const char* f : {"Werk.prj", "WerkStation4.sim", "WerkSPS2.udf", "WerkSPS3.udf", "Werk/Texture/Blech.bmp"})
    EXPECT_TRUE(fs::exists(Pfad(f))) << f;
  // Saving under a new name copies: Halle stays complete until it is deleted below.
  EXPECT_TRUE(fs::exists(Pfad("Halle.prj")));

  // Delete the old project; the open one is refused.
  ui_.auswahlen.push_back([](Dateiauswahl& a) {
    a.WaehleZeile(a.FindeZeile("Halle.prj"));
    // Aktion tells whether the dialog closes. After a deletion it returns false and the row is
    // gone from the list; for the open project it returns true.
    EXPECT_FALSE(a.Aktion());  // stays open for more
    EXPECT_EQ(a.FindeZeile("Halle.prj"), -1);
    a.WaehleZeile(a.FindeZeile("Werk.prj"));
    EXPECT_TRUE(a.Aktion());
  });
  // One reply, for the question about Halle; the refusal for Werk is a warning, for which none is
  // queued.
  boxen_.Script({Antwort::Ja});
  ProjektLoeschen();
  EXPECT_EQ(ui_.auswahlTitel.back(), "Bitte zu l\xC3\xB6schendes Projekt w\xC3\xA4hlen ...");
  // The order matters: the question about Halle comes first, then the refusal for the open
  // project.
  ASSERT_EQ(Texte(),
            (std::vector<std::string>{"Soll das Projekt Halle mit allen seinen Dateien gel\xC3\xB6scht werden ?",
                                      "Bitte schliessen Sie zuerst das Projekt !"}));
  EXPECT_EQ(boxen_.Calls()[0].Buttons(), MB::YesNo);
  EXPECT_EQ(boxen_.Last().Icon(), MB::IconWarning);
  EXPECT_EQ(boxen_.Last().caption, "Simulation Korvanta");
  // No name beginning with Halle may remain, while the two other projects must survive the
  // deletion.
  for (const std::string& n : Namen(Projekte())) EXPECT_NE(n.rfind("Halle", 0), 0u) << n;
  EXPECT_TRUE(fs::exists(Pfad("Werk.prj")));
  EXPECT_TRUE(fs::exists(Pfad("Zweig.prj")));
}
