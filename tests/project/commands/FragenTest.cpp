// The questions of the project commands, their exact texts, and what each answer does.
#include "Befehlstestbasis.h"
#include "model/Meldung.h"
#include "project/Projektbefehle.h"
#include "project/Stationsverwaltung.h"

using namespace projekt;

class FragenTest : public Befehlstest {
 protected:
  // Builds a project through the real commands, so its files are those the program writes. The
  // ASSERTs in here leave Neu, not the calling test.
  void Neu(const std::string& name, int stationen = 0) {
    ui_.namen.push_back(name);
    NeuesProjekt();
    for (int i = 0; i < stationen; ++i) {
      ui_.parameter.push_back([](int s) {
        // Replaces the mode 4 a new station starts with; that mode would get no STL program file.
        Stationstabelle[s].Stationsmodus = 2;
        return true;
      });
      ASSERT_TRUE(FuegeStationEin());
    }
    // Without stations the save is skipped, because NeuesProjekt alone already puts the .prj on
    // disk.
    if (stationen > 0) {
      ASSERT_EQ(ProjektSpeichern(), 1);
    }
  }
};

TEST_F(FragenTest, NewWithTheOpenProjectsNameAsksAndDeletesItOnYes) {
  Neu("Anlage", 2);
  boxen_.Clear();
  // Cleared so that the close entry looked for at the end cannot come from building the project.
  ui_.protokoll.clear();
  boxen_.Script({Antwort::Nein});
  ui_.namen.push_back("Anlage");
  NeuesProjekt();
  ASSERT_EQ(boxen_.Count(), 1u);
  // The literal is split after \xB6 because the f that follows is a hex digit and would be read as
  // part of the escape.
  EXPECT_EQ(boxen_.Last().text,
            "Projektname bereits vorhanden und ge\xC3\xB6"
            "ffnet !\n\nSoll das aktuelle Projekt geschlossen und "
            "gel\xC3\xB6scht werden ?");
  EXPECT_EQ(boxen_.Last().Icon(), MB::IconWarning);
  EXPECT_EQ(boxen_.Last().Buttons(), MB::YesNo);
  EXPECT_EQ(Anwendungsdaten.Stationsanzahl, 2);
  EXPECT_TRUE(fs::exists(Pfad("AnlageStation2.sim")));

  boxen_.Script({Antwort::Ja});
  ui_.namen.push_back("Anlage");
  NeuesProjekt();
  // The count runs on from the No above: one box for each of the two attempts.
  EXPECT_EQ(boxen_.Count(), 2u);
  EXPECT_EQ(Anwendungsdaten.Stationsanzahl, 0);
  EXPECT_FALSE(fs::exists(Pfad("AnlageStation2.sim")));
  EXPECT_FALSE(fs::exists(Pfad("AnlageSPS1.udf")));
  // This is the file of the new, empty project; the stations and programs of the old one are gone.
  EXPECT_TRUE(fs::exists(Pfad("Anlage.prj")));
  // The open STL programs are discarded without their question.
  EXPECT_NE(std::find(ui_.protokoll.begin(), ui_.protokoll.end(), "SchliesseSPS 0"), ui_.protokoll.end());
}

TEST_F(FragenTest, NewWithAnExistingNameAsksAndAModifiedProjectIsNeverDroppedUnsaved) {
  Neu("Alt", 1);
  Neu("Anlage", 1);
  // "Anlage" is the open project and now differs from its file, while "Alt" lies closed on disk.
  Stationstabelle[0].Stationname = "S1: Geaendert";
  Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert] = 1;
  boxen_.Clear();
  boxen_.Script({Antwort::Nein});
  ui_.namen.push_back("Alt");
  NeuesProjekt();
  ASSERT_EQ(boxen_.Count(), 1u);
  EXPECT_EQ(boxen_.Last().text,
            "Projektname bereits vorhanden !\n\nSoll das vorhandene Projekt gel\xC3\xB6scht werden ?");
  EXPECT_EQ(Anwendungsdaten.Projektname, "Anlage");

  // The first Yes deletes "Alt", the second saves the changes in "Anlage" before it is closed.
  boxen_.Script({Antwort::Ja, Antwort::Ja});
  ui_.namen.push_back("Alt");
  NeuesProjekt();
  // One box from the refused attempt and two from this one, so index 2 is the question about
  // saving.
  ASSERT_EQ(boxen_.Count(), 3u);
  EXPECT_EQ(boxen_.Calls()[2].text, "Sollen die \xC3\x84nderungenen im Projekt\ngespeichert werden ?");
  EXPECT_EQ(Anwendungsdaten.Projektname, "Alt");
  EXPECT_FALSE(fs::exists(Pfad("AltStation1.sim")));
  // The change reached the file of "Anlage". The name is stored there without its "S1: " prefix.
  EXPECT_EQ(GetPrivateProfileString("STATION_1", "Stationname", "", 256, Pfad("Anlage.prj")), "Geaendert");
}

TEST_F(FragenTest, BlankAndInvalidNamesAreRefusedByEveryCaller) {
  // An empty name, blanks, a path separator, the name that stands for no project, and the parent
  // folder. Each must give exactly one box and leave no project open.
  for (const char* name : {"", "   ", "a/b", "Unknown", ".."}) {
    boxen_.Clear();
    ui_.namen.push_back(name);
    NeuesProjekt();
    EXPECT_EQ(boxen_.Count(), 1u) << name;
    EXPECT_EQ(Anwendungsdaten.Projektname, "Unknown") << name;
  }
  // Folders count here as well, so not even an empty one may be left behind.
  EXPECT_EQ(Namen(Projekte()).size(), 0u);
  Neu("Alpha");
  Neu("Beta");
  boxen_.Clear();
  // Renaming and deleting choose their project in the program's own dialog, scripted through
  // auswahlen; opening and saving under a name go through waehler_.
  ui_.auswahlen.push_back([](Dateiauswahl& a) {
    a.WaehleZeile(a.FindeZeile("Alpha.prj"));
    EXPECT_FALSE(a.Aktion());
  });
  ui_.namen.push_back(" ");
  ProjektUmbenennen();
  EXPECT_EQ(Texte(), std::vector<std::string>{"Bitte geben Sie einen Projektnamen ein !"});
  EXPECT_TRUE(fs::exists(Pfad("Alpha.prj")));
}

TEST_F(FragenTest, RenameToAnExistingNameIsRefusedAlsoInAnotherLetterCase) {
  Neu("Alpha");
  Neu("Beta");
  // The project's own name, the same in another case, and the open project's name in capitals:
  // each counts as taken.
  for (const char* name : {"Alpha", "alpha", "BETA"}) {
    boxen_.Clear();
    ui_.auswahlen.push_back([](Dateiauswahl& a) {
      a.WaehleZeile(a.FindeZeile("Alpha.prj"));
      a.Aktion();
    });
    ui_.namen.push_back(name);
    ProjektUmbenennen();
    ASSERT_EQ(boxen_.Count(), 1u) << name;
    EXPECT_EQ(boxen_.Last().text, "Dieser Projektname existiert bereits !");
  }
  EXPECT_TRUE(fs::exists(Pfad("Alpha.prj")));
  // Without a project file chosen nothing is renamed or deleted.
  ui_.auswahlen.push_back([](Dateiauswahl& a) {
    // Row -1 clears the choice, and the selected path is then the bare folder. Deleting must not
    // take that folder for a project.
    a.WaehleZeile(-1);
    EXPECT_FALSE(a.Aktion());
    EXPECT_EQ(a.SelectedPath(), a.Folder());
  });
  ProjektLoeschen();
  EXPECT_TRUE(fs::exists(Pfad("Alpha.prj")));
}

TEST_F(FragenTest, OpeningTheOpenProjectAsksToReloadAndLosesTheChangesOnYes) {
  Neu("Anlage", 1);
  Stationstabelle[0].Stationname = "S1: Ungespeichert";
  Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert] = 1;
  boxen_.Clear();
  waehler_.Answer(Pfad("Anlage.prj"));
  boxen_.Script({Antwort::Nein});
  OeffneProjekt();
  ASSERT_EQ(boxen_.Count(), 1u);
  EXPECT_EQ(boxen_.Last().text,
            "Projekt Anlage bereits ge\xC3\xB6"
            "ffnet !\n\nSoll Anlage neu geladen werden (alle bereits\n gemachten "
            "\xC3\x84nderungen werden verloren gehen) ?");
  // No icon flag is set here, unlike the warnings of the other questions.
  EXPECT_EQ(boxen_.Last().Icon(), 0);
  EXPECT_EQ(boxen_.Last().Buttons(), MB::YesNo);
  EXPECT_EQ(Stationstabelle[0].Stationname, "S1: Ungespeichert");

  waehler_.Answer(Pfad("Anlage.prj"));
  boxen_.Script({Antwort::Ja});
  OeffneProjekt();
  // Just one more box: the reload does not ask about saving, although the project is marked as
  // changed.
  EXPECT_EQ(boxen_.Count(), 2u);
  // The name comes from the file again, as Neu saved it.
  EXPECT_EQ(Stationstabelle[0].Stationname, "S1: Neue Station");
}

TEST_F(FragenTest, OpeningAMissingOrBrokenProjectLeavesNoProjectOpen) {
  Neu("Anlage", 1);
  boxen_.Clear();
  // Claims two stations but has no section for either. Binary mode keeps the line ends as written.
  std::ofstream(Pfad("Kaputt.prj"), std::ios::binary) << "[PROJEKT]\r\nStationen=2\r\n";
  waehler_.Answer(Pfad("Kaputt.prj"));
  OeffneProjekt();
  ASSERT_EQ(boxen_.Count(), 1u);
  EXPECT_EQ(boxen_.Last().text, "Projekt Kaputt\nnicht vorhanden oder Projektdatei fehlerhaft !");
  EXPECT_EQ(boxen_.Last().Icon(), MB::IconWarning);
  // The project that was open before is closed as well; a failed load does not fall back to it.
  EXPECT_EQ(Anwendungsdaten.Projektname, "Unknown");
  EXPECT_EQ(Anwendungsdaten.Stationsanzahl, 0);
  EXPECT_EQ(ui_.titel, "Simulation Korvanta 2.0 - Kein Projekt geladen ...");
}

TEST_F(FragenTest, BackupsAreOfferedAndRestoredOnlyWhileShown) {
  Neu("Anlage", 1);
  ASSERT_EQ(ProjektSpeichern(), 1);  // a second save leaves Bak.bak with one station
  ui_.parameter.push_back([](int) { return true; });
  ASSERT_TRUE(FuegeStationEin());
  // This third save writes two stations to Anlage.prj and leaves the one-station state of the
  // second save in the backup, so the station count tells which file was loaded.
  ASSERT_EQ(ProjektSpeichern(), 1);
  Anwendungsdaten.Zustandsflags[Zustand::BackupsAnzeigen] = 1;
  boxen_.Clear();
  // The open project's backup: reloaded without saving, which would overwrite the backup.
  boxen_.Script({Antwort::Ja});
  waehler_.Answer(Pfad("AnlageBak.bak"));
  OeffneProjekt();
  EXPECT_EQ(waehler_.Requests().back().filter, "Korvanta Projektdatei (*.prj)|*.prj|Backups (*.bak)|*.bak||");
  ASSERT_EQ(boxen_.Count(), 1u);
  // rfind with position 0 matches at the start alone, so this checks how the text begins and
  // leaves the rest open.
  EXPECT_EQ(boxen_.Last().text.rfind("Projekt Anlage bereits ge\xC3\xB6"
                                     "ffnet !",
                                     0),
            0u);
  EXPECT_EQ(Anwendungsdaten.Projektname, "Anlage");
  EXPECT_EQ(Anwendungsdaten.Stationsanzahl, 1);
  // The restored state is on disk too: Anlage.prj held two stations before and holds one now.
  EXPECT_EQ(GetPrivateProfileString("PROJEKT", "Stationen", "", 16, Pfad("Anlage.prj")), "1");

  // Typed by hand while backups are not shown: the project named like the file.
  Anwendungsdaten.Zustandsflags[Zustand::BackupsAnzeigen] = 0;
  boxen_.Clear();
  waehler_.Answer(Pfad("AnlageBak.bak"));
  OeffneProjekt();
  EXPECT_EQ(Texte(), std::vector<std::string>{"Projekt AnlageBak\nnicht vorhanden oder Projektdatei fehlerhaft !"});
}

TEST_F(FragenTest, SaveAsOntoTheOpenProjectUnderAnotherSpellingOnlySaves) {
  Neu("Anlage", 2);
  ASSERT_EQ(ProjektSpeichern(), 1);  // the backups are there from now on
  // Names without contents, since every save may rewrite the files.
  const auto vorher = Namen(Projekte());
  // The same file in its own spelling, in lower case, in capitals and by way of "/./". Taken for
  // another project, it would be deleted as the target or copied beside the original.
  for (const std::string& ziel :
       {Pfad("Anlage.prj"), Pfad("anlage.prj"), Pfad("ANLAGE.PRJ"), Projekte().string() + "/./Anlage.prj"}) {
    waehler_.Answer(ziel);
    ProjektSpeichernUnter();
    EXPECT_EQ(Anwendungsdaten.Projektname, "Anlage") << ziel;
    EXPECT_EQ(Anwendungsdaten.Stationsanzahl, 2) << ziel;
    EXPECT_EQ(Namen(Projekte()), vorher) << ziel;
  }
}

TEST_F(FragenTest, SaveAsOverAnotherProjectReplacesIt) {
  // "Alt" gets more stations than the project that replaces it, so a station file left over would
  // show.
  Neu("Alt", 3);
  Neu("Anlage", 1);
  waehler_.Answer(Pfad("Alt.prj"));
  ProjektSpeichernUnter();
  EXPECT_EQ(Anwendungsdaten.Projektname, "Alt");
  EXPECT_EQ(Anwendungsdaten.Stationsanzahl, 1);
  EXPECT_FALSE(fs::exists(Pfad("AltStation3.sim")));
  // Saving under another name leaves the files of the source project in place.
  EXPECT_TRUE(fs::exists(Pfad("AnlageStation1.sim")));
}

TEST_F(FragenTest, DeletingAProjectAsksFirstAndNoKeepsIt) {
  Neu("Alpha", 1);
  Neu("Beta");
  boxen_.Clear();
  // No comes first, so the project is still there for the round with Yes.
  for (int antwort : {Antwort::Nein, Antwort::Ja}) {
    boxen_.Script({antwort});
    ui_.auswahlen.push_back([](Dateiauswahl& a) {
      a.WaehleZeile(a.FindeZeile("Alpha.prj"));
      EXPECT_FALSE(a.Aktion());
    });
    ProjektLoeschen();
    // One comparison serves both rounds: the files exist exactly when the answer was No.
    EXPECT_EQ(fs::exists(Pfad("Alpha.prj")), antwort == Antwort::Nein);
    EXPECT_EQ(fs::exists(Pfad("AlphaStation1.sim")), antwort == Antwort::Nein);
  }
  EXPECT_EQ(Texte(),
            std::vector<std::string>(2, "Soll das Projekt Alpha mit allen seinen Dateien gel\xC3\xB6scht werden ?"));
  EXPECT_EQ(boxen_.Last().Icon(), MB::IconWarning);
}

TEST_F(FragenTest, CancelledDialogsChangeNothing) {
  Neu("Anlage", 1);
  const auto vorher = Dateibestand(Projekte());
  // Nothing is queued for any of these commands, which the test doubles treat as a cancel.
  NeuesProjekt();           // name dialog cancelled
  OeffneProjekt();          // file chooser cancelled
  ProjektSpeichernUnter();  // cancelled
  ProjektHinzufuegen();     // cancelled
  ui_.parameter.push_back([](int) { return false; });
  EXPECT_FALSE(FuegeStationEin());
  EXPECT_EQ(Anwendungsdaten.Stationsanzahl, 1);
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert], 1);
  EXPECT_EQ(Dateibestand(Projekte()), vorher);
  EXPECT_EQ(Anwendungsdaten.Projektname, "Anlage");
  // The recorder was not cleared after Neu, so this also shows that creating and saving the
  // project asks nothing.
  EXPECT_TRUE(boxen_.Calls().empty());
}

TEST_F(FragenTest, ClosingAskedAndAnsweredNoWritesNothingAndStillCloses) {
  Neu("Anlage", 1);
  const auto vorher = Dateibestand(Projekte());
  // Changed in memory alone, so a write during the close would show in the byte comparison below.
  Stationstabelle[0].ViewportY = 7.0f;
  Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert] = 1;
  boxen_.Clear();
  boxen_.Script({Antwort::Nein});
  // With 1 the close may ask about unsaved changes.
  SchliesseProjekt(1);
  EXPECT_EQ(boxen_.Count(), 1u);
  EXPECT_EQ(Anwendungsdaten.Projektname, "Unknown");
  EXPECT_EQ(Dateibestand(Projekte()), vorher);
}

TEST_F(FragenTest, CommandsByMenuId) {
  // The result says whether the id belongs to a project command, not whether the command did
  // anything.
  EXPECT_FALSE(FuehreProjektbefehlAus(12345));
  ui_.namen.push_back("Anlage");
  EXPECT_TRUE(FuehreProjektbefehlAus(32779));
  EXPECT_EQ(Anwendungsdaten.Projektname, "Anlage");
  Anwendungsdaten.Zustandsflags[Zustand::Laeuft] = 1;
  // This answer stays queued while the program runs, because the refused command opens no dialog.
  // The second call with the same id uses it.
  ui_.parameter.push_back([](int) { return true; });
  EXPECT_TRUE(FuehreProjektbefehlAus(32777));  // not while RUN
  EXPECT_EQ(Anwendungsdaten.Stationsanzahl, 0);
  Anwendungsdaten.Zustandsflags[Zustand::Laeuft] = 0;
  EXPECT_TRUE(FuehreProjektbefehlAus(32777));
  EXPECT_EQ(Anwendungsdaten.Stationsanzahl, 1);
  EXPECT_TRUE(FuehreProjektbefehlAus(32782));
  EXPECT_EQ(Anwendungsdaten.Projektname, "Unknown");
}

namespace {

TEST_F(FragenTest, OpeningShowsTheWaitCursorWhileTheProjectLoadsAfterTheDialogIsDone) {
  Neu("Anlage", 1);
  // Closed first, so that opening it below does not ask about a reload.
  SchliesseProjekt(0);
  RecordingCursor cursor;
  ICursorService* vorher = services::SetCursor(&cursor);
  waehler_.Answer(Pfad("Anlage.prj"));
  OeffneProjekt();
  // The recorder is a local object, so the previous service goes back before the checks and before
  // it is destroyed.
  services::SetCursor(vorher);
  EXPECT_EQ(Anwendungsdaten.Projektname, "Anlage");
  // Exactly one change to the wait cursor and one back to the arrow.
  EXPECT_EQ(cursor.Formen(), (std::vector<Cursorform>{Cursorform::Warten, Cursorform::Pfeil}));
  // A cancelled dialog loads nothing and shows no wait cursor.
  RecordingCursor abgebrochen;
  vorher = services::SetCursor(&abgebrochen);
  waehler_.Answer(std::nullopt);
  OeffneProjekt();
  services::SetCursor(vorher);
  EXPECT_TRUE(abgebrochen.Formen().empty());
}

}  // namespace
