/*
 * Bounds the length with strnlen, so an unterminated field is not read past its end.
 */
#include "model/Feldtext.h"

#include <cstring>
#include <string_view>

#include "platform/text/Windows1252.h"

std::string Feldtext(const char* feld, int groesse) {
  if (feld == nullptr || groesse <= 0) return {};
  return text::Cp1252ToUtf8(std::string_view(feld, strnlen(feld, static_cast<std::size_t>(groesse))));
}
