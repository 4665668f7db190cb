// The positioning tray's points A and B from the two slot boxes.
#include <gmock/gmock.h>

#include "BearbeitungSupport.h"
#include "model/Modellschleifen.h"
#include "simwindow/Positionierung.h"

namespace bearbeitungstest {
namespace {

// Checks how the tray derives point A on the box in slot P and point B on the box in slot R from a
// plane, a mode text and two number texts. The first tests give BerechnePunkte plain boxes, so the
// expected values can be worked out by hand. The Palette test runs the calculation from chosen
// elements, through Slotbox and the shared tray object.
Positionierbox Box(float x0, float y0, float z0, float x1, float y1, float z1) {
  Positionierbox b;
  b.Min = D3DXVECTOR3(x0, y0, z0);
  b.Max = D3DXVECTOR3(x1, y1, z1);
  return b;
}

void ErwarteNah(const D3DXVECTOR3& a, float x, float y, float z) {
  EXPECT_NEAR(a.x, x, 0.01f);
  EXPECT_NEAR(a.y, y, 0.01f);
  EXPECT_NEAR(a.z, z, 0.01f);
}

const Positionierbox kBezug = Box(-100, -50, -25, 100, 50, 25);
const Positionierbox kKoerper = Box(990, 1995, 2998, 1010, 2005, 3002);

TEST(Positionierung, TheWorkedExamples) {
  struct Fall {
    Positionierbox p;
    int ebene;
    const char* modus;
    float a[3], b[3];
  } faelle[] = {
      {kKoerper, EbeneYZ, "zentrieren in Körpermitte", {990, 2000, 3000}, {100, 0, 0}},
      {kKoerper, EbeneXZ, "zentrieren an Körperkante oben", {990, 1995, 3000}, {-100, 50, 0}},
      {kKoerper, EbeneXY, "anordnen in linker, oberer Ecke", {1010, 2005, 2998}, {100, 50, 25}},
      {Box(-1010, -2005, -3002, -990, -1995, -2998),
       EbeneYZ,
       "zentrieren an Körperkante links",
       {-990, -2000, -2998},
       {-100, 0, 25}},
  };
  // The plane's normal picks the facing sides. In the first case P's centre X of 1000 lies beyond
  // R's 0, so A takes P's smallest X, 990, and B takes R's largest, 100. The last case lies on the
  // negative side, which swaps them to -990 and -100.
  for (const Fall& f : faelle) {
    D3DXVECTOR3 a, b;
    ASSERT_TRUE(BerechnePunkte(f.p, kBezug, f.modus, f.ebene, "0", "0", a, b)) << f.modus;
    ErwarteNah(a, f.a[0], f.a[1], f.a[2]);
    ErwarteNah(b, f.b[0], f.b[1], f.b[2]);
  }
}

TEST(Positionierung, TheCircleAroundTheFaceCentre) {
  D3DXVECTOR3 a, b;
  ASSERT_TRUE(BerechnePunkte(kKoerper, kBezug, "anordnen auf Kreisbahn um Mitte", EbeneYZ, "30", "100", a, b));
  ErwarteNah(a, 990, 2000, 3000);
  // The circle starts at +Z and turns towards +Y: Y = 100 * sin 30 = 50 and Z = 100 * cos 30 =
  // 86.60, while X stays on the face.
  ErwarteNah(b, 100, 50, 86.60f);
  // A text that is no number reads as 0.
  ASSERT_TRUE(BerechnePunkte(kKoerper, kBezug, KreisbahnText, EbeneYZ, "abc", "100", a, b));
  ErwarteNah(b, 100, 0, 100);
}

TEST(Positionierung, EqualCentresOnTheNormalGoToThePositiveFace) {
  D3DXVECTOR3 a, b;
  ASSERT_TRUE(
      BerechnePunkte(Box(-10, 100, -10, 10, 120, 10), kBezug, "zentrieren in Körpermitte", EbeneYZ, "0", "0", a, b));
  // Both centres have X = 0, and the tie counts as P lying on the positive side.
  EXPECT_FLOAT_EQ(a.x, -10.0f);
  EXPECT_FLOAT_EQ(b.x, 100.0f);
}

TEST(Positionierung, AnUnknownModeKeepsAAndB) {
  D3DXVECTOR3 a(1, 2, 3), b(4, 5, 6);
  EXPECT_FALSE(BerechnePunkte(kKoerper, kBezug, "irgendwie", EbeneYZ, "0", "0", a, b));
  ErwarteNah(a, 1, 2, 3);
  ErwarteNah(b, 4, 5, 6);
}

TEST(Positionierung, TheRotationIsRightHanded) {
  const D3DXVECTOR3 v = DreheVektor(D3DXVECTOR3(1, 0, 0), D3DXVECTOR3(0, 0, 1), 90.0f);
  ErwarteNah(v, 0, 1, 0);
}

TEST(Positionierung, TheModeListIsSortedWithTheCircleFirst) {
  std::vector<std::string> texte(PlacementModeTexts().begin(), PlacementModeTexts().end());
  EXPECT_EQ(texte.size(), 10u);
  std::sort(texte.begin(), texte.end());
  EXPECT_EQ(texte.front(), "anordnen auf Kreisbahn um Mitte");
}

using Palette = Bearbeitung;

TEST_F(Palette, AComponentIsPlacedWithItsStoredExtentsAroundItsMembersCentre) {
  // Senke's member box is 200 x 20 x 200 around (0, 10, -600).
  Komponentendaten& c = *::Komponente(0, 2);
  c.Ausdehnung[0] = 400;
  c.Ausdehnung[1] = 40;
  c.Ausdehnung[2] = 100;
  Positionierbox box;
  ASSERT_TRUE(Slotbox(0, kSenke, box));
  // Around the centre (0, 10, -600) the half extents 200, 20 and 50 give Y from -10 to 30 and Z
  // from -650 to -550.
  ErwarteNah(box.Min, -200, -10, -650);
  ErwarteNah(box.Max, 200, 30, -550);

  Positionierpalette& p = Werkzeugpalette();
  p.Fokusstation = 0;
  p.Slots.P = kWerkstueck;
  p.Slots.R = kSenke;
  p.Modus = "zentrieren in Körpermitte";
  p.Ebene = EbeneXZ;
  BerechnePositionierung(p);
  // Werkstueck spans Y from 0 to 60 and its centre is higher than Senke's, so A lies on its
  // underside and B on Senke's top at 30.
  ErwarteNah(p.A, -600, 0, 0);
  ErwarteNah(p.B, 0, 30, -600);
  EXPECT_EQ(p.Anzeige.Element1, kWerkstueck);
  EXPECT_EQ(p.Anzeige.Punkt2.y, p.B.y);
  // An empty slot, or a focus station without a window, changes nothing.
  p.Slots.R = KeinVerweis;
  // A marker value that a recalculation would overwrite.
  p.A = D3DXVECTOR3(7, 7, 7);
  BerechnePositionierung(p);
  ErwarteNah(p.A, 7, 7, 7);
  EXPECT_EQ(Slotname(p, p.Slots.P), "Werkstueck");
  EXPECT_EQ(Slotname(p, p.Slots.R), "- kein Körper gewählt");
  EXPECT_EQ(Fokustext(p), "Fokus S1: Presse");
  p.Fokusstation = -1;
  EXPECT_EQ(Fokustext(p), "Fokus: keine");
}

}  // namespace
}  // namespace bearbeitungstest
