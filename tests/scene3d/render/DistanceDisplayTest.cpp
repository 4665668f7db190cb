// Measuring display pieces: distance texts, axis lengths, arrows, axis sets.

#include "RenderSupport.h"
#include "scene3d/Render.h"

namespace rendertest {
namespace {

TEST(Abstandstext, InfiniteAndFiniteDistances) {
  struct Fall {
    float a[6];
    const char* text;
  };
  // The order is +X, +Y, +Z, -X, -Y, -Z, and the last three are magnitudes too. -Z turns infinite
  // earlier than +X: 18000 is printed and 18000.5 gives -oo, while +X still prints 19999.50 and
  // gives +oo at 20001.
  const Fall faelle[] = {
      {{Unendlich, Unendlich, Unendlich, Unendlich, Unendlich, Unendlich},
       "Abstände in +X = +oo, +Y = +oo, +Z = +oo, -X = -oo, -Y = -oo, -Z = -oo"},
      {{1.5f, 2, 3, 4, 5, 6}, "Abstände in +X = 1.50, +Y = 2.00, +Z = 3.00, -X = 4.00, -Y = 5.00, -Z = 6.00"},
      {{19999.5f, 0, 0, 0, 0, 18000},
       "Abstände in +X = 19999.50, +Y = 0.00, +Z = 0.00, -X = 0.00, -Y = 0.00, -Z = 18000.00"},
      {{0, 0, 0, 0, 0, 18000.5f}, "Abstände in +X = 0.00, +Y = 0.00, +Z = 0.00, -X = 0.00, -Y = 0.00, -Z = -oo"},
      {{20001, 0, 0, 25000, 0, 0}, "Abstände in +X = +oo, +Y = 0.00, +Z = 0.00, -X = -oo, -Y = 0.00, -Z = 0.00"},
  };
  for (const Fall& f : faelle) EXPECT_EQ(Abstandstext(f.a), f.text);
}

TEST(Anzeigelaenge, ShortAxesRaisedTo100ThenLengthened) {
  struct Fall {
    float ein, aus;
  };
  // The floor of 100 looks at the magnitude, then a tenth is added. -50 is too short and becomes
  // +100, so 110 without its sign; -300 is long enough and keeps it, giving -330.
  const Fall faelle[] = {{0, 110}, {99.9f, 110}, {-50, 110}, {100, 110}, {250, 275}, {-300, -330}};
  for (const Fall& f : faelle) EXPECT_FLOAT_EQ(Anzeigelaenge(f.ein), f.aus) << f.ein;
}

TEST(Querachse, AUnitVectorAtRightAnglesForEveryDirection) {
  // A cross product with one fixed axis vanishes for directions along that axis, so the list
  // covers all three coordinate axes besides the slanted directions.
  const D3DXVECTOR3 richtungen[] = {{0, 0, 5}, {0, 0, -1}, {3, 0, 0}, {0, 2, 0}, {1, 2, 3}, {1, 0, 1}, {0, 1, 1}};
  for (const D3DXVECTOR3& d : richtungen) {
    const D3DXVECTOR3 p = Querachse(d);
    EXPECT_NEAR(D3DXVec3Length(&p), 1.0f, 1e-6f);
    EXPECT_NEAR(D3DXVec3Dot(&p, &d), 0.0f, 1e-5f);
  }
}

TEST(Zeichenzahl, CountsCharactersNotBytes) {
  EXPECT_EQ(Zeichenzahl(""), 0);
  // The umlaut takes two bytes in UTF-8, so the string has 9 bytes but 8 characters.
  EXPECT_EQ(Zeichenzahl("Abstände"), 8);
  EXPECT_EQ(Zeichenzahl("Maus-Rotation deaktiviert"), 25);
}

TEST(Achsenpunkte, ThinBoxesAlongTheThreeAxes) {
  const float L[3] = {10, 20, 30};
  D3DXVECTOR3 p[24];
  // Each axis is a box of 8 corners, one unit thick: X starts at index 0, Y at 8, Z at 16. So p[9]
  // is the far end of Y and p[15] a near corner of it.
  Achsenpunkte(L, p);
  EXPECT_EQ(p[1], D3DXVECTOR3(10, 0, 0));
  EXPECT_EQ(p[5], D3DXVECTOR3(10, 1, 1));
  EXPECT_EQ(p[9], D3DXVECTOR3(0, 20, 0));
  EXPECT_EQ(p[15], D3DXVECTOR3(1, 0, 0));
  EXPECT_EQ(p[17], D3DXVECTOR3(0, 0, 30));
  EXPECT_EQ(p[22], D3DXVECTOR3(0, 1, 30));
}

class MessanzeigeTest : public SzenenFixture {};

TEST_F(MessanzeigeTest, ArrowAlongZIsDrawn) {
  ErzeugeSystem();
  ASSERT_EQ(sys->Device->BeginScene(), S_OK);
  sys->SetzeMaterialfarbe(0x0000FF, false);
  EXPECT_EQ(sys->DrawPfeil({0, 0, -200}, {0, 0, 200}), S_OK);
  EXPECT_EQ(sys->DrawPfeil({5, 5, 5}, {5, 5, 5}), S_OK);  // no length: nothing
  ASSERT_EQ(sys->Device->EndScene(), S_OK);
}

TEST_F(MessanzeigeTest, AxesOfTheSelectionStartAtTheBaseFrame) {
  Koerperzahl(2);
  Quader(0, 100, 100, 100, 0, 0, 0, 0x808080);
  Quader(1, 50, 50, 50, 0, 0, 0, 0x808080);
  K(0).Position[0] = 300;
  K(1).Basis = 0;
  ErzeugeSystem();
  sys->Ansicht = &zustand;
  // With the grid on, the world axes would be drawn as well and colour the probe at the origin.
  zustand.Basisgitter = false;
  sys->Auswahltext = "K";
  sys->Auswahlelement = 1;
  // Zero lengths fall under the floor of 100 and are shown as 110, which puts the end of X at 300
  // + 110.
  sys->Achslaengen[0] = sys->Achslaengen[1] = sys->Achslaengen[2] = 0;
  // Hidden bodies leave only the axes to be seen at the probes.
  K(0).Verborgen = K(1).Verborgen = 1;
  ASSERT_EQ(Zeichne(), S_OK);
  ASSERT_EQ(Zeichne(), S_OK);
  // The red X axis of the base frame runs from x = 300 to 410; the world origin stays empty.
  const Rgb amUrsprung = PixelBei({20, 0.5f, 0.5f});
  // 355 is the middle of the axis, and 0.5 lies inside its one unit of thickness.
  const Rgb amRahmen = PixelBei({355, 0.5f, 0.5f});
  EXPECT_TRUE(amRahmen.r > 100 && amRahmen.g < 60) << amRahmen.r << " " << amRahmen.g;
  EXPECT_EQ(amUrsprung.r, 175);
}

}  // namespace
}  // namespace rendertest
