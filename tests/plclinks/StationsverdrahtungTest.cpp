#include "LinkTestbasis.h"
#include "plclinks/Stationsverdrahtung.h"

namespace {

Signalkennung Punkt(int station, int index) { return BildeKennung(SignalartStationsIO, station, index); }

void Draht(Signalkennung a, Signalkennung b) {
  Verbindungsliste[Anwendungsdaten.Verbindungsanzahl].KennungA = a;
  Verbindungsliste[Anwendungsdaten.Verbindungsanzahl].KennungB = b;
  ++Anwendungsdaten.Verbindungsanzahl;
}

}  // namespace

class Verdrahtung : public LinkTest {
 protected:
  void SetUp() override {
    LinkTest::SetUp();
    // Type 1: 4 DI bytes, 4 DO bytes, 4 AI, 2 AO.
    Stationen(3, "SoftSPS", 1);
  }
  // Layout of type 1: DI bits 0..31, DO bits 32..63, AI 64..67, AO 68..69, AS-i from 70.
  static constexpr int DO = 32, AI = 64, AO = 68, ASiE = 70;
};

TEST_F(Verdrahtung, OutputBitFollowsIntoAnotherStationsInput) {
  Draht(Punkt(1, DO + 3), Punkt(2, 5));
  Stationstabelle[1].BildDA[0] = 0x08;
  UebertrageStationsverdrahtung();
  EXPECT_EQ(Stationstabelle[2].BildDE[0], 0x20);
  Stationstabelle[1].BildDA[0] = 0x00;
  UebertrageStationsverdrahtung();
  EXPECT_EQ(Stationstabelle[2].BildDE[0], 0x00);
}

TEST_F(Verdrahtung, EitherEndMayBeTheOutput) {
  Draht(Punkt(0, 9), Punkt(1, DO + 8 + 1));  // input bit 1 of byte 1 <- output byte 1 bit 1
  Stationstabelle[1].BildDA[1] = 0x02;
  Stationstabelle[0].BildDE[1] = 0x80;
  UebertrageStationsverdrahtung();
  EXPECT_EQ(Stationstabelle[0].BildDE[1], 0x82);
}

TEST_F(Verdrahtung, AnalogValuesPassAtSinglePrecision) {
  Draht(Punkt(0, AO + 1), Punkt(2, AI + 3));
  Stationstabelle[0].WertAA[1] = 1.1;
  UebertrageStationsverdrahtung();
  EXPECT_EQ(Stationstabelle[2].WertAE[3], static_cast<double>(1.1f));
  EXPECT_NE(Stationstabelle[2].WertAE[3], 1.1);
}

TEST_F(Verdrahtung, ASiOutputNibbleBitGoesToAnASiInputBit) {
  for (int s = 0; s < 3; ++s) {
    Stationstabelle[s].ASI_Enabled = 1;
    Stationstabelle[s].ASI_Knoten = 2;
  }
  // AS-i inputs 70..77, outputs 78..85.
  const int F = ASiE + 8;
  Draht(Punkt(0, F + 4 + 2), Punkt(1, ASiE + 1));  // slave byte 1 output bit 2 -> slave byte 0 input bit 1
  Stationstabelle[0].ASiSlaves[1] = 0x40;
  UebertrageStationsverdrahtung();
  EXPECT_EQ(Stationstabelle[1].ASiSlaves[0], 0x02);
  EXPECT_TRUE(IstDigitalAusgang(Punkt(0, F)));
  EXPECT_FALSE(IstDigitalAusgang(Punkt(0, F + 8)));  // past the last slave
}

TEST_F(Verdrahtung, WiresThatCarryNothingAreLeftAlone) {
  Stationstabelle[0].BildDE[0] = 0x11;
  Stationstabelle[1].BildDE[0] = 0x22;
  Stationstabelle[2].WertAE[0] = 4.0;
  Stationstabelle[0].BildDA[0] = 0xFF;
  Stationstabelle[0].WertAA[0] = 7.0;
  const Signalkennung faelle[][2] = {
      {Punkt(0, 0), Punkt(1, 0)},                          // two inputs
      {BildeKennung(SignalartListe, 0, DO), Punkt(1, 0)},  // a property signal
      {Punkt(0, DO), BildeKennung(SignalartListe, 1, 0)},
      {Punkt(0, DO), Punkt(2, AI)},      // digital output into an analog input
      {Punkt(0, AO), Punkt(1, 0)},       // analog output into a digital input
      {Punkt(0, DO), Punkt(0, DO + 1)},  // output to output
      {Punkt(0, DO), Punkt(5, 0)},       // station outside the project
      {Punkt(0, DO), Punkt(1, 200)},     // index outside the layout
      {Punkt(0, 300), Punkt(1, 0)},
      {KeineKennung, Punkt(1, 0)},
  };
  for (const auto& f : faelle) Draht(f[0], f[1]);
  UebertrageStationsverdrahtung();
  EXPECT_EQ(Stationstabelle[0].BildDE[0], 0x11);
  EXPECT_EQ(Stationstabelle[1].BildDE[0], 0x22);
  EXPECT_EQ(Stationstabelle[2].WertAE[0], 4.0);
  EXPECT_EQ(Stationstabelle[0].BildDA[0], 0xFF);
  EXPECT_EQ(Stationstabelle[5].BildDE[0], 0);
}

TEST_F(Verdrahtung, KeysAreCheckedAgainstTheirOwnStationsLayout) {
  // Station 2 becomes type 10: 4 DI, 4 DO, no analog; index 64 is past its layout.
  UebertrageStationsverdrahtung();
  UebernehmeInterfacetypInStation(2, 2);  // 1 DI byte, 1 DO byte
  Draht(Punkt(0, DO), Punkt(2, 9));       // input bit 9 does not exist on station 2
  Stationstabelle[0].BildDA[0] = 1;
  UebertrageStationsverdrahtung();
  EXPECT_EQ(Stationstabelle[2].BildDE[1], 0);
  EXPECT_FALSE(IstDigitalEingang(Punkt(2, 9)));
  EXPECT_TRUE(IstDigitalAusgang(Punkt(2, 8)));
  EXPECT_FALSE(IstAnalogAusgang(Punkt(2, 16)));
  EXPECT_EQ(LeseAusgangswert(Punkt(2, 16)), 0.0f);
}

TEST_F(Verdrahtung, PassWalksWiresInOrder) {
  // A chain: station 0's output drives station 1's input, while station 1's
  // output already carries its value; both hops happen in one pass.
  Draht(Punkt(0, DO), Punkt(1, 0));
  Draht(Punkt(1, DO), Punkt(2, 0));
  Stationstabelle[0].BildDA[0] = 1;
  Stationstabelle[1].BildDA[0] = 1;
  UebertrageStationsverdrahtung();
  EXPECT_EQ(Stationstabelle[1].BildDE[0], 1);
  EXPECT_EQ(Stationstabelle[2].BildDE[0], 1);
}
