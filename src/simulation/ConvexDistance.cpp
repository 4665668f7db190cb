// Convex distance of two bodies: GJK with Johnson's sub-algorithm, one
// cached cofactor per subset of at most four support points, built from
// edge vectors; the distance vector projected on the step, and a plane test
// for contacts closer than 1.

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/Utilities.h"
#include "simulation/CollisionDetection.h"

namespace {

// Linear scan over the first n world corners. On a tie the lower index wins, since only a strictly
// larger product replaces it. With n at or below zero no corner is read and the centre of the
// world box answers.
D3DXVECTOR3 Eckenstuetze(const Koerperdaten& k, int n, const D3DXVECTOR3& d) {
  const Feld<D3DXVECTOR3>& e = k.Render.Welteckpunkte;
  if (n <= 0) {
    D3DXVECTOR3 lo, hi;
    Weltbox(k, lo, hi);
    return (lo + hi) * 0.5f;
  }
  int best = 0;
  float wert = Dot(e[0], d);
  for (int i = 1; i < n; ++i) {
    const float s = Dot(e[i], d);
    if (s > wert) {
      wert = s;
      best = i;
    }
  }
  return e[best];
}

// Centre of the last two world corners (bottom and top centre, or apex and base centre).
bool Achsmitte(const Koerperdaten& k, D3DXVECTOR3& c) {
  const int n = Eckenanzahl(k);
  if (n < 2) return false;
  c = (k.Render.Welteckpunkte[n - 2] + k.Render.Welteckpunkte[n - 1]) * 0.5f;
  return true;
}

bool Endlich(float f) { return std::isfinite(f); }

}  // namespace

// d need not be a unit vector. Two variants of family 0 are computed as round solids with
// Parameter[0] as radius and Parameter[1] as height; families 0 to 5 otherwise pick a world
// corner.
D3DXVECTOR3 CCollisionDetection::SupportPoint(int body, const D3DXVECTOR3& d) const {
  const Koerperdaten* k = KollisionsKoerper(Station, body);
  if (k == nullptr) return {0.0f, 0.0f, 0.0f};
  const std::uint32_t f = Familie(*k), v = Variante(*k);
  const int n = Eckenanzahl(*k);
  if (f == 0 && (v == 1 || v == 5)) {
    const float r = k->Parameter[0], h = k->Parameter[1];
    const D3DXVECTOR3 a = Weltachsen(*k).a[1];
    D3DXVECTOR3 c;
    if (!Achsmitte(*k, c)) return Eckenstuetze(*k, 0, d);
    const float s = Dot(d, a);
    // Unit yields the zero vector when d runs along the axis, so the result is then a cap centre,
    // not a rim point.
    const D3DXVECTOR3 quer = Unit(d - s * a);
    if (v == 1) {
      const float sigma = s < 0.0f ? -1.0f : 1.0f;
      return c + sigma * (h / 2.0f) * a + r * quer;
    }
    // Sine of the cone's half apex angle. The apex wins once the cosine between d and the axis
    // reaches it: r = 3 and h = 4 give 3 / 5 = 0.6, so a cosine of 0.8 picks the apex and 0.5 the
    // base rim.
    const float sinus = r / std::sqrt(r * r + h * h);
    const float laenge = std::sqrt(Dot(d, d));
    if (laenge > 0.0f && sinus <= s / laenge) return c + (h / 2.0f) * a;
    return c - (h / 2.0f) * a + r * quer;
  }
  switch (f) {
    case 0:
    case 1:
    case 3:
    case 4:
    case 5:
      return Eckenstuetze(*k, n, d);
    case 2:
      // The last four corners stay out of this search.
      return Eckenstuetze(*k, n - 4, d);
    default:
      return {0.0f, 0.0f, 0.0f};
  }
}

D3DXVECTOR3 CCollisionDetection::MinkowskiSupport(int a, int b, const D3DXVECTOR3& v) const {
  const D3DXVECTOR3 w = SupportPoint(a, v) - SupportPoint(b, -v);
  if (!(Dot(w, v) > 0.0f)) return w;
  return SupportPoint(a, -v) - SupportPoint(b, v);
}

void CCollisionDetection::AddSupportPoint(const D3DXVECTOR3& w) {
  if (bits_ == 15) return;  // no free slot: the simplex already encloses the origin
  // Takes the lowest slot not in bits_: bits_ = 5 gives last_ = 1, lastBit_ = 2 and allBits_ = 7.
  // Kept points never change slot, so their cached edges and cofactors stay valid.
  last_ = 0;
  lastBit_ = 1;
  while (bits_ & lastBit_) {
    ++last_;
    lastBit_ <<= 1;
  }
  y_[last_] = w;
  yLength_[last_] = Dot(w, w);
  allBits_ = bits_ | lastBit_;
  for (int i = 0, bit = 1; i < 4; ++i, bit <<= 1) {
    if (!(bits_ & bit)) continue;
    edge_[i][last_] = y_[i] - y_[last_];
    edge_[last_][i] = -edge_[i][last_];
    edgeLength_[i][last_] = edgeLength_[last_][i] = Dot(edge_[i][last_], edge_[i][last_]);
  }
  ComputeDeterminants();
}

// Fills det_ for the subsets that contain the new point, smaller ones first, because each cofactor
// is a sum over those of a subset one point smaller. Subsets of kept points alone still hold their
// values from earlier passes.
void CCollisionDetection::ComputeDeterminants() {
  const int L = last_;
  det_[lastBit_][L] = 1.0f;
  // The slot of a and b with the shorter edge to t.
  auto kuerzer = [this](int a, int b, int t) { return edgeLength_[a][t] <= edgeLength_[b][t] ? a : b; };
  for (int i = 0, bi = 1; i < 4; ++i, bi <<= 1) {
    if (!(bits_ & bi)) continue;
    const int s2 = bi | lastBit_;
    // On a line, y_i = 1 and y_L = 3 give (3 - 1) * 3 = 6 for i and (1 - 3) * 1 = -2 for L: the
    // negative value says L does not help and i alone is nearest.
    det_[s2][i] = Dot(edge_[L][i], y_[L]);
    det_[s2][L] = Dot(edge_[i][L], y_[i]);
    for (int j = 0, bj = 1; j < i; ++j, bj <<= 1) {
      if (!(bits_ & bj)) continue;
      const int s3 = bj | s2;
      // Either slot gives the same cofactor in exact arithmetic; the shorter edge keeps the
      // rounding error down.
      int k = kuerzer(i, L, j);
      det_[s3][j] = det_[s2][i] * Dot(edge_[k][j], y_[i]) + det_[s2][L] * Dot(edge_[k][j], y_[L]);
      // This pair was filled in an earlier turn of the outer loop, as j < i.
      const int sjl = bj | lastBit_;
      k = kuerzer(j, L, i);
      det_[s3][i] = det_[sjl][j] * Dot(edge_[k][i], y_[j]) + det_[sjl][L] * Dot(edge_[k][i], y_[L]);
      const int sji = bj | bi;
      k = kuerzer(j, i, L);
      det_[s3][L] = det_[sji][j] * Dot(edge_[k][L], y_[j]) + det_[sji][i] * Dot(edge_[k][L], y_[i]);
    }
  }
  if (allBits_ == 15) {
    for (int t = 0; t < 4; ++t) {
      const int ohne = 15 & ~(1 << t);
      int k = -1;
      for (int m = 0; m < 4; ++m)
        if (m != t && (k < 0 || edgeLength_[m][t] < edgeLength_[k][t])) k = m;
      float summe = 0.0f;
      for (int m = 0; m < 4; ++m)
        if (m != t) summe += det_[ohne][m] * Dot(edge_[k][t], y_[m]);
      det_[15][t] = summe;
    }
  }
}

// Johnson's condition: s holds the closest point when each of its own cofactors is positive and
// adding any other current point would give that point a cofactor of zero or less.
bool CCollisionDetection::IsValidSubset(int s) const {
  for (int i = 0, bit = 1; i < 4; ++i, bit <<= 1) {
    if (!(allBits_ & bit)) continue;
    if (s & bit) {
      if (!(det_[s][i] > 0.0f)) return false;
    } else if (det_[s | bit][i] > 0.0f) {
      return false;
    }
  }
  return true;
}

// Needs a subset accepted by IsValidSubset, whose positive cofactors keep the divisor above zero.
// Also leaves the largest squared length in largestLength_ as the scale for the caller's zero
// test.
D3DXVECTOR3 CCollisionDetection::ComputeVector(int s) {
  largestLength_ = 0.0f;
  D3DXVECTOR3 summe(0.0f, 0.0f, 0.0f);
  float gewicht = 0.0f;
  for (int i = 0, bit = 1; i < 4; ++i, bit <<= 1) {
    if (!(s & bit)) continue;
    if (yLength_[i] > largestLength_) largestLength_ = yLength_[i];
    summe += det_[s][i] * y_[i];
    gewicht += det_[s][i];
  }
  return summe / gewicht;
}

// Tries the subsets of allBits_ in descending order; for allBits_ = 5 these are 5, 4 and 1.
// Success shrinks bits_ to the subset, which frees the other slots; failure leaves v and bits_
// untouched.
bool CCollisionDetection::ClosestPoint(D3DXVECTOR3& v) {
  for (int s = allBits_; s >= 1; --s) {
    if ((s & allBits_) != s || !IsValidSubset(s)) continue;
    bits_ = s;
    v = ComputeVector(s);
    return true;
  }
  return false;
}

// The plane passes through p. True when no point lies on q's side of it after rounding; points on
// the plane pass, and so does an empty list.
bool CCollisionDetection::AllVerticesBeyondPlane(const D3DXVECTOR3& n, const D3DXVECTOR3& p, const D3DXVECTOR3& q,
                                                 const D3DXVECTOR3* points, int count) {
  const float np = Dot(n, p);
  const bool vorne = Dot(n, q) - np >= 0.0f;
  for (int i = 0; i < count; ++i) {
    const float s = RundeZweiStellen(Dot(n, points[i]) - np);
    if (vorne ? !(s <= 0.0f) : !(s >= 0.0f)) return false;
  }
  return true;
}

bool CCollisionDetection::TrennebeneLaesstFrei(int m, int o, const D3DXVECTOR3& u, const D3DXVECTOR3& v) const {
  const Koerperdaten* km = KollisionsKoerper(Station, m);
  const Koerperdaten* ko = KollisionsKoerper(Station, o);
  if (km == nullptr || ko == nullptr) return false;
  // Touching within rounding; a step that enters the plane by a ten-thousandth of its length does not count.
  constexpr float beruehrung = 0.01f, streifend = 1e-4f;
  auto laesstFrei = [&](const D3DXVECTOR3& richtung) {
    const float l = std::sqrt(Dot(richtung, richtung));
    if (!(l > 1e-6f) || !Endlich(l)) return false;
    // n points from o towards m: m lies beyond o's farthest point along it.
    const D3DXVECTOR3 n = richtung * (1.0f / l);
    // Rejects a plane the step would run into: n faces m, so a negative product moves m towards o.
    if (Dot(n, u) < -streifend) return false;
    return Dot(n, SupportPoint(m, -n)) - Dot(n, SupportPoint(o, n)) >= -beruehrung;
  };
  // The distance vector comes first; if it is nearly zero it gives no direction and only the body
  // axes, in both signs, remain.
  if (laesstFrei(v)) return true;
  for (const Koerperdaten* k : {km, ko}) {
    const Axes a = Weltachsen(*k);
    for (const D3DXVECTOR3& achse : a.a)
      if (laesstFrei(achse) || laesstFrei(-achse)) return true;
  }
  return false;
}

// Returns the projected distance from 1 upwards, 0 for a blocking contact, and Unendlich when
// nothing lies ahead or the move is free.
float CCollisionDetection::GjkLinearDistance(int m, int o, const float step[3]) {
  GjkIterations = 0;
  GjkStopp = GjkEnde::Entartet;
  const Koerperdaten* km = KollisionsKoerper(Station, m);
  const Koerperdaten* ko = KollisionsKoerper(Station, o);
  if (km == nullptr || ko == nullptr) return Unendlich;
  const D3DXVECTOR3 cm = BodyCentre(m), co = BodyCentre(o);
  D3DXVECTOR3 v = cm - co;
  const D3DXVECTOR3 d(step[0], step[1], step[2]);
  const D3DXVECTOR3 u = Unit(d);
  // Degenerate or non-finite input finds nothing rather than looping.
  if (!IsFinite(cm) || !IsFinite(co) || u == D3DXVECTOR3(0, 0, 0)) return Unendlich;
  for (const Koerperdaten* k : {km, ko}) {
    const int n = Eckenanzahl(*k);
    for (int i = 0; i < n; ++i)
      if (!IsFinite(k->Render.Welteckpunkte[i])) return Unendlich;
  }

  float previous = std::numeric_limits<float>::max();
  bits_ = 0;
  allBits_ = 0;
  const float eps = ConvexEpsilon;
  // Stands only if the loop runs out of iterations; every break below sets its own reason.
  GjkStopp = GjkEnde::Obergrenze;
  while (GjkIterations < std::min(GjkIterationLimit, GjkIterationCap)) {
    ++GjkIterations;
    const D3DXVECTOR3 w = MinkowskiSupport(m, o, v);
    if (!IsFinite(w)) {
      GjkStopp = GjkEnde::Nichtendlich;
      return Unendlich;
    }
    AddSupportPoint(w);
    D3DXVECTOR3 neu = v;
    if (!ClosestPoint(neu)) {
      GjkStopp = GjkEnde::KeinTeilsimplex;
      break;
    }
    if (!IsFinite(neu)) {
      GjkStopp = GjkEnde::Nichtendlich;
      return Unendlich;
    }
    const float current = Dot(neu, neu);
    // The distance only shrinks; a longer vector comes from a degenerate
    // simplex (the new point adds nothing), so the last one stands.
    if (GjkIterations > 1 && current >= previous) {
      GjkStopp = GjkEnde::KeinAbstieg;
      break;
    }
    v = neu;
    // Ends the search when the squared length fell by no more than the fraction eps of its last
    // value.
    if (eps * previous >= previous - current) {
      GjkStopp = GjkEnde::KleinerFortschritt;
      break;
    }
    // All four points are needed, so the origin lies inside the tetrahedron and the bodies
    // overlap.
    if (bits_ == 15) {
      GjkStopp = GjkEnde::Umschlossen;
      break;
    }
    // Relative to the largest support point, so the zero test follows the size of the coordinates.
    if (current <= largestLength_ * eps) {
      GjkStopp = GjkEnde::Nullabstand;
      break;
    }
    previous = current;
  }
  GjkVector = v;

  // Only the part along the step counts: v = (3, 4, 0) with u = (1, 0, 0) gives 3. A purely
  // sideways gap gives 0 and is left to the plane test below.
  const float dist = std::fabs(Dot(u, v));
  const float ahead = Dot(co - cm, u);
  if (!Endlich(dist)) return Unendlich;
  if (dist >= 1.0f) return ahead >= 0.0f ? dist : Unendlich;
  if (ahead < 0.0f) return Unendlich;

  // Contact: a plane that keeps the two apart and that the step does not
  // cross leaves the move free (sliding along a face or leaving it).
  if (TrennebeneLaesstFrei(m, o, u, v)) return Unendlich;
  // A flat body lying in a plane of the step through its own centre does not block.
  const Axes a = Weltachsen(*km);
  const D3DXVECTOR3* ecken = ko->Render.Welteckpunkte ? ko->Render.Welteckpunkte.get() : nullptr;
  const int n = ecken ? Eckenanzahl(*ko) : 0;
  int erste = -1, zweite = -1;
  for (int k = 0; k < 3; ++k) {
    if (Runde(std::fabs(Dot(a.a[k], u)), 2) != 1.0f) continue;
    // The two axes across the step: k = 0 gives 1 and 2, k = 1 gives 0 and 2, k = 2 gives 0 and 1.
    erste = k == 0 ? 1 : 0;
    zweite = k == 2 ? 1 : 2;
  }
  if (erste >= 0) {
    if (AllVerticesBeyondPlane(a.a[erste], co, cm, ecken, n)) return Unendlich;
    if (AllVerticesBeyondPlane(a.a[zweite], co, cm, ecken, n)) return Unendlich;
  }
  // Covers oblique steps too: one along (0.71, 0, 0.71) in body axes is parallel to none of them
  // but perpendicular to axis 1. If several qualify, the last is used.
  int normale = -1;
  for (int k = 0; k < 3; ++k)
    if (Runde(std::fabs(Dot(a.a[k], u)), 2) == 0.0f) normale = k;
  if (normale >= 0 && AllVerticesBeyondPlane(a.a[normale], co, cm, ecken, n)) return Unendlich;
  return 0.0f;
}
