// Every shape builder against a table: counts, subsets, closed outward
// surface (signed volume), selected vertices with texture coordinates, the
// corner point list in order and selected index triples.

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "MeshTestSupport.h"

namespace meshtest {
namespace {

constexpr double kPi = std::numbers::pi;
// Compared exactly, which works because the volumes listed in the tables are positive. It also
// marks bodies flattened to nothing, such as QuaderFlach: a tolerance relative to a volume of 0
// would allow no rounding at all.
constexpr double kKeinVolumen = -1.0;

// Area of a fan of `segmente` triangles of radius r spanning `spanne` radians.
double Faecher(double r, int segmente, double spanne) { return segmente / 2.0 * r * r * std::sin(spanne / segmente); }
// Volume between two parallel, similar sections of area a1 and a2 at distance h. Stumpf(200, 1e4,
// 2500) is 200 / 3 * (10000 + 2500 + 5000), about 1166667. With equal areas it becomes h * a1,
// with a2 = 0 the cone's h / 3 * a1.
double Stumpf(double h, double a1, double a2) { return h / 3.0 * (a1 + a2 + std::sqrt(a1 * a2)); }

// The index i counts mesh vertices. Several of them can share one position and differ in u and v,
// so the index matters as much as the point.
struct VertexPruefung {
  int i;
  float x, y, z, u, v;
};
// Here i counts entries of the body's corner list, which has its own numbering: a box has 24
// vertices but 8 corners.
struct EckPruefung {
  int i;
  float x, y, z;
};
// The three indices are compared in this order. A rotated triple such as (1, 2, 0) for (0, 1, 2)
// describes the same triangle but fails.
struct FlaechenPruefung {
  int f;
  DWORD a, b, c;
};

// One row of the tables, filled by position, so a field added in the middle shifts the meaning of
// the existing rows. The counts are compared in all rows; an empty list switches its check off.
struct FormFall {
  std::string name;
  uint32_t form;
  std::vector<float> p;
  // Vertices, faces, subsets and corners, compared exactly.
  int nv, nf, subsets, ecken;
  double volumen;   // kKeinVolumen: the body intersects itself
  double toleranz;  // relative
  // One entry for each attribute id, so its length has to equal subsets. In ZylinderVoll 78 + 39 +
  // 39 + 2 + 2 gives the 160 faces of nf.
  std::vector<int> jeSubset;
  // This list and the next two name selected entries only. As an entry carries its own index, gaps
  // and any order are allowed.
  std::vector<VertexPruefung> vertices;
  std::vector<EckPruefung> eckenListe;
  std::vector<FlaechenPruefung> flaechen;
};

// GoogleTest finds this through the argument's namespace and shows the row's name in failure
// output instead of the raw bytes of the structure.
void PrintTo(const FormFall& f, std::ostream* os) { *os << f.name; }

// Absolute tolerance for positions, wide enough for table values written with about five decimals.
constexpr float kPos = 2e-3f;
// Texture coordinates run from 0 to 1 over a face, so they need a tighter limit: a step around a
// full bored body is only 1 / 80 = 0.0125.
constexpr float kUv = 2e-5f;

// WithParamInterface adds GetParam without a second ::testing::Test base, which TestWithParam
// would bring in next to the one from MeshFixture.
class FormTabelle : public MeshFixture, public ::testing::WithParamInterface<FormFall> {};

// Builds the row's body and checks it in stages: the meshes exist, the counts fit, the values are
// finite, the indices are in range, and only then volume and single entries. The later stages rely
// on the earlier ones, so keep this order when adding checks.
TEST_P(FormTabelle, BuildsTheListedMesh) {
  const FormFall& f = GetParam();
  // Sets the shape and zeroes the parameters. The row's values follow by hand because an
  // initializer_list cannot be made from a vector; Parameteranzahl therefore stays 0 in these
  // tests, unlike in those that use Baue.
  SetzeKoerper(0, f.form, {});
  // A row must not hold more than MaxFormparameter values, as nothing limits j here. The longest
  // rows, those of QuaQua and ZylZyl, use seven.
  for (size_t j = 0; j < f.p.size(); ++j) K().Parameter[j] = f.p[j];
  // Fatal, like the two pointer checks below, because the rest of the test dereferences both
  // meshes.
  ASSERT_EQ(CreatePartMesh(0, 0), S_OK);
  const Koerperdaten& k = K();
  ASSERT_NE(k.Render.Modellmesh.get(), nullptr);
  ASSERT_NE(k.Render.Weltmesh.get(), nullptr);
  ID3DXMesh* m = k.Render.Modellmesh.get();
  EXPECT_EQ(m->GetNumVertices(), static_cast<DWORD>(f.nv));
  EXPECT_EQ(m->GetNumFaces(), static_cast<DWORD>(f.nf));
  EXPECT_EQ(m->GetFVF(), 0x112u);
  EXPECT_EQ(m->GetOptions(), 0x220u);
  EXPECT_EQ(k.Render.Subsetanzahl, f.subsets);
  EXPECT_EQ(k.Render.Eckpunktanzahl, f.ecken);
  // The count is stored apart from the list, so both are compared; code that loops up to
  // Eckpunktanzahl would run past a shorter list.
  EXPECT_EQ(k.Render.Eckpunkte.Groesse(), f.ecken);
  // The world transform ran: a body on the world at the origin lies where it was built.
  EXPECT_EQ(k.Render.Welteckpunktanzahl, f.ecken);
  EXPECT_EQ(k.Render.Weltmesh->GetNumVertices(), static_cast<DWORD>(f.nv));
  // A tolerance is used here because the world values have passed through a transform and may be
  // rounded, even at the origin.
  for (int a = 0; a < 6; ++a) EXPECT_NEAR(k.Weltbox[a], k.Modellbox[a], 1e-3f);
  // A build that succeeds must not have shown an allocation-failure box on the way.
  EXPECT_TRUE(Tags().empty());

  // Every vertex finite, every index in range, the model box spans the vertices.
  const MeshVertex* v = Vertices(k);
  // The start values lie beyond all coordinates in the tables, so the first vertex replaces both
  // the minimum and the maximum.
  float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
  for (int i = 0; i < f.nv; ++i) {
    const float c[5] = {v[i].x, v[i].y, v[i].z, v[i].u, v[i].v};
    // Must come before the box is updated: std::min and std::max keep the old value when the new
    // one is NaN, so a broken vertex would go unnoticed in the box. Texture coordinates are
    // included because a division by a zero radius, as in ZylinderRadiusNull or
    // KegelstumpfOhneRadien, would surface there.
    for (float w : c) ASSERT_TRUE(std::isfinite(w)) << "vertex " << i;
    for (int a = 0; a < 3; ++a) {
      lo[a] = std::min(lo[a], c[a]);
      hi[a] = std::max(hi[a], c[a]);
    }
  }
  for (int a = 0; a < 3; ++a) {
    // Entries 0 to 2 are the minima and 3 to 5 the maxima, in the order x, y, z. Exact equality is
    // intended: the box has to consist of coordinates that occur in the mesh, without a margin or
    // a rounded recomputation.
    EXPECT_EQ(k.Modellbox[a], lo[a]);
    EXPECT_EQ(k.Modellbox[3 + a], hi[a]);
  }
  // Guards SignierteVolumen, which uses the indices to address vertices without a range check of
  // its own. An index equal to the vertex count is already one too many.
  for (DWORD face = 0; face < m->GetNumFaces(); ++face) {
    for (int c = 0; c < 3; ++c) ASSERT_LT(m->Index(face, c), m->GetNumVertices());
  }
  // The vector comparison covers the length as well as each count. Faces with an id outside the
  // range are not counted and make an entry come out too small.
  if (!f.jeSubset.empty()) {
    EXPECT_EQ(FlaechenJeSubset(k, f.subsets), f.jeSubset);
  }
  // The tolerance scales with the volume: 1e6 with 1e-6 allows an error of 1, the full sphere with
  // 0.03 about 125664. A single face turned inward changes the sum too, so this also tests the
  // orientation of the whole surface.
  if (f.volumen != kKeinVolumen) {
    EXPECT_NEAR(SignierteVolumen(k), f.volumen, f.volumen * f.toleranz);
  }

  for (const VertexPruefung& e : f.vertices) {
    SCOPED_TRACE("vertex " + std::to_string(e.i));
    // Stops before the vertex buffer is read out of range when a row names an index its body does
    // not have; the trace above puts that index into the message.
    ASSERT_LT(e.i, f.nv);
    EXPECT_NEAR(v[e.i].x, e.x, kPos);
    EXPECT_NEAR(v[e.i].y, e.y, kPos);
    EXPECT_NEAR(v[e.i].z, e.z, kPos);
    EXPECT_NEAR(v[e.i].u, e.u, kUv);
    EXPECT_NEAR(v[e.i].v, e.v, kUv);
  }
  for (const EckPruefung& e : f.eckenListe) {
    SCOPED_TRACE("corner " + std::to_string(e.i));
    // The limit is the number of corners, not of vertices, because the entry indexes the shorter
    // list.
    ASSERT_LT(e.i, f.ecken);
    EXPECT_NEAR(k.Render.Eckpunkte[e.i].x, e.x, kPos);
    EXPECT_NEAR(k.Render.Eckpunkte[e.i].y, e.y, kPos);
    EXPECT_NEAR(k.Render.Eckpunkte[e.i].z, e.z, kPos);
  }
  for (const FlaechenPruefung& e : f.flaechen) {
    // Compared without tolerance and in order, so this pins the winding and the starting vertex as
    // well as the triangle.
    EXPECT_EQ(Flaeche(k, e.f), (Dreieck{e.a, e.b, e.c})) << "face " << e.f;
  }
}

// The box's corner list: bit 0 picks the sign of y, bit 1 that of x, bit 2 that of z.
std::vector<EckPruefung> QuaderEcken(float hx, float hy, float hz) {
  std::vector<EckPruefung> e;
  // The arguments are half lengths. For (100, 25, 50) and i = 5, bits 0 and 2 are set and bit 1 is
  // clear, which gives x = -100, y = 25, z = 50.
  for (int i = 0; i < 8; ++i) e.push_back({i, (i & 2) ? hx : -hx, (i & 1) ? hy : -hy, (i & 4) ? hz : -hz});
  return e;
}

// The full circle is cut into 39 segments, so the area is 39 / 2 * 100 * 100 * sin(2 * pi / 39),
// about 31280, where the true circle has 31416. The difference of 0.4 percent is far above the
// row's tolerance of 1e-5, so the circle formula cannot be used here.
const double kZylVoll = 100.0 * Faecher(100, 39, 2 * kPi);

// Parameters run radius, height, two angles for the cylinder, with lower and upper radius in front
// for the truncated cone. With n points on the arc a cylinder has 4n + 10 vertices, 4(n - 1) + 4
// faces and 2n + 2 corners: a full circle uses n = 40 and gives 170, 160 and 82, a quarter uses n
// = 10 and gives 50, 40 and 22. The two cut faces exist in the full circle as well, collapsed onto
// the seam. Angles given as 120 and 30 are sorted and start at 30 degrees.
INSTANTIATE_TEST_SUITE_P(
    Grundkoerper, FormTabelle,
    ::testing::Values(
        FormFall{"Quader",
                 kQuader,
                 {200, 100, 50},
                 24,
                 12,
                 6,
                 8,
                 1e6,
                 1e-6,
                 {2, 2, 2, 2, 2, 2},
                 {{0, -100, -25, -50, 0, 1},
                  {1, -100, 25, -50, 0, 0},
                  {2, 100, -25, -50, 1, 1},
                  {5, 100, 25, 50, 0, 0},
                  {7, -100, 25, 50, 1, 0},
                  {11, 100, 25, 50, 1, 0},
                  {12, -100, -25, 50, 0, 1},
                  {23, -100, 25, -50, 1, 0}},
                 QuaderEcken(100, 25, 50),
                 {{0, 0, 1, 2}, {1, 1, 3, 2}, {10, 20, 21, 22}, {11, 21, 23, 22}}},
        FormFall{"QuaderFlach", kQuader, {200, 0, 50}, 24, 12, 6, 8, kKeinVolumen, 0, {}, {}, {}, {}},
        FormFall{"ZylinderVoll",
                 kZylinder,
                 {100, 100, 0, 360},
                 170,
                 160,
                 5,
                 82,
                 kZylVoll,
                 1e-5,
                 {78, 39, 39, 2, 2},
                 {{0, 100, -50, 0, 0, 1},
                  {1, 100, 50, 0, 0, 0},
                  {78, 100, -50, 0, 1, 1},
                  {80, 100, -50, 0, 1, 0.5f},
                  {120, 100, 50, 0, 1, 0.5f},
                  {160, 0, -50, 0, 0.5f, 0.5f},
                  {161, 0, 50, 0, 0.5f, 0.5f},
                  {162, 100, -50, 0, 0, 1},
                  {163, 100, 50, 0, 0, 0},
                  {164, 100, -50, 0, 1, 1},
                  {167, 100, 50, 0, 0, 0},
                  {168, 100, -50, 0, 1, 1},
                  {169, 100, 50, 0, 1, 0}},
                 {{0, 100, -50, 0}, {1, 100, 50, 0}, {80, 0, -50, 0}, {81, 0, 50, 0}},
                 {{0, 0, 1, 2},
                  {1, 1, 3, 2},
                  {78, 159, 158, 161},
                  {116, 121, 120, 161},
                  {117, 119, 160, 118},
                  {155, 81, 160, 80},
                  {156, 162, 163, 164},
                  {157, 163, 165, 164},
                  {158, 166, 167, 168},
                  {159, 167, 169, 168}}},
        FormFall{"ZylinderViertel",
                 kZylinder,
                 {100, 100, 0, 90},
                 50,
                 40,
                 5,
                 22,
                 100.0 * Faecher(100, 9, kPi / 2),
                 1e-5,
                 {18, 9, 9, 2, 2},
                 {{2, 98.48078f, -50, 17.36482f, 1.0f / 9, 1},
                  {42, 0, -50, 100, 0, 1},
                  {43, 0, 50, 100, 0, 0},
                  {44, 0, -50, 0, 1, 1},
                  {45, 0, 50, 0, 1, 0},
                  {46, 0, -50, 0, 0, 1},
                  {47, 0, 50, 0, 0, 0},
                  {48, 100, -50, 0, 1, 1},
                  {49, 100, 50, 0, 1, 0}},
                 {{2, 98.48078f, -50, 17.36482f}, {18, 0, -50, 100}, {20, 0, -50, 0}, {21, 0, 50, 0}},
                 {}},
        FormFall{"Zylinder30bis120",
                 kZylinder,
                 {100, 100, 120, 30},
                 50,
                 40,
                 5,
                 22,
                 100.0 * Faecher(100, 9, kPi / 2),
                 1e-5,
                 {},
                 {{0, 86.60254f, -50, 50, 0, 1}, {18, -50, -50, 86.60254f, 1, 1}},
                 {{0, 86.60254f, -50, 50}, {2, 76.60444f, -50, 64.27876f}, {19, -50, 50, 86.60254f}},
                 {}},
        FormFall{"ZylinderVollAbMinus90",
                 kZylinder,
                 {100, 100, -90, 270},
                 170,
                 160,
                 5,
                 82,
                 kZylVoll,
                 1e-5,
                 {},
                 {{0, 0, -50, -100, 0, 1}, {164, 0, -50, -100, 1, 1}},
                 {},
                 {}},
        FormFall{"ZylinderRadiusNull",
                 kZylinder,
                 {0, 100, 0, 360},
                 170,
                 160,
                 5,
                 82,
                 kKeinVolumen,
                 0,
                 {},
                 {{0, 0, -50, 0, 0, 1}},
                 {},
                 {}},
        FormFall{"Kegelstumpf",
                 kKegelstumpf,
                 {100, 50, 100, 0, 90},
                 50,
                 40,
                 5,
                 22,
                 Stumpf(100, Faecher(100, 9, kPi / 2), Faecher(50, 9, kPi / 2)),
                 1e-5,
                 {18, 9, 9, 2, 2},
                 {{1, 50, 50, 0, 0, 0},
                  {42, 0, -50, 100, 0, 1},
                  {43, 0, 50, 50, 0.5f, 0},
                  {48, 100, -50, 0, 1, 1},
                  {49, 50, 50, 0, 0.5f, 0}},
                 {{0, 100, -50, 0}, {1, 50, 50, 0}},
                 {}},
        FormFall{"KegelstumpfSpitz",
                 kKegelstumpf,
                 {100, 0, 100, 0, 360},
                 170,
                 160,
                 5,
                 82,
                 100.0 / 3.0 * Faecher(100, 39, 2 * kPi),
                 1e-5,
                 {},
                 {{1, 0, 50, 0, 0, 0}, {163, 0, 50, 0, 1, 0}, {169, 0, 50, 0, 0, 0}},
                 {},
                 {}},
        FormFall{"KegelstumpfAufDerSpitze",
                 kKegelstumpf,
                 {0, 50, 100, 0, 360},
                 170,
                 160,
                 5,
                 82,
                 100.0 / 3.0 * Faecher(50, 39, 2 * kPi),
                 1e-5,
                 {},
                 {{0, 0, -50, 0, 0, 1},
                  {1, 50, 50, 0, 0, 0},
                  {162, 0, -50, 0, 0, 1},
                  {163, 50, 50, 0, 0, 0},
                  {168, 0, -50, 0, 1, 1},
                  {169, 50, 50, 0, 1, 0}},
                 {{0, 0, -50, 0}, {1, 50, 50, 0}},
                 {}},
        FormFall{"KegelstumpfViertelAufDerSpitze",
                 kKegelstumpf,
                 {0, 50, 100, 0, 90},
                 50,
                 40,
                 5,
                 22,
                 100.0 / 3.0 * Faecher(50, 9, kPi / 2),
                 1e-5,
                 {18, 9, 9, 2, 2},
                 {{43, 0, 50, 50, 0, 0}, {49, 50, 50, 0, 1, 0}},
                 {},
                 {}},
        FormFall{"KegelstumpfOhneRadien",
                 kKegelstumpf,
                 {0, 0, 100, 0, 360},
                 170,
                 160,
                 5,
                 82,
                 kKeinVolumen,
                 0,
                 {},
                 {{0, 0, -50, 0, 0, 1}, {163, 0, 50, 0, 0, 0}, {169, 0, 50, 0, 1, 0}},
                 {},
                 {}},
        FormFall{"KegelVoll",
                 kKegel,
                 {100, 100, 0, 360},
                 127,
                 80,
                 4,
                 42,
                 100.0 / 3.0 * Faecher(100, 39, 2 * kPi),
                 1e-5,
                 {39, 39, 1, 1},
                 {{0, 100, -50, 0, 1, 0.5f},
                  {1, 0, 50, 0, 0.5f, 0.5f},
                  {80, 100, -50, 0, 1, 0.5f},
                  {120, 0, -50, 0, 0.5f, 0.5f},
                  {121, 100, -50, 0, 1, 1},
                  {122, 0, 50, 0, 0, 0},
                  {123, 0, 50, 0, 0, 1},
                  {124, 100, -50, 0, 0, 1},
                  {125, 0, 50, 0, 0, 0},
                  {126, 0, 50, 0, 1, 1}},
                 {{0, 100, -50, 0}, {40, 0, 50, 0}, {41, 0, -50, 0}},
                 {{0, 0, 1, 2}, {38, 76, 77, 78}, {39, 120, 80, 81}, {78, 121, 123, 122}, {79, 124, 125, 126}}},
        FormFall{"KegelViertel",
                 kKegel,
                 {100, 100, 0, 90},
                 37,
                 20,
                 4,
                 12,
                 100.0 / 3.0 * Faecher(100, 9, kPi / 2),
                 1e-5,
                 {9, 9, 1, 1},
                 {{33, 0, -50, 0, 0, 1}, {34, 0, -50, 100, 0, 1}, {36, 0, -50, 0, 1, 1}},
                 {{9, 0, -50, 100}, {10, 0, 50, 0}, {11, 0, -50, 0}},
                 {}}));

// A sphere takes radius, ring angles and polar angles, the latter counted from the lower pole.
// Both directions advance by 9 degrees, and steps past the upper polar limit are held at it: in
// Kugel100Grad a ring has 41 points, so corner 451 = 11 * 41 lies at 99 degrees and corner 492 =
// 12 * 41 at 100 instead of 108. The full sphere and torus have a single subset. The expected
// volumes are those of round bodies, for the torus section area times the centroid's path, so flat
// faces need the 3 percent tolerance.
INSTANTIATE_TEST_SUITE_P(
    KugelTorus, FormTabelle,
    ::testing::Values(
        FormFall{"KugelVoll",
                 kKugel,
                 {100, 0, 360, 0, 180},
                 1640,
                 1600,
                 1,
                 862,
                 4.0 / 3.0 * kPi * 1e6,
                 0.03,
                 {},
                 {{0, 0, -100, 0, 0, 1}, {1, 15.64345f, -98.76883f, 0, 0, 0.95f}, {80, 0, -100, 0, 1, 1}},
                 {{0, 0, -100, 0}, {40, 0, -100, 0}, {41, 15.64345f, -98.76883f, 0}, {860, 0, 100, 0}, {861, 0, 0, 0}},
                 {{0, 0, 1, 2}, {1, 1, 3, 2}, {80, 82, 83, 84}}},
        FormFall{"KugelAchtel",
                 kKugel,
                 {100, 0, 90, 0, 90},
                 508,
                 460,
                 5,
                 232,
                 1e6 / 3.0 * kPi / 2,
                 0.03,
                 {400, 20, 20, 10, 10},
                 {{440, 0, -100, 0, 0, 1},
                  {450, 100, 0, 0, 1, 0.5f},
                  {460, 100, 0, 0, 0, 0},
                  {461, 0, 0, 0, 0, 0.5f},
                  {462, 0, -100, 0, 1, 1},
                  {483, 0, 0, 0, 1, 0.5f},
                  {484, 100, 0, 0, 0.5f, 1},
                  {495, 0, 0, 0, 0.5f, 0.5f},
                  {496, 0, -100, 0, 0.5f, 0},
                  {507, 0, 0, 0, 0.5f, 0.5f}},
                 {{55, 70.71068f, -70.71068f, 0}, {110, 100, 0, 0}, {165, 100, 0, 0}, {230, 0, 0, 100}, {231, 0, 0, 0}},
                 {{400, 461, 441, 440}, {420, 483, 462, 463}, {440, 495, 485, 484}, {450, 507, 496, 497}}},
        FormFall{"KugelSchale",
                 kKugel,
                 {100, 0, 360, 0, 90},
                 1724,
                 1680,
                 5,
                 862,
                 1e6 / 3.0 * 2 * kPi,
                 0.03,
                 {1600, 0, 0, 40, 40},
                 {},
                 {},
                 {}},
        FormFall{"Kugel100Grad",
                 kKugel,
                 {100, 0, 360, 0, 100},
                 1888,
                 1840,
                 5,
                 944,
                 kKeinVolumen,
                 0,
                 {},
                 {},
                 {{451, 98.76883f, 15.64345f, 0}, {492, 98.48078f, 17.36482f, 0}, {902, 98.48078f, 17.36482f, 0}},
                 {}},
        FormFall{"KugelHalbeLaenge",
                 kKugel,
                 {100, 0, 180, 0, 180},
                 884,
                 840,
                 3,
                 442,
                 1e6 / 3.0 * kPi * 2,
                 0.03,
                 {800, 20, 20},
                 {},
                 {},
                 {}},
        FormFall{"TorusRohrHalb",
                 kTorus,
                 {20, 5, 0, 360, 0, 180},
                 1804,
                 1760,
                 5,
                 902,
                 kPi* kPi * 25 * 20,
                 0.03,
                 {1600, 0, 0, 80, 80},
                 {},
                 {},
                 {}},
        FormFall{"TorusVoll",
                 kTorus,
                 {20, 5, 0, 360, 0, 360},
                 3280,
                 3200,
                 1,
                 1722,
                 2 * kPi* kPi * 20 * 25,
                 0.03,
                 {},
                 {{0, 25, 0, 0, 0, 1}, {1, 24.93844f, 0.78217f, 0, 0, 0.975f}},
                 {{0, 25, 0, 0}, {41, 24.93844f, 0.78217f, 0}, {1681, 20, 0, 0}, {1721, 20, 0, 0}},
                 {}},
        FormFall{"TorusViertel",
                 kTorus,
                 {20, 5, 0, 90, 0, 90},
                 288,
                 260,
                 5,
                 132,
                 kPi * 25 / 4 * (kPi / 2) * (20 + 4 * 5 / (3 * kPi)),
                 0.03,
                 {200, 10, 10, 20, 20},
                 {{220, 25, 0, 0, 1, 0.5f},
                  {231, 20, 0, 0, 0.5f, 0.5f},
                  {232, 0, 0, 25, 0, 0.5f},
                  {243, 0, 0, 20, 0.5f, 0.5f},
                  {244, 25, 0, 0, 0, 0},
                  {245, 20, 0, 0, 0, 1},
                  {266, 20, 5, 0, 0, 1},
                  {267, 20, 0, 0, 0, 0}},
                 {{0, 25, 0, 0}, {121, 20, 0, 0}, {131, 0, 0, 20}},
                 {{200, 231, 221, 220},
                  {210, 243, 232, 233},
                  {220, 245, 244, 247},
                  {221, 244, 246, 247},
                  {240, 266, 267, 268},
                  {241, 268, 267, 269}}}));

// The z coordinate of the edge that the 60 degree angle moves inward: the base starts at -100, the
// prism is 100 high, so the inset is 100 / tan(60) = 57.735 and the edge lies at -42.265. Divided
// by the base length of 200 the same inset gives the texture coordinate 0.28867513.
const float kApex = -42.264973f;

// The flat sides do not share vertices, because their texture coordinates differ: a pyramid has 5
// corners but 4 + 4 * 3 = 16 vertices. The truncated pyramid takes lower x and z size, upper x and
// z size, then height; prisms take base length along z, height along x, one or two angles, then
// depth along y. A shorter edge is inset in the texture too: x = -25 over a base from -50 to 50
// gives u = 25 / 100 = 0.25. Right angles bring the inset to 0 and turn the trapezoid into a box.
INSTANTIATE_TEST_SUITE_P(
    PrismenPyramiden, FormTabelle,
    ::testing::Values(
        FormFall{"Pyramide",
                 kPyramide,
                 {100, 100, 200},
                 16,
                 6,
                 5,
                 5,
                 1e4 * 200 / 3.0,
                 1e-5,
                 {2, 1, 1, 1, 1},
                 {{0, -50, -100, 50, 0, 1},
                  {4, -50, -100, -50, 0, 1},
                  {5, 0, 100, 0, 0.5f, 0},
                  {6, 50, -100, -50, 1, 1},
                  {12, 50, -100, 50, 1, 1},
                  {15, -50, -100, -50, 1, 1}},
                 {{0, -50, -100, -50}, {1, 50, -100, -50}, {2, 50, -100, 50}, {3, -50, -100, 50}, {4, 0, 100, 0}},
                 {{0, 0, 1, 2}, {1, 1, 3, 2}, {2, 4, 5, 6}, {3, 7, 8, 9}, {4, 10, 11, 12}, {5, 13, 14, 15}}},
        FormFall{"Pyramidenstumpf",
                 kPyramidenstumpf,
                 {100, 100, 50, 50, 200},
                 24,
                 12,
                 6,
                 8,
                 Stumpf(200, 1e4, 2500),
                 1e-5,
                 {2, 2, 2, 2, 2, 2},
                 {{4, -50, -100, -50, 0, 1},
                  {5, -25, 100, -25, 0.25f, 0},
                  {6, 50, -100, -50, 1, 1},
                  {7, 25, 100, -25, 0.75f, 0},
                  {20, -25, 100, -25, 0, 1},
                  {21, 25, 100, -25, 1, 1},
                  {22, 25, 100, 25, 1, 0},
                  {23, -25, 100, 25, 0, 0}},
                 {{0, -50, -100, -50}, {3, -50, -100, 50}, {4, -25, 100, -25}, {6, 25, 100, 25}, {7, -25, 100, 25}},
                 {{0, 0, 1, 2}, {2, 4, 5, 6}, {3, 6, 5, 7}, {10, 20, 23, 21}, {11, 23, 22, 21}}},
        FormFall{"PyramidenstumpfQuader",
                 kPyramidenstumpf,
                 {100, 80, 100, 80, 60},
                 24,
                 12,
                 6,
                 8,
                 100.0 * 80 * 60,
                 1e-5,
                 {},
                 {{5, -50, 30, -40, 0, 0}, {7, 50, 30, -40, 1, 0}},
                 {},
                 {}},
        FormFall{"PrismaDrei",
                 kPrismaDrei,
                 {200, 100, 60, 100},
                 18,
                 8,
                 5,
                 6,
                 1e6,
                 1e-5,
                 {2, 2, 2, 1, 1},
                 {{0, 50, -50, -100, 0, 1},
                  {6, -50, -50, kApex, 1, 1},
                  {12, 50, 50, -100, 0, 1},
                  {13, -50, 50, kApex, 0.28867513f, 0},
                  {14, 50, 50, 100, 1, 1},
                  {17, -50, -50, kApex, 0.28867513f, 0}},
                 {{0, 50, -50, -100},
                  {1, 50, -50, 100},
                  {2, -50, -50, kApex},
                  {3, 50, 50, -100},
                  {4, 50, 50, 100},
                  {5, -50, 50, kApex}},
                 {{0, 0, 1, 2}, {1, 1, 3, 2}, {6, 12, 13, 14}, {7, 15, 16, 17}}},
        FormFall{"PrismaDreiRechterWinkel",
                 kPrismaDrei,
                 {200, 100, 90, 100},
                 18,
                 8,
                 5,
                 6,
                 1e6,
                 1e-5,
                 {},
                 {{13, -50, 50, -100, 0, 0}},
                 {{2, -50, -50, -100}},
                 {}},
        FormFall{"PrismaTrapez",
                 kPrismaVier,
                 {200, 100, 60, 60, 100},
                 24,
                 12,
                 6,
                 8,
                 1e4 * (200 - 2 * kApex) / 2,
                 1e-5,
                 {2, 2, 2, 2, 2, 2},
                 {{0, -50, -50, kApex, 0, 1},
                  {8, -50, 50, kApex, 0.28867513f, 0},
                  {9, -50, 50, -kApex, 0.71132487f, 0},
                  {10, 50, 50, -100, 0, 1},
                  {12, -50, -50, -kApex, 0.28867513f, 0},
                  {13, -50, -50, kApex, 0.71132487f, 0},
                  {15, 50, -50, -100, 1, 1}},
                 {{0, -50, -50, kApex}, {1, -50, 50, kApex}, {4, -50, -50, -kApex}, {7, 50, 50, 100}},
                 {{4, 8, 9, 10}, {5, 9, 11, 10}}},
        FormFall{"PrismaTrapezQuader",
                 kPrismaVier,
                 {200, 100, 90, 90, 100},
                 24,
                 12,
                 6,
                 8,
                 2e6,
                 1e-5,
                 {},
                 {{8, -50, 50, -100, 0, 0}, {9, -50, 50, 100, 1, 0}},
                 {},
                 {}}));

// These rows pin the limits on the bore. In QuaQua an offset of 80 is cut to (200 - 100) / 2 - 1 =
// 49, so the bore runs from z = -1 to 99 and leaves a wall of 1, while -80 is used unchanged and
// gives -130. RohrVersatzBegrenzt cuts 500 to 200 - 100 - 1 = 99. A round bore of 150 in a 200 by
// 180 block shrinks to 90 - 2 = 88, and a square bore in a radius of 200 to the inscribed square,
// half side 200 / sqrt(2) = 141.42.
INSTANTIATE_TEST_SUITE_P(
    Hohlkoerper, FormTabelle,
    ::testing::Values(
        FormFall{"QuaQua",
                 kQuaQua,
                 {200, 200, 100, 100, 100, 0, 0},
                 64,
                 32,
                 4,
                 20,
                 3e6,
                 1e-6,
                 {8, 8, 8, 8},
                 {{0, 100, -50, -100, 0, 1},
                  {3, 100, 50, 100, 0.25f, 0},
                  {16, 50, -50, 50, 0, 1},
                  {32, 100, 50, -100, 1, 1},
                  {33, 50, 50, -50, 0.75f, 0.75f},
                  {48, -100, -50, -100, 0, 0},
                  {49, -50, -50, -50, 0.25f, 0.25f}},
                 {{0, 100, -50, -100},
                  {1, 100, -50, 100},
                  {2, -100, -50, 100},
                  {3, -100, -50, -100},
                  {4, 100, 50, -100},
                  {8, 50, -50, -50},
                  {9, 50, -50, 50},
                  {10, -50, -50, 50},
                  {11, -50, -50, -50},
                  {15, -50, 50, -50},
                  {16, -100, -50, 100},
                  {17, 100, 50, 100},
                  {18, -50, -50, -50},
                  {19, 50, 50, 50}},
                 {{0, 0, 1, 2}, {1, 1, 3, 2}, {31, 61, 63, 62}}},
        FormFall{"QuaQuaInnenBreiter",
                 kQuaQua,
                 {200, 200, 250, 100, 100, 0, 5},
                 64,
                 32,
                 4,
                 20,
                 kKeinVolumen,
                 0,
                 {},
                 {},
                 {{0, 125, -50, -100}, {8, 124, -50, -50}, {10, -126, -50, 50}},
                 {}},
        FormFall{"QuaQuaVersatzBegrenzt",
                 kQuaQua,
                 {200, 200, 100, 100, 100, 80, 0},
                 64,
                 32,
                 4,
                 20,
                 3e6,
                 1e-6,
                 {},
                 {},
                 {{8, 50, -50, -1}, {9, 50, -50, 99}},
                 {}},
        FormFall{"QuaQuaVersatzNegativ",
                 kQuaQua,
                 {200, 200, 100, 100, 100, -80, 0},
                 64,
                 32,
                 4,
                 20,
                 kKeinVolumen,
                 0,
                 {},
                 {},
                 {{8, 50, -50, -130}},
                 {}},
        FormFall{"QuaQuaVersatzX",
                 kQuaQua,
                 {300, 200, 100, 100, 100, 0, 60},
                 64,
                 32,
                 4,
                 20,
                 5e6,
                 1e-6,
                 {},
                 {},
                 {{8, 110, -50, -50}, {10, 10, -50, 50}},
                 {}},
        FormFall{"QuaZylVoll",
                 kQuaZyl,
                 {200, 200, 50, 100, 0, 360},
                 328,
                 316,
                 6,
                 164,
                 (4e4 - kPi * 2500) * 100,
                 0.01,
                 {78, 78, 78, 78, 2, 2},
                 {{0, 100, -50, 0, 0, 1},
                  {1, 100, 50, 0, 1.0f / 80, 0},
                  {80, 50, -50, 0, 1, 1},
                  {320, 100, -50, 0, 0, 0},
                  {327, 100, -50, 0, 0, 0}},
                 {{0, 100, -50, 0},
                  {78, 100, -50, 0},
                  {80, 50, -50, 0},
                  {160, 0, -50, 0},
                  {161, 0, 50, 0},
                  {162, -100, -50, -100},
                  {163, 100, 50, 100}},
                 {{0, 0, 1, 2}, {78, 82, 83, 80}, {79, 83, 81, 80}, {234, 241, 240, 243}, {312, 320, 321, 322}}},
        FormFall{"QuaZylEcke",
                 kQuaZyl,
                 {200, 180, 50, 100, 0, 360},
                 328,
                 316,
                 6,
                 164,
                 (36000 - kPi * 2500) * 100,
                 0.01,
                 {},
                 {{90, 37.164707f, -50, 33.448235f, 1 - 5.0f / 39, 1}},
                 {{8, 100, -50, 90}, {10, 100, -50, 90}, {90, 37.164707f, -50, 33.448235f}},
                 {}},
        FormFall{"QuaZylRadiusBegrenzt",
                 kQuaZyl,
                 {200, 180, 150, 100, 0, 360},
                 328,
                 316,
                 6,
                 164,
                 kKeinVolumen,
                 0,
                 {},
                 {},
                 {{80, 88, -50, 0}},
                 {}},
        FormFall{"QuaZyl30bis120",
                 kQuaZyl,
                 {200, 200, 50, 100, 30, 120},
                 88,
                 76,
                 6,
                 44,
                 (1e4 - kPi * 2500 / 4) * 100,
                 0.01,
                 {18, 18, 18, 18, 2, 2},
                 {{80, 43.30127f, -50, 25, 0, 1},
                  {81, 43.30127f, 50, 25, 0, 0},
                  {82, 100, -50, 57.73503f, 1, 1},
                  {84, -57.73503f, -50, 100, 0, 1},
                  {86, -25, -50, 43.30127f, 1, 1}},
                 {},
                 {}},
        FormFall{"ZylQuaVoll",
                 kZylQua,
                 {200, 100, 100, 100, 0, 360},
                 328,
                 316,
                 6,
                 164,
                 (Faecher(200, 39, 2 * kPi) - 1e4) * 100,
                 1e-4,
                 {78, 78, 78, 78, 2, 2},
                 {{0, 200, -50, 0, 0, 1}, {80, 50, -50, 0, 1, 1}, {81, 50, 50, 0, 1 - 1.0f / 80, 0}},
                 {{8, 159.88855f, -50, 120.14845f}, {88, 50, -50, 50}, {90, 50, -50, 50}},
                 {}},
        FormFall{"ZylQuaBohrungZuGross",
                 kZylQua,
                 {200, 300, 300, 100, 0, 360},
                 328,
                 316,
                 6,
                 164,
                 kKeinVolumen,
                 0,
                 {},
                 {},
                 {{80, 141.42136f, -50, 0}, {162, -141.42136f, -50, -141.42136f}},
                 {}},
        FormFall{"RohrVoll",
                 kZylZyl,
                 {200, 100, 100, 0, 360, 0, 0},
                 328,
                 316,
                 6,
                 164,
                 100.0 * Faecher(1, 39, 2 * kPi) * (4e4 - 1e4),
                 1e-5,
                 {78, 78, 78, 78, 2, 2},
                 {{0, 200, -50, 0, 0, 1}, {80, 100, -50, 0, 1, 1}, {320, 200, -50, 0, 0, 0}, {327, 200, -50, 0, 0, 0}},
                 {{0, 200, -50, 0}, {1, 200, 50, 0}, {80, 100, -50, 0}, {160, 0, -50, 0}, {163, 0, 50, 0}},
                 {}},
        FormFall{"RohrViertel",
                 kZylZyl,
                 {200, 100, 100, 0, 90, 0, 0},
                 88,
                 76,
                 6,
                 44,
                 100.0 * Faecher(1, 9, kPi / 2) * (4e4 - 1e4),
                 1e-5,
                 {18, 18, 18, 18, 2, 2},
                 {{58, 0, 50, 200, 0.5f, 0},
                  {59, 0, 50, 100, 0.5f, 0.25f},
                  {78, 0, -50, 200, 0.5f, 1},
                  {79, 0, -50, 100, 0.5f, 0.75f},
                  {80, 100, -50, 0, 0, 1},
                  {81, 100, 50, 0, 0, 0},
                  {82, 200, -50, 0, 1, 1},
                  {83, 200, 50, 0, 1, 0},
                  {84, 0, -50, 200, 0, 1},
                  {86, 0, -50, 100, 1, 1},
                  {87, 0, 50, 100, 1, 0}},
                 {},
                 {{0, 0, 1, 2},
                  {18, 22, 23, 20},
                  {19, 23, 21, 20},
                  {36, 40, 41, 42},
                  {54, 61, 60, 63},
                  {55, 60, 62, 63},
                  {72, 80, 81, 82},
                  {73, 81, 83, 82},
                  {74, 84, 85, 86},
                  {75, 85, 87, 86}}},
        FormFall{"RohrHalb", kZylZyl, {200, 100, 100, 0, 180, 0, 0}, 168, 156, 6, 84, kKeinVolumen, 0, {}, {}, {}, {}},
        FormFall{"RohrVersatzBegrenzt",
                 kZylZyl,
                 {200, 100, 100, 0, 360, 500, 0},
                 328,
                 316,
                 6,
                 164,
                 100.0 * Faecher(1, 39, 2 * kPi) * (4e4 - 1e4),
                 1e-5,
                 {},
                 {},
                 {{162, 99, -50, 0}, {163, 99, 50, 0}},
                 {}},
        FormFall{"RohrVersatzNegativ",
                 kZylZyl,
                 {200, 100, 100, 0, 360, -500, 0},
                 328,
                 316,
                 6,
                 164,
                 kKeinVolumen,
                 0,
                 {},
                 {},
                 {{162, -500, -50, 0}, {80, -400, -50, 0}},
                 {}},
        FormFall{
            "RohrGedreht", kZylZyl, {200, 100, 100, 360, 0, 0, 0}, 328, 316, 6, 164, kKeinVolumen, 0, {}, {}, {}, {}},
        FormFall{
            "Rohr720", kZylZyl, {200, 100, 100, 0, 720, 0, 0}, 328, 316, 6, 164, kKeinVolumen, 0, {}, {}, {}, {}}));

// Profiles lie along x, centred on the origin, and the volume is length times section: the L has
// 100 * 10 + 90 * 10 = 1900, U and H have 2800. A thickness above its width is swapped with it:
// LProfilDickeTauscht gets width 150 and thickness 100, so the section is 100 * 100 + 50 * 10 =
// 10500 and starts at z = -75. Two legs that would overlap are limited to half the width: 60 and
// 70 both become 50, meet at z = 0 and fill the 100 by 100 section, giving 5e6.
INSTANTIATE_TEST_SUITE_P(
    Profile, FormTabelle,
    ::testing::Values(
        FormFall{"LProfil",
                 kWProfil,
                 {500, 100, 100, 10, 10},
                 40,
                 20,
                 8,
                 14,
                 500.0 * 1900,
                 1e-6,
                 {4, 2, 2, 4, 2, 2, 2, 2},
                 {{0, 250, -50, -50, 0, 1},
                  {1, 250, 50, -50, 0, 0},
                  {2, 250, -50, -40, 0.1f, 1},
                  {16, -250, -50, 50, 0, 1},
                  {28, 250, 50, -50, 1, 1},
                  {29, -250, 50, -50, 0, 1},
                  {36, -250, -50, -50, 0, 0},
                  {39, 250, -50, 50, 1, 1}},
                 {{0, 250, -50, -50},
                  {1, 250, -50, -40},
                  {2, 250, -50, 50},
                  {3, -250, -50, 50},
                  {4, -250, -50, -40},
                  {5, -250, -50, -50},
                  {6, 250, -40, -40},
                  {7, 250, -40, 50},
                  {8, -250, -40, 50},
                  {9, -250, -40, -40},
                  {10, 250, 50, -50},
                  {11, 250, 50, -40},
                  {12, -250, 50, -40},
                  {13, -250, 50, -50}},
                 {{0, 0, 1, 2}, {1, 1, 3, 2}, {19, 37, 39, 38}}},
        FormFall{"UProfil",
                 kUProfil,
                 {500, 100, 100, 10, 10, 10},
                 56,
                 28,
                 10,
                 20,
                 500.0 * 2800,
                 1e-6,
                 {6, 2, 2, 6, 2, 2, 2, 2, 2, 2},
                 {},
                 {{0, 250, -50, -50},
                  {3, 250, -50, 50},
                  {4, -250, -50, 50},
                  {8, 250, -40, -40},
                  {9, 250, -40, 40},
                  {12, 250, 50, -50},
                  {19, -250, 50, -50}},
                 {}},
        FormFall{"TProfil",
                 kTProfil,
                 {500, 100, 100, 10, 10},
                 48,
                 24,
                 10,
                 16,
                 500.0 * 1900,
                 1e-6,
                 {4, 2, 2, 4, 2, 2, 2, 2, 2, 2},
                 {{0, 250, -50, -5, 0.45f, 1},
                  {1, 250, 40, -5, 0.45f, 0.1f},
                  {2, 250, -50, 5, 0.55f, 1},
                  {3, 250, 40, 5, 0.55f, 0.1f},
                  {4, 250, 40, -50, 0, 0.1f},
                  {5, 250, 50, -50, 0, 0},
                  {7, 250, 50, 50, 1, 0}},
                 {{0, 250, -50, -5}, {1, 250, -50, 5}, {4, 250, 40, -50}, {8, -250, 40, 50}, {15, -250, 50, -50}},
                 {}},
        FormFall{"HProfil",
                 kHProfil,
                 {500, 100, 100, 10, 10, 10},
                 72,
                 36,
                 14,
                 24,
                 500.0 * 2800,
                 1e-6,
                 {6, 2, 2, 2, 6, 2, 2, 2, 2, 2, 2, 2, 2, 2},
                 {{40, -250, -50, 40, 0, 1}, {41, -250, -5, 40, 0, 0}},
                 {{8, 250, -5, -40}, {12, 250, 5, -40}, {23, -250, 50, -50}},
                 {}},
        FormFall{"LProfilDickeTauscht",
                 kWProfil,
                 {500, 100, 100, 150, 10},
                 40,
                 20,
                 8,
                 14,
                 500.0 * 10500,
                 1e-6,
                 {},
                 {},
                 {{0, 250, -50, -75}, {1, 250, -50, 25}},
                 {}},
        FormFall{"UProfilSchenkelBegrenzt",
                 kUProfil,
                 {500, 100, 100, 60, 10, 70},
                 56,
                 28,
                 10,
                 20,
                 5e6,
                 1e-6,
                 {},
                 {},
                 {{1, 250, -50, 0}, {2, 250, -50, 0}},
                 {}},
        FormFall{"HProfilSchenkelBegrenzt",
                 kHProfil,
                 {500, 100, 100, 60, 10, 70},
                 72,
                 36,
                 14,
                 24,
                 5e6,
                 1e-6,
                 {},
                 {},
                 {{8, 250, -5, 0}, {9, 250, -5, 0}},
                 {}},
        FormFall{"TProfilDickeTauscht",
                 kTProfil,
                 {500, 100, 100, 10, 150},
                 48,
                 24,
                 10,
                 16,
                 500.0 * 10500,
                 1e-6,
                 {},
                 {},
                 {{0, 250, -75, -5}, {2, -250, -75, 5}, {4, 250, -25, -50}},
                 {}}));

// A truncated cone with equal radii is the cylinder, vertex for vertex.
TEST_F(MeshFixture, TruncatedConeWithEqualRadiiIsTheCylinder) {
  // The two bodies use different slots so that both meshes exist at the same time. The cone's list
  // is the cylinder's with the radius given twice: radii 80 and 80, height 60, angles 20 and 300.
  ASSERT_EQ(Baue(kZylinder, {80, 60, 20, 300}, 0), S_OK);
  ASSERT_EQ(Baue(kKegelstumpf, {80, 80, 60, 20, 300}, 1), S_OK);
  ID3DXMesh* a = K(0).Render.Modellmesh.get();
  ID3DXMesh* b = K(1).Render.Modellmesh.get();
  // Fatal, because the byte comparison below takes its length from the first mesh and would read
  // past a shorter second one.
  ASSERT_EQ(a->GetNumVertices(), b->GetNumVertices());
  // Compares the 32 bytes of each vertex bit by bit, so values that are only nearly equal, or 0.0
  // against -0.0, count as different. Both builders must therefore compute a vertex by the same
  // arithmetic.
  EXPECT_EQ(0, std::memcmp(a->VertexData(), b->VertexData(), 32 * a->GetNumVertices()));
}

// A bore radius above the outer radius is swapped with it.
TEST_F(MeshFixture, TubeSwapsRadii) {
  // Same tube twice, with the first two parameters exchanged in the second. The angles 30 and 300
  // leave it open, so the cut faces between bore and shell are compared as well.
  ASSERT_EQ(Baue(kZylZyl, {200, 100, 100, 30, 300, 0, 0}, 0), S_OK);
  ASSERT_EQ(Baue(kZylZyl, {100, 200, 100, 30, 300, 0, 0}, 1), S_OK);
  ID3DXMesh* a = K(0).Render.Modellmesh.get();
  ID3DXMesh* b = K(1).Render.Modellmesh.get();
  ASSERT_EQ(a->GetNumVertices(), b->GetNumVertices());
  // Bitwise equality holds only if the radii are exchanged before the first vertex is computed;
  // swapping the finished rings would change the vertex order.
  EXPECT_EQ(0, std::memcmp(a->VertexData(), b->VertexData(), 32 * a->GetNumVertices()));
}

TEST_F(MeshFixture, TorusSpansItsTubeRadiusAroundTheRing) {
  // Ring radius 20 and tube radius 5, both angle ranges full.
  ASSERT_EQ(Baue(kTorus, {20, 5, 0, 360, 0, 360}), S_OK);
  // Across the ring the reach is 20 + 5 = 25, upwards only the tube's 5. The tight tolerance works
  // because steps of 9 degrees land on the quarter turns, 10 * 9 = 90; with the cylinder's 39
  // segments no point would lie on the z axis.
  const float erwartet[6] = {-25, -5, -25, 25, 5, 25};
  for (int a = 0; a < 6; ++a) EXPECT_NEAR(K().Modellbox[a], erwartet[a], 1e-4f) << a;
}

// Every builder ends with the world transform of the body's placement.
TEST_F(MeshFixture, WorldMeshFollowsThePlacement) {
  // Has to be set before the build, since the world transform runs at its end. Baue leaves
  // Position alone: it writes the shape word, the parameters and their count.
  K().Position[0] = 1000.0f;
  K().Position[1] = 50.0f;
  ASSERT_EQ(Baue(kQuader, {200, 100, 100}), S_OK);
  const float modell[6] = {-100, -50, -50, 100, 50, 50};
  // The model box shifted by (1000, 50, 0): x from -100 to 900 and from 100 to 1100, y from -50 to
  // 0 and from 50 to 100, z unchanged.
  const float welt[6] = {900, 0, -50, 1100, 100, 50};
  for (int a = 0; a < 6; ++a) {
    // The model box must stay free of the placement; otherwise a second transform would start from
    // values that had already been moved.
    EXPECT_EQ(K().Modellbox[a], modell[a]);
    EXPECT_NEAR(K().Weltbox[a], welt[a], 1e-3f);
  }
  // Fatal, since entry 7 is read next.
  ASSERT_EQ(K().Render.Welteckpunktanzahl, 8);
  // Corner 7 has all three sign bits set and is the model point (100, 50, 50), so its world x is
  // 100 + 1000.
  EXPECT_NEAR(K().Render.Welteckpunkte[7].x, 1100.0f, 1e-3f);
  // The model's corner list is kept apart from the world's and still holds the value before the
  // shift.
  EXPECT_EQ(K().Render.Eckpunkte[7].x, 100.0f);
}

// While the scene object holds updates back, the world mesh stays the fresh build.
TEST_F(MeshFixture, HeldBackUpdateLeavesTheWorldUntransformed) {
  // A placement well away from the origin, so that a transform that did run would show: the first
  // vertex would lie at x = 900 instead of -100.
  K().Position[0] = 1000.0f;
  // Body and build are separate steps here because Baue offers no way to pass a context on.
  SetzeKoerper(0, kQuader, {200, 100, 100});
  MeshBauKontext kontext;
  // Zero withholds the update. The mesh itself is still built and the call still returns S_OK;
  // only the transform into the world is left out.
  kontext.Aktualisierungsfreigabe = 0;
  ASSERT_EQ(CreatePartMesh(0, 0, kontext), S_OK);
  ASSERT_NE(K().Render.Weltmesh.get(), nullptr);
  // Both sides are read directly from the vertex buffers. Equality shows that the world mesh
  // exists as an untransformed copy of the model's positions, not as an empty buffer.
  EXPECT_EQ(Vertices(K())[0].x, reinterpret_cast<const MeshVertex*>(K().Render.Weltmesh->VertexData())[0].x);
  // The world corners are filled together with the transform, so code that reads them has to
  // respect a count of 0 after a withheld update.
  EXPECT_EQ(K().Render.Welteckpunktanzahl, 0);
}

// The stored parameters are never changed by the builders' limits.
TEST_F(MeshFixture, LimitsLeaveTheParameters) {
  // Triggers two limits at once: the radii 100 and 200 are swapped, and the offset of 500 is cut
  // to 99. Both must happen on local copies.
  ASSERT_EQ(Baue(kZylZyl, {100, 200, 100, 0, 360, 500, 0}), S_OK);
  // If the swap reached the stored values, entries 0 and 1 would now read 200 and 100.
  EXPECT_EQ(K().Parameter[0], 100.0f);
  EXPECT_EQ(K().Parameter[1], 200.0f);
  EXPECT_EQ(K().Parameter[5], 500.0f);
  // The block's shorter side allows a bore of 90 - 2 = 88, yet the stored 150 has to survive.
  ASSERT_EQ(Baue(kQuaZyl, {200, 180, 150, 100, 0, 360}), S_OK);
  EXPECT_EQ(K().Parameter[2], 150.0f);
  // The thickness of 150 exceeds the width of 100 and changes places with it during the build
  // only.
  ASSERT_EQ(Baue(kWProfil, {500, 100, 100, 150, 10}), S_OK);
  EXPECT_EQ(K().Parameter[3], 150.0f);
}

}  // namespace
}  // namespace meshtest

namespace meshtest {
namespace {

// Convex bodies: every face with an area faces away from an inner point (the
// mean of all vertices), face by face, so no single small face may be turned.
class KonvexeKoerper : public MeshFixture,
                       public ::testing::WithParamInterface<std::pair<uint32_t, std::vector<float>>> {};

// The volume test adds up the whole surface, so a tiny turned face could hide within its
// tolerance. Here each face with an area is judged alone against a point inside the body.
TEST_P(KonvexeKoerper, EveryFaceFacesOutward) {
  // As in the table test, the list is empty and the vector's values are copied in afterwards.
  SetzeKoerper(0, GetParam().first, {});
  for (size_t j = 0; j < GetParam().second.size(); ++j) K().Parameter[j] = GetParam().second[j];
  ASSERT_EQ(CreatePartMesh(0, 0), S_OK);
  const MeshVertex* v = Vertices(K());
  ID3DXMesh* m = K().Render.Modellmesh.get();
  // The mean of points of a convex body lies inside it. Vertices that share a position pull the
  // mean towards themselves but cannot move it outside, so no weighting is needed.
  double ix = 0, iy = 0, iz = 0;
  for (DWORD i = 0; i < m->GetNumVertices(); ++i) {
    ix += v[i].x;
    iy += v[i].y;
    iz += v[i].z;
  }
  ix /= m->GetNumVertices();
  iy /= m->GetNumVertices();
  iz /= m->GetNumVertices();
  // Counts the faces that were really judged.
  int geprueft = 0;
  for (DWORD f = 0; f < m->GetNumFaces(); ++f) {
    const MeshVertex& a = v[m->Index(f, 0)];
    const MeshVertex& b = v[m->Index(f, 1)];
    const MeshVertex& c = v[m->Index(f, 2)];
    const double ex = b.x - a.x, ey = b.y - a.y, ez = b.z - a.z;
    const double gx = c.x - a.x, gy = c.y - a.y, gz = c.z - a.z;
    const double nx = ey * gz - ez * gy, ny = ez * gx - ex * gz, nz = ex * gy - ey * gx;
    // The length of the cross product is twice the area of the face.
    const double laenge = std::sqrt(nx * nx + ny * ny + nz * nz);
    // Such a face has an area below 0.005 and a normal made of rounding noise, so its direction
    // means nothing. They occur at the poles of a sphere, in the seam of a full circle and in the
    // bands held at a polar limit.
    if (laenge < 1e-2) continue;  // collapsed
    // Vector from the inner point to the middle of the face.
    const double mx = (a.x + b.x + c.x) / 3 - ix, my = (a.y + b.y + c.y) / 3 - iy, mz = (a.z + b.z + c.z) / 3 - iz;
    // Dividing by the normal's length turns the product into the signed distance of the face's
    // plane from the inner point. It is positive when the normal points away from that point, and
    // a failure then prints a real length.
    EXPECT_GT((nx * mx + ny * my + nz * mz) / laenge, 0.0)
        << "face " << f << " " << ::testing::PrintToString(Flaeche(K(), f));
    ++geprueft;
  }
  // Without this a body collapsed to nothing would skip all its faces and pass.
  EXPECT_GT(geprueft, 0);
}

// Only convex bodies may be added. An open arc must not exceed 180 degrees, because a larger
// sector has a notch and the mean of its vertices need not see all faces from behind; the arcs
// here are full circles or span 90 to 180 degrees. The triangular prism with 120 degrees leans
// over its base, at 100 / tan(120) = -57.7, but stays convex.
INSTANTIATE_TEST_SUITE_P(Formen, KonvexeKoerper,
                         ::testing::Values(std::make_pair(kQuader, std::vector<float>{200, 100, 50}),
                                           std::make_pair(kZylinder, std::vector<float>{100, 100, 0, 360}),
                                           std::make_pair(kZylinder, std::vector<float>{100, 100, 20, 160}),
                                           std::make_pair(kKegelstumpf, std::vector<float>{100, 50, 100, 0, 360}),
                                           std::make_pair(kKegelstumpf, std::vector<float>{100, 50, 100, 0, 90}),
                                           std::make_pair(kKegel, std::vector<float>{100, 100, 0, 360}),
                                           std::make_pair(kKegel, std::vector<float>{100, 100, 0, 180}),
                                           std::make_pair(kKugel, std::vector<float>{100, 0, 360, 0, 180}),
                                           std::make_pair(kKugel, std::vector<float>{100, 0, 90, 0, 90}),
                                           std::make_pair(kKugel, std::vector<float>{100, 0, 360, 0, 90}),
                                           std::make_pair(kKugel, std::vector<float>{100, 30, 150, 0, 180}),
                                           std::make_pair(kPyramide, std::vector<float>{100, 100, 200}),
                                           std::make_pair(kPyramidenstumpf, std::vector<float>{100, 100, 50, 50, 200}),
                                           std::make_pair(kPrismaDrei, std::vector<float>{200, 100, 60, 100}),
                                           std::make_pair(kPrismaDrei, std::vector<float>{200, 100, 120, 100}),
                                           std::make_pair(kPrismaVier, std::vector<float>{200, 100, 60, 70, 100})));

// The torus shell faces away from the ring's centre line.
TEST_F(MeshFixture, TorusShellFacesAwayFromTheCentreLine) {
  // A torus is not convex, so the test with one inner point does not apply. Each face gets its own
  // reference point instead, on the circle of radius 40 that runs through the middle of the tube.
  ASSERT_EQ(Baue(kTorus, {40, 10, 0, 360, 0, 360}), S_OK);
  const MeshVertex* v = Vertices(K());
  ID3DXMesh* m = K().Render.Modellmesh.get();
  // No face is skipped as collapsed: with full angles and a tube radius of 10 below the ring
  // radius of 40, neighbouring points stay apart everywhere.
  for (DWORD f = 0; f < m->GetNumFaces(); ++f) {
    const MeshVertex& a = v[m->Index(f, 0)];
    const MeshVertex& b = v[m->Index(f, 1)];
    const MeshVertex& c = v[m->Index(f, 2)];
    // The normal is formed as in the other orientation tests, (second - first) x (third - first),
    // so all of them demand the same winding.
    const double ex = b.x - a.x, ey = b.y - a.y, ez = b.z - a.z;
    const double gx = c.x - a.x, gy = c.y - a.y, gz = c.z - a.z;
    const double nx = ey * gz - ez * gy, ny = ez * gx - ex * gz, nz = ex * gy - ey * gx;
    const double px = (a.x + b.x + c.x) / 3, py = (a.y + b.y + c.y) / 3, pz = (a.z + b.z + c.z) / 3;
    // Distance of the face's middle from the y axis. It stays near 30 or above, 40 - 10, so the
    // division below cannot meet 0. For a middle at px = 30, pz = 0 the nearest point is (40, 0,
    // 0) and mx becomes -10: on the inner side of the ring, outward means towards the axis.
    const double r = std::sqrt(px * px + pz * pz);
    // Nearest point of the centre line.
    const double mx = px - 40 * px / r, my = py, mz = pz - 40 * pz / r;
    // Only the sign counts, so the normal is not scaled to unit length.
    EXPECT_GT(nx * mx + ny * my + nz * mz, 0.0) << "face " << f;
  }
}

}  // namespace
}  // namespace meshtest
