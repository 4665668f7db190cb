/*
 * Holds the one dialog table; its registered resetter empties the hooks.
 */
#include "app/ui/Fremddialoge.h"

#include "model/Globals.h"

namespace {
Fremddialogtabelle dialoge;
const bool gemeldet = MeldeRuecksetzer([] { dialoge = Fremddialogtabelle(); });
}  // namespace

Fremddialogtabelle& Fremddialoge() { return dialoge; }
