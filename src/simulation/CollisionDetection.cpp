/*
 * Gives the collision tests bounded access to a station's bodies and decides which motion test
 * runs, which elements count as one assembly, and where a shape's centre lies. CheckMotion resets
 * FreeValue, turns away elements flagged as never colliding and hands over to the linear or the
 * circular test. Station selects the bodies for the member functions, so it must be set before
 * they are called. BodyCentre and IsConvexShape both branch on the family and variant packed into
 * a body's Form.
 */
#include "simulation/CollisionDetection.h"

#include <algorithm>
#include <cmath>

#include "model/Globals.h"
#include "scene3d/D3DrawSystem.h"

Koerperdaten* KollisionsKoerper(int station, int index) { return Koerper(station, index); }

int Koerperzahl(int station) {
  if (!StationGueltig(station)) return 0;
  const Stationsdaten& s = Stationstabelle[station];
  // The stored count and the list's size can differ, so the smaller one bounds the loops: a count
  // of 12 over a list of 10 gives 10, a negative count gives 0.
  return std::clamp(std::min(s.Koerperanzahl, s.Koerperliste.Groesse()), 0, MaxKoerper);
}

Koerperdaten* Koerperfeld(int station, int& anzahl) {
  anzahl = Koerperzahl(station);
  if (anzahl == 0) return nullptr;
  return Stationstabelle[station].Koerperliste.get();
}

void Weltbox(const Koerperdaten& k, D3DXVECTOR3& lo, D3DXVECTOR3& hi) {
  const float* b = k.Weltbox;
  // The two stored corners may come in either order on each axis: x values 5 and 2 become lo.x = 2
  // and hi.x = 5.
  lo = {std::min(b[0], b[3]), std::min(b[1], b[4]), std::min(b[2], b[5])};
  hi = {std::max(b[0], b[3]), std::max(b[1], b[4]), std::max(b[2], b[5])};
}

Axes Weltachsen(const Koerperdaten& k) {
  const float* a = k.Weltachsen;
  return {{{a[0], a[1], a[2]}, {a[3], a[4], a[5]}, {a[6], a[7], a[8]}}};
}

int Eckenanzahl(const Koerperdaten& k) {
  const Renderdaten& r = k.Render;
  if (!r.Welteckpunkte) return 0;
  return std::clamp(r.Welteckpunktanzahl, 0, r.Welteckpunkte.Groesse());
}

CCollisionDetection::CCollisionDetection() = default;

// The three tolerances are zero until this has run.
void CCollisionDetection::SetzeParameter(const Kollisionseinstellungen& p) {
  GeneralEpsilon = p.AllgemeinEpsilon;
  BaryEpsilon = p.BaryEpsilon;
  ConvexEpsilon = p.KonvexEpsilon;
}

int CCollisionDetection::CheckMotion(Elementverweis element, int filter, const float step[3], const float axis[3]) {
  // Reset before the early returns below, so a rejected element leaves Unendlich and not the value
  // of the previous test.
  FreeValue = Unendlich;
  if (element != KeinVerweis) {
    if (IstKomponente(element)) {
      const Komponentendaten* c = Komponente(Station, KomponentenIndex(element));
      if (c != nullptr && (c->Flags & FlagKollidiertNie) != 0) return -1;
    } else {
      const Koerperdaten* k = KollisionsKoerper(Station, element);
      if (k != nullptr && (k->Flags & FlagKollidiertNie) != 0) return -1;
    }
  }
  const bool keinSchritt = step[0] == 0.0f && step[1] == 0.0f && step[2] == 0.0f;
  const bool keineAchse = axis[0] == 0.0f && axis[1] == 0.0f && axis[2] == 0.0f;
  // Only body indices reach the two tests; a component reference names no body.
  const int koerper = IstKomponente(element) ? -1 : element;
  // A zero step goes to the turning test even when the axis is zero too; the linear test therefore
  // always gets a non-zero step.
  if (keinSchritt) return CheckCircularMotion(koerper, filter, axis);
  if (keineAchse) return CheckLinearMotion(koerper, filter, step);
  return -1;
}

// Climbs the owners to the outermost component. An element without an owner, or one that cannot be
// found, is returned unchanged, so a loose body is its own top.
Elementverweis CCollisionDetection::TopComponent(Elementverweis element) const {
  if (element == KeinVerweis) return KeinVerweis;
  Elementverweis oben = element;
  Elementverweis mutter;
  if (IstKomponente(element)) {
    const Komponentendaten* c = Komponente(Station, KomponentenIndex(element));
    if (c == nullptr) return element;
    mutter = c->Mutter;
  } else {
    const Koerperdaten* k = KollisionsKoerper(Station, element);
    if (k == nullptr) return element;
    mutter = k->Mutter;
  }
  // At most one step per component, so a loop among the owners ends the walk.
  for (int schritt = 0; mutter != KeinVerweis && schritt <= MaxKomponenten; ++schritt) {
    // An owner may be stored as a component reference or as a plain index; both lead to the same
    // component, and the result is always put back into reference form so that tops compare equal.
    const int index = IstKomponente(mutter) ? KomponentenIndex(mutter) : mutter;
    const Komponentendaten* c = Komponente(Station, index);
    if (c == nullptr) break;
    oben = KomponentenVerweis(index);
    mutter = c->Mutter;
  }
  return oben;
}

// Elements under the same top component move as one assembly and are kept from colliding. Equal
// indices give true, so leaving out the mover itself is not done here.
bool CCollisionDetection::MayCollide(int a, int b) const {
  if (a == b) return true;
  return TopComponent(a) != TopComponent(b);
}

namespace {

D3DXVECTOR3 Mitte(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return (a + b) * 0.5f; }

}  // namespace

// Picks the centre from world corners whose midpoint depends on the shape's corner order; a change
// in how a shape lists its corners must be matched here. A missing body gives the origin.
D3DXVECTOR3 CCollisionDetection::BodyCentre(int body) const {
  const Koerperdaten* k = KollisionsKoerper(Station, body);
  if (k == nullptr) return {0.0f, 0.0f, 0.0f};
  D3DXVECTOR3 lo, hi;
  Weltbox(*k, lo, hi);
  const D3DXVECTOR3 boxmitte = Mitte(lo, hi);
  const int n = Eckenanzahl(*k);
  const Feld<D3DXVECTOR3>& e = k->Render.Welteckpunkte;
  // Two corners, or the box centre when the list does not reach them.
  auto paar = [&](int i, int j) { return (i >= 0 && j >= 0 && i < n && j < n) ? Mitte(e[i], e[j]) : boxmitte; };
  const int last = n - 1;
  const std::uint32_t f = Familie(*k), v = Variante(*k);
  switch (f) {
    case 0:
      switch (v) {
        case 0:
          return paar(0, 7);
        case 1:
        case 5:
          // The last two entries of the list are averaged: with 34 corners these are 32 and 33.
          return paar(last - 1, last);
        case 6:
          // The same index twice yields that corner itself, still with the bounds check of paar.
          return paar(last, last);
        case 7: {
          // The torus' own origin: corner 0 less its body coordinates along the world axes.
          const Renderdaten& r = k->Render;
          if (n < 1 || !r.Eckpunkte || r.Eckpunktanzahl < 1) return boxmitte;
          const Axes a = Weltachsen(*k);
          const D3DXVECTOR3& m = r.Eckpunkte[0];
          // With unrotated axes, a world corner (110,50,0) whose body coordinates are (10,0,0)
          // gives (100,50,0).
          return e[0] - (m.x * a.a[0] + m.y * a.a[1] + m.z * a.a[2]);
        }
        default:
          return boxmitte;
      }
    case 1:
      return v <= 6 ? paar(0, 7) : boxmitte;
    case 2:
      switch (v) {
        case 0:
          return paar(last - 3, last - 2);
        case 1:
          return paar(3, 5);
        case 2:
        case 3:
          return paar(last - 1, last);
        default:
          return boxmitte;
      }
    case 3:
      switch (v) {
        case 0:
          if (n < 11) return boxmitte;
          // Corner 10 is first shifted by the edge from corner 0 to corner 2, then averaged with
          // corner 5; the check above covers the highest index used.
          return Mitte(e[5], e[10] + e[2] - e[0]);
        case 1:
          return paar(7, 15);
        case 2:
          return paar(3, 13);
        case 3:
          return paar(7, 19);
        default:
          return boxmitte;
      }
    case 4:
      if (v == 0) return paar(last - 1, last);
      if (v == 1) return paar(0, 7);
      return boxmitte;
    default:
      return boxmitte;
  }
}

// Unlisted shapes and missing bodies count as not convex.
bool CCollisionDetection::IsConvexShape(int body) const {
  const Koerperdaten* k = KollisionsKoerper(Station, body);
  if (k == nullptr) return false;
  const float* p = k->Parameter;
  const std::uint32_t f = Familie(*k), v = Variante(*k);
  switch (f) {
    case 0:
      switch (v) {
        case 0:
        case 2:
        case 3:
        case 4:
          return true;
        case 1:
        case 5:
          // Only a full turn is convex here, compared exactly: 0 to 360 and -180 to 180 pass, 0 to
          // 359 does not.
          return std::fabs(p[2] - p[3]) == 360.0f;
        case 6:
          // Both angle ranges must span the full 360 degrees.
          return std::fabs(p[1] - p[2]) == 360.0f && std::fabs(p[3] - p[4]) == 360.0f;
        default:
          return false;
      }
    case 1:
      return v <= 8;
    case 4:
      return v == 1;
    default:
      return false;
  }
}
