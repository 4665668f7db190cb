#pragma once
// Value type codes of the robot engine's values; each code is also the
// number of the variable store that holds its entries. A type mask is a set
// of codes, bit n for code n; -1 stands for any type.

#include <cstdint>

namespace Werttyp {
inline constexpr int Gelenkwerte = 0;  // taught joint values, visible in every program
inline constexpr int Position = 1;
inline constexpr int Gelenk = 2;
inline constexpr int Ganzzahl = 3;
inline constexpr int GanzzahlFeld = 4;
inline constexpr int Bit = 5;
inline constexpr int BitFeld = 6;
inline constexpr int Byte = 7;
inline constexpr int ByteFeld = 8;
inline constexpr int Wort = 9;
inline constexpr int WortFeld = 10;
inline constexpr int Real = 11;
inline constexpr int RealFeld = 12;
inline constexpr int Doppelreal = 13;
inline constexpr int DoppelrealFeld = 14;
inline constexpr int Text = 15;
inline constexpr int TextFeld = 16;
inline constexpr int PositionFeld = 17;
inline constexpr int GelenkFeld = 18;
inline constexpr int Ausdruck = 19;
inline constexpr int Funktion = 20;
inline constexpr int TextFeld1D = 21;
inline constexpr int Anzahl = 22;
}  // namespace Werttyp

// The array codes whose items carry an index text.
constexpr bool IstIndizierterTyp(int typ) {
  return typ == 4 || typ == 6 || typ == 8 || typ == 10 || typ == 12 || typ == 14 || typ == 16 || typ == 17 || typ == 18;
}
// Every store of arrays (the indexed ones and the one-dimensional strings).
constexpr bool IstFeldspeicher(int typ) { return IstIndizierterTyp(typ) || typ == Werttyp::TextFeld1D; }

// The scalar code of an array code (the joint values of store 0 count as
// joints unless gelenkwerteBleiben); other codes stay.
constexpr int SkalarerTyp(int typ, bool gelenkwerteBleiben = false) {
  switch (typ) {
    case 4:
      return 3;
    case 6:
      return 5;
    case 8:
      return 7;
    case 10:
      return 9;
    case 12:
      return 11;
    case 14:
      return 13;
    case 16:
      return 15;
    case 17:
      return 1;
    case 18:
      return 2;
    case 0:
      return gelenkwerteBleiben ? 0 : 2;
    default:
      return typ;
  }
}

constexpr std::int32_t TypBit(int typ) { return (typ >= 0 && typ < 31) ? (std::int32_t{1} << typ) : 0; }
// The mask of the codes from..to.
constexpr std::int32_t TypBereich(int von, int bis) {
  std::int32_t m = 0;
  for (int t = von; t <= bis; ++t) m |= TypBit(t);
  return m;
}
inline constexpr std::int32_t JederTyp = -1;
