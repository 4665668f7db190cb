#include "project/Projekt.h"

#include <algorithm>

#include "model/Globals.h"
#include "model/Meldung.h"
#include "model/Modellschleifen.h"
#include "model/Pfade.h"
#include "model/Texturlisten.h"
#include "platform/text/Windows1252.h"
#include "project/Anbindung.h"
#include "project/Dateizugriff.h"
#include "project/Projektdatei.h"
#include "project/Projektdateisatz.h"
#include "project/Stationsdatei.h"

namespace projekt {

namespace {
Anbindungen anbindung;
const bool anbindungGemeldet = MeldeRuecksetzer([] { anbindung = Anbindungen(); });
}  // namespace

Anbindungen& Anbindung() { return anbindung; }

void NimmProjekttexturAuf(int station, const std::string& name) {
  ProjektTextureInsertName(name);
  if (StationGueltig(station) && Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen + station] &&
      Anbindung().AppendProjektTexture)
    Anbindung().AppendProjektTexture(station, name);
  ZaehleProjektTexture();
}

Projektoberflaeche& Oberflaeche() {
  static Projektoberflaeche keine;
  Projektoberflaeche* ui = Anbindung().Oberflaeche;
  return ui ? *ui : keine;
}

std::string Projektdateipfad() { return FindeVorhandenenPfad(Projektpraefix() + Projektdateiendung); }

int LadeProjekt() {
  if (!Anwendungsdaten.ProjektGeladen() || !IstGueltigerProjektname(Anwendungsdaten.Projektname)) return 0;
  std::string datei = Projektdateipfad();
  if (!DateiVorhanden(datei)) {
    if (!DateiVorhanden(FindeVorhandenenPfad(Projektpraefix() + ProjektBackupName))) return 0;
    RestauriereBackup();
    datei = Projektdateipfad();
  }
  Projektinhalt inhalt;
  if (!LeseProjektdatei(datei, inhalt)) return 0;

  UebernehmeProjekt(inhalt);
  ErmittleProjektTexturen();
  LadeSimulation();
  const int n = Stationszahl();
  for (int i = 0; i < n; ++i)
    if (Robotertabelle[i].Roboteranzahl > 0 && Anbindung().ErmittleRoboter) Anbindung().ErmittleRoboter(i);
  for (int i = 0; i < n; ++i) ErzeugeSignalliste(i, -1);
  for (int i = 0; i < n; ++i) {
    Stationstabelle[i].Bildzaehler = 0;
    Stationstabelle[i].Messzeitpunkt = 0;
    Stationstabelle[i].Bildrate = 0.0f;
  }
  ErzeugeOrdner(Projektpraefix());
  ErzeugeOrdner(Projektpraefix() + "/Texture");
  Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert] = 0;
  return 1;
}

int SpeicherProjekt(int frage) {
  if (!Anwendungsdaten.ProjektGeladen()) return 0;
  Dokumentdienst* dienst = Anbindung().Dokumente;
  if (frage != 0 && !FrageJaNein(SpeicherFrage)) {
    if (dienst)
      for (Programmdokument* d : dienst->StlDokumente()) d->SetzeGeaendert(false);
    return 0;
  }
  const std::string praefix = Projektpraefix();
  bool ok = true;
  auto speichere = [&](Programmdokument* d, const std::string& name) {
    const std::string pfad = praefix + name;
    d->SetzePfad(pfad);
    if (!d->Speichere(pfad)) {
      MeldeFehler(SchreibfehlerText(pfad));
      ok = false;
      return;
    }
    d->SetzeGeaendert(false);
    KopiereDatei(pfad, praefix + BackupVorsatz + name);
  };
  if (dienst) {
    // A document of a project saved under another name is written under this one.
    for (Programmdokument* d : dienst->StlDokumente()) speichere(d, SpsdateiName(d->Station() + 1));
    for (Programmdokument* d : dienst->RoboterDokumente()) {
      const std::string name = RoboterdateiName(d->Station() + 1, d->Roboter());
      if (d->IstGeaendert())
        speichere(d, name);
      else
        d->SetzePfad(praefix + name);
      std::string roboter;
      if (StationGueltig(d->Station()) && d->Roboter() >= 0 && d->Roboter() < MaxRoboter) {
        const Roboterdaten& r = Robotertabelle[d->Station()].Roboter[d->Roboter()];
        roboter = text::Cp1252ToUtf8(std::string(r.Name, strnlen(r.Name, sizeof r.Name)));
      }
      d->SetzeTitel(Anwendungsdaten.Projektname + " - Roboter-Editor von " + roboter);
    }
  }

  const std::string datei = FindeVorhandenenPfad(praefix + Projektdateiendung);
  if (!SchreibeProjektdatei(datei, ErfasseProjekt())) {
    MeldeFehler(SchreibfehlerText(datei));
    return 0;
  }
  if (!SpeicherSimulation()) ok = false;
  if (!ok) return 0;
  Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert] = 0;
  return 1;
}

}  // namespace projekt
