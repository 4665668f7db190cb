// A recorded run: 200 frames of the full station (4096 bodies, 512 wired
// properties) and of the pushing station must leave every body, property
// and input bit exactly as the recording has them. The recorded figure is a
// hash of those bytes after every frame, so any change of a single bit in
// any frame shows.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/services/TestServices.h"
#include "simulation/support/Grossstation.h"

namespace {

struct Streuwert {
  std::uint64_t h = 1469598103934665603ull;
  void Bytes(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  // The bytes from the member a up to (not including) the address b.
  template <class A>
  void Bereich(const A& a, const void* b) {
    const auto* von = reinterpret_cast<const unsigned char*>(&a);
    Bytes(von, static_cast<std::size_t>(static_cast<const unsigned char*>(b) - von));
  }
};

std::uint64_t Stationsstand(std::uint64_t bisher) {
  Streuwert w;
  w.h = bisher;
  const Stationsdaten& s = Stationstabelle[0];
  for (int i = 0; i < s.Koerperanzahl; ++i) {
    const Koerperdaten& k = s.Koerperliste[i];
    w.Bereich(k.Index, &k.Simulationsbewegt + 1);
    w.Bereich(k.Weltachsen, &k.Eigenschaftsanzahl + 1);
    for (int j = 0; j < k.Render.Welteckpunktanzahl; ++j) w.Bytes(&k.Render.Welteckpunkte[j], sizeof(D3DXVECTOR3));
    // The numbers of each property (the texts before them may be padded).
    for (int j = 0; j < k.Eigenschaftsanzahl; ++j) w.Bereich(k.Eigenschaften[j].Kategorie, &k.Eigenschaften[j] + 1);
  }
  w.Bytes(s.BildDE, sizeof s.BildDE);
  return w.h;
}

struct Lauf {
  const char* Name;
  void (*Baue)();
  std::uint64_t Aufgezeichnet;
};

class Stationslauf : public ::testing::TestWithParam<Lauf> {
 protected:
  RecordingMessageBoxes boxen;
  ScopedService<IMessageBoxService> boxenDienst{&boxen};
  void TearDown() override {
    SetzeSimulationenZurueck();
    ResetGlobals();
  }
};

TEST_P(Stationslauf, ZweihundertBilderWieAufgezeichnet) {
  SetzeSimulationenZurueck();
  GetParam().Baue();
  Stationssimulation& sim = Simulation(0);
  std::uint64_t stand = Stationsstand(0);
  for (int bild = 0; bild < 200; ++bild) {
    SetzeTaktausgaenge(bild);
    sim.AktualisiereSimulation();
    stand = Stationsstand(stand);
  }
  std::printf("%s: 0x%016llxull\n", GetParam().Name, static_cast<unsigned long long>(stand));
  EXPECT_EQ(stand, GetParam().Aufgezeichnet);
}

// The parts in front of the pushers rest on the floor: sliding along it,
// they are pushed while the pushers go out.
TEST_F(Stationslauf, SchieberSchiebenIhreTeileUeberDenBoden) {
  SetzeSimulationenZurueck();
  BaueSchiebestation();
  const Stationsdaten& s = Stationstabelle[0];
  std::vector<int> vorSchiebern;
  // The first 64 free bodies are those in front of a pusher.
  for (int i = 0; i < s.Koerperanzahl && vorSchiebern.size() < 64; ++i)
    if (s.Koerperliste[i].Flags & FlagFrei) vorSchiebern.push_back(i);
  ASSERT_EQ(vorSchiebern.size(), 64u);
  Stationssimulation& sim = Simulation(0);
  for (int bild = 30; bild < 60; ++bild) {
    SetzeTaktausgaenge(bild);
    sim.AktualisiereSimulation();
  }
  int geschoben = 0;
  for (const int i : vorSchiebern) geschoben += s.Koerperliste[i].Versatz[0] > 0.0f ? 1 : 0;
  EXPECT_GE(geschoben, 32);
}

INSTANTIATE_TEST_SUITE_P(Aufzeichnung, Stationslauf,
                         ::testing::Values(Lauf{"Raster", [] { BaueGrossstation(4096); }, 0xecb556b61b25de04ull},
                                           Lauf{"Schieben", [] { BaueSchiebestation(); }, 0xc1a829f5b26439b6ull}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
