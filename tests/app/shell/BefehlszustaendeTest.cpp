// The command-state table of the main frame.
#include <gmock/gmock.h>

#include "ShellTestSupport.h"
#include "app/Befehlszustaende.h"
#include "resources/CommandIds.h"

namespace {

// The defaults describe an idle main frame with a project and the first scene open, no dialog and
// no editor. A case names only the fields it changes, so changing a default here shifts the
// meaning of the rows that rely on it.
struct Lage {
  bool projekt = true;
  bool laeuft = false;
  bool dialog = false;
  bool szene = true;
  // Two lies inside both limits of the table: deleting needs at least one station, inserting needs
  // fewer than 16.
  int stationen = 2;
  bool editieren = false;
  bool editor = false;
};

// Turns a Lage into the global state the command rules read. The reset comes first so that flags
// from an earlier test cannot leak in; for the same reason a test that needs further flags has to
// set them after this call.
void Setze(const Lage& l) {
  ResetGlobals();
  // "Unknown" is the project name that stands for no open project; any case with projekt = false
  // depends on this exact text.
  Anwendungsdaten.Projektname = l.projekt ? "Demo" : "Unknown";
  Anwendungsdaten.Zustandsflags[Zustand::Laeuft] = l.laeuft;
  EigenschaftsdialogOffen = l.dialog;
  Anwendungsdaten.Stationsanzahl = l.stationen;
  // The offset is the station index, so this opens the scene of the first station only.
  Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen + 0] = l.szene;
  Anwendungsdaten.Zustandsflags[Zustand::SimulationEditieren] = l.editieren;
  // The editor is opened for the second station, so the "blocks editor" row also shows that an
  // editor need not belong to station 0.
  Anwendungsdaten.Zustandsflags[Zustand::EditorOffen + 1] = l.editor;
}

struct Fall {
  // Serves twice: as the failure text and, with its special characters replaced, as the name of
  // the test.
  const char* name;
  Lage lage;
  int befehl;
  bool aktiv;
};

class Tabelle : public testing::TestWithParam<Fall> {};

TEST_P(Tabelle, Enabled) {
  const Fall& f = GetParam();
  Setze(f.lage);
  Rahmenlage r;
  // The open scene window reaches the rules through the Rahmenlage as well as through the global
  // flag. Both are set from the same field so that they agree.
  r.szenenfensterOffen = f.lage.szene;
  Befehlszustand z = BefehlszustandFuer(f.befehl, r);
  // A command without a rule has bekannt false, so a row expecting a disabled command cannot pass
  // just because the table does not know it.
  EXPECT_TRUE(z.bekannt);
  EXPECT_EQ(z.aktiv, f.aktiv) << f.name;
}

Lage L() { return Lage{}; }
// Returns the default state after f has changed it. The parameter is a plain function pointer, so
// only lambdas without captures can be passed.
Lage Mit(void (*f)(Lage&)) {
  Lage l;
  f(l);
  return l;
}

// A row differs from the default state in at most two fields, so a failing one points to the
// condition that broke. The station limit is pinned from both sides: with 15 stations inserting is
// still enabled, with 16 it is not. Some rows use the button id instead of the menu id, such as
// AnhaltenKnopf beside Anhalten, because both must follow the same rule.
INSTANTIATE_TEST_SUITE_P(
    Hauptrahmen, Tabelle,
    testing::Values(
        Fall{"edit all ok", L(), Cmd::SimulationEditieren, true},
        Fall{"edit no project", Mit([](Lage& l) { l.projekt = false; }), Cmd::SimulationEditieren, false},
        Fall{"edit running", Mit([](Lage& l) { l.laeuft = true; }), Cmd::SimulationEditieren, false},
        Fall{"edit no scene", Mit([](Lage& l) { l.szene = false; }), Cmd::SimulationEditieren, false},
        Fall{"edit dialog", Mit([](Lage& l) { l.dialog = true; }), Cmd::SimulationEditieren, false},
        Fall{"stop idle", L(), Cmd::Anhalten, false},
        Fall{"stop running", Mit([](Lage& l) { l.laeuft = true; }), Cmd::AnhaltenKnopf, true},
        Fall{"stop running dialog", Mit([](Lage& l) {
               // Running alone enables stopping, as the row before shows; the open dialog has to
               // override that.
               l.laeuft = true;
               l.dialog = true;
             }),
             Cmd::Anhalten, false},
        Fall{"start", L(), Cmd::Starten, true},
        Fall{"start running", Mit([](Lage& l) { l.laeuft = true; }), Cmd::StartenKnopf, false},
        Fall{"start no project", Mit([](Lage& l) { l.projekt = false; }), Cmd::Starten, false},
        Fall{"save no project", Mit([](Lage& l) { l.projekt = false; }), Cmd::ProjektSpeichern, false},
        Fall{"save running", Mit([](Lage& l) { l.laeuft = true; }), Cmd::ProjektSpeichern, false},
        Fall{"open no project", Mit([](Lage& l) { l.projekt = false; }), Cmd::ProjektOeffnen, true},
        Fall{"open running", Mit([](Lage& l) { l.laeuft = true; }), Cmd::NeuesProjekt, false},
        Fall{"rename no project", Mit([](Lage& l) { l.projekt = false; }), Cmd::ProjektUmbenennen, true},
        Fall{"rename running", Mit([](Lage& l) { l.laeuft = true; }), Cmd::ProjektUmbenennen, false},
        Fall{"add", L(), Cmd::ProjektHinzufuegen, true},
        Fall{"add no project", Mit([](Lage& l) { l.projekt = false; }), Cmd::ProjektHinzufuegen, false},
        Fall{"add running", Mit([](Lage& l) { l.laeuft = true; }), Cmd::ProjektHinzufuegen, false},
        Fall{"add dialog", Mit([](Lage& l) { l.dialog = true; }), Cmd::ProjektHinzufuegen, false},
        Fall{"delete station none", Mit([](Lage& l) { l.stationen = 0; }), Cmd::StationLoeschen, false},
        Fall{"delete station", L(), Cmd::StationLoeschen, true},
        Fall{"insert station 16", Mit([](Lage& l) { l.stationen = 16; }), Cmd::StationEinfuegen, false},
        Fall{"insert station 15", Mit([](Lage& l) { l.stationen = 15; }), Cmd::StationEinfuegen, true},
        Fall{"insert no project", Mit([](Lage& l) { l.projekt = false; }), Cmd::StationEinfuegen, false},
        Fall{"pause running", Mit([](Lage& l) { l.laeuft = true; }), Cmd::Pause, true},
        Fall{"pause no scene", Mit([](Lage& l) { l.szene = false; }), Cmd::Pause, false},
        Fall{"reset running", Mit([](Lage& l) { l.laeuft = true; }), Cmd::Zuruecksetzen, false},
        Fall{"reset", L(), Cmd::Zuruecksetzen, true}, Fall{"blocks no editor", L(), Cmd::Sonderbausteine, false},
        Fall{"blocks editor", Mit([](Lage& l) { l.editor = true; }), Cmd::Sonderbausteine, true},
        Fall{"chooser none", Mit([](Lage& l) { l.stationen = 0; }), Cmd::DialogeWaehlen, false},
        Fall{"wiring none", Mit([](Lage& l) { l.stationen = 0; }), Cmd::Verdrahtung, false},
        Fall{"wiring", L(), Cmd::Verdrahtung, true}, Fall{"catalogue edit off", L(), Cmd::TeileUndKomponenten, false},
        Fall{"catalogue edit on", Mit([](Lage& l) { l.editieren = true; }), Cmd::TeileUndKomponenten, true},
        Fall{"faces edit off", L(), Cmd::FlaechenMarkieren, false}, Fall{"structure", L(), Cmd::Strukturansicht, true},
        Fall{"structure no scene", Mit([](Lage& l) { l.szene = false; }), Cmd::Strukturansicht, false},
        Fall{"wire frame running", Mit([](Lage& l) { l.laeuft = true; }), Cmd::Drahtmodell, true},
        Fall{"wire frame dialog", Mit([](Lage& l) { l.dialog = true; }), Cmd::Drahtmodell, false}),
    [](const testing::TestParamInfo<Fall>& i) {
      // Test names may hold only letters, digits and underscores, so "edit all ok" becomes
      // "edit_all_ok". The results must stay unique: two row names that differ only in punctuation
      // would collide.
      std::string n = i.param.name;
      for (char& c : n)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      return n;
    });

TEST(Befehlszustaende, WhileRunningOnlyStopPauseAndViewTogglesStayEnabled) {
  Setze(Mit([](Lage& l) {
    l.laeuft = true;
    // The parts catalogue and face marking need edit mode, so without this flag they would be off
    // for a reason other than the running simulation.
    l.editieren = true;
  }));
  Rahmenlage r;
  r.szenenfensterOffen = true;
  for (int id : {Cmd::SimulationEditieren, Cmd::Starten, Cmd::StartenKnopf, Cmd::ProjektSpeichern, Cmd::NeuesProjekt,
                 Cmd::StationEinfuegen, Cmd::StationLoeschen, Cmd::Zuruecksetzen, Cmd::DialogeWaehlen, Cmd::Verdrahtung,
                 Cmd::Sonderbausteine})
    EXPECT_FALSE(BefehlszustandFuer(id, r).aktiv) << id;
  for (int id : {Cmd::Anhalten, Cmd::AnhaltenKnopf, Cmd::Pause, Cmd::Drahtmodell, Cmd::Strukturansicht,
                 Cmd::TeileUndKomponenten, Cmd::FlaechenMarkieren})
    EXPECT_TRUE(BefehlszustandFuer(id, r).aktiv) << id;
  // Extras have no rule: they stay enabled through their handlers.
  EXPECT_FALSE(BefehlszustandFuer(Cmd::Anpassen, r).bekannt);
}

TEST(Befehlszustaende, CheckMarksFollowTheFlags) {
  Setze(L());
  // Pause and wire frame take their check marks from global flags, while the catalogue takes its
  // mark from the Rahmenlage below. The flags are set after Setze, which would otherwise clear
  // them.
  Anwendungsdaten.Zustandsflags[Zustand::Pause] = 1;
  Anwendungsdaten.Zustandsflags[Zustand::Drahtmodell] = 1;
  Rahmenlage r;
  r.katalogSichtbar = true;
  EXPECT_EQ(BefehlszustandFuer(Cmd::Pause, r).haken, 1);
  EXPECT_EQ(BefehlszustandFuer(Cmd::Drahtmodell, r).haken, 1);
  EXPECT_EQ(BefehlszustandFuer(Cmd::TeileUndKomponenten, r).haken, 1);
  // Nothing was switched on for these two commands, so their marks stay 0 and do not pick up those
  // of the others.
  EXPECT_EQ(BefehlszustandFuer(Cmd::Strukturansicht, r).haken, 0);
  EXPECT_EQ(BefehlszustandFuer(Cmd::SimulationEditieren, r).haken, 0);
}

TEST(Befehlszustaende, SceneOfAStationBeyondTheCountDoesNotCount) {
  Setze(Mit([](Lage& l) {
    l.szene = false;
    l.stationen = 1;
  }));
  // With one station only index 0 is valid. The flag at index 3 is set, yet it must not make a
  // scene count as open.
  Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen + 3] = 1;
  EXPECT_FALSE(IstSimulationOffen());
}

}  // namespace
