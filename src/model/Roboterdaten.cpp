/*
 * Creates the line buffer on demand: the first non-const access allocates all lines, even if it
 * only reads, while const access before that returns one shared empty string. An index out of
 * range ends the program.
 */
#include "model/Roboterdaten.h"

#include <cstdio>
#include <cstdlib>

namespace {
[[noreturn]] void ZeileAusserhalb(int i) {
  std::fprintf(stderr, "Programmzeilen: Zeile %d ausserhalb 0..%d\n", i, MaxProgrammzeilen - 1);
  std::abort();
}
}  // namespace

std::string& Programmzeilen::operator[](int i) {
  if (i < 0 || i >= MaxProgrammzeilen) ZeileAusserhalb(i);
  if (!zeilen_) zeilen_ = std::make_unique<std::string[]>(MaxProgrammzeilen);
  return zeilen_[static_cast<std::size_t>(i)];
}

const std::string& Programmzeilen::operator[](int i) const {
  static const std::string leer;
  if (i < 0 || i >= MaxProgrammzeilen) ZeileAusserhalb(i);
  if (!zeilen_) return leer;
  return zeilen_[static_cast<std::size_t>(i)];
}
