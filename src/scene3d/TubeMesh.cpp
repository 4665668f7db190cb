// Tube: a cylinder with a cylindrical bore whose axis may be off centre,
// optionally cut to a sector.

#include <cmath>
#include <utility>

#include "scene3d/MeshBuilderInternals.h"

using namespace meshbau;

// Validates first, then frees the old mesh, so every later failure leaves the body without one.
// The corner list p holds a lower and an upper point per angle: outer circle from 0, bore circle
// from 2n, then the four axis points from 4n.
HRESULT CreateZylZylMesh(int station, int koerper, const MeshBauKontext& kontext) {
  if (!KoerperGueltig(station, koerper)) return E_FAIL;
  const float* q = KoerperRef(station, koerper).Parameter;
  float ra = q[0], ri = q[1];
  const float h = q[2];
  float ex = q[5], ey = q[6];
  const char* name = "CreateZylZylMesh";
  GibMeshFrei(station, koerper);

  const Winkelbereich w = Bogenregel(q[3], q[4]);
  const int n = w.Segmente;
  // With n below 2 the division by n - 1 would fail. The limit is checked on the full vertex count
  // before anything is allocated.
  if (!w.Gueltig || n < 2 || 8 * n + 8 > kMaxVertices) return KeinMesh(station, koerper);
  if (ri > ra) std::swap(ri, ra);
  const float wand = ra - ri;
  // An offset larger than the wall would push the bore out of the outer circle. With ra 50, ri 30
  // and ex 25 the wall is 20, so ex becomes 19 and the bore ends at 49.
  if (ex > wand) ex = wand - 1.0f;
  if (ey > wand) ey = wand - 1.0f;
  const float y = h / 2.0f;

  const int np = 4 * n + 4;
  Feld<D3DXVECTOR3> p;
  if (!LegeAn(p, np)) return Speicherfehler(name, 1);
  // Both ends of the range are hit: five points from 0 to 2 pi lie pi/2 apart.
  auto winkel = [&w, n](int i) { return static_cast<float>(i) * (w.B - w.A) / static_cast<float>(n - 1) + w.A; };
  for (int i = 0; i < n; ++i) {
    const float t = winkel(i);
    const float c = std::cos(t), s = std::sin(t);
    p[2 * i] = D3DXVECTOR3(ra * c, -y, ra * s);
    p[2 * i + 1] = D3DXVECTOR3(ra * c, y, ra * s);
    p[2 * n + 2 * i] = D3DXVECTOR3(ex + ri * c, -y, ey + ri * s);
    p[2 * n + 2 * i + 1] = D3DXVECTOR3(ex + ri * c, y, ey + ri * s);
  }
  p[4 * n] = D3DXVECTOR3(0.0f, -y, 0.0f);
  p[4 * n + 1] = D3DXVECTOR3(0.0f, y, 0.0f);
  p[4 * n + 2] = D3DXVECTOR3(ex, -y, ey);
  p[4 * n + 3] = D3DXVECTOR3(ex, y, ey);

  const int nv = 8 * n + 8;
  Feld<MeshVertex> v;
  if (!LegeAn(v, nv)) return Speicherfehler(name, 2);
  LegeRingkoerperAn(v.get(), p.get(), n, w.Voll);
  // The bore vertices of the top and bottom faces take the outer texture,
  // pulled towards the bore axis in proportion to the bore radius.
  const float uc = 0.5f + 0.5f * ex / ra;
  const float vc = 0.5f + 0.5f * ey / ra;
  const float nm1 = static_cast<float>(n - 1);
  for (int i = 0; i < n; ++i) {
    const float t = winkel(i);
    const float c = std::cos(t), s = std::sin(t);
    const float u = static_cast<float>(i) / nm1;
    // LegeRingkoerperAn has laid out four groups of 2n vertices, starting at 0, 2n, 4n and 6n;
    // this loop only sets their texture coordinates.
    v[2 * i].u = v[2 * i + 1].u = u;
    v[2 * n + 2 * i].u = v[2 * n + 2 * i + 1].u = 1.0f - u;
    const float dx = p[2 * i].x - ex, dz = p[2 * i].z - ey;
    // For a centred bore with ra 50 and ri 25, k is 0.5 and uc is 0.5, so at angle 0 the outer u
    // of 1 gives an inner u of 0.75.
    const float k = ri / std::sqrt(dx * dx + dz * dz);
    MeshVertex& obenAussen = v[4 * n + 2 * i];
    MeshVertex& obenInnen = v[4 * n + 2 * i + 1];
    obenAussen.u = (1.0f + c) / 2.0f;
    obenAussen.v = (1.0f - s) / 2.0f;
    obenInnen.u = uc + (obenAussen.u - uc) * k;
    obenInnen.v = vc + (obenAussen.v - vc) * k;
    MeshVertex& untenAussen = v[6 * n + 2 * i];
    MeshVertex& untenInnen = v[6 * n + 2 * i + 1];
    untenAussen.u = (1.0f + c) / 2.0f;
    untenAussen.v = (1.0f + s) / 2.0f;
    untenInnen.u = uc + (untenAussen.u - uc) * k;
    untenInnen.v = vc + (untenAussen.v - vc) * k;
  }
  // Zero radii, for example, lead to 0/0 in uc and k, and such values must not reach the mesh.
  if (!AlleEndlich(v.get(), nv) || !AlleEndlich(p.get(), np)) return KeinMesh(station, koerper);

  const HRESULT hr = ErzeugeModellMesh(station, koerper, kontext, v.get(), nv, 8 * n - 4, 6,
                                       [n](FlaechenSchreiber& s) { SchreibeRingkoerperFlaechen(s, n); });
  if (FAILED(hr)) return hr;
  // The tag of the corner list is the one users have always seen.
  return SpeichereEckenUndTransformiere(station, koerper, kontext, p.get(), np, "CreateZylZylsh", 3);
}
