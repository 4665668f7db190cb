/*
 * Posts move orders into robot records and steps them one frame at a time, checking the axis
 * values, the servo step left on each joint body and the values reported to the display callback.
 * A test sets the number of axes and connects them to bodies, fills in start and target, and posts
 * the order last; Fahrauftrag is 1 while the move is pending and -1 once it has ended or been
 * refused. Straight lines and arcs also need the target axis values, because the final frame takes
 * these over instead of computing them. Path accuracy is measured independently, by running the
 * forward kinematics on the axis values of each frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "Testroboter.h"
#include "model/Globals.h"
#include "model/VectorRoutines.h"
#include "simulation/CircleGeometry.h"
#include "simulation/RobotKinematics.h"
#include "simulation/RobotMotion.h"

using namespace testroboter;

namespace {

constexpr float Pi = 3.14159265f;

// One call of the display callback. The eight values are copied because the callback receives just
// a pointer to them.
struct Anzeigeeintrag {
  int station, roboter, modus;
  float werte[8];
};

class BewegungTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobals();
    SetzeRoboterbewegungZurueck();
    Stationsdaten& st = Stationstabelle[0];
    // The body list has to be allocated before any body in it can be given a property.
    ASSERT_TRUE(st.Koerperliste.Anlegen(MaxKoerper));
    st.Koerperanzahl = MaxAchsen;
    // One joint body per axis, each with a servo axis as its first property.
    for (int i = 0; i < MaxAchsen; ++i) {
      Eigenschaft e;
      e.Kategorie = 1;
      ASSERT_TRUE(FuegeEigenschaftHinzu(st.Koerperliste[i], e));
    }
    // The callback captures the fixture, so it must not be called once the fixture is gone.
    SetzeAchswertanzeige([this](int station, int roboter, const float werte[8], int modus) {
      Anzeigeeintrag e{station, roboter, modus, {}};
      for (int i = 0; i < 8; ++i) e.werte[i] = werte[i];
      anzeige.push_back(e);
    });
  }
  void TearDown() override { SetzeRoboterbewegungZurueck(); }

  // Raises the number of robots in use to cover index i and never lowers it.
  Roboterdaten& Roboter(int i = 0) {
    Robotertabelle[0].Roboteranzahl = std::max(Robotertabelle[0].Roboteranzahl, i + 1);
    Roboterdaten& r = Robotertabelle[0].Roboter[i];
    return r;
  }
  // Robot 0 afresh at station 0 with n axes on the joint bodies.
  Roboterdaten& Neuer(int achsen) {
    Roboterdaten& r = Roboter();
    // Overwriting the whole record lets a test loop over several kinds of move, each starting from
    // fresh axis values.
    r = Roboterdaten();
    r.Station = 0;
    r.Achsanzahl = achsen;
    Verbinde(r);
    return r;
  }
  static void Poste(Roboterdaten& r, std::int32_t art, float geschwindigkeit) {
    r.Geschwindigkeit = geschwindigkeit;
    r.Bewegungsart = art;
    r.Fahrauftrag = 1;
  }
  // Reads Achsanzahl, so the number of axes must be set before this is called.
  static void Verbinde(Roboterdaten& r) {
    for (int i = 0; i < r.Achsanzahl; ++i) r.Achselement[i] = KoerperVerweis(i);
  }
  // The axis's step in the last frame, taken from the first property, which is the servo axis
  // added in SetUp.
  static float Servoschritt(int achse) { return Stationstabelle[0].Koerperliste[achse].Eigenschaften[0].Schritt; }

  // Runs frames until the move ends; fails beyond grenze frames.
  int Laufe(float linear, float rotation, int grenze, const std::function<void(int)>& nachJedemBild = nullptr) {
    Roboterdaten& r = Robotertabelle[0].Roboter[0];
    for (int bild = 1; bild <= grenze; ++bild) {
      Roboterbewegungsschritt(0, linear, rotation);
      // Called before the end is checked, so the callback also sees the final frame, in which the
      // axes already stand on their targets. The returned count includes that frame.
      if (nachJedemBild) nachJedemBild(bild);
      if (r.Fahrauftrag == -1) return bild;
    }
    ADD_FAILURE() << "move did not end";
    return -1;
  }

  std::vector<Anzeigeeintrag> anzeige;
};

// The axis with the longest way sets the pace. At 100 percent of 1 degree per frame, axis 1 needs
// 90 frames for 90 degrees, and axis 2 is slowed to 45 / 90 = 0.5 degrees so that both arrive
// together.
TEST_F(BewegungTest, GelenkbewegungKommtMitAllenAchsenGleichzeitigAn) {
  Roboterdaten& r = Neuer(2);
  r.Zielwerte[0] = 90;
  r.Zielwerte[1] = 45;
  Poste(r, BewegungGelenk, 100);
  const int bilder = Laufe(1, 1, 200, [&](int bild) {
    if (bild < 90) {
      EXPECT_NEAR(Servoschritt(0), 1.0f, 1e-4) << bild;
      EXPECT_NEAR(Servoschritt(1), 0.5f, 1e-4) << bild;
      EXPECT_NEAR(r.Startwerte[0], bild * 1.0f, 1e-3);
      EXPECT_NEAR(r.Startwerte[1], bild * 0.5f, 1e-3);
    }
  });
  // 89 frames of 1 degree, then the remaining degree jumps to the target.
  EXPECT_EQ(bilder, 90);
  // Exact comparison is right here: the last frame assigns the target rather than adding another
  // step, so no rounding error remains.
  EXPECT_EQ(r.Startwerte[0], 90.0f);
  EXPECT_EQ(r.Startwerte[1], 45.0f);
  ASSERT_EQ(anzeige.size(), 90u);
  EXPECT_EQ(anzeige.back().werte[0], 90.0f);
  EXPECT_EQ(anzeige.back().modus, 0);
  EXPECT_EQ(anzeige.back().roboter, 0);
}

TEST_F(BewegungTest, BahnbewegungLaeuftWieGelenkbewegung) {
  for (std::int32_t art : {BewegungGelenk, BewegungBahn}) {
    // The second kind of move starts from a cleared record, so equal frame counts really compare
    // like with like.
    Roboterdaten& r = Neuer(3);
    const float ziel[3] = {-30, 12, 60};
    for (int i = 0; i < 3; ++i) r.Zielwerte[i] = ziel[i];
    Poste(r, art, 50);
    // Largest step 50 * 2 / 100 = 1 degree of axis 3.
    EXPECT_EQ(Laufe(0, 2, 200), 60) << art;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(r.Startwerte[i], ziel[i]);
  }
}

TEST_F(BewegungTest, GleichGrosseDifferenzenMitVerschiedenemVorzeichen) {
  Roboterdaten& r = Neuer(2);
  r.Zielwerte[0] = 10;
  r.Zielwerte[1] = -10;
  Poste(r, BewegungGelenk, 100);
  Roboterbewegungsschritt(0, 1, 4);
  EXPECT_NEAR(Servoschritt(0), 4.0f, 1e-5);
  EXPECT_NEAR(Servoschritt(1), -4.0f, 1e-5);
  // One frame of 4 has already run. The next reaches 8, and the one after finds only 2 left and
  // jumps to 10, which makes two more frames.
  EXPECT_EQ(Laufe(1, 4, 10), 2);
  EXPECT_EQ(r.Startwerte[1], -10.0f);
}

// With speed 0 the step would be 0 and the move could never arrive. The order is refused in its
// first frame and the target is pulled back to the current axis values, 50 to 5 here.
TEST_F(BewegungTest, GeschwindigkeitNullWirdAbgewiesen) {
  for (std::int32_t art : {BewegungGelenk, BewegungLinear, BewegungKreis}) {
    Roboterdaten& r = Neuer(2);
    r.Startwerte[0] = 5;
    r.Zielwerte[0] = 50;
    // Target, radius and angle are filled in properly so that the speed is the only thing left to
    // refuse.
    r.ZielPose[0] = 100;
    r.Kreisradius = 10;
    r.Drehwinkel = 1;
    Poste(r, art, 0);
    Roboterbewegungsschritt(0, 1, 1);
    EXPECT_EQ(r.Fahrauftrag, -1) << art;
    EXPECT_EQ(r.Startwerte[0], 5.0f) << "the robot stays where it is";
    EXPECT_EQ(r.Zielwerte[0], 5.0f);
    EXPECT_EQ(Servoschritt(0), 0.0f);
  }
}

TEST_F(BewegungTest, OhneInterpolationBleibtDerAuftragStehen) {
  // A kind without interpolation, known or unknown, neither moves the robot nor ends the order.
  for (std::int32_t art : {BewegungKeine, 7}) {
    Roboterdaten& r = Neuer(1);
    r.Zielwerte[0] = 50;
    Poste(r, art, 100);
    for (int i = 0; i < 5; ++i) Roboterbewegungsschritt(0, 1, 1);
    EXPECT_EQ(r.Fahrauftrag, 1);
    EXPECT_EQ(r.Startwerte[0], 0.0f);
    EXPECT_EQ(Servoschritt(0), 0.0f);
  }
}

TEST_F(BewegungTest, RoboterOhneAuftragBleibtUnberuehrt) {
  Roboterdaten& r = Neuer(1);
  r.Zielwerte[0] = 50;
  r.Fahrauftrag = -1;
  // A step of 3 is planted beforehand to show that a robot without an order does not even have its
  // servo step cleared.
  Stationstabelle[0].Koerperliste[0].Eigenschaften[0].Schritt = 3;
  Roboterbewegungsschritt(0, 1, 1);
  EXPECT_EQ(Servoschritt(0), 3.0f);
  EXPECT_TRUE(anzeige.empty());
}

TEST_F(BewegungTest, GeradeVonEinemSchrittEndetOhneInverseKinematik) {
  // An unknown kinematics type would fail any inverse; the move still ends
  // at its target axis values in the first frame.
  Roboterdaten& r = Roboter();
  r.Station = 0;
  r.Achsanzahl = 2;
  r.Kinematiktyp = 0;
  Verbinde(r);
  r.ZielPose[0] = 5;
  r.Zielwerte[0] = 11;
  r.Zielwerte[1] = 22;
  Poste(r, BewegungLinear, 50);
  EXPECT_EQ(Laufe(10, 1, 3), 1);  // step 10 * 50 / 100 = 5 = length
  EXPECT_EQ(r.Startwerte[0], 11.0f);
  // The single frame covers the whole way from 0, so the servo step equals the full 22 degrees.
  EXPECT_EQ(Servoschritt(1), 22.0f);
}

// A six-axis robot in a start pose, the record as the engine leaves it.
void Startpose(Roboterdaten& r, const float q[8]) {
  float rad[8] = {}, p[3], o[3];
  for (int i = 0; i < r.Achsanzahl; ++i) {
    rad[i] = static_cast<float>(q[i] * GradZuRad);
    r.Startwerte[i] = q[i];
  }
  // Runs on the record itself, unlike Werkzeugpunkt, which works on a copy. The resulting point
  // becomes the start of the path.
  DirekteKinematik(r, rad, p, o, 1);
  for (int i = 0; i < 3; ++i) {
    r.StartPose[i] = p[i];
    r.StartPose[3 + i] = 0;  // orientation kept: no increments
    r.ZielPose[3 + i] = 0;
  }
}

void Werkzeugpunkt(Roboterdaten& r, const float werte[8], float p[3]) {
  // Measuring on a copy keeps the forward kinematics from touching the record of the move in
  // progress.
  Roboterdaten kopie = r;
  float rad[8] = {}, o[3];
  for (int i = 0; i < kopie.Achsanzahl; ++i) rad[i] = static_cast<float>(werte[i] * GradZuRad);
  DirekteKinematik(kopie, rad, p, o, 0);
}

struct Geradenfall {
  const char* name;
  std::function<void(Roboterdaten&)> bauen;
  float start[8];
  float weg[3];  // from the start point to the target
};

TEST_F(BewegungTest, GeradeBleibtBildFuerBildAufDerLinie) {
  // In the five-axis case 0.9848 and 0.1736 are cosine and sine of 10 degrees, the start angle of
  // axis 1. The horizontal part of the way thus lies in the arm's plane.
  const Geradenfall faelle[] = {
      {"4 Achsen",
       [](Roboterdaten& r) {
         BaueScara(r);
         r.FLG1 = 4;
       },
       {20, 60, -80, 10},
       {-150, 40, 120}},
      // Five axes keep their orientation only within the arm's plane.
      {"5 Achsen", BaueFuenfachser, {10, 20, -60, -20, 30}, {-0.9848f * 150, 120, -0.1736f * 150}},
      {"6 Achsen",
       [](Roboterdaten& r) { BaueSechsachser(r, Kinematik6Achsen); },
       {20, -10, 60, 15, 40, 10},
       {-300, 150, 250}},
      {"6 Achsen B",
       [](Roboterdaten& r) { BaueSechsachser(r, Kinematik6AchsenB); },
       {20, -10, 60, 15, 40, 10},
       {-300, 150, 250}},
  };
  for (const Geradenfall& f : faelle) {
    SCOPED_TRACE(f.name);
    Roboterdaten& r = Roboter();
    f.bauen(r);
    Verbinde(r);
    Startpose(r, f.start);
    const int n = r.Achsanzahl;
    const float a[3] = {r.StartPose[0], r.StartPose[1], r.StartPose[2]};
    const float b[3] = {a[0] + f.weg[0], a[1] + f.weg[1], a[2] + f.weg[2]};
    for (int i = 0; i < 3; ++i) r.ZielPose[i] = b[i];
    float ziel[8] = {};
    // The target must be reachable, and its axis values are kept to be compared exactly with those
    // of the last frame.
    ASSERT_EQ(1, InverseKinematik(r, b[0], b[1], b[2], ziel));
    for (int i = 0; i < n; ++i) r.Zielwerte[i] = ziel[i];
    Poste(r, BewegungLinear, 40);
    const float* d = f.weg;
    // For the four-axis case this is the root of 38500, about 196.2. At 10 * 40 / 100 = 4 per
    // frame that takes 49.05 steps, rounded up to 50 frames.
    const float laenge = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    float bisher = 0;
    const int bilder = Laufe(10, 1, 1000, [&](int) {
      float p[3];
      Werkzeugpunkt(r, r.Startwerte, p);
      const float v[3] = {p[0] - a[0], p[1] - a[1], p[2] - a[2]};
      // Splits the way covered so far into the part along the line and, below, what is left across
      // it. The first must not shrink, the second must stay under 0.5.
      const float entlang = (v[0] * d[0] + v[1] * d[1] + v[2] * d[2]) / laenge;
      const float quer[3] = {v[0] - d[0] * entlang / laenge, v[1] - d[1] * entlang / laenge,
                             v[2] - d[2] * entlang / laenge};
      EXPECT_LT(std::sqrt(quer[0] * quer[0] + quer[1] * quer[1] + quer[2] * quer[2]), 0.5f);
      EXPECT_GE(entlang, bisher - 1e-3f) << "runs towards the target";
      bisher = entlang;
    });
    // 4 mm per frame.
    EXPECT_EQ(bilder, static_cast<int>(std::ceil(laenge / 4.0f)));
    for (int i = 0; i < n; ++i) EXPECT_EQ(r.Startwerte[i], ziel[i]);
    float p[3];
    Werkzeugpunkt(r, r.Startwerte, p);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(p[i], b[i], 0.05);
  }
}

TEST_F(BewegungTest, ServoschrittIstDieAchsaenderungDesBildes) {
  Roboterdaten& r = Roboter();
  BaueSechsachser(r);
  Verbinde(r);
  const float start[8] = {0, 0, 45, 0, 45, 0};
  Startpose(r, start);
  // 200 straight up at 10 per frame takes 20 frames, so the five frames watched are all
  // interpolated ones.
  for (int i = 0; i < 3; ++i) r.ZielPose[i] = r.StartPose[i] + (i == 2 ? 200.0f : 0.0f);
  ASSERT_EQ(1, InverseKinematik(r, r.ZielPose[0], r.ZielPose[1], r.ZielPose[2], r.Zielwerte));
  Poste(r, BewegungLinear, 100);
  float vorher[8];
  for (int bild = 0; bild < 5; ++bild) {
    std::copy(r.Startwerte, r.Startwerte + 8, vorher);
    Roboterbewegungsschritt(0, 10, 1);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(Servoschritt(i), r.Startwerte[i] - vorher[i], 1e-4);
  }
}

TEST_F(BewegungTest, UnerreichbarerPunktBeendetAmLetztenErreichten) {
  Roboterdaten& r = Roboter();
  BaueSechsachser(r);
  Verbinde(r);
  const float start[8] = {0, 0, 60, 0, 30, 0};
  Startpose(r, start);
  r.ZielPose[0] = r.StartPose[0] + 5000;  // far beyond the arm
  r.ZielPose[1] = r.StartPose[1];
  r.ZielPose[2] = r.StartPose[2];
  // 99 is a marker. If the move ended by jumping to its target axis values, it would show up in
  // Startwerte.
  for (int i = 0; i < 6; ++i) r.Zielwerte[i] = 99;
  Poste(r, BewegungLinear, 100);
  const int bilder = Laufe(20, 1, 1000);
  // More than one frame means that the robot did travel until the first point it could not reach.
  EXPECT_GT(bilder, 1);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(r.Zielwerte[i], r.Startwerte[i]) << "target set to the last reached";
    EXPECT_NE(r.Startwerte[i], 99.0f);
  }
  EXPECT_EQ(Servoschritt(0), 0.0f);
}

TEST_F(BewegungTest, KreisbogenBleibtBildFuerBildAufDemBogen) {
  for (std::int32_t typ : {Kinematik6Achsen, Kinematik6AchsenB}) {
    SCOPED_TRACE(typ);
    Roboterdaten& r = Roboter();
    BaueSechsachser(r, typ);
    Verbinde(r);
    const float start[8] = {10, -10, 70, 10, 40, 0};
    Startpose(r, start);
    // Arc through a via point in a tilted plane, via on the far side.
    const float s[3] = {r.StartPose[0], r.StartPose[1], r.StartPose[2]};
    const float m0[3] = {s[0] - 200, s[1] - 60, s[2] + 80};
    // Turns the start point by w radians about an axis through m0. That axis is not square to the
    // line from m0 to the start, so m0 is not the centre of the circle; the centre m is computed
    // from the three points further down.
    auto punkt = [&](float w, float* p) {
      const float u[3] = {s[0] - m0[0], s[1] - m0[1], s[2] - m0[2]};
      float k[3] = {0.3f, 0.9f, 0.3f};
      const float l = std::sqrt(k[0] * k[0] + k[1] * k[1] + k[2] * k[2]);
      for (float& x : k) x /= l;
      float g[3];
      DreheUmAchse(u, k, w, g);
      for (int i = 0; i < 3; ++i) p[i] = m0[i] + g[i];
    };
    float via[3], ende[3];
    punkt(1.0f, via);
    punkt(1.8f, ende);
    float m[3], radius;
    ASSERT_EQ(1, BerechneKreismittelpunkt(s, via, ende, m, radius));
    float achse[3], winkel;
    BerechneDrehachse(s, ende, via, m, achse, winkel);
    // Start, via and end lie at 0, 1.0 and 1.8 radians, so the recovered angle must be 1.8.
    // Another value would mean that the arc runs the wrong way round.
    EXPECT_NEAR(winkel, 1.8f, 1e-3);
    for (int i = 0; i < 3; ++i) {
      r.Kreismittelpunkt[i] = m[i];
      r.Drehachse[i] = achse[i];
      r.ZielPose[i] = ende[i];
    }
    r.Kreisradius = radius;
    r.Drehwinkel = winkel;
    ASSERT_EQ(1, InverseKinematik(r, ende[0], ende[1], ende[2], r.Zielwerte));
    // The radius comes to about 204.5, so the arc is about 368 long and takes roughly 74 frames at
    // 10 * 50 / 100 = 5 each.
    Poste(r, BewegungKreis, 50);
    float naechsterAmZwischenpunkt = 1e9f;
    const int bilder = Laufe(10, 1, 2000, [&](int) {
      float p[3];
      Werkzeugpunkt(r, r.Startwerte, p);
      const float v[3] = {p[0] - m[0], p[1] - m[1], p[2] - m[2]};
      const float abstand = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
      EXPECT_NEAR(abstand, radius, 0.5f);
      // The distance from the circle's plane. The radius check alone would also accept points
      // elsewhere on the sphere around m.
      const float ebene = v[0] * achse[0] + v[1] * achse[1] + v[2] * achse[2];
      EXPECT_NEAR(ebene, 0.0f, 0.5f);
      naechsterAmZwischenpunkt =
          std::min(naechsterAmZwischenpunkt, std::hypot(p[0] - via[0], p[1] - via[1], p[2] - via[2]));
    });
    // 5 mm per frame along the arc.
    EXPECT_NEAR(bilder, radius * 1.8f / 5.0f, 1.5f);
    EXPECT_LT(naechsterAmZwischenpunkt, 5.0f) << "passes the via point";
    float p[3];
    Werkzeugpunkt(r, r.Startwerte, p);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(p[i], ende[i], 0.05);
  }
}

TEST_F(BewegungTest, VollkreisEndetWennDerRestKleinerAlsEinSchrittIst) {
  Roboterdaten& r = Roboter();
  BaueSechsachser(r);
  Verbinde(r);
  const float start[8] = {0, -10, 70, 0, 40, 0};
  Startpose(r, start);
  const float s[3] = {r.StartPose[0], r.StartPose[1], r.StartPose[2]};
  const float m[3] = {s[0] - 100, s[1], s[2]};
  const float via[3] = {s[0] - 100, s[1], s[2] + 100};
  float achse[3], winkel;
  // The start point is passed as the end point too, which yields a full turn of 2 pi rather than
  // an angle of 0.
  BerechneDrehachse(s, s, via, m, achse, winkel);
  ASSERT_NEAR(winkel, 2 * Pi, 1e-5);
  for (int i = 0; i < 3; ++i) {
    r.Kreismittelpunkt[i] = m[i];
    r.Drehachse[i] = achse[i];
    r.ZielPose[i] = s[i];
  }
  r.Kreisradius = 100;
  r.Drehwinkel = winkel;
  for (int i = 0; i < 6; ++i) r.Zielwerte[i] = start[i];
  Poste(r, BewegungKreis, 100);
  // 0.1 radians a frame: 62 frames turn 6.2, the 63rd finds 0.083 left.
  float weitester = 0;
  const int bilder = Laufe(10, 1, 200, [&](int) {
    float p[3];
    Werkzeugpunkt(r, r.Startwerte, p);
    // The point opposite the start is one diameter away, 200. A move that ended at once because
    // start and target coincide would leave this near 0.
    weitester = std::max(weitester, std::hypot(p[0] - s[0], p[1] - s[1], p[2] - s[2]));
    EXPECT_NEAR(std::hypot(p[0] - m[0], p[1] - m[1], p[2] - m[2]), 100.0f, 0.5f);
  });
  EXPECT_EQ(bilder, 63);
  EXPECT_NEAR(weitester, 200.0f, 0.5f) << "went all the way round";
  for (int i = 0; i < 6; ++i) EXPECT_EQ(r.Startwerte[i], start[i]);
}

TEST_F(BewegungTest, KreisMitRadiusNullWirdAbgewiesen) {
  Roboterdaten& r = Neuer(1);
  r.Zielwerte[0] = 40;
  // The angle per frame is the path step divided by the radius, so a radius of 0 has no usable
  // step and the order must be refused.
  r.Kreisradius = 0;
  r.Drehwinkel = 1;
  Poste(r, BewegungKreis, 100);
  Roboterbewegungsschritt(0, 1, 1);
  EXPECT_EQ(r.Fahrauftrag, -1);
  EXPECT_EQ(r.Startwerte[0], 0.0f);
}

TEST_F(BewegungTest, AchtRoboterInArrayFolge) {
  for (int i = 0; i < MaxRoboter; ++i) {
    Roboterdaten& r = Roboter(i);
    r.Station = 0;
    r.Achsanzahl = 1;
    r.Zielwerte[0] = float(10 * (i + 1));
    r.Geschwindigkeit = 100;
    r.Bewegungsart = BewegungGelenk;
    // Robot 3 gets no order, which leaves a gap in the middle of the sequence.
    r.Fahrauftrag = i == 3 ? -1 : 1;
  }
  Roboterbewegungsschritt(0, 1, 5);
  ASSERT_EQ(anzeige.size(), 7u);
  // Reports come in array order without the idle robot: entries 0 to 2 belong to robots 0 to 2,
  // entries 3 to 6 to robots 4 to 7.
  for (size_t j = 0; j < anzeige.size(); ++j) EXPECT_EQ(anzeige[j].roboter, int(j < 3 ? j : j + 1));
  EXPECT_EQ(Robotertabelle[0].Roboter[3].Startwerte[0], 0.0f);
  EXPECT_EQ(Robotertabelle[0].Roboter[7].Startwerte[0], 5.0f);
}

TEST_F(BewegungTest, GelenkelementOhneEigenschaftWirdUebergangen) {
  Roboterdaten& r = Roboter();
  r.Station = 0;
  r.Achsanzahl = 3;
  r.Achselement[0] = KoerperVerweis(0);
  r.Achselement[1] = KoerperVerweis(4000);   // beyond the bodies in use
  r.Achselement[2] = KomponentenVerweis(5);  // no components
  r.Zielwerte[0] = r.Zielwerte[1] = r.Zielwerte[2] = 3;
  Poste(r, BewegungGelenk, 100);
  // Axes whose joint reference leads nowhere still run: 3 degrees at 1 per frame take 3 frames,
  // and the third axis reaches its target without a body to put a servo step on.
  EXPECT_EQ(Laufe(1, 1, 10), 3);
  EXPECT_EQ(r.Startwerte[2], 3.0f);
}

}  // namespace
