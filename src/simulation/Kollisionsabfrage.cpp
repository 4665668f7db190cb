/*
 * Answers how far a body can move before it meets another and what a ray hits, in two
 * interchangeable ways. Boxkollision works on the world boxes in the station's body list,
 * returning the index of the nearest hit or -1 and writing Unendlich as the distance for a miss.
 * Szenenkollision hands the query to its Erkennung object: it passes on the current settings
 * first, then starts the check, and for motions reads FreeValue only after CheckMotion has run.
 */
#include "scene3d/D3DrawSystem.h"
#include "simulation/Schritthilfen.h"
#include "simulation/Stationssimulation.h"

using namespace schritt;

namespace {
// The collision settings of the application state: the "Kollision" dialog
// and the project's values take effect on the next query.
void Einstellen(CCollisionDetection& k, int station) {
  k.Station = station;
  k.SetzeParameter(Kollisionseinstellungen{Anwendungsdaten.LinearAllgemeinEpsilon, Anwendungsdaten.LinearBasicBary,
                                           Anwendungsdaten.LinearErweitertEpsilon});
}
}  // namespace

// Sweeps the body's box along the direction of the step and intersects the time spans in which it
// overlaps another box on each axis. The step's length is only used to normalise, so frei may be
// larger than the step. A zero step has no direction and reports a miss.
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
    float blo[3], bhi[3];
    OrdneBox(b.Weltbox, blo, bhi);
    float ein = -Unendlich, aus = Unendlich;
    bool moeglich = true;
    for (int a = 0; a < 3 && moeglich; ++a) {
      if (std::fabs(u[a]) < 1e-6f) {
        moeglich = mlo[a] < bhi[a] - eps && mhi[a] > blo[a] + eps;
        continue;
      }
      // Entry and exit distance on this axis: moving towards +X with a box from 0 to 10 against
      // one from 15 to 25 gives 5 and 25. The latest entry and the earliest exit over the axes
      // count.
      const float t0 = u[a] > 0 ? (blo[a] - mhi[a]) / u[a] : (bhi[a] - mlo[a]) / u[a];
      const float t1 = u[a] > 0 ? (bhi[a] - mlo[a]) / u[a] : (blo[a] - mhi[a]) / u[a];
      ein = std::max(ein, t0);
      aus = std::min(aus, t1);
    }
    // Boxes that already overlap do not hold each other.
    if (!moeglich || ein >= aus || ein < -eps) continue;
    // ein can be as low as -eps here, so a tiny overlap counts as contact at distance 0.
    const float d = std::max(0.0f, ein);
    if (d < frei) {
      frei = d;
      treffer = i;
    }
  }
  return treffer;
}

// Turns are never blocked by the box test.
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
    // Starting at 0 gives distance 0 for an origin inside a box and rules out boxes behind it,
    // whose exit is negative. Distances are multiples of richtung's length, which is not
    // normalised here.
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
  Einstellen(Erkennung, station);
  Erkennung.IgnoreFreeBodies = IgnoriereFreie;
  const int b = Erkennung.CheckMotion(KoerperVerweis(koerper), filter, schritt, keineAchse);
  frei = Erkennung.FreeValue;
  return b;
}

int Szenenkollision::PruefeCircular(int station, int koerper, const float achse[3], float& frei, int filter) {
  static constexpr float keinSchritt[3] = {0.0f, 0.0f, 0.0f};
  Einstellen(Erkennung, station);
  Erkennung.IgnoreFreeBodies = IgnoriereFreie;
  Erkennung.PivotInBodyAxes = DrehpunktInKoerperachsen;
  const int b = Erkennung.CheckMotion(KoerperVerweis(koerper), filter, keinSchritt, achse);
  // Erkennung is kept between queries, so the pivot setting is put back to 1 for the next one.
  Erkennung.PivotInBodyAxes = 1;
  frei = Erkennung.FreeValue;
  return b;
}

int Szenenkollision::RayCast(int station, int quelle, const float richtung[3], const float ursprung[3], float& abstand,
                             int art) {
  Einstellen(Erkennung, station);
  // Unfiltered: a sensor sees the bodies of its own component (a barrier's sender).
  return Erkennung.RayCastBodies(quelle, 0, richtung, ursprung, abstand, art);
}
