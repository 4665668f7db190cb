// Load/transfer, accumulators, integer and real arithmetic, comparisons,
// conversions, word logic, shifts and rotations.

#include <cmath>
#include <limits>
#include <optional>

#include "StlTestUmgebung.h"

namespace {

// The trailing underscore keeps OV_ and OS_ apart from the operand functions OV() and OS().
constexpr uint16_t CC0 = SpsStwCC0, CC1 = SpsStwCC1, OV_ = SpsStwOV, OS_ = SpsStwOS, VKE = SpsStwVKE;
// As a mask it also checks the bits that are not expected: with CC1 expected, CC0, OV and OS must
// be 0.
constexpr uint16_t ANZEIGE = CC0 | CC1 | OV_ | OS_;

// One program with the state expected after a single cycle. The defaults switch checks off, so a
// row names just what it is about.
struct AkkuFall {
  const char* name;
  std::vector<Anw> ob1;
  uint32_t akku1;
  // Empty means Akku2 is not compared, which differs from an expected 0.
  std::optional<uint32_t> akku2 = std::nullopt;
  // With mask 0 the comparison is 0 == 0 and holds for every status word. Bits in stw must also be
  // in stwMaske, or the row cannot pass.
  uint16_t stwMaske = 0;
  uint16_t stw = 0;
};

class Akkus : public StlTest, public ::testing::WithParamInterface<AkkuFall> {};

TEST_P(Akkus, NachDemZyklus) {
  const AkkuFall& f = GetParam();
  ob1(f.ob1);
  // ob1() has marked the program as new, so this starts a run before the cycle. The accumulators
  // and status bits therefore come from the row's own instructions.
  ASSERT_TRUE(zyklus());
  // Compared unsigned, so that rows can give negative and real results as bit patterns.
  EXPECT_EQ(static_cast<uint32_t>(sp->Daten.Akku1), f.akku1) << f.name;
  if (f.akku2) {
    EXPECT_EQ(static_cast<uint32_t>(sp->Daten.Akku2), *f.akku2) << f.name;
  }
  EXPECT_EQ(sp->Daten.Statuswort & f.stwMaske, f.stw) << f.name;
  // Division by 0, overflow and failed conversions show in the status word or the result, and
  // bring up no message box.
  EXPECT_TRUE(meldungen().empty()) << f.name;
}

// Real results are compared bit for bit, without a tolerance, so the rows use values whose result
// is exact or computed the same way here.
uint32_t bits(float f) { return std::bit_cast<uint32_t>(f); }
// A NaN row compares its bits as an integer; as floats, two NaNs would be unequal.
const float nan_ = std::numeric_limits<float>::quiet_NaN();
const float inf_ = std::numeric_limits<float>::infinity();

const AkkuFall akkuFaelle[] = {
    // accumulator stack
    {"L schiebt die Akkus", {L(1), L(2), L(3)}, 3, 2},
    {"PUSH", {L(1), L(2), Op(OpPUSH)}, 2, 2},
    {"POP", {L(1), L(2), L(3), Op(OpPOP)}, 2, 1},
    {"TAK", {L(1), L(2), Op(OpTAK)}, 1, 2},
    {"ENT", {L(1), L(2), L(3), Op(OpENT), Op(OpPOP), Op(OpPOP)}, 2, 1},
    {"LEAVE", {L(1), L(2), L(3), Op(OpLEAVE)}, 3, 1},
    {"INC laeuft im Byte um", {Lbits(0x000000FF), Op(OpINC)}, 0x00000000},
    {"INC laesst die oberen Bytes", {Lbits(0x123456FF), Op(OpINC)}, 0x12345600},
    {"DEC laeuft im Byte um", {Lbits(0xAB000000), Op(OpDEC)}, 0xAB0000FF},
    {"L STW schiebt nicht", {L(7), L(0), L(0), Op(OpDurchI), Op(OpPUSH), {OpL, ArtLadeSTW, 0}}, 0xF0, 0},
    {"T STW", {Lbits(0xFFFF), {OpT, 0, 0}, {OpL, ArtLadeSTW, 0}}, 0x01FF},
    // integer 16 bit
    {"5 - 3", {L(5), L(3), Op(OpMinusI)}, 2, 0, ANZEIGE, CC1},
    {"-I loescht ein altes CC0",
     {L(-5), L(3), Op(OpKleinerI), L(5), L(3), Op(OpMinusI)},
     2,
     std::nullopt,
     CC0 | CC1 | OV_,
     CC1},
    {"32767 + 1", {L(32767), L(1), Op(OpPlusI)}, 0x00008000, 0, ANZEIGE, CC1 | OV_ | OS_},
    {"-32768 - 1", {L(-32768), L(1), Op(OpMinusI)}, 0x00007FFF, 0, ANZEIGE, CC0 | OV_ | OS_},
    {"-I Ergebnis -65536", {L(-32768), L(-32768), Op(OpPlusI)}, 0x00000000 | 0xFFFF0000, 0, ANZEIGE, OV_ | OS_},
    {"+I null", {L(3), L(-3), Op(OpPlusI)}, 0xFFFF0000, 0, ANZEIGE, 0},
    {"*I", {L(300), L(-7), Op(OpMalI)}, 0xFFFFF7CC, 0, ANZEIGE, CC0},
    {"*I Ueberlauf", {L(300), L(300), Op(OpMalI)}, 0x00005F90, 0, ANZEIGE, CC1 | OV_ | OS_},
    {"/I", {L(-7), L(2), Op(OpDurchI)}, 0x0000FFFD, 0, ANZEIGE, CC0},
    {"/I durch 0", {L(4), L(0), L(0), Op(OpDurchI)}, 0, 4, ANZEIGE, ANZEIGE},
    // double integer
    {"+D laeuft um ohne OV", {Lbits(0x7FFFFFFF), L(1), Op(OpPlusD)}, 0x80000000, 0, ANZEIGE, CC0},
    {"-D", {L(5), L(7), Op(OpMinusD)}, 0xFFFFFFFE, 0, ANZEIGE, CC0},
    {"*D null", {L(0), L(7), Op(OpMalD)}, 0, 0, ANZEIGE, 0},
    {"/D schneidet gegen 0 ab", {L(-7), L(2), Op(OpDurchD)}, 0xFFFFFFFD, 0, ANZEIGE, CC0},
    {"/D INT_MIN durch -1", {Lbits(0x80000000), L(-1), Op(OpDurchD)}, 0x80000000, 0, ANZEIGE, CC0},
    {"MOD mit dem Vorzeichen des Dividenden", {L(-7), L(2), Op(OpMOD)}, 0xFFFFFFFF, 0, ANZEIGE, CC0},
    {"MOD INT_MIN durch -1", {Lbits(0x80000000), L(-1), Op(OpMOD)}, 0, 0, ANZEIGE, 0},
    {"MOD durch 0", {L(9), L(0), Op(OpMOD)}, 0, std::nullopt, ANZEIGE, ANZEIGE},
    {"+ n ohne Statuswort", {L(10), {OpKonstanteAddieren, 0, static_cast<uint32_t>(-3)}}, 7, 0, ANZEIGE, 0},
    // real
    {"1.5 + 1.0", {Lreal(1.5f), Lreal(1.0f), Op(OpPlusR)}, bits(2.5f), std::nullopt, ANZEIGE, CC1},
    {"-R negativ", {Lreal(1.0f), Lreal(3.0f), Op(OpMinusR)}, bits(-2.0f), std::nullopt, ANZEIGE, CC0},
    {"/R durch 0 gibt unendlich",
     {Lreal(1.0f), Lreal(0.0f), Op(OpDurchR)},
     bits(inf_),
     std::nullopt,
     ANZEIGE,
     CC1 | OV_ | OS_},
    {"*R Ueberlauf negativ",
     {Lreal(-3e38f), Lreal(10.0f), Op(OpMalR)},
     bits(-inf_),
     std::nullopt,
     ANZEIGE,
     CC0 | OV_ | OS_},
    {"*R Unterlauf",
     {Lreal(1e-30f), Lreal(1e-10f), Op(OpMalR)},
     bits(1e-30f * 1e-10f),
     std::nullopt,
     ANZEIGE,
     OV_ | OS_},
    {"SQR", {Lreal(-3.0f), Op(OpSQR)}, bits(9.0f), std::nullopt, ANZEIGE, CC1},
    {"SQRT", {Lreal(2.25f), Op(OpSQRT)}, bits(1.5f), std::nullopt, ANZEIGE, CC1},
    {"SQRT negativ gibt NaN", {Lreal(-1.0f), Op(OpSQRT), {OpL, ArtLadeSTW, 0}}, CC0 | CC1 | OV_ | OS_},
    {"LN 1 ist 0", {Lreal(1.0f), Op(OpLN)}, 0, std::nullopt, ANZEIGE, 0},
    {"EXP", {Lreal(0.0f), Op(OpEXP)}, bits(1.0f), std::nullopt, ANZEIGE, CC1},
    {"SIN", {Lreal(0.0f), Op(OpSIN)}, 0, std::nullopt, ANZEIGE, 0},
    {"COS", {Lreal(0.0f), Op(OpCOS)}, bits(1.0f), std::nullopt, ANZEIGE, CC1},
    {"ATAN", {Lreal(1.0f), Op(OpATAN)}, bits(static_cast<float>(std::atan(1.0))), std::nullopt, ANZEIGE, CC1},
    {"ABS aendert kein Statusbit",
     {L(1), L(1), Op(OpMinusI), Lreal(-2.0f), Op(OpABS)},
     bits(2.0f),
     std::nullopt,
     ANZEIGE,
     0},
    // comparisons
    {"-5 < 3 als I", {L(-5), L(3), Op(OpKleinerI)}, 3, std::nullopt, VKE | CC0 | CC1, VKE | CC0},
    {"I vergleicht nur das untere Wort",
     {Lbits(0x00010002), L(2), Op(OpGleichI)},
     2,
     std::nullopt,
     VKE | CC0 | CC1,
     VKE},
    {"D groesser", {L(7), L(3), Op(OpGroesserD)}, 3, std::nullopt, VKE | CC0 | CC1, VKE | CC1},
    {"D ungleich bei gleich", {L(3), L(3), Op(OpUngleichD)}, 3, std::nullopt, VKE | CC0 | CC1, 0},
    {"D <= bei kleiner", {L(-1), L(0), Op(OpKleinerGleichD)}, 0, std::nullopt, VKE | CC0 | CC1, VKE | CC0},
    {"D >= bei gleich", {L(9), L(9), Op(OpGroesserGleichD)}, 9, std::nullopt, VKE | CC0 | CC1, VKE},
    {"R == ", {Lreal(1.5f), Lreal(1.5f), Op(OpGleichR)}, bits(1.5f), std::nullopt, VKE | CC0 | CC1, VKE},
    {"R NaN == ist falsch", {Lreal(nan_), Lreal(1.0f), Op(OpGleichR)}, bits(1.0f), std::nullopt, VKE | CC0 | CC1, CC0},
    {"R NaN <> ist wahr",
     {Lreal(nan_), Lreal(1.0f), Op(OpUngleichR)},
     bits(1.0f),
     std::nullopt,
     VKE | CC0 | CC1,
     VKE | CC0},
    {"R NaN < ist wahr",
     {Lreal(1.0f), Lreal(nan_), Op(OpKleinerR)},
     bits(nan_),
     std::nullopt,
     VKE | CC0 | CC1,
     VKE | CC0},
    {"R NaN > ist falsch", {Lreal(nan_), Lreal(nan_), Op(OpGroesserR)}, bits(nan_), std::nullopt, VKE | CC0 | CC1, CC0},
    {"R NaN <= ist wahr",
     {Lreal(nan_), Lreal(1.0f), Op(OpKleinerGleichR)},
     bits(1.0f),
     std::nullopt,
     VKE | CC0 | CC1,
     VKE | CC0},
    {"R NaN >= ist falsch",
     {Lreal(nan_), Lreal(1.0f), Op(OpGroesserGleichR)},
     bits(1.0f),
     std::nullopt,
     VKE | CC0 | CC1,
     CC0},
    // equal operands: <=R and >=R are true, <R and >R false, CC0 and CC1 both 0
    {"R <= bei gleich",
     {Lreal(2.5f), Lreal(2.5f), Op(OpKleinerGleichR)},
     bits(2.5f),
     std::nullopt,
     VKE | CC0 | CC1,
     VKE},
    {"R >= bei gleich",
     {Lreal(-0.75f), Lreal(-0.75f), Op(OpGroesserGleichR)},
     bits(-0.75f),
     std::nullopt,
     VKE | CC0 | CC1,
     VKE},
    {"R < bei gleich", {Lreal(2.5f), Lreal(2.5f), Op(OpKleinerR)}, bits(2.5f), std::nullopt, VKE | CC0 | CC1, 0},
    {"R > bei gleich", {Lreal(2.5f), Lreal(2.5f), Op(OpGroesserR)}, bits(2.5f), std::nullopt, VKE | CC0 | CC1, 0},
    {"R <= bei groesser",
     {Lreal(3.0f), Lreal(2.5f), Op(OpKleinerGleichR)},
     bits(2.5f),
     std::nullopt,
     VKE | CC0 | CC1,
     CC1},
    {"R >= bei kleiner",
     {Lreal(2.0f), Lreal(2.5f), Op(OpGroesserGleichR)},
     bits(2.5f),
     std::nullopt,
     VKE | CC0 | CC1,
     CC0},
    {"Vergleich loescht OV", {L(0), L(0), Op(OpDurchI), L(1), L(2), Op(OpKleinerI)}, 2, std::nullopt, OV_ | OS_, OS_},
    // conversions
    {"BTI -123", {Lbits(0xF123), Op(OpBTI)}, 0xFFFFFF85 & 0x0000FFFF, std::nullopt, 0, 0},
    {"BTI ungueltige Ziffer", {Lbits(0x012A), Op(OpBTI)}, 0x012A},
    {"BTD", {Lbits(0x01234567), Op(OpBTD)}, 1234567},
    {"BTD negativ", {Lbits(0x80000042), Op(OpBTD)}, static_cast<uint32_t>(-42)},
    {"ITB", {L(-999), Op(OpITB)}, 0xFFFFF999},
    {"ITB ausserhalb", {L(1000), Op(OpITB)}, 1000, std::nullopt, OV_ | OS_, OV_ | OS_},
    {"DTB", {Lbits(static_cast<uint32_t>(-9999999)), Op(OpDTB)}, 0xF9999999},
    {"DTB ausserhalb", {Lbits(10000000), Op(OpDTB)}, 10000000, std::nullopt, OV_ | OS_, OV_ | OS_},
    {"ITD", {Lbits(0x1234FFFE), Op(OpITD)}, 0xFFFFFFFE},
    {"DTR", {L(-3), Op(OpDTR)}, bits(-3.0f)},
    {"INVI", {Lbits(0x12340F0F), Op(OpINVI)}, 0x1234F0F0},
    {"INVD", {Lbits(0x12340F0F), Op(OpINVD)}, 0xEDCBF0F0},
    {"NEGI", {L(5), Op(OpNEGI)}, 0x0000FFFB, std::nullopt, ANZEIGE, CC0},
    {"NEGI -32768", {L(-32768), Op(OpNEGI)}, 0xFFFF8000, std::nullopt, ANZEIGE, CC0 | OV_ | OS_},
    {"NEGI 0", {L(0), Op(OpNEGI)}, 0, std::nullopt, ANZEIGE, 0},
    {"NEGD", {L(-5), Op(OpNEGD)}, 5, std::nullopt, ANZEIGE, CC1},
    {"NEGD INT_MIN", {Lbits(0x80000000), Op(OpNEGD)}, 0x80000000, std::nullopt, ANZEIGE, CC0 | OV_ | OS_},
    {"NEGR -1", {Lreal(-1.0f), Op(OpNEGR)}, bits(1.0f)},
    {"NEGR 1", {Lreal(1.0f), Op(OpNEGR)}, bits(-1.0f)},
    {"RND -2.2", {Lreal(-2.2f), Op(OpRND)}, static_cast<uint32_t>(-2)},
    {"RND -2.7", {Lreal(-2.7f), Op(OpRND)}, static_cast<uint32_t>(-3)},
    {"RND 2.5", {Lreal(2.5f), Op(OpRND)}, 2},
    {"RND+ -2.5", {Lreal(-2.5f), Op(OpRNDPlus)}, static_cast<uint32_t>(-2)},
    {"RND+ 2.1", {Lreal(2.1f), Op(OpRNDPlus)}, 3},
    {"RND- -2.5", {Lreal(-2.5f), Op(OpRNDMinus)}, static_cast<uint32_t>(-3)},
    {"RND- 2.9", {Lreal(2.9f), Op(OpRNDMinus)}, 2},
    {"TRUNC -2.9", {Lreal(-2.9f), Op(OpTRUNC)}, static_cast<uint32_t>(-2)},
    {"TRUNC NaN", {Lreal(nan_), Op(OpTRUNC)}, 0x80000000},
    {"RND unendlich", {Lreal(inf_), Op(OpRND)}, 0x80000000},
    {"RND zu gross", {Lreal(3e9f), Op(OpRND)}, 0x80000000},
    {"TRUNC groesster Wert unter 2^31", {Lreal(2147483520.0f), Op(OpTRUNC)}, 0x7FFFFF80},
    {"TRUNC -2^31 passt", {Lreal(-2147483648.0f), Op(OpTRUNC)}, 0x80000000},
    {"TRUNC 2^31 passt nicht", {Lreal(2147483648.0f), Op(OpTRUNC)}, 0x80000000},
    {"TRUNC aendert keinen Status",
     {L(0), L(0), Op(OpDurchI), Lreal(1.0f), Op(OpTRUNC)},
     1,
     std::nullopt,
     ANZEIGE,
     ANZEIGE},
    {"TAW", {Lbits(0x12345678), Op(OpTAW)}, 0x12347856},
    {"TAD", {Lbits(0x12345678), Op(OpTAD)}, 0x78563412},
    // word logic
    {"UW", {Lbits(0xFFFF0F0F), Lbits(0x1234FFF0), Op(OpUW)}, 0x12340F00, std::nullopt, ANZEIGE, CC1},
    {"UW null", {Lbits(0x0000F0F0), Lbits(0x12340F0F), Op(OpUW)}, 0x12340000, std::nullopt, ANZEIGE, 0},
    {"OW", {Lbits(0x00000F00), Lbits(0xABCD00F0), Op(OpOW)}, 0xABCD0FF0, std::nullopt, ANZEIGE, CC1},
    {"XOW", {Lbits(0xFFFFFFFF), Lbits(0x0000FFFF), Op(OpXOW)}, 0x00000000, std::nullopt, ANZEIGE, 0},
    {"UD", {Lbits(0xF0000000), Lbits(0xFF000000), Op(OpUD)}, 0xF0000000, std::nullopt, ANZEIGE, CC1},
    {"OD", {Lbits(0x1), Lbits(0x80000000), Op(OpOD)}, 0x80000001, std::nullopt, ANZEIGE, CC1},
    {"XOD", {Lbits(0x5), Lbits(0x5), Op(OpXOD)}, 0, std::nullopt, ANZEIGE, 0},
    {"Wortlogik loescht OV, nicht OS",
     {L(0), L(0), Op(OpDurchI), Lbits(1), Lbits(1), Op(OpUD)},
     1,
     std::nullopt,
     ANZEIGE,
     CC1 | OS_},
    // shifts and rotations: the count is Akku2-L
    {"SLW 1", {L(1), Lbits(0x00008001), Op(OpSLW)}, 0x00000002, std::nullopt, ANZEIGE, CC1},
    {"SLW 0 aendert nichts",
     {L(1), L(1), Op(OpPlusI), L(0), Lbits(0x8001), Op(OpSLW)},
     0x8001,
     std::nullopt,
     ANZEIGE,
     CC1},
    {"SLW 16 leert das Wort", {L(16), Lbits(0xABCD0001), Op(OpSLW)}, 0xABCD0000, std::nullopt, ANZEIGE, CC1},
    {"SLW 40 zaehlt 16", {L(40), Lbits(0xABCD0001), Op(OpSLW)}, 0xABCD0000, std::nullopt, ANZEIGE, CC1},
    {"SRW 4", {L(4), Lbits(0x1234ABCD), Op(OpSRW)}, 0x12340ABC, std::nullopt, ANZEIGE, CC1},
    {"SSI haelt Bit 15", {L(2), Lbits(0x00008004), Op(OpSSI)}, 0x0000E001, std::nullopt, ANZEIGE, 0},
    {"SLD 32", {L(32), Lbits(0x00000001), Op(OpSLD)}, 0, std::nullopt, ANZEIGE, CC1},
    {"SRD 1", {L(1), Lbits(0x80000002), Op(OpSRD)}, 0x40000001, std::nullopt, ANZEIGE, 0},
    {"SSD 4", {L(4), Lbits(0x80000010), Op(OpSSD)}, 0xF8000001, std::nullopt, ANZEIGE, 0},
    {"RLD 4", {L(4), Lbits(0x12345678), Op(OpRLD)}, 0x23456781, std::nullopt, ANZEIGE, CC1},
    {"RRD 4", {L(4), Lbits(0x12345678), Op(OpRRD)}, 0x81234567, std::nullopt, ANZEIGE, CC1},
    {"RLD 32 gibt den alten Wert", {L(32), Lbits(0x12345678), Op(OpRLD)}, 0x12345678, std::nullopt, ANZEIGE, 0},
    {"RLDA durch CC1",
     {L(1), L(1), Op(OpPlusI), Lbits(0x80000000), Op(OpRLDA)},
     0x00000001,
     std::nullopt,
     ANZEIGE,
     CC1},
    {"RRDA durch CC1",
     {L(-1), L(-1), Op(OpMinusI), Lbits(0x00000003), Op(OpRRDA)},
     0x00000001,
     std::nullopt,
     ANZEIGE,
     CC1},
};

// No name generator is given, so the tests carry the row index, and a row inserted in the middle
// renumbers those after it. f.name in the failure text identifies the row.
INSTANTIATE_TEST_SUITE_P(Tabelle, Akkus, ::testing::ValuesIn(akkuFaelle));

TEST_F(StlTest, NullDurchNullSetztAlleAnzeigenUndLaesstAkku1) {
  // The third load pushes 11 up to Akku3, leaving 0 in both operands.
  ob1({L(11), L(0), L(0), Op(OpDurchI)});
  ASSERT_TRUE(zyklus());
  EXPECT_EQ(sp->Daten.Akku1, 0);
  EXPECT_EQ(sp->Daten.Akku2, 11);  // received Akku3
  // Mask and expected value are the same, so all four bits must be set, not just one of them.
  EXPECT_EQ(sp->Daten.Statuswort & ANZEIGE, ANZEIGE);
}

TEST_F(StlTest, RealDurchNullUndNaNSetzenUnordnung) {
  // 0.0 / 0.0 has no defined value and yields NaN, unlike 1.0 / 0.0 in the table, which yields
  // infinity and leaves CC0 at 0.
  ob1({Lreal(0.0f), Lreal(0.0f), Op(OpDurchR)});
  ASSERT_TRUE(zyklus());
  // isnan accepts any NaN, so the test does not depend on which NaN pattern the division produces.
  EXPECT_TRUE(std::isnan(alsReal(sp->Daten.Akku1)));
  EXPECT_EQ(sp->Daten.Statuswort & ANZEIGE, ANZEIGE);
}

TEST_F(StlTest, GrenzmusterDerRealstatusLassenDenStatus) {
  // Read as floats, these are the smallest subnormal number, one just below the largest subnormal,
  // and one just below the largest finite number.
  for (uint32_t muster : {0x00000001u, 0x007FFFFDu, 0x7F7FFFFDu}) {
    // 7 / 0 first sets all four bits. Adding 0.0 then keeps the value, so any bit missing
    // afterwards was cleared by +R.
    ob1({L(7), L(0), Op(OpDurchI), Lbits(muster), Lreal(0.0f), Op(OpPlusR)});
    ASSERT_TRUE(zyklus());
    // The sum must return the pattern bit for bit, which also shows that subnormal values are not
    // flushed to 0.
    EXPECT_EQ(static_cast<uint32_t>(sp->Daten.Akku1), muster);
    EXPECT_EQ(sp->Daten.Statuswort & ANZEIGE, ANZEIGE) << std::hex << muster;
  }
}

// ---- Every load and transfer form ------------------------------------------------

struct Form {
  // Also becomes part of the test name, so it must be unique and made of letters and digits.
  const char* name;
  uint16_t laden;  // 0: no L form
  // 0: no T form, as for the peripheral inputs.
  uint16_t transfer;
  // In bytes: 1, 2 or 4.
  int breite;
  int bereich;  // 0 A, 1 E, 2 M, 3 PE, 4 PA, 5 DB 3
};

// The peripheral areas go one way only, PE for loading and PA for transfer, so their rows run just
// one half of the byte order test. The other rows run both.
const Form formen[] = {
    {"AB", BerAB, BerAB, 1, 0},    {"AW", BerAW, BerAW, 2, 0},    {"AD", BerAD, BerAD, 4, 0},
    {"EB", BerEB, BerEB, 1, 1},    {"EW", BerEW, BerEW, 2, 1},    {"ED", BerED, BerED, 4, 1},
    {"MB", BerMB, BerMB, 1, 2},    {"MW", BerMW, BerMW, 2, 2},    {"MD", BerMD, BerMD, 4, 2},
    {"PEB", BerPEB, 0, 1, 3},      {"PEW", BerPEW, 0, 2, 3},      {"PED", BerPED, 0, 4, 3},
    {"PAB", 0, BerPAB, 1, 4},      {"PAW", 0, BerPAW, 2, 4},      {"PAD", 0, BerPAD, 4, 4},
    {"DBB", BerDBB, BerDBB, 1, 5}, {"DBW", BerDBW, BerDBW, 2, 5}, {"DBD", BerDBD, BerDBD, 4, 5},
};

class LadeTransfer : public StlTest, public ::testing::WithParamInterface<Form> {
 protected:
  // Gives direct access to the area's bytes, so a test can prepare and check them without relying
  // on the instruction it is testing.
  uint8_t* bytes(int bereich) {
    switch (bereich) {
      case 0:
        return sp->Daten.A;
      case 1:
        return sp->Daten.E;
      case 2:
        return sp->Daten.M;
      case 3:
        return sp->Daten.PE;
      case 4:
        return sp->Daten.PA;
      default:
        // Must be the same block number that laden() and transfer() encode.
        return sp->Datenbaustein[3];
    }
  }
  // A data block operand encodes the block number together with the byte address; the other areas
  // take the address alone.
  Anw laden(const Form& f, uint32_t n) { return f.bereich == 5 ? Ldb(f.laden, 3, n) : Lber(f.laden, n); }
  Anw transfer(const Form& f, uint32_t n) { return f.bereich == 5 ? Tdb(f.transfer, 3, n) : Tber(f.transfer, n); }
};

TEST_P(LadeTransfer, NiederwertigesByteZuerst) {
  const Form& f = GetParam();
  // Width 4 has its own branch because shifting a 32-bit value by 32 is undefined. Width 2 gives
  // (1 << 16) - 1 = 0xFFFF.
  const uint32_t maske = f.breite == 4 ? 0xFFFFFFFFu : (1u << (8 * f.breite)) - 1;
  if (f.transfer) {
    // Byte 20 lies clear of E 0/1 and A 0/1, which belong to the station's inputs and outputs.
    ob1({Lbits(0x12345678), transfer(f, 20)});
    ASSERT_TRUE(zyklus());
    const uint8_t* b = bytes(f.bereich);
    // The lowest byte of 0x12345678 goes to the lowest address.
    const uint8_t erwartet[] = {0x78, 0x56, 0x34, 0x12};
    // Bytes beyond the width must stay 0: MW 20 writes 0x78 and 0x56 and leaves bytes 22 and 23
    // alone.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(b[20 + i], i < f.breite ? erwartet[i] : 0) << f.name << " Byte " << i;
    // The byte before the address must stay untouched too.
    EXPECT_EQ(b[19], 0);
    // A transfer copies Akku1 and leaves it whole, even when just one byte is written.
    EXPECT_EQ(static_cast<uint32_t>(sp->Daten.Akku1), 0x12345678u);
  }
  if (f.laden) {
    // The filler shows two things: it must arrive complete in Akku2, and none of its upper bits
    // may remain in Akku1 after a narrow load.
    ob1({Lbits(0xAAAAAAAA), laden(f, 30)});
    // The bytes are set after the run start and right before the cycle, so initialisation cannot
    // overwrite them.
    ASSERT_TRUE(zyklusMit([&] {
      uint8_t* b = bytes(f.bereich);
      b[30] = 0x34;
      b[31] = 0x12;
      // Bytes 32 and 33 are not 0, so a byte or word load that reads too far is noticed.
      b[32] = 0xCD;
      b[33] = 0xAB;
    }));
    // Bytes 34 12 CD AB read as 0xABCD1234; the mask leaves 0x34 for a byte load and 0x1234 for a
    // word load.
    EXPECT_EQ(static_cast<uint32_t>(sp->Daten.Akku1), 0xABCD1234u & maske) << f.name;
    EXPECT_EQ(static_cast<uint32_t>(sp->Daten.Akku2), 0xAAAAAAAAu) << f.name;
  }
  EXPECT_TRUE(meldungen().empty());
}

TEST_P(LadeTransfer, AdresseAusserhalbDesBereichsHaeltDasProgrammAn) {
  const Form& f = GetParam();
  // Sizes in bytes: 256 for A and E, 1024 for a data block, 4096 for M, PE and PA.
  const uint32_t groesse = f.bereich == 0 || f.bereich == 1 ? 256 : f.bereich == 5 ? 1024 : 4096;
  // For MW this is 4096 - 2 + 1 = 4095: the first byte is still inside, the second is not.
  // Checking the start address alone would let it through.
  const uint32_t n = groesse - static_cast<uint32_t>(f.breite) + 1;  // last byte one past the end
  // The load form is used where no transfer exists. The two instructions behind it leave a 1 in MB
  // 0 if the cycle goes on after the error.
  ob1({f.transfer ? transfer(f, n) : laden(f, n), L(1), Tber(BerMB, 0)});
  // The bad operand switches RUN off, so the cycle does not count as ended normally.
  EXPECT_FALSE(zyklus());
  EXPECT_FALSE(laeuft());
  ASSERT_EQ(meldungen().size(), 1u);
  EXPECT_EQ(meldungen()[0],
            "Unzulässiger Operand in Zeile 1 der Station Nr. 1 (außerhalb des Speichers) !"
            "\n\nProgramm wird abgebrochen.");
  EXPECT_EQ(sp->Daten.M[0], 0);  // the cycle ended at once
}

// Names each test after its form, for example MW, so a failing form can be read from the test
// name.
INSTANTIATE_TEST_SUITE_P(Formen, LadeTransfer, ::testing::ValuesIn(formen),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StlTest, LadenVonKonstantenAllerArten) {
  const uint16_t arten[] = {ArtLadeKonstante, ArtLadeS5T, ArtLadeReal, ArtLadeB,
                            ArtLadeW,         ArtLadeC,   ArtLadeDW,   ArtLadeZeichen};
  for (uint16_t art : arten) {
    // One pattern serves all kinds, because the operand already holds the finished 32 bits.
    ob1({L(5), {OpL, art, 0xCAFE0123}});
    ASSERT_TRUE(zyklus());
    // The kind makes no difference here: time, real and counter constants also reach Akku1
    // unconverted.
    EXPECT_EQ(static_cast<uint32_t>(sp->Daten.Akku1), 0xCAFE0123u) << art;
    EXPECT_EQ(sp->Daten.Akku2, 5) << art;
  }
}

TEST_F(StlTest, TransferNachMwSchreibtNiederwertigesByteZuerst) {
  // Reading the word back shows that load and transfer agree on the byte order, while the checks
  // of M[10] and M[11] fix which order it is.
  ob1({Lbits(0x1234), Tber(BerMW, 10), Lber(BerMW, 10)});
  ASSERT_TRUE(zyklus());
  EXPECT_EQ(sp->Daten.M[10], 0x34);
  EXPECT_EQ(sp->Daten.M[11], 0x12);
  EXPECT_EQ(sp->Daten.Akku1, 0x1234);
}

TEST_F(StlTest, LadenEinesZaehlersSchiebtNurAkku2) {
  // After the four constants the accumulators hold 0xABCD0000, 3, 2 and 1. The counter load moves
  // Akku1 to Akku2 and drops the 3; an ordinary load would have moved it to Akku3.
  ob1({L(1), L(2), L(3), Lbits(0xABCD0000), {OpL, ArtLadeZaehler, StlKodiereAdresse(9)}});
  sp->Zaehlerwert[9] = 123;
  // Skips InitialisiereSPS, so the counter value set above is still there when the cycle runs.
  neuerLauf = false;
  ASSERT_TRUE(zyklus());
  // The count goes into the low word only and the old high word stays, giving 0xABCD007B.
  EXPECT_EQ(static_cast<uint32_t>(sp->Daten.Akku1), 0xABCD0000u + 123);
  EXPECT_EQ(static_cast<uint32_t>(sp->Daten.Akku2), 0xABCD0000u);
  EXPECT_EQ(sp->Daten.Akku3, 2);
  EXPECT_EQ(sp->Daten.Akku4, 1);
  EXPECT_EQ(sp->Daten.AnzeigeZeitZaehlerwert, 123);
}

TEST_F(StlTest, UmwandlungsfehlerSetztDenZustandsflag) {
  // In order: invalid BCD digits B and F, 1000 beyond three digits, 10000000 beyond seven digits,
  // NaN, and a real number too large for 32 bits.
  const std::vector<Anw> fehler[] = {{Lbits(0x00AB), Op(OpBTI)}, {Lbits(0x0000000F), Op(OpBTD)},
                                     {L(1000), Op(OpITB)},       {Lbits(10000000), Op(OpDTB)},
                                     {Lreal(nan_), Op(OpRND)},   {Lreal(3e9f), Op(OpTRUNC)}};
  for (const auto& p : fehler) {
    // Loading a program makes the next cycle start a new run, which clears the flag, so each
    // conversion has to set it itself.
    ob1(p);
    // A failed conversion does not stop the program: the cycle ends normally with RUN on.
    ASSERT_TRUE(zyklus());
    EXPECT_TRUE(wandlungsfehler()) << p.back().op;
  }
  // The valid counterparts: -2^31 is the lowest value that fits into 32 bits, and 0x0123 has only
  // decimal digits.
  ob1({Lreal(-2147483648.0f), Op(OpTRUNC), Lbits(0x0123), Op(OpBTI)});
  ASSERT_TRUE(zyklus());  // a run start clears it; these conversions are valid
  EXPECT_FALSE(wandlungsfehler());
}

}  // namespace
