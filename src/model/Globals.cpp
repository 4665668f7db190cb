/*
 * Holds the global tables and returns them to their start state. Most tables are reset by
 * assigning a fresh object, but program buffers are emptied in place under their lock, and robots
 * have their threads ended before their records are replaced. Resets registered through
 * MeldeRuecksetzer run after all of that.
 */
#include "model/Globals.h"

#include <cstring>
#include <vector>

#include "model/CollisionLog.h"
#include "model/Shellhaken.h"
#include "model/WireMaintenance.h"

// Defined in the order the program builds them; destroyed in reverse.
Material Materialtabelle[AnzahlMaterialien];
TeiletabelleSatz Teiletabelle;
RoboterprogrammpufferSatz Roboterprogrammpuffer[AnzahlProgrammpuffer];
SpsSpeicher SpsSpeicherTabelle[MaxStationen];
Stationsdaten Stationstabelle[MaxStationen];
AnwendungsdatenSatz Anwendungsdaten;
Roboterbestand Robotertabelle[MaxStationen];
Verbindung Verbindungsliste[MaxVerbindungen];
int EigenschaftsdialogOffen = 0;

Stationsdaten::Stationsdaten() {
  // Zero would not do as an empty mark, because reference 0 names the first body.
  for (auto& v : Erzeuger) v = KeinVerweis;
  for (auto& name : Erzeugername) KopiereText(name, ErzeugernameLaenge, "Empty");
  for (auto& v : Klone) v = KeinVerweis;
  for (auto& v : Klonquellen) v = KeinVerweis;
}

AnwendungsdatenSatz::AnwendungsdatenSatz() : Projektname(KeinProjektName) {
  // Station 0 is a valid number, so "none" has to be -1.
  Zustandsflags[Zustand::ZuLoeschendeStation] = -1;
}

namespace {

std::vector<void (*)()>& Ruecksetzer() {
  // Created on first use, so registrations made while other translation units initialise their
  // globals find a constructed list.
  static std::vector<void (*)()> liste;
  return liste;
}

void LeereProgrammpuffer(RoboterprogrammpufferSatz& p) {
  std::lock_guard<Sperre> halten(p.Zugriff);
  p.EditorenLaden = 0;
  p.EditorenLesen = 0;
  p.Zeilen.Leeren();
  for (int i = 0; i < RoboterProgramme; ++i) {
    p.Programmname[i].clear();
    p.Programmgroesse[i].clear();
    p.Programmdatum[i].clear();
    p.Programmzeit[i].clear();
    p.Zeilenanzahl[i].clear();
    p.Teachpunktanzahl[i].clear();
  }
}

void LeereRoboterbestand(Roboterbestand& b) {
  for (auto& r : b.Roboter) {
    // A running emulation thread is told to stop and waited for.
    r.VerbindungAktiv = 0;
    r.Verbindungsthread.Beende();
    // Safe to overwrite only once the thread has ended, as it may use these fields. Assigning an
    // Arbeitsthread does not stop a running one.
    r = Roboterdaten();
  }
  b.Roboteranzahl = 0;
  b.AusgewaehlterRoboter = 0;
}

}  // namespace

void ResetGlobals() {
  for (auto& m : Materialtabelle) m = Material();
  Teiletabelle = TeiletabelleSatz();
  for (auto& p : Roboterprogrammpuffer) LeereProgrammpuffer(p);
  for (auto& s : SpsSpeicherTabelle) LeereSpsSpeicher(s);
  for (auto& s : Stationstabelle) s = Stationsdaten();
  Anwendungsdaten = AnwendungsdatenSatz();
  for (auto& b : Robotertabelle) LeereRoboterbestand(b);
  for (auto& v : Verbindungsliste) v = Verbindung();
  EigenschaftsdialogOffen = 0;
  FeldFehlschlagIn = 0;
  SetzeHakenZurueck();
  SetzeSignalbeobachter(nullptr);
  ProtokollOffen = 0;
  BreakpointMerker = 0;
  // Run last and in order of registration, so each one finds the model already reset.
  for (auto* r : Ruecksetzer()) r();
}

bool MeldeRuecksetzer(void (*ruecksetzer)()) {
  // Duplicates are not filtered; a function registered twice runs twice per reset.
  Ruecksetzer().push_back(ruecksetzer);
  return true;
}
