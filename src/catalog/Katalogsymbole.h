#pragma once
// The catalogue's 128 symbols: 33 named, the rest share one default icon.
#include <string>

#include "catalog/Katalogtabellen.h"

inline constexpr int AnzahlBenannteSymbole = 33;
// Symbol of a new component group until the user chooses another.
inline constexpr int NeueGruppeSymbol = 29;

// The name of symbol index 0 to 127 ("" for the unnamed ones and outside).
std::string Symbolname(int symbol);
// Every index 0 to 127 is a symbol.
inline bool IstKatalogsymbol(int symbol) { return symbol >= 0 && symbol < AnzahlKatalogsymbole; }
