#pragma once
// Checkers, normalisers and converters of the STL constant notations.
// Texts reaching them are upper-cased with blanks and tabs removed; carriage
// returns and line feeds inside them are skipped.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Code of a plain number word: WcZahl, WcByteBit, WcZahlPunkt or WcByteBitUngueltig.
uint16_t PruefeByteBitAdresse(std::string_view wort);

// The text after "S5T#" (units H, M, S, MS). Valid: text becomes "1H_30M" form.
bool PruefeZeitLiteral(std::string& text);
// The text after "B#": "16#" and up to two hex digits, or a tuple (a,b) / (a,b,c,d).
bool PruefeByteLiteral(std::string& text);
// The text after "W#": "16#" and up to four hex digits, or "2#" and up to four groups of four bits.
bool PruefeWortLiteral(std::string& text);
// The text after "DW#": "16#" and up to two groups of four hex digits, or "2#" and up to eight groups.
bool PruefeDoppelwortLiteral(std::string& text);

// Duration of a normalised S5T# text in milliseconds.
int32_t BerechneZeitwert(std::string_view normalisiert);

enum class StlGruppenart { Binaer = 0, Hexadezimal = 1, Dezimal = 2 };
// Value of digit groups separated by "," or "_", the last group lowest.
uint32_t WerteZifferngruppenAus(std::string_view text, StlGruppenart art);
// Three BCD digits of 0..999.
uint32_t WandleInBCD(int32_t zahl);
// Value of a character literal with its quotes, the last character lowest.
uint32_t WandleZeichenliteral(std::string_view literal);

// Leading-digits rule: optional sign, then digits up to the first other
// character; no leading digit gives 0. Saturates far outside 32 bits.
int64_t LiesDezimal(std::string_view text);
// Unsigned reading for byte.bit words: a minus sign makes the value out of range.
int64_t LiesVorzeichenlos(std::string_view text);
// IEEE single bit pattern of a real word (0 for a negative zero); nullopt when
// the text is no real or does not fit into single precision.
std::optional<uint32_t> LiesReal(std::string_view text);
