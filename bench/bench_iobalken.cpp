// The I/O monitor bars at their largest: the per-tick refresh of 16 visible
// bars of type "Tirrabel V4.0" with 16 AS-i slaves (write back, exchange,
// re-read, redraw), and the hardware pass over 16 stations on fake EZ-USB
// modules. Reference in the same run: the model's refresh alone.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "model/Globals.h"
#include "platform/text/CNumbers.h"
#include "platform/usb/EzUsbPort.h"
#include "plclinks/Hardwareaustausch.h"
#include "plclinks/Interfaceanzeige.h"
#include "plclinks/Interfacetypen.h"
#include "plclinks/ui/InterfaceDlg.h"

namespace {

// Three benchmarks work on the global station tables, which this function resets and fills with
// MaxStationen stations of one interface type and mode before each timed loop. The first calls the
// display model directly, the second goes through real dialog windows and AktualisiereInterfaces,
// and the third times TauscheInterfaces against a fake bus and fake bar visibility. Since the
// tables are shared, the benchmarks depend on this setup running first. The QApplication in main
// must exist before the dialogs are created.
void Grossstationen(int typ, int modus) {
  ResetGlobals();
  Anwendungsdaten.Interfacetypanzahl = FuelleInterfacetabelle(Anwendungsdaten.Interfacetabelle);
  Anwendungsdaten.Stationsanzahl = MaxStationen;
  for (int s = 0; s < MaxStationen; ++s) {
    BereiteNeueStationVor(s);
    UebernehmeInterfacetypInStation(s, typ);
    Stationsdaten& st = Stationstabelle[s];
    st.Stationsmodus = modus;
    st.Stationname = text::FormatC("S%d: Anlage", s + 1);
    // Type 12 alone gets its AS-i slaves enabled; type-9 stations carry the same node count and
    // address with them switched off.
    st.ASI_Enabled = typ == 12;
    st.ASI_Knoten = 16;
    st.ASI_Adresse = 100;
  }
}

void BM_Anzeigemodell16(benchmark::State& state) {
  Grossstationen(12, 2);
  std::vector<Interfaceanzeige> balken;
  for (int s = 0; s < MaxStationen; ++s) {
    balken.emplace_back(s);
    balken.back().LeseStationsdaten();
    balken.back().ErzeugeLayout(false, true);
  }
  int takt = 0;
  for (auto _ : state) {
    for (Interfaceanzeige& b : balken) {
      // The counter runs on across the bars, so station 0 gets 1, then 17 with 16 stations, and
      // its byte differs from the previous iteration's.
      Stationstabelle[b.Station()].BildDE[0] = static_cast<std::uint8_t>(++takt);
      b.SchreibeStationsdaten(false, true);
      b.LeseStationsdaten();
      b.AktualisiereAnzeige(true);
    }
  }
  state.SetLabel("16 bars, model only");
}
BENCHMARK(BM_Anzeigemodell16)->Unit(benchmark::kMillisecond);

void BM_Balkentakt16(benchmark::State& state) {
  Grossstationen(12, 2);
  std::vector<std::unique_ptr<CInterfaceDlg>> balken;
  for (int s = 0; s < MaxStationen; ++s) {
    // Widgets can be neither copied nor moved, so the vector holds pointers and may grow freely.
    balken.push_back(std::make_unique<CInterfaceDlg>(s));
    balken.back()->resize(balken.back()->minimumSize());
    balken.back()->show();
  }
  InstalliereIOMonitorbalken();
  // Handles the pending show and first paint events here, so the first timed tick does not pay for
  // them.
  QApplication::processEvents();
  int takt = 0;
  for (auto _ : state) {
    // Every input byte and analog value of every station changes: the worst tick.
    ++takt;
    for (int s = 0; s < MaxStationen; ++s) {
      Stationsdaten& st = Stationstabelle[s];
      for (int i = 0; i < MaxDigitalBytes; ++i) st.BildDE[i] = static_cast<std::uint8_t>(takt + i);
      for (int k = 0; k < MaxAnalogKanaele; ++k) st.WertAE[k] = (takt + k) % 10;
    }
    AktualisiereInterfaces();
    // The bars repaint what changed, as the event loop does after the pump.
    QApplication::processEvents();
  }
  hardware::Zuruecksetzen();
  state.SetLabel("16 visible bars: write back, exchange, re-read, redraw");
}
BENCHMARK(BM_Balkentakt16)->Unit(benchmark::kMillisecond);

class SchnellerBus : public EzUsbBus {
 public:
  class Port : public EzUsbPort {
   public:
    explicit Port(int n) : m_n(n) {}
    // Zero-fills the buffer; a search read also sets byte 15 to the port number plus one, so port
    // 0 reports 1. Such a read needs a buffer of at least 16 bytes.
    int LeseVendor(std::uint16_t adresse, std::uint8_t* p, int n) override {
      std::memset(p, 0, static_cast<std::size_t>(n));
      if (adresse == EzUsbSuchAdresse) {
        p[11] = 9;
        p[15] = static_cast<std::uint8_t>(m_n + 1);
      }
      return adresse == EzUsbSuchAdresse ? EzUsbSuchantwort : n;
    }
    bool Lade(std::uint16_t, const std::uint8_t*, int) override { return true; }

   private:
    int m_n;
  };
  std::unique_ptr<EzUsbPort> Oeffne(int n) override { return n < MaxStationen ? std::make_unique<Port>(n) : nullptr; }
};

class AlleSichtbar : public IOMonitorbalken {
 public:
  bool Sichtbar(int) override { return true; }
};

void BM_Hardwarepass16(benchmark::State& state) {
  Grossstationen(9, 1);
  SchnellerBus bus;
  AlleSichtbar sichtbar;
  hardware::SetzeBus(&bus);
  hardware::SetzeBalken(&sichtbar);
  // The search must follow SetzeBus to find the fake devices, and the assignment follows the
  // search. Both stay outside the timed loop.
  SucheEZUSBGeraete();
  OrdneInterfacesZu(false);
  for (auto _ : state) TauscheInterfaces();
  // Runs while bus and sichtbar still exist, as both are locals handed over by address.
  hardware::Zuruecksetzen();
  state.SetLabel("16 type-9 stations on fake devices");
}
BENCHMARK(BM_Hardwarepass16)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // Must precede the QApplication, which picks its platform on construction; a value already set
  // by the user is kept.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication qapp(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
