// Free elements: the fall onto a support and the piles.

#include "Szene.h"

namespace {

// The support's top is at y = 5 and the part starts with its underside at 95, so the two checks
// catch it once in mid-fall and once at rest.
TEST_F(Szene, TeilFaelltAufDieAuflage) {
  const int auflage = Quader(0, 0, 0, 100, 10, 100);
  const int teil = Quader(0, 105, 0, 20, 20, 20, FlagFrei);
  Bilder(50);
  EXPECT_NEAR(MinY(teil), 45.0f, 0.01f);  // one length step per frame
  // Only 40 units are left to fall, so the surplus frames also show that the part stays on the
  // support instead of sinking into it.
  Bilder(100);
  EXPECT_NEAR(MinY(teil), 5.0f, 0.05f);
  EXPECT_EQ(K(teil).Basis, auflage);
}

// The pile is written straight into the state with its parts already stacked, undersides at 5, 25
// and 45, so the first frames must change nothing but the links to the support.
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
    // These are the parts' own centre heights, 15, 35 and 55, so holding the pile moves no part.
    s.Abstaende[m][0] = 0, s.Abstaende[m][1] = 15.0f + 20.0f * m, s.Abstaende[m][2] = 0;
  }
  // Smallest x and z, then largest x and z: the outline of the 20 wide parts. Moving the bottom
  // part to x = 200 puts it far outside.
  s.Grundflaeche[0] = -10, s.Grundflaeche[1] = -10, s.Grundflaeche[2] = 10, s.Grundflaeche[3] = 10;
  Bilder(3);
  EXPECT_EQ(s.Gliederanzahl, 3);
  EXPECT_EQ(K(a).Basis, auflage);
  EXPECT_EQ(s.Kennung, auflage);
  EXPECT_NEAR(MinY(c), 45.0f, 0.01f);  // held by the pile
  // The bottom part is pushed out of the magazine.
  K(a).Position[0] = 200.0f;
  // Writing Position alone leaves the world data stale; it must be recomputed before the next
  // frame.
  sim->Beziehungen.TransformiereKoerperInWelt(a);
  Bilder(1);
  EXPECT_EQ(s.Gliederanzahl, 2);
  EXPECT_EQ(s.Glieder[0], b);
  EXPECT_EQ(s.Glieder[1], c);
  EXPECT_EQ(s.Glieder[2], KeinVerweis);
  // The vacated last slot is cleared in both arrays, reference and distance.
  EXPECT_FLOAT_EQ(s.Abstaende[2][1], Unendlich);
  EXPECT_NEAR(MinY(c), 25.0f, 0.01f);  // one spacing lower
  // The new bottom part has 20 units to come down, from 25 to 5, so 40 frames suffice even at one
  // unit per frame.
  Bilder(40);
  EXPECT_NEAR(MinY(b), 5.0f, 0.05f);  // the new bottom part came down
}

TEST_F(Szene, AuflageNurMitGenauemNamen) {
  const int auflage = Quader(0, 0, 0, 100, 10, 100);
  // Differs from the name used in the other pile tests only in letter case, and the pile then
  // stays without a support.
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

// The support of a pile moved after the pile formed: the parts above follow
// it by the same amount, in the same direction.
struct Auflageweg {
  float dx, dy, dz;
};
class VerschobeneAuflage : public Szene, public ::testing::WithParamInterface<Auflageweg> {};
TEST_P(VerschobeneAuflage, ObereTeileFolgen) {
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
  // Wider than the parts, so even the largest shift of 7 keeps them inside the footprint and the
  // pile intact.
  s.Grundflaeche[0] = -50, s.Grundflaeche[1] = -50, s.Grundflaeche[2] = 50, s.Grundflaeche[3] = 50;
  Bilder(2);
  ASSERT_EQ(s.Kennung, auflage);
  // Taken after the pile has found its support and before that support moves.
  const float x = MinX(b), y = MinY(b), z = MinZ(b);
  const Auflageweg& w = GetParam();
  K(auflage).Versatz[0] = w.dx, K(auflage).Versatz[1] = w.dy, K(auflage).Versatz[2] = w.dz;
  ASSERT_EQ(sim->Beziehungen.TransformiereKoerperInWelt(auflage), S_OK);
  // A single frame must carry the whole shift: with dy = 3 the underside of the upper part goes
  // from 25 to 28 at once.
  Bilder(1);
  EXPECT_FLOAT_EQ(MinX(b), x + w.dx);
  EXPECT_FLOAT_EQ(MinY(b), y + w.dy);
  EXPECT_FLOAT_EQ(MinZ(b), z + w.dz);
  EXPECT_FLOAT_EQ(K(b).Verschiebung[1], w.dy);
}
// Covers rising and sinking supports, shifts of both signs along x, and axes that must stay still.
INSTANTIATE_TEST_SUITE_P(Wege, VerschobeneAuflage,
                         ::testing::Values(Auflageweg{7, 3, 0}, Auflageweg{-4, -2, 5}, Auflageweg{0, 6, -3}));

}  // namespace
