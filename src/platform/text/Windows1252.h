#pragma once
// Windows-1252 <-> UTF-8. The program works in UTF-8; the established file
// formats (INI, station, component, STL files) carry Windows-1252 bytes.
//
// The five bytes 1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to
// the C1 controls of the same value, as Windows does, so every byte sequence
// survives a round trip.

#include <string>
#include <string_view>

namespace text {

// Every byte becomes one code point; never fails.
std::string Cp1252ToUtf8(std::string_view bytes);

// Code points 1252 cannot hold, and malformed UTF-8 (one '?' per bad byte),
// become '?'.
std::string Utf8ToCp1252(std::string_view utf8);

// The Unicode code point of one 1252 byte.
char32_t Cp1252ToCodePoint(unsigned char byte);
// The 1252 byte of a code point, or -1 when 1252 has none.
int CodePointToCp1252(char32_t cp);

// True when the text is well-formed UTF-8.
bool IsValidUtf8(std::string_view s);

// Case folding of single 1252 bytes: letters of A-Z and the 1252 accented
// letters (ä/Ä, ö/Ö, š/Š, ÿ/Ÿ ...). Other bytes are returned unchanged.
unsigned char ToUpper1252(unsigned char c);
unsigned char ToLower1252(unsigned char c);
std::string ToUpper1252(std::string_view s);

// Only A-Z / a-z, as the C library's toupper in the C locale.
std::string ToUpperAscii(std::string_view s);

// Case-insensitive equality and ordering under the 1252 folding.
bool EqualsNoCase1252(std::string_view a, std::string_view b);
int CompareNoCase1252(std::string_view a, std::string_view b);

// Case-insensitive equality of UTF-8 texts: letters that Windows-1252 holds
// (ASCII, Latin-1, Š Œ Ž Ÿ) fold, every other code point must match
// exactly. For file names written on Windows in another case.
bool EqualsNoCaseUtf8(std::string_view a, std::string_view b);

}  // namespace text
