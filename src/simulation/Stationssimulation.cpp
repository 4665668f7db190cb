/*
 * Runs one frame of a station and keeps one simulation object per station. A frame moves the
 * robots first, then lets each element evaluate its properties, then hands at most one part to
 * another station, and finally gives each element its release phase. Properties act through
 * handlers chosen by category, which share bewegt_ to request a new world transform and umzuege_
 * to queue parts for transfer. SimuliereStation is the entry point: it copies the inputs into the
 * station's object and starts the frame.
 */
#include "simulation/Stationssimulation.h"

#include "simulation/Schritthilfen.h"

using namespace schritt;

namespace {
Stationswechselhaken stationswechsel;
}  // namespace

void SetzeStationswechsel(Stationswechselhaken haken) { stationswechsel = std::move(haken); }

// ---- the step -----------------------------------------------------------------------------

Stationssimulation::Stationssimulation(int station) : Beziehungen(station), station_(station) {}

// A query assigned from outside takes precedence over the object's own.
Kollisionsabfrage& Stationssimulation::Abfrage() { return Kollision ? *Kollision : kollision_; }

// The listener is told only after the new base is in place, so it sees the changed structure.
void Stationssimulation::Umhaengen(Elementverweis e, Elementverweis basis) {
  Beziehungen.SetzeBasis(e, basis);
  if (StrukturGeaendert) StrukturGeaendert();
}

// The element's own transform comes first, then that of the elements associated with it.
void Stationssimulation::Neuzeichnen(Elementverweis e) {
  if (IstKoerper(e))
    Beziehungen.TransformiereKoerperInWelt(e);
  else
    Beziehungen.TransformiereKomponenteInWelt(KomponentenIndex(e));
  Beziehungen.TransformiereAssoziierteInWelt(e);
}

void Stationssimulation::AktualisiereSimulation() {
  Stationsdaten* st = StationVon(station_);
  if (!st) return;
  Beziehungen.SetzeStation(station_);
  Verdrahtungsschritt verdrahtung;
  // The base array is rebuilt only when the number of bodies or components differs from the last
  // frame. A transfer later in this frame changes the counts and so triggers it next time.
  if (st->Koerperanzahl != letzteAnzahlen_[0] || st->Komponentenanzahl != letzteAnzahlen_[1]) {
    Beziehungen.ErzeugeBaseArray();
    letzteAnzahlen_[0] = st->Koerperanzahl;
    letzteAnzahlen_[1] = st->Komponentenanzahl;
  }
  // Must precede the element walk, because it fills the servo steps that the axes use in this same
  // frame.
  Roboterbewegungsschritt(station_, Linearfaktor, Rotationsfaktor);
  umzugsanzahl_ = 0;
  // The walk runs over the counts at its start; a sink's move to another
  // station waits until the walk is done.
  const int koerper = KoerperzahlVon(station_);
  const int komponenten = KomponentenzahlVon(station_);
  for (int i = 0; i < koerper; ++i) Elementphase(st->Koerperliste[i], KoerperVerweis(i));
  for (int i = 0; i < komponenten; ++i) Elementphase(st->Komponentenliste[i], KomponentenVerweis(i));
  // One part moves per frame: moving it renumbers the station's records, so
  // the others wait on their sinks, whose parts follow the renumbering.
  for (int i = 1; i < umzugsanzahl_; ++i)
    if (Eigenschaft* p = EigenschaftVon(station_, umzuege_[i].Senke, umzuege_[i].Eigenschaft))
      p->PosGrenzeGesetzt = umzuege_[i].Teil;
  umzugsanzahl_ = std::min(umzugsanzahl_, 1);
  for (int i = 0; i < umzugsanzahl_; ++i) {
    const Umzug u = umzuege_[i];
    const Stationswechselhaken& wechsel = Stationswechsel ? Stationswechsel : stationswechsel;
    // The height is read while the reference is still valid; after the transfer u.Teil no longer
    // names this part.
    const float ht = std::fabs(Hoehe(u.Teil));
    // The part is detached from its base before it leaves the station.
    Beziehungen.TransformAssociatedElements(u.Teil, KeinVerweis);
    const Elementverweis neu = wechsel ? wechsel(station_, u.Teil, u.Partner) : KeinVerweis;
    if (neu == KeinVerweis) {
      // Not moved: it stays on the sink, which tries again next frame.
      if (Eigenschaft* p = EigenschaftVon(station_, u.Senke, u.Eigenschaft)) p->PosGrenzeGesetzt = u.Teil;
      continue;
    }
    // The partner reference carries both the target station and the sink in it.
    const int ps = StationAusVerweis(u.Partner);
    const Elementverweis ziel = ElementAusVerweis(u.Partner);
    // The receiving sink records the part under its new reference, as PosGrenzeGesetzt holds the
    // part lying on a sink.
    if (Eigenschaft* q = ErsteEigenschaftVon(ps, ziel)) q->PosGrenzeGesetzt = neu;
    Simulation(ps).LegeAuf(neu, ziel, ht);
    // Placing the part worked through another station's object, so this one's station is selected
    // again for the phases that follow.
    Beziehungen.SetzeStation(station_);
  }
  // Taking a part in may have rewired the stations.
  if (umzugsanzahl_ > 0) verdrahtung.Erneuere();
  umzugsanzahl_ = 0;
  // Counted again because the transfer may have removed or renumbered records.
  const int koerperNachher = KoerperzahlVon(station_);
  const int komponentenNachher = KomponentenzahlVon(station_);
  for (int i = 0; i < koerperNachher; ++i) Freigabe(st->Koerperliste[i], KoerperVerweis(i));
  for (int i = 0; i < komponentenNachher; ++i) Freigabe(st->Komponentenliste[i], KomponentenVerweis(i));
  // Stored last, so sensors in this frame could still compare with the previous click.
  letzterKlick_[0] = Klickelement;
  letzterKlick_[1] = Klickkomponente;
}

template <class E>
void Stationssimulation::Elementphase(E& e, Elementverweis ref) {
  Anwendungsdaten.Zustandsflags[Zustand::GJKErlaubt] = 1;
  // Runs ahead of the property check, so elements without properties get it too.
  FreiesElement(e, ref);
  const int n = Eigenschaftszahl(e);
  if (n <= 0) return;
  // The axes are determined once per element; the handlers below all work with this frame.
  Einheitsvektoren w;
  if (!Beziehungen.ErmittleEinheitsvektor(ref, MitBewegung, w)) return;
  bewegt_ = false;
  // The number of properties is checked again on each pass, since a handler may change the element
  // while the loop runs.
  for (int i = 0; i < n && i < Eigenschaftszahl(e); ++i) {
    Eigenschaft& p = e.Eigenschaften[i];
    int sps = 0;
    int aktiv = 0;
    // Only categories from 0 to KategorieAktor have a trigger; for the rest aktiv and sps stay 0.
    if (p.Kategorie <= KategorieAktor && p.Kategorie >= 0) aktiv = Ausloesung(e, ref, p, w, sps);
    switch (p.Kategorie) {
      case KategorieTranslation:
      case KategorieRotation:
        Achse(e, ref, p, aktiv, w);
        break;
      case KategorieAktor:
        Aktor(e, ref, p, aktiv, sps, w);
        break;
      case KategorieSensor:
        Sensor(e, ref, p, w);
        break;
      case KategorieQuelleSenke:
        Senke(e, ref, p);
        break;
      default:
        break;
    }
  }
  // One transform after the loop covers the changes of all properties that set the flag.
  if (bewegt_) {
    if (IstKoerper(ref))
      Beziehungen.TransformiereKoerperInWelt(ref);
    else
      Beziehungen.TransformiereKomponenteInWelt(KomponentenIndex(ref));
    Beziehungen.TransformiereAssoziierteInWelt(ref);
  }
}

// ---- per-station table --------------------------------------------------------------------

namespace {
std::unique_ptr<Stationssimulation> simulationen[MaxStationen];
}

// Objects are created on first use and then kept, so click memory and counts survive between
// frames. A station number out of range is clamped, so -1 yields the object of station 0.
Stationssimulation& Simulation(int station) {
  const int s = std::clamp(station, 0, MaxStationen - 1);
  if (!simulationen[s]) simulationen[s] = std::make_unique<Stationssimulation>(s);
  return *simulationen[s];
}

// Drops the hooks along with the objects, so they must be installed again before the next use.
void SetzeSimulationenZurueck() {
  for (auto& s : simulationen) s.reset();
  roboterSignale = {};
  stationswechsel = {};
}

void SimuliereStation(int station, float linearfaktor, float rotationsfaktor, float fuehrungsgeschwindigkeit) {
  if (!StationGueltig(station)) return;
  Stationssimulation& s = Simulation(station);
  s.Linearfaktor = linearfaktor;
  s.Rotationsfaktor = rotationsfaktor;
  s.Fuehrungsgeschwindigkeit = fuehrungsgeschwindigkeit;
  s.AktualisiereSimulation();
}

// Click and key inputs stay in the object, so a later call of the other overload still uses the
// last ones set here.
void SimuliereStation(int station, const Ansichtseingaben& v) {
  if (!StationGueltig(station)) return;
  Stationssimulation& s = Simulation(station);
  s.Klickelement = v.Klickelement;
  // The view may name the component by its reference.
  s.Klickkomponente = IstKomponente(v.Klickkomponente) ? KomponentenIndex(v.Klickkomponente) : v.Klickkomponente;
  s.Leertaste = v.Leertaste;
  s.Fallsperre = v.Fallsperre;
  SimuliereStation(station, v.Linearfaktor, v.Rotationsfaktor, v.Fuehrungsgeschwindigkeit);
}

namespace {
// Registers the reset at program start; the constant's value is not needed.
const bool simulationenGemeldet = MeldeRuecksetzer([] { SetzeSimulationenZurueck(); });
}
