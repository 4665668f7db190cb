/*
 * Works out the arc of a circular move in two stages: first the circle through three points, then
 * the axis and angle that lead along it from start to end. The centre found by the first function
 * is the m the second measures from, so a return of 0 leaves nothing valid to pass on. No state is
 * kept between the calls.
 */
#include "simulation/CircleGeometry.h"

#include <cmath>

#include "model/Utilities.h"
#include "model/VectorRoutines.h"

namespace {

constexpr float Pi = 3.1415927f;

D3DXVECTOR3 Vektor(const float f[3]) { return D3DXVECTOR3(f[0], f[1], f[2]); }
D3DXVECTOR3 Kreuz(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  D3DXVECTOR3 r;
  D3DXVec3Cross(&r, &a, &b);
  return r;
}
D3DXVECTOR3 Normiert(const D3DXVECTOR3& v) {
  D3DXVECTOR3 r;
  D3DXVec3Normalize(&r, &v);
  return r;
}
float Punkt(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return D3DXVec3Dot(&a, &b); }

}  // namespace

int BerechneKreismittelpunkt(const float p1f[3], const float p2f[3], const float p3f[3], float mittelpunkt[3],
                             float& radius) {
  const D3DXVECTOR3 p1 = Vektor(p1f), p2 = Vektor(p2f), p3 = Vektor(p3f);
  const D3DXVECTOR3 u = p2 - p1, v = p3 - p1;
  const D3DXVECTOR3 w = Kreuz(Kreuz(u, v), u);
  // Punkt(v, w) equals the squared length of u x v, so it vanishes for collinear or coinciding
  // points. For (0,0,0), (2,0,0), (0,2,0) it is 16, and the bisectors meet at (1,1,0).
  if (RundeZweiStellen(Punkt(v, w)) == 0.0f) return 0;
  const D3DXVECTOR3 m1 = (p1 + p2) * 0.5f, m2 = (p1 + p3) * 0.5f;
  const D3DXVECTOR3 c = SchneideGeradeEbene(w, m1, v, m2);
  const D3DXVECTOR3 d = p1 - c;
  mittelpunkt[0] = c.x;
  mittelpunkt[1] = c.y;
  mittelpunkt[2] = c.z;
  radius = static_cast<float>(
      std::sqrt(static_cast<double>(d.x) * d.x + static_cast<double>(d.y) * d.y + static_cast<double>(d.z) * d.z));
  return 1;
}

void BerechneDrehachse(const float af[3], const float bf[3], const float cf[3], const float mf[3], float achseOut[3],
                       float& winkel) {
  const D3DXVECTOR3 A = Vektor(af), B = Vektor(bf), C = Vektor(cf), M = Vektor(mf);
  const D3DXVECTOR3 a = Normiert(A - M), b = Normiert(B - M), c = Normiert(C - M);
  const float k = RundeZweiStellen(Punkt(a, b));
  D3DXVECTOR3 achse;
  if (k == -1.0f) {
    // With start and end opposite or equal, a x b vanishes, so the via point has to span the
    // plane.
    achse = Kreuz(a, c);
    winkel = Pi;
  } else if (k == 1.0f) {
    achse = Kreuz(a, c);
    winkel = 0.0f;
  } else {
    achse = Kreuz(a, b);
    winkel = ArcCosBegrenzt(Punkt(a, b));
  }
  // Via point on the centre's side of the chord: the long way round.
  const D3DXVECTOR3 n = Normiert(Kreuz(A - B, achse));
  if (Vorzeichen(Punkt(n, C) - Punkt(n, A)) == Vorzeichen(Punkt(n, M) - Punkt(n, A)))
    winkel = 2 * Pi - winkel;
  else
    achse = -achse;
  // For A = (1,0,0), B = (0,1,0) about the origin, a via point between them gives pi/2 about -z,
  // one on the far side 3 pi/2 about +z.
  winkel = std::fabs(winkel);
  achse = Normiert(achse);
  achseOut[0] = achse.x;
  achseOut[1] = achse.y;
  achseOut[2] = achse.z;
}
