/*
 * Works on a scene window's selection, active base and scene object through references handed in
 * by the owner, so what is changed here changes the owner's data directly. Before a simulation
 * pass the selection is copied away and its marks are cleared; afterwards the copy is written back
 * and marked again. Without a scene object, labels read as empty and relations come from a member
 * of the editing itself.
 */
#include "simwindow/Szenenbearbeitung.h"

#include "catalog/Katalogeinfuegung.h"
#include "model/Globals.h"
#include "scene3d/D3DrawSystem.h"
#include "simwindow/SceneWindowService.h"

Szenenbearbeitung::Szenenbearbeitung(::Auswahl& auswahl, Elementverweis& aktiveBasis, std::string& basisname,
                                     GesicherteAuswahl& gesichert, bool& felderGeladen)
    : auswahl_(auswahl),
      aktiveBasis_(aktiveBasis),
      basisname_(basisname),
      gesichert_(gesichert),
      felderGeladen_(felderGeladen) {}

Elementbeziehungen& Szenenbearbeitung::Beziehungen() {
  // An invalid station falls back to 0, so the relations are set to a usable index in either case.
  const int station = StationGueltig(Station()) ? Station() : 0;
  Elementbeziehungen& b = Szene() != nullptr ? Szene()->Beziehungen : beziehungen_;
  if (b.Station() != station) b.SetzeStation(station);
  return b;
}

void Szenenbearbeitung::SetzeAktiveBasis(Elementverweis basis, const std::string& name) {
  aktiveBasis_ = basis;
  basisname_ = name;
  SetzeEinfuegebasis(Station(), basis, name);
}

std::string Szenenbearbeitung::Beschriftung() const {
  return Szene() != nullptr ? Szene()->Auswahltext : std::string();
}

void Szenenbearbeitung::SetzeBeschriftung(const std::string& text) {
  if (Szene() != nullptr) Szene()->Auswahltext = text;
}

namespace {
void MarkiereListe(int station, const Auswahlliste& liste, int wert) {
  for (std::int32_t e : liste) {
    // An entry may name a body or a component, so both lookups are tried and a null result is
    // skipped.
    if (Koerperdaten* k = KoerperVon(station, e)) k->Markiert = wert;
    if (Komponentendaten* c = KomponenteVon(station, e)) c->Markiert = wert;
  }
}
}  // namespace

void Szenenbearbeitung::SichereAuswahl() {
  GesicherteAuswahl& g = gesichert_;
  g.Gesichert = true;
  g.GewaehlterKoerper = auswahl_.GewaehlterKoerper;
  g.AktuellesElement = auswahl_.AktuellesElement;
  g.Koerper = auswahl_.Koerper;
  g.Komponenten = auswahl_.Komponenten;
  g.Beschriftung = Beschriftung();
  g.Abstandselement = Szene() != nullptr ? Szene()->Abstandselement : KeinVerweis;
  // Marks are cleared only after the lists are copied; the copy decides what gets marked again
  // later.
  MarkiereListe(Station(), g.Koerper, 0);
  MarkiereListe(Station(), g.Komponenten, 0);
}

void Szenenbearbeitung::StelleAuswahlWieder() {
  GesicherteAuswahl& g = gesichert_;
  // A restore without a preceding save does nothing, and the flag is reset so that one save serves
  // one restore.
  if (!g.Gesichert) return;
  g.Gesichert = false;
  auswahl_.GewaehlterKoerper = g.GewaehlterKoerper;
  auswahl_.AktuellesElement = g.AktuellesElement;
  auswahl_.Koerper = g.Koerper;
  auswahl_.Komponenten = g.Komponenten;
  MarkiereListe(Station(), g.Koerper, 1);
  MarkiereListe(Station(), g.Komponenten, 1);
  SetzeBeschriftung(g.Beschriftung);
  if (Szene() != nullptr) Szene()->Abstandselement = g.Abstandselement;
}

void MarkiereProjektGeaendert() { Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert] = 1; }

Szenenbearbeitung* BearbeitungVon(int station) {
  SzenenAnsicht* a = SceneWindowService::FindeSimulationView(station);
  return a != nullptr ? a->Bearbeitung() : nullptr;
}
