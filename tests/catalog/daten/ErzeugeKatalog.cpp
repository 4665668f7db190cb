// Writes the shipped component catalogue: erzeuge_katalog <program folder>.
// scripts/erzeuge-katalog runs it (with the mesh script) into data/.
#include <cstdio>

#include "Katalogdaten.h"
#include "model/Globals.h"
#include "platform/ini/Profile.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "erzeuge_katalog <Programmordner>\n");
    return 2;
  }
  ResetGlobals();
  FuelleVokabular();
  const bool ok = SchreibeKatalogkomponenten(argv[1], argv[1]);
  FlushAllProfiles();
  return ok ? 0 : 1;
}
