/*
 * Works out for one command id whether its menu entry or button is enabled and checked.
 * BefehlszustandFuer first condenses the global flags, the station count and the open windows into
 * a few conditions, then each case combines those it needs. Nothing is cached or changed, so a
 * caller has to ask again after the state changes.
 */
#include "app/Befehlszustaende.h"

#include "model/Globals.h"
#include "model/Modellschleifen.h"
#include "resources/CommandIds.h"

namespace {

int Flag(int index) { return Anwendungsdaten.Zustandsflags[index]; }

}  // namespace

// The flag for station i is at SimulationOffen + i. Flags beyond Stationszahl() are not looked at,
// so with no stations the answer is false.
bool IstSimulationOffen() {
  for (int i = 0; i < Stationszahl(); ++i)
    if (Flag(Zustand::SimulationOffen + i) != 0) return true;
  return false;
}

bool IstSPSEditorOffen() {
  for (int i = 0; i < Stationszahl(); ++i)
    if (Flag(Zustand::EditorOffen + i) != 0) return true;
  return false;
}

Befehlszustand BefehlszustandFuer(int befehl, const Rahmenlage& lage) {
  const bool P = Anwendungsdaten.ProjektGeladen();
  const bool laeuft = Flag(Zustand::Laeuft) != 0;
  const bool R = !laeuft;
  // True while no properties dialog is open; most rules need it so that commands can't act behind
  // such a dialog.
  const bool D = EigenschaftsdialogOffen == 0;
  const bool S = IstSimulationOffen();
  const int N = Anwendungsdaten.Stationsanzahl;
  const bool editieren = Flag(Zustand::SimulationEditieren) != 0;

  Befehlszustand z;
  // Assumed known until the default case takes it back. An unknown command therefore keeps aktiv =
  // true from the struct's default, and callers must look at bekannt first.
  z.bekannt = true;
  switch (befehl) {
    case Cmd::SimulationEditieren:
      z.aktiv = P && R && D && S;
      z.haken = editieren ? 1 : 0;
      break;
    // Needs a running simulation, the exact opposite of the R that Starten asks for, so the two
    // are never enabled together.
    case Cmd::Anhalten:
    case Cmd::AnhaltenKnopf:
      z.aktiv = laeuft && D;
      break;
    case Cmd::Starten:
    case Cmd::StartenKnopf:
      z.aktiv = P && R && D;
      break;
    case Cmd::ProjektSchliessen:
    case Cmd::Recent1:
    case Cmd::ProjektSpeichern:
    case Cmd::ProjektSpeichernUnter:
    case Cmd::ProjektHinzufuegen:
      z.aktiv = P && R && D;
      break;
    case Cmd::ProjektUmbenennen:
    case Cmd::ProjektLoeschen:
    case Cmd::NeuesProjekt:
    case Cmd::ProjektOeffnen:
    case Cmd::DateiSpeichern:
      z.aktiv = R && D;
      break;
    case Cmd::StationLoeschen:
      z.aktiv = N > 0 && R && D;
      break;
    // The count must still be below the limit before inserting: at N == MaxStationen the command
    // is disabled.
    case Cmd::StationEinfuegen:
      z.aktiv = N < MaxStationen && P && R && D;
      break;
    // Unlike Zuruecksetzen this doesn't ask for R, so it is available both while running and while
    // stopped.
    case Cmd::Pause:
      z.aktiv = P && D && S;
      z.haken = Flag(Zustand::Pause) != 0 ? 1 : 0;
      break;
    case Cmd::Zuruecksetzen:
      z.aktiv = P && R && D && S;
      break;
    case Cmd::Sonderbausteine:
      z.aktiv = IstSPSEditorOffen() && R && D;
      break;
    case Cmd::DialogeWaehlen:
    case Cmd::Verdrahtung:
      z.aktiv = P && N > 0 && R && D;
      break;
    // The check mark is set independently of aktiv, so a disabled entry can still appear checked.
    case Cmd::FlaechenMarkieren:
      z.aktiv = lage.szenenfensterOffen && editieren;
      z.haken = Flag(Zustand::FlaechenMarkieren) != 0 ? 1 : 0;
      break;
    case Cmd::TeileUndKomponenten:
      z.aktiv = lage.szenenfensterOffen && editieren;
      z.haken = lage.katalogSichtbar ? 1 : 0;
      break;
    case Cmd::Strukturansicht:
      z.aktiv = lage.szenenfensterOffen;
      z.haken = lage.strukturSichtbar ? 1 : 0;
      break;
    case Cmd::Drahtmodell:
      z.aktiv = P && D && S;
      z.haken = Flag(Zustand::Drahtmodell) != 0 ? 1 : 0;
      break;
    default:
      z.bekannt = false;
      break;
  }
  return z;
}
