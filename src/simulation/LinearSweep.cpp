// The linear half of the motion test: a box filter over the station, a
// closed form for two free aligned bodies of one size, and the mesh method
// that casts rays between the facing corner points of the two bodies.

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/Globals.h"
#include "simulation/Breitphase.h"
#include "simulation/CollisionDetection.h"
#include "simulation/SweepSupport.h"

namespace {

// True when the component or body behind the reference carries FlagFrei. A reference that resolves
// to nothing counts as not free, so CheckLinearMotion then takes the mesh method.
bool Frei(int station, Elementverweis oben) {
  if (IstKomponente(oben)) {
    const Komponentendaten* c = Komponente(station, KomponentenIndex(oben));
    return c != nullptr && (c->Flags & FlagFrei) != 0;
  }
  const Koerperdaten* k = KollisionsKoerper(station, oben);
  return k != nullptr && (k->Flags & FlagFrei) != 0;
}

// The first world axis of the body that lies exactly along u, or -1.
int AusgerichteteAchse(const Koerperdaten& k, const D3DXVECTOR3& u) {
  const Axes a = Weltachsen(k);
  for (int i = 0; i < 3; ++i)
    if (std::fabs(Dot(a.a[i], u)) == 1.0f) return i;
  return -1;
}

// Interval of the body's world corners (or, without corners, its world box) along u.
void Projektion(const Koerperdaten& k, const D3DXVECTOR3& u, float& lo, float& hi) {
  const int n = Eckenanzahl(k);
  lo = std::numeric_limits<float>::max();
  hi = -lo;
  if (n == 0) {
    D3DXVECTOR3 a, b;
    Weltbox(k, a, b);
    const D3DXVECTOR3 c = (a + b) * 0.5f, e = (b - a) * 0.5f;
    // Half the length of the box's shadow on u: each half edge counts with the size of its share
    // in u. Half edges 3, 4, 0 and u = (0.6, 0.8, 0) give 1.8 + 3.2 = 5.
    const float r = std::fabs(e.x * u.x) + std::fabs(e.y * u.y) + std::fabs(e.z * u.z);
    lo = Dot(c, u) - r;
    hi = Dot(c, u) + r;
    return;
  }
  for (int i = 0; i < n; ++i) {
    const float s = Dot(k.Render.Welteckpunkte[i], u);
    lo = std::min(lo, s);
    hi = std::max(hi, s);
  }
}

// Two free aligned bodies of one size: the gap between their faces along the
// step, 0 once they touch; a body beside or behind the mover is not in the way.
float Spaltmass(const Koerperdaten& m, const Koerperdaten& j, const D3DXVECTOR3& u) {
  D3DXVECTOR3 mlo, mhi, jlo, jhi;
  Weltbox(m, mlo, mhi);
  Weltbox(j, jlo, jhi);
  const float uk[3] = {u.x, u.y, u.z};
  for (int k = 0; k < 3; ++k) {
    // Only world axes on which the step does not move can rule a body out sideways; on the others
    // the mover's position changes.
    if (std::fabs(uk[k]) > 1e-6f) continue;
    // Strict comparison, so boxes that merely touch slide past each other: a mover at 0..10 and a
    // body at 10..20 on this axis do not block.
    if (!(jlo[k] < mhi[k] && mlo[k] < jhi[k])) return Unendlich;
  }
  float ma, mb, ja, jb;
  Projektion(m, u, ma, mb);
  Projektion(j, u, ja, jb);
  // A body whose far end is not beyond the mover's near end lies behind. A mover at 0..100 and a
  // body at 130..200 leave a gap of 30; a body at 90..150 gives -10, which becomes 0.
  if (jb <= ma) return Unendlich;
  return std::max(0.0f, ja - mb);
}

}  // namespace

// Widens the world box by the size of the step on both sides, whatever the step's sign, so the box
// also takes in bodies behind the mover. The distance methods have to sort those out.
Sweptbox Schrittbox(const Koerperdaten& k, const float grow[3]) {
  Sweptbox s;
  D3DXVECTOR3 lo, hi;
  Weltbox(k, lo, hi);
  const D3DXVECTOR3 c = (lo + hi) * 0.5f;
  for (int a = 0; a < 3; ++a) {
    const float oben = hi[a] - c[a], unten = lo[a] - c[a];
    // An axis without extent excludes nothing.
    if (oben == 0.0f || unten == 0.0f || !std::isfinite(oben) || !std::isfinite(unten)) {
      s.lo[a] = -std::numeric_limits<float>::infinity();
      s.hi[a] = std::numeric_limits<float>::infinity();
      s.extent[a] = hi[a] - lo[a] + 2.0f * std::fabs(grow[a]);
      continue;
    }
    // With a half extent of 50 and a step of 10 the factor is 10 / 50 + 1 = 1.2 and the limit lies
    // 60 from the centre. The negative lower half extent is scaled the same way and moves outwards
    // too; the division needs the zero test above.
    s.hi[a] = c[a] + (std::fabs(grow[a] / oben) + 1.0f) * oben;
    s.lo[a] = c[a] + (std::fabs(grow[a] / unten) + 1.0f) * unten;
    s.extent[a] = s.hi[a] - s.lo[a];
  }
  return s;
}

// Boxes that touch count as overlapping, because only a true gap on some axis separates them.
bool Ueberlappt(const Sweptbox& s, const Koerperdaten& j) {
  D3DXVECTOR3 lo, hi;
  Weltbox(j, lo, hi);
  for (int a = 0; a < 3; ++a)
    if (lo[a] > s.hi[a] || s.lo[a] > hi[a]) return false;
  return true;
}

// Returns indices into the array handed back through feld. The list is the member kandidaten_, so
// the next call overwrites it and a caller must be done with it by then. The entries are only a
// preselection; Schrittkandidat still has to test each one.
const std::vector<int>& CCollisionDetection::Schrittkandidaten(const Sweptbox& s, const Koerperdaten*& feld) {
  int n = 0;
  feld = Koerperfeld(Station, n);
  if (NutzeBreitphase) {
    Breitphase& b = BreitphaseVon(Station);
    // The broad phase has to be brought up to date before the query, or it would answer for
    // earlier positions.
    b.Aktualisiere(Station);
    b.Box(s.lo, s.hi, kandidaten_);
  } else {
    kandidaten_.resize(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j) kandidaten_[static_cast<std::size_t>(j)] = j;
  }
  return kandidaten_;
}

// Ordered by cost: identity and box overlap first, then flags, and MayCollide last and only with a
// nonzero filter.
bool Schrittkandidat(const CCollisionDetection& kd, const Sweptbox& s, int m, int j, const Koerperdaten& other,
                     int filter) {
  if (j == m || !Ueberlappt(s, other)) return false;
  if ((other.Flags & FlagKollidiertNie) != 0) return false;
  if (kd.IgnoreFreeBodies && (other.Flags & FlagFrei) != 0) return false;
  return !filter || kd.MayCollide(m, j);
}

// Returns the index of the nearest body in the way and leaves its distance in FreeValue; with
// none, it returns -1 and FreeValue stays Unendlich. Each candidate is measured by Spaltmass or by
// MeshLinearDistance.
int CCollisionDetection::CheckLinearMotion(int m, int filter, const float step[3]) {
  FreeValue = Unendlich;
  int result = -1;
  const Koerperdaten* mover = KollisionsKoerper(Station, m);
  if (mover == nullptr) return -1;
  const Sweptbox s = Schrittbox(*mover, step);
  D3DXVECTOR3 u;
  const D3DXVECTOR3 d(step[0], step[1], step[2]);
  D3DXVec3Normalize(&u, &d);
  const Elementverweis moverTop = TopComponent(m);
  const bool moverTopFree = Frei(Station, moverTop);
  // Tested once before the loop, since the closed form is out for every candidate when the mover
  // is not free or not aligned.
  const bool moverAligned = moverTopFree && AusgerichteteAchse(*mover, u) >= 0;
  D3DXVECTOR3 mlo, mhi;
  Weltbox(*mover, mlo, mhi);
  const D3DXVECTOR3 moverBox = mhi - mlo;
  const float moverDiagonal = D3DXVec3Length(&moverBox);
  const Koerperdaten* feld = nullptr;
  for (int j : Schrittkandidaten(s, feld)) {
    const Koerperdaten* other = feld + j;
    if (!Schrittkandidat(*this, s, m, j, *other, filter)) continue;
    float candidate;
    const bool otherTopFree = moverAligned && Frei(Station, TopComponent(j));
    bool geschlossen = false;
    if (otherTopFree && AusgerichteteAchse(*other, u) >= 0) {
      D3DXVECTOR3 jlo, jhi;
      Weltbox(*other, jlo, jhi);
      const D3DXVECTOR3 otherBox = jhi - jlo;
      // Size is compared through the diagonals of the world boxes: 100.000 and 100.005 count as
      // equal, 100 and 100.02 do not.
      geschlossen = std::fabs(D3DXVec3Length(&otherBox) - moverDiagonal) < 0.01f;
    }
    if (geschlossen)
      candidate = Spaltmass(*mover, *other, u);
    else
      candidate = MeshLinearDistance(m, j, step);
    // Strictly less, so of equally distant bodies the first in candidate order is kept.
    if (candidate < FreeValue) {
      FreeValue = candidate;
      result = j;
    }
  }
  return FreeValue == Unendlich ? -1 : result;
}

// Collects the corners that reach furthest along richtung, seen from centre. A better score
// restarts the set, an equal one adds to it, so a face square to the direction yields all its
// corners. Returns 0 when n is 0.
int Stuetzmenge(const Koerperdaten& k, int n, const D3DXVECTOR3& centre, const D3DXVECTOR3& richtung,
                D3DXVECTOR3 (&punkte)[MaxStuetzpunkte + 1]) {
  float best = -8e12f;
  int anzahl = 0;
  const Feld<D3DXVECTOR3>& e = k.Render.Welteckpunkte;
  for (int i = 0; i < n; ++i) {
    const D3DXVECTOR3& p = e[i];
    const float score = Dot(p - centre, richtung);
    if (score > best) {
      best = score;
      punkte[0] = p;
      // At most MaxStuetzpunkte corners are stored; the one spare place in the array is for the
      // extra point that MeshLinearDistance appends.
      anzahl = 1;
    } else if (score == best && anzahl < MaxStuetzpunkte) {
      bool neu = true;
      // Coinciding corners are taken once, as they would only repeat the same ray.
      for (int j = 0; j < anzahl && neu; ++j) neu = !(punkte[j] == p);
      if (neu) punkte[anzahl++] = p;
    }
  }
  return anzahl;
}

// On a tie the first point wins. An empty set also yields 0, so callers check the count before
// using the index.
int Vorderster(const D3DXVECTOR3* punkte, int anzahl, const D3DXVECTOR3& u) {
  float best = -8e12f;
  int index = 0;
  for (int i = 0; i < anzahl; ++i) {
    const float s = Dot(punkte[i], u);
    if (s > best) {
      best = s;
      index = i;
    }
  }
  return index;
}

// The last four entries of family 2 are left out of the support sets: RayRing reads them as
// cylinder ends or opposite box corners, not as ring points.
int MeshEcken(const Koerperdaten& k) {
  const int n = Eckenanzahl(k);
  return Familie(k) == 2 ? std::max(0, n - 4) : n;
}

// All three weights must exceed beta, so a hit on a triangle's edge or corner is refused. With
// beta 0, u = v = 0.5 leaves a third weight of 0 and fails.
bool Baryzentrisch(const MeshHit& h, float beta) { return h.u > beta && h.v > beta && 1.0f - h.u - h.v > beta; }

// Distance body m can travel along the step before meeting o, cut to whole units; 0 means blocked,
// Unendlich means nothing was met. Corner rays run from m forwards and from o backwards, and
// centroid rays follow only when those found nothing.
float CCollisionDetection::MeshLinearDistance(int m, int o, const float step[3]) {
  const Koerperdaten* km = KollisionsKoerper(Station, m);
  const Koerperdaten* ko = KollisionsKoerper(Station, o);
  if (km == nullptr || ko == nullptr) return Unendlich;
  if (IsConvexShape(m) && IsConvexShape(o) && Anwendungsdaten.Zustandsflags[Zustand::GJKErlaubt] != 0) {
    const float g = GjkLinearDistance(m, o, step);
    return g == Unendlich ? g : std::trunc(g);
  }
  float best = Unendlich;
  const D3DXVECTOR3 cm = BodyCentre(m), co = BodyCentre(o);
  const int nm = MeshEcken(*km), no = MeshEcken(*ko);
  const D3DXVECTOR3 v = co - cm;
  const D3DXVECTOR3 d(step[0], step[1], step[2]);
  D3DXVECTOR3 u;
  D3DXVec3Normalize(&u, &d);
  const D3DXVECTOR3 mu = -u;
  ID3DXMesh* meshM = km->Render.Weltmesh.get();
  ID3DXMesh* meshO = ko->Render.Weltmesh.get();

  D3DXVECTOR3 sm[MaxStuetzpunkte + 1], so[MaxStuetzpunkte + 1];
  int am = Stuetzmenge(*km, nm, cm, v, sm);
  bool extraM = false;
  D3DXVECTOR3 w = cm - co;
  if (am > 0) {
    const D3DXVECTOR3 pm = sm[Vorderster(sm, am, u)];
    // The extra point is the centre pushed onto the front plane through pm. It is added only if
    // the ray from the centre meets the body's own mesh, which fails when the ray runs out through
    // a bore.
    if (NearestMeshHit(meshM, cm, u).hit) {
      sm[am++] = LinePlaneIntersection(u, cm, u, pm, GeneralEpsilon).point;
      extraM = true;
    }
    // The set of o is aimed at the mover's foremost corner rather than at its centre; without
    // corners the centre direction stays.
    w = pm - co;
  }
  int ao = Stuetzmenge(*ko, no, co, w, so);
  bool extraO = false;
  if (ao > 0) {
    const D3DXVECTOR3 po = so[Vorderster(so, ao, u)];
    if (NearestMeshHit(meshO, co, mu).hit) {
      so[ao++] = LinePlaneIntersection(mu, co, mu, po, GeneralEpsilon).point;
      extraO = true;
    }
  }

  bool gefunden = false;
  // Rays from one set against the other mesh; true when the move is blocked at once.
  auto strahlen = [&](const D3DXVECTOR3* punkte, int anzahl, bool extra, ID3DXMesh* ziel, const D3DXVECTOR3& r) {
    for (int i = 0; i < anzahl; ++i) {
      const MeshHit h = NearestMeshHit(ziel, punkte[i], r);
      if (!h.hit || !(h.dist < best)) continue;
      // The appended point is always last in its set and is the one point whose hits on triangle
      // edges are accepted.
      if (!Baryzentrisch(h, BaryEpsilon) && !(extra && i == anzahl - 1)) continue;
      best = h.dist;
      gefunden = true;
      // A hit within one unit ends the search and the method returns 0.
      if (h.dist <= 1.0f) return true;
    }
    return false;
  };
  if (strahlen(sm, am, extraM, meshO, u)) return 0.0f;
  if (strahlen(so, ao, extraO, meshM, mu)) return 0.0f;

  // Fans of centroids over each set.
  const float drittel = 1.0f / 3.0f;
  auto faecher = [&](const D3DXVECTOR3* punkte, int k, ID3DXMesh* ziel, const D3DXVECTOR3& r) {
    if (k < 2) return false;
    for (int i = 0; i <= k - 2; ++i) {
      // Each triangle joins two neighbours to the last point and the final one wraps to the start.
      // Five points give (0,1,4), (1,2,4), (2,3,4), (3,0,4).
      const D3DXVECTOR3& b = i == k - 2 ? punkte[0] : punkte[i + 1];
      const D3DXVECTOR3 mitte = (punkte[i] + b + punkte[k - 1]) * drittel;
      const MeshHit h = NearestMeshHit(ziel, mitte, r);
      if (!h.hit || !(h.dist < best) || !Baryzentrisch(h, BaryEpsilon)) continue;
      best = h.dist;
      gefunden = true;
      if (h.dist <= 1.0f) return true;
    }
    return false;
  };
  if (!gefunden && faecher(sm, am, meshO, u)) return 0.0f;
  if (!gefunden && faecher(so, ao, meshM, mu)) return 0.0f;
  return best == Unendlich ? best : std::trunc(best);
}
