// Sensor rays: the nearest body, the source's own surface, ray kinds, and one
// small fixture per shape for pass-through, sectors, openings and grazing.

#include <cmath>

#include "Kollisionsszene.h"

namespace kollisionstest {
namespace {

class Strahl : public Kollisionsszene {
 protected:
  // Distance of the ray test of one body, not rounded.
  float Test(int body, V3 org, V3 dir, bool quelle = false) { return kd.RayTest(body, quelle, dir, org); }
  int Cast(int quelle, V3 org, V3 dir, float& d, int kind = StrahlAlle, int filter = 0) {
    const float o[3] = {org.x, org.y, org.z}, r[3] = {dir.x, dir.y, dir.z};
    return kd.RayCastBodies(quelle, filter, r, o, d, kind);
  }
};

TEST_F(Strahl, SensorInsideItsOwnBoxMeasuresFromItsSurface) {
  const int sensor = Quader({20, 20, 20}, {0, 0, 0});
  const int ziel = Quader({20, 20, 20}, {50, 0, 0});
  float d = 0.0f;
  // From 10 short of the sensor's far side, the target's face 40 away.
  EXPECT_EQ(Cast(sensor, {0, 0, 0}, {1, 0, 0}, d), ziel);
  EXPECT_EQ(d, 30.0f);
}

TEST_F(Strahl, NearestHitAndMisses) {
  const int a = Quader({20, 20, 20}, {100, 0, 0});
  const int b = Quader({20, 20, 20}, {60, 0, 0});
  Quader({20, 20, 20}, {-60, 0, 0});  // behind the origin
  float d = 0.0f;
  EXPECT_EQ(Cast(-1, {0, 0, 0}, {1, 0, 0}, d), b);
  EXPECT_EQ(d, 50.0f);
  EXPECT_EQ(Cast(-1, {0, 30, 0}, {1, 0, 0}, d), -1);
  EXPECT_EQ(d, Unendlich);
  K(b).Flags = FlagKollidiertNie;
  EXPECT_EQ(Cast(-1, {0, 0, 0}, {1, 0, 0}, d), a);
  EXPECT_EQ(d, 90.0f);
}

TEST_F(Strahl, DistanceRoundsHalfAwayFromZero) {
  const int z = Quader({20, 20, 20}, {22.5f, 0, 0});
  float d = 0.0f;
  EXPECT_EQ(Cast(-1, {0, 0, 0}, {1, 0, 0}, d), z);
  EXPECT_EQ(d, 13.0f);
  // In units of the direction's length.
  EXPECT_EQ(Cast(-1, {0, 0, 0}, {2, 0, 0}, d), z);
  EXPECT_EQ(d, 6.0f);  // 6.25
}

TEST_F(Strahl, MagneticRaysPassBodiesWithoutAField) {
  const int aus = Quader({20, 20, 20}, {30, 0, 0});
  const int an = Quader({20, 20, 20}, {80, 0, 0});
  K(an).Magnetfeld = 1;
  float d = 0.0f;
  EXPECT_EQ(Cast(-1, {0, 0, 0}, {1, 0, 0}, d, StrahlMagnetfeld), an);
  EXPECT_EQ(d, 70.0f);
  EXPECT_EQ(Cast(-1, {0, 0, 0}, {1, 0, 0}, d, 0x10000 | StrahlMagnetfeld), an);
  EXPECT_EQ(Cast(-1, {0, 0, 0}, {1, 0, 0}, d, StrahlAlle), aus);
  EXPECT_EQ(Cast(-1, {0, 0, 0}, {1, 0, 0}, d, 3), aus);
}

TEST_F(Strahl, FilterSkipsTheSourcesOwnComponentTree) {
  const int c = NeueKomponente();
  const int s = Quader({20, 20, 20}, {0, 0, 0});
  const int nah = Quader({20, 20, 20}, {40, 0, 0});
  const int fern = Quader({20, 20, 20}, {90, 0, 0});
  K(s).Mutter = K(nah).Mutter = KomponentenVerweis(c);
  float d = 0.0f;
  EXPECT_EQ(Cast(s, {0, 0, 0}, {1, 0, 0}, d, StrahlAlle, 1), fern);
  EXPECT_EQ(d, 70.0f);
  EXPECT_EQ(Cast(s, {0, 0, 0}, {1, 0, 0}, d, StrahlAlle, 0), nah);
  EXPECT_EQ(d, 20.0f);
}

TEST_F(Strahl, RayWithoutLengthOrNotFiniteFindsNothing) {
  Quader({20, 20, 20}, {0, 0, 0});
  float d = 0.0f;
  EXPECT_EQ(Cast(-1, {-50, 0, 0}, {0, 0, 0}, d), -1);
  EXPECT_EQ(d, Unendlich);
  EXPECT_EQ(Cast(-1, {-50, 0, 0}, {NAN, 0, 0}, d), -1);
  EXPECT_EQ(Cast(-1, {-50, 0, 0}, {INFINITY, 0, 0}, d), -1);
  EXPECT_EQ(Cast(-1, {NAN, 0, 0}, {1, 0, 0}, d), -1);
  EXPECT_EQ(d, Unendlich);
}

struct Streiffall {
  const char* name;
  V3 org, dir;
  bool treffer;
};

// A 20 mm cube at the origin, rays that graze its faces and edges.
TEST_F(Strahl, GrazingRaysOfABox) {
  const int q = Quader({20, 20, 20}, {0, 0, 0});
  const Streiffall faelle[] = {
      {"through the middle", {-50, 0, 0}, {1, 0, 0}, true},
      {"along the top face", {-50, 10, 0}, {1, 0, 0}, true},
      {"along a top edge", {-50, 10, 10}, {1, 0, 0}, true},
      {"just above the top face", {-50, 10.01f, 0}, {1, 0, 0}, false},
      {"just beside an edge", {-50, 10, 10.01f}, {1, 0, 0}, false},
      {"diagonal through a corner", {-20, -20, -20}, {1, 1, 1}, true},
      {"along a vertical edge", {-10, -10, -50}, {0, 0, 1}, true},
      {"past a vertical edge", {-10.01f, -10.01f, -50}, {0, 0, 1}, false},
  };
  for (const Streiffall& f : faelle) {
    const float t = Test(q, f.org, f.dir);
    EXPECT_EQ(t != Unendlich, f.treffer) << f.name << " t=" << t;
  }
}

TEST_F(Strahl, ConvexShapesByFacePlanes) {
  // Pyramid: base 40 x 40 at y = -20, apex at y = +20.
  const int p = Koerper(kPyramide, {40, 40, 40}, {0, 0, 0});
  EXPECT_NEAR(Test(p, {0, -50, 0}, {0, 1, 0}), 30.0f, 1e-3f);
  EXPECT_NEAR(Test(p, {-50, 0, 0}, {1, 0, 0}), 40.0f, 1e-3f);  // half way up: x = -10
  EXPECT_EQ(Test(p, {-50, 19, 5}, {1, 0, 0}), Unendlich);      // above the face at that height
  EXPECT_EQ(Test(p, {0, 0, 0}, {1, 0, 0}), 0.0f);              // origin inside
  const int d = Koerper(kPrismaDrei, {40, 20, 45, 60}, {200, 0, 0});
  EXPECT_NEAR(Test(d, {250, 0, 0}, {-1, 0, 0}), 40.0f, 1e-3f);  // the face x = +h/2
  EXPECT_EQ(Test(d, {250, 40, 0}, {-1, 0, 0}), Unendlich);
  const int v = Koerper(kPrismaVier, {40, 20, 60, 60, 30}, {0, 200, 0});
  EXPECT_NEAR(Test(v, {50, 200, 0}, {-1, 0, 0}), 40.0f, 1e-3f);
  EXPECT_EQ(Test(v, {50, 200, 30}, {-1, 0, 0}), Unendlich);
}

TEST_F(Strahl, MeshShapesUseTheWorldMesh) {
  const int k = Koerper(kKugel, {20, 0, 360, 0, 180}, {0, 0, 0});
  const float t = Test(k, {-50, 0, 0}, {1, 0, 0});
  EXPECT_NEAR(t, 30.0f, 0.5f);
  EXPECT_EQ(Test(k, {-50, 21, 0}, {1, 0, 0}), Unendlich);
  const int r = Koerper(kTorus, {40, 8, 0, 360, 0, 360}, {0, 200, 0});
  EXPECT_EQ(Test(r, {0, 300, 0}, {0, -1, 0}), Unendlich);  // through the hole
  EXPECT_NEAR(Test(r, {40, 300, 0}, {0, -1, 0}), 92.0f, 0.5f);
}

TEST_F(Strahl, CylinderFullAndSector) {
  // Full cylinder radius 20, height 40 along Y.
  const int z = Koerper(kZylinder, {20, 40, 0, 360}, {0, 0, 0});
  EXPECT_NEAR(Test(z, {-50, 0, 0}, {1, 0, 0}), 30.0f, 1e-3f);
  EXPECT_NEAR(Test(z, {0, 50, 0}, {0, -1, 0}), 30.0f, 1e-3f);
  EXPECT_NEAR(Test(z, {0, 0, 0}, {1, 0, 0}), 20.0f, 1e-3f);  // from inside: the exit
  EXPECT_EQ(Test(z, {-50, 0, 20.5f}, {1, 0, 0}), Unendlich);
  // Grazing the mantle: tangent at z = 20.
  EXPECT_NE(Test(z, {-50, 0, 19.99f}, {1, 0, 0}), Unendlich);
  // Quarter sector from 0 to 90 degrees: material in +X, +Z.
  const int s = Koerper(kZylinder, {20, 40, 0, 90}, {200, 0, 0});
  EXPECT_NEAR(Test(s, {250, 0, 10}, {-1, 0, 0}), 32.679f, 1e-2f);  // the mantle at x = 217.32
  // Through the missing material on the -X side, never meeting a cut face: no hit.
  EXPECT_EQ(Test(s, {150, 0, -10}, {1, 0, 0}), Unendlich);
  // Into the missing material towards the cut face z = 0 from below: hit on it.
  EXPECT_NEAR(Test(s, {210, 0, -50}, {0, 0, 1}), 50.0f, 1e-3f);
}

TEST_F(Strahl, ConeMantleBaseAndBelow) {
  // Cone radius 20, height 40: apex at y = 20, base at y = -20.
  const int k = Koerper(kKegel, {20, 40, 0, 360}, {0, 0, 0});
  EXPECT_NEAR(Test(k, {-50, 0, 0}, {1, 0, 0}), 40.0f, 1e-2f);  // mantle at x = -10
  EXPECT_NEAR(Test(k, {0, -50, 0}, {0, 1, 0}), 30.0f, 1e-2f);  // the base
  EXPECT_EQ(Test(k, {-50, -25, 0}, {1, 0, 0}), Unendlich);     // below the base
  EXPECT_EQ(Test(k, {-50, 25, 0}, {1, 0, 0}), Unendlich);      // above the apex
}

TEST_F(Strahl, TubePassesThroughItsBore) {
  // Tube: outer radius 20, bore 10, height 40 along Y.
  const int r = Koerper(kZylZyl, {20, 10, 40, 0, 360, 0, 0}, {0, 0, 0});
  EXPECT_EQ(Test(r, {0, 60, 0}, {0, -1, 0}), Unendlich);           // along the axis through the bore
  EXPECT_EQ(Test(r, {5, 60, 0}, {0, -1, 0}), Unendlich);           // off the axis, inside the bore
  EXPECT_NEAR(Test(r, {15, 60, 0}, {0, -1, 0}), 40.0f, 1e-2f);     // onto the wall's end face
  EXPECT_NEAR(Test(r, {-50, 0, 0}, {1, 0, 0}), 30.0f, 1e-2f);      // the outer wall
  EXPECT_NEAR(Test(r, {0, 0, 0}, {1, 0, 0}), 10.0f, 1e-2f);        // from inside the bore: its wall
  EXPECT_NEAR(Test(r, {0, 0, 0}, {1, 0, 0}, true), 20.0f, 1e-2f);  // as the source: its outer surface
}

TEST_F(Strahl, TubeSectorCountsOnlyItsMaterial) {
  // Half tube from 0 to 180 degrees: material in +Z.
  const int r = Koerper(kZylZyl, {20, 10, 40, 0, 180, 0, 0}, {0, 0, 0});
  EXPECT_NEAR(Test(r, {0, 0, 50}, {0, 0, -1}), 30.0f, 1e-2f);  // outer wall at z = 20
  EXPECT_EQ(Test(r, {-50, 0, -15}, {1, 0, 0}), Unendlich);     // beside it in the missing half
  // Upwards into a cut face (the plane z = 0) between the radii.
  EXPECT_NEAR(Test(r, {15, 0, -50}, {0, 0, 1}), 50.0f, 1e-2f);
}

TEST_F(Strahl, BoxWithSquareBore) {
  // 40 x 40 outside, 20 x 20 opening, 30 high along Y.
  const int q = Koerper(kQuaQua, {40, 40, 20, 20, 30, 0, 0}, {0, 0, 0});
  EXPECT_EQ(Test(q, {0, 50, 0}, {0, -1, 0}), Unendlich);           // down through the opening
  EXPECT_EQ(Test(q, {5, -50, -5}, {0, 1, 0}), Unendlich);          // up through it
  EXPECT_NEAR(Test(q, {15, 50, 0}, {0, -1, 0}), 35.0f, 1e-2f);     // onto the wall's top
  EXPECT_NEAR(Test(q, {-50, 0, 0}, {1, 0, 0}), 30.0f, 1e-2f);      // into the side
  EXPECT_NEAR(Test(q, {0, 0, 0}, {1, 0, 0}, true), 20.0f, 1e-2f);  // the source: exit
}

TEST_F(Strahl, BoxWithRoundBoreAndCylinderWithSquareBore) {
  const int qz = Koerper(kQuaZyl, {40, 40, 10, 30, 0, 360}, {0, 0, 0});
  EXPECT_EQ(Test(qz, {0, 50, 0}, {0, -1, 0}), Unendlich);
  EXPECT_NEAR(Test(qz, {15, 50, 0}, {0, -1, 0}), 35.0f, 1e-2f);
  EXPECT_NEAR(Test(qz, {-50, 0, 0}, {1, 0, 0}), 30.0f, 1e-2f);
  const int zq = Koerper(kZylQua, {20, 10, 10, 30, 0, 360}, {200, 0, 0});
  EXPECT_EQ(Test(zq, {200, 50, 0}, {0, -1, 0}), Unendlich);
  EXPECT_NEAR(Test(zq, {215, 50, 0}, {0, -1, 0}), 35.0f, 1e-2f);
  EXPECT_NEAR(Test(zq, {150, 0, 0}, {1, 0, 0}), 30.0f, 1e-2f);
}

TEST_F(Strahl, UProfileChannel) {
  // 100 long in X, 40 wide in Z, 30 high; legs and floor 5: the channel is
  // z in (-15, 15), y in (-10, 15).
  const int u = Koerper(kUProfil, {100, 40, 30, 5, 5, 5}, {0, 0, 0});
  EXPECT_EQ(Test(u, {-80, 0, 0}, {1, 0, 0}), Unendlich);           // along the channel
  EXPECT_EQ(Test(u, {30, 20, 0}, {1, -0.3f, 0}), Unendlich);       // in at the top, out at the end
  EXPECT_NEAR(Test(u, {0, 50, 0}, {0.2f, -1, 0}), 35.0f, 1e-2f);   // in at the top onto the floor: the top
  EXPECT_NEAR(Test(u, {-80, -13, 0}, {1, 0, 0}), 30.0f, 1e-2f);    // into the floor
  EXPECT_NEAR(Test(u, {0, 0, -50}, {0, 0, 1}), 30.0f, 1e-2f);      // into a leg
  EXPECT_NEAR(Test(u, {0, 0, 0}, {1, 0, 0}, true), 50.0f, 1e-2f);  // the source: exit
}

TEST_F(Strahl, HProfileChannels) {
  // 100 long, 40 wide, 30 high, flanges 5, web 6 thick: channels above and below the web.
  const int h = Koerper(kHProfil, {100, 40, 30, 5, 6, 5}, {0, 0, 0});
  EXPECT_EQ(Test(h, {-80, 8, 0}, {1, 0, 0}), Unendlich);
  EXPECT_EQ(Test(h, {-80, -8, 0}, {1, 0, 0}), Unendlich);
  EXPECT_NEAR(Test(h, {-80, 0, 0}, {1, 0, 0}), 30.0f, 1e-2f);  // the web
}

TEST_F(Strahl, TProfileFlangeBeyondTheWeb) {
  // 100 long, 40 wide, 30 high, web 6 thick, flange 5: flange at the top.
  const int t = Koerper(kTProfil, {100, 40, 30, 6, 5}, {0, 0, 0});
  const Koerperdaten& k = K(t);
  // The flange part beyond the web on the side of corner 15 is left out.
  const float seite = k.Render.Welteckpunkte[15].z < 0.0f ? -1.0f : 1.0f;
  EXPECT_EQ(Test(t, {0, 50, seite * 15}, {0, -1, 0}), Unendlich);
  EXPECT_NEAR(Test(t, {0, 50, -seite * 15}, {0, -1, 0}), 35.0f, 1e-2f);
  EXPECT_NEAR(Test(t, {0, 50, 0}, {0, -1, 0}), 35.0f, 1e-2f);  // the web's top
  // Along the notch under the flange on the kept side.
  EXPECT_EQ(Test(t, {-80, -5, -seite * 15}, {1, 0, 0}), Unendlich);
}

TEST_F(Strahl, AngleProfileNotch) {
  // 100 long, 40 wide, 30 high, legs 5: the notch is z in (-15, 20), y in (-10, 15).
  const int w = Koerper(kWProfil, {100, 40, 30, 5, 5}, {0, 0, 0});
  EXPECT_EQ(Test(w, {-80, 5, 5}, {1, 0, 0}), Unendlich);         // along the notch
  EXPECT_NEAR(Test(w, {-80, -13, 5}, {1, 0, 0}), 30.0f, 1e-2f);  // the horizontal leg
  EXPECT_NEAR(Test(w, {0, 5, -50}, {0, 0, 1}), 30.0f, 1e-2f);    // the vertical leg
}

TEST_F(Strahl, EveryShapeAnswersWithoutMeshOrCorners) {
  for (std::uint32_t form :
       {kQuader,  kZylinder, kPyramide,    kPrismaDrei,      kPrismaVier,    kKegel,        kKugel,
        kTorus,   kZylZyl,   kQuaQua,      kQuaZyl,          kZylQua,        kWProfil,      kUProfil,
        kTProfil, kHProfil,  kKegelstumpf, kPyramidenstumpf, FormWort(5, 0), FormWort(9, 9)}) {
    SetUp();
    const int i = Quader({20, 20, 20}, {0, 0, 0});
    K(i).Form = form;
    K(i).Render.Welteckpunktanzahl = 0;
    K(i).Render.Welteckpunkte.Freigeben();
    K(i).Render.Weltmesh.Freigeben();
    float d = 0.0f;
    EXPECT_EQ(Cast(-1, {-50, 0, 0}, {1, 0, 0}, d), -1) << std::hex << form;
  }
}

}  // namespace
}  // namespace kollisionstest
