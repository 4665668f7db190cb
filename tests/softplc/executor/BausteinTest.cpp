// CALL, CC, UC, returns, call depth, special blocks and FC 105.

#include <cmath>

#include "StlTestUmgebung.h"

namespace {

constexpr uint16_t ER = SpsStwER, OR_ = SpsStwOR, OS_ = SpsStwOS, STA = SpsStwSTA, VKE = SpsStwVKE;

TEST_F(StlTest, CallBetrittDenBausteinUndKehrtZurueck) {
  // With E 0.0 = 1 and E 0.1 = 0 the VKE is 0 when the CALL is reached. The query inside FC 1 and
  // the one after the return must each start afresh and give 1, so A 0.1 and A 0.0 together make
  // 0x03.
  programm({{SpsTypFC, 1, {U(E(0, 0)), Zuw(A(0, 1)), L(5), Tber(BerMW, 20)}},
            {SpsTypOB, 1, {U(E(0, 1)), O(), Call(ArtAufrufFC, 1), U(E(0, 0)), Zuw(A(0, 0)), L(7), Tber(BerMW, 22)}}});
  eingang(0, 1);
  ASSERT_TRUE(zyklus());
  EXPECT_EQ(ausgang(0), 0x03);
  // The low byte of a word lies at the lower address here, so MW 20 = 5 is seen in M[20].
  EXPECT_EQ(sp->Daten.M[20], 5);
  EXPECT_EQ(sp->Daten.M[22], 7);
  EXPECT_TRUE(meldungen().empty());
}

TEST_F(StlTest, CallLoeschtErOrOsUndSetztSta) {
  // Each bit is raised before the call: dividing 0 by 0 sets OS, U E 0.0 with input 1 sets ER, and
  // the O after a true AND sets OR. FC 1 is empty, so the bits read after the cycle are those the
  // call left.
  programm({{SpsTypFC, 1, {}}, {SpsTypOB, 1, {L(0), L(0), Op(OpDurchI), U(E(0, 0)), O(), Call(ArtAufrufFC, 1)}}});
  eingang(0, 1);
  ASSERT_TRUE(zyklus());
  // FC 1 has only its header: the call returns at once with /ER cleared.
  EXPECT_EQ(sp->Daten.Statuswort & (ER | OR_ | OS_ | STA), STA);
}

// A CALL as the next to last statement ends the calling block after the return. Had T MB 1 run, it
// would have stored the 1 loaded in FC 1, so the 0 in M[1] proves the skip. Programs in this file
// that need code after a CALL therefore put at least two statements behind it.
TEST_F(StlTest, CallAufDerVorletztenAnweisungBeendetOb1OhneDieLetzte) {
  // OB 1: header, L 9, CALL FC 1, T MB 1.
  programm({{SpsTypFC, 1, {L(1), Tber(BerMB, 0)}}, {SpsTypOB, 1, {L(9), Call(ArtAufrufFC, 1), Tber(BerMB, 1)}}});
  ASSERT_TRUE(zyklus());
  EXPECT_EQ(sp->Daten.M[0], 1);
  EXPECT_EQ(sp->Daten.M[1], 0);  // T MB 1 (last of OB 1) is passed over
}

// FC 1 has nothing left after its CALL, so the end of FC 2 must unwind two levels and continue in
// OB 1 at L 3. The final depth of 0 shows that each entry was matched by one return.
TEST_F(StlTest, CallAlsLetzteAnweisungBeendetAuchDenRufer) {
  programm({{SpsTypFC, 2, {L(2), Tber(BerMB, 2)}},
            {SpsTypFC, 1, {L(1), Tber(BerMB, 1), Call(ArtAufrufFC, 2)}},
            {SpsTypOB, 1, {Call(ArtAufrufFC, 1), L(3), Tber(BerMB, 3), Op(OpBE)}}});
  ASSERT_TRUE(zyklus());
  EXPECT_EQ(sp->Daten.M[1], 1);
  EXPECT_EQ(sp->Daten.M[2], 2);
  EXPECT_EQ(sp->Daten.M[3], 3);  // back in OB 1 after FC 1 ended with FC 2
  EXPECT_EQ(sp->Laufzeit.Aufruftiefe, 0);
}

// The statements behind BEA would overwrite MB 1 with 9. A 1 there shows that FC 1 was left, and
// the 3 in MB 3 shows that OB 1 was not.
TEST_F(StlTest, BeaBeendetNurDenGerufenenBaustein) {
  programm({{SpsTypFC, 1, {L(1), Tber(BerMB, 1), Op(OpBEA), L(9), Tber(BerMB, 1)}},
            {SpsTypOB, 1, {Call(ArtAufrufFC, 1), L(3), Tber(BerMB, 3)}}});
  ASSERT_TRUE(zyklus());
  EXPECT_EQ(sp->Daten.M[1], 1);
  EXPECT_EQ(sp->Daten.M[3], 3);
}

TEST_F(StlTest, BebNurMitVke1) {
  programm({{SpsTypFC, 1, {U(E(0, 0)), Op(OpBEB), L(9), Tber(BerMB, 1)}},
            {SpsTypOB, 1, {Call(ArtAufrufFC, 1), L(3), Tber(BerMB, 3)}}});
  // E 0.0 is still 0, so BEB does not return and the 9 is stored.
  ASSERT_TRUE(zyklus());
  EXPECT_EQ(sp->Daten.M[1], 9);
  // Cleared by hand, so that a 9 left over from the first cycle cannot be taken for a write in the
  // second.
  sp->Daten.M[1] = 0;
  eingang(0, 1);
  ASSERT_TRUE(zyklus());
  EXPECT_EQ(sp->Daten.M[1], 0);
  EXPECT_EQ(sp->Daten.M[3], 3);
}

// One call that must fail, with the exact message it has to give.
struct FehlenderBaustein {
  const char* name;
  Anw aufruf;
  // The VKE set right before the call. CC needs 1 here, because with 0 it does not look for the
  // block and no message would come. CALL and UC fail with 0 as well.
  bool vke;
  std::string meldung;
};

class FehlendeBausteine : public StlTest, public ::testing::WithParamInterface<FehlenderBaustein> {};

TEST_P(FehlendeBausteine, MeldungUndRunAusDerZyklusLaeuftZuEnde) {
  const FehlenderBaustein& f = GetParam();
  // FC 5 exists on purpose: CALL SFC 5 must not find it by its number alone, and MB 5 would give
  // away an entry into it.
  programm({{SpsTypFC, 5, {L(1), Tber(BerMB, 5)}},
            {SpsTypOB, 1, {f.vke ? Op(OpSET) : Op(OpCLR), f.aufruf, L(4), Tber(BerMB, 4), Op(OpSET), Zuw(A(0, 0))}}});
  // zyklus() returns false because the run was switched off, not because the cycle broke off. The
  // checks below show that the rest of OB 1 was still worked through.
  EXPECT_FALSE(zyklus());
  EXPECT_FALSE(laeuft());
  ASSERT_EQ(meldungen().size(), 1u);
  EXPECT_EQ(meldungen()[0], f.meldung);
  EXPECT_EQ(sp->Daten.M[4], 4);  // the cycle went on to its end
  EXPECT_EQ(sp->Daten.M[5], 0);  // and entered nothing
  EXPECT_EQ(ausgang(0), 1);      // and wrote the outputs
}

// The rows cover each call operation with FC and OB, plus SFC for CALL. FC 105 fails in the first
// row because this fixture does not enter it in the station's list of special blocks, as the
// Sonderbaustein fixture does.
const FehlenderBaustein fehlende[] = {
    {"CALL FC 105", Call(ArtAufrufFC, 105), false,
     "Fehler bei CALL FC 105 !\n\nBaustein FC 105 konnte nicht gefunden werden !"},
    {"CALL OB 7", Call(ArtAufrufOB, 7), false,
     "Fehler bei CALL OB 7 !\n\nBaustein OB 7 konnte nicht gefunden werden !"},
    {"CALL SFC 5 trotz FC 5", Call(ArtAufrufSFC, 5), false,
     "Fehler bei CALL SFC 5 !\n\nBaustein SFC 5 konnte nicht gefunden werden !"},
    {"CC FC 7", {OpCC, ArtAufrufFC, 7}, true, "Fehler bei CC FC 7 !\n\nBaustein FC 7 konnte nicht gefunden werden !"},
    {"CC OB 2", {OpCC, ArtAufrufOB, 2}, true, "Fehler bei CC OB 2 !\n\nBaustein OB 2 konnte nicht gefunden werden !"},
    {"UC OB 9", {OpUC, ArtAufrufOB, 9}, false, "Fehler bei UC OB 9 !\n\nBaustein OB 9 konnte nicht gefunden werden !"},
    {"UC FC 3", {OpUC, ArtAufrufFC, 3}, false, "Fehler bei UC FC 3 !\n\nBaustein FC 3 konnte nicht gefunden werden !"},
};

INSTANTIATE_TEST_SUITE_P(Tabelle, FehlendeBausteine, ::testing::ValuesIn(fehlende));

TEST_F(StlTest, CcMitVke0BetrittNichtsUndLoeschtErOrOs) {
  // Unlike the CALL test, E 0.0 stays 0, so CC sees VKE 0. The division has set OS before, and CC
  // must clear it although it enters no block.
  programm({{SpsTypFC, 2, {L(1), Tber(BerMB, 2)}},
            {SpsTypOB, 1, {L(0), L(0), Op(OpDurchI), U(E(0, 0)), O(), {OpCC, ArtAufrufFC, 2}}}});
  ASSERT_TRUE(zyklus());
  EXPECT_EQ(sp->Daten.M[2], 0);
  EXPECT_EQ(sp->Daten.Statuswort & (ER | OR_ | OS_ | VKE), 0);
}

TEST_F(StlTest, CcMitVke1UndUcImmerBetretenDenBaustein) {
  // CLR puts the VKE to 0 between the two calls, so FC 3 can only be reached if UC ignores it.
  programm({{SpsTypFC, 2, {L(1), Tber(BerMB, 2)}},
            {SpsTypFC, 3, {L(1), Tber(BerMB, 3)}},
            {SpsTypOB, 1, {U(E(0, 0)), {OpCC, ArtAufrufFC, 2}, Op(OpCLR), {OpUC, ArtAufrufFC, 3}}}});
  eingang(0, 1);
  ASSERT_TRUE(zyklus());
  EXPECT_EQ(sp->Daten.M[2], 1);
  EXPECT_EQ(sp->Daten.M[3], 1);
  EXPECT_TRUE(meldungen().empty());
}

TEST_F(StlTest, CcUndUcFragenDieSonderbausteineNicht) {
  // The list holds one entry: the count says how many are valid, and type and number sit at the
  // same index of two arrays. CALL FC 105 would be accepted with it, but UC looks only among the
  // program's own blocks.
  Stationstabelle[0].Sonderbausteine = 1;
  Stationstabelle[0].SonderbausteinArt[0] = SpsTypFC;
  Stationstabelle[0].SonderbausteinNr[0] = 105;
  programm({{SpsTypOB, 1, {{OpUC, ArtAufrufFC, 105}}}});
  EXPECT_FALSE(zyklus());
  ASSERT_EQ(meldungen().size(), 1u);
  EXPECT_EQ(meldungen()[0], "Fehler bei UC FC 105 !\n\nBaustein FC 105 konnte nicht gefunden werden !");
}

TEST_F(StlTest, SechzehnVerschachtelteAufrufeGehen) {
  std::vector<TestBaustein> p;
  // Builds a chain in which FC n writes n to MB n and then calls FC n+1. FC 16 calls nothing, so
  // with the call from OB 1 exactly 16 calls are open at the deepest point, the most that is
  // allowed.
  for (int n = 1; n <= 16; ++n) {
    std::vector<Anw> rumpf = {L(n), Tber(BerMB, static_cast<uint32_t>(n))};
    if (n < 16) rumpf.push_back(Call(ArtAufrufFC, static_cast<uint32_t>(n + 1)));
    p.push_back({SpsTypFC, n, rumpf});
  }
  p.push_back({SpsTypOB, 1, {Call(ArtAufrufFC, 1), Op(OpBE)}});
  programm(p);
  ASSERT_TRUE(zyklus());
  for (int n = 1; n <= 16; ++n) EXPECT_EQ(sp->Daten.M[n], n);
}

TEST_F(StlTest, RekursionWirdBeiSiebzehnAufrufenAngehalten) {
  // FC 1 calls itself without a condition, so the 17th call is reached in the first cycle. The
  // statements behind the inner CALL would set MB 1, but no level gets back to them.
  programm({{SpsTypFC, 1, {L(1), Tber(BerMB, 0), Call(ArtAufrufFC, 1), L(1), Tber(BerMB, 1)}},
            {SpsTypOB, 1, {Call(ArtAufrufFC, 1), Op(OpSET), Zuw(A(0, 0))}}});
  // A pattern the program cannot produce, since it only ever assigns A 0.0. If it is still there
  // after the cycle, the output image was not written.
  Stationstabelle[0].BildDA[0] = 0x55;
  EXPECT_FALSE(zyklus());
  EXPECT_FALSE(laeuft());
  ASSERT_EQ(meldungen().size(), 1u);
  EXPECT_EQ(meldungen()[0],
            "Mehr als 16 verschachtelte Bausteinaufrufe in der Station Nr. 1 !\n\nProgramm wird abgebrochen.");
  EXPECT_EQ(ausgang(0), 0x55);  // stopped at once, outputs not written
  EXPECT_EQ(sp->Daten.M[1], 0);
}

// ---- Special blocks and FC 105 -------------------------------------------------

class Sonderbaustein : public StlTest {
 protected:
  void SetUp() override {
    // The base fixture is set up first and the two list entries are then written on top of its
    // state.
    StlTest::SetUp();
    Stationsdaten& s = Stationstabelle[0];
    s.Sonderbausteine = 2;
    s.SonderbausteinArt[0] = SpsTypSFC;
    s.SonderbausteinNr[0] = 14;
    s.SonderbausteinArt[1] = SpsTypFC;
    s.SonderbausteinNr[1] = 105;
  }
  // CALL FC 105 with IN := MW 10, HI_LIM, LO_LIM, BIPOLAR, RET_VAL := MW 20, OUT := MD 24.
  std::vector<Anw> fc105(float hi, float lo, bool bipolar) {
    // The CALL comes first because the parameter lines that follow belong to the block called
    // last. An operand holds only an integer, so the limits travel as the bit pattern of the
    // float.
    return {Call(ArtAufrufFC, 105),
            {ParIN, ArtParameterMW, 10},
            {ParHI_LIM, ArtParameterReal, std::bit_cast<uint32_t>(hi)},
            {ParLO_LIM, ArtParameterReal, std::bit_cast<uint32_t>(lo)},
            {ParBIPOLAR, ArtParameterBool, bipolar ? 1u : 0u},
            {ParRET_VAL, ArtParameterMW, 20},
            {ParOUT, ArtParameterMD, 24}};
  }
  // Reads MD 24, the target of OUT in fc105(), back from its bit pattern. A different target there
  // needs a different address here.
  float out() { return std::bit_cast<float>(SpsLiesDoppelwort(sp->Daten.M, SpsGroesseM, 24)); }
  uint16_t retVal() { return SpsLiesWort(sp->Daten.M, SpsGroesseM, 20); }
};

TEST_F(Sonderbaustein, IstSonderbausteinLiestTypUndNummerAusDemText) {
  // The text is compared without blanks, and the word CALL in front is optional. Type and number
  // must both match the same entry: FC 14 and SFC 105 mix two entries and are refused, and FC 1050
  // shows that the number is not matched by its beginning.
  EXPECT_TRUE(ex->IstSonderbaustein("CALLFC105"));
  EXPECT_TRUE(ex->IstSonderbaustein("CALLSFC14"));
  EXPECT_TRUE(ex->IstSonderbaustein("SFC14"));
  EXPECT_FALSE(ex->IstSonderbaustein("CALLFC14"));
  EXPECT_FALSE(ex->IstSonderbaustein("CALLSFC105"));
  EXPECT_FALSE(ex->IstSonderbaustein("CALLOB105"));
  EXPECT_FALSE(ex->IstSonderbaustein("CALLFC1050"));
  Stationstabelle[0].Sonderbausteine = 1;  // only the first entry counts now
  EXPECT_FALSE(ex->IstSonderbaustein("CALLFC105"));
}

// The type and number remembered here are how later parameter lines can tell which block was
// called. No code is entered, and no message about a missing block appears.
TEST_F(Sonderbaustein, CallEinesSonderbausteinsMerktTypUndNummer) {
  ob1({Call(ArtAufrufSFC, 14)});
  ASSERT_TRUE(zyklus());
  EXPECT_EQ(sp->Daten.SonderaufrufTyp, SpsTypSFC);
  EXPECT_EQ(sp->Daten.SonderaufrufNummer, 14);
  EXPECT_EQ(sp->Daten.Statuswort & STA, STA);
  EXPECT_TRUE(meldungen().empty());
}

// One scaling: the raw input, the two limits, the BIPOLAR flag and the value expected in OUT.
struct SkalierFall {
  uint16_t in;
  float hi, lo;
  bool bipolar;
  float out;
};

class Skalierung : public Sonderbaustein, public ::testing::WithParamInterface<SkalierFall> {};

TEST_P(Skalierung, OutUndRetVal) {
  const SkalierFall& f = GetParam();
  ob1(fc105(f.hi, f.lo, f.bipolar));
  ASSERT_TRUE(zyklusMit([&] { SpsSchreibeWort(sp->Daten.M, SpsGroesseM, 10, f.in); }));
  EXPECT_EQ(out(), f.out);
  // 0.0 and -0.0 compare equal, so the sign of a zero result needs a check of its own. The row
  // with the limits 0.0 and -0.0 is there for this.
  if (f.out == 0.0f) {
    EXPECT_FALSE(std::signbit(out()));
  }
  EXPECT_EQ(retVal(), 0x8080);
  // The display value is an integer field that carries the bits of the float. The format beside it
  // says how to read them.
  EXPECT_EQ(sp->Daten.AnzeigeSonderwert, std::bit_cast<int32_t>(f.out));
  EXPECT_EQ(sp->Daten.AnzeigeSonderwertFormat, SpsFormatReal);
}

// Without BIPOLAR, 27648 maps to HI_LIM and 0 to LO_LIM. 13824 is half of that, so limits 100 and
// 20 give 20 + 0.5 * 80 = 60. 30000 is held at HI_LIM. 65535 also ends at HI_LIM, even with the
// limits swapped, so the input counts as a large positive number and not as -1.
const SkalierFall skalierFaelle[] = {
    {13824, 100.0f, 0.0f, false, 50.0f},  {30000, 100.0f, 0.0f, false, 100.0f}, {27648, 100.0f, 20.0f, false, 100.0f},
    {13824, 100.0f, 20.0f, false, 60.0f}, {13824, 100.0f, 20.0f, true, 20.0f},  {0, 10.0f, -10.0f, false, -10.0f},
    {0, 0.0f, -0.0f, false, 0.0f},        {65535, -5.0f, 5.0f, false, -5.0f},
};

INSTANTIATE_TEST_SUITE_P(Tabelle, Skalierung, ::testing::ValuesIn(skalierFaelle));

TEST_F(Sonderbaustein, ParameterAusMerkernUndPeripherie) {
  // The input comes from the peripheral area and both limits from flag double words, instead of
  // constants. 13824 is half the range, so OUT is 100 + 0.5 * (200 - 100) = 150.
  ob1({Call(ArtAufrufFC, 105),
       {ParIN, ArtParameterPEW, 64},
       {ParHI_LIM, ArtParameterMD, 0},
       {ParLO_LIM, ArtParameterMD, 4},
       {ParBIPOLAR, ArtParameterBool, 0},
       {ParRET_VAL, ArtParameterMW, 20},
       {ParOUT, ArtParameterMD, 24}});
  ASSERT_TRUE(zyklusMit([&] {
    SpsSchreibeDoppelwort(sp->Daten.M, SpsGroesseM, 0, std::bit_cast<uint32_t>(200.0f));
    SpsSchreibeDoppelwort(sp->Daten.M, SpsGroesseM, 4, std::bit_cast<uint32_t>(100.0f));
    SpsSchreibeWort(sp->Daten.PE, SpsGroessePE, 64, 13824);
  }));
  EXPECT_EQ(sp->Daten.IN, 13824);
  EXPECT_EQ(sp->Daten.HI_LIM, 200.0f);
  EXPECT_EQ(sp->Daten.LO_LIM, 100.0f);
  EXPECT_EQ(out(), 150.0f);
}

TEST_F(Sonderbaustein, LoLimAusMd4LaesstHiLim) {
  // A parameter line works without a CALL before it. HI_LIM is preset to 77 to show that LO_LIM
  // writes only its own field.
  ob1({{ParLO_LIM, ArtParameterMD, 4}});
  ASSERT_TRUE(zyklusMit([&] {
    sp->Daten.HI_LIM = 77.0f;
    SpsSchreibeDoppelwort(sp->Daten.M, SpsGroesseM, 4, std::bit_cast<uint32_t>(-3.5f));
  }));
  EXPECT_EQ(sp->Daten.LO_LIM, -3.5f);
  EXPECT_EQ(sp->Daten.HI_LIM, 77.0f);
  EXPECT_EQ(sp->Daten.AnzeigeSonderwertGueltig, 1);
}

// The last block called is SFC 14, so the lines for RET_VAL and OUT write nothing and both targets
// stay 0.
TEST_F(Sonderbaustein, RetValUndOutNurNachFc105) {
  ob1({Call(ArtAufrufSFC, 14),
       {ParIN, ArtParameterMW, 10},
       {ParRET_VAL, ArtParameterMW, 20},
       {ParOUT, ArtParameterMD, 24}});
  ASSERT_TRUE(zyklusMit([&] { SpsSchreibeWort(sp->Daten.M, SpsGroesseM, 10, 999); }));
  EXPECT_EQ(sp->Daten.IN, 999);  // IN is taken whatever was called
  EXPECT_EQ(retVal(), 0);
  EXPECT_EQ(out(), 0.0f);
}

TEST_F(Sonderbaustein, BipolarZeigtWahrheitswert) {
  ob1({{ParBIPOLAR, ArtParameterBool, 1}});
  ASSERT_TRUE(zyklus());
  EXPECT_EQ(sp->Daten.BIPOLAR, 1);
  EXPECT_EQ(sp->Daten.AnzeigeSonderwert, 1);
  EXPECT_EQ(sp->Daten.AnzeigeSonderwertFormat, SpsFormatBool);
}

TEST_F(Sonderbaustein, ParameterAdresseAusserhalbHaeltAn) {
  // A word at 4095 also needs byte 4096, so the check has to cover the whole operand and not just
  // its first byte.
  ob1({Call(ArtAufrufFC, 105), {ParIN, ArtParameterMW, 4095}});
  EXPECT_FALSE(zyklus());
  ASSERT_EQ(meldungen().size(), 1u);
  EXPECT_NE(meldungen()[0].find("außerhalb des Speichers"), std::string::npos);
}

}  // namespace
