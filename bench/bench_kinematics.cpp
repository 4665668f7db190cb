// Robot kinematics: inverse solutions per second of a six-axis robot (and the
// forward solution as the reference in the same run), and one robot motion
// step of a station whose 8 robots all run straight-line moves.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "../tests/simulation/kinematics/Testroboter.h"
#include "model/Globals.h"
#include "simulation/RobotKinematics.h"
#include "simulation/RobotMotion.h"

namespace {

using namespace testroboter;

struct Pose {
  float p[3], o[3];
  float matrix[4][4];  // the chain matrix the inverse starts from
};

// A ring of reachable poses of the robot (forward solution with storing, so
// the stored orientation is the pose's own).
std::vector<Pose> Posen(Roboterdaten& r, int anzahl) {
  std::vector<Pose> posen;
  for (int i = 0; i < anzahl; ++i) {
    const float grad[8] = {-120.0f + 240.0f * i / anzahl, -30.0f + (i % 7) * 10, 20.0f + (i % 11) * 8,
                           -60.0f + (i % 5) * 30,         20.0f + (i % 3) * 30,  float(i % 90)};
    float rad[8] = {};
    for (int k = 0; k < 6; ++k) rad[k] = static_cast<float>(grad[k] * GradZuRad);
    Pose p;
    DirekteKinematik(r, rad, p.p, p.o, 1);
    std::memcpy(p.matrix, r.TcpMatrix, sizeof p.matrix);
    posen.push_back(p);
  }
  return posen;
}

void BM_InverseKinematik(benchmark::State& state) {
  Roboterdaten r;
  BaueSechsachser(r, static_cast<std::int32_t>(state.range(0)));
  const std::vector<Pose> posen = Posen(r, 256);
  size_t i = 0;
  int erfolge = 0;
  for (auto _ : state) {
    const Pose& p = posen[i++ & 255];
    std::memcpy(r.TcpMatrix, p.matrix, sizeof p.matrix);
    float w[8] = {};
    erfolge += InverseKinematik(r, p.p[0], p.p[1], p.p[2], w);
    benchmark::DoNotOptimize(w);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["erfolgreich"] = benchmark::Counter(erfolge, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_InverseKinematik)->Arg(Kinematik6Achsen)->Arg(Kinematik6AchsenB);

void BM_InverseKinematikVierachser(benchmark::State& state) {
  Roboterdaten r;
  BaueScara(r);
  r.FLG1 = 4;
  float w[8] = {};
  const float grad[8] = {20, 50, -80, 10};
  float rad[8] = {};
  for (int k = 0; k < 4; ++k) rad[k] = static_cast<float>(grad[k] * GradZuRad);
  Pose p;
  DirekteKinematik(r, rad, p.p, p.o, 1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(InverseKinematik(r, p.p[0], p.p[1], p.p[2], w));
    w[3] = w[4] = w[5] = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InverseKinematikVierachser);

// Reference: the forward solution of the same robot.
void BM_DirekteKinematik(benchmark::State& state) {
  Roboterdaten r;
  BaueSechsachser(r);
  float rad[8] = {0.3f, -0.2f, 0.9f, 0.4f, 0.7f, 0.1f}, p[3], o[3];
  for (auto _ : state) {
    DirekteKinematik(r, rad, p, o, 0);
    benchmark::DoNotOptimize(p);
    rad[0] += 1e-4f;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DirekteKinematik);

// One motion step of a station: 8 six-axis robots, each one frame further on
// a straight line (inverse and forward solution per robot); a robot whose
// move ends is posted again.
void BM_Bewegungsschritt8Roboter(benchmark::State& state) {
  ResetGlobals();
  Roboterbestand& bestand = Robotertabelle[0];
  bestand.Roboteranzahl = MaxRoboter;
  Roboterdaten vorlage;
  BaueSechsachser(vorlage);
  const float start[8] = {20, -10, 60, 15, 40, 10};
  float rad[8] = {}, p[3], o[3];
  for (int k = 0; k < 6; ++k) rad[k] = static_cast<float>(start[k] * GradZuRad);
  DirekteKinematik(vorlage, rad, p, o, 1);
  for (int k = 0; k < 6; ++k) vorlage.Startwerte[k] = start[k];
  for (int k = 0; k < 3; ++k) vorlage.StartPose[k] = p[k];
  vorlage.ZielPose[0] = p[0] - 300;
  vorlage.ZielPose[1] = p[1] + 150;
  vorlage.ZielPose[2] = p[2] + 250;
  InverseKinematik(vorlage, vorlage.ZielPose[0], vorlage.ZielPose[1], vorlage.ZielPose[2], vorlage.Zielwerte);
  vorlage.Geschwindigkeit = 10;
  vorlage.Bewegungsart = BewegungLinear;
  vorlage.Fahrauftrag = 1;
  for (Roboterdaten& r : bestand.Roboter) r = vorlage;
  for (auto _ : state) {
    Roboterbewegungsschritt(0, 10, 1);
    for (Roboterdaten& r : bestand.Roboter)
      if (r.Fahrauftrag == -1) {
        state.PauseTiming();
        r = vorlage;
        state.ResumeTiming();
      }
  }
  state.SetItemsProcessed(state.iterations() * MaxRoboter);
}
BENCHMARK(BM_Bewegungsschritt8Roboter);

}  // namespace

BENCHMARK_MAIN();
