#include "app/Modellmeldung.h"

#include <cstdio>
#include <utility>

namespace {
Modellmeldungsausgabe& Ausgabe() {
  static Modellmeldungsausgabe ausgabe;
  return ausgabe;
}
}  // namespace

void SetzeModellmeldungsausgabe(Modellmeldungsausgabe ausgabe) { Ausgabe() = std::move(ausgabe); }

void ZeigeModellmeldung(const std::string& text, const std::string& titel) {
  if (Ausgabe()) {
    Ausgabe()(text, titel);
    return;
  }
  std::fprintf(stderr, "%s: %s\n", titel.c_str(), text.c_str());
}
