// Element motion with collision checks on small scenes built in code.

#include "Szene.h"

namespace {

TEST_F(Szene, SchlittenHaeltAnEinemHindernisVorDerGrenze) {
  const int schlitten = Quader(0, 50, 0, 20, 20, 20);
  Eigenschaft& achse = Mit(schlitten, KategorieTranslation, 1, 6);
  achse.PosGrenze = 100.0f;
  achse.PosGrenzeGesetzt = 1;
  achse.Geschwindigkeit = 3.0f;
  const int wand = Quader(80, 50, 0, 20, 40, 40);
  Bilder(40);
  EXPECT_NEAR(MaxX(schlitten), MinX(wand), 0.05f);
  EXPECT_FLOAT_EQ(K(wand).Position[0], 80.0f);
}

TEST_F(Szene, SchieberSchiebtTeilVomBand) {
  const int band = Quader(0, 10, 0, 400, 20, 100);
  const int teil = Quader(0, 40, 0, 40, 40, 40, FlagFrei);
  const int schieber = Quader(0, 45, -100, 60, 40, 20);
  Eigenschaft& achse = Mit(schieber, KategorieTranslation, 16, AusloesungAusgangSPS);
  achse.PosGrenze = 200.0f;
  achse.PosGrenzeGesetzt = 1;
  achse.Geschwindigkeit = 5.0f;
  Verdrahte(achse, Ausgang(0, 1));
  Bilder(2);
  ASSERT_EQ(K(teil).Basis, band);
  SetzeAusgang(0, 1, true);
  Bilder(40);
  EXPECT_FLOAT_EQ(K(schieber).Versatz[2], 200.0f);
  // Pushed past the belt's edge (z = 50), it came off the belt and fell.
  EXPECT_GT(MinZ(teil), 50.0f);
  EXPECT_EQ(K(teil).Basis, KeinVerweis);
  EXPECT_LT(MinY(teil), 20.0f);
}

TEST_F(Szene, SchieberSchiebtDasUntersteTeilAusDemStapel) {
  const int auflage = Quader(0, 0, 0, 100, 10, 100);
  std::snprintf(K(auflage).Name, sizeof K(auflage).Name, "AUFLAGE");
  const int a = Quader(0, 15, 0, 20, 20, 20, FlagFrei);
  const int b = Quader(0, 35, 0, 20, 20, 20, FlagFrei);
  St().Stapelanzahl = 1;
  Stapel& s = St().Stapelliste[0];
  s.Gliederanzahl = 2;
  s.Teilung = 20.0f;
  const float fuss[3] = {0, 15, 0};
  std::memcpy(s.Fusspunkt, fuss, sizeof fuss);
  s.Glieder[0] = a, s.Glieder[1] = b;
  for (int m = 0; m < 2; ++m) s.Abstaende[m][0] = 0, s.Abstaende[m][1] = 15.0f + 20.0f * m, s.Abstaende[m][2] = 0;
  s.Grundflaeche[0] = -10, s.Grundflaeche[1] = -10, s.Grundflaeche[2] = 10, s.Grundflaeche[3] = 10;
  // A slide at the height of the bottom part pushes along +X.
  const int schieber = Quader(-40, 15, 0, 20, 18, 20);
  Eigenschaft& achse = Mit(schieber, KategorieTranslation, 1, 6);
  achse.PosGrenze = 100.0f;
  achse.PosGrenzeGesetzt = 1;
  achse.Geschwindigkeit = 5.0f;
  Bilder(30);
  // Pushed by its travel, not by its placement: it left the footprint.
  EXPECT_EQ(K(a).Position[0], 0.0f);
  EXPECT_GT(MinX(a), 10.0f);
  EXPECT_EQ(s.Gliederanzahl, 1);
  EXPECT_EQ(s.Glieder[0], b);
}

}  // namespace
