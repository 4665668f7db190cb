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
    if (RundeZweiStellen(Punkt(a[s.i], b[s.i])) == 1.0f || RundeZweiStellen(Punkt(a[s.j], b[s.j])) == 1.0f)
      continue;
    const D3DXVECTOR3& bk = b[s.k];
    float w = 0;
    D3DXVECTOR3 pi = ProjiziereAufEbene(a[s.i], bk), pj = ProjiziereAufEbene(a[s.j], bk);
    float phi = 0;
    if (D3DXVec3Length(&pi) != 0) {
      pi = Normiert(pi);
      // Clamped: a dot product a hair above 1 must not give NaN.
      phi = ArcCosBegrenzt(Punkt(pi, b[s.i]));
      if (phi != 0) {
        D3DXVECTOR3 n = Normiert(Kreuz(b[s.i], pi));
        w = Punkt(n, bk) > 0 ? -phi : phi;
      }
    }
    if (D3DXVec3Length(&pj) != 0 && RundeZweiStellen(phi) == 0) {
      pj = Normiert(pj);
      float phi2 = ArcCosBegrenzt(Punkt(pj, b[s.j]));
      if (phi2 != 0) {
        D3DXVECTOR3 n = Normiert(Kreuz(b[s.j], pj));
        w = Punkt(n, bk) > 0 ? -phi2 : phi2;
      }
    }
    winkel[s.ausgabe] = w;
    if (w != 0)
      for (D3DXVECTOR3& am : a) am = DreheUmAchse(am, bk, -w);
  }
}
