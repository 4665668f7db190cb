// Catalogue preview: its own device and arrays, the world box of turned
// bodies, the second-selection colour, the square projection.

#include <cmath>

#include "RenderSupport.h"
#include "scene3d/PreviewSystem.h"

namespace rendertest {
namespace {

class PreviewTest : public SzenenFixture {
 protected:
  // Builds a box in station 0 and hands its model mesh to preview body i.
  void Vorschauquader(int i, float kante, uint32_t farbe) {
    // Body 0 of station 0 serves as a workbench and is overwritten by each call. LegeElementeAn
    // must have run before, because Vorschaukoerper[i] is written here.
    Koerperzahl(1);
    Quader(0, kante, kante, kante, 0, 0, 0, farbe);
    Koerperdaten& q = K(0);
    Koerperdaten& z = vorschau.Vorschaukoerper[i];
    z.Index = i;
    z.Form = q.Form;
    z.Farbe = q.Farbe;
    z.Render.Subsetanzahl = q.Render.Subsetanzahl;
    // Ownership of the model mesh moves to the preview body, so the ReleaseMesh below frees only
    // what the station body still holds. No world mesh is passed on: tests set the position and
    // then call TransformiereMeshInWelt.
    z.Render.Modellmesh = q.Render.Modellmesh.Abgeben();
    std::copy(q.Modellbox, q.Modellbox + 6, z.Modellbox);
    ReleaseMesh(q);
  }
  void Erzeuge() {
    fenster = {ctx.Framebuffer(), static_cast<UINT>(kBreite), static_cast<UINT>(kHoehe)};
    ASSERT_EQ(vorschau.InitD3D(&fenster), S_OK);
    ASSERT_EQ(vorschau.RecreateFont(), S_OK);
  }
  Rgb VorschauPixel(const D3DXVECTOR3& p) const {
    D3DXMATRIX v, pr, m;
    const D3DXVECTOR3 oben(0, 1, 0);
    D3DXMatrixLookAtLH(&v, &vorschau.Augpunkt, &vorschau.Zielpunkt, &oben);
    // The aspect of 1 has to match the preview's own projection, or the probes miss. The result is
    // still stretched over the whole 160 x 120 frame, so the view centre lands on pixel (80, 60).
    // Points must lie in front of the camera, as w is not checked.
    D3DXMatrixPerspectiveFovLH(&pr, D3DX_PI / 4, 1.0f, 1.0f, 10000.0f);
    D3DXMatrixMultiply(&m, &v, &pr);
    D3DXVECTOR4 c;
    D3DXVec3Transform(&c, &p, &m);
    const int x = static_cast<int>((c.x / c.w + 1.0f) * 0.5f * kBreite);
    const int y = static_cast<int>((1.0f - c.y / c.w) * 0.5f * kHoehe);
    return Pixel(x, y);
  }
  // As a member of the derived class it is destroyed before the fixture's ctx, while the GL
  // context still exists.
  CD3DrawPreview vorschau;
};

TEST_F(PreviewTest, WithoutDeviceNothingIsDrawn) {
  EXPECT_EQ(vorschau.DrawScene(), D3DERR_INVALIDCALL);
  // Unlike drawing, recreating the font without a device counts as success.
  EXPECT_EQ(vorschau.RecreateFont(), S_OK);
}

TEST_F(PreviewTest, DefaultsAndWhiteAxes) {
  EXPECT_EQ(vorschau.Hintergrundfarbe[0], 204);
  EXPECT_EQ(vorschau.Augpunkt, D3DXVECTOR3(500, 500, 500));
  EXPECT_EQ(vorschau.Zielpunkt, D3DXVECTOR3(10, 0, 0));
  Erzeuge();
  ASSERT_EQ(vorschau.DrawScene(), S_OK);
  ASSERT_EQ(vorschau.DrawScene(), S_OK);
  Ablegen("vorschau");
  const Rgb grund = Pixel(2, 2);
  EXPECT_EQ(grund.r, 204);
  // White where the spot light reaches the axes, nothing else on the background.
  const Rgb achse = VorschauPixel({40, 0.5f, 0.5f});
  EXPECT_GT(achse.r, 200);
  EXPECT_GT(achse.b, 200);
  // Background and white axes have equal channels at any brightness, so a pixel with unequal ones
  // would come from a coloured axis or another coloured item.
  const auto fremd = [](const Rgb& c) { return !(c.r == c.g && c.g == c.b); };
  EXPECT_EQ(Zaehle(0, 0, kBreite, kHoehe, fremd), 0);
}

TEST_F(PreviewTest, ProjectionIsSquareWhateverTheWindow) {
  Erzeuge();
  ASSERT_EQ(vorschau.DrawScene(), S_OK);
  D3DXMATRIX p;
  vorschau.Device->GetTransform(D3DTS_PROJECTION, &p);
  // _11 is _22 divided by the aspect ratio. Taken from the 160 x 120 window, the ratio would be
  // 4/3 and _11 only 0.75 of _22.
  EXPECT_FLOAT_EQ(p._11, p._22);
}

TEST_F(PreviewTest, TurnedBodyGetsTheBoxOfAllEightCorners) {
  ASSERT_TRUE(vorschau.LegeElementeAn(1, 0));
  Vorschauquader(0, 100, 0x00FF00);
  Koerperdaten& k = vorschau.Vorschaukoerper[0];
  k.Drehung[1] = 45;
  k.Position[0] = 200;
  vorschau.TransformiereMeshInWelt(k);
  ASSERT_NE(k.Render.Weltmesh.get(), nullptr);
  // Half the diagonal of the 100 square: 50 * 1.414 = 70.71, so x runs from 129.29 to 270.71.
  // Turning just two opposite corners of the box would not do: (50, 50) and (-50, -50) in x and z
  // both land on one axis, and the box would have no width along the other.
  const float h = 50.0f * std::sqrt(2.0f);
  EXPECT_NEAR(k.Weltbox[0], 200 - h, 0.01f);
  EXPECT_NEAR(k.Weltbox[3], 200 + h, 0.01f);
  EXPECT_NEAR(k.Weltbox[2], -h, 0.01f);
  EXPECT_NEAR(k.Weltbox[5], h, 0.01f);
  EXPECT_NEAR(k.Weltbox[1], -50, 0.01f);
  EXPECT_NEAR(k.Weltbox[4], 50, 0.01f);
}

TEST_F(PreviewTest, SecondSelectionOnlyIsDrawnRedNotInTheLastMaterial) {
  Erzeuge();
  ASSERT_TRUE(vorschau.LegeElementeAn(2, 0));
  Vorschauquader(0, 100, 0x00FF00);
  Vorschauquader(1, 100, 0x0000FF);
  vorschau.Vorschaukoerper[0].Position[0] = -150;
  vorschau.Vorschaukoerper[1].Position[2] = 150;
  vorschau.Vorschaukoerper[1].Nebenmarkiert = 1;
  // The world meshes are built from the positions, so this has to follow the placing above.
  for (int i = 0; i < 2; ++i) vorschau.TransformiereMeshInWelt(vorschau.Vorschaukoerper[i]);
  ASSERT_EQ(vorschau.DrawScene(), S_OK);
  ASSERT_EQ(vorschau.DrawScene(), S_OK);
  const Rgb gruen = VorschauPixel({-150, 50, 0});
  const Rgb zweite = VorschauPixel({0, 50, 150});
  EXPECT_GT(gruen.g, 120);
  EXPECT_GT(zweite.r, 120);
  // Green here would be the material left over from body 0, blue the body's own colour.
  EXPECT_LT(zweite.g, 60);
  EXPECT_LT(zweite.b, 60);
}

TEST_F(PreviewTest, PlexiglasPartIsAddedOverTheAxes) {
  Erzeuge();
  ASSERT_TRUE(vorschau.LegeElementeAn(1, 0));
  Vorschauquader(0, 200, 0x000040);
  vorschau.Vorschaukoerper[0].Material = 4;
  vorschau.TransformiereMeshInWelt(vorschau.Vorschaukoerper[0]);
  ASSERT_EQ(vorschau.DrawScene(), S_OK);
  ASSERT_EQ(vorschau.DrawScene(), S_OK);
  const Rgb c = VorschauPixel({60, 100, 60});
  EXPECT_GT(c.b, 204);  // brighter than the background behind it
  // Adding the dark blue cannot lower the red channel; an opaque or mixed-in body would pull it
  // below the background's 204.
  EXPECT_GE(c.r, 204);
}

TEST_F(PreviewTest, RemovingElementsFreesArraysAndMeshes) {
  ASSERT_TRUE(vorschau.LegeElementeAn(1, 2));
  Vorschauquader(0, 100, 0x00FF00);
  vorschau.TransformiereMeshInWelt(vorschau.Vorschaukoerper[0]);
  const long vorher = D3DXTestLiveMeshes();
  vorschau.EntferneElemente();
  // The two are the model mesh taken over from the station body and the world mesh made from it.
  // The station's own meshes were already released in Vorschauquader, before the count was taken.
  EXPECT_EQ(D3DXTestLiveMeshes(), vorher - 2);
  EXPECT_EQ(vorschau.Koerperanzahl, 0);
  EXPECT_EQ(vorschau.Komponentenanzahl, 0);
  EXPECT_FALSE(vorschau.Vorschaukoerper.Vorhanden());
  D3DXTestFailCreations(1);
  EXPECT_FALSE(vorschau.LegeElementeAn(1, 1));
}

}  // namespace
}  // namespace rendertest
