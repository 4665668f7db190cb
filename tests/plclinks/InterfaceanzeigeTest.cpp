// The I/O monitor bar's model: layout, clicks by mode, auto-repeat, the
// range of typed values, wiring texts and tool tips.
#include <cstring>

#include "LinkTestbasis.h"
#include "plclinks/Interfaceanzeige.h"

namespace {

using Art = Balkenelement::Art;

// Builds bars for station 0 and finds their elements by text or position, so the tests need no
// window. Clicks go through the same Druecke and Loslasse calls at pixel coordinates that a mouse
// would cause.
class Anzeige : public LinkTest {
 protected:
  // Station 0 of type typ in mode modus, read into the bar.
  Interfaceanzeige Bar(int typ, int modus, bool szene = false, bool laeuft = false) {
    // Keeps a larger number, so that tests with a second station can set it up before calling Bar.
    Anwendungsdaten.Stationsanzahl = std::max(Anwendungsdaten.Stationsanzahl, 1);
    BereiteNeueStationVor(0);
    UebernehmeInterfacetypInStation(0, typ);
    Stationsdaten& s = Stationstabelle[0];
    s.Stationsmodus = modus;
    s.Stationname = "S1: Presse";
    std::fill(std::begin(s.BildDE), std::end(s.BildDE), 0);
    std::fill(std::begin(s.BildDA), std::end(s.BildDA), 0);
    // Runs after the defaults of the interface type are in place and before the bar reads the
    // station, so it can override them. It stays set for later Bar calls in the same test.
    if (einrichten) einrichten(s);
    Interfaceanzeige a(0);
    a.LeseStationsdaten();
    a.ErzeugeLayout(szene, laeuft);
    return a;
  }
  // Returns the first match in layout order, which matters for texts that occur twice. The pointer
  // refers into the bar's own elements, so it is good only until the bar is rebuilt or destroyed.
  static const Balkenelement* Text(const Interfaceanzeige& a, const std::string& t) {
    for (const Balkenelement& e : a.Elemente())
      if (e.text == t) return &e;
    return nullptr;
  }
  // n is counted down only for LEDs of the wanted side, because the conditions before it cut the
  // evaluation short. n = 3 thus yields the fourth LED, which belongs to bit 3.
  static const Balkenelement* Led(const Interfaceanzeige& a, bool eingang, int n) {
    for (const Balkenelement& e : a.Elemente())
      if (e.art == Art::Led && e.eingang == eingang && n-- == 0) return &e;
    return nullptr;
  }
  static void Klicke(Interfaceanzeige& a, const Balkenelement* e, bool szene = false, bool laeuft = false) {
    // Leaves only this helper on failure, not the calling test, which carries on.
    ASSERT_NE(e, nullptr);
    const int x = e->x1 + 1, y = e->y1 + 1;
    a.Druecke(x, y, szene, laeuft);
    a.Loslasse(x, y, laeuft);
  }
  std::function<void(Stationsdaten&)> einrichten;
};

TEST_F(Anzeige, LayoutMitAnalogUndASi) {
  einrichten = [](Stationsdaten& s) {
    s.ASI_Enabled = 1;
    s.ASI_Adresse = 10;
    s.ASI_Knoten = 3;
  };
  Interfaceanzeige a = Bar(9, 2);  // 2 DI, 2 DO, 4 AI, 2 AO
  // Two digital rows of 15 pixels plus 70 give 100. The analog heading then lies at 110, the AS-i
  // section at 100 + 7 * 15 = 205 and the status line at 205 + 60 + 45 = 310.
  const int m = 2 * 15 + 70;
  const Balkenelement* ae = Text(a, "Analoge Eingänge:");
  ASSERT_NE(ae, nullptr);
  EXPECT_EQ(ae->y1, m + 10);
  // With AS-i address 10 the high half of byte 10 is reserved, so slave 1 sits at 10L, slave 2 at
  // 11H and slave 3 at 11L.
  ASSERT_NE(Text(a, "K01: PEB 10L"), nullptr);
  ASSERT_NE(Text(a, "K02: PEB 11H"), nullptr);
  ASSERT_NE(Text(a, "K03: PEB 11L"), nullptr);
  ASSERT_NE(Text(a, "Res: PEB 10H"), nullptr);
  ASSERT_NE(Text(a, "PAB 11H:"), nullptr);
  const int asi = m + (4 + 3) * 15;
  EXPECT_EQ(Text(a, "AS-i - Eingänge:")->y1, asi);
  const Balkenelement* status = Text(a, "Status: Online / Modus: Soft-SPS mit Station");
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->y1, asi + 60 + 15 * 3);
}

TEST_F(Anzeige, OhneEingaengeUndOhneASi) {
  Interfaceanzeige a = Bar(2, 2);                                // 1 DI, 1 DO, no analog values
  EXPECT_EQ(Text(a, "- keine Eingänge")->y1, 1 * 15 + 70 + 30);  // only the analog section's
  einrichten = [](Stationsdaten& s) { s.AnzahlDE = 0; };
  Interfaceanzeige b = Bar(2, 2);
  ASSERT_NE(Text(b, "- keine Eingänge"), nullptr);
  // Both the digital and the analog section now show this text. Text() returns the digital one, as
  // it comes first.
  EXPECT_EQ(Text(b, "- keine Eingänge")->y1, 60);
  EXPECT_EQ(Led(b, true, 0), nullptr);
  ASSERT_NE(Text(b, "- kein AS-i - Bus projektiert"), nullptr);
  // Without analog values the AS-i section starts at M + 55.
  EXPECT_EQ(Text(b, "AS-i - Eingänge:")->y1, 1 * 15 + 70 + 55);
  Stationstabelle[0].GeraetFehlt = 1;
  // The bar shows what it has read from the station, so the changed flag has to be read in before
  // the status line is refreshed.
  b.LeseStationsdaten();
  b.AktualisiereAnzeige(false);
  EXPECT_EQ(b.Statuszeile(), "Status: Offline / Modus: Soft-SPS mit Station");
}

// Mode 1 lets the user set inputs, except in the scene. Modes 2 and 3 let the user set outputs,
// but mode 3 not while the program runs. Modes 0 and 4 allow neither.
TEST_F(Anzeige, KlicksJeModusLaufUndSzene) {
  struct Fall {
    int modus;
    bool szene, laeuft;
    bool eingang, ausgang;
  } faelle[] = {
      {1, false, false, true, false},  {1, true, false, false, false}, {2, false, false, false, true},
      {3, false, false, false, true},  {3, false, true, false, false}, {0, false, false, false, false},
      {4, false, false, false, false},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(std::to_string(f.modus) + (f.szene ? " Szene" : "") + (f.laeuft ? " RUN" : ""));
    Interfaceanzeige a = Bar(2, f.modus, f.szene, f.laeuft);
    Klicke(a, Led(a, true, 3), f.szene, f.laeuft);
    Klicke(a, Led(a, false, 5), f.szene, f.laeuft);
    // LED 3 stands for bit 3 (0x08) and LED 5 for bit 5 (0x20). The click changes the bar's copy,
    // and SchreibeStationsdaten below carries it into the station.
    EXPECT_EQ(a.bildDE[0], f.eingang ? 0x08 : 0x00);
    EXPECT_EQ(a.bildDA[0], f.ausgang ? 0x20 : 0x00);
    a.SchreibeStationsdaten(f.szene, f.laeuft);
    EXPECT_EQ(Stationstabelle[0].BildDE[0], f.eingang ? 0x08 : 0x00);
    EXPECT_EQ(Stationstabelle[0].BildDA[0], f.ausgang ? 0x20 : 0x00);
  }
}

// A release always adds one step of 0.1, so even a click shorter than one refresh has an effect.
// While the button is held, eight refreshes pass without a change, and the ninth and every later
// one adds a step.
TEST_F(Anzeige, WiederholungAbDerNeuntenAuffrischungUndSchrittBeimLoslassen) {
  einrichten = [](Stationsdaten& s) { s.WertAE[0] = 1.0; };
  Interfaceanzeige a = Bar(9, 1);
  const Balkenelement* plus = nullptr;
  for (const Balkenelement& e : a.Elemente())
    if (e.art == Art::Plus && e.eingang && e.kanal == 0) plus = &e;
  ASSERT_NE(plus, nullptr);
  const int x = plus->x1 + 2, y = plus->y1 + 2;
  // Pressed and released between two refreshes: one step.
  a.Druecke(x, y, false, false);
  a.Loslasse(x, y, false);
  // Compared with a tolerance, since 0.1 has no exact binary form and the steps add up.
  EXPECT_NEAR(a.wertAE[0], 1.1, 1e-9);
  // Held: the value grows from the ninth refresh on.
  a.Druecke(x, y, false, false);
  for (int i = 0; i < 8; ++i) a.AktualisiereAnzeige(false);
  EXPECT_NEAR(a.wertAE[0], 1.1, 1e-9);
  a.AktualisiereAnzeige(false);
  EXPECT_NEAR(a.wertAE[0], 1.2, 1e-9);
  a.AktualisiereAnzeige(false);
  EXPECT_NEAR(a.wertAE[0], 1.3, 1e-9);
  a.Loslasse(x, y, false);
  // 1.1 plus two repeats plus the step on release gives 1.4.
  EXPECT_NEAR(a.wertAE[0], 1.4, 1e-9);
  a.AktualisiereAnzeige(false);
  EXPECT_NEAR(a.wertAE[0], 1.4, 1e-9);  // the release stopped the repeat
  EXPECT_EQ(Text(a, "1.40 ") != nullptr, true);
}

TEST_F(Anzeige, GetippteWerteBleibenImBereich) {
  Interfaceanzeige a = Bar(9, 2);  // outputs settable, range 0 ... 10 V
  struct Fall {
    const char* text;
    double wert;
  } faelle[] = {{"5.5", 5.5}, {"11.5", 10.0}, {"13", 10.0}, {"-1", 0.0}, {"abc", 0.0}};
  for (const Fall& f : faelle) {
    // Typing alone only sets the text. The value is read and limited to the range when the field
    // is left, so both calls are needed.
    a.SetzeEingabe(1, false, f.text);
    a.VerlasseEingabe(1, false);
    EXPECT_DOUBLE_EQ(a.wertAA[1], f.wert) << f.text;
  }
}

TEST_F(Anzeige, VerbindungstexteJeKennungsart) {
  Anwendungsdaten.Stationsanzahl = 2;
  for (int s = 0; s < 2; ++s) {
    BereiteNeueStationVor(s);
    UebernehmeInterfacetypInStation(s, 9);
  }
  Stationsdaten& z = Stationstabelle[1];
  z.Interfacetext = "I 2: Tirrabel V1.0";
  z.Stationname = "S2: Band";
  // The addresses differ from the channel numbers, so a text that showed the channel instead of
  // the address would be noticed.
  z.AdrDigiIn[1] = 7;
  z.AdrDigiOut[0] = 4;
  z.AdrAnaIn[2] = 260;
  z.AdrAnaOut[1] = 272;
  z.ASI_Enabled = 1;
  z.ASI_Knoten = 3;
  z.ASI_Adresse = 10;
  // The symbol is Latin-1 and comes out as UTF-8 in the connection text. The literal is split
  // because a hex escape would otherwise swallow the following 1 as another digit.
  std::strcpy(z.Signalliste[5].Symbol,
              "K\xF6"
              "1");
  std::strcpy(z.Signalliste[5].Bezeichnung, "Greifer");
  // Gives the index at which each group of signals starts. Within a group the index counts bits, 8
  // per digital byte and 4 per AS-i slave, or whole channels for analog values. DigitalEin + 8 + 3
  // is thus byte 1, bit 3, and with address 7 reads E7.3.
  const StationsIOAufteilung a = ErmittleIOAufteilung(1);
  const auto io = [](int i) { return BildeKennung(SignalartStationsIO, 1, i); };
  struct Fall {
    Signalkennung k;
    const char* text;
  } faelle[] = {
      {-1, "nicht verbunden"},
      {io(a.DigitalEin + 8 + 3), "verb. mit E7.3: von I 2: Tirrabel V1.0"},
      {io(a.DigitalAus + 6), "verb. mit A4.6: von I 2: Tirrabel V1.0"},
      {io(a.AnalogEin + 2), "verb. mit AE260: von I 2: Tirrabel V1.0"},
      {io(a.AnalogAus + 1), "verb. mit AA272: von I 2: Tirrabel V1.0"},
      {io(a.ASiEin + 4 * 1 + 2), "verb. mit PEB11.6 von I 2: Tirrabel V1.0"},  // slave 2, bit 2
      {io(a.ASiAus + 4 * 2 + 1), "verb. mit PAB11.1 von I 2: Tirrabel V1.0"},  // slave 3, bit 1
      {BildeKennung(SignalartListe, 1, 5), "verb. mit (Kö1) von (Greifer) von (S2: Band)"},
      {BildeKennung(SignalartEigenschaftVorlaeufig, 1, 5), ""},
  };
  for (const Fall& f : faelle) EXPECT_EQ(ErmittleVerbindungstext(f.k), f.text) << f.k;
}

TEST_F(Anzeige, TooltipsUndHinweise) {
  einrichten = [](Stationsdaten& s) {
    std::strcpy(s.Geraetepfad, "no device available");
    s.InterfaceGUID = 0x1A2B;
  };
  Anwendungsdaten.Stationsanzahl = 2;
  BereiteNeueStationVor(1);
  UebernehmeInterfacetypInStation(1, 2);
  Stationstabelle[1].Interfacetext = "I 2: EZUSB V1.0";
  Stationstabelle[1].AdrDigiOut[0] = 3;
  const StationsIOAufteilung a1 = ErmittleIOAufteilung(1);
  // Station 0 must have its interface type before its signal layout can be determined for the wire
  // below.
  Interfaceanzeige vorher = Bar(2, 1);
  const StationsIOAufteilung a0 = ErmittleIOAufteilung(0);
  Verbindungsliste[0].KennungA = BildeKennung(SignalartStationsIO, 1, a1.DigitalAus + 2);
  Verbindungsliste[0].KennungB = BildeKennung(SignalartStationsIO, 0, a0.DigitalEin + 1);
  Anwendungsdaten.Verbindungsanzahl = 1;
  // Built again because the first bar was made before the wire existed; tool tips are composed
  // when the bar is built.
  Interfaceanzeige a = Bar(2, 1);
  const Balkenelement* interface = nullptr;
  const Balkenelement* adresse = nullptr;
  for (const Balkenelement& e : a.Elemente()) {
    // Channel -2 marks the line with the interface, and channel 100 on the input side the address
    // of the first digital byte.
    if (e.kanal == -2) interface = &e;
    if (e.kanal == 100 && e.eingang) adresse = &e;
  }
  ASSERT_NE(interface, nullptr);
  // The device path decides, not the id: the id is set here and still not shown.
  EXPECT_EQ(interface->tooltip, "Interface GUID: Device not available !");
  ASSERT_NE(adresse, nullptr);
  // The first 30 characters end just after "ver" in the second line, which shows one line per bit,
  // separated by CR and LF.
  EXPECT_EQ(adresse->tooltip.substr(0, 30), "0.0: nicht verbunden\r\n0.1: ver");
  EXPECT_NE(adresse->tooltip.find("0.1: verb. mit A3.2: von I 2: EZUSB V1.0"), std::string::npos);
  EXPECT_EQ(Text(a, "Digitale Eingänge:")->tooltip, TextLedAnklicken);
  EXPECT_EQ(Text(a, "Digitale Ausgänge:")->tooltip, TextKeinSetzen);

  einrichten = [](Stationsdaten& s) {
    std::strcpy(s.Geraetepfad, "\\\\.\\Ezusb-0");
    s.InterfaceGUID = 0x1A2B;
  };
  Interfaceanzeige b = Bar(2, 3, false, true);
  for (const Balkenelement& e : b.Elemente()) {
    if (e.kanal == -2) {
      // The id is shown in hex, padded to eight digits.
      EXPECT_EQ(e.tooltip, "Interface GUID: 0x00001A2B");
    }
  }
  EXPECT_EQ(Text(b, "Digitale Eingänge:")->tooltip, TextProgrammLaeuft);
  Interfaceanzeige c = Bar(2, 0);
  EXPECT_EQ(Text(c, "Digitale Eingänge:")->tooltip, "");
  (void)vorher;
}

TEST_F(Anzeige, HoverFindetDasAndereEndeNurBeiDraht) {
  Anwendungsdaten.Stationsanzahl = 1;
  Interfaceanzeige a = Bar(2, 2);
  const Balkenelement* led = Led(a, false, 4);
  ASSERT_NE(led, nullptr);
  // No wire exists yet, so pointing at an LED reports -1 even though the LED has a signal of its
  // own.
  EXPECT_EQ(a.Bewege(led->x1 + 1, led->y1 + 1, false), -1);
  const Signalkennung eigenschaft = BildeKennung(1, 0, 17);
  Verbindungsliste[0].KennungA = eigenschaft;
  // The LED is entered as the B end, so the search has to look at both ends and return the
  // opposite one.
  Verbindungsliste[0].KennungB = led->signal;
  Anwendungsdaten.Verbindungsanzahl = 1;
  EXPECT_EQ(a.Bewege(led->x1 + 1, led->y1 + 1, false), eigenschaft);
  EXPECT_EQ(a.Bewege(500, 500, false), -1);
}

}  // namespace

namespace {

// Two bodies carry the same property. The position must come from the one earlier in the list, and
// an identifier found on no body gives false.
TEST_F(Anzeige, SignalpositionErstenKoerpersMitDerKennung) {
  Anwendungsdaten.Stationsanzahl = 1;
  BereiteNeueStationVor(0);
  // Provides the body list of the station and has to succeed before Koerperliste is used below.
  ASSERT_EQ(LegeSzenenfelderAn(0), 0);
  Stationsdaten& s = Stationstabelle[0];
  // Body 0 stays without the property, so the search has to pass over it.
  s.Koerperanzahl = 3;
  const Signalkennung k = BildeKennung(1, 0, 7);
  Eigenschaft e;
  e.Kennung = k;
  const float lage[2][3] = {{100.0f, 20.0f, -50.0f}, {1.0f, 2.0f, 3.0f}};
  for (int i = 0; i < 2; ++i)
    for (int c = 0; c < 3; ++c) s.Koerperliste[1 + i].Position[c] = lage[i][c];
  ASSERT_TRUE(FuegeEigenschaftHinzu(s.Koerperliste[1], e));
  ASSERT_TRUE(FuegeEigenschaftHinzu(s.Koerperliste[2], e));
  float p[3] = {};
  ASSERT_TRUE(ErmittleSignalposition(k, p));
  EXPECT_FLOAT_EQ(p[0], 100.0f);
  EXPECT_FLOAT_EQ(p[1], 20.0f);
  EXPECT_FLOAT_EQ(p[2], -50.0f);
  EXPECT_FALSE(ErmittleSignalposition(BildeKennung(1, 0, 8), p));
  std::strcpy(s.Signalliste[7].Symbol,
              "B\xFC"
              "1");
  // Index 7 in the identifier selects entry 7 of the signal list, whose Latin-1 symbol is returned
  // as UTF-8.
  EXPECT_EQ(Signalsymbol(k), "Bü1");
}

}  // namespace
