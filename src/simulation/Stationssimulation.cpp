#include "simulation/Stationssimulation.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <type_traits>

#include "model/Globals.h"
#include "model/Modellschleifen.h"
#include "model/Utilities.h"
#include "model/VectorRoutines.h"
#include "model/WorldTransform.h"
#include "scene3d/MeshBuilder.h"
#include "simulation/RobotMotion.h"

namespace {

RoboterSignale roboterSignale;
Stationswechselhaken stationswechsel;

constexpr int Kettengrenze = 64;  // bound of every walk along Basis or Mutter

D3DXVECTOR3 V(const float f[3]) { return {f[0], f[1], f[2]}; }
float Punkt(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float Laenge(const D3DXVECTOR3& a) { return std::sqrt(Punkt(a, a)); }

void OrdneBox(const float box[6], float lo[3], float hi[3]) {
  for (int i = 0; i < 3; ++i) {
    lo[i] = std::min(box[i], box[i + 3]);
    hi[i] = std::max(box[i], box[i + 3]);
  }
}

Stationsdaten* StationVon(int station) { return StationGueltig(station) ? &Stationstabelle[station] : nullptr; }

int KoerperzahlVon(int station) {
  const Stationsdaten* s = StationVon(station);
  return s ? std::clamp(s->Koerperanzahl, 0, s->Koerperliste.Groesse()) : 0;
}
int KomponentenzahlVon(int station) {
  const Stationsdaten* s = StationVon(station);
  return s ? std::clamp(s->Komponentenanzahl, 0, s->Komponentenliste.Groesse()) : 0;
}

// An axis moved the element: the part tool bar leaves its fields alone until the reset.
void MarkiereBewegt(int station, Elementverweis e) {
  if (auto* k = KoerperVon(station, e)) k->Simulationsbewegt = 1;
  if (auto* c = KomponenteVon(station, e)) c->Simulationsbewegt = 1;
}

Elementverweis BasisVon(int station, Elementverweis e) {
  if (auto* k = KoerperVon(station, e)) return k->Basis;
  if (auto* c = KomponenteVon(station, e)) return c->Basis;
  return KeinVerweis;
}

// Topmost owning component of a body or component, the element itself when unowned.
Elementverweis Oberste(int station, Elementverweis e) {
  Elementverweis oben = e;
  for (int i = 0; i < Kettengrenze && oben != KeinVerweis; ++i) {
    Elementverweis m = KeinVerweis;
    if (auto* k = KoerperVon(station, oben))
      m = k->Mutter;
    else if (auto* c = KomponenteVon(station, oben))
      m = c->Mutter;
    if (m == KeinVerweis) break;
    oben = m;
  }
  return oben;
}

// Whether the body moves with the mover: mounted on it, directly or further down.
bool GetragenVon(int station, Elementverweis e, Elementverweis mover) {
  for (int i = 0; i < Kettengrenze && e != KeinVerweis; ++i) {
    if (e == mover) return true;
    e = BasisVon(station, e);
  }
  return false;
}

template <class E>
Eigenschaft* ErsteEigenschaft(E& e) {
  return Eigenschaftszahl(e) > 0 ? &e.Eigenschaften[0] : nullptr;
}

Eigenschaft* ErsteEigenschaftVon(int station, Elementverweis e) {
  if (auto* k = KoerperVon(station, e)) return ErsteEigenschaft(*k);
  if (auto* c = KomponenteVon(station, e)) return ErsteEigenschaft(*c);
  return nullptr;
}

Eigenschaft* EigenschaftVon(int station, Elementverweis e, int i) {
  if (auto* k = KoerperVon(station, e)) return i >= 0 && i < Eigenschaftszahl(*k) ? &k->Eigenschaften[i] : nullptr;
  if (auto* c = KomponenteVon(station, e)) return i >= 0 && i < Eigenschaftszahl(*c) ? &c->Eigenschaften[i] : nullptr;
  return nullptr;
}

bool IstFrei(int station, Elementverweis e) {
  if (auto* k = KoerperVon(station, e)) return (k->Flags & FlagFrei) != 0;
  if (auto* c = KomponenteVon(station, e)) return (c->Flags & FlagFrei) != 0;
  return false;
}

const char* NameVon(const Koerperdaten& k) { return k.Name; }
const char* NameVon(const Komponentendaten& c) { return c.Texte[2]; }

// The direction expressed in the frame of three unit axes.
D3DXVECTOR3 InRahmen(const D3DXVECTOR3& v, const Einheitsvektoren& r) {
  return {Punkt(v, r.X), Punkt(v, r.Y), Punkt(v, r.Z)};
}

// Axis (0..2) and direction (+1, -1, 0 for a servo) of an axis kind.
bool Achsart(int art, int& achse, int& richtung) {
  static constexpr int arten[9] = {1, 2, 4, 8, 16, 32, 64, 128, 256};
  for (int i = 0; i < 9; ++i) {
    if (arten[i] != art) continue;
    achse = i < 6 ? i / 2 : i - 6;
    richtung = i < 6 ? (i % 2 ? -1 : 1) : 0;
    return true;
  }
  return false;
}

// Position within the element's stroke, 0..10.
template <class E>
float Achswert(const E& e, int kategorie, const float bewegung[3]) {
  const int n = Eigenschaftszahl(e);
  int achse = -1;
  float l = 0.0f, u = 0.0f;
  for (int i = 0; i < n; ++i) {
    const Eigenschaft& p = e.Eigenschaften[i];
    if (p.Kategorie != kategorie) continue;
    int a = -1, richtung = 0;
    if (!Achsart(p.Art, a, richtung) || richtung == 0) continue;
    if (achse < 0) achse = a;
    if (a != achse) continue;
    if ((p.Art == 1 || p.Art == 4 || p.Art == 16) && p.PosGrenzeGesetzt == 1) u = p.PosGrenze;
    if ((p.Art == 2 || p.Art == 8 || p.Art == 32) && p.NegGrenzeGesetzt == 1) l = p.NegGrenze;
  }
  if (achse < 0) return 0.0f;
  const float spanne = std::fabs(l) + std::fabs(u);
  // A stroke without limits has no position within it.
  if (spanne == 0.0f) return 0.0f;
  return bewegung[achse] / spanne * 10.0f;
}

void SchreibeErgebnis(const Eigenschaft& p, int erkannt) {
  if (p.Signalausgabe == 1)
    SchreibeDigitalEingang(p.Kennung, erkannt ? 1 : 0);
  else if (p.Signalausgabe == 2)
    SchreibeDigitalEingang(p.Kennung, erkannt ? 0 : 1);
}

void SchreibeAnalogErgebnis(const Eigenschaft& p, float v) {
  if (p.Signalausgabe == 3 || p.Signalausgabe == 6)
    SchreibeAnalogEingang(p.Kennung, v);
  else if (p.Signalausgabe == 7 || p.Signalausgabe == 8)
    SchreibeAnalogEingang(p.Kennung, 10.0f - v);
}

bool FarbeHell(std::int32_t farbe) {
  const auto f = static_cast<std::uint32_t>(farbe);
  return ((f >> 16) & 0xFF) >= 0xA0 && ((f >> 8) & 0xFF) >= 0xA0 && (f & 0xFF) >= 0xA0;
}

bool IstMetall(int material) { return material >= 0 && material <= 2; }

}  // namespace

void SetzeRoboterSignale(RoboterSignale signale) { roboterSignale = std::move(signale); }

void SetzeStationswechsel(Stationswechselhaken haken) { stationswechsel = std::move(haken); }

// ---- wired signal access ---------------------------------------------------------

namespace {
struct Partner {
  Signalkennung Kennung = KeineKennung;
  int Typ = 0;
};
Partner FindePartner(Signalkennung k) {
  if (k == KeineKennung) return {};
  const int n = Verbindungszahl();
  for (int i = 0; i < n; ++i) {
    const Verbindung& v = Verbindungsliste[i];
    if (v.KennungA == k) return {v.KennungB, v.Typ};
    if (v.KennungB == k) return {v.KennungA, v.Typ};
  }
  return {};
}
}  // namespace

int LeseDigitalAusgang(Signalkennung k) {
  const Partner p = FindePartner(k);
  if (p.Kennung == KeineKennung) return 0;
  const int s = KennungStation(p.Kennung);
  const int i = KennungIndex(p.Kennung);
  if (KennungArt(p.Kennung) == SignalartListe) {
    int gefunden = 0;
    if (roboterSignale.LeseAusgang) {
      const int w = roboterSignale.LeseAusgang(s, p.Kennung, gefunden);
      if (gefunden) return w ? 1 : 0;
    }
    const int w = LeseVerbindungswert(p.Kennung, gefunden);
    return gefunden && w ? 1 : 0;
  }
  if (KennungArt(p.Kennung) != SignalartStationsIO || !StationGueltig(s)) return 0;
  const StationsIOAufteilung a = ErmittleIOAufteilung(s);
  const Stationsdaten& st = Stationstabelle[s];
  if (p.Typ == VerbindungstypNormal) {
    if (i < a.DigitalAus || i >= a.AnalogEin) return 0;
    const int n = i - a.DigitalAus;
    return (st.BildDA[n / 8] >> (n % 8)) & 1;
  }
  if (p.Typ == VerbindungstypASi) {
    if (i < a.ASiAus || i >= a.Ende) return 0;
    const int m = i - a.ASiAus;
    if (m / 4 >= MaxASiSlaves) return 0;
    return (st.ASiSlaves[m / 4] >> (4 + m % 4)) & 1;
  }
  return 0;
}

void SchreibeDigitalEingang(Signalkennung k, int wert) {
  const Partner p = FindePartner(k);
  if (p.Kennung == KeineKennung) return;
  const int s = KennungStation(p.Kennung);
  const int i = KennungIndex(p.Kennung);
  if (KennungArt(p.Kennung) == SignalartListe) {
    int gefunden = 0;
    if (roboterSignale.SetzeEingang) roboterSignale.SetzeEingang(s, p.Kennung, wert ? 1 : 0, gefunden);
    SetzeVerbindungswert(p.Kennung, wert ? 1 : 0, gefunden);
    return;
  }
  if (KennungArt(p.Kennung) != SignalartStationsIO || !StationGueltig(s)) return;
  const StationsIOAufteilung a = ErmittleIOAufteilung(s);
  Stationsdaten& st = Stationstabelle[s];
  if (p.Typ == VerbindungstypNormal) {
    if (i < a.DigitalEin || i >= a.DigitalAus) return;
    const auto bit = static_cast<std::uint8_t>(1u << (i % 8));
    if (wert)
      st.BildDE[i / 8] |= bit;
    else
      st.BildDE[i / 8] &= static_cast<std::uint8_t>(~bit);
  } else if (p.Typ == VerbindungstypASi) {
    if (i < a.ASiEin || i >= a.ASiAus) return;
    const int m = i - a.ASiEin;
    if (m / 4 >= MaxASiSlaves) return;
    const auto bit = static_cast<std::uint8_t>(1u << (m % 4));
    if (wert)
      st.ASiSlaves[m / 4] |= bit;
    else
      st.ASiSlaves[m / 4] &= static_cast<std::uint8_t>(~bit);
  }
}

void SchreibeAnalogEingang(Signalkennung k, float wert) {
  const Partner p = FindePartner(k);
  if (p.Kennung == KeineKennung || KennungArt(p.Kennung) != SignalartStationsIO) return;
  const int s = KennungStation(p.Kennung);
  if (!StationGueltig(s)) return;
  const StationsIOAufteilung a = ErmittleIOAufteilung(s);
  const int i = KennungIndex(p.Kennung);
  if (i < a.AnalogEin || i >= a.AnalogAus) return;
  Stationstabelle[s].WertAE[i - a.AnalogEin] = static_cast<double>(wert);
}

// ---- extents, mass, axis values ------------------------------------------------------

float KoerperMasse(const Koerperdaten& k) {
  const float* b = k.Weltbox;
  return std::fabs(b[3] - b[0]) * std::fabs(b[4] - b[1]) * std::fabs(b[5] - b[2]) *
         static_cast<float>(Materialdichte(k.Material)) / 1e9f;
}

float LeseAchswertLinear(const Koerperdaten& k) { return Achswert(k, KategorieTranslation, k.Versatz); }
float LeseAchswertLinear(const Komponentendaten& k) { return Achswert(k, KategorieTranslation, k.Versatz); }
float LeseAchswertRotation(const Koerperdaten& k) { return Achswert(k, KategorieRotation, k.Eigendrehung); }
float LeseAchswertRotation(const Komponentendaten& k) { return Achswert(k, KategorieRotation, k.Eigendrehung); }

float RasteGleitwinkel(float winkel) {
  const float m = std::fmod(winkel, 30.0f);
  float w = winkel - m;
  if (m < -15.0f)
    w -= 30.0f;
  else if (m > 15.0f)
    w += 30.0f;
  return w;
}

bool LeseRFIDBereich(const char* text, int& start, int& laenge) {
  if (!text) return false;
  const char* ende = text + std::strlen(text);
  const char* doppelpunkt = std::find(text, ende, ':');
  if (doppelpunkt == ende || doppelpunkt == text || doppelpunkt + 1 == ende) return false;
  int s = 0, l = 0;
  auto a = std::from_chars(text, doppelpunkt, s);
  if (a.ec != std::errc() || a.ptr != doppelpunkt) return false;
  auto b = std::from_chars(doppelpunkt + 1, ende, l);
  if (b.ec != std::errc() || b.ptr != ende) return false;
  if (s < 0 || l <= 0 || s >= SpsGroessePE) return false;
  start = s;
  // The range stays inside the peripheral areas and the element text.
  laenge = std::min({l, SpsGroessePE - s, ElementtextLaenge - 1});
  return true;
}

// ---- box queries ------------------------------------------------------------------------

int Boxkollision::PruefeLinear(int station, int koerper, const float schritt[3], float& frei, int /*filter*/) {
  frei = Unendlich;
  Koerperdaten* m = KoerperVon(station, koerper);
  if (!m) return -1;
  const float l = std::sqrt(schritt[0] * schritt[0] + schritt[1] * schritt[1] + schritt[2] * schritt[2]);
  if (l == 0.0f) return -1;
  const float u[3] = {schritt[0] / l, schritt[1] / l, schritt[2] / l};
  float mlo[3], mhi[3];
  OrdneBox(m->Weltbox, mlo, mhi);
  const Elementverweis oben = Oberste(station, koerper);
  const int n = KoerperzahlVon(station);
  constexpr float eps = 1e-3f;
  int treffer = -1;
  for (int i = 0; i < n; ++i) {
    if (i == koerper) continue;
    const Koerperdaten& b = Stationstabelle[station].Koerperliste[i];
    if (b.Verborgen || ((b.Flags | m->Flags) & FlagKollidiertNie)) continue;
    if (IgnoriereFreie && (b.Flags & FlagFrei)) continue;
    if (oben != koerper && Oberste(station, i) == oben) continue;
    if (GetragenVon(station, i, koerper) || GetragenVon(station, i, oben)) continue;
    float blo[3], bhi[3];
    OrdneBox(b.Weltbox, blo, bhi);
    float ein = -Unendlich, aus = Unendlich;
    bool moeglich = true;
    for (int a = 0; a < 3 && moeglich; ++a) {
      if (std::fabs(u[a]) < 1e-6f) {
        moeglich = mlo[a] < bhi[a] - eps && mhi[a] > blo[a] + eps;
        continue;
      }
      const float t0 = u[a] > 0 ? (blo[a] - mhi[a]) / u[a] : (bhi[a] - mlo[a]) / u[a];
      const float t1 = u[a] > 0 ? (bhi[a] - mlo[a]) / u[a] : (blo[a] - mhi[a]) / u[a];
      ein = std::max(ein, t0);
      aus = std::min(aus, t1);
    }
    // Boxes that already overlap do not hold each other.
    if (!moeglich || ein >= aus || ein < -eps) continue;
    const float d = std::max(0.0f, ein);
    if (d < frei) {
      frei = d;
      treffer = i;
    }
  }
  return treffer;
}

int Boxkollision::PruefeCircular(int, int, const float[3], float& frei, int) {
  frei = Unendlich;
  return -1;
}

int Boxkollision::RayCast(int station, int quelle, const float richtung[3], const float ursprung[3], float& abstand,
                          int art) {
  abstand = Unendlich;
  const int n = KoerperzahlVon(station);
  int treffer = -1;
  for (int i = 0; i < n; ++i) {
    if (i == quelle) continue;
    const Koerperdaten& b = Stationstabelle[station].Koerperliste[i];
    if (b.Verborgen) continue;
    if ((art & 0xFFFF) == StrahlartMagnet && !b.Magnetfeld) continue;
    float lo[3], hi[3];
    OrdneBox(b.Weltbox, lo, hi);
    float ein = 0.0f, aus = Unendlich;
    bool moeglich = true;
    for (int a = 0; a < 3 && moeglich; ++a) {
      if (std::fabs(richtung[a]) < 1e-6f) {
        moeglich = ursprung[a] >= lo[a] && ursprung[a] <= hi[a];
        continue;
      }
      float t0 = (lo[a] - ursprung[a]) / richtung[a], t1 = (hi[a] - ursprung[a]) / richtung[a];
      if (t0 > t1) std::swap(t0, t1);
      ein = std::max(ein, t0);
      aus = std::min(aus, t1);
    }
    if (!moeglich || ein > aus) continue;
    if (ein < abstand) {
      abstand = ein;
      treffer = i;
    }
  }
  return treffer;
}

int Szenenkollision::PruefeLinear(int station, int koerper, const float schritt[3], float& frei, int filter) {
  static constexpr float keineAchse[3] = {0.0f, 0.0f, 0.0f};
  Erkennung.Station = station;
  Erkennung.IgnoreFreeBodies = IgnoriereFreie;
  const int b = Erkennung.CheckMotion(KoerperVerweis(koerper), filter, schritt, keineAchse);
  frei = Erkennung.FreeValue;
  return b;
}

int Szenenkollision::PruefeCircular(int station, int koerper, const float achse[3], float& frei, int filter) {
  static constexpr float keinSchritt[3] = {0.0f, 0.0f, 0.0f};
  Erkennung.Station = station;
  Erkennung.IgnoreFreeBodies = IgnoriereFreie;
  Erkennung.PivotInBodyAxes = DrehpunktInKoerperachsen;
  const int b = Erkennung.CheckMotion(KoerperVerweis(koerper), filter, keinSchritt, achse);
  Erkennung.PivotInBodyAxes = 1;
  frei = Erkennung.FreeValue;
  return b;
}

int Szenenkollision::RayCast(int station, int quelle, const float richtung[3], const float ursprung[3], float& abstand,
                             int art) {
  Erkennung.Station = station;
  return Erkennung.RayCastBodies(quelle, 1, richtung, ursprung, abstand, art);
}

// ---- the step -----------------------------------------------------------------------------

Stationssimulation::Stationssimulation(int station) : Beziehungen(station), station_(station) {}

Kollisionsabfrage& Stationssimulation::Abfrage() { return Kollision ? *Kollision : kollision_; }

void Stationssimulation::Umhaengen(Elementverweis e, Elementverweis basis) {
  Beziehungen.SetzeBasis(e, basis);
  if (StrukturGeaendert) StrukturGeaendert();
}

int Stationssimulation::PruefeElementLinear(Elementverweis e, const float schritt[3], float& frei, int filter) {
  frei = Unendlich;
  if (IstKoerper(e)) return Abfrage().PruefeLinear(station_, e, schritt, frei, filter);
  Komponentendaten* c = KomponenteVon(station_, e);
  if (!c) return -1;
  int treffer = -1;
  const int n = std::min(c->Mitgliederanzahl, c->Mitglieder.Groesse());
  for (int i = 0; i < n; ++i) {
    const Elementverweis m = c->Mitglieder[i];
    if (m == e) continue;
    float f = Unendlich;
    const int b = IstKomponente(m) ? (++schiebetiefe_ < Kettengrenze ? PruefeElementLinear(m, schritt, f, 1) : -1)
                                   : Abfrage().PruefeLinear(station_, m, schritt, f, 1);
    if (IstKomponente(m)) --schiebetiefe_;
    if (b >= 0 && IstImStapel(station_, b)) continue;
    if (f < frei) {
      frei = f;
      treffer = b;
    }
  }
  return treffer;
}

bool Stationssimulation::BewegeKoerperLinear(Elementverweis e, float s, const float welt[3], const float lokal[3]) {
  if (s <= 0.0f) return false;
  float* versatz = nullptr;
  if (auto* k = KoerperVon(station_, e)) {
    if (k->Mitgenommen) return false;
    if (auto* m = KomponenteVon(station_, k->Mutter); m && m->HaeltFest) return false;
    versatz = k->Versatz;
  } else if (auto* c = KomponenteVon(station_, e)) {
    if (c->Mitgenommen) return false;
    versatz = c->Versatz;
  } else {
    return false;
  }
  const float v[3] = {welt[0] * s, welt[1] * s, welt[2] * s};
  float frei = Unendlich;
  int b = PruefeElementLinear(e, v, frei, IstKomponente(e) ? 1 : 0);
  // Up to two pushes: take the free element in the way along, then look again.
  for (int versuch = 0; b >= 0 && frei < s && versuch < 2; ++versuch) {
    const Koerperdaten* hb = KoerperVon(station_, b);
    const Elementverweis t = Oberste(station_, b);
    if (hb->Bandlauf[0] || hb->Bandlauf[1]) {
      if (RundeFuenfStellen(welt[1]) == 0.0f) {
        b = -1;
        frei = Unendlich;
        break;
      }
    }
    if (IstFrei(station_, t) && Oberste(station_, BasisVon(station_, t)) == e) {
      b = -1;
      frei = Unendlich;
      break;
    }
    if (!IstFrei(station_, t) || !Mitnahmeerlaubt || !SchiebenErlaubt || schiebetiefe_ >= 4) break;
    const Elementverweis mover = Oberste(station_, e);
    if (IstKomponente(mover)) {
      // A component takes the part along until its drive lets go.
      Komponentendaten* mc = KomponenteVon(station_, mover);
      if (auto* tk = KoerperVon(station_, t)) {
        tk->Mitgenommen = 1;
        tk->Mitnehmer = mover;
      } else if (auto* tc = KomponenteVon(station_, t)) {
        tc->Mitgenommen = 1;
        tc->Mitnehmer = mover;
      }
      mc->HaeltFest = 1;
      Umhaengen(t, mover);
    } else {
      Einheitsvektoren r;
      if (!Beziehungen.ErmittleEinheitsvektor(t, OhneBewegung, r)) break;
      const D3DXVECTOR3 o = InRahmen(V(welt), r);
      const float ol[3] = {o.x, o.y, o.z};
      ++schiebetiefe_;
      BewegeKoerperLinear(t, s - frei, welt, ol);
      --schiebetiefe_;
    }
    b = PruefeElementLinear(e, v, frei, IstKomponente(e) ? 1 : 0);
  }
  const float d = std::min(s, frei);
  if (d <= Haltabstand) return false;
  for (int i = 0; i < 3; ++i) versatz[i] += lokal[i] * d;
  MarkiereBewegt(station_, e);
  if (IstKoerper(e))
    Beziehungen.TransformiereKoerperInWelt(e);
  else
    Beziehungen.TransformiereKomponenteInWelt(KomponentenIndex(e));
  Beziehungen.TransformiereAssoziierteInWelt(e);
  bewegt_ = true;
  return true;
}

bool Stationssimulation::BewegeKoerperCircular(Elementverweis e, float grad, int achse, const float welt[3]) {
  if (grad == 0.0f || achse < 0 || achse > 2) return false;
  float* drehung = nullptr;
  const float a[3] = {welt[0] * grad, welt[1] * grad, welt[2] * grad};
  float frei = Unendlich;
  if (auto* k = KoerperVon(station_, e)) {
    if (k->Mitgenommen) return false;
    drehung = k->Eigendrehung;
    Abfrage().PruefeCircular(station_, e, a, frei, 0);
  } else if (auto* c = KomponenteVon(station_, e)) {
    if (c->Mitgenommen) return false;
    drehung = c->Eigendrehung;
    // The members turn about the component's pivot in the world.
    Einheitsvektoren w;
    if (!Beziehungen.ErmittleEinheitsvektor(e, MitBewegung, w)) return false;
    const D3DXVECTOR3 m = w.Ursprung + w.X * c->Drehpunkt[0] + w.Y * c->Drehpunkt[1] + w.Z * c->Drehpunkt[2];
    const float zentrum[3] = {m.x, m.y, m.z};
    PruefeCircularKomponente(KomponentenIndex(e), zentrum, a, frei, 1);
  } else {
    return false;
  }
  if (frei < std::fabs(grad)) grad = grad < 0 ? -frei : frei;
  if (std::fabs(grad) <= Haltabstand) return false;
  drehung[achse] += grad;
  MarkiereBewegt(station_, e);
  Neuzeichnen(e);
  bewegt_ = true;
  return true;
}

int Stationssimulation::PruefeCircularKomponente(int komponente, const float zentrum[3], const float achse[3],
                                                 float& frei, int filter) {
  Komponentendaten* c = Komponente(station_, komponente);
  if (!c || schiebetiefe_ >= Kettengrenze) return -1;
  int treffer = -1;
  const int n = std::min(c->Mitgliederanzahl, c->Mitglieder.Groesse());
  for (int i = 0; i < n && frei > Haltabstand; ++i) {
    const Elementverweis m = c->Mitglieder[i];
    float f = Unendlich;
    int b = -1;
    if (IstKomponente(m)) {
      if (KomponentenIndex(m) == komponente) continue;
      ++schiebetiefe_;
      b = PruefeCircularKomponente(KomponentenIndex(m), zentrum, achse, f, filter);
      --schiebetiefe_;
    } else if (Koerperdaten* k = KoerperVon(station_, m)) {
      // The pivot as a world offset from the body's box centre, for this test only.
      float gesichert[3];
      std::memcpy(gesichert, k->Drehpunkt, sizeof gesichert);
      for (int a = 0; a < 3; ++a) k->Drehpunkt[a] = zentrum[a] - (k->Weltbox[a] + k->Weltbox[a + 3]) * 0.5f;
      Kollisionsabfrage& q = Abfrage();
      q.DrehpunktInKoerperachsen = 0;
      b = q.PruefeCircular(station_, m, achse, f, filter);
      q.DrehpunktInKoerperachsen = 1;
      std::memcpy(k->Drehpunkt, gesichert, sizeof gesichert);
    }
    if (f < frei) {
      frei = f;
      treffer = b;
    }
  }
  return treffer;
}

int Stationssimulation::Strahl(Elementverweis e, const float richtung[3], const float ursprung[3], float& abstand,
                               int art) {
  abstand = Unendlich;
  if (IstKoerper(e)) return Abfrage().RayCast(station_, e, richtung, ursprung, abstand, art);
  Komponentendaten* c = KomponenteVon(station_, e);
  if (!c || schiebetiefe_ >= Kettengrenze) return -1;
  int treffer = -1;
  const int n = std::min(c->Mitgliederanzahl, c->Mitglieder.Groesse());
  for (int i = 0; i < n && abstand > Kontaktabstand; ++i) {
    const Elementverweis m = c->Mitglieder[i];
    if (m == e) continue;
    float d = Unendlich;
    int b = -1;
    if (IstKomponente(m)) {
      ++schiebetiefe_;
      b = Strahl(m, richtung, ursprung, d, art);
      --schiebetiefe_;
    } else {
      Einheitsvektoren w;
      if (!Beziehungen.ErmittleEinheitsvektor(m, MitBewegung, w)) continue;
      const float o[3] = {w.Ursprung.x, w.Ursprung.y, w.Ursprung.z};
      b = Abfrage().RayCast(station_, m, richtung, o, d, art);
    }
    // A member of the component itself is no target.
    if (b >= 0 && Oberste(station_, b) == Oberste(station_, e)) continue;
    if (b >= 0 && d < abstand) {
      abstand = d;
      treffer = b;
    }
  }
  return treffer;
}

float Stationssimulation::ErmittleAusdehnungUndMasse(int komponente, float box[6]) {
  Komponentendaten* c = Komponente(station_, komponente);
  if (!c || schiebetiefe_ >= Kettengrenze) return 0.0f;
  float masse = 0.0f;
  const int n = std::min(c->Mitgliederanzahl, c->Mitglieder.Groesse());
  for (int i = 0; i < n; ++i) {
    const Elementverweis m = c->Mitglieder[i];
    if (IstKomponente(m)) {
      if (KomponentenIndex(m) == komponente) continue;
      ++schiebetiefe_;
      masse += ErmittleAusdehnungUndMasse(KomponentenIndex(m), box);
      --schiebetiefe_;
    } else if (const Koerperdaten* k = KoerperVon(station_, m)) {
      for (int a = 0; a < 3; ++a) {
        box[a] = std::min({box[a], k->Weltbox[a], k->Weltbox[a + 3]});
        box[a + 3] = std::max({box[a + 3], k->Weltbox[a], k->Weltbox[a + 3]});
      }
      masse += KoerperMasse(*k);
    }
  }
  return masse;
}

float Stationssimulation::ErmittleMasse(Elementverweis e) {
  if (auto* k = KoerperVon(station_, e)) return KoerperMasse(*k);
  if (IstKomponente(e)) {
    float box[6] = {Unendlich, Unendlich, Unendlich, -Unendlich, -Unendlich, -Unendlich};
    return ErmittleAusdehnungUndMasse(KomponentenIndex(e), box);
  }
  return 0.0f;
}

float Stationssimulation::ErmittleMasseMitAnhang(Elementverweis e) {
  Beziehungen.GetAssociatedElements(e);
  float masse = 0.0f;
  const int n = std::min(Beziehungen.Assoziiertenanzahl, Beziehungen.Assoziiertenliste.Groesse());
  for (int i = 0; i < n; ++i)
    if (const Koerperdaten* k = KoerperVon(station_, Beziehungen.Assoziiertenliste[i])) masse += KoerperMasse(*k);
  return masse;
}

float Stationssimulation::Hoehe(Elementverweis e) {
  if (auto* k = KoerperVon(station_, e)) return std::fabs(k->Weltbox[4] - k->Weltbox[1]);
  if (IstKomponente(e)) {
    float box[6] = {Unendlich, Unendlich, Unendlich, -Unendlich, -Unendlich, -Unendlich};
    ErmittleAusdehnungUndMasse(KomponentenIndex(e), box);
    return box[4] > box[1] ? box[4] - box[1] : 0.0f;
  }
  return 0.0f;
}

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

bool Stationssimulation::PruefeKontakt(Elementverweis e, Elementverweis teil) {
  auto box = [&](Elementverweis x, float lo[3], float hi[3]) {
    if (auto* k = KoerperVon(station_, x)) {
      OrdneBox(k->Weltbox, lo, hi);
      return true;
    }
    if (IstKomponente(x)) {
      float b[6] = {Unendlich, Unendlich, Unendlich, -Unendlich, -Unendlich, -Unendlich};
      ErmittleAusdehnungUndMasse(KomponentenIndex(x), b);
      for (int i = 0; i < 3; ++i) lo[i] = b[i], hi[i] = b[i + 3];
      return b[3] >= b[0];
    }
    return false;
  };
  float alo[3], ahi[3], blo[3], bhi[3];
  if (!box(e, alo, ahi) || !box(teil, blo, bhi)) return false;
  float luecke = 0.0f;
  for (int i = 0; i < 3; ++i) luecke = std::max({luecke, blo[i] - ahi[i], alo[i] - bhi[i]});
  return luecke <= Kontaktabstand + 1.0f;
}

int Stationssimulation::Bandrichtung(const Koerperdaten& b) const {
  if (b.Bandlauf[0] && b.Bandlauf[1]) return 0;
  const int n = Eigenschaftszahl(b);
  for (int i = 0; i < n; ++i) {
    const Eigenschaft& p = b.Eigenschaften[i];
    if (p.Kategorie != KategorieAktor) continue;
    if ((p.Art == 16 || p.Art == 256) && b.Bandlauf[0]) return 1;
    if ((p.Art == 32 || p.Art == 1024) && b.Bandlauf[1]) return -1;
  }
  return 0;
}

void Stationssimulation::Neuzeichnen(Elementverweis e) {
  if (IstKoerper(e))
    Beziehungen.TransformiereKoerperInWelt(e);
  else
    Beziehungen.TransformiereKomponenteInWelt(KomponentenIndex(e));
  Beziehungen.TransformiereAssoziierteInWelt(e);
}

namespace {

bool IstBogenband(const Koerperdaten& b) { return b.Form == FormWort(2, 0); }

float Bogenmass(float grad) { return grad * 3.1415927f / 180.0f; }
float Gradmass(float bogen) { return bogen * 180.0f / 3.1415927f; }

// Horizontal unit vector from a to b; false for no horizontal distance.
bool Waagrecht(const D3DXVECTOR3& a, const D3DXVECTOR3& b, D3DXVECTOR3& u) {
  u = b - a;
  u.y = 0.0f;
  const float l = Laenge(u);
  if (!(l > 0.0f)) return false;
  u = u * (1.0f / l);
  return true;
}

float SichererArcus(float c) { return std::acos(std::clamp(c, -1.0f, 1.0f)); }

// Where a curved belt's line starts (forward from P3, backward from P4) at
// the element's height, in the world.
D3DXVECTOR3 Bogenstart(Elementbeziehungen& b, Koerperdaten& band, int richtung, float hoehe) {
  const float r = (band.Parameter[0] + band.Parameter[1]) * 0.5f;
  const float a = Bogenmass(richtung > 0 ? band.Parameter[3] : band.Parameter[4]);
  D3DXVECTOR3 p{std::cos(a) * r, hoehe, std::sin(a) * r};
  b.TransformierePunkteInWelt(band, &p, 1, MitBewegung);
  return p;
}

// The direction in the element's axes, normalised and scaled; false for none.
bool LokaleRichtung(const D3DXVECTOR3& d, const Einheitsvektoren& r, float faktor, float lokal[3]) {
  D3DXVECTOR3 o = InRahmen(d, r);
  const float l = Laenge(o);
  if (!(l > 0.0f)) return false;
  o = o * (faktor / l);
  lokal[0] = o.x, lokal[1] = o.y, lokal[2] = o.z;
  return true;
}

}  // namespace

void Stationssimulation::Bahnlage(Komponentendaten& e, const Einheitsvektoren& el1, const Einheitsvektoren& wb,
                                  float schritt) {
  // A component keeps its lateral pose: taken on its first belt frame,
  // given back when it passes its start position along the belt.
  float* werte[4] = {e.Position, e.Drehung, e.Versatz, e.Eigendrehung};
  if (!e.LaufposeGesetzt) {
    for (int i = 0; i < 4; ++i) e.Laufpose[2 * i] = werte[i][0], e.Laufpose[2 * i + 1] = werte[i][2];
    e.LaufposeGesetzt = 1;
    return;
  }
  const D3DXVECTOR3 a{e.Startlage[0] - el1.Ursprung.x, 0.0f, e.Startlage[2] - el1.Ursprung.z};
  const float l = Laenge(a);
  // An undefined angle (no distance) counts as cosine 0.
  const float cosinus = l > 0.0f ? Punkt(a, wb.X) / l : 0.0f;
  if (RundeEineStelle(cosinus) == 1.0f && schritt > l)
    for (int i = 0; i < 4; ++i) werte[i][0] = e.Laufpose[2 * i], werte[i][2] = e.Laufpose[2 * i + 1];
}

bool Stationssimulation::Foerderbeginn(Elementverweis e, int band, Foerderlage& l) {
  l.Band = Koerper(station_, band);
  if (!l.Band) return false;
  l.Richtung = Bandrichtung(*l.Band);
  return l.Richtung != 0 && Beziehungen.ErmittleEinheitsvektor(e, MitBewegung, l.Element) &&
         Beziehungen.ErmittleEinheitsvektor(e, OhneBewegung, l.Achsen) &&
         Beziehungen.ErmittleEinheitsvektor(band, MitBewegung, l.Bandrahmen);
}

void Stationssimulation::FoerdereAufBand(Elementverweis e, int band) {
  Foerderlage l;
  if (!Foerderbeginn(e, band, l)) return;
  Koerperdaten* b = l.Band;
  const int richtung = l.Richtung;
  const Einheitsvektoren &el1 = l.Element, &el0 = l.Achsen, &wb = l.Bandrahmen;
  SchiebenErlaubt = 0;
  const float schritt = Linearfaktor * Fuehrungsgeschwindigkeit * Fuehrungsfaktor;
  const D3DXVECTOR3 xb = wb.X;
  const float welt[3] = {xb.x * richtung, xb.y * richtung, xb.z * richtung};
  float lokal[3];
  if (IstBogenband(*b)) {
    const D3DXVECTOR3 p = Bogenstart(Beziehungen, *b, richtung, el1.Ursprung.y - wb.Ursprung.y);
    D3DXVECTOR3 u1, u2;
    const float r = Laenge(p - wb.Ursprung);
    if (schritt > 0.0f && r > 0.0f && Waagrecht(wb.Ursprung, el1.Ursprung, u1) && Waagrecht(wb.Ursprung, p, u2)) {
      const float theta = SichererArcus(Punkt(u1, u2)) + schritt / r;
      const D3DXVECTOR3 t = wb.Ursprung + DreheUmAchse(p - wb.Ursprung, wb.Y, richtung * theta);
      const D3DXVECTOR3 d = t - el1.Ursprung;
      if (LokaleRichtung(d, el0, 0.65f, lokal)) BewegeKoerperLinear(e, Laenge(d), welt, lokal);
      // The element turns with the belt, at most by the arc's sweep.
      const float bogen = std::fabs(b->Parameter[4] - b->Parameter[3]);
      const float winkel = richtung * std::min(bogen, Gradmass(theta));
      if (auto* k = KoerperVon(station_, e))
        k->Eigendrehung[1] = k->Gleitwinkel + winkel;
      else if (auto* c = KomponenteVon(station_, e))
        c->Eigendrehung[1] = c->Gleitwinkel + winkel;
      Neuzeichnen(e);
    }
  } else {
    const float p0 = b->Parameter[0];
    D3DXVECTOR3 a{-richtung * p0 * 0.5f, el1.Ursprung.y - wb.Ursprung.y, 0.0f};
    Beziehungen.TransformierePunkteInWelt(*b, &a, 1, MitBewegung);
    // The foot of the element's origin on the belt's line through a.
    const D3DXVECTOR3 f = a + xb * Punkt(el1.Ursprung - a, xb);
    const D3DXVECTOR3 v = (f - el1.Ursprung) + xb * (richtung * schritt);
    if (schritt > 0.0f && LokaleRichtung(v, el0, p0 <= 100.0f ? 0.25f : 1.0f, lokal))
      BewegeKoerperLinear(e, schritt, welt, lokal);
  }
  if (auto* c = KomponenteVon(station_, e)) Bahnlage(*c, el1, wb, schritt);
  SchiebenErlaubt = 1;
}

void Stationssimulation::FoerdereAusKurve(Elementverweis e, int band) {
  Foerderlage l;
  if (!Foerderbeginn(e, band, l) || !IstBogenband(*l.Band)) return;
  Koerperdaten* b = l.Band;
  const int richtung = l.Richtung;
  const Einheitsvektoren &el1 = l.Element, &el0 = l.Achsen, &wb = l.Bandrahmen;
  SchiebenErlaubt = 0;
  const D3DXVECTOR3 p = Bogenstart(Beziehungen, *b, richtung, el1.Ursprung.y - wb.Ursprung.y);
  const float bogen = richtung > 0 ? b->Parameter[4] - b->Parameter[3] : b->Parameter[3] - b->Parameter[4];
  D3DXVECTOR3 u1, u2;
  if (Waagrecht(wb.Ursprung, el1.Ursprung, u1) && Waagrecht(wb.Ursprung, p, u2) &&
      std::trunc(Gradmass(SichererArcus(Punkt(u1, u2)))) >= std::trunc(std::fabs(bogen)) - 20.0f) {
    // Within the last 20 degrees: put it at the exit, facing along it.
    const D3DXVECTOR3 ende = wb.Ursprung + DreheUmAchse(p - wb.Ursprung, wb.Y, Bogenmass(bogen));
    const D3DXVECTOR3 d = ende - el1.Ursprung;
    const float welt[3] = {wb.X.x * richtung, wb.X.y * richtung, wb.X.z * richtung};
    float lokal[3];
    if (LokaleRichtung(d, el0, 0.65f, lokal)) BewegeKoerperLinear(e, Laenge(d), welt, lokal);
    auto raste = [&](auto& x) {
      x.Gleitwinkel = RundeGanzzahl(RasteGleitwinkel(x.Gleitwinkel));
      x.Eigendrehung[1] = RundeGanzzahl(x.Gleitwinkel + bogen);
    };
    if (auto* k = KoerperVon(station_, e))
      raste(*k);
    else if (auto* c = KomponenteVon(station_, e))
      raste(*c);
    Neuzeichnen(e);
  }
  SchiebenErlaubt = 1;
}

void Stationssimulation::AktualisiereSimulation() {
  Stationsdaten* st = StationVon(station_);
  if (!st) return;
  Beziehungen.SetzeStation(station_);
  if (st->Koerperanzahl != letzteAnzahlen_[0] || st->Komponentenanzahl != letzteAnzahlen_[1]) {
    Beziehungen.ErzeugeBaseArray();
    letzteAnzahlen_[0] = st->Koerperanzahl;
    letzteAnzahlen_[1] = st->Komponentenanzahl;
  }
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
    const float ht = std::fabs(Hoehe(u.Teil));
    Beziehungen.TransformAssociatedElements(u.Teil, KeinVerweis);
    const Elementverweis neu = wechsel ? wechsel(station_, u.Teil, u.Partner) : KeinVerweis;
    if (neu == KeinVerweis) {
      // Not moved: it stays on the sink, which tries again next frame.
      if (Eigenschaft* p = EigenschaftVon(station_, u.Senke, u.Eigenschaft)) p->PosGrenzeGesetzt = u.Teil;
      continue;
    }
    const int ps = StationAusVerweis(u.Partner);
    const Elementverweis ziel = ElementAusVerweis(u.Partner);
    if (Eigenschaft* q = ErsteEigenschaftVon(ps, ziel)) q->PosGrenzeGesetzt = neu;
    Simulation(ps).LegeAuf(neu, ziel, ht);
    Beziehungen.SetzeStation(station_);
  }
  umzugsanzahl_ = 0;
  const int koerperNachher = KoerperzahlVon(station_);
  const int komponentenNachher = KomponentenzahlVon(station_);
  for (int i = 0; i < koerperNachher; ++i) Freigabe(st->Koerperliste[i], KoerperVerweis(i));
  for (int i = 0; i < komponentenNachher; ++i) Freigabe(st->Komponentenliste[i], KomponentenVerweis(i));
  letzterKlick_[0] = Klickelement;
  letzterKlick_[1] = Klickkomponente;
}

template <class E>
void Stationssimulation::Elementphase(E& e, Elementverweis ref) {
  Anwendungsdaten.Zustandsflags[Zustand::GJKErlaubt] = 1;
  FreiesElement(e, ref);
  const int n = Eigenschaftszahl(e);
  if (n <= 0) return;
  Einheitsvektoren w;
  if (!Beziehungen.ErmittleEinheitsvektor(ref, MitBewegung, w)) return;
  bewegt_ = false;
  for (int i = 0; i < n && i < Eigenschaftszahl(e); ++i) {
    Eigenschaft& p = e.Eigenschaften[i];
    int sps = 0;
    int aktiv = 0;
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
  if (bewegt_) {
    if (IstKoerper(ref))
      Beziehungen.TransformiereKoerperInWelt(ref);
    else
      Beziehungen.TransformiereKomponenteInWelt(KomponentenIndex(ref));
    Beziehungen.TransformiereAssoziierteInWelt(ref);
  }
}

template <class E>
void Stationssimulation::FreiesElement(E& e, Elementverweis ref) {
  if (Fallsperre || !(e.Flags & FlagFrei) || e.Mitgenommen || e.Gegriffen || e.Selektiert) return;
  if constexpr (std::is_same_v<E, Koerperdaten>) {
    if (e.Mutter != KeinVerweis) return;
  }
  if (e.Basis != KeinVerweis && IstFrei(station_, e.Basis)) return;
  Einheitsvektoren w;
  // The axes without its own travel give the direction of the fall; where
  // it is includes the travel (a pusher moves it through Versatz).
  Einheitsvektoren lage;
  if (!Beziehungen.ErmittleEinheitsvektor(ref, OhneBewegung, w) ||
      !Beziehungen.ErmittleEinheitsvektor(ref, MitBewegung, lage))
    return;
  D3DXVECTOR3 unten{0, 0, 0};
  const D3DXVECTOR3 achsen[3] = {w.X, w.Y, w.Z};
  for (int a = 0; a < 3; ++a) {
    const float y = RundeZweiStellen(achsen[a].y);
    D3DXVECTOR3 r{0, 0, 0};
    if (y == 1.0f) {
      (&r.x)[a] = -1.0f;
      unten = r;
    } else if (y == -1.0f) {
      (&r.x)[a] = 1.0f;
      unten = r;
    }
  }
  Stationsdaten& st = Stationstabelle[station_];
  const int stapel = std::clamp(st.Stapelanzahl, 0, st.Stapelliste.Groesse());
  for (int s = 0; s < stapel; ++s) {
    Stapel& p = st.Stapelliste[s];
    const int glieder = std::clamp(p.Gliederanzahl, 0, MaxStapelglieder);
    int m = -1;
    for (int g = 0; g < glieder; ++g)
      if (p.Glieder[g] == ref) m = g;
    if (m < 0) continue;
    if (p.Kennung == KeinVerweis && e.Basis != KeinVerweis) {
      const char* name = nullptr;
      if (auto* k = KoerperVon(station_, e.Basis))
        name = NameVon(*k);
      else if (auto* c = KomponenteVon(station_, e.Basis))
        name = NameVon(*c);
      Einheitsvektoren wb;
      if (name && std::strcmp(name, "AUFLAGE") == 0 && Beziehungen.ErmittleEinheitsvektor(e.Basis, MitBewegung, wb)) {
        p.Kennung = e.Basis;
        p.Grenzen[0] = wb.Ursprung.x, p.Grenzen[1] = wb.Ursprung.y, p.Grenzen[2] = wb.Ursprung.z;
      }
    }
    float dv[3] = {0, 0, 0};
    Einheitsvektoren ws;
    if (p.Kennung != KeinVerweis && Beziehungen.ErmittleEinheitsvektor(p.Kennung, MitBewegung, ws)) {
      dv[0] = RundeZweiStellen(ws.Ursprung.x - p.Grenzen[0]);
      dv[1] = RundeZweiStellen(ws.Ursprung.y - p.Grenzen[1]);
      dv[2] = RundeZweiStellen(ws.Ursprung.z - p.Grenzen[2]);
    }
    if (m == 0) {
      const float x = lage.Ursprung.x, z = lage.Ursprung.z;
      if (x < p.Grundflaeche[0] + dv[0] || z < p.Grundflaeche[1] + dv[2] || x > p.Grundflaeche[2] + dv[0] ||
          z > p.Grundflaeche[3] + dv[2]) {
        for (int g = 1; g < glieder; ++g) {
          p.Glieder[g - 1] = p.Glieder[g];
          std::memcpy(p.Abstaende[g - 1], p.Abstaende[g], sizeof p.Abstaende[g]);
        }
        p.Glieder[glieder - 1] = KeinVerweis;
        for (float& a : p.Abstaende[glieder - 1]) a = Unendlich;
        p.Gliederanzahl = glieder - 1;
      }
    } else {
      const float u[3] = {unten.x, unten.y, unten.z};
      for (int c = 0; c < 3; ++c)
        e.Verschiebung[c] = (p.Abstaende[m][c] - (m * p.Teilung + p.Fusspunkt[c])) * u[c] + dv[c];
      unten = {0, 0, 0};
    }
    if (unten.x == 0.0f && unten.y == 0.0f && unten.z == 0.0f) break;
  }
  if (unten.x == 0.0f && unten.y == 0.0f && unten.z == 0.0f) {
    if (IstKoerper(ref))
      Beziehungen.TransformiereKoerperInWelt(ref);
    else
      Beziehungen.TransformiereKomponenteInWelt(KomponentenIndex(ref));
    return;
  }
  Mitnahmeerlaubt = 0;
  Anwendungsdaten.Zustandsflags[Zustand::GJKErlaubt] = 0;
  const float abwaerts[3] = {0.0f, -1.0f, 0.0f};
  const float lokal[3] = {unten.x, unten.y, unten.z};
  const bool bewegtVorher = bewegt_;
  const bool faellt = BewegeKoerperLinear(ref, Linearfaktor, abwaerts, lokal);
  bewegt_ = bewegtVorher;
  if (faellt) {
    const Elementverweis basis = e.Basis;
    if (basis != KeinVerweis) {
      Einheitsvektoren wb;
      Koerperdaten* bandkoerper = KoerperVon(station_, basis);
      const bool bandlage = bandkoerper && Beziehungen.ErmittleEinheitsvektor(basis, MitBewegung, wb);
      Umhaengen(ref, KeinVerweis);
      if (bandlage) KippeVomBand(e, ref, *bandkoerper, wb);
      SetzeQuelleSenkeTeil(ref, basis, 0);
    }
    Neuzeichnen(ref);
  } else {
    const float senkrecht[3] = {0.0f, -Unendlich, 0.0f};
    float frei = Unendlich;
    int unter = PruefeElementLinear(ref, senkrecht, frei, IstKomponente(ref) ? 1 : 0);
    bool weiter = unter >= 0 && frei <= Kontaktabstand + 1.0f;
    if (weiter) {
      const Elementverweis ut = Oberste(station_, unter);
      Einheitsvektoren wu;
      if ((IstFrei(station_, unter) || IstFrei(station_, ut)) &&
          Beziehungen.ErmittleEinheitsvektor(IstFrei(station_, unter) ? unter : ut, MitBewegung, wu) &&
          lage.Ursprung.y <= wu.Ursprung.y)
        weiter = false;
    }
    if (weiter) unter = Unterlage(ref, unter);
    if (weiter) {
      Koerperdaten* uk = Koerper(station_, unter);
      if (unter == e.Basis) {
        if ((uk->FuehrungPlusX || uk->FuehrungMinusX) && !e.FuehrenAngehalten) FoerdereAufBand(ref, unter);
      } else {
        const Eigenschaft* up = ErsteEigenschaft(*uk);
        if (!up || (up->Kategorie != KategorieTranslation && up->Kategorie != KategorieRotation)) {
          if (IstKoerper(e.Basis)) FoerdereAusKurve(ref, e.Basis);
          Umhaengen(ref, unter);
          SetzeQuelleSenkeTeil(ref, unter, 1);
          if (uk->FuehrungPlusX || uk->FuehrungMinusX) e.Gleitwinkel = e.Verdrehung[1];
        }
      }
    }
  }
  Mitnahmeerlaubt = 1;
  Anwendungsdaten.Zustandsflags[Zustand::GJKErlaubt] = 1;
}

namespace {
// Distance along the ray to the body's world mesh; false for a miss.
bool MeshTreffer(const Koerperdaten& k, const D3DXVECTOR3& ursprung, const D3DXVECTOR3& richtung, float& abstand) {
  ID3DXMesh* mesh = k.Render.Weltmesh.get();
  if (!mesh) return false;
  BOOL treffer = FALSE;
  float d = Unendlich;
  if (FAILED(D3DXIntersect(mesh, &ursprung, &richtung, &treffer, nullptr, nullptr, nullptr, &d, nullptr, nullptr)) ||
      !treffer)
    return false;
  abstand = d;
  return true;
}

bool IstBandart(const Eigenschaft* p) {
  return p && p->Kategorie == KategorieAktor && (p->Art == 16 || p->Art == 32 || p->Art == 256 || p->Art == 1024);
}
}  // namespace

int Stationssimulation::Unterlage(Elementverweis e, int unter) {
  Einheitsvektoren w;
  if (!Beziehungen.ErmittleEinheitsvektor(e, MitBewegung, w)) return unter;
  const D3DXVECTOR3 ab{0.0f, -1.0f, 0.0f};
  float d = Unendlich;
  if (const Koerperdaten* uk = Koerper(station_, unter); uk && MeshTreffer(*uk, w.Ursprung, ab, d)) return unter;
  // Straight down misses what holds it (it rests on an edge or a rail): a
  // belt beneath it carries it instead.
  const D3DXVECTOR3 o = IstKomponente(e) ? w.Ursprung + w.X * 2.0f : w.Ursprung;
  const int n = KoerperzahlVon(station_);
  for (int i = 0; i < n; ++i) {
    if (IstKoerper(e) && i == e) continue;
    Koerperdaten& k = Stationstabelle[station_].Koerperliste[i];
    if (!IstBandart(ErsteEigenschaft(k))) continue;
    if (MeshTreffer(k, o, ab, d) && d < Hoehe(i)) return i;
  }
  return unter;
}

float Stationssimulation::GroessteAusdehnung(Elementverweis e) {
  float box[6] = {Unendlich, Unendlich, Unendlich, -Unendlich, -Unendlich, -Unendlich};
  if (const Koerperdaten* k = KoerperVon(station_, e))
    std::memcpy(box, k->Weltbox, sizeof box);
  else if (IstKomponente(e))
    ErmittleAusdehnungUndMasse(KomponentenIndex(e), box);
  else
    return 0.0f;
  if (box[3] < box[0] && IstKomponente(e)) return 0.0f;
  return std::max({std::fabs(box[3] - box[0]), std::fabs(box[4] - box[1]), std::fabs(box[5] - box[2])});
}

template <class E>
void Stationssimulation::KippeVomBand(E& e, Elementverweis ref, Koerperdaten& band, const Einheitsvektoren& wb) {
  const Eigenschaft* bp = ErsteEigenschaft(band);
  if (!bp || bp->Kategorie != KategorieAktor || (bp->Art != 256 && bp->Art != 1024)) return;
  const float ende = bp->Art == 256 ? 1.0f : -1.0f;
  Einheitsvektoren w1, w0;
  if (!Beziehungen.ErmittleEinheitsvektor(ref, MitBewegung, w1) ||
      !Beziehungen.ErmittleEinheitsvektor(ref, OhneBewegung, w0))
    return;
  if (!IstBogenband(band)) {
    const float entlang = Punkt(w1.Ursprung - wb.Ursprung, wb.X);
    // Only a part going over the end the belt runs to tips; one pushed off
    // a side keeps its pose.
    if (ende * entlang < band.Parameter[0] * 0.5f) return;
    // Clear of the belt's end by half its largest edge and a little more.
    const float f = (GroessteAusdehnung(ref) + band.Parameter[0] + 1.0f) * 0.5f;
    const D3DXVECTOR3 o = InRahmen(wb.X * (ende * f - entlang), w0);
    e.Verschiebung[0] += RundeFuenfStellen(o.x);
    e.Verschiebung[1] += RundeFuenfStellen(o.y);
    e.Verschiebung[2] += RundeFuenfStellen(o.z);
  }
  // A quarter turn across the belt.
  const D3DXVECTOR3 ea[3] = {w0.X, w0.Y, w0.Z};
  bool gedreht = false;
  const float gx = RundeZweiStellen(wb.X.x), gz = RundeZweiStellen(wb.X.z);
  if (gx != 0.0f) {
    const float sg = (gx > 0 ? 1.0f : -1.0f) * ende;
    for (int a = 0; a < 3 && !gedreht; ++a) {
      const float z = RundeZweiStellen(ea[a].z);
      if (z == 1.0f)
        e.Verdrehung[a] += sg * 90.0f, gedreht = true;
      else if (z == -1.0f)
        e.Verdrehung[a] -= sg * 90.0f, gedreht = true;
    }
  }
  if (!gedreht && gz != 0.0f) {
    const float sg = (gz > 0 ? 1.0f : -1.0f) * ende;
    for (int a = 0; a < 3 && !gedreht; ++a) {
      const float x = RundeZweiStellen(ea[a].x);
      if (x == 1.0f)
        e.Verdrehung[a] -= sg * 90.0f, gedreht = true;
      else if (x == -1.0f)
        e.Verdrehung[a] += sg * 90.0f, gedreht = true;
    }
  }
}

template <class E>
int Stationssimulation::Ausloesung(E& e, Elementverweis ref, Eigenschaft& p, const Einheitsvektoren& w, int& sps) {
  sps = 0;
  const D3DXVECTOR3 richtungen[6] = {w.X, w.Y, w.Z, -w.X, -w.Y, -w.Z};
  const float ursprung[3] = {w.Ursprung.x, w.Ursprung.y, w.Ursprung.z};
  auto mitQuelle = [&](const Eigenschaft* q) {
    p.Laufverweis = q->Laufverweis;
    return p.Laufverweis == KeineKennung || LeseDigitalAusgang(p.Laufverweis) == 1 ? 1 : 0;
  };
  auto ersterStrahl = [&](float& d) {
    const float r[3] = {w.X.x, w.X.y, w.X.z};
    return Strahl(ref, r, ursprung, d, StrahlartAlle);
  };
  auto reichweite = [&]() {
    const Eigenschaft* erste = ErsteEigenschaft(e);
    return erste ? erste->NegGrenze : 0.0f;
  };
  switch (p.Ausloesung) {
    case 1:
      sps = 1;
      return LeseDigitalAusgang(p.Kennung);
    case 2:
      sps = 1;
      return LeseDigitalAusgang(p.Kennung) == 0 ? 1 : 0;
    case 3: {
      Kontaktmodus = 1;
      Abfrage().IgnoriereFreie = 1;
      int aktiv = 0;
      for (int r = 0; r < 6; ++r) {
        // Searched as far as the scene goes, not one step.
        const float schritt[3] = {richtungen[r].x * Unendlich, richtungen[r].y * Unendlich,
                                  richtungen[r].z * Unendlich};
        float frei = Unendlich;
        const int b = PruefeElementLinear(ref, schritt, frei, IstKomponente(ref) ? 1 : 0);
        Koerperdaten* hb = Koerper(station_, b);
        if (!hb) continue;
        const Eigenschaft* q = nullptr;
        if (hb->Spannung && frei <= 5.0f && (!(hb->Flags & FlagFrei) || r == 0)) q = ErsteEigenschaft(*hb);
        if (!q) {
          Komponentendaten* c = KomponenteVon(station_, Beziehungen.ErmittleMutter(b));
          if (c && c->Spannung && frei <= 5.0f && (!(c->Flags & FlagFrei) || r == 0)) q = ErsteEigenschaft(*c);
        }
        if (q) {
          aktiv = mitQuelle(q);
          break;
        }
      }
      Kontaktmodus = 0;
      Abfrage().IgnoriereFreie = 0;
      return aktiv;
    }
    case 4:
    case 5: {
      const bool infrarot = p.Ausloesung == 4;
      const int art = IstKomponente(ref) ? p.Ausloesung : (infrarot ? StrahlartAlle : StrahlartMagnet);
      for (int r = 0; r < 6; ++r) {
        const float richtung[3] = {richtungen[r].x, richtungen[r].y, richtungen[r].z};
        float d = Unendlich;
        const int b = Strahl(ref, richtung, ursprung, d, art);
        Koerperdaten* hb = Koerper(station_, b);
        if (!hb || d >= 150.0f) continue;
        const Eigenschaft* q = nullptr;
        const bool an = infrarot ? hb->Infrarot : hb->Magnetfeld;
        if (an && (!infrarot || !(hb->Flags & FlagFrei) || r == 0)) q = ErsteEigenschaft(*hb);
        if (!q) {
          Komponentendaten* c = KomponenteVon(station_, Beziehungen.ErmittleMutter(b));
          const bool can = c && (infrarot ? c->Infrarot : c->Magnetfeld);
          if (can && (!infrarot || !(c->Flags & FlagFrei) || r == 0)) q = ErsteEigenschaft(*c);
        }
        if (q) return mitQuelle(q);
      }
      return 0;
    }
    case 6:
      return 1;
    case 7:
    case 8:
    case 9: {
      float d = Unendlich;
      Koerperdaten* hb = Koerper(station_, ersterStrahl(d));
      if (!hb || d > reichweite()) return 0;
      if (p.Ausloesung == 8) return IstMetall(hb->Material) ? 1 : 0;
      if (p.Ausloesung == 9) return FarbeHell(hb->Farbe) ? 1 : 0;
      return 1;
    }
    case 10:
    case 11: {
      int z = 0;
      if (roboterSignale.Befehlszustand)
        z = roboterSignale.Befehlszustand(station_, Beziehungen.ErmittleMutter(ref), p.Kommentar) ? 1 : 0;
      return p.Ausloesung == 10 ? z : 1 - z;
    }
    default:
      return 0;
  }
}

template <class E>
void Stationssimulation::Achse(E& e, Elementverweis ref, Eigenschaft& p, int aktiv, const Einheitsvektoren& w) {
  const bool rotation = p.Kategorie == KategorieRotation;
  int achse = -1, richtung = 0;
  if (!Achsart(p.Art, achse, richtung)) return;
  float* werte = rotation ? e.Verdrehung : e.Verschiebung;
  float& v = werte[achse];
  if (richtung == 0) {
    if (p.Schritt != 0.0f) {
      v += p.Schritt;
      bewegt_ = true;
      p.Schritt = 0.0f;
    }
    return;
  }
  const D3DXVECTOR3 weltachsen[3] = {w.X, w.Y, w.Z};
  const float wa[3] = {weltachsen[achse].x, weltachsen[achse].y, weltachsen[achse].z};
  // Moves by d in the + direction (a negative d moves back).
  auto bewege = [&](float d) {
    if (rotation) return BewegeKoerperCircular(ref, d, achse, wa);
    const float sg = d < 0 ? -1.0f : 1.0f;
    const float welt[3] = {wa[0] * sg, wa[1] * sg, wa[2] * sg};
    float lokal[3] = {0, 0, 0};
    lokal[achse] = sg;
    return BewegeKoerperLinear(ref, std::fabs(d), welt, lokal);
  };
  const int k = p.Taktzahl < 1 ? 1 : p.Taktzahl;
  const float schritt = (rotation ? Rotationsfaktor : Linearfaktor) * p.Geschwindigkeit;
  auto takten = [&]() {
    if (!p.Laufzustand && p.Takten == 1) {
      p.Laufzustand = 1;
      p.Taktzahl = k + 1;
    }
  };
  const bool analog = p.Ausloesung == AusloesungAnalogerAusgangSPS;
  const bool zurueck = p.Rueckstellung == 2 && !analog;
  auto analogwert = [&]() { return LeseAnalogAusgang(p.Kennung); };
  if (!rotation) {
    if (richtung > 0) {
      if (aktiv) {
        float d = schritt;
        if (p.PosGrenzeGesetzt == 1 && v + d > k * p.PosGrenze) d = k * p.PosGrenze - v;
        if (d > 0) {
          if (!p.Laufzustand) bewege(d);
        } else {
          takten();
        }
      } else if (zurueck) {
        if (v > 0) {
          float d = schritt;
          if (v - d < p.NegGrenze) d = v - p.NegGrenze;
          if (d > 0) bewege(-d);
        }
      } else if (analog) {
        if (ErmittlePartner(p.Kennung) == KeineKennung) return;
        const float d = analogwert() * p.PosGrenze / 10.0f - v;
        if (RundeFuenfStellen(d) != 0.0f) bewege(d);
      } else {
        p.Laufzustand = 0;
      }
    } else {
      if (aktiv) {
        float d = schritt;
        if (p.NegGrenzeGesetzt == 1 && v - d < k * p.NegGrenze) d = v - k * p.NegGrenze;
        if (d > 0) {
          if (!p.Laufzustand) bewege(-d);
        } else {
          takten();
        }
      } else if (zurueck) {
        if (v < 0) {
          float d = schritt;
          if (v + d > p.PosGrenze) d = p.PosGrenze - v;
          if (d > 0) bewege(d);
        }
      } else if (analog) {
        if (ErmittlePartner(p.Kennung) == KeineKennung) return;
        const float d = v - analogwert() * p.NegGrenze / 10.0f;
        if (RundeFuenfStellen(d) != 0.0f) bewege(-d);
      } else {
        p.Laufzustand = 0;
      }
    }
    return;
  }
  if (richtung > 0) {  // clockwise: the angle falls
    if (aktiv) {
      float d = schritt;
      if (p.PosGrenzeGesetzt == 1) {
        p.PosGrenze = std::fabs(p.PosGrenze);
        if (v - d < -(k * p.PosGrenze)) d = v + k * p.PosGrenze;
      } else {
        v = std::fmod(v, 360.0f);
      }
      if (d != 0.0f) {
        if (!p.Laufzustand) bewege(-d);
      } else {
        takten();
      }
    } else if (zurueck) {
      if (v < 0) {
        float d = schritt;
        if (v + d > p.NegGrenze) d = p.NegGrenze - v;
        bewege(d);
      }
    } else if (analog) {
      if (ErmittlePartner(p.Kennung) == KeineKennung) return;
      const float d = analogwert() * p.PosGrenze / 10.0f + v;
      if (RundeFuenfStellen(d) != 0.0f) bewege(-d);
    } else {
      p.Laufzustand = 0;
    }
  } else {  // counter-clockwise: the angle rises
    if (aktiv) {
      float d = schritt;
      if (p.NegGrenzeGesetzt == 1) {
        if (v + d > k * p.NegGrenze) d = k * p.NegGrenze - v;
      } else {
        v = std::fmod(v, 360.0f);
      }
      if (d != 0.0f) {
        if (!p.Laufzustand) bewege(d);
      } else {
        takten();
      }
    } else if (zurueck) {
      if (v > 0) {
        float d = schritt;
        if (v - d < p.PosGrenze) d = v - p.PosGrenze;
        bewege(-d);
      }
    } else if (analog) {
      if (ErmittlePartner(p.Kennung) == KeineKennung) return;
      const float d = analogwert() * p.NegGrenze / 10.0f - v;
      if (RundeFuenfStellen(d) != 0.0f) bewege(d);
    } else {
      p.Laufzustand = 0;
    }
  }
}

template <class E>
void Stationssimulation::Aktor(E& e, Elementverweis ref, Eigenschaft& p, int aktiv, int sps,
                               const Einheitsvektoren& w) {
  constexpr bool komponente = std::is_same_v<E, Komponentendaten>;
  const float ursprung[3] = {w.Ursprung.x, w.Ursprung.y, w.Ursprung.z};
  auto bandlaenge = [&]() {
    if constexpr (komponente)
      return e.Ausdehnung[0];
    else
      return e.Parameter[0];
  };
  auto band = [&](int& flag, float sg) {
    float f = 1.0f;
    if (!aktiv) {
      if (p.Ausloesung != AusloesungAnalogerAusgangSPS) {
        flag = 0;
        return;
      }
      if (ErmittlePartner(p.Kennung) == KeineKennung) return;
      f = LeseAnalogAusgang(p.Kennung) / 10.0f;
      if (f <= 0.0f) {
        flag = 0;
        return;
      }
    }
    Fuehrungsfaktor = f;
    const float l = bandlaenge();
    if (l > 0.0f) {
      float& o = e.Bandtexturversatz;
      o += sg * Fuehrungsgeschwindigkeit * Linearfaktor * f / l;
      if (o < 0.0f) o += 1.0f;
      if (o > 1.0f) o -= 1.0f;
    }
    flag = 1;
  };
  switch (p.Art) {
    case 1:
      e.Spannung = aktiv;
      break;
    case 2:
      if constexpr (komponente) {
        if (aktiv && !e.Leuchtet)
          SetzeZustandsanzeige(ref, 1, 4.0f);
        else if (!aktiv && e.Leuchtet)
          SetzeZustandsanzeige(ref, 0, 0.0f);
      } else {
        e.Leuchtet = aktiv;
        e.Leuchtstaerke = aktiv ? 4.0f : 0.0f;
      }
      break;
    case 4:
      e.Infrarot = aktiv;
      break;
    case 8:
      e.Magnetfeld = aktiv;
      break;
    case 128:
      e.FuehrenAngehalten = aktiv;
      break;
    case 16:
    case 256:
      band(e.FuehrungPlusX, -1.0f);
      break;
    case 32:
    case 1024:
      band(e.FuehrungMinusX, 1.0f);
      break;
    case 64: {
      if (!aktiv) {
        e.Saugen = 0;
        break;
      }
      const float h = Hoehe(ref);
      const float r[3] = {-w.Y.x, -w.Y.y, -w.Y.z};
      float d = Unendlich;
      const int b = Strahl(ref, r, ursprung, d, StrahlartAlle);
      const float reichweite = h * 0.5f + Kontaktabstand + 1.0f;
      if (Koerperdaten* hb = Koerper(station_, b)) {
        if ((hb->Flags & FlagFrei) && d <= reichweite && !hb->Gegriffen) {
          hb->Gegriffen = 1;
          Umhaengen(b, ref);
          bewegt_ = true;
        } else {
          const Elementverweis t = Beziehungen.ErmittleMutter(b);
          Komponentendaten* c = KomponenteVon(station_, t);
          if (c && (c->Flags & FlagFrei) && d <= reichweite && !c->Gegriffen) {
            c->Gegriffen = 1;
            Umhaengen(t, ref);
            bewegt_ = true;
          }
        }
      }
      e.Saugen = 1;
      break;
    }
    case 512:
      if constexpr (komponente) {
        if (aktiv) {
          if (Dimmwert < 2.0f) Dimmwert += 0.01f;
          SetzeZustandsanzeige(ref, 1, Dimmwert);
          e.Dimmerrampe = 1.0f;
        } else {
          const float wert = LeseAnalogAusgang(p.Kennung) / 5.0f;
          Dimmwert = wert;
          if (wert <= 0.0f) {
            SetzeZustandsanzeige(ref, 0, 0.0f);
            Dimmwert = 0.0f;
            e.Dimmerrampe = 0.0f;
          } else if (e.Dimmerrampe == 0.0f) {
            SetzeZustandsanzeige(ref, 1, wert);
          } else {
            Dimmwert = wert - 0.01f;
            SetzeZustandsanzeige(ref, 1, Dimmwert);
          }
        }
      } else {
        if (aktiv) {
          if (e.Leuchtstaerke < 2.0f) e.Leuchtstaerke = std::min(2.0f, e.Leuchtstaerke + 0.01f);
          e.Dimmerrampe = 1.0f;
        } else if (e.Dimmerrampe == 1.0f && e.Leuchtstaerke > 0.0f) {
          e.Leuchtstaerke = std::max(0.0f, e.Leuchtstaerke - 0.01f);
        } else {
          e.Leuchtstaerke = LeseAnalogAusgang(p.Kennung) / 5.0f;
          e.Dimmerrampe = 0.0f;
        }
      }
      break;
    case 2048:
    case 8192: {
      if (!aktiv) break;
      int start = 0, laenge = 0;
      if (!LeseRFIDBereich(p.Kommentar, start, laenge)) break;
      SpsSpeicher& sp = SpsSpeicherTabelle[station_];
      const bool lesen = p.Art == 8192;
      const float r[3] = {w.X.x, w.X.y, w.X.z};
      if (lesen) {
        sp.Daten.PE[start] = 0xFF;
        if (start + 1 < SpsGroessePE) sp.Daten.PE[start + 1] = 0xFF;
      }
      float d = Unendlich;
      Koerperdaten* hb = Koerper(station_, Strahl(ref, r, ursprung, d, StrahlartAlle));
      if (!hb) break;
      auto medium = [&](auto& traeger) {
        const int n = Eigenschaftszahl(traeger);
        for (int i = 0; i < n; ++i) {
          const Eigenschaft& q = traeger.Eigenschaften[i];
          if (q.Kategorie != KategorieAktor || q.Art != ArtRFIDMedium) continue;
          if (lesen) {
            std::memcpy(sp.Daten.PE + start, traeger.Text, static_cast<std::size_t>(laenge));
          } else {
            std::memcpy(traeger.Text, sp.Daten.PA + start, static_cast<std::size_t>(laenge));
            traeger.Text[ElementtextLaenge - 1] = 0;
          }
        }
      };
      if (Eigenschaftszahl(*hb) > 0)
        medium(*hb);
      else if (Komponentendaten* c = KomponenteVon(station_, Beziehungen.ErmittleMutter(hb->Index)))
        medium(*c);
      break;
    }
    default:
      break;
  }
  if (aktiv && sps && (p.Art == 1 || p.Art == 2 || p.Art == 4 || p.Art == 8 || p.Art == 128)) p.Laufverweis = p.Kennung;
}

template <class E>
void Stationssimulation::Sensor(E& e, Elementverweis ref, Eigenschaft& p, const Einheitsvektoren& w) {
  constexpr bool komponente = std::is_same_v<E, Komponentendaten>;
  const float ursprung[3] = {w.Ursprung.x, w.Ursprung.y, w.Ursprung.z};
  const float rx[3] = {w.X.x, w.X.y, w.X.z};
  float d = Unendlich;
  auto strahl = [&](int art) { return Koerper(station_, Strahl(ref, rx, ursprung, d, art)); };
  auto obersteKomponente = [&](Koerperdaten* hb) {
    return hb ? KomponenteVon(station_, Beziehungen.ErmittleMutter(hb->Index)) : nullptr;
  };
  const float reichweite = p.NegGrenze;
  switch (p.Art) {
    case 1: {
      Koerperdaten* hb = strahl(StrahlartAlle);
      Komponentendaten* c = obersteKomponente(hb);
      SchreibeErgebnis(p, hb && d <= Kontaktabstand && (hb->Spannung || (c && c->Spannung)));
      break;
    }
    case 8: {
      Koerperdaten* hb = strahl(StrahlartAlle);
      SchreibeErgebnis(p, hb && IstMetall(hb->Material) && d <= reichweite);
      break;
    }
    case 16: {
      Koerperdaten* hb = strahl(StrahlartAlle);
      SchreibeErgebnis(p, hb && d <= reichweite);
      break;
    }
    case 32: {
      Koerperdaten* hb = strahl(StrahlartAlle);
      SchreibeErgebnis(p, hb && FarbeHell(hb->Farbe) && d <= reichweite);
      break;
    }
    case 64:
    case 128: {
      const bool infrarot = p.Art == 64;
      Koerperdaten* hb = strahl(infrarot || komponente ? StrahlartAlle : StrahlartMagnet);
      Komponentendaten* c = obersteKomponente(hb);
      const bool an =
          hb && ((infrarot ? hb->Infrarot : hb->Magnetfeld) || (c && (infrarot ? c->Infrarot : c->Magnetfeld)));
      SchreibeErgebnis(p, an && d <= reichweite);
      break;
    }
    case 4:
    case 256: {
      const bool gedrueckt = komponente ? Klickkomponente == KomponentenIndex(ref) : Klickelement == ref;
      const bool neu = komponente ? letzterKlick_[1] != Klickkomponente : letzterKlick_[0] != Klickelement;
      const bool linear = p.PosGrenzeGesetzt == 1;
      float& stellung = linear ? e.Verschiebung[1] : e.Verdrehung[1];
      const float wy[3] = {w.Y.x, w.Y.y, w.Y.z};
      auto druecken = [&]() {
        if (linear) {
          const float lokal[3] = {0, 1, 0};
          BewegeKoerperLinear(ref, p.PosGrenze, wy, lokal);
        } else {
          BewegeKoerperCircular(ref, p.PosGrenze, 1, wy);
        }
      };
      auto loesen = [&]() {
        if (linear) {
          const float welt[3] = {-wy[0], -wy[1], -wy[2]};
          const float lokal[3] = {0, -1, 0};
          BewegeKoerperLinear(ref, p.PosGrenze, welt, lokal);
        } else {
          BewegeKoerperCircular(ref, -p.PosGrenze, 1, wy);
        }
        stellung = 0.0f;
        bewegt_ = true;
      };
      if (p.Art == 4) {
        if (gedrueckt) {
          SchreibeErgebnis(p, 1);
          if (stellung == 0.0f) druecken();
        } else if (!Leertaste) {
          SchreibeErgebnis(p, 0);
          if (stellung != 0.0f) loesen();
        }
      } else if (!gedrueckt || !neu) {
        // One click toggles once: a press held over several frames counts only in its first.
        SchreibeErgebnis(p, stellung != 0.0f);
      } else if (stellung == 0.0f) {
        SchreibeErgebnis(p, 1);
        druecken();
      } else {
        SchreibeErgebnis(p, 0);
        loesen();
      }
      break;
    }
    case 2: {
      strahl(StrahlartAlle);
      float v = 10.0f;
      if (d >= Kontaktabstand && d <= reichweite && reichweite > 0.0f) v = d / reichweite * 10.0f;
      SchreibeAnalogErgebnis(p, v);
      break;
    }
    case 512: {
      const float m = ErmittleMasseMitAnhang(ref);
      SchreibeAnalogErgebnis(p, m <= reichweite && reichweite > 0.0f ? m / reichweite * 10.0f : 10.0f);
      break;
    }
    case 1024: {
      Koerperdaten* hb = strahl(StrahlartAlle);
      float v = 10.0f;
      if (hb && d <= reichweite) {
        if (hb->Material == 0)
          v = 0.0f;
        else if (hb->Material == 1)
          v = 3.5f;
        else if (hb->Material == 2)
          v = 2.9f;
      }
      SchreibeAnalogErgebnis(p, v);
      break;
    }
    case 2048:
      SchreibeAnalogErgebnis(p, LeseAchswertLinear(e));
      break;
    case 4096:
      SchreibeAnalogErgebnis(p, LeseAchswertRotation(e));
      break;
    case 8192: {
      Koerperdaten* hb = strahl(StrahlartAlle);
      // A lit lamp would read 20 V; the input range ends at 10 V.
      if (hb && d <= reichweite) SchreibeAnalogErgebnis(p, std::clamp(hb->Leuchtstaerke * 5.0f, 0.0f, 10.0f));
      break;
    }
    default:
      break;
  }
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

template <class E>
void Stationssimulation::Freigabe(E& e, Elementverweis ref) {
  auto loese = [&]() {
    Umhaengen(ref, KeinVerweis);
    e.Basis = KeinVerweis;
  };
  if (e.Mitgenommen) {
    if (e.Mitnehmer == KeinVerweis) {
      e.Mitgenommen = 0;
      loese();
    } else if (e.Basis != e.Mitnehmer) {
      Umhaengen(ref, e.Mitnehmer);
    }
  }
  if (e.Gegriffen && e.Basis != KeinVerweis) {
    int saugt = 0;
    if (auto* k = KoerperVon(station_, e.Basis))
      saugt = k->Saugen;
    else if (auto* c = KomponenteVon(station_, e.Basis))
      saugt = c->Saugen;
    if (!saugt) {
      e.Gegriffen = 0;
      loese();
    }
  }
  if (e.Mitgenommen && e.Mitnehmer != KeinVerweis) {
    Komponentendaten* t = KomponenteVon(station_, e.Mitnehmer);
    if (!t) return;
    const int n = std::min(t->Mitgliederanzahl, t->Mitglieder.Groesse());
    for (int i = 0; i < n; ++i) {
      Eigenschaft* q = ErsteEigenschaftVon(station_, t->Mitglieder[i]);
      if (!q) continue;
      int an = -1;
      switch (q->Ausloesung) {
        case 1:
          an = LeseDigitalAusgang(q->Kennung);
          break;
        case 2:
          an = LeseDigitalAusgang(q->Kennung) == 0;
          break;
        case 10:
        case 11: {
          int z = 0;
          if (roboterSignale.Befehlszustand)
            z = roboterSignale.Befehlszustand(station_, Beziehungen.ErmittleMutter(t->Mitglieder[i]), q->Kommentar);
          an = q->Ausloesung == 10 ? (z ? 1 : 0) : (z ? 0 : 1);
          break;
        }
        default:
          break;
      }
      if (an != 0) continue;
      t->HaeltFest = 0;
      e.Mitnehmer = KeinVerweis;
      e.Mitgenommen = 0;
      loese();
      break;
    }
  }
}

void Stationssimulation::SetzeZustandsanzeige(Elementverweis komponente, int anzeige, float wert) {
  Komponentendaten* c = KomponenteVon(station_, komponente);
  if (!c || schiebetiefe_ >= Kettengrenze) return;
  c->Zustandsanzeige = anzeige;
  c->Zustandswerte[0] = wert;
  const int n = std::min(c->Mitgliederanzahl, c->Mitglieder.Groesse());
  for (int i = 0; i < n; ++i) {
    const Elementverweis m = c->Mitglieder[i];
    if (auto* k = KoerperVon(station_, m)) {
      k->Zustandsanzeige = anzeige;
      k->Zustandswerte[0] = wert;
    } else if (IstKomponente(m) && m != komponente) {
      ++schiebetiefe_;
      SetzeZustandsanzeige(m, anzeige, wert);
      --schiebetiefe_;
    }
  }
}

// ---- per-station table --------------------------------------------------------------------

namespace {
std::unique_ptr<Stationssimulation> simulationen[MaxStationen];
}

Stationssimulation& Simulation(int station) {
  const int s = std::clamp(station, 0, MaxStationen - 1);
  if (!simulationen[s]) simulationen[s] = std::make_unique<Stationssimulation>(s);
  return *simulationen[s];
}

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
const bool simulationenGemeldet = MeldeRuecksetzer([] { SetzeSimulationenZurueck(); });
}
