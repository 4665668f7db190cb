// Picking: the pick ray, the nearest body, subsets and the floor raster.

#include <cmath>

#include "RenderSupport.h"

namespace rendertest {
namespace {

class PickingTest : public SzenenFixture {
 protected:
  void SetUp() override {
    SzenenFixture::SetUp();
    pick.Stationsindex = 0;
    pick.Augpunkt = D3DXVECTOR3(0, 0, -1000);
    pick.Zielpunkt = D3DXVECTOR3(0, 0, 0);
    pick.Seitenverhaeltnis = 1.0f;
  }
  CD3DrawSystem pick;  // picking needs no device
};

TEST_F(PickingTest, CentreRayStartsAtTheEyeAndRunsAlongTheView) {
  D3DXVECTOR3 o, d;
  pick.GetPickRay(50, 50, 100, 100, o, d);
  EXPECT_NEAR(o.x, 0, 1e-3);
  EXPECT_NEAR(o.z, -1000, 1e-3);
  EXPECT_NEAR(d.x, 0, 1e-5);
  EXPECT_NEAR(d.y, 0, 1e-5);
  EXPECT_NEAR(d.z, 1, 1e-5);  // not normalised off-centre, unit at the centre
  // The top-left corner looks up and to the left by the half field of view.
  pick.GetPickRay(0, 0, 100, 100, o, d);
  EXPECT_NEAR(d.x, -std::tan(D3DX_PI / 8), 1e-4);
  EXPECT_NEAR(d.y, std::tan(D3DX_PI / 8), 1e-4);
}

TEST_F(PickingTest, NearestBodyWinsHiddenBodiesCountTiesGoToTheLowerIndex) {
  Koerperzahl(3);
  Quader(0, 100, 100, 100, 0, 0, 300, 0xFF0000);   // far
  Quader(1, 100, 100, 100, 0, 0, -300, 0x00FF00);  // near
  Quader(2, 100, 100, 100, 0, 0, -300, 0x0000FF);  // as near as body 1
  float abstand = 0;
  DWORD subset = 99;
  EXPECT_EQ(pick.PickKoerper(50, 50, 100, 100, abstand, subset), 1);
  EXPECT_NEAR(abstand, 650.0f, 0.01f);
  EXPECT_EQ(pick.Statusaktuell, 0);
  K(1).Verborgen = 1;
  K(2).Verborgen = 1;
  EXPECT_EQ(pick.PickKoerper(50, 50, 100, 100, abstand, subset), 1);
  Stationstabelle[0].Koerperanzahl = 1;
  EXPECT_EQ(pick.PickKoerper(50, 50, 100, 100, abstand, subset), 0);
  EXPECT_NEAR(abstand, 1250.0f, 0.01f);
}

TEST_F(PickingTest, NothingHitGivesMinusOneAndTheNoHitDistance) {
  Koerperzahl(2);
  Quader(0, 100, 100, 100, 500, 0, 0, 0xFF0000);
  // Body 1 has no world mesh (a model file that did not load): passed over.
  pick.Statusaktuell = 1;
  float abstand = 0;
  DWORD subset = 7;
  EXPECT_EQ(pick.PickKoerper(50, 50, 100, 100, abstand, subset), -1);
  EXPECT_EQ(abstand, Unendlich);
  EXPECT_EQ(subset, 7u);
  EXPECT_EQ(pick.Statusaktuell, 0);
}

TEST_F(PickingTest, SubsetIsTheAttributeOfTheHitFace) {
  Koerperzahl(1);
  Quader(0, 100, 100, 100, 0, 0, 0, 0xFF0000);
  float abstand = 0;
  DWORD vorn = 99, oben = 99;
  ASSERT_EQ(pick.PickKoerper(50, 50, 100, 100, abstand, vorn), 0);
  pick.Augpunkt = D3DXVECTOR3(0, 1000, 0);
  pick.Zielpunkt = D3DXVECTOR3(0, 0, 1);
  ASSERT_EQ(pick.PickKoerper(50, 50, 100, 100, abstand, oben), 0);
  EXPECT_LT(vorn, 6u);
  EXPECT_LT(oben, 6u);
  EXPECT_NE(vorn, oben);
  // The hit face's attribute, read straight from the mesh.
  const D3DXVECTOR3 o(0, 1000, 0), d(0, -1, 0);
  BOOL hit = 0;
  DWORD face = 0;
  float u, v, t;
  ASSERT_EQ(D3DXIntersect(K(0).Render.Weltmesh.get(), &o, &d, &hit, &face, &u, &v, &t, nullptr, nullptr), S_OK);
  ASSERT_TRUE(hit);
  EXPECT_EQ(K(0).Render.Weltmesh->AttributeData()[face], oben);
}

// Over a grid of mouse points: every hit gives the attribute of the face the
// ray meets, also where that face is the first one of a later subset.
TEST_F(PickingTest, EveryHitGivesTheSubsetOfItsFaceAlsoAtASubsetsFirstFace) {
  Koerperzahl(1);
  Quader(0, 100, 100, 100, 0, 0, 0, 0xFF0000);
  pick.Augpunkt = D3DXVECTOR3(120, 160, -300);
  int ersteFlaechen = 0, treffer = 0;
  for (int y = 1; y < 100; y += 3) {
    for (int x = 1; x < 100; x += 3) {
      float abstand = 0;
      DWORD subset = 99;
      if (pick.PickKoerper(x, y, 100, 100, abstand, subset) != 0) continue;
      ++treffer;
      D3DXVECTOR3 o, d;
      pick.GetPickRay(x, y, 100, 100, o, d);
      ID3DXMesh* mesh = K(0).Render.Weltmesh.get();
      BOOL hit = 0;
      DWORD face = 0;
      float u, v, t;
      ASSERT_EQ(D3DXIntersect(mesh, &o, &d, &hit, &face, &u, &v, &t, nullptr, nullptr), S_OK);
      ASSERT_TRUE(hit);
      const DWORD attribut = mesh->AttributeData()[face];
      EXPECT_EQ(subset, attribut) << x << "," << y << " face " << face;
      if (attribut > 0 && (face == 0 || mesh->AttributeData()[face - 1] != attribut)) ++ersteFlaechen;
    }
  }
  EXPECT_GT(treffer, 50);
  EXPECT_GT(ersteFlaechen, 0) << "no hit on a subset's first face";
}

TEST_F(PickingTest, FloorRasterSnapsToTens) {
  struct Fall {
    float v;
    int32_t r;
  };
  const Fall faelle[] = {{14, 10},     {15, 20},   {4, 0}, {-6, 0},  {-15, -10}, {-16, -10},
                         {-14.99f, 0}, {4.99f, 0}, {0, 0}, {25, 30}, {-25, -20}, {1234.4f, 1230}};
  for (const Fall& f : faelle) EXPECT_EQ(Rasterwert(f.v), f.r) << f.v;
}

TEST_F(PickingTest, FloorPointUnderTheMouse) {
  pick.Augpunkt = D3DXVECTOR3(0, 1000, 0);
  pick.Zielpunkt = D3DXVECTOR3(0, 0, 1);
  int32_t x = 5, z = 5;
  ASSERT_TRUE(pick.GetRasterpunktUnterMaus(x, z, 50, 50, 100, 100));
  EXPECT_EQ(x, 0);
  EXPECT_EQ(z, 0);
  // Off centre: to the right is +X when looking down with +Z up on the screen.
  ASSERT_TRUE(pick.GetRasterpunktUnterMaus(x, z, 100, 50, 100, 100));
  EXPECT_EQ(x, Rasterwert(1000.0f * std::tan(D3DX_PI / 8)));
  EXPECT_EQ(z, 0);
}

TEST_F(PickingTest, RayParallelToOrAwayFromTheFloorGivesNoPoint) {
  pick.Augpunkt = D3DXVECTOR3(0, 100, 0);
  pick.Zielpunkt = D3DXVECTOR3(100, 100, 0);
  int32_t x = 77, z = 88;
  EXPECT_FALSE(pick.GetRasterpunktUnterMaus(x, z, 50, 50, 100, 100));
  EXPECT_FALSE(pick.GetRasterpunktUnterMaus(x, z, 50, 0, 100, 100));  // upwards
  EXPECT_EQ(x, 77);
  EXPECT_EQ(z, 88);
}

}  // namespace
}  // namespace rendertest
