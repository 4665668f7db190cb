#include "model/VectorRoutines.h"

#include <algorithm>
#include <cmath>

#include "model/Utilities.h"

D3DXVECTOR3 DreheUmAchse(const D3DXVECTOR3& v, const D3DXVECTOR3& k, float winkel) {
  const double c = std::cos(static_cast<double>(winkel)), s = std::sin(static_cast<double>(winkel));
  const double vx = v.x, vy = v.y, vz = v.z, kx = k.x, ky = k.y, kz = k.z;
  const double kv = kx * vx + ky * vy + kz * vz;
  const double cx = vy * kz - vz * ky, cy = vz * kx - vx * kz, cz = vx * ky - vy * kx;  // v x k
  return D3DXVECTOR3(static_cast<float>(vx * c + cx * s + kx * kv * (1 - c)),
                     static_cast<float>(vy * c + cy * s + ky * kv * (1 - c)),
                     static_cast<float>(vz * c + cz * s + kz * kv * (1 - c)));
}

void DreheUmAchse(const float v[3], const float k[3], float winkel, float ergebnis[3]) {
  D3DXVECTOR3 r = DreheUmAchse(D3DXVECTOR3(v[0], v[1], v[2]), D3DXVECTOR3(k[0], k[1], k[2]), winkel);
  ergebnis[0] = r.x;
  ergebnis[1] = r.y;
  ergebnis[2] = r.z;
}

namespace {
D3DXVECTOR3 Normiert(const D3DXVECTOR3& v) {
  D3DXVECTOR3 n;
  D3DXVec3Normalize(&n, &v);
  return n;
}
D3DXVECTOR3 Kreuz(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  D3DXVECTOR3 r;
  D3DXVec3Cross(&r, &a, &b);
  return r;
}
float Punkt(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return D3DXVec3Dot(&a, &b); }
}  // namespace

float BerechneWinkel(const D3DXVECTOR3& a, const D3DXVECTOR3& b, const D3DXVECTOR3& c) {
  float w = ArcCosBegrenzt(Punkt(a, b));
  if (RundeZweiStellen(Punkt(Normiert(Kreuz(a, b)), Normiert(c))) == -1.0f) w = -w;
  return w;
}

D3DXVECTOR3 ProjiziereAufEbene(const D3DXVECTOR3& p, const D3DXVECTOR3& n) {
  return p - n * (Punkt(p, n) / Punkt(n, n));
}

D3DXVECTOR3 SchneideGeradeEbene(const D3DXVECTOR3& d, const D3DXVECTOR3& p0, const D3DXVECTOR3& n,
                                const D3DXVECTOR3& q) {
  float t = (Punkt(n, q) - Punkt(n, p0)) / Punkt(n, d);
  return p0 + d * t;
}

namespace {

// Cross and dot products in double: small angles between unit vectors are
// found through atan2, which keeps them to a few 1e-7 rad where an arc
// cosine of a single-precision dot product loses them below about 0.02°.
struct Paarwinkel {
  double kreuz[3];
  double punkt;
};
Paarwinkel Vergleiche(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  const double ax = a.x, ay = a.y, az = a.z, bx = b.x, by = b.y, bz = b.z;
  return {{ay * bz - az * by, az * bx - ax * bz, ax * by - ay * bx}, ax * bx + ay * by + az * bz};
}
double Laenge(const double v[3]) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// A pair counts as aligned when the angle between its axes stays below this
// (radians, about 0.0006°): far below what the re-mounting must keep (0.01°).
constexpr double AusgerichtetBis = 1e-5;

bool Ausgerichtet(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  const Paarwinkel p = Vergleiche(a, b);
  return std::atan2(Laenge(p.kreuz), p.punkt) < AusgerichtetBis;
}

// The signed angle that turns b into the direction of p about k (p and b
// perpendicular to k), as the steps below count it: negative for a turn
// whose normal b x p points along k.
float Drehwinkel(const D3DXVECTOR3& b, const D3DXVECTOR3& p, const D3DXVECTOR3& k) {
  const Paarwinkel w = Vergleiche(b, p);
  const double s = w.kreuz[0] * k.x + w.kreuz[1] * k.y + w.kreuz[2] * k.z;
  return static_cast<float>(-std::atan2(s, w.punkt));
}

}  // namespace

void BerechneRelativeDrehung(const D3DXVECTOR3 aIn[3], const D3DXVECTOR3 bIn[3], float winkel[3]) {
  D3DXVECTOR3 a[3], b[3];
  for (int m = 0; m < 3; ++m) {
    a[m] = Normiert(aIn[m]);
    b[m] = Normiert(bIn[m]);
  }
  struct Schritt {
    int ausgabe, k, i, j;  // zero-based
  };
  const Schritt schritte[3] = {{2, 2, 0, 1}, {1, 1, 0, 2}, {0, 0, 1, 2}};
  for (const Schritt& s : schritte) {
    if (Ausgerichtet(a[s.i], b[s.i]) || Ausgerichtet(a[s.j], b[s.j])) continue;
    const D3DXVECTOR3& bk = b[s.k];
    // The first axis of the pair decides unless it lies along the turning
    // axis; the second then stands in. Near that case any small error of
    // the first axis' turn is taken up by the later steps.
    const D3DXVECTOR3 pi = ProjiziereAufEbene(a[s.i], bk), pj = ProjiziereAufEbene(a[s.j], bk);
    float w = 0;
    if (D3DXVec3Length(&pi) > 1e-6f)
      w = Drehwinkel(b[s.i], pi, bk);
    else if (D3DXVec3Length(&pj) > 1e-6f)
      w = Drehwinkel(b[s.j], pj, bk);
    winkel[s.ausgabe] = w;
    if (w != 0)
      for (D3DXVECTOR3& am : a) am = DreheUmAchse(am, bk, -w);
  }
}
