#pragma once
// Vocabulary of the STL language and the numbers the compiler hands to the
// executor: word table, word codes (which double as opcodes), operand kinds,
// the 32-bit operand layout and the 16-hex-digit text of one compiled line.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// ---- Word table -------------------------------------------------------------
inline constexpr int StlAnzahlBefehlsworte = 139;   // entries 0..138, code 256 + entry
inline constexpr int StlAnzahlOperandenworte = 38;  // entries 139..176, code 768 + ...
inline constexpr int StlAnzahlParameterworte = 30;  // entries 177..206, code 512 + ...
inline constexpr int StlAnzahlZahlzeichen = 24;     // entries 207..230, no code
inline constexpr int StlAnzahlSprungworte = 18;     // entries 231..248, code 1536 + ...
inline constexpr int StlAnzahlWorte = 249;

inline constexpr int StlErstesOperandenwort = 139;
inline constexpr int StlErstesParameterwort = 177;
inline constexpr int StlErstesZahlzeichen = 207;
inline constexpr int StlErstesSprungwort = 231;

// The 249 upper-case words in table order.
extern const std::array<std::string_view, StlAnzahlWorte> Befehlstabelle;

// Word code of table entry i; 0 for the number-word characters (no token).
uint16_t WortcodeVonEintrag(int eintrag);
// Text of a word code of the table (or of "#def"/"*****"); empty if none.
std::string_view WortZuCode(uint16_t code);

// ---- Word codes: instruction words (opcodes 256..394) ----------------------
enum : uint16_t {
  OpZuweisung = 256,  // =
  OpKlammerZu,        // )
  OpPlusAR1,
  OpPlusAR2,
  OpPlusD,
  OpMinusD,
  OpMalD,
  OpDurchD,
  OpGleichD,
  OpUngleichD,
  OpKleinerGleichD,
  OpGroesserGleichD,
  OpGroesserD,
  OpKleinerD,
  OpPlusR,
  OpMinusR,
  OpMalR,
  OpDurchR,
  OpGleichR,
  OpABS,
  OpACOS,
  OpASIN,
  OpATAN,
  OpAUF,
  OpBEA,
  OpBEB,
  OpBLD,
  OpBTD,
  OpBTI,
  OpCALL,
  OpCC,
  OpCLR,
  OpCOS,
  OpDEC,
  OpDTB,
  OpDTR,
  OpENT,
  OpEXP,
  OpFN,
  OpFP,
  OpFR,
  OpINC,
  OpINVD,
  OpINVI,
  OpITB,
  OpITD,
  OpL,
  OpLAR1,
  OpLAR2,
  OpLC,
  OpLEAVE,
  OpLN,
  OpVOID,
  OpMCRAuf,
  OpMCRZu,
  OpMCRA,
  OpMCRD,
  OpMOD,
  OpNEGD,
  OpNEGI,
  OpNEGR,
  OpNOP,
  OpNOT,
  OpO,
  OpOKlammer,
  OpOD,
  OpON,
  OpONKlammer,
  OpOW,
  OpPOP,
  OpPUSH,
  OpR,
  OpRLD,
  OpRLDA,
  OpRND,
  OpRNDPlus,
  OpRNDMinus,
  OpRRD,
  OpRRDA,
  OpS,
  OpSA,
  OpSAVE,
  OpSE,
  OpSET,
  OpSI,
  OpSIN,
  OpSLD,
  OpSLW,
  OpSQR,
  OpSQRT,
  OpSRD,
  OpSRW,
  OpSS,
  OpSSD,
  OpSSI,
  OpSV,
  OpT,
  OpTAD,
  OpTAK,
  OpTAN,
  OpTAR,
  OpTAR1,
  OpTAR2,
  OpTAW,
  OpTDB,
  OpTRUNC,
  OpU,
  OpUKlammer,
  OpUC,
  OpUD,
  OpUN,
  OpUNKlammer,
  OpUW,
  OpX,
  OpXKlammer,
  OpXN,
  OpXNKlammer,
  OpXOD,
  OpXOW,
  OpZR,
  OpZV,
  OpParameterZuweisung /* := */,
  OpZ,
  OpUngleichR,
  OpKleinerGleichR,
  OpGroesserGleichR,
  OpGroesserR,
  OpKleinerR,
  OpPlusI,
  OpMinusI,
  OpMalI,
  OpDurchI,
  OpGleichI,
  OpUngleichI,
  OpKleinerGleichI,
  OpGroesserGleichI,
  OpGroesserI,
  OpKleinerI,
  OpBE,
};
static_assert(OpU == 362 && OpL == 302 && OpT == 352 && OpBE == 394 && OpPUSH == 326);

// ---- Operand-area words (768..805) ------------------------------------------
enum : uint16_t {
  BerA = 768,
  BerAB,
  BerAW,
  BerAD,
  BerAR1,
  BerAR2,
  BerARRAY,
  BerANY,
  BerDB,
  BerDBW,
  BerDBX,
  BerE,
  BerEB,
  BerEW,
  BerED,
  BerFB,
  BerFC,
  BerM,
  BerMB,
  BerMW,
  BerMD,
  BerPA,
  BerPAB,
  BerPAW,
  BerPAD,
  BerPE,
  BerPEB,
  BerPEW,
  BerPED,
  BerSFC,
  BerSFB,
  BerOB,
  BerUO,
  BerBIE,
  BerOV,
  BerOS,
  BerDBB,
  BerDBD,
};
static_assert(BerDB == 776 && BerDBX == 778 && BerE == 779 && BerM == 785 && BerOB == 799 && BerUO == 800 &&
              BerOS == 803 && BerDBD == 805);

// ---- Parameter and literal-prefix words (512..541) --------------------------
enum : uint16_t {
  ParIN = 512,
  ParOUT,
  ParB,
  ParB16,
  ParSTW,
  ParVoid1,
  ParW2,
  ParW16,
  ParC,
  ParL,
  ParS5T,
  ParS5TIME,
  ParT,
  ParTIME,
  ParD,
  ParDATE,
  ParTOD,
  ParTIME_OF_DAY,
  ParDT,
  ParDATE_AND_TIME,
  ParP,
  ParHI_LIM,
  ParLO_LIM,
  ParBIPOLAR,
  ParRET_VAL,
  ParTRUE,
  ParFALSE,
  ParVoid2,
  ParDW2,
  ParDW16,
};
static_assert(ParHI_LIM == 533 && ParRET_VAL == 536 && ParFALSE == 538 && ParDW16 == 541);

// ---- Jump words (1536..1553) --------------------------------------------------
enum : uint16_t {
  SprSPA = 1536,
  SprSPL,
  SprSPB,
  SprSPBN,
  SprSPBB,
  SprSPBNB,
  SprSPBI,
  SprSPBIN,
  SprSPO,
  SprSPS,
  SprSPZ,
  SprSPN,
  SprSPP,
  SprSPM,
  SprSPMZ,
  SprSPPZ,
  SprSPU,
  SprLOOP,
};
static_assert(SprLOOP == 1553);

// ---- Codes of things that are not table words, and special opcodes ---------
enum : uint16_t {
  WcKommentar = 0x0000,          // comment token; opcode of a comment/label-only line
  WcMarke = 0x0001,              // jump-label definition "M001:"
  WcLeer = 0x0002,               // no token; opcode of an empty line
  WcDef = 0x0400,                // block word "#def"
  WcSterne = 0x0401,             // block word "*****"; opcode of a block header
  WcZahl = 0x0500,               // number word without a point
  WcMarkenverweis = 0x0501,      // label after a jump word
  WcS5TWert = 0x0502,            // value after S5T#
  WcReal = 0x0505,               // real with exponent
  WcByteBit = 0x0506,            // byte.bit address
  WcZahlPunkt = 0x0507,          // number ending in a point; also a character literal
  OpKonstanteAddieren = 0x050A,  // "+ n"
  WcWWert = 0x050B,              // value after W#2# / W#16#
  WcBWert = 0x050C,              // value after B# / B#16#
  WcDWWert = 0x050D,             // value after DW#2# / DW#16#
  WcByteBitUngueltig = 0x05FF,   // byte.bit out of range
};
inline constexpr uint16_t OpKommentarzeile = WcKommentar;
inline constexpr uint16_t OpLeerzeile = WcLeer;
inline constexpr uint16_t OpBausteinkopf = WcSterne;

// True for the opcodes the executor skips (comment, empty line, block header).
constexpr bool StlOpcodeUeberspringen(uint16_t opcode) {
  return opcode == OpKommentarzeile || opcode == OpLeerzeile || opcode == OpBausteinkopf;
}
constexpr bool StlIstSprung(uint16_t opcode) { return opcode >= SprSPA && opcode <= SprLOOP; }

// ---- Colour classes of tokens ----------------------------------------------
enum : int32_t { FarbeRot = 0, FarbeNormal = 1, FarbeKommentar = 2, FarbeBausteinwort = 3 };

// ---- Operand kinds (Operandenart) per statement form -----------------------
// U, UN, O, ON, X, XN, R
enum : uint16_t {
  ArtLogikA = 0,
  ArtLogikE = 1,
  ArtLogikM = 2,
  ArtLogikT = 3,
  ArtLogikDBX = 4,
  ArtLogikZ = 5,
  ArtLogikOhne = 6 /* O alone */,
  ArtLogikUO = 7,
  ArtLogikBIE = 8,
  ArtLogikOV = 9,
  ArtLogikOS = 10,
};
// =, FN, FP
enum : uint16_t { ArtZuweisungA = 0, ArtZuweisungE = 1, ArtZuweisungM = 2, ArtZuweisungDBX = 3 };
// S
enum : uint16_t { ArtSetzeA = 0, ArtSetzeE = 1, ArtSetzeM = 2, ArtSetzeDBX = 4, ArtSetzeZ = 5 };
// FR
enum : uint16_t { ArtFreigabeT = 0, ArtFreigabeZ = 1 };
// CALL, CC, UC
enum : uint16_t { ArtAufrufOB = 0, ArtAufrufFC = 1, ArtAufrufSFC = 3 };
// L with a constant (area forms carry the area word's code as their kind)
enum : uint16_t {
  ArtLadeKonstante = 0,
  ArtLadeS5T = 1,
  ArtLadeReal = 2,
  ArtLadeZaehler = 3,
  ArtLadeB = 4,
  ArtLadeW = 5,
  ArtLadeC = 6,
  ArtLadeDW = 7,
  ArtLadeSTW = 8,
  ArtLadeZeichen = 9,
};
// FC 105 parameter lines
enum : uint16_t {
  ArtParameterMW = 2,
  ArtParameterMD = 2,
  ArtParameterPEW = 3,
  ArtParameterReal = 5,
  ArtParameterBool = 0
};

// ---- Operand layout -------------------------------------------------------------
// Bit of A, E, M: byte in bits 16..31, mask 1 << bit in bits 0..7.
constexpr uint32_t StlKodiereBit(uint32_t byte, uint32_t bit) { return (byte << 16) + (1u << (bit & 7)); }
// Bit of a data block: additionally the DB number in bits 8..15.
constexpr uint32_t StlKodiereDbBit(uint32_t db, uint32_t byte, uint32_t bit) {
  return (byte << 16) + ((db & 0xFF) << 8) + (1u << (bit & 7));
}
// Byte/word/double word of an area, timer, counter: address or number in bits 16..31.
constexpr uint32_t StlKodiereAdresse(uint32_t n) { return n << 16; }
// Byte/word/double word of a data block: byte in bits 16..31, DB number in bits 0..15.
constexpr uint32_t StlKodiereDbAdresse(uint32_t db, uint32_t byte) { return (byte << 16) + (db & 0xFFFF); }

constexpr uint32_t StlOperandByte(uint32_t operand) { return operand >> 16; }  // also timer/counter no.
constexpr uint32_t StlOperandBitmaske(uint32_t operand) { return operand & 0xFF; }
constexpr uint32_t StlOperandDbBit(uint32_t operand) { return (operand >> 8) & 0xFF; }  // DBX
constexpr uint32_t StlOperandDb(uint32_t operand) { return operand & 0xFFFF; }          // DBB/DBW/DBD
// Bit number of a mask with one bit set, -1 otherwise.
constexpr int StlBitnummer(uint32_t maske) {
  for (int k = 0; k < 8; ++k)
    if (maske == (1u << k)) return k;
  return -1;
}

// ---- Compiled line (Codezeile) -------------------------------------------------
struct Codezeile {
  uint16_t Opcode = 0;
  uint16_t Operandenart = 0;
  uint32_t Operand = 0;
  friend bool operator==(const Codezeile&, const Codezeile&) = default;
};

inline constexpr std::string_view StlFehlerzeile = "FFFF";

// Eight upper-case hex digits of a 32-bit value / four of a 16-bit value.
std::string StlHex8(uint32_t wert);
std::string StlHex4(uint16_t wert);
// "OOOOKKKKVVVVVVVV".
std::string StlFormatiereCodezeile(const Codezeile& code);
// Reads a 16-digit code line; nullopt for "FFFF" or any malformed text.
std::optional<Codezeile> StlLiesCodezeile(std::string_view text);
