#include "app/Modellmeldung.h"

#include <cstdio>

void ZeigeModellmeldung(const std::string& text, const std::string& titel) {
  std::fprintf(stderr, "%s: %s\n", titel.c_str(), text.c_str());
}
