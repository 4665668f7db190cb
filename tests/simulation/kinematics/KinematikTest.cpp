#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "Testroboter.h"
#include "model/Globals.h"
#include "simulation/RobotKinematics.h"

using namespace testroboter;

namespace {

constexpr double Pi = 3.14159265358979323846;

struct Pose {
  float p[3];
  float o[3];
};

Pose Vorwaerts(Roboterdaten& r, const float grad[8], int speichern = 1) {
  float rad[8] = {};
  for (int k = 0; k < MaxAchsen; ++k) rad[k] = static_cast<float>(grad[k] * GradZuRad);
  Pose p{};
  DirekteKinematik(r, rad, p.p, p.o, speichern);
  return p;
}

double Winkelabstand(double a, double b) { return std::fabs(std::remainder(a - b, 2 * Pi)); }

// ---- independent reference: product of exponentials ------------------------
// Every joint turns (right-handed, chain frame) about its axis line through
// its origin, or slides along it, applied from the last joint to the first
// onto the tool point of the stretched pose. It shares nothing with the
// Denavit-Hartenberg derivation under test.
struct Mat3 {
  double m[3][3];
};
struct Vec3 {
  double x, y, z;
};
Vec3 Chain(const float s[3]) { return {s[0], s[2], s[1]}; }
Vec3 Mal(const Mat3& a, Vec3 v) {
  return {a.m[0][0] * v.x + a.m[0][1] * v.y + a.m[0][2] * v.z, a.m[1][0] * v.x + a.m[1][1] * v.y + a.m[1][2] * v.z,
          a.m[2][0] * v.x + a.m[2][1] * v.y + a.m[2][2] * v.z};
}
Mat3 Mal(const Mat3& a, const Mat3& b) {
  Mat3 r{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) r.m[i][j] += a.m[i][k] * b.m[k][j];
  return r;
}
Mat3 Rodrigues(Vec3 k, double t) {
  const double c = std::cos(t), s = std::sin(t), u = 1 - c;
  return {{{c + k.x * k.x * u, k.x * k.y * u - k.z * s, k.x * k.z * u + k.y * s},
           {k.y * k.x * u + k.z * s, c + k.y * k.y * u, k.y * k.z * u - k.x * s},
           {k.z * k.x * u - k.y * s, k.z * k.y * u + k.x * s, c + k.z * k.z * u}}};
}

struct Referenzpose {
  Vec3 punkt;    // scene order
  Mat3 drehung;  // chain frame, relative to the stretched pose
};

Referenzpose Referenz(const Roboterdaten& r, const float grad[8]) {
  const int n = r.Achsanzahl;
  const float* t = r.Tool[r.Werkzeug];
  const Vec3 letzteAchse = Chain(r.Achsvektoren[n - 1][1]);
  const Vec3 o = Chain(r.Achsursprung[n - 1]);
  Vec3 p{o.x + letzteAchse.x * t[6], o.y + letzteAchse.y * t[6], o.z + letzteAchse.z * t[6]};
  Mat3 gesamt = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  for (int k = n - 1; k >= 0; --k) {
    Vec3 achse = Chain(r.Achsvektoren[k][1]);
    if (k == 0) achse = {0, 0, 1};
    const Vec3 c = Chain(r.Achsursprung[k]);
    double q = grad[k];
    if (k == 0 && r.Kinematiktyp == Kinematik6AchsenB) q = -q;
    if (r.Achskategorie[k] == 0) {
      p = {p.x + achse.x * q, p.y + achse.y * q, p.z + achse.z * q};
      continue;
    }
    const Mat3 R = Rodrigues(achse, q * Pi / 180);
    const Vec3 d = Mal(R, Vec3{p.x - c.x, p.y - c.y, p.z - c.z});
    p = {c.x + d.x, c.y + d.y, c.z + d.z};
    gesamt = Mal(R, gesamt);
  }
  return {{p.x, p.z, p.y}, gesamt};
}

struct Bauplan {
  const char* name;
  std::function<void(Roboterdaten&)> bauen;
};

const std::vector<Bauplan>& AlleTypen() {
  static const std::vector<Bauplan> typen = {
      {"4 Achsen", BaueScara},
      {"5 Achsen", BaueFuenfachser},
      {"6 Achsen", [](Roboterdaten& r) { BaueSechsachser(r, Kinematik6Achsen); }},
      {"6 Achsen B", [](Roboterdaten& r) { BaueSechsachser(r, Kinematik6AchsenB); }},
  };
  return typen;
}

class KinematikTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetGlobals(); }
};

// ---- forward solution against the reference ---------------------------------

TEST_F(KinematikTest, VorwaertsStimmtMitUnabhaengigerReferenzUeberein) {
  std::mt19937 zufall(1234);
  for (const Bauplan& plan : AlleTypen()) {
    SCOPED_TRACE(plan.name);
    Roboterdaten r;
    plan.bauen(r);
    r.Tool[0][6] = 75;
    Pose null{};
    const float nullwerte[8] = {};
    null = Vorwaerts(r, nullwerte);
    Mat3 r0{};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) r0.m[i][j] = r.TcpMatrix[i][j];
    for (int versuch = 0; versuch < 200; ++versuch) {
      float q[8] = {};
      for (int k = 0; k < r.Achsanzahl; ++k) {
        std::uniform_real_distribution<float> v(r.NegBegrenzung[k], r.PosBegrenzung[k]);
        q[k] = v(zufall);
      }
      const Pose ist = Vorwaerts(r, q);
      const Referenzpose soll = Referenz(r, q);
      EXPECT_NEAR(ist.p[0], soll.punkt.x, 0.05);
      EXPECT_NEAR(ist.p[1], soll.punkt.y, 0.05);
      EXPECT_NEAR(ist.p[2], soll.punkt.z, 0.05);
      // Orientation: chain matrix of q = reference turn x chain matrix of the stretched pose.
      const Mat3 erwartet = Mal(soll.drehung, r0);
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(r.TcpMatrix[i][j], erwartet.m[i][j], 1e-4) << i << j;
    }
    (void)null;
  }
}

// A Denavit-Hartenberg table worked out by hand for the six-axis test robot
// (chain frame, z_(i-1) along joint i): theta offset, d, a, alpha per joint;
// frame 0 at joint 1 (chain (0, 0, 100)), the flange 100 beyond joint 6.
TEST_F(KinematikTest, VorwaertsStimmtMitHandgerechneterDhTabelleUeberein) {
  struct Zeile {
    double theta0, d, a, alpha;
  };
  const double g = Pi / 180;
  const Zeile tabelle[6] = {{0, 300, 150, -90 * g}, {0, 0, 600, 0},     {-90 * g, 0, 0, -90 * g},
                            {0, 650, 0, 90 * g},    {0, 0, 0, -90 * g}, {0, 180, 0, 0}};
  Roboterdaten r;
  BaueSechsachser(r);
  std::mt19937 zufall(99);
  for (int versuch = 0; versuch < 200; ++versuch) {
    float q[8] = {};
    for (int k = 0; k < 6; ++k) q[k] = std::uniform_real_distribution<float>(-170, 170)(zufall);
    double m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 100}, {0, 0, 0, 1}};
    for (int k = 0; k < 6; ++k) {
      const Zeile& z = tabelle[k];
      const double t = z.theta0 + q[k] * g, ct = std::cos(t), st = std::sin(t);
      const double ca = std::cos(z.alpha), sa = std::sin(z.alpha);
      const double a[4][4] = {
          {ct, -st * ca, st * sa, z.a * ct}, {st, ct * ca, -ct * sa, z.a * st}, {0, sa, ca, z.d}, {0, 0, 0, 1}};
      double n[4][4] = {};
      for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
          for (int l = 0; l < 4; ++l) n[i][j] += m[i][l] * a[l][j];
      std::memcpy(m, n, sizeof m);
    }
    const Pose ist = Vorwaerts(r, q, 0);
    // Chain (x, y, z) is scene (X, Z, Y).
    EXPECT_NEAR(ist.p[0], m[0][3], 0.05);
    EXPECT_NEAR(ist.p[1], m[2][3], 0.05);
    EXPECT_NEAR(ist.p[2], m[1][3], 0.05);
  }
}

TEST_F(KinematikTest, GestreckteLageLiegtAmWerkzeugpunkt) {
  Roboterdaten r;
  BaueSechsachser(r);
  const float q[8] = {};
  const Pose p = Vorwaerts(r, q);
  EXPECT_NEAR(p.p[0], 1580.0f, 1e-3);
  EXPECT_NEAR(p.p[1], 400.0f, 1e-3);
  EXPECT_NEAR(p.p[2], 0.0f, 1e-3);
  // The record holds what the call returned.
  EXPECT_EQ(r.TcpPose[0], p.p[0]);
  EXPECT_EQ(r.TcpPose[5], p.o[2]);
}

TEST_F(KinematikTest, OhneSpeicherflagBleibtDerGespeicherteZustand) {
  Roboterdaten r;
  BaueSechsachser(r);
  const float q[8] = {10, 20, 30, 40, 50, 60};
  Vorwaerts(r, q, 1);
  const Roboterdaten vorher = r;
  const float q2[8] = {-40, 10, 60, 0, 30, 0};
  Vorwaerts(r, q2, 0);
  EXPECT_EQ(0, std::memcmp(r.TcpMatrix, vorher.TcpMatrix, sizeof r.TcpMatrix));
  EXPECT_EQ(0, std::memcmp(r.TcpPose, vorher.TcpPose, sizeof r.TcpPose));
  EXPECT_EQ(0, std::memcmp(r.TcpAchsen, vorher.TcpAchsen, sizeof r.TcpAchsen));
  // The Denavit-Hartenberg arrays follow every call.
  EXPECT_NE(r.Kinematikpuffer[DhWinkelTheta], vorher.Kinematikpuffer[DhWinkelTheta]);
}

TEST_F(KinematikTest, ZweiteHandachsanordnungKehrtAchseEinsUm) {
  Roboterdaten a, b;
  BaueSechsachser(a, Kinematik6Achsen);
  BaueSechsachser(b, Kinematik6Achsen);
  b.Kinematiktyp = Kinematik6AchsenB;
  const float qa[8] = {-35, 20, 40, 10, 30, 50};
  const float qb[8] = {35, 20, 40, 10, 30, 50};
  const Pose pa = Vorwaerts(a, qa), pb = Vorwaerts(b, qb);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(pa.p[i], pb.p[i]);
    EXPECT_FLOAT_EQ(pa.o[i], pb.o[i]);
  }
  // Its tool frame is turned half round about the approach and then the X
  // axis: X and the approach flip, Y comes back.
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(b.TcpAchsen[0][i], -a.TcpAchsen[0][i], 1e-5);
    EXPECT_NEAR(b.TcpAchsen[1][i], -a.TcpAchsen[1][i], 1e-5);
    EXPECT_NEAR(b.TcpAchsen[2][i], a.TcpAchsen[2][i], 1e-5);
  }
}

TEST_F(KinematikTest, SenkrechteGelenkeVerschiebenNurEntlangDerFolgeachse) {
  // Six-axis robot: joint 4 stands 150 beyond joint 3 and joint 6 80 beyond
  // joint 5; both are moved back to the foot of the common normal, so the
  // offsets d collect the forearm and the flange.
  Roboterdaten r;
  BaueSechsachser(r);
  const float q[8] = {};
  Vorwaerts(r, q, 0);
  const float* d = r.Kinematikpuffer + DhOffsetD;
  const float* a = r.Kinematikpuffer + DhLaengeA;
  EXPECT_FLOAT_EQ(d[0], 300.0f);
  EXPECT_FLOAT_EQ(a[0], 150.0f);
  EXPECT_FLOAT_EQ(a[1], 600.0f);
  EXPECT_FLOAT_EQ(d[2], 0.0f);
  EXPECT_FLOAT_EQ(d[3], 650.0f);  // joint 4 shifted back onto joint 3
  EXPECT_FLOAT_EQ(d[4], 0.0f);    // joint 6 shifted back onto joint 5
  EXPECT_FLOAT_EQ(d[5], 180.0f);  // 80 to joint 6 and the tool length 100
}

TEST_F(KinematikTest, ZweiSenkrechtePaareHintereinanderVerschiebenNurAmErsten) {
  // Axes 2, 3, 4 mutually perpendicular: pair (2, 3) shifts joint 3, pair
  // (3, 4) is skipped, so joint 4 keeps its reference point.
  Roboterdaten r;
  Grundsatz(r, Kinematik6Achsen, 4, 0);
  SetzeGelenk(r, 0, {1, 0, 0, 0, 1, 0, 0, 0, 0});
  SetzeGelenk(r, 1, {1, 0, 0, 0, 0, 1, 100, 0, 0});
  SetzeGelenk(r, 2, {0, 1, 0, 1, 0, 0, 200, 0, 30});
  SetzeGelenk(r, 3, {1, 0, 0, 0, 1, 0, 300, 0, 60});
  const float q[8] = {};
  Vorwaerts(r, q, 0);
  const float* d = r.Kinematikpuffer + DhOffsetD;
  // Joint 3 took joint 2's x: d2 = V2 . (P2' - P1) = 30 along Z, d3 = 100 along X.
  EXPECT_FLOAT_EQ(d[1], 30.0f);
  EXPECT_FLOAT_EQ(d[2], 200.0f);
}

TEST_F(KinematikTest, LineareAchseAddiertIhreLaengeZumOffset) {
  Roboterdaten r;
  BaueScara(r);
  float q[8] = {};
  Vorwaerts(r, q, 0);
  const float d0 = r.Kinematikpuffer[DhOffsetD + 2];
  q[2] = -10;
  const Pose p = Vorwaerts(r, q, 0);
  EXPECT_NEAR(r.Kinematikpuffer[DhOffsetD + 2], d0 - 10, 1e-4);
  EXPECT_NEAR(p.p[1], 270.0f - 10.0f, 1e-3);
}

TEST_F(KinematikTest, WerkzeugversatzLiegtImFlanschrahmen) {
  Roboterdaten r;
  BaueSechsachser(r);
  const float q[8] = {90, 0, 0, 0, 0, 0};
  const Pose ohne = Vorwaerts(r, q);
  r.Tool[0][0] = 10;  // tool X: flange x
  r.Tool[0][1] = 20;  // tool Y: approach
  r.Tool[0][2] = 30;  // tool Z: flange y
  const Pose mit = Vorwaerts(r, q);
  const double erwartet[3] = {10.0 * r.TcpMatrix[0][0] + 30.0 * r.TcpMatrix[0][1] + 20.0 * r.TcpMatrix[0][2],
                              10.0 * r.TcpMatrix[2][0] + 30.0 * r.TcpMatrix[2][1] + 20.0 * r.TcpMatrix[2][2],
                              10.0 * r.TcpMatrix[1][0] + 30.0 * r.TcpMatrix[1][1] + 20.0 * r.TcpMatrix[1][2]};
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(mit.p[i] - ohne.p[i], erwartet[i], 1e-3);
  // Turned a quarter about the vertical the approach points along scene Z.
  EXPECT_NEAR(mit.p[2] - ohne.p[2], 20.0, 1e-3);
}

TEST_F(KinematikTest, AbstandZweierGeradenTabelle) {
  struct Fall {
    float u[3], p[3], v[3], q[3], abstand;
  };
  const Fall faelle[] = {
      {{1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 5}, 5.0f},       // skew
      {{1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {3, 4, 0}, 4.0f},       // parallel
      {{0, 2, 0}, {1, 1, 1}, {0, -1, 0}, {4, 7, 5}, 5.0f},      // antiparallel, unnormalised
      {{1, 0, 0}, {0, 0, 0}, {0, 0, 1}, {7, 0, 9}, 0.0f},       // intersecting
      {{1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, -2.34f}, 2.3f},  // rounded to one decimal, positive
  };
  for (const Fall& f : faelle) EXPECT_FLOAT_EQ(AbstandZweierGeraden(f.u, f.p, f.v, f.q), f.abstand);
}

// ---- round trips ---------------------------------------------------------------

// Grid over each axis; `primaer` gives the values whose inverse must come back
// exactly, `gespiegelt` values for which the inverse chooses the mirrored arm
// or wrist and must reach the same pose.
struct Raster {
  const char* name;
  std::function<void(Roboterdaten&)> bauen;
  std::function<bool(const std::vector<float>&)> imZweig;
  std::vector<std::vector<float>> primaer;
  std::vector<std::vector<float>> gespiegelt;
  // Which poses of the mirror grid are mirrored at all (default: every one).
  std::function<bool(const std::vector<float>&)> istSpiegel = [](const std::vector<float>&) { return true; };
};

void Kombiniere(const std::vector<std::vector<float>>& achsen, std::vector<float>& q, size_t k,
                const std::function<void(const std::vector<float>&)>& f) {
  if (k == achsen.size()) {
    f(q);
    return;
  }
  for (float v : achsen[k]) {
    q[k] = v;
    Kombiniere(achsen, q, k + 1, f);
  }
}

void PruefeRundreise(const Raster& raster, bool gespiegelt, int& anzahl) {
  Roboterdaten r;
  raster.bauen(r);
  const auto& achsen = gespiegelt ? raster.gespiegelt : raster.primaer;
  std::vector<float> q(achsen.size());
  Kombiniere(achsen, q, 0, [&](const std::vector<float>& werte) {
    if (!raster.imZweig(werte) || (gespiegelt && !raster.istSpiegel(werte))) return;
    float grad[8] = {};
    for (size_t k = 0; k < werte.size(); ++k) grad[k] = werte[k];
    const Pose soll = Vorwaerts(r, grad);
    float ik[8] = {};
    ASSERT_EQ(1, InverseKinematik(r, soll.p[0], soll.p[1], soll.p[2], ik))
        << raster.name << " q=" << grad[0] << "," << grad[1] << "," << grad[2] << "," << grad[3] << "," << grad[4]
        << "," << grad[5];
    ++anzahl;
    if (!gespiegelt) {
      // A rotary axis is the same modulo a full turn.
      for (int k = 0; k < r.Achsanzahl; ++k)
        ASSERT_NEAR(r.Achskategorie[k] ? std::remainder(ik[k] - grad[k], 360.0f) : ik[k] - grad[k], 0.0f, 1e-3)
            << raster.name << " axis " << k + 1 << " q=" << grad[0] << "," << grad[1] << "," << grad[2] << ","
            << grad[3] << "," << grad[4];
      return;
    }
    // The mirror differs from q but reaches the same pose.
    double abweichung = 0;
    for (int k = 0; k < r.Achsanzahl; ++k) abweichung = std::max(abweichung, double(std::fabs(ik[k] - grad[k])));
    EXPECT_GT(abweichung, 1.0) << raster.name << " q=" << grad[0] << "," << grad[1] << "," << grad[2] << "," << grad[3]
                               << "," << grad[4] << "," << grad[5];
    Roboterdaten kopie = r;
    const Pose ist = Vorwaerts(kopie, ik);
    for (int i = 0; i < 3; ++i) {
      ASSERT_NEAR(ist.p[i], soll.p[i], 1e-2) << raster.name << " q=" << grad[0] << "," << grad[1] << "," << grad[2]
                                             << "," << grad[3] << "," << grad[4] << "," << grad[5];
      ASSERT_NEAR(Winkelabstand(ist.o[i], soll.o[i]), 0.0, 1e-4) << raster.name;
    }
  });
}

double Cos(double grad) { return std::cos(grad * Pi / 180); }

// The solutions measure axis 1 and the hand from atan2: poses whose wrist lies
// behind the base axis, or whose hand angle wraps, belong to another branch.
bool ScaraZweig(const std::vector<float>& q) { return std::fabs(q[0] + q[1] + q[3]) < 179; }
bool FuenfZweig(const std::vector<float>& q) { return 500 * Cos(q[1]) + 450 * Cos(q[1] + q[2]) > 200; }
bool SechsZweig(const std::vector<float>& q) { return 600 * Cos(q[1]) + 650 * Cos(q[1] + q[2]) > 100; }

// Elbow or wrist mirrored, one at a time (both together can land the wrist on
// its singular line, where axis 4 is kept instead).
bool SechsGespiegelt(const std::vector<float>& q) { return (q[2] < 0) != (std::fabs(q[3]) > 90); }

std::vector<Raster> Rundreiseraster() {
  auto sechs = [](std::int32_t typ) { return [typ](Roboterdaten& r) { BaueSechsachser(r, typ); }; };
  const std::vector<std::vector<float>> sechsPrimaer = {{-160, -45, 0, 60, 160}, {-60, -20, 0, 40},
                                                        {10, 50, 100, 140},      {-60, -30, 0, 45, 70},
                                                        {-60, 20, 45, 90, 125},  {-170, -30, 0, 90, 170}};
  // Elbow mirrored (axis 3 negative) or wrist mirrored (axis 4 beyond a quarter turn).
  const std::vector<std::vector<float>> sechsSpiegel = {{-120, 30},           {-40, 20},       {-30, 40},
                                                        {-150, -60, 40, 130}, {-100, -40, 40}, {-90, 60}};
  return {
      {"4 Achsen, Bit 4",
       [](Roboterdaten& r) {
         BaueScara(r);
         r.FLG1 = 4;
       },
       ScaraZweig,
       {{-100, -45, 0, 45, 100}, {10, 45, 90, 140}, {-200, -120, -50, 0}, {-200, -90, 0, 30, 170}},
       {{-45, 0, 45}, {-140, -90, -45, -10}, {-150, 0}, {-120, 0, 60}}},
      {"4 Achsen, ohne Bit 4",
       BaueScara,
       ScaraZweig,
       {{-100, -45, 0, 45, 100}, {-140, -90, -45, -10}, {-200, -120, -50, 0}, {-200, -90, 0, 30, 170}},
       {{-45, 0, 45}, {10, 45, 90, 140}, {-150, 0}, {-120, 0, 60}}},
      {"5 Achsen",
       BaueFuenfachser,
       FuenfZweig,
       {{-160, -90, 0, 45, 160},
        {-60, -20, 0, 30, 70},
        {-140, -90, -40, -10},
        {-100, -30, 0, 40, 100},
        {-300, -120, 0, 90, 300}},
       {{-120, 0, 100}, {-40, 30}, {20, 80}, {-60, 20}, {-45, 60}}},
      {"6 Achsen", sechs(Kinematik6Achsen), SechsZweig, sechsPrimaer, sechsSpiegel, SechsGespiegelt},
      {"6 Achsen B", sechs(Kinematik6AchsenB), SechsZweig, sechsPrimaer, sechsSpiegel, SechsGespiegelt},
  };
}

TEST_F(KinematikTest, RundreiseGibtDieAchswerteZurueck) {
  for (const Raster& raster : Rundreiseraster()) {
    int anzahl = 0;
    PruefeRundreise(raster, false, anzahl);
    if (!raster.primaer.empty()) {
      EXPECT_GT(anzahl, 50) << raster.name;
    }
  }
}

TEST_F(KinematikTest, RundreiseFindetSonstDieGespiegelteKonfiguration) {
  for (const Raster& raster : Rundreiseraster()) {
    int anzahl = 0;
    PruefeRundreise(raster, true, anzahl);
    if (!raster.gespiegelt.empty()) {
      EXPECT_GT(anzahl, 10) << raster.name;
    }
  }
}

TEST_F(KinematikTest, KonfigurationsbitSpiegeltDenEllbogen) {
  Roboterdaten r;
  BaueScara(r);
  const float q[8] = {20, 60, -30, 10};
  const Pose p = Vorwaerts(r, q);
  float links[8] = {}, rechts[8] = {};
  r.FLG1 = 4;
  ASSERT_EQ(1, InverseKinematik(r, p.p[0], p.p[1], p.p[2], links));
  r.FLG1 = 0;
  ASSERT_EQ(1, InverseKinematik(r, p.p[0], p.p[1], p.p[2], rechts));
  EXPECT_NEAR(links[1], 60, 1e-3);
  EXPECT_NEAR(rechts[1], -60, 1e-3);
  // theta1 moves by twice the atan term; theta1 + theta2 + theta4 stays.
  const double r1 = 350, r2 = 250, t2 = 60 * Pi / 180;
  const double beta = std::atan(r2 * std::sin(t2) / (r2 * std::cos(t2) + r1)) * 180 / Pi;
  EXPECT_NEAR(rechts[0] - links[0], 2 * beta, 1e-3);
  EXPECT_NEAR(rechts[0] + rechts[1] + rechts[3], links[0] + links[1] + links[3], 1e-3);
}

// ---- reach, singularities, limits ------------------------------------------------

TEST_F(KinematikTest, VierachserVollGestrecktIstErreichbarDarueberNicht) {
  Roboterdaten r;
  BaueScara(r);
  r.FLG1 = 4;
  const float q[8] = {0, 0, -50, 0};
  const Pose p = Vorwaerts(r, q);  // x = 600 = 350 + 250, full stretch
  float w[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  ASSERT_EQ(1, InverseKinematik(r, p.p[0], p.p[1], p.p[2], w));
  EXPECT_NEAR(w[0], 0, 1e-2);
  EXPECT_NEAR(w[1], 0, 0.1);
  float aussen[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(0, InverseKinematik(r, 601.0f, p.p[1], 0.0f, aussen));
  for (int k = 0; k < 8; ++k) EXPECT_EQ(aussen[k], float(k + 1)) << "failed inverse must leave the values";
}

TEST_F(KinematikTest, AusserReichweiteScheitertOhneErgebnis) {
  struct Fall {
    const char* name;
    std::function<void(Roboterdaten&)> bauen;
    float x, y, z;
  };
  const Fall faelle[] = {
      {"5 Achsen", BaueFuenfachser, 2500, 400, 0},
      {"6 Achsen", [](Roboterdaten& r) { BaueSechsachser(r); }, 3000, 400, 0},
      {"6 Achsen B", [](Roboterdaten& r) { BaueSechsachser(r, Kinematik6AchsenB); }, 0, 2500, 100},
  };
  for (const Fall& f : faelle) {
    Roboterdaten r;
    f.bauen(r);
    const float q[8] = {};
    Vorwaerts(r, q);
    float w[8] = {9, 9, 9, 0, 0, 0, 9, 9};
    EXPECT_EQ(0, InverseKinematik(r, f.x, f.y, f.z, w)) << f.name;
    EXPECT_EQ(w[0], 9.0f) << f.name;
    EXPECT_EQ(w[6], 9.0f) << f.name;
  }
}

TEST_F(KinematikTest, UnbekannterTypScheitertOhneZuSchreiben) {
  Roboterdaten r;
  BaueSechsachser(r);
  const float q[8] = {};
  const Pose p = Vorwaerts(r, q);
  r.Kinematiktyp = 0x30001;
  float w[8] = {1, 2, 3, 0, 0, 0, 7, 8};
  EXPECT_EQ(0, InverseKinematik(r, p.p[0], p.p[1], p.p[2], w));
  EXPECT_EQ(w[0], 1.0f);
  EXPECT_EQ(w[2], 3.0f);
}

TEST_F(KinematikTest, HandsingularitaetBehaeltAchseVierDesGelenkelements) {
  // Axis 5 at 0 puts axes 4 and 6 on one line: the inverse keeps axis 4 where
  // its joint element stands and solves 5 and 6 with it.
  Stationsdaten& st = Stationstabelle[0];
  ASSERT_TRUE(st.Koerperliste.Anlegen(MaxKoerper));
  st.Koerperanzahl = 4;
  st.Koerperliste[3].Eigendrehung[1] = 25.0f;
  Roboterdaten r;
  BaueSechsachser(r);
  r.Achselement[3] = KoerperVerweis(3);
  r.Achsrichtung[3] = 1;
  const float q[8] = {10, -20, 60, 25, 0, 40};
  const Pose p = Vorwaerts(r, q);
  float w[8] = {};
  ASSERT_EQ(1, InverseKinematik(r, p.p[0], p.p[1], p.p[2], w));
  EXPECT_NEAR(w[3], 25.0, 1e-3);
  EXPECT_NEAR(w[4], 0.0, 1e-2);
  EXPECT_NEAR(w[5], 40.0, 1e-2);
  // With the element at another angle, 4 and 6 share the turn.
  st.Koerperliste[3].Eigendrehung[1] = 5.0f;
  for (float& v : w) v = 0;
  ASSERT_EQ(1, InverseKinematik(r, p.p[0], p.p[1], p.p[2], w));
  EXPECT_NEAR(w[3], 5.0, 1e-3);
  EXPECT_NEAR(w[3] + w[5], 65.0, 1e-2);
}

TEST_F(KinematikTest, AchsgrenzenMitToleranz) {
  struct Fall {
    float ueber;
    int erwartet;
  };
  const Fall faelle[] = {{0.0f, 1}, {0.0005f, 1}, {0.002f, 0}, {-0.002f, 1}};
  for (const Fall& f : faelle) {
    Roboterdaten r;
    BaueSechsachser(r);
    const float q[8] = {30, -10, 50, 20, 40, 10};
    const Pose p = Vorwaerts(r, q);
    r.PosBegrenzung[0] = 30.0f - f.ueber;
    float w[8] = {};
    EXPECT_EQ(f.erwartet, InverseKinematik(r, p.p[0], p.p[1], p.p[2], w)) << f.ueber;
    r.PosBegrenzung[0] = 170;
    r.NegBegrenzung[4] = 40.0f + f.ueber;
    for (float& v : w) v = 0;
    EXPECT_EQ(f.erwartet, InverseKinematik(r, p.p[0], p.p[1], p.p[2], w)) << f.ueber;
  }
}

TEST_F(KinematikTest, LineareAchseAusserhalbIhrerGrenzenScheitert) {
  Roboterdaten r;
  BaueScara(r);
  r.FLG1 = 4;
  const float q[8] = {0, 30, -100, 0};
  const Pose p = Vorwaerts(r, q);
  float w[8] = {};
  ASSERT_EQ(1, InverseKinematik(r, p.p[0], p.p[1], p.p[2], w));
  EXPECT_NEAR(w[2], -100, 1e-3);
  EXPECT_EQ(0, InverseKinematik(r, p.p[0], p.p[1] - 150, p.p[2], w));  // stroke -250 < -200
  EXPECT_EQ(0, InverseKinematik(r, p.p[0], p.p[1] + 110, p.p[2], w));  // stroke +10 > 0
}

TEST_F(KinematikTest, NaNScheitertAnJederGrenze) {
  Roboterdaten r;
  BaueSechsachser(r);
  const float q[8] = {};
  Vorwaerts(r, q);
  float w[8] = {};
  EXPECT_EQ(0, InverseKinematik(r, std::nanf(""), 400, 0, w));
  r.TcpMatrix[0][0] = std::nanf("");
  EXPECT_EQ(0, InverseKinematik(r, 1200, 400, 0, w));
}

TEST_F(KinematikTest, WurzelpunktImSchultergelenkTeiltNichtDurchNull) {
  // Five axes with equal arms: a wrist centre exactly on joint 2 has D = 0.
  Roboterdaten r;
  BaueFuenfachser(r);
  r.Achsursprung[3][0] = 1000;  // forearm 500 like the upper arm
  r.Achsursprung[4][0] = 1050;
  const float q[8] = {};
  Vorwaerts(r, q);
  for (auto& z : r.TcpMatrix) {
    for (float& v : z) v = 0;
  }
  float w[8] = {};
  EXPECT_EQ(0, InverseKinematik(r, 0, 400, 0, w));
}

// ---- orientation increments -------------------------------------------------------

TEST_F(KinematikTest, InkrementeDrehenUmWeltachsenOderWerkzeugachsen) {
  Roboterdaten r;
  BaueSechsachser(r);
  const float q[8] = {30, -10, 60, 20, 40, 10};
  const Pose start = Vorwaerts(r, q);
  const float drehung = 0.2f;
  for (int system : {0, 2}) {
    SCOPED_TRACE(system);
    r.Koordinatensystem = system;
    float w[8] = {0, 0, 0, drehung, 0, 0};
    ASSERT_EQ(1, InverseKinematik(r, start.p[0], start.p[1], start.p[2], w));
    Roboterdaten kopie = r;
    const Pose neu = Vorwaerts(kopie, w, 1);
    EXPECT_NEAR(neu.p[0], start.p[0], 1e-2);
    // New chain matrix = R(axis, 0.2) x old, the axis chain x or the tool X axis.
    double k[3] = {1, 0, 0};
    if (system == 2) {
      k[0] = r.TcpAchsen[0][0], k[1] = r.TcpAchsen[0][2], k[2] = r.TcpAchsen[0][1];
    }
    // R . a for the old approach a equals the new approach.
    double a[3] = {r.TcpMatrix[0][2], r.TcpMatrix[1][2], r.TcpMatrix[2][2]};
    const double c = std::cos(drehung), s = std::sin(drehung);
    const double ka = k[0] * a[0] + k[1] * a[1] + k[2] * a[2];
    const double kxa[3] = {k[1] * a[2] - k[2] * a[1], k[2] * a[0] - k[0] * a[2], k[0] * a[1] - k[1] * a[0]};
    // The inverse's rotation is R = rows of the transposed Rodrigues matrix for "Tool", Rx for the others.
    const double sg = system == 2 ? -1 : 1;
    for (int i = 0; i < 3; ++i) {
      const double erwartet = a[i] * c + sg * kxa[i] * s + k[i] * ka * (1 - c);
      EXPECT_NEAR(kopie.TcpMatrix[i][2], erwartet, 1e-3) << i;
    }
  }
  // No increments keep the orientation.
  r.Koordinatensystem = 0;
  float w[8] = {};
  ASSERT_EQ(1, InverseKinematik(r, start.p[0], start.p[1], start.p[2], w));
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(w[i], q[i], 1e-3);
}

}  // namespace
