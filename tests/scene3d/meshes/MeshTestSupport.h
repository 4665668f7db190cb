/*
 * Builds a body of station 0 from a shape word and a parameter list, and reads the resulting model
 * mesh back as vertices, index triples, a volume and face counts. A test stores the parameters,
 * runs CreatePartMesh and then reads through the body's Render data, so the readers need a
 * successful build first. The bodies live in global state, which the fixture resets on both sides
 * of a test.
 */
#pragma once
// Fixture and readers shared by the mesh builder tests.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "model/Globals.h"
#include "scene3d/MeshBuilder.h"
#include "scene3d/MeshBuilderInternals.h"

namespace meshtest {

using meshbau::MeshVertex;

constexpr uint32_t kQuader = FormWort(0, 0);
constexpr uint32_t kZylinder = FormWort(0, 1);
constexpr uint32_t kPyramide = FormWort(0, 2);
constexpr uint32_t kPrismaDrei = FormWort(0, 3);
constexpr uint32_t kPrismaVier = FormWort(0, 4);
constexpr uint32_t kKegel = FormWort(0, 5);
constexpr uint32_t kKugel = FormWort(0, 6);
constexpr uint32_t kTorus = FormWort(0, 7);
constexpr uint32_t kZylZyl = FormWort(2, 0);
constexpr uint32_t kQuaQua = FormWort(2, 1);
constexpr uint32_t kQuaZyl = FormWort(2, 2);
constexpr uint32_t kZylQua = FormWort(2, 3);
constexpr uint32_t kWProfil = FormWort(3, 0);
constexpr uint32_t kUProfil = FormWort(3, 1);
constexpr uint32_t kTProfil = FormWort(3, 2);
constexpr uint32_t kHProfil = FormWort(3, 3);
constexpr uint32_t kKegelstumpf = FormWort(4, 0);
constexpr uint32_t kPyramidenstumpf = FormWort(4, 1);

inline Koerperdaten& K(int i = 0) { return *Koerper(0, i); }

// Puts the shape word and parameters into body i of station 0.
inline void SetzeKoerper(int i, uint32_t form, std::initializer_list<float> parameter) {
  Koerperdaten& k = K(i);
  k.Form = form;
  int n = 0;
  for (float p : parameter) k.Parameter[n++] = p;
  // Clears what an earlier build left behind in the same body; a shorter list would otherwise
  // inherit the tail of the longer one.
  for (int j = n; j < MaxFormparameter; ++j) k.Parameter[j] = 0.0f;
  k.Parameteranzahl = n;
}

inline HRESULT Baue(uint32_t form, std::initializer_list<float> parameter, int i = 0) {
  SetzeKoerper(i, form, parameter);
  return CreatePartMesh(0, i);
}

// The cast holds only while the mesh's vertex layout matches MeshVertex.
inline const MeshVertex* Vertices(const Koerperdaten& k) {
  return reinterpret_cast<const MeshVertex*>(k.Render.Modellmesh->VertexData());
}

struct Dreieck {
  DWORD a, b, c;
  bool operator==(const Dreieck&) const = default;
};

inline Dreieck Flaeche(const Koerperdaten& k, DWORD f) {
  ID3DXMesh* m = k.Render.Modellmesh.get();
  return {m->Index(f, 0), m->Index(f, 1), m->Index(f, 2)};
}

inline void PrintTo(const Dreieck& d, std::ostream* os) { *os << "(" << d.a << ", " << d.b << ", " << d.c << ")"; }

// Signed volume of the model mesh about a point far off the body: equals the
// solid's volume only when the surface is closed and every face has its
// (second - first) x (third - first) pointing out of the solid.
inline double SignierteVolumen(const Koerperdaten& k) {
  const MeshVertex* v = Vertices(k);
  ID3DXMesh* m = k.Render.Modellmesh.get();
  // With a closed surface the reference point cancels out. A gap leaves a term that grows with the
  // distance, so a far point makes even a small hole visible.
  const double rx = 1234.0, ry = -2345.0, rz = 3456.0;
  double summe = 0.0;
  for (DWORD f = 0; f < m->GetNumFaces(); ++f) {
    const MeshVertex& p0 = v[m->Index(f, 0)];
    const MeshVertex& p1 = v[m->Index(f, 1)];
    const MeshVertex& p2 = v[m->Index(f, 2)];
    const double ax = p0.x - rx, ay = p0.y - ry, az = p0.z - rz;
    const double ex = p1.x - p0.x, ey = p1.y - p0.y, ez = p1.z - p0.z;
    const double gx = p2.x - p0.x, gy = p2.y - p0.y, gz = p2.z - p0.z;
    const double nx = ey * gz - ez * gy, ny = ez * gx - ex * gz, nz = ex * gy - ey * gx;
    // Six times the signed volume of the tetrahedron between the reference point and this face,
    // hence the division at the end.
    summe += ax * nx + ay * ny + az * nz;
  }
  return summe / 6.0;
}

// Faces per attribute id.
inline std::vector<int> FlaechenJeSubset(const Koerperdaten& k, int subsets) {
  std::vector<int> n(static_cast<size_t>(subsets), 0);
  ID3DXMesh* m = k.Render.Modellmesh.get();
  for (DWORD f = 0; f < m->GetNumFaces(); ++f) {
    const DWORD id = m->AttributeData()[f];
    // Ids beyond the requested range are skipped, so the counts then add up to less than the
    // number of faces.
    if (id < static_cast<DWORD>(subsets)) ++n[id];
  }
  return n;
}

class MeshFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobals();
    D3DXTestResetCreations();
    // The globals must be reset before the station's arrays are created. A failure here leaves
    // SetUp early, and TearDown still runs, which is why removing the message boxes has to work
    // when none were installed.
    ASSERT_EQ(LegeSzenenfelderAn(0), 0);
    Stationstabelle[0].Koerperanzahl = 4;
    InstalliereMeldungen();
  }
  void TearDown() override {
    D3DXTestResetCreations();
    EntferneMeldungen();
    ResetGlobals();
  }
  void InstalliereMeldungen();
  void EntferneMeldungen();
  // Tags reported since SetUp, in order.
  std::vector<std::string> Tags() const;
};

}  // namespace meshtest
