#include <cmath>
#include <limits>

#include "LinkTestbasis.h"
#include "model/Meldung.h"
#include "plclinks/Stationsparameter.h"

using Stationsparameterkopie = LinkTest;

// An analog preset within the row's range, both ends included, is stored;
// outside it (or not a number) nothing changes.
TEST_F(Stationsparameterkopie, AnalogPresetsKeepToTheTypesRange) {
  Stationen(1);
  Stationsparameter p;
  p.Lade(0);
  const int typ = 3;  // CompuLAB V1.0: 0 .. 5 V
  ASSERT_EQ(Anwendungsdaten.Interfacetabelle.AnalogMax[typ], 5.0);
  ASSERT_EQ(Anwendungsdaten.Interfacetabelle.AnalogMin[typ], 0.0);
  struct Fall {
    double wert;
    bool gespeichert;
  };
  const Fall faelle[] = {{5.0, true},    {0.0, true},     {2.5, true},
                         {5.001, false}, {-0.001, false}, {std::numeric_limits<double>::quiet_NaN(), false}};
  for (const Ioart art : {Ioart::AE, Ioart::AA}) {
    for (const Fall& f : faelle) {
      SCOPED_TRACE(f.wert);
      double& vorbelegung = art == Ioart::AE ? p.Satz[typ].VorbelAE[1] : p.Satz[typ].VorbelAA[1];
      vorbelegung = 1.25;
      EXPECT_EQ(p.SetzeAnalogVorbelegung(typ, art, 1, f.wert), f.gespeichert);
      EXPECT_EQ(vorbelegung, f.gespeichert ? f.wert : 1.25);
    }
  }
  EXPECT_FALSE(p.SetzeAnalogVorbelegung(typ, Ioart::AE, MaxAnalogKanaele, 1.0));
  EXPECT_FALSE(p.SetzeAnalogVorbelegung(MaxInterfacetypen, Ioart::AE, 0, 1.0));
}

namespace {

Signalkennung IO(int station, int index) { return BildeKennung(SignalartStationsIO, station, index); }

void Draht(Signalkennung a, Signalkennung b) {
  Verbindungsliste[Anwendungsdaten.Verbindungsanzahl].KennungA = a;
  Verbindungsliste[Anwendungsdaten.Verbindungsanzahl].KennungB = b;
  ++Anwendungsdaten.Verbindungsanzahl;
}

}  // namespace

// Changing the interface type asks whether the station's wiring goes: Yes
// deletes it, No keeps what the new layout can carry and says how much;
// from "kein Interface" nothing is asked.
TEST_F(Stationsparameterkopie, InterfacewechselFragtNachDerVerdrahtung) {
  struct Fall {
    const char* name;
    int vonTyp, nachTyp;
    int antwort;  // 0: no question expected
    int drahtNachher;
    const char* meldung;
  };
  const Fall faelle[] = {
      {"Ja loescht", 1, 9, Antwort::Ja, 0, nullptr},
      {"Nein uebernimmt was passt", 1, 2, Antwort::Nein, 1, "Es wurden 1 von 2 Verbindungen übernommen !"},
      {"von kein Interface ohne Frage", 0, 2, 0, -1, nullptr},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Stationen(2, "SoftSPS", f.vonTyp);
    Stationstabelle[0].Interfacetext = std::string("I 1: ") + Anwendungsdaten.Interfacetabelle.Name[f.vonTyp];
    Anwendungsdaten.Verbindungsanzahl = 0;
    // Station 1 input bit 0 and, where the old type has them, output bit 8 (byte 1) wired to station 2.
    const StationsIOAufteilung a = ErmittleIOAufteilung(0);
    if (f.vonTyp != 0) {
      Draht(IO(0, a.DigitalEin + 0), IO(1, 40));
      Draht(IO(0, a.DigitalAus + 8), IO(1, 3));
    }
    boxen.Clear();
    if (f.antwort != 0) boxen.Answer(f.antwort);
    Stationsparameter p;
    p.Lade(0);
    p.Uebernehme(f.nachTyp, "Presse", "SoftSPS");
    if (f.antwort == 0) {
      EXPECT_EQ(boxen.Count(), 0u);
      continue;
    }
    ASSERT_GE(boxen.Count(), 1u);
    EXPECT_EQ(boxen.Calls()[0].text,
              "Sie haben das Interface gewechselt!\n\nSoll die Verdrahtung gelöscht werden (empfohlen) ?");
    EXPECT_EQ(Anwendungsdaten.Verbindungsanzahl, f.drahtNachher);
    if (f.meldung != nullptr) {
      ASSERT_EQ(boxen.Count(), 2u);
      EXPECT_EQ(boxen.Calls()[1].text, f.meldung);
    } else {
      EXPECT_EQ(boxen.Count(), 1u);
    }
  }
}
