/*
 * Translates between positions in the word table, numeric word codes and the words themselves, and
 * turns code lines into hex text and back. The table is the common base: its entries lie in
 * consecutive groups, and each group with codes has its own code range. WortcodeVonEintrag goes
 * from position to code and WortZuCode from code to word, so both must agree on group borders and
 * base numbers. The hex functions are independent of the table and share a fixed layout of 16
 * digits.
 */
#include "softplc/StlCode.h"

#include <charconv>

// The position of a word determines its code, so inserting or moving an entry shifts the codes
// behind it in the group and needs matching group constants. Some words occur more than once, such
// as ")", "A" and "Void", so a word alone does not identify its entry. With too few entries the
// array would silently end in empty words.
const std::array<std::string_view, StlAnzahlWorte> Befehlstabelle = {
    // instruction words
    "=",
    ")",
    "+AR1",
    "+AR2",
    "+D",
    "-D",
    "*D",
    "/D",
    "==D",
    "<>D",
    "<=D",
    ">=D",
    ">D",
    "<D",
    "+R",
    "-R",
    "*R",
    "/R",
    "==R",
    "ABS",
    "ACOS",
    "ASIN",
    "ATAN",
    "AUF",
    "BEA",
    "BEB",
    "BLD",
    "BTD",
    "BTI",
    "CALL",
    "CC",
    "CLR",
    "COS",
    "DEC",
    "DTB",
    "DTR",
    "ENT",
    "EXP",
    "FN",
    "FP",
    "FR",
    "INC",
    "INVD",
    "INVI",
    "ITB",
    "ITD",
    "L",
    "LAR1",
    "LAR2",
    "LC",
    "LEAVE",
    "LN",
    "VOID",
    "MCR(",
    ")MCR",
    "MCRA",
    "MCRD",
    "MOD",
    "NEGD",
    "NEGI",
    "NEGR",
    "NOP",
    "NOT",
    "O",
    "O(",
    "OD",
    "ON",
    "ON(",
    "OW",
    "POP",
    "PUSH",
    "R",
    "RLD",
    "RLDA",
    "RND",
    "RND+",
    "RND-",
    "RRD",
    "RRDA",
    "S",
    "SA",
    "SAVE",
    "SE",
    "SET",
    "SI",
    "SIN",
    "SLD",
    "SLW",
    "SQR",
    "SQRT",
    "SRD",
    "SRW",
    "SS",
    "SSD",
    "SSI",
    "SV",
    "T",
    "TAD",
    "TAK",
    "TAN",
    "TAR",
    "TAR1",
    "TAR2",
    "TAW",
    "TDB",
    "TRUNC",
    "U",
    "U(",
    "UC",
    "UD",
    "UN",
    "UN(",
    "UW",
    "X",
    "X(",
    "XN",
    "XN(",
    "XOD",
    "XOW",
    "ZR",
    "ZV",
    ":=",
    "Z",
    "<>R",
    "<=R",
    ">=R",
    ">R",
    "<R",
    "+I",
    "-I",
    "*I",
    "/I",
    "==I",
    "<>I",
    "<=I",
    ">=I",
    ">I",
    "<I",
    "BE",
    // operand-area words
    "A",
    "AB",
    "AW",
    "AD",
    "AR1",
    "AR2",
    "ARRAY",
    "ANY",
    "DB",
    "DBW",
    "DBX",
    "E",
    "EB",
    "EW",
    "ED",
    "FB",
    "FC",
    "M",
    "MB",
    "MW",
    "MD",
    "PA",
    "PAB",
    "PAW",
    "PAD",
    "PE",
    "PEB",
    "PEW",
    "PED",
    "SFC",
    "SFB",
    "OB",
    "UO",
    "BIE",
    "OV",
    "OS",
    "DBB",
    "DBD",
    // parameter and literal-prefix words
    "IN",
    "OUT",
    "B#",
    "B#16#",
    "STW",
    "Void",
    "W#2#",
    "W#16#",
    "C#",
    "L#",
    "S5T#",
    "S5TIME#",
    "T#",
    "TIME#",
    "D#",
    "DATE#",
    "TOD#",
    "TIME_OF_DAY#",
    "DT#",
    "DATE_AND_TIME#",
    "P#",
    "HI_LIM",
    "LO_LIM",
    "BIPOLAR",
    "RET_VAL",
    "TRUE",
    "FALSE",
    "Void",
    "DW#2#",
    "DW#16#",
    // characters of number words
    "0",
    "1",
    "2",
    "3",
    "4",
    "5",
    "6",
    "7",
    "8",
    "9",
    "+",
    "-",
    "e",
    "_",
    "(",
    ")",
    ",",
    ".",
    "A",
    "B",
    "C",
    "D",
    "E",
    "F",
    // jump words
    "SPA",
    "SPL",
    "SPB",
    "SPBN",
    "SPBB",
    "SPBNB",
    "SPBI",
    "SPBIN",
    "SPO",
    "SPS",
    "SPZ",
    "SPN",
    "SPP",
    "SPM",
    "SPMZ",
    "SPPZ",
    "SPU",
    "LOOP",
};

// The groups are tested in ascending order, so each test only needs its upper border. Entry 0,
// "=", becomes 256 and entry 1, ")", becomes 257. A position outside the table gives 0.
uint16_t WortcodeVonEintrag(int eintrag) {
  if (eintrag < 0 || eintrag >= StlAnzahlWorte) return 0;
  if (eintrag < StlErstesOperandenwort) return static_cast<uint16_t>(256 + eintrag);
  if (eintrag < StlErstesParameterwort) return static_cast<uint16_t>(768 + eintrag - StlErstesOperandenwort);
  if (eintrag < StlErstesZahlzeichen) return static_cast<uint16_t>(512 + eintrag - StlErstesParameterwort);
  // The characters of number words have no code of their own.
  if (eintrag < StlErstesSprungwort) return 0;
  return static_cast<uint16_t>(1536 + eintrag - StlErstesSprungwort);
}

// "#def" and "*****" are not in the table and are answered first. A code that falls between the
// groups gives an empty view, because each range is limited by its group's word count: 257 gives
// ")", 0 gives nothing.
std::string_view WortZuCode(uint16_t code) {
  if (code == WcDef) return "#def";
  if (code == WcSterne) return "*****";
  int eintrag = -1;
  if (code >= 256 && code < 256 + StlAnzahlBefehlsworte)
    eintrag = code - 256;
  else if (code >= 768 && code < 768 + StlAnzahlOperandenworte)
    eintrag = StlErstesOperandenwort + code - 768;
  else if (code >= 512 && code < 512 + StlAnzahlParameterworte)
    eintrag = StlErstesParameterwort + code - 512;
  else if (code >= 1536 && code < 1536 + StlAnzahlSprungworte)
    eintrag = StlErstesSprungwort + code - 1536;
  return eintrag < 0 ? std::string_view{} : Befehlstabelle[static_cast<size_t>(eintrag)];
}

namespace {
std::string hexFeld(uint32_t wert, int stellen) {
  static constexpr char ziffern[] = "0123456789ABCDEF";
  std::string text(static_cast<size_t>(stellen), '0');
  // Fills from the right with the lowest four bits each time. Leading zeros remain from the
  // initial text, and higher digits that do not fit are dropped: 0x12345 in four places gives
  // "2345".
  for (int i = stellen - 1; i >= 0; --i) {
    text[static_cast<size_t>(i)] = ziffern[wert & 0xF];
    wert >>= 4;
  }
  return text;
}

std::optional<uint32_t> liesHex(std::string_view text) {
  uint32_t wert = 0;
  auto [ende, fehler] = std::from_chars(text.data(), text.data() + text.size(), wert, 16);
  // The whole text must be consumed, so a partly valid number is refused, and so is an empty text.
  if (fehler != std::errc{} || ende != text.data() + text.size()) return std::nullopt;
  return wert;
}
}  // namespace

std::string StlHex8(uint32_t wert) { return hexFeld(wert, 8); }
std::string StlHex4(uint16_t wert) { return hexFeld(wert, 4); }

// Four digits of opcode, four of operand kind and eight of operand, without separators: 256, 2 and
// 16 give "0100000200000010".
std::string StlFormatiereCodezeile(const Codezeile& code) {
  return StlHex4(code.Opcode) + StlHex4(code.Operandenart) + StlHex8(code.Operand);
}

// Counterpart of StlFormatiereCodezeile, relying on its fixed column widths. Lower-case digits are
// accepted too, so a line read that way comes back in upper case when formatted.
std::optional<Codezeile> StlLiesCodezeile(std::string_view text) {
  if (text.size() != 16) return std::nullopt;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'))) return std::nullopt;
  auto op = liesHex(text.substr(0, 4));
  auto art = liesHex(text.substr(4, 4));
  auto wert = liesHex(text.substr(8, 8));
  if (!op || !art || !wert) return std::nullopt;
  // Four hex digits are at most FFFF, so the casts to 16 bits lose nothing.
  return Codezeile{static_cast<uint16_t>(*op), static_cast<uint16_t>(*art), *wert};
}
