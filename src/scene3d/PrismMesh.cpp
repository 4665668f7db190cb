// Triangular and trapezoid prisms (base in the plane x = +h/2, extruded along
// y) and the four-sided pyramid and truncated pyramid (base at y = -h/2).

#include <cmath>

#include "scene3d/MeshBuilderInternals.h"

using namespace meshbau;

namespace {

using V3 = D3DXVECTOR3;

// Vertices of the standard quad: (0, 1), (0, 0), (1, 1), (1, 0).
void StandardQuad(MeshVertex* v, const V3& q0, const V3& q1, const V3& q2, const V3& q3) {
  // q0 and q1 form the edge u = 0, q2 and q3 the opposite edge u = 1, each from v = 1 to v = 0.
  // Corners are therefore passed in zigzag order; listing them around the outline would fold the
  // quad.
  v[0] = VxP(q0, 0.0f, 1.0f);
  v[1] = VxP(q1, 0.0f, 0.0f);
  v[2] = VxP(q2, 1.0f, 1.0f);
  v[3] = VxP(q3, 1.0f, 0.0f);
}

// Faces of vertices laid out part by part in vertex order: a part of 4
// vertices is a standard quad, one of 3 a single triangle; part k is subset k.
struct FlaechenFolge {
  // Borrowed, not copied, so the array must outlive the face writing; the callers here pass static
  // tables.
  const int* teile;  // 4 = quad, 3 = triangle, each one subset
  int anzahl;
  void operator()(FlaechenSchreiber& s) const {
    int v = 0;
    for (int k = 0; k < anzahl; ++k) {
      // Any value other than 4 is written as a triangle while v still moves on by that value, so
      // only 3 and 4 may stand in the table.
      if (teile[k] == 4) {
        s.Quad(v, static_cast<DWORD>(k));
      } else {
        s.Dreieck(v, v + 1, v + 2, static_cast<DWORD>(k));
      }
      // {4, 4, 4, 3, 3} gives start vertices 0, 4, 8, 12 and 15 and ends at 18, which has to equal
      // the nv passed to Fertig.
      v += teile[k];
    }
  }
};

// Common end of the prism and pyramid builders. nf must match the parts, two faces per quad and
// one per triangle. Values that are not finite end in KeinMesh before anything is built, and the
// corner list is stored only once the model mesh exists.
HRESULT Fertig(int station, int koerper, const MeshBauKontext& kontext, const MeshVertex* v, int nv, int nf,
               int subsets, const FlaechenFolge& folge, const V3* ecken, int eckenAnzahl, const char* name) {
  if (!AlleEndlich(v, nv) || !AlleEndlich(ecken, eckenAnzahl)) return KeinMesh(station, koerper);
  const HRESULT hr = ErzeugeModellMesh(station, koerper, kontext, v, nv, nf, subsets, folge);
  if (FAILED(hr)) return hr;
  return SpeichereEckenUndTransformiere(station, koerper, kontext, ecken, eckenAnzahl, name, 1);
}

}  // namespace

// Parameters are base width g along z, height h along x, the angle at the base edge z = -g/2 and
// length l along y. Three side quads come first, then the two end triangles.
HRESULT CreatePrismaDreiMesh(int station, int koerper, const MeshBauKontext& kontext) {
  if (!KoerperGueltig(station, koerper)) return E_FAIL;
  const float* q = KoerperRef(station, koerper).Parameter;
  const float g = q[0];
  const float h = q[1];
  const float a = WinkelInBogenmass(q[2]);
  const float l = q[3];
  // The sizes already sit in locals. From here on a failure leaves the body without its former
  // mesh data.
  GibMeshFrei(station, koerper);

  // z of the apex edge; not finite for an angle whose tangent is 0.
  const float A = h / std::tan(a) - g / 2.0f;
  const float x = h / 2.0f, y = l / 2.0f, z = g / 2.0f;
  // Places the apex over the base in texture space. With g = 100, h = 50 and 45 degrees, A is 50 -
  // 50 = 0 and uSpitze is 50 / 100 = 0.5.
  const float uSpitze = (A + g / 2.0f) / g;
  MeshVertex v[18];
  StandardQuad(v, V3(x, -y, -z), V3(x, y, -z), V3(x, -y, z), V3(x, y, z));
  StandardQuad(v + 4, V3(x, -y, z), V3(x, y, z), V3(-x, -y, A), V3(-x, y, A));
  StandardQuad(v + 8, V3(-x, -y, A), V3(-x, y, A), V3(x, -y, -z), V3(x, y, -z));
  v[12] = VxP(V3(x, y, -z), 0.0f, 1.0f);
  v[13] = VxP(V3(-x, y, A), uSpitze, 0.0f);
  v[14] = VxP(V3(x, y, z), 1.0f, 1.0f);
  // The end at -y takes the corners in the opposite sense to the one at +y, so that both triangles
  // face outward.
  v[15] = VxP(V3(x, -y, -z), 0.0f, 1.0f);
  v[16] = VxP(V3(x, -y, z), 1.0f, 1.0f);
  v[17] = VxP(V3(-x, -y, A), uSpitze, 0.0f);
  const V3 ecken[6] = {V3(x, -y, -z), V3(x, -y, z), V3(-x, -y, A), V3(x, y, -z), V3(x, y, z), V3(-x, y, A)};
  static constexpr int kTeile[5] = {4, 4, 4, 3, 3};
  return Fertig(station, koerper, kontext, v, 18, 8, 5, {kTeile, 5}, ecken, 6, "CreatePrismaDreiMesh");
}

// Like the triangular prism, but with an angle at each base edge: a at z = -g/2, b at z = +g/2.
// The narrow face lies at x = -h/2 between zA and zB.
HRESULT CreatePrismaVierMesh(int station, int koerper, const MeshBauKontext& kontext) {
  if (!KoerperGueltig(station, koerper)) return E_FAIL;
  const float* q = KoerperRef(station, koerper).Parameter;
  const float g = q[0];
  const float h = q[1];
  const float a = WinkelInBogenmass(q[2]);
  const float b = WinkelInBogenmass(q[3]);
  const float l = q[4];
  GibMeshFrei(station, koerper);

  // Each slope moves its upper edge inward by h / tan(angle). With g = 100, h = 20 and 45 degrees
  // on both sides, zA is 20 - 50 = -30 and zB is 50 - 20 = 30.
  const float zA = h / std::tan(a) - g / 2.0f;
  const float zB = g / 2.0f - h / std::tan(b);
  const float x = h / 2.0f, y = l / 2.0f, z = g / 2.0f;
  MeshVertex v[24];
  StandardQuad(v, V3(-x, -y, zA), V3(-x, y, zA), V3(x, -y, -z), V3(x, y, -z));
  StandardQuad(v + 4, V3(x, -y, z), V3(x, y, z), V3(-x, -y, zB), V3(-x, y, zB));
  v[8] = VxP(V3(-x, y, zA), (zA + g / 2.0f) / g, 0.0f);
  v[9] = VxP(V3(-x, y, zB), (zB + g / 2.0f) / g, 0.0f);
  v[10] = VxP(V3(x, y, -z), 0.0f, 1.0f);
  v[11] = VxP(V3(x, y, z), 1.0f, 1.0f);
  // At this end u counts from z = +g/2 instead of -g/2, so the texture is not mirrored when seen
  // from outside. For zB = 30 and g = 100 it is (50 - 30) / 100 = 0.2.
  v[12] = VxP(V3(-x, -y, zB), (g / 2.0f - zB) / g, 0.0f);
  v[13] = VxP(V3(-x, -y, zA), (g / 2.0f - zA) / g, 0.0f);
  v[14] = VxP(V3(x, -y, z), 0.0f, 1.0f);
  v[15] = VxP(V3(x, -y, -z), 1.0f, 1.0f);
  StandardQuad(v + 16, V3(x, -y, -z), V3(x, y, -z), V3(x, -y, z), V3(x, y, z));
  StandardQuad(v + 20, V3(-x, -y, zB), V3(-x, y, zB), V3(-x, -y, zA), V3(-x, y, zA));
  const V3 ecken[8] = {V3(-x, -y, zA), V3(-x, y, zA), V3(x, -y, -z), V3(x, y, -z),
                       V3(-x, -y, zB), V3(-x, y, zB), V3(x, -y, z),  V3(x, y, z)};
  static constexpr int kTeile[6] = {4, 4, 4, 4, 4, 4};
  return Fertig(station, koerper, kontext, v, 24, 12, 6, {kTeile, 6}, ecken, 8, "CreatePrismaVierMesh");
}

// Parameters are the base sizes along x and z and the height. The apex lies centred above the base
// at +height/2.
HRESULT CreatePyramideMesh(int station, int koerper, const MeshBauKontext& kontext) {
  if (!KoerperGueltig(station, koerper)) return E_FAIL;
  const float* q = KoerperRef(station, koerper).Parameter;
  const float x = q[0] / 2.0f, z = q[1] / 2.0f, y = q[2] / 2.0f;
  GibMeshFrei(station, koerper);

  const V3 P(0.0f, y, 0.0f);
  MeshVertex v[16];
  StandardQuad(v, V3(-x, -y, z), V3(-x, -y, -z), V3(x, -y, z), V3(x, -y, -z));
  // Base corners of each side, ordered so that first corner, apex, second corner faces outward;
  // swapping a pair would turn that side inward.
  const V3 seiten[4][2] = {
      {V3(-x, -y, -z), V3(x, -y, -z)},  // z = -b/2
      {V3(x, -y, z), V3(-x, -y, z)},    // z = +b/2
      {V3(x, -y, -z), V3(x, -y, z)},    // x = +a/2
      {V3(-x, -y, z), V3(-x, -y, -z)},  // x = -a/2
  };
  // Every side gets its own three vertices, the apex included, because neighbouring sides share
  // neither subset nor texture coordinates. The last one fills v[13] to v[15].
  for (int k = 0; k < 4; ++k) {
    v[4 + 3 * k] = VxP(seiten[k][0], 0.0f, 1.0f);
    v[5 + 3 * k] = VxP(P, 0.5f, 0.0f);
    v[6 + 3 * k] = VxP(seiten[k][1], 1.0f, 1.0f);
  }
  const V3 ecken[5] = {V3(-x, -y, -z), V3(x, -y, -z), V3(x, -y, z), V3(-x, -y, z), P};
  static constexpr int kTeile[5] = {4, 3, 3, 3, 3};
  return Fertig(station, koerper, kontext, v, 16, 6, 5, {kTeile, 5}, ecken, 5, "CreatePyramideMesh");
}

// Parameters are the lower sizes a and b, the upper sizes c and d, and the height. The top
// rectangle is centred over the base.
HRESULT CreatePyramidenstumpfMesh(int station, int koerper, const MeshBauKontext& kontext) {
  if (!KoerperGueltig(station, koerper)) return E_FAIL;
  const float* q = KoerperRef(station, koerper).Parameter;
  const float a = q[0], b = q[1], c = q[2], d = q[3], h = q[4];
  const float x = a / 2.0f, z = b / 2.0f, xo = c / 2.0f, zo = d / 2.0f, y = h / 2.0f;
  GibMeshFrei(station, koerper);

  // Inset of the upper edge as a fraction of the lower one: a = 100 and c = 60 give 40 / 200 =
  // 0.2, so the top corners sit at u = 0.2 and 0.8.
  const float sx = (a - c) / (2.0f * a);
  const float sz = (b - d) / (2.0f * b);
  MeshVertex v[24];
  StandardQuad(v, V3(-x, -y, z), V3(-x, -y, -z), V3(x, -y, z), V3(x, -y, -z));
  struct Seite {
    V3 e0, t0, e1, t1;
    float s;
  };
  // Each row runs foot, top, foot, top. Sides whose edges run along x use sx, those along z use
  // sz.
  const Seite seiten[4] = {
      {V3(-x, -y, -z), V3(-xo, y, -zo), V3(x, -y, -z), V3(xo, y, -zo), sx},  // z = -b/2
      {V3(x, -y, z), V3(xo, y, zo), V3(-x, -y, z), V3(-xo, y, zo), sx},      // z = +b/2
      {V3(x, -y, -z), V3(xo, y, -zo), V3(x, -y, z), V3(xo, y, zo), sz},      // x = +a/2
      {V3(-x, -y, z), V3(-xo, y, zo), V3(-x, -y, -z), V3(-xo, y, -zo), sz},  // x = -a/2
  };
  for (int k = 0; k < 4; ++k) {
    MeshVertex* w = v + 4 + 4 * k;
    w[0] = VxP(seiten[k].e0, 0.0f, 1.0f);
    w[1] = VxP(seiten[k].t0, seiten[k].s, 0.0f);
    w[2] = VxP(seiten[k].e1, 1.0f, 1.0f);
    w[3] = VxP(seiten[k].t1, 1.0f - seiten[k].s, 0.0f);
  }
  // The top corners go around the outline, not in the zigzag order of a standard quad, which is
  // why their two triangles are written out below.
  v[20] = VxP(V3(-xo, y, -zo), 0.0f, 1.0f);
  v[21] = VxP(V3(xo, y, -zo), 1.0f, 1.0f);
  v[22] = VxP(V3(xo, y, zo), 1.0f, 0.0f);
  v[23] = VxP(V3(-xo, y, zo), 0.0f, 0.0f);
  const V3 ecken[8] = {V3(-x, -y, -z),  V3(x, -y, -z),  V3(x, -y, z),  V3(-x, -y, z),
                       V3(-xo, y, -zo), V3(xo, y, -zo), V3(xo, y, zo), V3(-xo, y, zo)};
  if (!AlleEndlich(v, 24) || !AlleEndlich(ecken, 8)) return KeinMesh(station, koerper);
  // Written out instead of going through Fertig because the top has its own vertex order. The
  // count of 12 is two faces each for base, four sides and top.
  const HRESULT hr = ErzeugeModellMesh(station, koerper, kontext, v, 24, 12, 6, [](FlaechenSchreiber& s) {
    s.Quad(0, 0);
    for (int k = 1; k <= 4; ++k) {
      const int e0 = 4 * k;
      s.Dreieck(e0, e0 + 1, e0 + 2, static_cast<DWORD>(k));
      s.Dreieck(e0 + 2, e0 + 1, e0 + 3, static_cast<DWORD>(k));
    }
    // Top T0..T3: (T0, T3, T1) and (T3, T2, T1).
    s.Dreieck(20, 23, 21, 5);
    s.Dreieck(23, 22, 21, 5);
  });
  if (FAILED(hr)) return hr;
  return SpeichereEckenUndTransformiere(station, koerper, kontext, ecken, 8, "CreatePyramidenstumpfMesh", 1);
}
