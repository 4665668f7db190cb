// The free distances of the distance display through the installed measure.

#include "Kollisionsszene.h"
#include "scene3d/D3DrawSystem.h"
#include "simulation/Abstandsmessung.h"

namespace kollisionstest {
namespace {

class Abstand : public Kollisionsszene {
 protected:
  void SetUp() override {
    Kollisionsszene::SetUp();
    vorher = CD3DrawSystem::StandardAbstandsmessung;
    InstalliereAbstandsmessung();
    // A 20 mm cube at the origin with walls at different gaps on five sides.
    mitte = Quader({20, 20, 20}, {0, 0, 0});
    Quader({20, 100, 100}, {10 + 30 + 10, 0, 0});      // +X: 30
    Quader({100, 20, 100}, {0, 10 + 45.4f + 10, 0});   // +Y: 45.4
    Quader({100, 100, 20}, {0, 0, 10 + 12.5f + 10});   // +Z: 12.5
    Quader({20, 100, 100}, {-(10 + 7 + 10), 0, 0});    // -X: 7
    Quader({100, 20, 100}, {0, -(10 + 100 + 10), 0});  // -Y: 100; nothing in -Z
  }
  void TearDown() override {
    CD3DrawSystem::StandardAbstandsmessung = vorher;
    Kollisionsszene::TearDown();
  }
  CD3DrawSystem::Abstandshaken vorher = nullptr;
  int mitte = -1;
};

TEST_F(Abstand, SixDirectionsOfABody) {
  CD3DrawSystem szene;
  szene.Stationsindex = 0;
  szene.Abstandselement = mitte;
  szene.ErmittleAbstaende();
  EXPECT_EQ(szene.Abstaende[0], 30.0f);
  EXPECT_EQ(szene.Abstaende[1], 45.0f);
  EXPECT_EQ(szene.Abstaende[2], 13.0f);
  EXPECT_EQ(szene.Abstaende[3], 7.0f);
  EXPECT_EQ(szene.Abstaende[4], 100.0f);
  EXPECT_EQ(szene.Abstaende[5], Unendlich);
  EXPECT_EQ(Abstandstext(szene.Abstaende),
            "Abstände in +X = 30.00, +Y = 45.00, +Z = 13.00, -X = 7.00, -Y = 100.00, -Z = -oo");
}

TEST_F(Abstand, ComponentMeasuresFromEachMemberAndSkipsItsOwnTree) {
  // A second cube beside the first, both in one component: the members do not see each other.
  const int c = NeueKomponente();
  const int neben = Quader({10, 10, 10}, {0, 0, -15});
  K(mitte).Mutter = K(neben).Mutter = KomponentenVerweis(c);
  Komponentendaten& k = Stationstabelle[0].Komponentenliste[c];
  ASSERT_TRUE(k.Mitglieder.Anlegen(2));
  k.Mitglieder[0] = mitte;
  k.Mitglieder[1] = neben;
  k.Mitgliederanzahl = 2;
  CD3DrawSystem szene;
  szene.Stationsindex = 0;
  float d = 0.0f;
  EXPECT_EQ(MesseFreienAbstand(szene, KomponentenVerweis(c), 0, d), 1);
  EXPECT_EQ(d, 30.0f);
  // +Z: the first member sees the +Z wall 12.5 away; the second member lies behind it.
  EXPECT_EQ(MesseFreienAbstand(szene, KomponentenVerweis(c), 2, d), 3);
  EXPECT_EQ(d, 13.0f);
  EXPECT_EQ(MesseFreienAbstand(szene, KomponentenVerweis(c), 5, d), -1);
  EXPECT_EQ(d, Unendlich);
}

TEST_F(Abstand, NothingSelectedOrNoMeasureInstalled) {
  CD3DrawSystem szene;
  float d = 0.0f;
  EXPECT_EQ(MesseFreienAbstand(szene, KeinVerweis, 0, d), -1);
  EXPECT_EQ(MesseFreienAbstand(szene, mitte, 6, d), -1);
  CD3DrawSystem::StandardAbstandsmessung = nullptr;
  szene.Abstandselement = mitte;
  szene.ErmittleAbstaende();
  for (float a : szene.Abstaende) EXPECT_EQ(a, Unendlich);
}

}  // namespace
}  // namespace kollisionstest
