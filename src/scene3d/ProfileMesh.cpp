// L, U, T and H profiles: bars along x whose cross-section is made of
// rectangles; every face is a quad of its own four vertices.

#include <utility>

#include "scene3d/MeshBuilderInternals.h"

using namespace meshbau;

namespace {

enum class Richtung { PlusX, MinusX, PlusZ, MinusZ, PlusY, MinusY };

// One quad: its facing, the plane coordinate (±Z, ±Y faces), the y extent
// (±X, ±Z faces) and the z extent (±X, ±Y faces).
struct QuadDef {
  Richtung richtung;
  float ebene;
  float y0, y1;
  float z0, z1;
  int subset;
};

struct Masse {
  float l, b, h;
};

// Corners of a quad by facing: the side of x (+1 or -1), which end of the y
// and of the z extent it takes, and the texture of the long faces.
struct QuadEcke {
  int x, y, z;
  float u, v;
};
constexpr QuadEcke kQuadEcken[6][4] = {
    {{1, 0, 0, 0, 0}, {1, 1, 0, 0, 0}, {1, 0, 1, 0, 0}, {1, 1, 1, 0, 0}},      // +X
    {{-1, 0, 1, 0, 0}, {-1, 1, 1, 0, 0}, {-1, 0, 0, 0, 0}, {-1, 1, 0, 0, 0}},  // -X
    {{1, 0, 0, 0, 1}, {1, 1, 0, 0, 0}, {-1, 0, 0, 1, 1}, {-1, 1, 0, 1, 0}},    // +Z
    {{-1, 0, 0, 0, 1}, {-1, 1, 0, 0, 0}, {1, 0, 0, 1, 1}, {1, 1, 0, 1, 0}},    // -Z
    {{1, 0, 0, 1, 1}, {-1, 0, 0, 0, 1}, {1, 0, 1, 1, 0}, {-1, 0, 1, 0, 0}},    // +Y
    {{-1, 0, 0, 0, 0}, {1, 0, 0, 1, 0}, {-1, 0, 1, 0, 1}, {1, 0, 1, 1, 1}},    // -Y
};

void FuelleQuad(MeshVertex* v, const QuadDef& q, const Masse& m) {
  const int r = static_cast<int>(q.richtung);
  const bool ende = q.richtung == Richtung::PlusX || q.richtung == Richtung::MinusX;
  for (int c = 0; c < 4; ++c) {
    const QuadEcke& e = kQuadEcken[r][c];
    const float x = static_cast<float>(e.x) * m.l / 2.0f;
    const float y = (q.richtung == Richtung::PlusY || q.richtung == Richtung::MinusY) ? q.ebene : (e.y ? q.y1 : q.y0);
    const float z = (q.richtung == Richtung::PlusZ || q.richtung == Richtung::MinusZ) ? q.ebene : (e.z ? q.z1 : q.z0);
    // The end faces map the cross-section's bounding rectangle onto the texture.
    float u = e.u, t = e.v;
    if (ende) {
      u = q.richtung == Richtung::PlusX ? (z + m.b / 2.0f) / m.b : (m.b / 2.0f - z) / m.b;
      t = (m.h / 2.0f - y) / m.h;
    }
    v[c] = VxP(D3DXVECTOR3(x, y, z), u, t);
  }
}

// Quad constructors for the tables below.
QuadDef Ende(Richtung r, float y0, float y1, float z0, float z1, int s) { return {r, 0.0f, y0, y1, z0, z1, s}; }
QuadDef Seite(Richtung r, float z, float y0, float y1, int s) { return {r, z, y0, y1, 0.0f, 0.0f, s}; }
QuadDef Flaeche(Richtung r, float y, float z0, float z1, int s) { return {r, y, 0.0f, 0.0f, z0, z1, s}; }

// One level of the corner point list: its y and its z values in ascending order.
struct Ebene {
  float y;
  float z[4];
  int anzahl;
};

constexpr int kMaxQuads = 18;
constexpr int kMaxEcken = 24;

HRESULT BaueProfil(int station, int koerper, const MeshBauKontext& kontext, const char* name, const Masse& m,
                   const QuadDef* quads, int quadAnzahl, int subsets, const Ebene* ebenen, int ebenenAnzahl) {
  MeshVertex v[4 * kMaxQuads];
  for (int k = 0; k < quadAnzahl; ++k) FuelleQuad(v + 4 * k, quads[k], m);
  // At each level the corners at x = +l/2 ascending in z, then those at x = -l/2 descending.
  D3DXVECTOR3 ecken[kMaxEcken];
  int eckenAnzahl = 0;
  for (int e = 0; e < ebenenAnzahl; ++e) {
    for (int k = 0; k < ebenen[e].anzahl; ++k)
      ecken[eckenAnzahl++] = D3DXVECTOR3(m.l / 2.0f, ebenen[e].y, ebenen[e].z[k]);
    for (int k = ebenen[e].anzahl - 1; k >= 0; --k)
      ecken[eckenAnzahl++] = D3DXVECTOR3(-m.l / 2.0f, ebenen[e].y, ebenen[e].z[k]);
  }
  const int nv = 4 * quadAnzahl;
  if (!AlleEndlich(v, nv) || !AlleEndlich(ecken, eckenAnzahl)) return KeinMesh(station, koerper);
  const HRESULT hr = ErzeugeModellMesh(station, koerper, kontext, v, nv, 2 * quadAnzahl, subsets,
                                       [quads, quadAnzahl](FlaechenSchreiber& s) {
                                         for (int k = 0; k < quadAnzahl; ++k)
                                           s.Quad(4 * k, static_cast<DWORD>(quads[k].subset));
                                       });
  if (FAILED(hr)) return hr;
  return SpeichereEckenUndTransformiere(station, koerper, kontext, ecken, eckenAnzahl, name, 1);
}

// Reads the sizes and releases the old mesh data. Angle and T profile: a
// thickness beyond its overall size swaps with it. U and H profile: two legs
// wider than the profile meet in the middle.
Masse LeseProfil(int station, int koerper, bool zweiSchenkel, float& d1, float& d2, float& d3) {
  const float* q = KoerperRef(station, koerper).Parameter;
  Masse m{q[0], q[1], q[2]};
  d1 = q[3];
  d2 = q[4];
  d3 = zweiSchenkel ? q[5] : 0.0f;
  GibMeshFrei(station, koerper);
  if (zweiSchenkel) {
    if (d1 + d3 > m.b) d1 = d3 = m.b / 2.0f;
  } else if (d1 > m.b) {
    std::swap(d1, m.b);
  }
  if (d2 > m.h) std::swap(d2, m.h);
  return m;
}

}  // namespace

HRESULT CreateWProfilMesh(int station, int koerper, const MeshBauKontext& kontext) {
  if (!KoerperGueltig(station, koerper)) return E_FAIL;
  float d1, d2, d3;
  const Masse m = LeseProfil(station, koerper, false, d1, d2, d3);
  const float b = m.b, h = m.h;
  const float yu = -h / 2.0f, yo = h / 2.0f, ys = -h / 2.0f + d2;
  const float zl = -b / 2.0f, zr = b / 2.0f, zs = -b / 2.0f + d1;
  using R = Richtung;
  const QuadDef quads[10] = {
      Ende(R::PlusX, yu, yo, zl, zs, 0), Ende(R::PlusX, yu, ys, zs, zr, 0),  Seite(R::PlusZ, zs, ys, yo, 1),
      Seite(R::PlusZ, zr, yu, ys, 2),    Ende(R::MinusX, yu, ys, zs, zr, 3), Ende(R::MinusX, yu, yo, zl, zs, 3),
      Seite(R::MinusZ, zl, yu, yo, 4),   Flaeche(R::PlusY, yo, zl, zs, 5),   Flaeche(R::PlusY, ys, zs, zr, 6),
      Flaeche(R::MinusY, yu, zl, zr, 7),
  };
  const Ebene ebenen[3] = {{yu, {zl, zs, zr}, 3}, {ys, {zs, zr}, 2}, {yo, {zl, zs}, 2}};
  return BaueProfil(station, koerper, kontext, "CreateWProfilMesh", m, quads, 10, 8, ebenen, 3);
}

HRESULT CreateUProfilMesh(int station, int koerper, const MeshBauKontext& kontext) {
  if (!KoerperGueltig(station, koerper)) return E_FAIL;
  float d1, d2, d3;
  const Masse m = LeseProfil(station, koerper, true, d1, d2, d3);
  const float b = m.b, h = m.h;
  const float yu = -h / 2.0f, yo = h / 2.0f, ys = -h / 2.0f + d2;
  const float zl = -b / 2.0f, zr = b / 2.0f, z1 = -b / 2.0f + d1, z3 = b / 2.0f - d3;
  using R = Richtung;
  const QuadDef quads[14] = {
      Ende(R::PlusX, yu, yo, zl, z1, 0),  Ende(R::PlusX, yu, ys, z1, z3, 0),  Ende(R::PlusX, yu, yo, z3, zr, 0),
      Seite(R::PlusZ, zr, yu, yo, 1),     Seite(R::PlusZ, z1, ys, yo, 2),     Ende(R::MinusX, yu, yo, z3, zr, 3),
      Ende(R::MinusX, yu, ys, z1, z3, 3), Ende(R::MinusX, yu, yo, zl, z1, 3), Seite(R::MinusZ, zl, yu, yo, 4),
      Seite(R::MinusZ, z3, ys, yo, 5),    Flaeche(R::PlusY, yo, zl, z1, 6),   Flaeche(R::PlusY, ys, z1, z3, 7),
      Flaeche(R::PlusY, yo, z3, zr, 8),   Flaeche(R::MinusY, yu, zl, zr, 9),
  };
  const Ebene ebenen[3] = {{yu, {zl, z1, z3, zr}, 4}, {ys, {z1, z3}, 2}, {yo, {zl, z1, z3, zr}, 4}};
  return BaueProfil(station, koerper, kontext, "CreateUProfilMesh", m, quads, 14, 10, ebenen, 3);
}

HRESULT CreateTProfilMesh(int station, int koerper, const MeshBauKontext& kontext) {
  if (!KoerperGueltig(station, koerper)) return E_FAIL;
  float d1, d2, d3;
  const Masse m = LeseProfil(station, koerper, false, d1, d2, d3);
  const float b = m.b, h = m.h;
  const float yu = -h / 2.0f, yo = h / 2.0f, ys = h / 2.0f - d2;
  const float zl = -b / 2.0f, zr = b / 2.0f, sl = -d1 / 2.0f, sr = d1 / 2.0f;
  using R = Richtung;
  const QuadDef quads[12] = {
      Ende(R::PlusX, yu, ys, sl, sr, 0), Ende(R::PlusX, ys, yo, zl, zr, 0),  Seite(R::PlusZ, zr, ys, yo, 1),
      Seite(R::PlusZ, sr, yu, ys, 2),    Ende(R::MinusX, ys, yo, zl, zr, 3), Ende(R::MinusX, yu, ys, sl, sr, 3),
      Seite(R::MinusZ, zl, ys, yo, 4),   Seite(R::MinusZ, sl, yu, ys, 5),    Flaeche(R::PlusY, yo, zl, zr, 6),
      Flaeche(R::MinusY, ys, zl, sl, 7), Flaeche(R::MinusY, yu, sl, sr, 8),  Flaeche(R::MinusY, ys, sr, zr, 9),
  };
  const Ebene ebenen[3] = {{yu, {sl, sr}, 2}, {ys, {zl, sl, sr, zr}, 4}, {yo, {zl, zr}, 2}};
  return BaueProfil(station, koerper, kontext, "CreateTProfilMesh", m, quads, 12, 10, ebenen, 3);
}

HRESULT CreateHProfilMesh(int station, int koerper, const MeshBauKontext& kontext) {
  if (!KoerperGueltig(station, koerper)) return E_FAIL;
  float d1, d2, d3;
  const Masse m = LeseProfil(station, koerper, true, d1, d2, d3);
  const float b = m.b, h = m.h;
  const float yu = -h / 2.0f, yo = h / 2.0f, su = -d2 / 2.0f, so = d2 / 2.0f;
  const float zl = -b / 2.0f, zr = b / 2.0f, z1 = -b / 2.0f + d1, z3 = b / 2.0f - d3;
  using R = Richtung;
  const QuadDef quads[18] = {
      Ende(R::PlusX, yu, yo, zl, z1, 0),  Ende(R::PlusX, su, so, z1, z3, 0),  Ende(R::PlusX, yu, yo, z3, zr, 0),
      Seite(R::PlusZ, zr, yu, yo, 1),     Seite(R::PlusZ, z1, yu, su, 2),     Seite(R::PlusZ, z1, so, yo, 3),
      Ende(R::MinusX, yu, yo, z3, zr, 4), Ende(R::MinusX, su, so, z1, z3, 4), Ende(R::MinusX, yu, yo, zl, z1, 4),
      Seite(R::MinusZ, zl, yu, yo, 5),    Seite(R::MinusZ, z3, yu, su, 6),    Seite(R::MinusZ, z3, so, yo, 7),
      Flaeche(R::PlusY, yo, zl, z1, 8),   Flaeche(R::PlusY, so, z1, z3, 9),   Flaeche(R::PlusY, yo, z3, zr, 10),
      Flaeche(R::MinusY, yu, zl, z1, 11), Flaeche(R::MinusY, su, z1, z3, 12), Flaeche(R::MinusY, yu, z3, zr, 13),
  };
  const Ebene ebenen[4] = {{yu, {zl, z1, z3, zr}, 4}, {su, {z1, z3}, 2}, {so, {z1, z3}, 2}, {yo, {zl, z1, z3, zr}, 4}};
  return BaueProfil(station, koerper, kontext, "CreateHProfilMesh", m, quads, 18, 14, ebenen, 4);
}
