/*
 * Keeps the registered commands and the catalogue bar's content, and registers a resetter that
 * empties both.
 */
#include "app/ui/Fremdbefehle.h"

#include "model/Globals.h"

namespace {
std::map<int, Fremdbefehl> befehle;
Leisteninhalt katalogleiste;
const bool gemeldet = MeldeRuecksetzer([] {
  befehle.clear();
  katalogleiste = nullptr;
});
}  // namespace

std::map<int, Fremdbefehl>& Fremdbefehle() { return befehle; }
Leisteninhalt& Katalogleisteninhalt() { return katalogleiste; }
