// The emulated controller on the loopback: the round trip of a request that
// needs no hand-over to the editors (with and without the trace file), and
// the CPU time its thread takes while no tool talks to it. Goals: a round
// trip well under one 25 ms editor tick, idle CPU near zero. References in
// the same run: a bare TCP echo of the same size on the same interface, and
// a bare thread that polls a listening socket with the emulation's period.

#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "model/Globals.h"
#include "robotops/Steuerungsemulation.h"
#include "support/Loopback.h"

namespace {

const std::string Anfrage = "1;1;PARRLNG";

int Verbinde(int port) {
  const int c = testnetz::Verbinde(port);
  const int eins = 1;
  if (c >= 0) ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &eins, sizeof eins);
  return c;
}

// One request out, its reply (one segment) back.
bool Frage(int c, const std::string& anfrage) {
  if (::send(c, anfrage.data(), anfrage.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(anfrage.size())) return false;
  char b[600];
  return ::recv(c, b, sizeof b, 0) > 0;
}

// A robot of station 1 whose emulation listens on a free loopback port.
class Emulation {
 public:
  explicit Emulation(bool trace) {
    ResetGlobals();
    m_robot = &Robotertabelle[0].Roboter[0];
    m_robot->Station = 0;
    m_robot->Roboterindex = 0;
    m_robot->Achsanzahl = 6;
    m_robot->Teachpunkte.Anlegen(MaxTeachpunkte);
    m_robot->NetServerSelected = 1;
    std::strcpy(m_robot->NetServerPort, "0");
    Emulationsoptionen o;
    m_trace = std::filesystem::temp_directory_path() / ("korvanta_bench_trace_" + std::to_string(::getpid()));
    o.tracepfad = trace ? m_trace.string() : std::string();
    m_laeuft = StarteSteuerungsemulation(*m_robot, false, o);
  }
  ~Emulation() {
    BeendeSteuerungsemulation(*m_robot);
    std::error_code ec;
    std::filesystem::remove(m_trace, ec);
    ResetGlobals();
  }
  bool Laeuft() const { return m_laeuft; }
  int Port() const { return LauschenderPort(*m_robot); }

 private:
  Roboterdaten* m_robot = nullptr;
  std::filesystem::path m_trace;
  bool m_laeuft = false;
};

void Rundreise(benchmark::State& state) {
  Emulation e(state.range(0) != 0);
  const int c = e.Laeuft() ? Verbinde(e.Port()) : -1;
  if (c < 0 || !Frage(c, Anfrage)) {
    state.SkipWithError("no emulation");
    if (c >= 0) ::close(c);
    return;
  }
  for (auto _ : state)
    if (!Frage(c, Anfrage)) state.SkipWithError("no reply");
  ::close(c);
  state.SetLabel(state.range(0) ? "with trace" : "no trace");
}
BENCHMARK(Rundreise)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The reference: a bare echo of the same request on the same interface.
void TcpEchoReferenz(benchmark::State& state) {
  int port = 0;
  const int l = testnetz::OeffneZuhoerer(port);
  std::thread echo([l] {
    const int s = ::accept(l, nullptr, nullptr);
    char b[600];
    for (ssize_t n; (n = ::recv(s, b, sizeof b, 0)) > 0;) ::send(s, b, static_cast<size_t>(n), MSG_NOSIGNAL);
    ::close(s);
  });
  const int c = Verbinde(port);
  for (auto _ : state)
    if (!Frage(c, Anfrage)) state.SkipWithError("no echo");
  ::close(c);
  echo.join();
  ::close(l);
}
BENCHMARK(TcpEchoReferenz)->UseRealTime()->Unit(benchmark::kMicrosecond);

// CPU time of one thread of this process, by its kernel id.
double ThreadCpuSekunden(pid_t tid) {
  const clockid_t uhr = static_cast<clockid_t>((~static_cast<unsigned>(tid) << 3) | 6u);
  timespec t{};
  if (::clock_gettime(uhr, &t) != 0) return -1.0;
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

pid_t ThreadNamens(const std::string& name) {
  for (int versuch = 0; versuch < 200; ++versuch) {
    for (const auto& e : std::filesystem::directory_iterator("/proc/self/task")) {
      std::ifstream f(e.path() / "comm");
      std::string n;
      std::getline(f, n);
      if (n == name) return static_cast<pid_t>(std::stol(e.path().filename().string()));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return 0;
}

// Each iteration waits 200 ms; the counter is CPU seconds per wall second.
void MessLeerlauf(benchmark::State& state, pid_t tid) {
  double cpu = 0.0, wand = 0.0;
  for (auto _ : state) {
    const double vorher = ThreadCpuSekunden(tid);
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const double w = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    cpu += ThreadCpuSekunden(tid) - vorher;
    wand += w;
    state.SetIterationTime(w);
  }
  state.counters["cpu_per_s"] = wand > 0 ? cpu / wand : 0.0;
}

void LeerlaufCpu(benchmark::State& state) {
  Emulation e(false);
  const pid_t tid = e.Laeuft() ? ThreadNamens("Steuerung S1R1") : 0;
  if (tid == 0) {
    state.SkipWithError("no emulation thread");
    return;
  }
  MessLeerlauf(state, tid);
}
BENCHMARK(LeerlaufCpu)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// The reference: a thread that only polls a listening socket, 50 ms a wait.
void LeerlaufCpuReferenz(benchmark::State& state) {
  int port = 0;
  const int l = testnetz::OeffneZuhoerer(port);
  std::atomic<bool> lauf{true};
  std::atomic<pid_t> tid{0};
  std::thread t([&] {
    tid = ::gettid();
    while (lauf) {
      pollfd p{l, POLLIN, 0};
      ::poll(&p, 1, 50);
    }
  });
  while (tid == 0) std::this_thread::yield();
  MessLeerlauf(state, tid);
  lauf = false;
  t.join();
  ::close(l);
}
BENCHMARK(LeerlaufCpuReferenz)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
