// Free elements: the fall onto a support and the piles.

#include "Szene.h"

namespace {

TEST_F(Szene, TeilFaelltAufDieAuflage) {
  const int auflage = Quader(0, 0, 0, 100, 10, 100);
  const int teil = Quader(0, 105, 0, 20, 20, 20, FlagFrei);
  Bilder(50);
  EXPECT_NEAR(MinY(teil), 45.0f, 0.01f);  // one length step per frame
  Bilder(100);
  EXPECT_NEAR(MinY(teil), 5.0f, 0.05f);
  EXPECT_EQ(K(teil).Basis, auflage);
}

TEST_F(Szene, StapelRutschtNachWennDasUntersteTeilDenFussAbdrueckVerlaesst) {
  const int auflage = Quader(0, 0, 0, 100, 10, 100);
  std::snprintf(K(auflage).Name, sizeof K(auflage).Name, "AUFLAGE");
  const int a = Quader(0, 15, 0, 20, 20, 20, FlagFrei);
  const int b = Quader(0, 35, 0, 20, 20, 20, FlagFrei);
  const int c = Quader(0, 55, 0, 20, 20, 20, FlagFrei);
  St().Stapelanzahl = 1;
  Stapel& s = St().Stapelliste[0];
  s.Gliederanzahl = 3;
  s.Teilung = 20.0f;
  const float fuss[3] = {0, 15, 0};
  std::memcpy(s.Fusspunkt, fuss, sizeof fuss);
  const int glieder[3] = {a, b, c};
  for (int m = 0; m < 3; ++m) {
    s.Glieder[m] = glieder[m];
    s.Abstaende[m][0] = 0, s.Abstaende[m][1] = 15.0f + 20.0f * m, s.Abstaende[m][2] = 0;
  }
  s.Grundflaeche[0] = -10, s.Grundflaeche[1] = -10, s.Grundflaeche[2] = 10, s.Grundflaeche[3] = 10;
  Bilder(3);
  EXPECT_EQ(s.Gliederanzahl, 3);
  EXPECT_EQ(K(a).Basis, auflage);
  EXPECT_EQ(s.Kennung, auflage);
  EXPECT_NEAR(MinY(c), 45.0f, 0.01f);  // held by the pile
  // The bottom part is pushed out of the magazine.
  K(a).Position[0] = 200.0f;
  sim->Beziehungen.TransformiereKoerperInWelt(a);
  Bilder(1);
  EXPECT_EQ(s.Gliederanzahl, 2);
  EXPECT_EQ(s.Glieder[0], b);
  EXPECT_EQ(s.Glieder[1], c);
  EXPECT_EQ(s.Glieder[2], KeinVerweis);
  EXPECT_FLOAT_EQ(s.Abstaende[2][1], Unendlich);
  EXPECT_NEAR(MinY(c), 25.0f, 0.01f);  // one spacing lower
  Bilder(40);
  EXPECT_NEAR(MinY(b), 5.0f, 0.05f);  // the new bottom part came down
}

TEST_F(Szene, AuflageNurMitGenauemNamen) {
  const int auflage = Quader(0, 0, 0, 100, 10, 100);
  std::snprintf(K(auflage).Name, sizeof K(auflage).Name, "Auflage");
  const int a = Quader(0, 15, 0, 20, 20, 20, FlagFrei);
  St().Stapelanzahl = 1;
  Stapel& s = St().Stapelliste[0];
  s.Gliederanzahl = 1;
  s.Glieder[0] = a;
  s.Grundflaeche[0] = -10, s.Grundflaeche[1] = -10, s.Grundflaeche[2] = 10, s.Grundflaeche[3] = 10;
  Bilder(3);
  EXPECT_EQ(s.Kennung, KeinVerweis);
}

}  // namespace
