// The turning half of the motion test: the facing corner points of both
// bodies cast rays along the tangents of their circles about the axis; the
// nearest accepted hit becomes an angle through the radius of its point.

#include <algorithm>
#include <cmath>

#include "simulation/CollisionDetection.h"
#include "simulation/SweepSupport.h"

namespace {

struct Kreispunkt {
  D3DXVECTOR3 punkt, fuss, tangente;
  float radius = 0.0f;
};

// Foot on the axis line through R, radius and tangent (negated for the
// other body); false for a point on the axis, which has no tangent.
bool Kreis(const D3DXVECTOR3& p, const D3DXVECTOR3& R, const D3DXVECTOR3& a, float eps, bool negiert, Kreispunkt& k) {
  k.punkt = p;
  k.fuss = LinePlaneIntersection(a, R, a, p, eps).point;
  const D3DXVECTOR3 r = p - k.fuss;
  k.radius = std::sqrt(Dot(r, r));
  k.tangente = Unit(Cross(r, a));
  if (negiert) k.tangente = -k.tangente;
  return k.radius > 0.0f && std::isfinite(k.radius) && !(k.tangente == D3DXVECTOR3(0, 0, 0));
}

int Kreismenge(const D3DXVECTOR3* punkte, int anzahl, const D3DXVECTOR3& R, const D3DXVECTOR3& a, float eps,
               bool negiert, Kreispunkt (&menge)[MaxStuetzpunkte + 1]) {
  int n = 0;
  for (int i = 0; i < anzahl; ++i)
    if (Kreis(punkte[i], R, a, eps, negiert, menge[n])) ++n;
  return n;
}

int Vorderster(const Kreispunkt* menge, int anzahl) {
  float best = -8e12f;
  int index = 0;
  for (int i = 0; i < anzahl; ++i) {
    const float s = Dot(menge[i].tangente, menge[i].punkt);
    if (s > best) {
      best = s;
      index = i;
    }
  }
  return index;
}

D3DXVECTOR3 Boxmitte(const Koerperdaten& k) {
  D3DXVECTOR3 lo, hi;
  Weltbox(k, lo, hi);
  return (lo + hi) * 0.5f;
}

// The rotation centre: the box centre plus the axis rotation centre as an
// offset along the body's world axes or in world axes.
D3DXVECTOR3 Drehzentrum(const Koerperdaten& k, int inKoerperachsen) {
  const Axes achsen = Weltachsen(k);
  const float* dp = k.Drehpunkt;
  const D3DXVECTOR3 versatz = inKoerperachsen ? dp[0] * achsen.a[0] + dp[1] * achsen.a[1] + dp[2] * achsen.a[2]
                                              : D3DXVECTOR3(dp[0], dp[1], dp[2]);
  return Boxmitte(k) + versatz;
}

// Distance of the world box corner farthest from R.
float Reichweite(const Koerperdaten& k, const D3DXVECTOR3& R) {
  D3DXVECTOR3 lo, hi;
  Weltbox(k, lo, hi);
  float r2 = 0.0f;
  for (int i = 0; i < 8; ++i) {
    const D3DXVECTOR3 ecke((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
    const D3DXVECTOR3 d = ecke - R;
    r2 = std::max(r2, Dot(d, d));
  }
  const float r = std::sqrt(r2);
  return std::isfinite(r) ? r : 0.0f;
}

}  // namespace

int CCollisionDetection::CheckCircularMotion(int m, int filter, const float axis[3]) {
  FreeValue = Unendlich;
  int result = -1;
  const Koerperdaten* mover = KollisionsKoerper(Station, m);
  if (mover == nullptr) return -1;
  const float g = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
  // The box grows by at least the arc its farthest corner sweeps: a long arm
  // turning a few degrees reaches far beyond the angle's own number.
  const float bogen = Reichweite(*mover, Drehzentrum(*mover, PivotInBodyAxes)) * g * 3.1415927f / 180.0f;
  const float w = std::max(g, bogen);
  const float grow[3] = {w, w, w};
  const Sweptbox s = Schrittbox(*mover, grow);
  const Koerperdaten* feld = nullptr;
  for (int j : Schrittkandidaten(s, feld)) {
    if (!Schrittkandidat(*this, s, m, j, feld[j], filter)) continue;
    const float candidate = MeshCircularDistance(m, j, axis);
    if (candidate < FreeValue) {
      FreeValue = candidate;
      result = j;
    }
  }
  return FreeValue == Unendlich ? -1 : result;
}

float CCollisionDetection::MeshCircularDistance(int m, int o, const float axis[3]) {
  float angle = 5.0f;
  float best = Unendlich;
  const Koerperdaten* km = KollisionsKoerper(Station, m);
  const Koerperdaten* ko = KollisionsKoerper(Station, o);
  if (km == nullptr || ko == nullptr) return angle;
  const D3DXVECTOR3 a(axis[0], axis[1], axis[2]);
  const int nm = MeshEcken(*km), no = MeshEcken(*ko);
  const D3DXVECTOR3 cm = Boxmitte(*km);
  const D3DXVECTOR3 R = Drehzentrum(*km, PivotInBodyAxes);
  const D3DXVECTOR3 co = Boxmitte(*ko);
  const D3DXVECTOR3 v = co - cm;

  D3DXVECTOR3 punkte[MaxStuetzpunkte + 1];
  Kreispunkt mm[MaxStuetzpunkte + 1], mo[MaxStuetzpunkte + 1];
  int am = Kreismenge(punkte, Stuetzmenge(*km, nm, cm, v, punkte), R, a, GeneralEpsilon, false, mm);
  D3DXVECTOR3 w = cm - co;
  if (am > 0) {
    const Kreispunkt& Y = mm[Vorderster(mm, am)];
    const D3DXVECTOR3 ty = Y.tangente;
    w = -ty;
    const D3DXVECTOR3 E = LinePlaneIntersection(ty, cm, ty, Y.punkt, GeneralEpsilon).point;
    if (Kreis(E, R, a, GeneralEpsilon, false, mm[am])) ++am;
  }
  int ao = Kreismenge(punkte, Stuetzmenge(*ko, no, co, w, punkte), R, a, GeneralEpsilon, true, mo);
  if (ao > 0) {
    const Kreispunkt& Y = mo[Vorderster(mo, ao)];
    const D3DXVECTOR3 ty = Y.tangente;
    const D3DXVECTOR3 E = LinePlaneIntersection(ty, co, ty, Y.punkt, GeneralEpsilon).point;
    if (Kreis(E, R, a, GeneralEpsilon, true, mo[ao])) ++ao;
  }

  ID3DXMesh* meshM = km->Render.Weltmesh.get();
  ID3DXMesh* meshO = ko->Render.Weltmesh.get();
  auto strahlen = [&](const Kreispunkt* menge, int anzahl, ID3DXMesh* ziel) {
    for (int i = 0; i < anzahl; ++i) {
      const MeshHit h = NearestMeshHit(ziel, menge[i].punkt, menge[i].tangente);
      if (!h.hit || !(h.dist < best)) continue;
      if (!Baryzentrisch(h, BaryEpsilon) && i != anzahl - 1) continue;
      best = h.dist;
      angle = h.dist / menge[i].radius * 360.0f / 6.2831855f;
      if (std::fabs(angle) <= 0.001f) return true;
    }
    return false;
  };
  if (strahlen(mm, am, meshO)) return 0.0f;
  if (strahlen(mo, ao, meshM)) return 0.0f;
  return std::trunc(angle * 10.0f) / 10.0f;
}
