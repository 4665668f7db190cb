#include <cmath>
#include <limits>

#include "LinkTestbasis.h"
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
