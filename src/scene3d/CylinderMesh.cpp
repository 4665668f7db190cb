// Cylinder, truncated cone and cone: the sector between two angles about Y,
// closed by two flat cut faces when the range is not full.

#include <cmath>

#include "scene3d/MeshBuilderInternals.h"

using namespace meshbau;

namespace {

// Both ends are included, so n points make n - 1 steps: from 0 to 2 pi with five points the step
// is a quarter turn and k = 4 lands on the start again. Callers rule out fewer than two points
// first, as one point would divide by zero.
float RingWinkel(const Winkelbereich& w, int k) {
  return static_cast<float>(k) * (w.B - w.A) / static_cast<float>(w.Segmente - 1) + w.A;
}

// Angle 0 lies on +x and a quarter turn on +z; y is the axis.
D3DXVECTOR3 RingPunkt(float t, float r, float y) { return D3DXVECTOR3(r * std::cos(t), y, r * std::sin(t)); }

// Truncated cone with radii r1 (bottom) and r2 (top); the cylinder has r1 = r2.
HRESULT BaueKegelstumpf(int station, int koerper, const MeshBauKontext& kontext, const char* name, float r1, float r2,
                        float h, float von, float bis, bool zylinder) {
  GibMeshFrei(station, koerper);
  const Winkelbereich w = Bogenregel(von, bis);
  const int n = w.Segmente;
  // Has to come before the ring is computed, since RingWinkel and nm1 divide by n - 1. The vertex
  // limit is tested with the same sum that sizes the array below.
  if (!w.Gueltig || n < 2 || 4 * n + 10 > kMaxVertices) return KeinMesh(station, koerper);

  const float hh = h / 2.0f;
  Feld<D3DXVECTOR3> p;
  if (!LegeAn(p, 2 * n + 2)) return Speicherfehler(name, 1);
  for (int k = 0; k < n; ++k) {
    const float t = RingWinkel(w, k);
    // Even indices hold the bottom ring and odd ones the top; the two centres follow at 2n and 2n
    // + 1.
    p[2 * k] = RingPunkt(t, r1, -hh);
    p[2 * k + 1] = RingPunkt(t, r2, hh);
  }
  p[2 * n] = D3DXVECTOR3(0.0f, -hh, 0.0f);
  p[2 * n + 1] = D3DXVECTOR3(0.0f, hh, 0.0f);

  // 2n for the jacket, n for each cap, two cap centres and four for each of the two cut faces; n =
  // 5 gives 30.
  const int nv = 4 * n + 10;
  Feld<MeshVertex> v;
  if (!LegeAn(v, nv)) return Speicherfehler(name, 2);
  const float nm1 = static_cast<float>(n - 1);
  for (int k = 0; k < n; ++k) {
    const float t = RingWinkel(w, k);
    const float u = static_cast<float>(k) / nm1;
    v[2 * k] = Vx(p[2 * k], u, 1.0f);
    v[2 * k + 1] = Vx(p[2 * k + 1], u, 0.0f);
    v[2 * n + k] = Vx(p[2 * k], (std::cos(t) + 1.0f) / 2.0f, (std::sin(t) + 1.0f) / 2.0f);
    // sin(t + pi/2) is cos(t) and cos(t + pi/2) is -sin(t), so the top cap has the bottom's u and
    // a mirrored v. At t = pi/2 the bottom gets (0.5, 1) and the top (0.5, 0).
    v[3 * n + k] = Vx(p[2 * k + 1], (std::sin(t + kHalbPi) + 1.0f) / 2.0f, (std::cos(t + kHalbPi) + 1.0f) / 2.0f);
  }
  const D3DXVECTOR3& unten = p[2 * n];
  const D3DXVECTOR3& oben = p[2 * n + 1];
  const D3DXVECTOR3& letzterUnten = p[2 * (n - 1)];
  const D3DXVECTOR3& letzterOben = p[2 * (n - 1) + 1];
  // The cut faces' top edge is shortened in proportion r2 / r1. A cone standing
  // on its tip (r1 = 0) has no bottom edge to measure against: the top edge
  // then spans the whole texture.
  const float kuerzung = zylinder || r1 == 0.0f ? 0.0f : (r1 - r2) / r1;
  v[4 * n] = Vx(unten, 0.5f, 0.5f);
  v[4 * n + 1] = Vx(oben, 0.5f, 0.5f);
  v[4 * n + 2] = Vx(letzterUnten, 0.0f, 1.0f);
  // With r1 = 10 and r2 = 4 kuerzung is 0.6, so the top edge covers 0.6 to 1, a width of r2 / r1 =
  // 0.4. The second cut face mirrors this and covers 0 to 0.4.
  v[4 * n + 3] = Vx(letzterOben, kuerzung, 0.0f);
  // In a full range the edge on the axis moves to the last ring points. The first cut face then
  // has no area, and the vertex, triangle and subset counts stay the same as for a sector.
  v[4 * n + 4] = Vx(w.Voll ? letzterUnten : unten, 1.0f, 1.0f);
  v[4 * n + 5] = Vx(w.Voll ? letzterOben : oben, 1.0f, 0.0f);
  v[4 * n + 6] = Vx(w.Voll ? letzterUnten : unten, 0.0f, 1.0f);
  v[4 * n + 7] = Vx(w.Voll ? letzterOben : oben, 0.0f, 0.0f);
  v[4 * n + 8] = Vx(p[0], 1.0f, 1.0f);
  v[4 * n + 9] = Vx(p[1], 1.0f - kuerzung, 0.0f);
  if (!AlleEndlich(v.get(), nv) || !AlleEndlich(p.get(), 2 * n + 2)) return KeinMesh(station, koerper);

  const HRESULT hr = ErzeugeModellMesh(station, koerper, kontext, v.get(), nv, 4 * n, 5, [n](FlaechenSchreiber& s) {
    // Neighbouring quads share two vertices, hence the step of 2. With two triangles per quad the
    // sum is 2(n - 1) + (n - 1) + (n - 1) + 4 = 4n, the count passed above.
    for (int k = 0; k <= n - 2; ++k) s.Quad(2 * k, 0);
    for (int k = n - 1; k >= 1; --k) s.Dreieck(3 * n + k, 3 * n + k - 1, 4 * n + 1, 1);
    // The centre comes second here but last in the top cap, which reverses the winding so that
    // this cap faces down.
    for (int k = n - 1; k >= 1; --k) s.Dreieck(2 * n + k, 4 * n, 2 * n + k - 1, 2);
    s.Quad(4 * n + 2, 3);
    s.Quad(4 * n + 6, 4);
  });
  if (FAILED(hr)) return hr;
  return SpeichereEckenUndTransformiere(station, koerper, kontext, p.get(), 2 * n + 2, name, 3);
}

}  // namespace

// The one radius serves as both bottom and top, so the jacket is straight.
HRESULT CreateZylinderMesh(int station, int koerper, const MeshBauKontext& kontext) {
  if (!KoerperGueltig(station, koerper)) return E_FAIL;
  const float* q = KoerperRef(station, koerper).Parameter;
  return BaueKegelstumpf(station, koerper, kontext, "CreateZylinderMesh", q[0], q[0], q[1], q[2], q[3], true);
}

HRESULT CreateKegelstumpfMesh(int station, int koerper, const MeshBauKontext& kontext) {
  if (!KoerperGueltig(station, koerper)) return E_FAIL;
  const float* q = KoerperRef(station, koerper).Parameter;
  return BaueKegelstumpf(station, koerper, kontext, "CreateKegelstumpfMesh", q[0], q[1], q[2], q[3], q[4], false);
}

// Built apart from the truncated cone because the top is a single point: there is no top ring or
// cap, and the cut faces are triangles.
HRESULT CreateKegelMesh(int station, int koerper, const MeshBauKontext& kontext) {
  if (!KoerperGueltig(station, koerper)) return E_FAIL;
  const float* q = KoerperRef(station, koerper).Parameter;
  const float r = q[0];
  const float h = q[1];
  const char* name = "CreateKegelMesh";

  GibMeshFrei(station, koerper);
  const Winkelbereich w = Bogenregel(q[2], q[3]);
  const int n = w.Segmente;
  if (!w.Gueltig || n < 2 || 3 * n + 7 > kMaxVertices) return KeinMesh(station, koerper);

  const float hh = h / 2.0f;
  // Ring, apex, bottom centre.
  Feld<D3DXVECTOR3> p;
  if (!LegeAn(p, n + 2)) return Speicherfehler(name, 1);
  for (int k = 0; k < n; ++k) p[k] = RingPunkt(RingWinkel(w, k), r, -hh);
  p[n] = D3DXVECTOR3(0.0f, hh, 0.0f);
  p[n + 1] = D3DXVECTOR3(0.0f, -hh, 0.0f);
  const D3DXVECTOR3& spitze = p[n];
  const D3DXVECTOR3& unten = p[n + 1];

  // 2n for the jacket with the apex repeated per ring point, n for the base, its centre and three
  // for each cut face; n = 5 gives 22.
  const int nv = 3 * n + 7;
  Feld<MeshVertex> v;
  if (!LegeAn(v, nv)) return Speicherfehler(name, 2);
  for (int k = 0; k < n; ++k) {
    const float t = RingWinkel(w, k);
    // The jacket's texture is laid on as seen along the axis: the ring falls on a circle and the
    // apex on its centre (0.5, 0.5).
    v[2 * k] = Vx(p[k], (std::sin(t + kHalbPi) + 1.0f) / 2.0f, (std::cos(t + kHalbPi) + 1.0f) / 2.0f);
    v[2 * k + 1] = Vx(spitze, 0.5f, 0.5f);
    v[2 * n + k] = Vx(p[k], (std::cos(t) + 1.0f) / 2.0f, (std::sin(t) + 1.0f) / 2.0f);
  }
  v[3 * n] = Vx(unten, 0.5f, 0.5f);
  v[3 * n + 1] = Vx(p[0], 1.0f, 1.0f);
  v[3 * n + 2] = Vx(spitze, 0.0f, 0.0f);
  // In a full range this corner repeats the apex, so the triangle has no area but still counts in
  // the fixed total of 2n.
  v[3 * n + 3] = Vx(w.Voll ? spitze : unten, 0.0f, 1.0f);
  v[3 * n + 4] = Vx(p[n - 1], 0.0f, 1.0f);
  v[3 * n + 5] = Vx(spitze, 0.0f, 0.0f);
  v[3 * n + 6] = Vx(w.Voll ? spitze : unten, 1.0f, 1.0f);
  if (!AlleEndlich(v.get(), nv) || !AlleEndlich(p.get(), n + 2)) return KeinMesh(station, koerper);

  const HRESULT hr = ErzeugeModellMesh(station, koerper, kontext, v.get(), nv, 2 * n, 4, [n](FlaechenSchreiber& s) {
    for (int k = 0; k <= n - 2; ++k) s.Dreieck(2 * k, 2 * k + 1, 2 * k + 2, 0);
    for (int k = 0; k <= n - 2; ++k) s.Dreieck(3 * n, 2 * n + k, 2 * n + k + 1, 1);
    // The two cut faces look in opposite directions, so apex and centre change places between
    // them.
    s.Dreieck(3 * n + 1, 3 * n + 3, 3 * n + 2, 2);
    s.Dreieck(3 * n + 4, 3 * n + 5, 3 * n + 6, 3);
  });
  if (FAILED(hr)) return hr;
  return SpeichereEckenUndTransformiere(station, koerper, kontext, p.get(), n + 2, name, 3);
}
