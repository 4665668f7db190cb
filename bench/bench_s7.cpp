// Round trips of the S7 link against the loopback controller: a small read,
// one station's exchange in each layout, and 16 stations of the largest
// layout. Goal: at least 5,000 round trips per second, all 16 stations under
// 10 ms. The reference is a bare TCP round trip of the same size on the same
// loopback interface, so the ratio shows what the protocol costs.

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "model/Globals.h"
#include "platform/s7/Ips7.h"
#include "platform/s7/S7Client.h"
#include "platform/s7/support/LoopbackS7Server.h"
#include "plclinks/Ethernetlink.h"
#include "plclinks/Linksteuerung.h"
#include "project/Projektdatei.h"

namespace {

void KleinesLesen(benchmark::State& state) {
  s7test::LoopbackS7Server server;
  s7::S7Client c;
  s7::Ziel z;
  z.ip = "127.0.0.1";
  z.port = server.Port();
  if (c.Verbinde(z) != s7::kOk) {
    state.SkipWithError("no connection");
    return;
  }
  std::uint8_t b[4];
  for (auto _ : state) benchmark::DoNotOptimize(c.Lese(s7::Bereich::Ausgaenge, 0, 0, 4, b));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(KleinesLesen)->UseRealTime();

// The reference: 31 bytes out, 25 back over plain TCP on the loopback.
void TcpReferenz(benchmark::State& state) {
  const int l = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(l, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::listen(l, 1);
  socklen_t len = sizeof a;
  ::getsockname(l, reinterpret_cast<sockaddr*>(&a), &len);
  std::thread echo([l] {
    const int s = ::accept(l, nullptr, nullptr);
    const int eins = 1;
    ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &eins, sizeof eins);
    char b[31];
    while (::recv(s, b, sizeof b, MSG_WAITALL) == static_cast<ssize_t>(sizeof b)) ::send(s, b, 25, MSG_NOSIGNAL);
    ::close(s);
  });
  const int c = ::socket(AF_INET, SOCK_STREAM, 0);
  ::connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a);
  const int eins = 1;
  ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &eins, sizeof eins);
  char b[31] = {};
  for (auto _ : state) {
    ::send(c, b, sizeof b, MSG_NOSIGNAL);
    benchmark::DoNotOptimize(::recv(c, b, 25, MSG_WAITALL));
  }
  ::close(c);
  echo.join();
  ::close(l);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(TcpReferenz)->UseRealTime();

// n stations of the largest layout (12 bytes each way, 8 analog inputs,
// 4 analog outputs, AS-i with 16 slaves) at addresses of their own.
void BaueStationen(int n, int virtuell) {
  ResetGlobals();
  Anwendungsdaten.Interfacetypanzahl = FuelleInterfacetabelle(Anwendungsdaten.Interfacetabelle);
  Anwendungsdaten.Stationsanzahl = n;
  Anwendungsdaten.Zustandsflags[Zustand::Laeuft] = 1;
  projekt::ProjektLinks = projekt::Linkeinstellungen();
  projekt::ProjektLinks.Ethernet.IP = "127.0.0.1";
  projekt::ProjektLinks.Ethernet.Virtuell = virtuell;
  for (int s = 0; s < n; ++s) {
    BereiteNeueStationVor(s);
    UebernehmeInterfacetypInStation(s, 12);
    Stationsdaten& st = Stationstabelle[s];
    st.SimulationName = LinkEthernet;
    const int basis = 48 * s;
    for (int i = 0; i < 12; ++i) {
      st.AdrDigiIn[i] = basis + i;
      st.AdrDigiOut[i] = basis + i;
    }
    for (int i = 0; i < 8; ++i) st.AdrAnaIn[i] = basis + 12 + 2 * i;
    for (int i = 0; i < 4; ++i) st.AdrAnaOut[i] = basis + 12 + 2 * i;
    st.ASI_Enabled = 1;
    st.ASI_Knoten = 16;
    st.ASI_Adresse = basis + 30;
  }
}

void Austausch(benchmark::State& state, int stationen, int virtuell) {
  s7test::LoopbackS7Server server;
  Ips7Client bib(server.Port());
  BaueStationen(stationen, virtuell);
  TheEthernetlink().SetzeBibliothek(&bib);
  if (!TheEthernetlink().StarteEthernet(0)) {
    state.SkipWithError("no connection");
    return;
  }
  server.LeereProtokoll();
  for (auto _ : state) {
    if (virtuell)
      TheEthernetlink().TauscheEthernetDirekt();
    else
      TheEthernetlink().TauscheEthernetDb();
  }
  const auto anfragen = server.Protokoll().size();
  state.counters["Anfragen"] = benchmark::Counter(static_cast<double>(anfragen), benchmark::Counter::kIsRate);
  state.counters["AnfragenJeTausch"] = static_cast<double>(anfragen) / static_cast<double>(state.iterations());
  TheEthernetlink().StoppeEthernet();
  SetzeLinksZurueck();
  ResetGlobals();
}

void StationDirekt(benchmark::State& state) { Austausch(state, 1, 1); }
void StationDb(benchmark::State& state) { Austausch(state, 1, 0); }
void SechzehnStationenDirekt(benchmark::State& state) { Austausch(state, 16, 1); }
void SechzehnStationenDb(benchmark::State& state) { Austausch(state, 16, 0); }
BENCHMARK(StationDirekt)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(StationDb)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(SechzehnStationenDirekt)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SechzehnStationenDb)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
