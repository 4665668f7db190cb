/*
 * Fills the fixed-size instruction record: clear it, set bounded texts, append items.
 */
#include "robotlang/Anweisung.h"

#include <cstring>

void LeereAnweisung(Anweisung& a) {
  std::memset(&a, 0, sizeof a);
  a.Zeilennummer = -1;
  a.Itemart[0] = -1;
}

// Keeps one byte for the terminator: 40 characters into a 32-byte field copy 31. The rest is
// zeroed so no old text remains, and memmove allows text to overlap the field.
void SetzeAnweisungstext(char* feld, int groesse, std::string_view text) {
  if (feld == nullptr || groesse <= 0) return;
  const std::size_t platz = static_cast<std::size_t>(groesse - 1);
  const std::size_t n = text.size() < platz ? text.size() : platz;
  if (n > 0) std::memmove(feld, text.data(), n);
  std::memset(feld + n, 0, static_cast<std::size_t>(groesse) - n);
}

bool FuegeItemAn(Anweisung& a, int art, std::string_view text, std::string_view indextext) {
  if (a.Itemanzahl < 0 || a.Itemanzahl >= MaxItems) return false;
  const int k = a.Itemanzahl;
  a.Itemart[k] = art;
  SetzeAnweisungstext(a.Itemtext[k], text);
  SetzeAnweisungstext(a.Indextext[k], indextext);
  ++a.Itemanzahl;
  return true;
}
