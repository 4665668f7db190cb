#pragma once
// The instruction record of one robot program line, as the translator fills
// it and the robot engine runs it. Plain fixed-size data: copied as a whole
// (an interrupt slot holds one), every text zero-terminated and bounded.

#include <cstdint>
#include <string_view>

inline constexpr int AnweisungTextLaenge = 128;  // source text and comment
inline constexpr int MaxItems = 16;
inline constexpr int ItemTextLaenge = 256;
inline constexpr int IndexTextLaenge = 32;

struct Anweisung {
  char Quelltext[AnweisungTextLaenge];
  char Kommentar[AnweisungTextLaenge];
  std::int32_t Zeilennummer;
  std::uint32_t Opcode;  // MetacodeOpcode
  std::int32_t Itemanzahl;
  std::int32_t Itemart[MaxItems];
  char Itemtext[MaxItems][ItemTextLaenge];
  char Indextext[MaxItems][IndexTextLaenge];
  std::int32_t Laufzustand;
};

// The empty state: no texts, line number -1, opcode 0, no items, first item kind -1.
void LeereAnweisung(Anweisung& a);
// Sets a text field of the record, cut to the field.
void SetzeAnweisungstext(char* feld, int groesse, std::string_view text);
template <int N>
inline void SetzeAnweisungstext(char (&feld)[N], std::string_view text) {
  SetzeAnweisungstext(feld, N, text);
}
// Appends an item (kind, text, index text); false when the record is full.
bool FuegeItemAn(Anweisung& a, int art, std::string_view text, std::string_view indextext = {});

// MetacodeOpcode: group x 2^28 + keyword index x 2^16 + sub-code.
namespace Opcode {
inline constexpr std::uint32_t KeineOperation = 0;
inline constexpr int GruppeZuweisung = 7;
inline constexpr std::uint32_t Zuweisung = 0x70000000u;
constexpr std::uint32_t Aus(int gruppe, int index, int subcode = 0) {
  return (static_cast<std::uint32_t>(gruppe) << 28) | (static_cast<std::uint32_t>(index & 0xFFF) << 16) |
         static_cast<std::uint32_t>(subcode & 0xFFFF);
}
constexpr int Gruppe(std::uint32_t op) { return static_cast<int>(op >> 28); }
constexpr int Index(std::uint32_t op) { return static_cast<int>((op >> 16) & 0xFFFu); }
constexpr int Subcode(std::uint32_t op) { return static_cast<int>(op & 0xFFFFu); }
}  // namespace Opcode
