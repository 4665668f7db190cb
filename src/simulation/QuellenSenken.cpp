/*
 * Passes parts from a sink to its partner element. SetzeQuelleSenkeTeil notes the waiting part in
 * PosGrenzeGesetzt, and Senke reads it there, lays the part on the partner through LegeAuf or
 * queues it in umzuege_ for another station, then empties the field.
 */
#include "simulation/Schritthilfen.h"
#include "simulation/Stationssimulation.h"

using namespace schritt;

void Stationssimulation::SetzeQuelleSenkeTeil(Elementverweis teil, Elementverweis element, int setzen) {
  if (element == KeinVerweis) return;
  const Elementverweis oben = Beziehungen.ErmittleMutter(element);
  Eigenschaft* p = ErsteEigenschaftVon(station_, oben);
  if (!p || p->Kategorie != KategorieQuelleSenke) return;
  if (setzen)
    p->PosGrenzeGesetzt = teil;
  else if (p->PosGrenzeGesetzt == teil)
    p->PosGrenzeGesetzt = KeinVerweis;
}

template <class E>
void Stationssimulation::Senke(E& e, Elementverweis ref, Eigenschaft& p) {
  if (p.Art != ArtSenke) return;
  const Stationselementverweis partner = Partnerverweis(p);
  const Elementverweis teil = p.PosGrenzeGesetzt;
  if (partner == KeinVerweis || teil == KeinVerweis || !PruefeKontakt(ref, teil)) return;
  const int ps = StationAusVerweis(partner);
  if (!StationGueltig(ps) || !Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen + ps]) return;
  const Elementverweis ziel = ElementAusVerweis(partner);
  if (ps != station_) {
    // With a full queue the field keeps the part, so a later call can try again.
    if (umzugsanzahl_ < static_cast<int>(std::size(umzuege_))) {
      umzuege_[umzugsanzahl_++] = {teil, partner, ref, static_cast<int>(&p - &e.Eigenschaften[0])};
      p.PosGrenzeGesetzt = KeinVerweis;
    }
    return;
  }
  if (Eigenschaft* q = ErsteEigenschaftVon(station_, ziel)) q->PosGrenzeGesetzt = teil;
  const float ht = std::fabs(Hoehe(teil));
  Beziehungen.TransformAssociatedElements(teil, KeinVerweis);
  LegeAuf(teil, ziel, ht);
  p.PosGrenzeGesetzt = KeinVerweis;
}

// Centres the part on the target, half of both heights up: heights 40 and 100 give 70.
void Stationssimulation::LegeAuf(Elementverweis teil, Elementverweis ziel, float teilhoehe) {
  const float hp = Hoehe(ziel);
  auto setze = [&](auto& t) {
    t.Position[0] = 0.0f, t.Position[1] = (teilhoehe + hp) * 0.5f, t.Position[2] = 0.0f;
    t.Versatz[0] = t.Versatz[1] = t.Versatz[2] = 0.0f;
    t.Basis = ziel;
  };
  if (auto* k = KoerperVon(station_, teil))
    setze(*k);
  else if (auto* c = KomponenteVon(station_, teil))
    setze(*c);
  else
    return;
  Beziehungen.SetzeStation(station_);
  Neuzeichnen(teil);
  if (StrukturGeaendert) StrukturGeaendert();
}

// The template body is in this source file, so the two element types are instantiated here for
// other units to link.
template void Stationssimulation::Senke(Koerperdaten&, Elementverweis, Eigenschaft&);
template void Stationssimulation::Senke(Komponentendaten&, Elementverweis, Eigenschaft&);
