// The cycle: block order, OB 100, jumps, SPL, LOOP, bracket faults, pause,
// the station image exchange, message pumping and the debug-view records.

#include <cmath>

#include "StlTestUmgebung.h"

namespace {

constexpr uint16_t ER = SpsStwER, VKE = SpsStwVKE, STA = SpsStwSTA, OR_ = SpsStwOR, BIE_ = SpsStwBIE, OS_ = SpsStwOS;

TEST_F(StlTest, Ob1NurMitKopfUndBeSchreibtDieAusgaengeJedenTakt) {
  ob1({Op(OpBE)});
  for (int k = 0; k < 3; ++k) {
    Stationstabelle[0].BildDA[0] = 0xAA;
    ASSERT_TRUE(takt());
    EXPECT_EQ(ausgang(0), 0);
  }
}

TEST_F(StlTest, Ob100NurImErstenZyklusUndVorOb1) {
  programm({{SpsTypOB, 100, {Op(OpSET), S(M(0, 0)), L(1), Tber(BerMB, 1)}},
            {SpsTypOB, 1, {U(M(0, 0)), Zuw(A(0, 0)), R(M(0, 0)), Lber(BerMB, 1), Tber(BerAB, 1)}}});
  ASSERT_TRUE(zyklus());
  EXPECT_EQ(ausgang(0), 1);
  EXPECT_EQ(ausgang(1), 1);  // OB 100 ran before OB 1's first statement
  EXPECT_EQ(sp->Laufzeit.ErsterZyklus, 0);
  ASSERT_TRUE(zyklus());
  EXPECT_EQ(ausgang(0), 0);
  // A new run enters OB 100 again.
  programm({{SpsTypOB, 100, {Op(OpSET), S(M(0, 0))}}, {SpsTypOB, 1, {U(M(0, 0)), Zuw(A(0, 0)), R(M(0, 0))}}});
  ASSERT_TRUE(zyklus());
  EXPECT_EQ(ausgang(0), 1);
}

TEST_F(StlTest, OhneOb100LaeuftOb1SofortUndDerMerkerBleibt1) {
  ob1({L(3), Tber(BerAB, 0)});
  ASSERT_TRUE(zyklus());
  EXPECT_EQ(ausgang(0), 3);
  EXPECT_EQ(sp->Laufzeit.ErsterZyklus, 1);
}

TEST_F(StlTest, MerkerUndDatenbausteineUeberlebenEinenNeuenLauf) {
  ob1({Op(OpSET), S(M(0, 0)), L(42), Tdb(BerDBW, 7, 2), Tber(BerAB, 0)});
  ASSERT_TRUE(zyklus());
  ob1({U(M(0, 0)), Zuw(A(0, 0)), Ldb(BerDBW, 7, 2), Tber(BerAB, 1)});
  ASSERT_TRUE(zyklus());  // InitialisiereSPS again: M and DB kept, A cleared
  EXPECT_EQ(ausgang(0), 1);
  EXPECT_EQ(ausgang(1), 42);
}

// ---- Conditional jumps ---------------------------------------------------------

struct SprungFall {
  const char* name;
  std::vector<Anw> vorher;  // sets the status word
  uint16_t sprung;
  bool springt;
  uint16_t maske;
  uint16_t stw;  // after the jump (checked at its target)
};

class Spruenge : public StlTest, public ::testing::WithParamInterface<SprungFall> {};

// OB 1: <vorher>, jump to the last line, L 1, T MB 0, (target) NOP 0.
TEST_P(Spruenge, SpringtUndStatuswort) {
  const SprungFall& f = GetParam();
  std::vector<Anw> p = f.vorher;
  const int32_t ziel = static_cast<int32_t>(p.size()) + 4;
  p.push_back(Sprung(f.sprung, ziel));
  p.push_back(L(1));
  p.push_back(Tber(BerMB, 0));
  p.push_back(Op(OpNOP));
  ob1(p);
  ASSERT_TRUE(zyklus());
  EXPECT_EQ(sp->Daten.M[0], f.springt ? 0 : 1) << f.name;
  EXPECT_EQ(sp->Daten.Statuswort & f.maske, f.stw) << f.name;
}

const std::vector<Anw> vke1 = {Op(OpSET)};
const std::vector<Anw> vke0 = {Op(OpCLR)};
const std::vector<Anw> cc00 = {L(1), L(1), Op(OpMinusI)};
const std::vector<Anw> cc10 = {L(2), L(1), Op(OpMinusI)};
const std::vector<Anw> cc01 = {L(1), L(2), Op(OpMinusI)};
const std::vector<Anw> cc11 = {L(1), L(0), Op(OpDurchI)};
const std::vector<Anw> ov1 = {L(32767), L(1), Op(OpPlusI)};
const std::vector<Anw> os1ov0 = {L(32767), L(1), Op(OpPlusI), L(1), L(1), Op(OpPlusI)};
constexpr uint16_t LOGIK = ER | VKE | STA | OR_;

const SprungFall sprungFaelle[] = {
    {"SPA", vke0, SprSPA, true, LOGIK, 0},
    {"SPB mit VKE 1 loescht OR", {Op(OpSET), O(), U(E(0, 0))}, SprSPB, true, LOGIK, VKE | STA},
    {"SPB mit VKE 0 setzt VKE 1", vke0, SprSPB, false, LOGIK, VKE | STA},
    {"SPBN mit VKE 0", vke0, SprSPBN, true, LOGIK, VKE | STA},
    {"SPBN mit VKE 1", vke1, SprSPBN, false, LOGIK, VKE | STA},
    {"SPBB mit VKE 1 setzt BIE", vke1, SprSPBB, true, LOGIK | BIE_, VKE | STA | BIE_},
    {"SPBB mit VKE 0 loescht BIE", {Op(OpSET), Op(OpSAVE), Op(OpCLR)}, SprSPBB, false, LOGIK | BIE_, VKE | STA},
    {"SPBNB mit VKE 0", vke0, SprSPBNB, true, LOGIK | BIE_, VKE | STA},
    {"SPBI mit BIE 1", {Op(OpSET), Op(OpSAVE), Op(OpCLR)}, SprSPBI, true, LOGIK, STA},
    {"SPBI mit BIE 0 laesst VKE", {U(E(0, 0)), Op(OpNOT)}, SprSPBI, false, LOGIK, VKE | STA},
    {"SPBIN mit BIE 0", vke0, SprSPBIN, true, LOGIK, STA},
    {"SPO mit OV", ov1, SprSPO, true, 0, 0},
    {"SPO ohne OV", os1ov0, SprSPO, false, 0, 0},
    {"SPS loescht OS", os1ov0, SprSPS, true, OS_, 0},
    {"SPS ohne OS", cc10, SprSPS, false, OS_, 0},
    {"SPZ bei 0", cc00, SprSPZ, true, 0, 0},
    {"SPZ bei groesser", cc10, SprSPZ, false, 0, 0},
    {"SPN bei groesser", cc10, SprSPN, true, 0, 0},
    {"SPN bei kleiner", cc01, SprSPN, true, 0, 0},
    {"SPN bei 0", cc00, SprSPN, false, 0, 0},
    {"SPN bei ungueltig", cc11, SprSPN, false, 0, 0},
    {"SPP bei groesser", cc10, SprSPP, true, 0, 0},
    {"SPP bei kleiner", cc01, SprSPP, false, 0, 0},
    {"SPM bei kleiner", cc01, SprSPM, true, 0, 0},
    {"SPM bei ungueltig", cc11, SprSPM, false, 0, 0},
    {"SPMZ bei 0", cc00, SprSPMZ, true, 0, 0},
    {"SPMZ bei groesser", cc10, SprSPMZ, false, 0, 0},
    {"SPPZ bei groesser", cc10, SprSPPZ, true, 0, 0},
    {"SPPZ bei kleiner", cc01, SprSPPZ, false, 0, 0},
    {"SPU bei ungueltig", cc11, SprSPU, true, 0, 0},
    {"SPU bei 0", cc00, SprSPU, false, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Tabelle, Spruenge, ::testing::ValuesIn(sprungFaelle));

TEST_F(StlTest, RueckwaertssprungZaehlt) {
  // MB 0 := MB 0 + 1 until it is 5.
  ob1({Lber(BerMB, 0), L(1), Op(OpPlusI), Tber(BerMB, 0), Lber(BerMB, 0), L(5), Op(OpKleinerI), Sprung(SprSPB, 1)});
  ASSERT_TRUE(zyklus());
  EXPECT_EQ(sp->Daten.M[0], 5);
}

// ---- SPL -----------------------------------------------------------------------

// OB 1: 1 L v, 2 SPL to 7, 3 SPA 10, 4 empty line, 5 SPA 13, 6 SPA 16, then at 7, 10, 13 and 16
// each L n, T MB 0, BE.
std::vector<Anw> sprungliste(int32_t v) {
  return {L(v),   Sprung(SprSPL, 7), Sprung(SprSPA, 10), Leer(), Sprung(SprSPA, 13), Sprung(SprSPA, 16),
          L(80),  Tber(BerMB, 0),    Op(OpBE),           L(90),  Tber(BerMB, 0),     Op(OpBE),
          L(100), Tber(BerMB, 0),    Op(OpBE),           L(110), Tber(BerMB, 0),     Op(OpBE)};
}

TEST_F(StlTest, SplWaehltDenEintragNachDemUnterenWortVonAkku1) {
  const struct {
    int32_t v;
    int mb0;
  } faelle[] = {{0, 90}, {1, 100}, {2, 110}, {3, 80}, {255, 80}, {256, 80}, {0x10000, 90}};
  for (const auto& f : faelle) {
    ob1(sprungliste(f.v));
    ASSERT_TRUE(zyklus());
    EXPECT_EQ(sp->Daten.M[0], f.mb0) << "v=" << f.v;
  }
}

TEST_F(StlTest, SplEndetAnDerErstenAnweisungOhneSpa) {
  ob1({L(1), Sprung(SprSPL, 7), Sprung(SprSPA, 10), L(5), Sprung(SprSPA, 10), Op(OpBE), L(60), Tber(BerMB, 0), Op(OpBE),
       L(70), Tber(BerMB, 0)});
  // Entry 1 is behind L 5, which ends the list: the SPL's own label.
  ASSERT_TRUE(zyklus());
  EXPECT_EQ(sp->Daten.M[0], 60);
}

// ---- LOOP ----------------------------------------------------------------------

TEST_F(StlTest, LoopMitNullSpringtNichtUndLaesstAkku1) {
  ob1({Lbits(0x00050000), {SprLOOP, 0, 1}});
  ASSERT_TRUE(zyklus());
  EXPECT_EQ(static_cast<uint32_t>(sp->Daten.Akku1), 0x00050000u);
}

TEST_F(StlTest, LoopMitEinsSpringtUndLaesst0) {
  // 1 L 1, 2 LOOP 4, 3 L 7 (skipped), 4 T MB 0
  ob1({L(1), {SprLOOP, 0, 4}, L(7), Tber(BerMB, 0)});
  ASSERT_TRUE(zyklus());
  EXPECT_EQ(sp->Daten.M[0], 0);
  EXPECT_EQ(sp->Daten.Akku1, 0);
}

TEST_F(StlTest, LoopZaehltDieSchleifeUndLaesstDasObereWort) {
  // MB 0 counts the passes of the body; the loop counter lives in MW 2.
  ob1({Lbits(0xABCD0004),
       Tber(BerMD, 10),  // 2
       Lber(BerMB, 0),
       L(1),
       Op(OpPlusI),
       Tber(BerMB, 0),      // 3..6
       Lber(BerMD, 10),     // 7
       {SprLOOP, 0, 10},    // 8
       Sprung(SprSPA, 12),  // 9
       Tber(BerMD, 10),     // 10
       Sprung(SprSPA, 3),   // 11
       Op(OpBE)});          // 12
  ASSERT_TRUE(zyklus());
  // Passes with counter 4, 3, 2, 1 jump; 0 ends: the body ran 5 times.
  EXPECT_EQ(sp->Daten.M[0], 5);
  EXPECT_EQ(SpsLiesDoppelwort(sp->Daten.M, SpsGroesseM, 10), 0xABCD0000u);
}

// ---- Bracket faults ----------------------------------------------------------------

TEST_F(StlTest, AchteKlammerHaeltDasProgrammMitMeldungAn) {
  std::vector<Anw> p(8, Op(OpUKlammer));
  p.push_back(Op(OpSET));
  p.push_back(Zuw(A(0, 0)));
  ob1(p);
  Stationstabelle[0].BildDA[0] = 0x77;
  EXPECT_FALSE(zyklus());
  EXPECT_FALSE(laeuft());
  ASSERT_EQ(meldungen().size(), 1u);
  EXPECT_EQ(meldungen()[0],
            "Klammerstack der Station Nr. 1 enthält mehr als 7 Verschachtelungen !\n\nProgramm wird abgebrochen.");
  EXPECT_EQ(ausgang(0), 0x77);  // no outputs written
  EXPECT_FALSE(ex->zyklusFertig());
}

TEST_F(StlTest, ZuvieleSchliessendeKlammernHaltenDasProgrammAn) {
  ob1({L(5), Tber(BerMB, 7), Op(OpUKlammer), Op(OpKlammerZu), Op(OpKlammerZu), Op(OpSET), Zuw(A(0, 0))});
  Stationstabelle[0].AnzahlDA = 1;
  Stationstabelle[0].BildDA[0] = 0x77;
  Anwendungsdaten.Zustandsflags[Zustand::Pause] = 1;
  EXPECT_FALSE(zyklus());
  ASSERT_EQ(meldungen().size(), 1u);
  EXPECT_EQ(meldungen()[0],
            "Keine Verzweigung zum Schliessen in der Station Nr. 1 (zuviele ')' !\n\nProgramm wird abgebrochen.");
  EXPECT_EQ(ausgang(0), 0x77);
  EXPECT_EQ(sp->Daten.M[7], 5);  // no pause restore either
}

TEST_F(StlTest, OffeneKlammerBleibtUeberDenZyklusHinausOffen) {
  ob1({Op(OpUKlammer), U(E(0, 0))});
  ASSERT_TRUE(zyklus());
  EXPECT_EQ(sp->Laufzeit.Klammertiefe, 1);
  for (int k = 2; k <= 7; ++k) {
    ASSERT_TRUE(zyklus());
    EXPECT_EQ(sp->Laufzeit.Klammertiefe, k);
  }
  EXPECT_FALSE(zyklus());
  EXPECT_EQ(meldungen().size(), 1u);
}

TEST_F(StlTest, SprungzielAusserhalbDesBausteinsHaeltAn) {
  ob1({Sprung(SprSPA, -1)});
  EXPECT_FALSE(zyklus());
  ASSERT_EQ(meldungen().size(), 1u);
  EXPECT_EQ(meldungen()[0],
            "Sprungziel außerhalb des Bausteins in Zeile 0 der Station Nr. 1 !\n\nProgramm wird abgebrochen.");
  ob1({Sprung(SprSPA, 2)});
  setzeLaeuft(true);
  EXPECT_FALSE(zyklus());
  EXPECT_EQ(meldungen().size(), 2u);
}

// ---- Pause ---------------------------------------------------------------------

TEST_F(StlTest, PauseGibtDieAenderungenDesZyklusZurueck) {
  ob1({U(E(0, 0)), Zuw(A(0, 0)), L(5), Tber(BerMB, 3), Tdb(BerDBB, 1, 1), Zaehl(OpZV, 2), LS5T(500), Zeit(OpSE, 1)});
  ASSERT_TRUE(zyklus());
  EXPECT_EQ(ausgang(0), 0);
  setzePause(true);
  eingang(0, 1);
  ASSERT_TRUE(zyklus());
  EXPECT_EQ(ausgang(0), 0);
  EXPECT_EQ(sp->Daten.E[0], 0);  // even the inputs copied in are undone
  EXPECT_EQ(sp->Daten.M[3], 5);
  EXPECT_EQ(sp->Datenbaustein[1][1], 5);
  EXPECT_EQ(sp->Zaehlerwert[2], 0);
  EXPECT_EQ(sp->Timerstatus[1] & SpsTimerLaeuft, 0);
  EXPECT_EQ(sp->Laufzeit.LaufendeTimerAnzahl, 0);
  setzePause(false);
  ASSERT_TRUE(zyklus());
  EXPECT_EQ(ausgang(0), 1);
  EXPECT_EQ(sp->Zaehlerwert[2], 1);
}

// Pause switched on while a message is let through in the middle of the cycle:
// every data block goes back to its value at the start of the cycle, whether the
// program wrote it before the message, after it, or someone else wrote it meanwhile.
TEST_F(StlTest, PauseWaehrendDesZyklusGibtJedenDatenbausteinZurueck) {
  sp->Datenbaustein[1][1] = 11;
  sp->Datenbaustein[2][0] = 22;
  sp->Datenbaustein[5][0] = 0x01;
  ob1({L(7), Tdb(BerDBB, 1, 1), L(8), Op(OpSET), Zuw(DBX(5, 0, 3)), Tdb(BerDBW, 4, 2), Tdb(BerDBB, 1, 1)});
  ex->setzeZeitscheibe(std::chrono::nanoseconds(0), 1);
  int gepumpt = 0, nachT = 0;
  pumpeHook = [&] {
    ++gepumpt;
    if (nachT != 0 || sp->Datenbaustein[1][1] != 7) return;  // the first message after T DBB 1.1
    nachT = gepumpt;
    setzePause(true);
    sp->Datenbaustein[2][0] = 99;  // a write from outside the program
  };
  ASSERT_TRUE(zyklus());
  ASSERT_GT(nachT, 0);
  EXPECT_GE(gepumpt, nachT + 4);  // the program went on writing after it
  EXPECT_EQ(sp->Datenbaustein[1][1], 11);
  EXPECT_EQ(sp->Datenbaustein[2][0], 22);
  EXPECT_EQ(sp->Datenbaustein[4][2], 0);
  EXPECT_EQ(sp->Datenbaustein[5][0], 0x01);
  // Without the pause the same cycle keeps what it wrote.
  pumpeHook = nullptr;
  setzePause(false);
  ASSERT_TRUE(zyklus());
  EXPECT_EQ(sp->Datenbaustein[1][1], 8);
  EXPECT_EQ(sp->Datenbaustein[4][2], 8);
  EXPECT_EQ(sp->Datenbaustein[5][0], 0x09);
  EXPECT_EQ(sp->Datenbaustein[2][0], 22);
}

// A cycle that ends in pause without any message in between undoes its data
// block writes too, bit and word alike, and leaves the other blocks alone.
TEST_F(StlTest, PauseGibtGeschriebeneDatenbausteineZurueck) {
  sp->Datenbaustein[3][0] = 0x10;
  sp->Datenbaustein[6][5] = 66;
  ob1({Op(OpSET), Zuw(DBX(3, 0, 0)), L(0x1234), Tdb(BerDBD, 7, 0), Tdb(BerDBW, 255, 1022)});
  setzePause(true);
  ASSERT_TRUE(zyklus());
  EXPECT_EQ(sp->Datenbaustein[3][0], 0x10);
  EXPECT_EQ(sp->Datenbaustein[7][0], 0);
  EXPECT_EQ(sp->Datenbaustein[255][1022], 0);
  EXPECT_EQ(sp->Datenbaustein[6][5], 66);
  setzePause(false);
  ASSERT_TRUE(zyklus());
  EXPECT_EQ(sp->Datenbaustein[3][0], 0x11);
  EXPECT_EQ(sp->Datenbaustein[7][0], 0x34);
  EXPECT_EQ(sp->Datenbaustein[255][1022], 0x34);
}

// ---- Station image exchange ----------------------------------------------------

TEST_F(StlTest, DigitaleBytesUeberIhreAdressen) {
  Stationsdaten& s = Stationstabelle[0];
  s.AnzahlDE = 3;
  s.AdrDigiIn[2] = 200;
  s.AnzahlDA = 3;
  s.AdrDigiOut[2] = 17;
  s.AdrDigiIn[1] = 300;  // outside E: ignored
  s.AdrDigiOut[1] = -1;  // outside A: ignored
  s.BildDE[0] = 0x11;
  s.BildDE[1] = 0x22;
  s.BildDE[2] = 0x33;
  ob1({Lber(BerEB, 200), Tber(BerAB, 17), Lber(BerEB, 0), Tber(BerAB, 0)});
  s.BildDA[1] = 0x99;
  ASSERT_TRUE(zyklus());
  EXPECT_EQ(s.BildDA[0], 0x11);
  EXPECT_EQ(s.BildDA[1], 0x99);
  EXPECT_EQ(s.BildDA[2], 0x33);
}

struct AnalogFall {
  double max, min, wert;
  uint16_t wort;
};

class AnalogEingang : public StlTest, public ::testing::WithParamInterface<AnalogFall> {};

TEST_P(AnalogEingang, SkaliertAuf27648) {
  const AnalogFall& f = GetParam();
  Stationsdaten& s = Stationstabelle[0];
  s.AnzahlAE = 1;
  s.AdrAnaIn[0] = 256;
  s.AnalogMax = f.max;
  s.AnalogMin = f.min;
  s.WertAE[0] = f.wert;
  ob1({Lber(BerPEW, 256), Tber(BerMW, 0)});
  ASSERT_TRUE(zyklus());
  EXPECT_EQ(SpsLiesWort(sp->Daten.M, SpsGroesseM, 0), f.wort) << f.wert;
}

const AnalogFall analogFaelle[] = {
    {10.0, 0.0, 5.0, 13824},
    {10.0, 0.0, 10.0, 27648},
    {10.0, 0.0, 0.0, 0},
    {10.0, -10.0, 10.0, 13824},
    {10.0, -10.0, -10.0, static_cast<uint16_t>(-13824)},
    {10.0, 0.0, 3.33, 9206},   // integer part
    {10.0, 10.0, 5.0, 0},      // a range of zero width
    {10.0, 0.0, 12.0, 32767},  // beyond the word: bounded
    {10.0, 0.0, -100.0, static_cast<uint16_t>(-32768)},
    {10.0, 0.0, std::nan(""), 0},
};

INSTANTIATE_TEST_SUITE_P(Tabelle, AnalogEingang, ::testing::ValuesIn(analogFaelle));

TEST_F(StlTest, AnalogAusgangAusDemPaWort) {
  Stationsdaten& s = Stationstabelle[0];
  s.AnzahlAA = 2;
  s.AdrAnaOut[0] = 100;
  s.AdrAnaOut[1] = 4095;  // the word would leave PA: reads 0
  s.AnalogMax = 10.0;
  s.AnalogMin = 0.0;
  s.WertAA[1] = 3.0;
  ob1({L(13824), Tber(BerPAW, 100)});
  ASSERT_TRUE(zyklus());
  EXPECT_DOUBLE_EQ(s.WertAA[0], 5.0);
  EXPECT_DOUBLE_EQ(s.WertAA[1], 0.0);
  ob1({Lbits(0xFFFF), Tber(BerPAW, 100)});
  ASSERT_TRUE(zyklus());
  EXPECT_DOUBLE_EQ(s.WertAA[0], 65535 * 10.0 / 27648);  // the unsigned word
}

TEST_F(StlTest, AsiKnotenInPeUndAusPa) {
  Stationsdaten& s = Stationstabelle[0];
  s.ASI_Enabled = 1;
  s.ASI_Adresse = 300;
  s.ASI_Knoten = 5;
  const uint8_t slaves[] = {0xF1, 0x02, 0x03, 0x04, 0x05};
  std::copy(std::begin(slaves), std::end(slaves), s.ASiSlaves);
  s.ASiSlaves[5] = 0x06;  // beyond the node count
  ob1({Lber(BerPED, 300), Tber(BerMD, 0), Lbits(0x00A9B7C8), Tber(BerPAD, 300)});
  ASSERT_TRUE(zyklus());
  // PE 300 = node 0; PE 301 = node 1 high, node 2 low; PE 302 = node 3 high, node 4 low.
  EXPECT_EQ(sp->Daten.M[0], 0x01);
  EXPECT_EQ(sp->Daten.M[1], 0x23);
  EXPECT_EQ(sp->Daten.M[2], 0x45);
  EXPECT_EQ(sp->Daten.M[3], 0x00);
  // PA 300 low -> node 0; PA 301 high -> node 1, low -> node 2; PA 302 -> nodes 3, 4.
  EXPECT_EQ(s.ASiSlaves[0], 0x81);
  EXPECT_EQ(s.ASiSlaves[1], 0xB2);
  EXPECT_EQ(s.ASiSlaves[2], 0x73);
  EXPECT_EQ(s.ASiSlaves[3], 0xA4);
  EXPECT_EQ(s.ASiSlaves[4], 0x95);
  EXPECT_EQ(s.ASiSlaves[5], 0x06);
}

// Every configured node is exchanged in both directions, whatever the count;
// nodes beyond the count are neither read nor written.
class AsiKnotenzahl : public StlTest, public ::testing::WithParamInterface<int> {};

TEST_P(AsiKnotenzahl, JederKnotenWirdAusgetauscht) {
  const int n = GetParam();
  Stationsdaten& s = Stationstabelle[0];
  s.ASI_Enabled = 1;
  s.ASI_Adresse = 40;
  s.ASI_Knoten = n;
  for (int k = 0; k < MaxASiSlaves; ++k) s.ASiSlaves[k] = static_cast<uint8_t>(0x10 * (k % 16) | ((k + 1) % 16));
  uint8_t vorher[MaxASiSlaves];
  std::copy(std::begin(s.ASiSlaves), std::end(s.ASiSlaves), vorher);
  // PA 40 to 51: twelve bytes of distinct nibbles.
  ob1({Lbits(0x4D3C2B1A), Tber(BerPAD, 40), Lbits(0x8172635E), Tber(BerPAD, 44), Lbits(0xC5B4A390), Tber(BerPAD, 48)});
  ASSERT_TRUE(zyklus());
  // Node 0 is the low half of byte 0; node k > 0 the high half of byte (k + 1) / 2
  // when k is odd, the low half when it is even.
  auto byteVon = [](int k) { return k == 0 ? 0 : (k + 1) / 2; };
  auto hoch = [](int k) { return k % 2 == 1; };
  uint8_t pe[12] = {};
  for (int k = 0; k < n; ++k) pe[byteVon(k)] |= static_cast<uint8_t>((vorher[k] & 0x0F) << (hoch(k) ? 4 : 0));
  for (int j = 0; j < 12; ++j) EXPECT_EQ(sp->Daten.PE[40 + j], pe[j]) << "PE byte " << j;
  for (int k = 0; k < MaxASiSlaves; ++k) {
    const uint8_t pa = sp->Daten.PA[40 + byteVon(k)];
    const int nibble = hoch(k) ? pa >> 4 : pa & 0x0F;
    const uint8_t erwartet = k < n ? static_cast<uint8_t>((nibble << 4) | (vorher[k] & 0x0F)) : vorher[k];
    EXPECT_EQ(s.ASiSlaves[k], erwartet) << "node " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Tabelle, AsiKnotenzahl, ::testing::Values(0, 1, 2, 3, 4, 5, 6, 15, 16));

TEST_F(StlTest, SechzehnAsiKnotenBleibenImFeld) {
  Stationsdaten& s = Stationstabelle[0];
  s.ASI_Enabled = 1;
  s.ASI_Adresse = 4090;  // the last bytes run past PE/PA and are left out
  s.ASI_Knoten = 40;     // more than the record has: limited to 16
  for (int i = 0; i < 16; ++i) s.ASiSlaves[i] = static_cast<uint8_t>(i);
  ob1({Lbits(0xFFFFFFFF), Tber(BerPAD, 4092)});
  ASSERT_TRUE(zyklus());
  EXPECT_EQ(sp->Daten.PE[4095], 0x9A);  // nodes 9 and 10
  EXPECT_EQ(s.ASiSlaves[10] >> 4, 0xF);
  EXPECT_EQ(s.ASiSlaves[11] >> 4, 0);  // its PA byte would lie past the area
  EXPECT_EQ(s.ASiSlaves[15] >> 4, 0);
}

// ---- Message pump and the owner's lifetime -------------------------------------

TEST_F(StlTest, EndloserZyklusEndetWennRunAusgeht) {
  ob1({Op(OpSET), Zuw(A(0, 0)), Sprung(SprSPA, 1)});
  ex->setzeZeitscheibe(std::chrono::nanoseconds(0), 1);
  int gepumpt = 0;
  pumpeHook = [&] {
    if (++gepumpt == 1000) setzeLaeuft(false);
  };
  Stationstabelle[0].BildDA[0] = 0x40;
  EXPECT_FALSE(zyklus());
  EXPECT_EQ(gepumpt, 1000);
  EXPECT_EQ(ausgang(0), 0x40);
  EXPECT_TRUE(meldungen().empty());
}

TEST_F(StlTest, HoechstensEineNachrichtJeZeitscheibe) {
  ob1({Op(OpSET), Sprung(SprSPA, 1)});
  ex->setzeZeitscheibe(std::chrono::milliseconds(1), 64);
  int gepumpt = 0;
  const auto anfang = std::chrono::steady_clock::now();
  pumpeHook = [&] {
    ++gepumpt;
    if (std::chrono::steady_clock::now() - anfang > std::chrono::milliseconds(30)) setzeLaeuft(false);
  };
  zyklus();
  const auto dauer = std::chrono::steady_clock::now() - anfang;
  EXPECT_GE(gepumpt, 1);
  EXPECT_LE(gepumpt, std::chrono::duration_cast<std::chrono::milliseconds>(dauer).count() + 1);
}

TEST_F(StlTest, BesitzerWirdWaehrendDesZyklusGeschlossen) {
  ob1({Op(OpSET), Zuw(A(0, 0)), Sprung(SprSPA, 1)});
  ex->setzeZeitscheibe(std::chrono::nanoseconds(0), 1);
  int gepumpt = 0;
  pumpeHook = [&] {
    if (++gepumpt == 10) ex.reset();  // the view closes while the cycle runs
  };
  ASSERT_TRUE(ex->InitialisiereSPS());
  StlExecutor* roh = ex.get();
  EXPECT_FALSE(roh->FuehreZyklusAus());
  EXPECT_EQ(ex, nullptr);
  EXPECT_EQ(gepumpt, 10);
}

// ---- Debug-view records --------------------------------------------------------

class Anzeige : public StlAnsicht {
 public:
  int erste = 0;
  int unterkante = 16 * 40;
  StlStatusAnzeige daten;
  int neuGezeichnet = 0;
  int ausgaenge = 0;
  int ersteSichtbareZeile() const override { return erste; }
  int formatUnterkante() const override { return unterkante; }
  StlStatusAnzeige* statusAnzeige() override { return &daten; }
  void statusAnzeigeNeuZeichnen() override { ++neuGezeichnet; }
  void ausgaengeGeschrieben(int) override { ++ausgaenge; }
};

TEST_F(StlTest, StatussaetzeDerSichtbarenZeilen) {
  Anzeige a;
  ex->setzeAnsicht(&a);
  // Line 0 header, 1 comment, 2 L MW 10, 3 U T 1, 4 NOP, 5 SPA 7, 6 L 1 (skipped), 7 NOP.
  ob1({Op(OpKommentarzeile), Lber(BerMW, 10), U(T(1)), Op(OpNOP), Sprung(SprSPA, 7), L(1), Op(OpNOP)});
  a.daten.gueltig.fill(1);
  ASSERT_TRUE(zyklusMit([&] {
    sp->Daten.M[10] = 0x34;
    sp->Daten.M[11] = 0x12;
    sp->Timerwert[1] = 700;
  }));
  EXPECT_EQ(a.daten.sichtbareZeilen, 40);
  EXPECT_EQ(a.daten.gueltig[0], 0);  // header
  EXPECT_EQ(a.daten.gueltig[1], 0);  // comment
  EXPECT_EQ(a.daten.gueltig[2], 1);
  EXPECT_EQ(a.daten.satz[2][0], 0x1234);  // Akku1
  EXPECT_EQ(a.daten.gueltig[3], 1);
  EXPECT_EQ(a.daten.satz[3][4], 700);  // shown timer value with its mark
  EXPECT_EQ(a.daten.satz[3][5], 1);
  EXPECT_EQ(a.daten.satz[4][5], 0);  // the next line shows none
  EXPECT_EQ(a.daten.gueltig[6], 0);  // jumped over
  EXPECT_EQ(a.daten.gueltig[7], 1);
  EXPECT_EQ(a.daten.gueltig[8], 0);  // below the block
  EXPECT_EQ(a.daten.gueltig[39], 0);
  EXPECT_EQ(a.neuGezeichnet, 1);
  EXPECT_EQ(a.ausgaenge, 1);
}

TEST_F(StlTest, ZeilenAusserhalbDesLaufendenBausteinsVerlierenIhreMarken) {
  Anzeige a;
  ex->setzeAnsicht(&a);
  // FC 1 on lines 0 to 2 is not called; OB 1 runs on lines 3 to 5.
  programm({{SpsTypFC, 1, {L(1), L(2)}}, {SpsTypOB, 1, {L(3), L(4)}}});
  a.daten.gueltig.fill(1);
  ASSERT_TRUE(zyklus());
  for (int z = 0; z < 3; ++z) EXPECT_EQ(a.daten.gueltig[z], 0) << z;
  EXPECT_EQ(a.daten.gueltig[3], 0);  // OB 1's header
  EXPECT_EQ(a.daten.gueltig[4], 1);
  EXPECT_EQ(a.daten.gueltig[5], 1);
  EXPECT_EQ(a.daten.gueltig[6], 0);
}

TEST_F(StlTest, StatussaetzeNurImSichtbarenBereich) {
  Anzeige a;
  a.erste = 3;
  a.unterkante = 16 * 2 + 15;  // two lines
  ex->setzeAnsicht(&a);
  ob1({L(1), L(2), L(3), L(4), L(5)});
  ASSERT_TRUE(zyklus());
  EXPECT_EQ(a.daten.sichtbareZeilen, 2);
  EXPECT_EQ(a.daten.gueltig[0], 1);
  EXPECT_EQ(a.daten.satz[0][0], 3);  // line 3: L 3
  EXPECT_EQ(a.daten.satz[1][0], 4);
  EXPECT_EQ(a.daten.gueltig[2], 0);
}

TEST_F(StlTest, ErsterLoopSprungLoeschtAlleSichtbarenMarken) {
  Anzeige a;
  ex->setzeAnsicht(&a);
  // 1 L 1, 2 LOOP/SPA 4, 3 NOP, 4 NOP: a forward jump leaves line 1's mark, LOOP's does not.
  ob1({L(1), Sprung(SprSPA, 4), Op(OpNOP), Op(OpNOP)});
  ASSERT_TRUE(zyklus());
  EXPECT_EQ(a.daten.gueltig[1], 1);
  ob1({L(1), Sprung(SprLOOP, 4), Op(OpNOP), Op(OpNOP)});
  ASSERT_TRUE(zyklus());
  EXPECT_EQ(a.daten.gueltig[1], 0);
  EXPECT_EQ(a.daten.gueltig[2], 1);
  EXPECT_EQ(a.daten.gueltig[3], 0);
  EXPECT_EQ(a.daten.gueltig[4], 1);
}

TEST_F(StlTest, PauseZeigtDieEingaengeUndLaesstDieAusgaenge) {
  Anzeige a;
  ex->setzeAnsicht(&a);
  ob1({Lber(BerEB, 0), Tber(BerAB, 0)});
  ASSERT_TRUE(zyklus());
  setzePause(true);
  eingang(0, 0x5A);
  ASSERT_TRUE(zyklus());
  EXPECT_EQ(a.daten.satz[1][0], 0x5A);
  EXPECT_EQ(ausgang(0), 0);
}

}  // namespace
