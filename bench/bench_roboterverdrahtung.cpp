// One frame of the robots' wiring exchange: a station with eight robots of
// twelve double-word groups each way (6,144 bits) and 8,192 wires.

#include <benchmark/benchmark.h>

#include "model/Globals.h"
#include "model/Signals.h"
#include "robotops/RobotService.h"

namespace {

void Aufbau() {
  ResetGlobals();
  Anwendungsdaten.Stationsanzahl = 1;
  Stationsdaten& st = Stationstabelle[0];
  st.AnzahlDE = 12;
  st.AnzahlDA = 12;
  Roboterbestand& b = Robotertabelle[0];
  b.Roboteranzahl = 8;
  int schluessel = 0;
  for (int r = 0; r < 8; ++r) {
    Roboterdaten& d = b.Roboter[r];
    d.Station = 0;
    d.TypDigiIn = d.TypDigiOut = 2;
    d.AnzahlDigiIn = d.AnzahlDigiOut = 12;
    for (int i = 0; i < 384; ++i) {
      d.SignaleDigiIn[i] = BildeKennung(SignalartListe, 0, schluessel++);
      d.SignaleDigiOut[i] = BildeKennung(SignalartListe, 0, schluessel++);
    }
  }
  // Each robot bit wired to a PLC bit, the rest robot to robot.
  int n = 0;
  for (int r = 0; r < 8 && n < MaxVerbindungen; ++r)
    for (int i = 0; i < 384 && n < MaxVerbindungen; ++i) {
      Roboterdaten& d = b.Roboter[r];
      Verbindungsliste[n++] = {d.SignaleDigiIn[i], BildeKennung(SignalartStationsIO, 0, 96 + i % 96), 0};
      Verbindungsliste[n++] = {d.SignaleDigiOut[i], BildeKennung(SignalartStationsIO, 0, i % 96), 0};
    }
  for (; n < MaxVerbindungen; ++n)
    Verbindungsliste[n] = {BildeKennung(SignalartListe, 0, 4000), BildeKennung(SignalartStationsIO, 0, 1), 0};
  Anwendungsdaten.Verbindungsanzahl = MaxVerbindungen;
}

void BM_Verdrahtungsbild(benchmark::State& state) {
  Aufbau();
  std::uint32_t takt = 0;
  for (auto _ : state) {
    Stationstabelle[0].BildDA[takt % 12] ^= 1;
    Robotertabelle[0].Roboter[takt % 8].DigiOut[takt % 12] ^= 1u << (takt % 32);
    ++takt;
    RobotService::VerfahreRoboter();
    benchmark::DoNotOptimize(Robotertabelle[0].Roboter[0].DigiIn[0]);
  }
  ResetGlobals();
}
BENCHMARK(BM_Verdrahtungsbild)->Unit(benchmark::kMicrosecond);

// Reference: the same partners found by a scan of the wiring list per bit.
void BM_ListensucheJeBit(benchmark::State& state) {
  Aufbau();
  for (auto _ : state) {
    int summe = 0;
    for (int r = 0; r < 8; ++r)
      for (int i = 0; i < 384; ++i) {
        summe += ErmittlePartner(Robotertabelle[0].Roboter[r].SignaleDigiIn[i]) != KeineKennung;
        summe += ErmittlePartner(Robotertabelle[0].Roboter[r].SignaleDigiOut[i]) != KeineKennung;
      }
    benchmark::DoNotOptimize(summe);
  }
  ResetGlobals();
}
BENCHMARK(BM_ListensucheJeBit)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
