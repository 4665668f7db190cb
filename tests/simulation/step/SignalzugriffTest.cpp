// The wired signal access: bit positions, wire order, AS-i and robot signals.

#include "Szene.h"

namespace {

// ---- wired signal access -------------------------------------------------------------------------
class Verdrahtung : public Szene {
 protected:
  // Wires are appended in call order. The tests rely on that order, both for which wire wins and
  // for their index in Verbindungsliste.
  void Draht(Signalkennung a, Signalkennung b, int typ = 0) {
    Verbindung v;
    v.KennungA = a;
    v.KennungB = b;
    v.Typ = typ;
    ASSERT_TRUE(FuegeVerbindungHinzu(v));
  }
  // The index runs through the station's blocks one after another: digital inputs, digital
  // outputs, analog inputs, analog outputs, then the AS-i inputs and outputs.
  static Signalkennung Io(int i) { return BildeKennung(SignalartStationsIO, 0, i); }
  static Signalkennung Sig(int i) { return BildeKennung(SignalartListe, 0, i); }
};

TEST_F(Verdrahtung, BitlageNachAufteilung) {
  // Two input bytes take 0 to 15, so 19 is output bit 3 (0x08) and 13 is bit 5 of input byte 1
  // (0x20).
  St().AnzahlDE = 2;
  St().AnzahlDA = 1;
  Draht(Sig(1), Io(19));
  Draht(Io(13), Sig(2));
  St().BildDA[0] = 0x08;
  EXPECT_EQ(LeseDigitalAusgang(Sig(1)), 1);
  St().BildDA[0] = 0xF7;
  EXPECT_EQ(LeseDigitalAusgang(Sig(1)), 0);
  // The 5 acts as a plain "on": it sets the one wired bit and is not copied in as a bit pattern.
  SchreibeDigitalEingang(Sig(2), 5);
  EXPECT_EQ(St().BildDE[1], 0x20);
  SchreibeDigitalEingang(Sig(2), 0);
  EXPECT_EQ(St().BildDE[1], 0x00);
}

TEST_F(Verdrahtung, FruehererDrahtEntscheidet) {
  Draht(Io(16), Sig(3));
  Draht(Sig(3), Io(17));
  // Output bit 1 belongs to the second wire, so set alone it must not reach the signal. Sig(3)
  // sits at a different end of each wire: the order in the list decides, not the end.
  St().BildDA[0] = 0x02;
  EXPECT_EQ(LeseDigitalAusgang(Sig(3)), 0);
  St().BildDA[0] = 0x01;
  EXPECT_EQ(LeseDigitalAusgang(Sig(3)), 1);
}

TEST_F(Verdrahtung, ASiBloecke) {
  St().AnzahlDE = 1;
  St().AnzahlDA = 1;
  St().AnzahlAE = 2;
  St().AnzahlAA = 2;
  St().ASI_Enabled = 1;
  // 8 + 8 digital bits and 2 + 2 analog values put the AS-i blocks at 20. Three nodes of four bits
  // each take 20 to 31 for inputs and 32 to 43 for outputs. A slave's byte holds inputs in its low
  // four bits and outputs in the high four: 27 is slave 1, bit 3 (0x08), and 43 is slave 2, bit 7
  // (0x80).
  St().ASI_Knoten = 3;
  Draht(Sig(1), Io(20), VerbindungstypASi);
  Draht(Sig(2), Io(27), VerbindungstypASi);
  Draht(Sig(3), Io(32), VerbindungstypASi);
  Draht(Sig(4), Io(43), VerbindungstypASi);
  SchreibeDigitalEingang(Sig(1), 1);
  SchreibeDigitalEingang(Sig(2), 1);
  EXPECT_EQ(St().ASiSlaves[0], 0x01);
  EXPECT_EQ(St().ASiSlaves[1], 0x08);
  St().ASiSlaves[0] = 0x10;
  St().ASiSlaves[2] = 0x80;
  EXPECT_EQ(LeseDigitalAusgang(Sig(3)), 1);
  EXPECT_EQ(LeseDigitalAusgang(Sig(4)), 1);
  // Written to an AS-i output or read from an AS-i input: nothing.
  SchreibeDigitalEingang(Sig(3), 1);
  EXPECT_EQ(St().ASiSlaves[0], 0x10);
  EXPECT_EQ(LeseDigitalAusgang(Sig(1)), 0);
}

TEST_F(Verdrahtung, FalscheRichtungenUndUnverdrahtet) {
  Draht(Sig(1), Io(3));   // an input bit
  Draht(Sig(2), Io(18));  // an output bit
  Draht(Sig(3), Io(33));  // analog input 1
  Draht(Sig(4), Io(35));  // analog output 1
  Draht(Sig(5), Sig(6));  // two list signals
  Draht(Sig(7), KeineKennung);
  // The wired input bit is on, so a read that ignored the direction would return 1.
  St().BildDE[0] = 0x08;
  EXPECT_EQ(LeseDigitalAusgang(Sig(1)), 0);
  SchreibeDigitalEingang(Sig(2), 1);
  EXPECT_EQ(St().BildDA[0], 0x00);
  SchreibeAnalogEingang(Sig(4), 7.5f);
  EXPECT_EQ(St().WertAE[1], 0.0);
  SchreibeAnalogEingang(Sig(3), 7.5f);
  EXPECT_EQ(St().WertAE[1], 7.5);
  SchreibeAnalogEingang(Sig(5), 1.0f);
  SchreibeAnalogEingang(Sig(99), 1.0f);
  EXPECT_EQ(LeseDigitalAusgang(Sig(7)), 0);
  EXPECT_EQ(LeseDigitalAusgang(Sig(99)), 0);
  EXPECT_EQ(LeseDigitalAusgang(KeineKennung), 0);
}

TEST_F(Verdrahtung, RoboterSignaleUndDrahtwert) {
  Draht(Sig(1), Sig(10));
  Draht(Sig(2), Sig(11));
  int gelesen = 0;
  std::vector<int> gesetzt;
  RoboterSignale r;
  r.LeseAusgang = [&](int, Signalkennung k, int& gefunden) {
    ++gelesen;
    // The callback is given the far end of the wire, Sig(10), not the signal asked for. Reporting
    // it as not found voids the returned 1, as the later read of 0 shows.
    gefunden = k == Sig(10) ? 0 : 1;
    return 1;
  };
  r.SetzeEingang = [&](int, Signalkennung, int w, int& gefunden) {
    gesetzt.push_back(w);
    gefunden = 1;
  };
  SetzeRoboterSignale(r);
  // No robot carries it: the value stored in the wire.
  Verbindungsliste[0].Wert = 1;
  EXPECT_EQ(LeseDigitalAusgang(Sig(1)), 1);
  Verbindungsliste[0].Wert = 0;
  EXPECT_EQ(LeseDigitalAusgang(Sig(1)), 0);
  SchreibeDigitalEingang(Sig(2), 1);
  EXPECT_EQ(gesetzt, std::vector<int>{1});
  // The wire stores the value even though the robot has taken it.
  EXPECT_EQ(Verbindungsliste[1].Wert, 1);
  EXPECT_EQ(gelesen, 2);
}

}  // namespace
