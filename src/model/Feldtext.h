#pragma once
// The records' fixed text fields hold Windows-1252 bytes, as the files do;
// every text shown in a window, a printout or a PDF is UTF-8. This is the one
// conversion on the way out of a field.

#include <string>

// The field's text up to its terminator (or its end), as UTF-8.
std::string Feldtext(const char* feld, int groesse);
template <int N>
inline std::string Feldtext(const char (&feld)[N]) {
  return Feldtext(feld, N);
}
