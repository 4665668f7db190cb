/*
 * Pins down the encodings shared by the compiler and the PLC memory: word codes derived from
 * places in Befehlstabelle, the 16-digit text of a code line and the packing of operands into 32
 * bits. The memory tests check byte order, range checks at the edges of the areas and that a
 * copied SpsSpeicher is independent of its source. Most checks pair a conversion with its reverse,
 * so a change on one side alone shows up.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "model/SpsSpeicher.h"
#include "softplc/StlCode.h"

namespace {

TEST(StlCode, WordCodesFollowFromTheTablePlace) {
  struct Fall {
    const char* Wort;
    uint16_t Code;
  };
  // The codes run in separate ranges: operations from 256, block parameters from 512, operand
  // words from 768, the header words from 1024 and jumps from 1536.
  const Fall faelle[] = {{"=", 256},      {"U", 362},       {"L", 302},       {"T", 352},     {"BE", 394},
                         {"PUSH", 326},   {"CALL", 285},    {"Z", 378},       {"A", 768},     {"DB", 776},
                         {"DBX", 778},    {"E", 779},       {"M", 785},       {"OB", 799},    {"UO", 800},
                         {"OS", 803},     {"DBD", 805},     {"IN", 512},      {"OUT", 513},   {"HI_LIM", 533},
                         {"LO_LIM", 534}, {"BIPOLAR", 535}, {"RET_VAL", 536}, {"TRUE", 537},  {"FALSE", 538},
                         {"DW#16#", 541}, {"SPA", 1536},    {"LOOP", 1553},   {"#def", 1024}, {"*****", 1025}};
  for (const auto& f : faelle) EXPECT_EQ(WortZuCode(f.Code), f.Wort) << f.Code;
  EXPECT_EQ(Befehlstabelle.size(), 249u);
  // Every word with a code maps back to its own text.
  for (int e = 0; e < StlAnzahlWorte; ++e) {
    const uint16_t code = WortcodeVonEintrag(e);
    // The number characters in this stretch of the table have no word code, so 0 is expected and
    // there is nothing to map back.
    if (e >= StlErstesZahlzeichen && e < StlErstesSprungwort) {
      EXPECT_EQ(code, 0) << e;
      continue;
    }
    if (Befehlstabelle[static_cast<size_t>(e)] == "Void") continue;  // listed twice
    EXPECT_EQ(WortZuCode(code), Befehlstabelle[static_cast<size_t>(e)]) << e;
  }
  EXPECT_EQ(WortcodeVonEintrag(-1), 0);
  // 249 is one past the last entry.
  EXPECT_EQ(WortcodeVonEintrag(249), 0);
  // 0x0500 lies between the ranges for 1024 and 1536 and belongs to no word.
  EXPECT_TRUE(WortZuCode(0x0500).empty());
}

TEST(StlCode, CodeLineTextRoundTrip) {
  const Codezeile code{OpU, ArtLogikE, StlKodiereBit(1, 0)};
  // 016A is 362, the code of U. The operand 00010001 holds byte 1 in the upper half and the mask
  // of bit 0 in the lower.
  EXPECT_EQ(StlFormatiereCodezeile(code), "016A000100010001");
  EXPECT_EQ(StlLiesCodezeile("016A000100010001"), code);
  // Lower-case hex digits are read too.
  EXPECT_EQ(StlLiesCodezeile("06000000ffffffff"), (Codezeile{SprSPA, 0, 0xFFFFFFFF}));
  // Refused are the error mark, an empty text, 15 and 17 digits, a letter beyond F and a sign.
  for (const char* falsch :
       {"FFFF", "", "016A00010001000", "016A0001000100011", "016A00010001000G", "+16A000100010001"})
    EXPECT_FALSE(StlLiesCodezeile(falsch).has_value()) << falsch;
}

TEST(StlCode, OperandLayout) {
  // Byte 3 goes into the upper 16 bits, data block 2 into bits 8 to 15, and bit 7 becomes the mask
  // 0x80: 0x30000 + 0x200 + 0x80.
  EXPECT_EQ(StlKodiereDbBit(2, 3, 7), 0x00030280u);
  EXPECT_EQ(StlKodiereBit(4, 1), 0x00040002u);
  EXPECT_EQ(StlKodiereAdresse(10), 0x000A0000u);
  EXPECT_EQ(StlKodiereDbAdresse(1, 2), 0x00020001u);
  const uint32_t op = StlKodiereDbBit(2, 3, 7);
  EXPECT_EQ(StlOperandByte(op), 3u);
  EXPECT_EQ(StlOperandDbBit(op), 2u);
  EXPECT_EQ(StlBitnummer(StlOperandBitmaske(op)), 7);
  EXPECT_EQ(StlOperandDb(StlKodiereDbAdresse(255, 1020)), 255u);
  // 3 has two bits set and so names no single bit.
  EXPECT_EQ(StlBitnummer(3), -1);
  EXPECT_TRUE(StlOpcodeUeberspringen(OpBausteinkopf));
  EXPECT_FALSE(StlOpcodeUeberspringen(OpU));
}

TEST(SpsSpeicher, WordsAreStoredLeastSignificantByteFirst) {
  // Created on the heap, since the data blocks alone take at least 256 KB.
  auto sp = std::make_unique<SpsSpeicher>();
  ASSERT_TRUE(SpsSchreibeWort(sp->Daten.M, SpsGroesseM, 10, 0x1234));
  EXPECT_EQ(sp->Daten.M[10], 0x34);
  EXPECT_EQ(sp->Daten.M[11], 0x12);
  EXPECT_EQ(SpsLiesWort(sp->Daten.M, SpsGroesseM, 10), 0x1234);
  // 4092 is the last offset at which four bytes fit; reading at 4093 below gives 0.
  ASSERT_TRUE(SpsSchreibeDoppelwort(sp->Daten.PA, SpsGroessePA, 4092, 0x11223344));
  EXPECT_EQ(sp->Daten.PA[4092], 0x44);
  EXPECT_EQ(SpsLiesDoppelwort(sp->Daten.PA, SpsGroessePA, 4092), 0x11223344u);
  // Nothing outside an area is touched.
  EXPECT_FALSE(SpsSchreibeWort(sp->Daten.E, SpsGroesseE, 255, 0xFFFF));
  EXPECT_FALSE(SpsSchreibeDoppelwort(sp->Daten.E, SpsGroesseE, -1, 1));
  // A write running past the end of E could show up in a neighbouring area.
  EXPECT_EQ(sp->Daten.A[0], 0);
  EXPECT_EQ(SpsLiesDoppelwort(sp->Daten.PA, SpsGroessePA, 4093), 0u);
}

TEST(SpsSpeicher, SnapshotKeepsIndependentLabelNames) {
  auto sp = std::make_unique<SpsSpeicher>();
  auto kopie = std::make_unique<SpsSpeicher>();
  // The names are arrays inside the structure, so the assignment below copies their characters and
  // not a pointer.
  std::strcpy(sp->Bausteine[3].Markenname[5], "M001");
  sp->Daten.M[0] = 1;
  sp->Datenbaustein[255][1023] = 7;
  *kopie = *sp;
  std::strcpy(sp->Bausteine[3].Markenname[5], "XXXX");
  EXPECT_STREQ(kopie->Bausteine[3].Markenname[5], "M001");
  EXPECT_EQ(kopie->Daten.M[0], 1);
  EXPECT_EQ(kopie->Datenbaustein[255][1023], 7);
  LeereSpsSpeicher(*kopie);
  EXPECT_STREQ(kopie->Bausteine[3].Markenname[5], "");
  EXPECT_EQ(kopie->Datenbaustein[255][1023], 0);
}

}  // namespace
