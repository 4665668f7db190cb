/*
 * Keeps one process-wide set of hooks, which the registered resetter empties again.
 */
#include "simwindow/Fensterhaken.h"

#include "model/Globals.h"

namespace {
Szenenfensterhaken haken;
const bool gemeldet = MeldeRuecksetzer([] { haken = Szenenfensterhaken(); });
}  // namespace

Szenenfensterhaken& Fensterhaken() { return haken; }
