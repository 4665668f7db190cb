// Sphere and torus sectors: a grid over two angle ranges, covered by a shell
// and closed by two cuts (first range partial) and two caps (second range
// partial).

#include <algorithm>
#include <cmath>

#include "scene3d/MeshBuilderInternals.h"

using namespace meshbau;

namespace {

// Counts of the point grid both bodies share. N and K count segments, so the grid has N + 1 points
// in a row and K + 1 rows, stored row by row: with N = 4, Index(2, 1) is 7. A full first range
// keeps its closing column too, so that u can run from 0 to 1 across the seam.
struct Gitter {
  int N = 0;  // segments of the first range (about Y)
  int K = 0;  // segments of the second range
  bool ErsterVoll = true;
  bool ZweiterVoll = true;
  int Index(int i, int j) const { return j * (N + 1) + i; }
  // Neighbouring bands don't share vertices, since the row between them carries both bands'
  // copies. N = 4 and K = 3 give 30 shell vertices for 20 grid points.
  int ShellVertices() const { return 2 * K * (N + 1); }
};

// Vertex and face counts; the caps of the sphere have N + 2 vertices each,
// those of the torus 2 (N + 1).
int VertexAnzahl(const Gitter& g, bool kugel) {
  // A cut is a fan of K + 1 rim vertices and one centre, hence K + 2 for each of the two.
  const int schnitte = g.ErsterVoll ? 0 : 2 * (g.K + 2);
  const int kappen = g.ZweiterVoll ? 0 : (kugel ? 2 * (g.N + 2) : 4 * (g.N + 1));
  return g.ShellVertices() + schnitte + kappen;
}

// Must agree with what SchreibeFlaechen writes for the same grid: two triangles per shell quad, K
// per cut, and N per sphere cap or 2 N per torus cap.
int FlaechenAnzahl(const Gitter& g, bool kugel) {
  const int schnitte = g.ErsterVoll ? 0 : 2 * g.K;
  const int kappen = g.ZweiterVoll ? 0 : (kugel ? 2 * g.N : 4 * g.N);
  return 2 * g.N * g.K + schnitte + kappen;
}

int SubsetAnzahl(const Gitter& g) {
  // Caps use the fixed subsets 3 and 4, so five are needed even when the first range is full and
  // subsets 1 and 2 stay empty.
  if (!g.ZweiterVoll) return 5;
  return g.ErsterVoll ? 1 : 3;
}

// The shell vertices: for each band j and ring index i the pair Q(i, j), Q(i, j + 1).
void FuelleShell(MeshVertex* v, const Gitter& g, const D3DXVECTOR3* q) {
  const float fN = static_cast<float>(g.N);
  const float fK = static_cast<float>(g.K);
  for (int j = 0; j < g.K; ++j) {
    for (int i = 0; i <= g.N; ++i) {
      // A band takes 2 (N + 1) vertices: with N = 4, j = 1 and i = 2 the pair sits at 14 and 15.
      const int f = 2 * (g.N + 1) * j + 2 * i;
      const float u = static_cast<float>(i) / fN;
      v[f] = Vx(q[g.Index(i, j)], u, 1.0f - static_cast<float>(j) / fK);
      v[f + 1] = Vx(q[g.Index(i, j + 1)], u, 1.0f - static_cast<float>(j + 1) / fK);
    }
  }
}

// Faces in table order: shell, start cut, end cut, then the caps of the
// second range (as the sphere or the torus lays them out).
void SchreibeFlaechen(FlaechenSchreiber& s, const Gitter& g, bool kugel) {
  for (int j = 0; j < g.K; ++j) {
    const int f = 2 * (g.N + 1) * j;
    for (int i = 0; i < g.N; ++i) s.Quad(f + 2 * i, 0);
  }
  int f = g.ShellVertices();
  if (!g.ErsterVoll) {
    // The fan's centre is stored after its K + 1 rim vertices.
    const int m = f + g.K + 1;
    for (int j = 0; j < g.K; ++j) s.Dreieck(m, f + j + 1, f + j, 1);
    f += g.K + 2;
    const int m2 = f + g.K + 1;
    // Rim order is swapped against the start cut because the two cuts face opposite ways.
    for (int j = 0; j < g.K; ++j) s.Dreieck(m2, f + j, f + j + 1, 2);
    f += g.K + 2;
  }
  if (g.ZweiterVoll) return;
  if (kugel) {
    const int c = f + g.N + 1;
    for (int i = 0; i < g.N; ++i) s.Dreieck(c, f + i + 1, f + i, 3);
    f += g.N + 2;
    const int c2 = f + g.N + 1;
    for (int i = 0; i < g.N; ++i) s.Dreieck(c2, f + i, f + i + 1, 4);
  } else {
    for (int i = 0; i < g.N; ++i) {
      // A torus cap is a strip of pairs, even offsets on the tube surface and odd ones on the ring
      // centre line. The second cap below reverses the winding.
      s.Dreieck(f + 2 * i + 1, f + 2 * i, f + 2 * i + 3, 3);
      s.Dreieck(f + 2 * i, f + 2 * i + 2, f + 2 * i + 3, 3);
    }
    f += 2 * (g.N + 1);
    for (int i = 0; i < g.N; ++i) {
      s.Dreieck(f + 2 * i, f + 2 * i + 1, f + 2 * i + 2, 4);
      s.Dreieck(f + 2 * i + 2, f + 2 * i + 1, f + 2 * i + 3, 4);
    }
  }
}

bool GitterAusBereichen(const Winkelbereich& w1, const Winkelbereich& w2, Gitter& g) {
  if (!w1.Gueltig || !w2.Gueltig || w1.Segmente < 2 || w2.Segmente < 2) return false;
  g.N = w1.Segmente;
  g.K = w2.Segmente;
  g.ErsterVoll = w1.Voll;
  g.ZweiterVoll = w2.Voll;
  // Both layouts are tested whichever body is built. The torus caps need more vertices, so their
  // count is the limit for a sphere as well.
  return VertexAnzahl(g, true) <= kMaxVertices && VertexAnzahl(g, false) <= kMaxVertices;
}

// Angle of grid line i in radians, evenly spaced from A to B. The torus uses it for the tube angle
// as well; the sphere's latitudes are stepped separately.
float Laengenwinkel(const Winkelbereich& w, int i) {
  return w.A + static_cast<float>(i) * (w.B - w.A) / static_cast<float>(w.Segmente);
}

}  // namespace

// Parameters are the radius, the longitude range and the latitude range. The old mesh is released
// before the ranges are checked, so a rejected range doesn't leave the previous shape behind.
// Vertices must be filled in the order SchreibeFlaechen indexes them: shell, cuts, caps.
HRESULT CreateKugelMesh(int station, int koerper, const MeshBauKontext& kontext) {
  if (!KoerperGueltig(station, koerper)) return E_FAIL;
  const float* q = KoerperRef(station, koerper).Parameter;
  const char* name = "CreateKugelMesh";
  const float r = q[0];

  GibMeshFrei(station, koerper);
  const Winkelbereich w1 = Bogenregel(q[1], q[2]);
  const Winkelbereich w2 = Bogenregel(q[3], q[4], 180.0f, 20);
  Gitter g;
  if (!GitterAusBereichen(w1, w2, g)) return KeinMesh(station, koerper);
  const int N = g.N;
  const int K = g.K;

  // Latitudes advance by a fixed 9-degree step, clamped at the end angle.
  const float e = (r * kPi / 40.0f) * 2.0f / r;
  // One point more than the grid, for the sphere's centre.
  const int np = (K + 1) * (N + 1) + 1;
  Feld<D3DXVECTOR3> p;
  if (!LegeAn(p, np)) return Speicherfehler(name, 1);
  float F = w2.A;
  for (int j = 0; j <= K; ++j) {
    // The last step may be shorter: 0 to 20 degrees in three segments gives rows at 0, 9, 18 and
    // 20. A zero radius makes e NaN, which spreads into the points and is caught by the finiteness
    // check below.
    if (j > 0) F = std::min(F + e, w2.B);
    for (int i = 0; i <= N; ++i) {
      const float L = Laengenwinkel(w1, i);
      // F counts from the lower pole: 0 gives y = -r, 90 degrees the equator, 180 degrees y = +r.
      // At a pole the whole row falls on one point.
      p[g.Index(i, j)] = D3DXVECTOR3(r * std::sin(F) * std::cos(L), -r * std::cos(F), r * std::sin(F) * std::sin(L));
    }
  }
  p[np - 1] = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
  const D3DXVECTOR3 mitte(0.0f, 0.0f, 0.0f);

  const int nv = VertexAnzahl(g, true);
  Feld<MeshVertex> v;
  if (!LegeAn(v, nv)) return Speicherfehler(name, 2);
  FuelleShell(v.get(), g, p.get());
  int f = g.ShellVertices();
  if (!g.ErsterVoll) {
    // The cuts' texture uses the unclamped latitudes.
    for (int j = 0; j <= K; ++j) {
      const float G = w2.A + static_cast<float>(j) * e;
      // Maps the cut to a half disc: lower pole at (0, 1), equator at (1, 0.5), upper pole at (0,
      // 0). The end cut mirrors u.
      v[f + j] = Vx(p[g.Index(0, j)], std::sin(G), (std::cos(G) + 1.0f) / 2.0f);
    }
    v[f + K + 1] = Vx(mitte, 0.0f, 0.5f);
    f += K + 2;
    for (int j = 0; j <= K; ++j) {
      const float G = w2.A + static_cast<float>(j) * e;
      v[f + j] = Vx(p[g.Index(N, j)], 1.0f - std::sin(G), (std::cos(G) + 1.0f) / 2.0f);
    }
    v[f + K + 1] = Vx(mitte, 1.0f, 0.5f);
    f += K + 2;
  }
  if (!g.ZweiterVoll) {
    for (int i = 0; i <= N; ++i) {
      const float L = Laengenwinkel(w1, i);
      // The rim is joined to the sphere's centre, so the cap is a cone unless its latitude is the
      // equator.
      v[f + i] = Vx(p[g.Index(i, K)], (std::sin(L) + 1.0f) / 2.0f, (std::cos(L) + 1.0f) / 2.0f);
    }
    v[f + N + 1] = Vx(mitte, 0.5f, 0.5f);
    f += N + 2;
    for (int i = 0; i <= N; ++i) {
      const float L = Laengenwinkel(w1, i);
      // The quarter-turn shift makes this (1 + sin L) / 2 and (1 - cos L) / 2, the first cap's
      // picture with v flipped.
      v[f + i] = Vx(p[g.Index(i, 0)], (1.0f - std::cos(L + kHalbPi)) / 2.0f, (1.0f - std::sin(L + kHalbPi)) / 2.0f);
    }
    v[f + N + 1] = Vx(mitte, 0.5f, 0.5f);
  }
  if (!AlleEndlich(v.get(), nv) || !AlleEndlich(p.get(), np)) return KeinMesh(station, koerper);

  const HRESULT hr = ErzeugeModellMesh(station, koerper, kontext, v.get(), nv, FlaechenAnzahl(g, true), SubsetAnzahl(g),
                                       [&g](FlaechenSchreiber& s) { SchreibeFlaechen(s, g, true); });
  if (FAILED(hr)) return hr;
  return SpeichereEckenUndTransformiere(station, koerper, kontext, p.get(), np, name, 3);
}

// Parameters are the ring radius r, the tube radius s, the range about Y and the range around the
// tube. The steps follow CreateKugelMesh, but cuts and caps close on the ring centre line instead
// of one central point.
HRESULT CreateTorusMesh(int station, int koerper, const MeshBauKontext& kontext) {
  if (!KoerperGueltig(station, koerper)) return E_FAIL;
  const float* q = KoerperRef(station, koerper).Parameter;
  const char* name = "CreateTorusMesh";
  const float r = q[0];
  const float s = q[1];

  GibMeshFrei(station, koerper);
  const Winkelbereich w1 = Bogenregel(q[2], q[3]);
  const Winkelbereich w2 = Bogenregel(q[4], q[5]);
  Gitter g;
  if (!GitterAusBereichen(w1, w2, g)) return KeinMesh(station, koerper);
  const int N = g.N;
  const int K = g.K;

  // Grid row by row, then the ring centre points M(i).
  const int mBasis = (K + 1) * (N + 1);
  const int np = mBasis + N + 1;
  Feld<D3DXVECTOR3> p;
  if (!LegeAn(p, np)) return Speicherfehler(name, 1);
  for (int j = 0; j <= K; ++j) {
    const float F = Laengenwinkel(w2, j);
    for (int i = 0; i <= N; ++i) {
      const float L = Laengenwinkel(w1, i);
      // Distance from the Y axis: r + s at F = 0, r - s at 180 degrees.
      const float a = s * std::cos(F) + r;
      p[g.Index(i, j)] = D3DXVECTOR3(a * std::cos(L), s * std::sin(F), a * std::sin(L));
    }
  }
  for (int i = 0; i <= N; ++i) {
    const float L = Laengenwinkel(w1, i);
    p[mBasis + i] = D3DXVECTOR3(r * std::cos(L), 0.0f, r * std::sin(L));
  }

  const int nv = VertexAnzahl(g, false);
  Feld<MeshVertex> v;
  if (!LegeAn(v, nv)) return Speicherfehler(name, 2);
  FuelleShell(v.get(), g, p.get());
  int f = g.ShellVertices();
  if (!g.ErsterVoll) {
    for (int j = 0; j <= K; ++j) {
      const float F = Laengenwinkel(w2, j);
      // The tube's section becomes a disc in the texture, centred on (0.5, 0.5): F = 0 lies at (1,
      // 0.5) and 90 degrees at (0.5, 0).
      v[f + j] = Vx(p[g.Index(0, j)], (std::cos(F) + 1.0f) / 2.0f, (1.0f - std::sin(F)) / 2.0f);
    }
    v[f + K + 1] = Vx(p[mBasis], 0.5f, 0.5f);
    f += K + 2;
    for (int j = 0; j <= K; ++j) {
      const float F = Laengenwinkel(w2, j);
      v[f + j] = Vx(p[g.Index(N, j)], (1.0f - std::cos(F)) / 2.0f, (1.0f - std::sin(F)) / 2.0f);
    }
    v[f + K + 1] = Vx(p[mBasis + N], 0.5f, 0.5f);
    f += K + 2;
  }
  if (!g.ZweiterVoll) {
    const float fN = static_cast<float>(N);
    for (int i = 0; i <= N; ++i) {
      const float u = static_cast<float>(i) / fN;
      v[f + 2 * i] = Vx(p[g.Index(i, 0)], u, 0.0f);
      // Rim and centre vertices alternate, as the strip in SchreibeFlaechen expects.
      v[f + 2 * i + 1] = Vx(p[mBasis + i], u, 1.0f);
    }
    f += 2 * (N + 1);
    for (int i = 0; i <= N; ++i) {
      const float u = static_cast<float>(i) / fN;
      v[f + 2 * i] = Vx(p[g.Index(i, K)], u, 1.0f);
      v[f + 2 * i + 1] = Vx(p[mBasis + i], u, 0.0f);
    }
  }
  if (!AlleEndlich(v.get(), nv) || !AlleEndlich(p.get(), np)) return KeinMesh(station, koerper);

  const HRESULT hr = ErzeugeModellMesh(station, koerper, kontext, v.get(), nv, FlaechenAnzahl(g, false),
                                       SubsetAnzahl(g), [&g](FlaechenSchreiber& s) { SchreibeFlaechen(s, g, false); });
  if (FAILED(hr)) return hr;
  return SpeichereEckenUndTransformiere(station, koerper, kontext, p.get(), np, name, 3);
}
