// Mass from the world box, axis values 0..10 and the state display.

#include "Szene.h"

namespace {

// ---- mass and axis values ----------------------------------------------------------------------
struct Massefall {
  int material;
  float erwartet;
};
class Masse : public Szene, public ::testing::WithParamInterface<Massefall> {};
// The box has a volume of 100 * 50 * 20 = 100000. The component has this body as its single
// member, so both calls must give the same mass, taken from the member's material.
TEST_P(Masse, AusDerWeltbox) {
  const int k = Quader(0, 0, 0, 100, 50, 20);
  K(k).Material = GetParam().material;
  Komponentendaten& c = St().Komponentenliste[0];
  St().Komponentenanzahl = 1;
  ASSERT_TRUE(c.Mitglieder.Anlegen(1));
  c.Mitgliederanzahl = 1;
  c.Mitglieder[0] = k;
  EXPECT_NEAR(sim->ErmittleMasse(KomponentenVerweis(0)), GetParam().erwartet, 0.005f);
  EXPECT_NEAR(sim->ErmittleMasse(k), GetParam().erwartet, 0.005f);
}
// The unknown materials -1 and 9 are weighed like material 0.
INSTANTIATE_TEST_SUITE_P(Materialien, Masse,
                         ::testing::Values(Massefall{0, 0.79f}, Massefall{5, 0.07f}, Massefall{-1, 0.79f},
                                           Massefall{9, 0.79f}, Massefall{2, 0.84f}));

// The value is the offset divided by |lower| + |upper|, times 10. With limits of -100 and 300 an
// offset of 200 gives 200 / 400 * 10 = 5; the lower limit widens the range but does not shift the
// zero point.
TEST(Achswert, GrenzenUndAchsen) {
  Koerperdaten k;
  Eigenschaft a;
  a.Kategorie = KategorieTranslation;
  a.Art = 1;
  a.PosGrenze = 300.0f;
  a.PosGrenzeGesetzt = 1;
  Eigenschaft b = a;
  b.Art = 2;
  b.NegGrenze = -100.0f;
  b.NegGrenzeGesetzt = 1;
  // The copy also took over the upper limit's flag; cleared, this property adds just the lower
  // limit to the X axis.
  b.PosGrenzeGesetzt = 0;
  ASSERT_TRUE(FuegeEigenschaftHinzu(k, a));
  ASSERT_TRUE(FuegeEigenschaftHinzu(k, b));
  k.Versatz[0] = 200.0f;
  EXPECT_FLOAT_EQ(LeseAchswertLinear(k), 5.0f);
  EXPECT_FLOAT_EQ(LeseAchswertRotation(k), 0.0f);

  Koerperdaten ohneGrenzen;
  Eigenschaft c = a;
  // PosGrenze still holds 300, but without its flag it does not count. The range is then 0, and
  // the result must be 0 instead of a division by it.
  c.PosGrenzeGesetzt = 0;
  ASSERT_TRUE(FuegeEigenschaftHinzu(ohneGrenzen, c));
  ohneGrenzen.Versatz[0] = 50.0f;
  EXPECT_EQ(LeseAchswertLinear(ohneGrenzen), 0.0f);  // |L| + |U| = 0

  Koerperdaten yDannX;
  Eigenschaft y = a;
  y.Art = 4;
  y.PosGrenze = 20.0f;
  ASSERT_TRUE(FuegeEigenschaftHinzu(yDannX, y));
  ASSERT_TRUE(FuegeEigenschaftHinzu(yDannX, a));
  yDannX.Versatz[0] = 150.0f;
  yDannX.Versatz[1] = 10.0f;
  // Each axis gives 5 by itself, 10 / 20 for Y and 150 / 300 for X, so an offset set against the
  // other axis's limit would show.
  EXPECT_FLOAT_EQ(LeseAchswertLinear(yDannX), 5.0f);
  EXPECT_EQ(LeseAchswertLinear(Koerperdaten{}), 0.0f);
}

TEST_F(Szene, ZustandsanzeigeGehtAnAlleGlieder) {
  const int a = Quader(0, 0, 0, 10, 10, 10);
  const int b = Quader(20, 0, 0, 10, 10, 10);
  const int fremd = Quader(40, 0, 0, 10, 10, 10);
  St().Komponentenanzahl = 2;
  Komponentendaten& aussen = St().Komponentenliste[0];
  Komponentendaten& innen = St().Komponentenliste[1];
  ASSERT_TRUE(aussen.Mitglieder.Anlegen(3));
  aussen.Mitglieder[0] = a;
  aussen.Mitglieder[1] = KomponentenVerweis(1);
  aussen.Mitglieder[2] = KomponentenVerweis(0);  // a list that names its owner again
  aussen.Mitgliederanzahl = 3;
  ASSERT_TRUE(innen.Mitglieder.Anlegen(1));
  innen.Mitglieder[0] = b;
  innen.Mitgliederanzahl = 1;
  // The call must pass through the nested component down to b and still end, although the outer
  // list contains its own component.
  sim->SetzeZustandsanzeige(KomponentenVerweis(0), 1, 4.0f);
  for (const Koerperdaten* k : {&K(a), &K(b)}) {
    EXPECT_EQ(k->Zustandsanzeige, 1);
    EXPECT_EQ(k->Zustandswerte[0], 4.0f);
  }
  EXPECT_EQ(aussen.Zustandsanzeige, 1);
  EXPECT_EQ(innen.Zustandswerte[0], 4.0f);
  EXPECT_EQ(K(fremd).Zustandsanzeige, 0);
  // Switching off works downwards only: b goes dark, while a in the enclosing component keeps its
  // display.
  sim->SetzeZustandsanzeige(KomponentenVerweis(1), 0, 0.0f);
  EXPECT_EQ(K(b).Zustandsanzeige, 0);
  EXPECT_EQ(K(a).Zustandsanzeige, 1);
  // A body or nothing: no component, nothing changes.
  sim->SetzeZustandsanzeige(fremd, 1, 2.0f);
  sim->SetzeZustandsanzeige(KomponentenVerweis(9), 1, 2.0f);
  EXPECT_EQ(K(fremd).Zustandsanzeige, 0);
}

}  // namespace
