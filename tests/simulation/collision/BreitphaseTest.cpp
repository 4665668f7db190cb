// The broad phase against the walk over all bodies: random scenes of mixed
// shapes, bodies moved between the queries, and every motion and ray test
// asked both ways must give the same body and the same value.

#include <cmath>
#include <random>
#include <vector>

#include "Kollisionsszene.h"
#include "model/WorldTransform.h"
#include "simulation/Breitphase.h"
#include "simulation/SweepSupport.h"

namespace kollisionstest {
namespace {

// Asks two collision detectors the same random questions about one scene and requires identical
// answers. kd and alle read the same station table; alle has the broad phase switched off and
// serves as the reference. A round compares steps, turns and rays, then some bodies are moved, and
// the next round shows whether the tree has kept up. The second fixture queries the tree itself,
// compares its candidates with a linear filter and checks when it follows reported moves and when
// it rebuilds.
class BreitphaseTest : public Kollisionsszene {
 protected:
  void SetUp() override {
    Kollisionsszene::SetUp();
    alle.Station = 0;
    // The base fixture knows nothing of this second detector, so its station and tolerances are
    // set here. Results are compared for exact equality, so tolerances that differ from kd's could
    // look like a fault of the tree.
    alle.SetzeParameter(Kollisionseinstellungen{0.0001f, 1e-7f, 1e-5f});
    alle.NutzeBreitphase = false;
  }

  float Zufall(float a, float b) { return std::uniform_real_distribution<float>(a, b)(zufall); }
  int Ganz(int a, int b) { return std::uniform_int_distribution<int>(a, b)(zufall); }
  V3 Lage() {
    // Clusters, so that bodies meet, inside a wide floor.
    const float cx = static_cast<float>(Ganz(0, 3)) * 300.0f;
    // Cluster centres lie at x = 0, 300, 600 and 900, so bodies sit at x from -80 to 980, within
    // the floor's -250 to 1150.
    return {cx + Zufall(-80, 80), Zufall(-40, 60), Zufall(-80, 80)};
  }
  V3 Drehung() { return Ganz(0, 2) == 0 ? V3(0, 0, 0) : V3(Zufall(0, 90), Zufall(0, 90), Zufall(0, 90)); }

  void BaueSzene(int anzahl) {
    Quader({1400, 4, 400}, {450, -60, 0});  // a floor under everything
    for (int i = 1; i < anzahl; ++i) {
      int k;
      switch (Ganz(0, 5)) {
        case 0:
          k = Koerper(kZylinder, {Zufall(5, 20), Zufall(10, 50), 0, 360}, Lage(), Drehung());
          break;
        case 1:
          k = Koerper(kKegel, {Zufall(5, 20), Zufall(10, 50), 0, 360}, Lage(), Drehung());
          break;
        case 2:
          k = Koerper(kQuaQua, {40, 40, 40, 20, 20}, Lage(), Drehung());
          break;
        case 3:
          k = Koerper(kPlatte, {Zufall(20, 60), Zufall(20, 60), 2}, Lage(), Drehung());
          break;
        default:
          k = Quader({Zufall(5, 50), Zufall(5, 50), Zufall(5, 50)}, Lage(), Drehung());
          break;
      }
      if (Ganz(0, 9) == 0) K(k).Flags |= FlagFrei;
      if (Ganz(0, 19) == 0) K(k).Flags |= FlagKollidiertNie;
      if (Ganz(0, 7) == 0) K(k).Magnetfeld = 1;
    }
    // The components must exist before the loop below hands out their numbers 0 to 5. Bodies with
    // a common owner give filter 1 something to reject.
    for (int c = 0; c < 6; ++c) NeueKomponente();
    for (int i = 0; i < Stationstabelle[0].Koerperanzahl; ++i)
      if (Ganz(0, 3) == 0) K(i).Mutter = KomponentenVerweis(Ganz(0, 5));
  }

  V3 Richtung() {
    // Axis-parallel steps too: their swept boxes have unbounded axes only on zero extents.
    switch (Ganz(0, 3)) {
      case 0:
        return {Zufall(-60, 60), 0, 0};
      case 1:
        return {0, Zufall(-60, 60), 0};
      default:
        return {Zufall(-60, 60), Zufall(-60, 60), Zufall(-60, 60)};
    }
  }

  // Every test asked through the tree and through the walk.
  void VergleicheAlles(int runde) {
    const int n = Stationstabelle[0].Koerperanzahl;
    for (int m = 0; m < n; ++m) {
      const V3 d = Richtung();
      const float step[3] = {d.x, d.y, d.z};
      const int filter = Ganz(0, 1);
      kd.IgnoreFreeBodies = alle.IgnoreFreeBodies = Ganz(0, 3) == 0;
      const int a = kd.CheckLinearMotion(m, filter, step);
      const int b = alle.CheckLinearMotion(m, filter, step);
      ASSERT_EQ(a, b) << "linear, round " << runde << " body " << m;
      ASSERT_EQ(kd.FreeValue, alle.FreeValue) << "linear, round " << runde << " body " << m;

      if (m % 3 == 0) {
        const V3 r = Unit(Richtung()) * Zufall(1, 30);
        const float axis[3] = {r.x, r.y, r.z};
        ASSERT_EQ(kd.CheckCircularMotion(m, filter, axis), alle.CheckCircularMotion(m, filter, axis))
            << "circular, round " << runde << " body " << m;
        ASSERT_EQ(kd.FreeValue, alle.FreeValue) << "circular, round " << runde << " body " << m;
      }

      const V3 o = Ganz(0, 1) ? kd.BodyCentre(m) : Lage();
      const V3 r = Richtung();
      const float org[3] = {o.x, o.y, o.z}, dir[3] = {r.x, r.y, r.z};
      const int quelle = Ganz(0, 4) == 0 ? -1 : m;
      const int art = Ganz(0, 5) == 0 ? StrahlMagnetfeld : StrahlAlle;
      float da = 0, db = 0;
      const int ha = kd.RayCastBodies(quelle, filter, dir, org, da, art);
      const int hb = alle.RayCastBodies(quelle, filter, dir, org, db, art);
      ASSERT_EQ(ha, hb) << "ray, round " << runde << " body " << m;
      ASSERT_EQ(da, db) << "ray, round " << runde << " body " << m;
    }
  }

  std::mt19937 zufall{20261227};
  CCollisionDetection alle;
};

TEST_F(BreitphaseTest, SameAnswersAsTheWalkOverAllBodies) {
  for (bool gjk : {false, true}) {
    // The framework has already run SetUp once; running it again gives the pass an empty scene.
    // The generator is not reseeded, so the GJK pass gets other bodies than the first.
    SetUp();
    GJK(gjk);
    BaueSzene(90);
    int treffer = 0;
    for (int runde = 0; runde < 6; ++runde) {
      VergleicheAlles(runde);
      // An ASSERT inside the helper leaves just that helper, so the test has to stop itself here.
      if (HasFatalFailure()) return;
      // Some bodies move, a few far, before the next round.
      const int n = Stationstabelle[0].Koerperanzahl;
      for (int i = 1; i < n; ++i) {
        if (Ganz(0, 2) != 0) continue;
        const float* p = K(i).Position;
        const V3 neu = Ganz(0, 5) == 0 ? Lage() : V3(p[0] + Zufall(-15, 15), p[1] + Zufall(-15, 15), p[2]);
        Platziere(i, neu, Drehung());
      }
      // A body added between rounds.
      if (runde == 2) Quader({30, 30, 30}, Lage());
    }
    for (int i = 0; i < Stationstabelle[0].Koerperanzahl; ++i) {
      const float s[3] = {0, -100, 0};
      if (kd.CheckLinearMotion(i, 0, s) >= 0) ++treffer;
    }
    // Two detectors that find nothing would agree as well. The drop of 100 above shows that the
    // scene offers real contacts.
    EXPECT_GT(treffer, 10) << "the scenes must have bodies in each other's way";
  }
}

// The tree alone against a plain box filter, with the reports it follows.
class Baum : public Kollisionsszene {
 protected:
  std::vector<int> Brutal(const float lo[3], const float hi[3]) {
    std::vector<int> out;
    for (int i = 0; i < Stationstabelle[0].Koerperanzahl; ++i) {
      Sweptbox s;
      for (int a = 0; a < 3; ++a) s.lo[a] = lo[a], s.hi[a] = hi[a];
      if (Ueberlappt(s, K(i))) out.push_back(i);
    }
    return out;
  }
  std::vector<int> Abfrage(const float lo[3], const float hi[3]) {
    Breitphase& b = BreitphaseVon(0);
    // Reports are worked in by Aktualisiere, so it has to run before the query. The callers
    // compare the result as an ordered list, so the tree must hand out ascending numbers without
    // repeats.
    b.Aktualisiere(0);
    std::vector<int> out;
    b.Box(lo, hi, out);
    return out;
  }
};

TEST_F(Baum, FollowsReportedMovesAndRebuildsWhenReportsAreLost) {
  for (int i = 0; i < 40; ++i) Quader({10, 10, 10}, {static_cast<float>(i) * 20.0f, 0, 0});
  const float lo[3] = {95, -5, -5}, hi[3] = {125, 5, 5};
  EXPECT_EQ(Abfrage(lo, hi), Brutal(lo, hi));
  const int neubauten = BreitphaseVon(0).Neubauten();
  // A reported move is followed without a rebuild.
  Platziere(30, {110, 0, 0});
  // Body 30 moved from x = 600 to 110 and now spans 105 to 115, between body 5 (95 to 105) and
  // body 6 (115 to 125).
  EXPECT_EQ(Abfrage(lo, hi), (std::vector<int>{5, 6, 30}));
  EXPECT_EQ(BreitphaseVon(0).Neubauten(), neubauten);
  // More reports than are kept: the tree is built anew and still right.
  for (int r = 0; r < 3000; ++r) MeldeWeltlage(0, r % 40);
  Platziere(31, {100, 0, 0});
  EXPECT_EQ(Abfrage(lo, hi), (std::vector<int>{5, 6, 30, 31}));
  EXPECT_EQ(BreitphaseVon(0).Neubauten(), neubauten + 1);
  // Everything changed at once (lists replaced).
  K(32).Weltbox[0] = 100, K(32).Weltbox[3] = 101;
  // The box was written directly, past Platziere, so the tree learns of the change through this
  // call.
  MeldeAlleWeltlagen(0);
  EXPECT_EQ(Abfrage(lo, hi), (std::vector<int>{5, 6, 30, 31, 32}));
}

TEST_F(Baum, NonFiniteBoxesAreAlwaysHandedOut) {
  for (int i = 0; i < 8; ++i) Quader({10, 10, 10}, {static_cast<float>(i) * 20.0f, 0, 0});
  const float lo[3] = {-5, -5, -5}, hi[3] = {5, 5, 5};
  EXPECT_EQ(Abfrage(lo, hi), (std::vector<int>{0}));
  // Body 5 sits at x = 100, far from the query. Comparisons with a NaN bound cannot rule it out
  // reliably, so it has to stay a candidate until its box is finite again.
  K(5).Weltbox[1] = std::nanf("");
  MeldeWeltlage(0, 5);
  EXPECT_EQ(Abfrage(lo, hi), (std::vector<int>{0, 5}));
  K(6).Weltbox[4] = INFINITY;
  MeldeWeltlage(0, 6);
  EXPECT_EQ(Abfrage(lo, hi), (std::vector<int>{0, 5, 6}));
  Platziere(5, {100, 0, 0});  // finite again, and away
  EXPECT_EQ(Abfrage(lo, hi), (std::vector<int>{0, 6}));
  // A ray through all of them.
  const Boxstrahl strahl({-50, 0, 0}, {1, 0, 0});
  std::vector<int> out;
  BreitphaseVon(0).Strahl(strahl, out);
  EXPECT_EQ(out, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  const Boxstrahl weg({-50, 100, 0}, {1, 0, 0});
  // The list still holds the eight hits of the first ray, so Strahl must empty it first. This ray
  // runs at y = 100, above the finite boxes that end at y = 5; body 6 reaches up without limit.
  BreitphaseVon(0).Strahl(weg, out);
  EXPECT_EQ(out, (std::vector<int>{6}));
}

TEST_F(Baum, AnotherStationAndAChangedCountBuildAnew) {
  for (int i = 0; i < 4; ++i) Quader({10, 10, 10}, {static_cast<float>(i) * 20.0f, 0, 0});
  const float lo[3] = {-100, -100, -100}, hi[3] = {1000, 100, 100};
  EXPECT_EQ(Abfrage(lo, hi).size(), 4u);
  Quader({10, 10, 10}, {200, 0, 0});
  EXPECT_EQ(Abfrage(lo, hi).size(), 5u);
  // The count is cut without a report, so the tree has to notice the changed number itself.
  Stationstabelle[0].Koerperanzahl = 2;
  EXPECT_EQ(Abfrage(lo, hi), (std::vector<int>{0, 1}));
  ResetGlobals();
  ASSERT_EQ(LegeSzenenfelderAn(0), 0);
  EXPECT_TRUE(Abfrage(lo, hi).empty());
}

}  // namespace
}  // namespace kollisionstest
