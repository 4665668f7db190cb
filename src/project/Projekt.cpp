/*
 * Loads and saves the open project and holds the hooks through which this code reaches windows and
 * documents. Loading parses the project file into a local record, takes that over into the model
 * and then rebuilds what depends on it. Saving writes drafts under temporary names and afterwards
 * renames them in a fixed order: documents, stations, project file. Hooks may be unset, so they
 * are tested before use.
 */
#include "project/Projekt.h"

#include <algorithm>
#include <cstring>
#include <vector>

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
// The constant exists so that the registration runs during static initialisation; the registered
// function sets all hooks back to their defaults.
const bool anbindungGemeldet = MeldeRuecksetzer([] { anbindung = Anbindungen(); });
}  // namespace

Anbindungen& Anbindung() { return anbindung; }

void NimmProjekttexturAuf(int station, const std::string& name) {
  ProjektTextureInsertName(name);
  // The station is checked first because it is part of the flag's index.
  if (StationGueltig(station) && Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen + station] &&
      Anbindung().AppendProjektTexture)
    Anbindung().AppendProjektTexture(station, name);
  ZaehleProjektTexture();
}

Projektoberflaeche& Oberflaeche() {
  // Without a registered surface callers get this shared default object, so they need no null
  // test.
  static Projektoberflaeche keine;
  Projektoberflaeche* ui = Anbindung().Oberflaeche;
  return ui ? *ui : keine;
}

std::string Projektdateipfad() { return FindeVorhandenenPfad(Projektpraefix() + Projektdateiendung); }

int LadeProjekt() {
  if (!Anwendungsdaten.ProjektGeladen() || !IstGueltigerProjektname(Anwendungsdaten.Projektname)) return 0;
  // What a stopped save left under temporary names goes first.
  EntferneTemporaereDateien(Projektpraefix());
  std::string datei = Projektdateipfad();
  // The restore is tried only if a backup of the project file itself exists. The path is looked up
  // again afterwards, since the file was not there the first time.
  if (!DateiVorhanden(datei)) {
    if (!DateiVorhanden(FindeVorhandenenPfad(Projektpraefix() + ProjektBackupName))) return 0;
    RestauriereBackup();
    datei = Projektdateipfad();
  }
  Projektinhalt inhalt;
  if (!LeseProjektdatei(datei, inhalt)) return 0;

  // The model changes from here on, and no later step returns 0. The station count is taken after
  // this call, so that the loops below run over the loaded project.
  UebernehmeProjekt(inhalt);
  ErmittleProjektTexturen();
  LadeSimulation();
  const int n = Stationszahl();
  for (int i = 0; i < n; ++i)
    if (Robotertabelle[i].Roboteranzahl > 0 && Anbindung().ErmittleRoboter) Anbindung().ErmittleRoboter(i);
  for (int i = 0; i < n; ++i) ErzeugeSignalliste(i, -1);
  // The signal lists renumber keys: what counts as unchanged is noted after them.
  MerkeStationsabbilder();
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
    // A No still clears the modified marks of the STL documents, while the robot documents and the
    // project flag keep theirs.
    if (dienst)
      for (Programmdokument* d : dienst->StlDokumente()) d->SetzeGeaendert(false);
    return 0;
  }
  const std::string praefix = Projektpraefix();
  EntferneTemporaereDateien(praefix);
  bool ok = true;
  // Reports one file and lets the save go on, so a single failure does not keep the other
  // documents from being written; the final result is 0 all the same.
  auto fehler = [&](const std::string& pfad) {
    MeldeFehler(SchreibfehlerText(pfad));
    ok = false;
  };

  // Every file of the save is written first under a temporary name; only then
  // do the program files, the stations and, last, the project file take
  // their places, so that a save stopped anywhere leaves files that load.
  struct Dokumententwurf {
    Programmdokument* dokument;
    std::string pfad, tmp, backup;
    bool geaendert;
  };
  std::vector<Dokumententwurf> dokumente;
  auto schreibe = [&](Programmdokument* d, const std::string& name) {
    // The modified state is noted before saving. It is put back if the draft or its rename fails,
    // so that the document still counts as unsaved.
    Dokumententwurf e{d, praefix + name, TemporaererName(praefix + name), praefix + BackupVorsatz + name,
                      d->IstGeaendert()};
    d->SetzePfad(e.pfad);
    if (!d->Speichere(e.tmp) || !SpuleDatei(e.tmp)) {
      LoescheDatei(e.tmp);
      d->SetzeGeaendert(e.geaendert);
      fehler(e.pfad);
      return;
    }
    // Only complete drafts get into the list, so the rename loop below can rely on their temporary
    // files.
    dokumente.push_back(std::move(e));
  };
  if (dienst) {
    // A document of a project saved under another name is written under this one.
    for (Programmdokument* d : dienst->StlDokumente()) schreibe(d, SpsdateiName(d->Station() + 1));
    for (Programmdokument* d : dienst->RoboterDokumente()) {
      const std::string name = RoboterdateiName(d->Station() + 1, d->Roboter());
      // File names count stations from 1: station 0 gives number 1. An unmodified robot document
      // is not written, but it still gets its path under the current project name.
      if (d->IstGeaendert())
        schreibe(d, name);
      else
        d->SetzePfad(praefix + name);
      std::string roboter;
      if (StationGueltig(d->Station()) && d->Roboter() >= 0 && d->Roboter() < MaxRoboter) {
        const Roboterdaten& r = Robotertabelle[d->Station()].Roboter[d->Roboter()];
        // The name field may be filled to its last byte without a terminating zero, so its size
        // limits the length. For a station or robot out of range the name in the title stays
        // empty.
        roboter = text::Cp1252ToUtf8(std::string(r.Name, strnlen(r.Name, sizeof r.Name)));
      }
      d->SetzeTitel(Anwendungsdaten.Projektname + " - Roboter-Editor von " + roboter);
    }
  }
  const std::string datei = FindeVorhandenenPfad(praefix + Projektdateiendung);
  // A failure here is kept back and reported after the documents and stations have been dealt
  // with.
  const bool projektGeschrieben = SchreibeProjektdateiEntwurf(datei, ErfasseProjekt());
  std::vector<Stationsentwurf> stationen = SchreibeStationsentwuerfe();

  // With three drafts and a failed rename of the second, the first and third are in place, the
  // second keeps its old file and modified mark, and the save returns 0. A failed backup copy also
  // gives 0, although the new document is already in place.
  for (Dokumententwurf& e : dokumente) {
    if (!BenenneDateiUm(e.tmp, e.pfad)) {
      LoescheDatei(e.tmp);
      e.dokument->SetzeGeaendert(e.geaendert);
      fehler(e.pfad);
      continue;
    }
    e.dokument->SetzeGeaendert(false);
    if (!KopiereDatei(e.pfad, e.backup)) fehler(e.backup);
  }
  const bool stationenEingesetzt = SetzeStationsentwuerfeEin(stationen);
  if (!stationenEingesetzt) ok = false;
  // Failed documents do not hold the project file back; failed stations do. In each failing branch
  // the project file is reported once.
  if (!projektGeschrieben) {
    fehler(datei);
  } else if (!stationenEingesetzt) {
    // A project file newer than its stations would name what they do not hold.
    LoescheDatei(TemporaererName(datei));
    fehler(datei);
  } else if (!SetzeProjektdateiEin(datei)) {
    fehler(datei);
  }
  SpuleOrdner(TrennePraefix(praefix).first);
  if (!ok) return 0;
  // Reached only when everything succeeded; after any failure the project still counts as
  // modified.
  Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert] = 0;
  return 1;
}

}  // namespace projekt
