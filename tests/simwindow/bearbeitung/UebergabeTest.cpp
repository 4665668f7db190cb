// The simulation step hands parts that lie on a sink to the partner source
// in another station through the editing's copy.
#include <gmock/gmock.h>

#include "BearbeitungSupport.h"
#include "model/ElementRelations.h"
#include "model/Modellschleifen.h"
#include "scene3d/MeshBuilder.h"
#include "simulation/Stationssimulation.h"
#include "simwindow/Elementkopie.h"

namespace bearbeitungstest {
namespace {

class Uebergabe : public Bearbeitung {
 protected:
  void SetUp() override {
    Bearbeitung::SetUp();
    // A second sink with its own part; the first sink holds Werkstueck.
    Stationsdaten& st = Stationstabelle[0];
    st.Koerperanzahl = kKoerper + 2;
    Quader(0, kKoerper, "Platte 2", 200, 20, 200, 600, 10, -600);
    Quader(0, kKoerper + 1, "Teil 2", 60, 60, 60, 600, 50, -600);
    Koerper(0, kKoerper + 1)->Flags = FlagFrei;
    st.Komponentenanzahl = kKomponenten + 1;
    Komponente(0, kKomponenten, "Senke 2", {KoerperVerweis(kKoerper)});
    Eigenschaft& s2 = NeueEigenschaft(0, KomponentenVerweis(kKomponenten), KategorieQuelleSenke, ArtSenke);
    s2.NegGrenzeGesetzt = BildeStationselementverweis(1, kQuelle);
    s2.PosGrenzeGesetzt = kKoerper + 1;
    Koerperdaten& w = *Koerper(0, kWerkstueck);
    w.Position[0] = 0, w.Position[1] = 50, w.Position[2] = -600;
    ::Komponente(0, 2)->Eigenschaften[0].PosGrenzeGesetzt = kWerkstueck;
    for (int k : {kKoerper, kKoerper + 1}) ASSERT_EQ(CreatePartMesh(0, k), S_OK);
    Weltlagen(0);
    Simulation(0).Stationswechsel = [](int station, Elementverweis teil, Stationselementverweis partner) {
      Szenenbearbeitung* b = BearbeitungVon(station);
      return b != nullptr ? UebergibTeil(*b, teil, StationAusVerweis(partner)) : KeinVerweis;
    };
  }
  void TearDown() override {
    Simulation(0).Stationswechsel = nullptr;
    Bearbeitung::TearDown();
  }
  int Finde(int station, const char* name) {
    for (int k = 0; k < Koerperzahl(Stationstabelle[station]); ++k)
      if (std::string(Stationstabelle[station].Koerperliste[k].Name) == name) return k;
    return -1;
  }
};

TEST_F(Uebergabe, TwoPartsOnTwoSinksInOneFrameBothArriveWithTheirOwnNames) {
  for (int i = 0; i < 3; ++i) Simulation(0).AktualisiereSimulation();
  EXPECT_LT(Finde(0, "Werkstueck"), 0);
  EXPECT_LT(Finde(0, "Teil 2"), 0);
  EXPECT_GE(Finde(1, "Werkstueck"), 0);
  EXPECT_GE(Finde(1, "Teil 2"), 0);
  EXPECT_EQ(Stationstabelle[1].Koerperanzahl, 3);
  // Nothing else left station 1.
  EXPECT_EQ(Stationstabelle[0].Koerperanzahl, kKoerper);
  EXPECT_GE(Finde(0, "Platte 2"), 0);
  // The parts lie on the source and the sinks hold none.
  const int teil = Finde(1, "Teil 2");
  EXPECT_EQ(Stationstabelle[1].Koerperliste[teil].Basis, kQuelle);
  EXPECT_EQ(::Komponente(0, 2)->Eigenschaften[0].PosGrenzeGesetzt, KeinVerweis);
}

}  // namespace
}  // namespace bearbeitungstest
