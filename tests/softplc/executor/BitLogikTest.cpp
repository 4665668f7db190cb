// Bit logic: first-check rules, brackets, assignment, set/reset, edges.

#include "StlTestUmgebung.h"

namespace {

constexpr uint16_t ER = SpsStwER, VKE = SpsStwVKE, STA = SpsStwSTA, OR_ = SpsStwOR;
// The bits compared in the table. Overflow bits and BIE are masked out, so rows that divide by
// zero or use SAVE need not list them.
constexpr uint16_t LOGIK = ER | VKE | STA | OR_;

// One short program, the input byte it runs with and the status bits it must leave behind.
struct LogikFall {
  const char* name;
  uint8_t e0;  // input byte 0 (E 0.0 = bit 0)
  std::vector<Anw> ob1;
  uint16_t stw;  // ER, VKE, STA, OR after the cycle
};

class BitLogik : public StlTest, public ::testing::WithParamInterface<LogikFall> {};

// Every row runs one cycle, so the expected bits are those left by its last statement. A row must
// also finish without any message.
TEST_P(BitLogik, StatusbitsNachDemZyklus) {
  const LogikFall& f = GetParam();
  ob1(f.ob1);
  eingang(0, f.e0);
  ASSERT_TRUE(zyklus());
  EXPECT_EQ(sp->Daten.Statuswort & LOGIK, f.stw) << f.name;
  EXPECT_TRUE(meldungen().empty());
}

// STA shows the queried bit itself, VKE the result of the logic: UN on a 1 gives STA without VKE.
// A closing bracket always leaves STA set, even when the result is 0. An O without operand keeps
// OR only if the AND before it was true: 0x03 ends with OR, while 0x0C fails the first AND and
// ends without it. In the last row 4 is bit 2 of the byte, which is the bit that DBX 3.2 queries.
const LogikFall logikFaelle[] = {
    // U
    {"U erste Abfrage wahr", 0x01, {U(E(0, 0))}, ER | VKE | STA},
    {"U erste Abfrage falsch", 0x00, {U(E(0, 0))}, ER},
    {"U Folgeabfrage falsch", 0x01, {U(E(0, 0)), U(E(0, 1))}, ER},
    {"U Folgeabfrage wahr", 0x03, {U(E(0, 0)), U(E(0, 1))}, ER | VKE | STA},
    {"U Folgeabfrage falsch bleibt falsch", 0x02, {U(E(0, 0)), U(E(0, 1))}, ER | STA},
    {"U nach Zuweisung ist erste Abfrage", 0x00, {Op(OpSET), Zuw(A(0, 0)), U(E(0, 0))}, ER},
    // UN
    {"UN erste Abfrage Bit 1", 0x01, {UN(E(0, 0))}, ER | STA},
    {"UN erste Abfrage Bit 0", 0x00, {UN(E(0, 0))}, ER | VKE},
    {"UN Folgeabfrage Bit 1", 0x03, {U(E(0, 1)), UN(E(0, 0))}, ER | STA},
    {"UN Folgeabfrage Bit 0", 0x02, {U(E(0, 1)), UN(E(0, 0))}, ER | VKE},
    // O
    {"O erste Abfrage wahr", 0x01, {O(E(0, 0))}, ER | VKE | STA},
    {"O erste Abfrage falsch", 0x00, {O(E(0, 0))}, ER},
    {"O Folgeabfrage wahr", 0x01, {U(E(0, 1)), O(E(0, 0))}, ER | VKE | STA},
    {"O Folgeabfrage falsch", 0x02, {U(E(0, 1)), O(E(0, 0))}, ER | VKE},
    // ON
    {"ON erste Abfrage Bit 0", 0x00, {ON(E(0, 0))}, ER | VKE},
    {"ON erste Abfrage Bit 1", 0x01, {ON(E(0, 0))}, ER | STA},
    {"ON Folgeabfrage Bit 0", 0x00, {U(E(0, 1)), ON(E(0, 0))}, ER | VKE},
    {"ON Folgeabfrage Bit 1", 0x01, {U(E(0, 1)), ON(E(0, 0))}, ER | STA},
    // X, XN
    {"X erste Abfrage gibt das Bit", 0x01, {X(E(0, 0))}, ER | VKE | STA},
    {"XN erste Abfrage gibt das inverse Bit", 0x01, {XN(E(0, 0))}, ER | STA},
    {"XN erste Abfrage Bit 0", 0x00, {XN(E(0, 0))}, ER | VKE},
    {"X zweimal 1 gibt 0", 0x03, {X(E(0, 0)), X(E(0, 1))}, ER | STA},
    {"X 1 und 0 gibt 1", 0x01, {X(E(0, 0)), X(E(0, 1))}, ER | VKE},
    {"XN 1 und 0 gibt 0", 0x01, {X(E(0, 0)), XN(E(0, 1))}, ER},
    {"XN 1 und 1 gibt 1", 0x03, {X(E(0, 0)), XN(E(0, 1))}, ER | VKE | STA},
    // O without operand: (a and b) or (c and d)
    {"UND vor O wahr haelt VKE", 0x03, {U(E(0, 0)), U(E(0, 1)), O(), U(E(0, 2)), U(E(0, 3))}, ER | VKE | STA | OR_},
    {"UND vor O falsch", 0x06, {U(E(0, 0)), U(E(0, 1)), O(), U(E(0, 2)), U(E(0, 3))}, ER},
    {"zweites UND wahr", 0x0C, {U(E(0, 0)), U(E(0, 1)), O(), U(E(0, 2)), U(E(0, 3))}, ER | VKE | STA},
    {"O ohne Operand loescht ER und VKE", 0x01, {U(E(0, 0)), O()}, STA | OR_},
    // brackets
    {"U( bei erster Abfrage, innen 0", 0x00, {Op(OpUKlammer), U(E(0, 0)), Op(OpKlammerZu)}, ER | STA},
    {"U( bei erster Abfrage, innen 1", 0x01, {Op(OpUKlammer), U(E(0, 0)), Op(OpKlammerZu)}, ER | VKE | STA},
    {"U( nach 1, innen 0", 0x02, {U(E(0, 1)), Op(OpUKlammer), U(E(0, 0)), Op(OpKlammerZu)}, ER | STA},
    {"U( nach 1, innen 1", 0x03, {U(E(0, 1)), Op(OpUKlammer), U(E(0, 0)), Op(OpKlammerZu)}, ER | VKE | STA},
    {"UN( nach 1, innen 1", 0x03, {U(E(0, 1)), Op(OpUNKlammer), U(E(0, 0)), Op(OpKlammerZu)}, ER | STA},
    {"UN( erste Abfrage, innen 0", 0x00, {Op(OpUNKlammer), U(E(0, 0)), Op(OpKlammerZu)}, ER | VKE | STA},
    {"O( nach 0, innen 1", 0x01, {U(E(0, 1)), Op(OpOKlammer), U(E(0, 0)), Op(OpKlammerZu)}, ER | VKE | STA},
    {"O( nach 0, innen 0", 0x00, {U(E(0, 1)), Op(OpOKlammer), U(E(0, 0)), Op(OpKlammerZu)}, ER | STA},
    {"ON( nach 0, innen 0", 0x00, {U(E(0, 1)), Op(OpONKlammer), U(E(0, 0)), Op(OpKlammerZu)}, ER | VKE | STA},
    {"X( erste Abfrage gibt das Innere", 0x01, {Op(OpXKlammer), U(E(0, 0)), Op(OpKlammerZu)}, ER | VKE | STA},
    {"X( nach 1, innen 1", 0x03, {U(E(0, 1)), Op(OpXKlammer), U(E(0, 0)), Op(OpKlammerZu)}, ER | STA},
    {"XN( nach 1, innen 1", 0x03, {U(E(0, 1)), Op(OpXNKlammer), U(E(0, 0)), Op(OpKlammerZu)}, ER | VKE | STA},
    {"XN( erste Abfrage, innen 1", 0x01, {Op(OpXNKlammer), U(E(0, 0)), Op(OpKlammerZu)}, ER | STA},
    {"Klammer stellt OR wieder her",
     0x03,
     {U(E(0, 0)), O(), Op(OpUKlammer), U(E(0, 2)), Op(OpKlammerZu)},
     ER | VKE | STA | OR_},
    {"Klammer oeffnen setzt STA und loescht den Rest", 0x01, {U(E(0, 0)), Op(OpOKlammer)}, STA},
    {"sieben Klammern verschachtelt",
     0x01,
     {Op(OpUKlammer), Op(OpUKlammer), Op(OpUKlammer), Op(OpUKlammer), Op(OpUKlammer), Op(OpUKlammer), Op(OpUKlammer),
      U(E(0, 0)), Op(OpKlammerZu), Op(OpKlammerZu), Op(OpKlammerZu), Op(OpKlammerZu), Op(OpKlammerZu), Op(OpKlammerZu),
      Op(OpKlammerZu)},
     ER | VKE | STA},
    // executor-handled
    {"NOT invertiert und setzt STA", 0x00, {U(E(0, 0)), Op(OpNOT)}, ER | VKE | STA},
    {"SET", 0x00, {U(E(0, 0)), Op(OpSET)}, VKE | STA},
    {"CLR", 0x01, {U(E(0, 0)), Op(OpCLR)}, 0},
    // assignment
    {"= mit VKE 1 setzt STA, loescht ER", 0x01, {U(E(0, 0)), Zuw(A(0, 0))}, VKE | STA},
    {"= mit VKE 0 loescht STA", 0x00, {U(E(0, 0)), Zuw(A(0, 0))}, 0},
    // edges: FP sets /ER
    {"FP steigende Flanke", 0x01, {U(E(0, 0)), FP(M(10, 0))}, ER | VKE | STA},
    {"FN ohne Flanke", 0x01, {U(E(0, 0)), FN(M(10, 0))}, ER},
    // status-word operands
    {"U OV nach Division durch 0", 0x00, {L(0), L(0), Op(OpDurchI), U(OV())}, ER | VKE | STA},
    {"U UO nach Division durch 0", 0x00, {L(0), L(0), Op(OpDurchI), U(UO())}, ER | VKE | STA},
    {"U OS nach Division durch 0", 0x00, {L(0), L(0), Op(OpDurchI), U(OS())}, ER | VKE | STA},
    {"U UO ohne Fehler", 0x00, {L(1), L(1), Op(OpPlusI), U(UO())}, ER},
    {"U BIE nach SAVE", 0x01, {U(E(0, 0)), Op(OpSAVE), Op(OpCLR), U(BIE())}, ER | VKE | STA},
    {"U T nie gestartet", 0x00, {U(T(1))}, ER},
    {"U Z mit Zaehler 0", 0x00, {U(Z(3))}, ER},
    {"U DBX", 0x00, {L(4), Tdb(BerDBB, 2, 3), U(DBX(2, 3, 2))}, ER | VKE | STA},
};

INSTANTIATE_TEST_SUITE_P(Tabelle, BitLogik, ::testing::ValuesIn(logikFaelle));

// ---- Memory effects ------------------------------------------------------------

TEST_F(StlTest, ZuweisungMitVke0LoeschtDasBitUndLaesstVke0) {
  // The bit is set first, so the assignment with VKE 0 has something to clear. The second
  // assignment follows without a new query and relies on the VKE staying 0 after the first.
  ob1({Op(OpSET), S(A(4, 0)), Op(OpCLR), Zuw(A(4, 0)), Zuw(M(0, 1))});
  ASSERT_TRUE(zyklus());
  EXPECT_EQ(sp->Daten.A[4], 0);
  EXPECT_EQ(sp->Daten.M[0] & 0x02, 0);
  EXPECT_EQ(sp->Daten.Statuswort & VKE, 0);
}

TEST_F(StlTest, ZuweisungSchreibtDenAusgangInDasStationsbild) {
  // Each assignment ends its chain, so U E 1.7 starts a new one. E 0.0 = 1 and E 0.1 = 0 give A
  // 0.3, which is 0x08, and 0x80 is E 1.7, which gives A 1.0.
  ob1({U(E(0, 0)), UN(E(0, 1)), Zuw(A(0, 3)), U(E(1, 7)), Zuw(A(1, 0))});
  eingang(0, 0x01);
  eingang(1, 0x80);
  ASSERT_TRUE(zyklus());
  EXPECT_EQ(ausgang(0), 0x08);
  EXPECT_EQ(ausgang(1), 0x01);
}

TEST_F(StlTest, SetzenUndRuecksetzenVonBits) {
  ob1({U(E(0, 0)), S(M(5, 2)), U(E(0, 1)), R(M(5, 3)), UN(E(0, 1)), R(M(5, 4))});
  // Bits 3 and 4 start set. With both inputs on, S adds bit 2 (0x1C) and the first R takes away
  // bit 3 (0x14). UN E 0.1 gives 0, so the second R leaves bit 4 alone.
  sp->Daten.M[5] = 0x18;
  eingang(0, 0x03);
  ASSERT_TRUE(zyklus());
  EXPECT_EQ(sp->Daten.M[5], 0x14);  // bit 2 set, bit 3 reset, bit 4 kept
  // R with VKE 0 only queries: STA is the bit (M 5.4 is 1)
  EXPECT_EQ(sp->Daten.Statuswort & (STA | ER | OR_), STA);
}

TEST_F(StlTest, SetzenMitVke0FragtNurAb) {
  ob1({U(E(0, 0)), S(M(6, 0))});
  // The bit is already 1 and E 0.0 is 0, so S must neither set nor clear it. STA then reports the
  // 1 found in memory, not the VKE.
  sp->Daten.M[6] = 0x01;
  ASSERT_TRUE(zyklus());
  EXPECT_EQ(sp->Daten.M[6], 0x01);
  EXPECT_EQ(sp->Daten.Statuswort & (STA | ER | VKE), STA);
}

TEST_F(StlTest, SetzenEinesDatenbausteinBitsBeruehrtNurDiesesByte) {
  ob1({Op(OpSET), S(DBX(2, 3, 1))});
  ASSERT_TRUE(zyklus());
  // Walks through every byte of every data block, so a write to a wrong block or offset is found
  // as well as a missing one. Bit 1 of byte 3 gives 0x02.
  for (int db = 0; db < SpsAnzahlDatenbausteine; ++db)
    for (int b = 0; b < SpsGroesseDatenbaustein; ++b)
      ASSERT_EQ(sp->Datenbaustein[db][b], (db == 2 && b == 3) ? 0x02 : 0) << db << "." << b;
}

TEST_F(StlTest, FlankePositivGibtGenauEinenZyklusLang1) {
  // M 10.0 keeps the VKE of the previous cycle, and FP gives 1 only if that was 0 and the VKE is
  // now 1. The flag must therefore survive from one zyklus() call to the next.
  ob1({U(E(0, 0)), FP(M(10, 0)), Zuw(A(0, 0))});
  // The 0 in cycle 4 rearms the edge, so cycle 5 gives a second pulse.
  const uint8_t eingaenge[] = {0, 1, 1, 1, 0, 1, 1};
  const uint8_t erwartet[] = {0, 1, 0, 0, 0, 1, 0};
  for (size_t i = 0; i < std::size(eingaenge); ++i) {
    eingang(0, eingaenge[i]);
    ASSERT_TRUE(zyklus());
    EXPECT_EQ(ausgang(0), erwartet[i]) << "Zyklus " << i;
    EXPECT_EQ(sp->Daten.M[10] & 1, eingaenge[i]) << "Flankenmerker " << i;
  }
}

TEST_F(StlTest, FlankeNegativGibtGenauEinenZyklusLang1) {
  // The edge flag lies in a data block here, at bit 5 of byte 0 in block 1, which shows that FN is
  // not tied to flag memory.
  ob1({U(E(0, 0)), FN(DBX(1, 0, 5)), Zuw(A(0, 0))});
  const uint8_t eingaenge[] = {1, 1, 0, 0, 1, 0};
  // The flag starts at 0, so the 1 in cycle 0 only loads it. The first pulse comes in cycle 2,
  // where the input is 0 and the flag still 1.
  const uint8_t erwartet[] = {0, 0, 1, 0, 0, 1};
  for (size_t i = 0; i < std::size(eingaenge); ++i) {
    eingang(0, eingaenge[i]);
    ASSERT_TRUE(zyklus());
    EXPECT_EQ(ausgang(0), erwartet[i]) << "Zyklus " << i;
    EXPECT_EQ((sp->Datenbaustein[1][0] >> 5) & 1, eingaenge[i]) << "Flankenmerker " << i;
  }
}

TEST_F(StlTest, RuecksetzenEinesTimersMachtSeinenAusgangSofort0) {
  // SV T 1 runs; R T 1 with E 0.1 stops it.
  ob1({U(E(0, 0)), LS5T(5000), Zeit(OpSV, 1), U(E(0, 1)), R(T(1)), U(T(1)), Zuw(A(0, 0))});
  eingang(0, 0x01);
  ASSERT_TRUE(zyklus());
  EXPECT_EQ(ausgang(0), 1);
  // E 0.0 stays on, so the start condition still holds in this cycle. The R stands between the
  // start and the query, so U T 1 must see the reset within the same cycle and not one later.
  eingang(0, 0x03);
  ASSERT_TRUE(zyklus());
  EXPECT_EQ(ausgang(0), 0);
  EXPECT_EQ(sp->Timerwert[1], 0);
  EXPECT_EQ(sp->Timerstatus[1], 0);
}

TEST_F(StlTest, RuecksetzenEinesZaehlers) {
  ob1({U(E(0, 0)), R(Z(4)), U(Z(4)), Zuw(A(0, 0))});
  // The count is written directly, since this program has no statement that counts up. U Z 4 gives
  // 1 for any count other than 0.
  sp->Zaehlerwert[4] = 7;
  neuerLauf = false;  // keep the counter: no run start
  eingang(0, 0x00);
  ASSERT_TRUE(zyklus());
  EXPECT_EQ(ausgang(0), 1);
  eingang(0, 0x01);
  ASSERT_TRUE(zyklus());
  EXPECT_EQ(ausgang(0), 0);
  EXPECT_EQ(sp->Zaehlerwert[4], 0);
}

}  // namespace
