// Allocation failures with their tags, failed mesh calls, and bodies whose
// parameters give nothing to build.

#include <limits>
#include <string>
#include <vector>

#include "MeshTestSupport.h"

namespace meshtest {
namespace {

// Forces failures into the part builders and checks what is left of the body afterwards. One table
// fails each creation in turn by raising the number skipped until a build goes through, collecting
// the reported tags on the way; the other passes angles and sizes that yield no geometry. Three
// outcomes are kept apart: a lost corner list leaves the meshes standing, an earlier failure
// leaves none, and unusable parameters give D3DERR_INVALIDCALL without a message.
struct FehlerFall {
  std::string name;
  uint32_t form;
  std::vector<float> p;
  std::vector<std::string> tags;  // in allocation order
  std::string eckenTag;           // the corner list's tag: meshes stay, no corners
};

void PrintTo(const FehlerFall& f, std::ostream* os) { *os << f.name; }

class Allokationsfehler : public MeshFixture, public ::testing::WithParamInterface<FehlerFall> {
 protected:
  // Prepares the body afresh and builds it once with a single failure armed after skip successful
  // creations. With skip 0 the very first creation of the build fails.
  HRESULT BaueMitFehler(unsigned skip) {
    const FehlerFall& f = GetParam();
    SetzeKoerper(0, f.form, {});
    for (size_t j = 0; j < f.p.size(); ++j) K().Parameter[j] = f.p[j];
    // Resetting right before arming makes the skip count start at this build.
    D3DXTestResetCreations();
    D3DXTestFailCreations(1, skip);
    const HRESULT hr = CreatePartMesh(0, 0);
    // A failure that was armed but not reached would otherwise hit a later, unrelated creation.
    D3DXTestResetCreations();
    return hr;
  }
};

// Fails each creation in turn until the build goes through: the reported
// tags come in the listed order, each failure gives E_OUTOFMEMORY, and a
// corner count never stands without its list.
TEST_P(Allokationsfehler, ReportsEachTagInOrder) {
  const FehlerFall& f = GetParam();
  std::vector<std::string> gesehen;
  bool fertig = false;
  // The 40 is a safety limit for the loop. If no clean build turns up by then, fertig stays false
  // and the check after the loop fails.
  for (unsigned skip = 0; skip < 40 && !fertig; ++skip) {
    // Tags pile up over the rounds, so a new report is recognised by the list having grown since
    // this point.
    const size_t vorher = Tags().size();
    const HRESULT hr = BaueMitFehler(skip);
    const Renderdaten& r = K().Render;
    // Holds after each round, failed or not: code that walks the corners by their count must never
    // meet a missing list.
    EXPECT_EQ(r.Eckpunktanzahl, r.Eckpunkte.Groesse()) << "skip " << skip;
    const std::vector<std::string> alle = Tags();
    ASSERT_LE(alle.size(), vorher + 1) << "one report per failure";
    if (hr == S_OK) {
      // The world transform's own failures leave the build's result alone.
      if (alle.size() == vorher && r.Weltmesh.get() != nullptr) {
        fertig = true;
        break;
      }
      continue;
    }
    EXPECT_EQ(hr, E_OUTOFMEMORY) << "skip " << skip;
    if (alle.size() == vorher) {
      // A failed mesh creation or clone: no message.
      continue;
    }
    const std::string& tag = alle.back();
    gesehen.push_back(tag);
    // The corner list is allocated after both meshes, so its loss costs the corners but not the
    // body. The equality check above then implies an empty list as well.
    if (tag == f.eckenTag) {
      EXPECT_NE(r.Modellmesh.get(), nullptr);
      EXPECT_NE(r.Weltmesh.get(), nullptr);
      EXPECT_EQ(r.Eckpunktanzahl, 0);
    } else if (tag.rfind("CreatePartMesh", 0) == 0) {
      // The profile's box stands; only its picture array is missing.
      EXPECT_NE(r.Modellmesh.get(), nullptr);
      // The eight corners show that the box builder had finished before the picture array was
      // requested.
      EXPECT_EQ(r.Eckpunktanzahl, 8);
      EXPECT_FALSE(r.Subsettexturen.Vorhanden());
    } else if (tag.rfind("TransformiereMeshInWelt", 0) != 0) {
      // What remains are the builder's working buffers, needed before a mesh can exist, so neither
      // mesh nor corners may be left. Tags of the world transform are passed over because they say
      // nothing about the builder.
      EXPECT_EQ(r.Modellmesh.get(), nullptr) << tag;
      EXPECT_EQ(r.Eckpunktanzahl, 0) << tag;
    }
  }
  // Without this check a shape that never builds cleanly would pass on its collected tags alone.
  EXPECT_TRUE(fertig);
  // Reports of the world transform are not the builder's.
  std::vector<std::string> eigene;
  for (const std::string& t : gesehen) {
    // rfind with position 0 tests for a prefix, so the transform's tags drop out whatever number
    // follows the name.
    if (t.rfind("TransformiereMeshInWelt", 0) != 0) eigene.push_back(t);
  }
  // Compares content and order, so a builder that swaps two allocations fails here even if the
  // same tags come up.
  EXPECT_EQ(eigene, f.tags);
  // A clean rebuild leaves the body's two meshes and nothing else.
  ASSERT_EQ(CreatePartMesh(0, 0), S_OK);
  // Model mesh and world mesh make two. A higher number would mean that one of the failed rounds
  // above had left a mesh behind.
  EXPECT_EQ(D3DXTestLiveMeshes(), 2);
}

// The number in a tag names a place in the builder, not its turn: QuaZyl and ZylQua report 1, 4,
// 5, 2, 3. Tags are compared as whole strings, so they must be spelled as the builder reports
// them. Profiles and plates add a tag of the dispatcher for their picture array, where shape 4
// reports 5 and shape 8 reports 9.
INSTANTIATE_TEST_SUITE_P(
    Formen, Allokationsfehler,
    ::testing::Values(
        FehlerFall{"Quader", kQuader, {200, 100, 100}, {"CreateQuaderMesh:1"}, "CreateQuaderMesh:1"},
        FehlerFall{"Zylinder",
                   kZylinder,
                   {100, 100, 0, 360},
                   {"CreateZylinderMesh:1", "CreateZylinderMesh:2", "CreateZylinderMesh:3"},
                   "CreateZylinderMesh:3"},
        FehlerFall{"Kegelstumpf",
                   kKegelstumpf,
                   {100, 50, 100, 0, 360},
                   {"CreateKegelstumpfMesh:1", "CreateKegelstumpfMesh:2", "CreateKegelstumpfMesh:3"},
                   "CreateKegelstumpfMesh:3"},
        FehlerFall{"Kegel",
                   kKegel,
                   {100, 100, 0, 360},
                   {"CreateKegelMesh:1", "CreateKegelMesh:2", "CreateKegelMesh:3"},
                   "CreateKegelMesh:3"},
        FehlerFall{"Kugel",
                   kKugel,
                   {100, 0, 90, 0, 90},
                   {"CreateKugelMesh:1", "CreateKugelMesh:2", "CreateKugelMesh:3"},
                   "CreateKugelMesh:3"},
        FehlerFall{"Torus",
                   kTorus,
                   {20, 5, 0, 360, 0, 360},
                   {"CreateTorusMesh:1", "CreateTorusMesh:2", "CreateTorusMesh:3"},
                   "CreateTorusMesh:3"},
        FehlerFall{"Pyramide", kPyramide, {100, 100, 200}, {"CreatePyramideMesh:1"}, "CreatePyramideMesh:1"},
        FehlerFall{"Pyramidenstumpf",
                   kPyramidenstumpf,
                   {100, 100, 50, 50, 200},
                   {"CreatePyramidenstumpfMesh:1"},
                   "CreatePyramidenstumpfMesh:1"},
        FehlerFall{
            "PrismaDrei", kPrismaDrei, {200, 100, 60, 100}, {"CreatePrismaDreiMesh:1"}, "CreatePrismaDreiMesh:1"},
        FehlerFall{
            "PrismaVier", kPrismaVier, {200, 100, 60, 60, 100}, {"CreatePrismaVierMesh:1"}, "CreatePrismaVierMesh:1"},
        FehlerFall{"QuaQua", kQuaQua, {200, 200, 100, 100, 100, 0, 0}, {"CreateQuaQuaMesh:1"}, "CreateQuaQuaMesh:1"},
        FehlerFall{"QuaZyl",
                   kQuaZyl,
                   {200, 200, 50, 100, 0, 360},
                   {"CreateQuaZylMesh:1", "CreateQuaZylMesh:4", "CreateQuaZylMesh:5", "CreateQuaZylMesh:2",
                    "CreateQuaZylMesh:3"},
                   "CreateQuaZylMesh:3"},
        FehlerFall{"ZylQua",
                   kZylQua,
                   {200, 100, 100, 100, 30, 120},
                   {"CreateZylQuaMesh:1", "CreateZylQuaMesh:4", "CreateZylQuaMesh:5", "CreateZylQuaMesh:2",
                    "CreateZylQuaMesh:3"},
                   "CreateZylQuaMesh:3"},
        // The corner list's tag is the one users know.
        FehlerFall{"Rohr",
                   kZylZyl,
                   {200, 100, 100, 0, 360, 0, 0},
                   {"CreateZylZylMesh:1", "CreateZylZylMesh:2", "CreateZylZylsh:3"},
                   "CreateZylZylsh:3"},
        FehlerFall{"LProfil", kWProfil, {500, 100, 100, 10, 10}, {"CreateWProfilMesh:1"}, "CreateWProfilMesh:1"},
        FehlerFall{"UProfil", kUProfil, {500, 100, 100, 10, 10, 10}, {"CreateUProfilMesh:1"}, "CreateUProfilMesh:1"},
        FehlerFall{"TProfil", kTProfil, {500, 100, 100, 10, 10}, {"CreateTProfilMesh:1"}, "CreateTProfilMesh:1"},
        FehlerFall{"HProfil", kHProfil, {500, 100, 100, 10, 10, 10}, {"CreateHProfilMesh:1"}, "CreateHProfilMesh:1"},
        FehlerFall{
            "Strebe", FormWort(1, 4), {500, 20, 40}, {"CreateQuaderMesh:1", "CreatePartMesh:5"}, "CreateQuaderMesh:1"},
        FehlerFall{"Nutenplatte",
                   FormWort(1, 8),
                   {500, 40, 80},
                   {"CreateQuaderMesh:1", "CreatePartMesh:9"},
                   "CreateQuaderMesh:1"}));

// The first creation of a box is its mesh: a failure there is passed on
// without a message and leaves the body without meshes.
TEST_F(MeshFixture, FailedMeshCreationIsPassedOnSilently) {
  ASSERT_EQ(Baue(kQuader, {200, 100, 100}), S_OK);
  // Skips nothing, so the box's mesh itself is refused.
  D3DXTestFailCreations(1, 0);
  EXPECT_EQ(Baue(kQuader, {200, 100, 100}), E_OUTOFMEMORY);
  EXPECT_TRUE(Tags().empty());
  // The box from the first build is gone too: a failed rebuild does not fall back to the old
  // meshes, unlike an unknown shape word, which leaves them in place.
  EXPECT_EQ(K().Render.Modellmesh.get(), nullptr);
  EXPECT_EQ(K().Render.Weltmesh.get(), nullptr);
  EXPECT_EQ(K().Render.Eckpunktanzahl, 0);
}

// ---- bodies that give nothing to build ----------------------------------------------

struct LeerFall {
  std::string name;
  uint32_t form;
  std::vector<float> p;
};

void PrintTo(const LeerFall& f, std::ostream* os) { *os << f.name; }

// Runs bodies with a known shape word whose sizes or angles leave no solid to build.
class NichtsZuBauen : public MeshFixture, public ::testing::WithParamInterface<LeerFall> {};

TEST_P(NichtsZuBauen, LeavesTheBodyEmptyWithADefinedResult) {
  const LeerFall& f = GetParam();
  // An earlier build goes first: its meshes must not survive.
  ASSERT_EQ(Baue(kQuader, {10, 10, 10}), S_OK);
  SetzeKoerper(0, f.form, {});
  for (size_t j = 0; j < f.p.size(); ++j) K().Parameter[j] = f.p[j];
  // The code sets this case apart from an unknown word, E_FAIL, and from a lack of memory,
  // E_OUTOFMEMORY.
  EXPECT_EQ(CreatePartMesh(0, 0), D3DERR_INVALIDCALL);
  const Renderdaten& r = K().Render;
  EXPECT_EQ(r.Modellmesh.get(), nullptr);
  EXPECT_EQ(r.Weltmesh.get(), nullptr);
  EXPECT_EQ(r.Eckpunktanzahl, 0);
  EXPECT_FALSE(r.Eckpunkte.Vorhanden());
  // The earlier box had an extent of its own; if it stayed, the empty body would still seem to
  // take up space.
  for (float w : K().Modellbox) EXPECT_EQ(w, 0.0f);
  EXPECT_TRUE(Tags().empty());
  // Counts the meshes still alive, so it also catches one that the body no longer points to.
  EXPECT_EQ(D3DXTestLiveMeshes(), 0);
}

// NaN compares false with every number, so a plain test for "zero or less" lets it through; the
// rows with it need a check of their own in the builder.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// One segment is not enough: 17 degrees give 17 / 360 x 40 = 1.88, cut to 1, and the sphere's 8
// degrees of latitude 8 / 180 x 40 = 1.77, also 1. The bored bodies reduce their angles first, so
// 10 to 370 and -90 to 270 collapse to empty sectors. The cylinder row with -1e9 fails for the
// opposite reason, far too many segments.
INSTANTIATE_TEST_SUITE_P(Faelle, NichtsZuBauen,
                         ::testing::Values(LeerFall{"ZylinderEinSegment", kZylinder, {100, 100, 0, 17}},
                                           LeerFall{"ZylinderLeer", kZylinder, {100, 100, 45, 45}},
                                           LeerFall{"ZylinderWinkelNaN", kZylinder, {100, 100, kNaN, 90}},
                                           LeerFall{"ZylinderRiesigerWinkel", kZylinder, {100, 100, -1e9f, 0}},
                                           LeerFall{"KegelEinSegment", kKegel, {100, 100, 10, 20}},
                                           LeerFall{"KugelRadiusNull", kKugel, {0, 0, 360, 0, 180}},
                                           LeerFall{"KugelSchmal", kKugel, {100, 0, 360, 0, 8}},
                                           LeerFall{"KugelLaengeLeer", kKugel, {100, 5, 5, 0, 180}},
                                           LeerFall{"TorusEinSegment", kTorus, {20, 5, 0, 9, 0, 360}},
                                           LeerFall{"TorusRohrLeer", kTorus, {20, 5, 0, 360, 30, 30}},
                                           LeerFall{"RohrEinSegment", kZylZyl, {200, 100, 100, 0, 10, 0, 0}},
                                           LeerFall{"RohrRadienNull", kZylZyl, {0, 0, 100, 0, 360, 0, 0}},
                                           LeerFall{"QuaZylLeererSektor", kQuaZyl, {200, 200, 50, 100, 10, 370}},
                                           LeerFall{"QuaZylEinSegment", kQuaZyl, {200, 200, 50, 100, 0, 10}},
                                           LeerFall{"QuaZylOhneBreite", kQuaZyl, {0, 200, 50, 100, 0, 360}},
                                           LeerFall{"ZylQuaLeererSektor", kZylQua, {200, 100, 100, 100, -90, 270}},
                                           LeerFall{"ZylQuaRadiusNull", kZylQua, {0, 100, 100, 100, 0, 360}},
                                           LeerFall{"PrismaDreiWinkelNull", kPrismaDrei, {200, 100, 0, 100}},
                                           LeerFall{"PrismaVierWinkelNull", kPrismaVier, {200, 100, 60, 0, 100}},
                                           LeerFall{"PrismaDreiGrundkanteNull", kPrismaDrei, {0, 100, 60, 100}},
                                           LeerFall{"QuaQuaOhneAussen", kQuaQua, {0, 200, 0, 100, 100, 0, 0}},
                                           LeerFall{"LProfilOhneBreite", kWProfil, {500, 0, 100, 0, 10}},
                                           // Sizes that are no numbers, as a damaged station file may carry them.
                                           LeerFall{"QuaderNaN", kQuader, {kNaN, 100, 100}},
                                           LeerFall{"RohrNaN", kZylZyl, {200, kNaN, 100, 0, 360, 0, 0}},
                                           LeerFall{"QuaZylNaN", kQuaZyl, {200, 200, 50, kNaN, 0, 360}},
                                           LeerFall{"HProfilUnendlich",
                                                    kHProfil,
                                                    {500, 100, std::numeric_limits<float>::infinity(), 10, 10, 10}},
                                           LeerFall{"TorusNaN", kTorus, {20, kNaN, 0, 360, 0, 360}}));

}  // namespace
}  // namespace meshtest
