/*
 * Holds the single hook table, handed out by reference, and forwards a reset request only when its
 * hook is set.
 */
#include "model/Shellhaken.h"

namespace {
Shellhaken haken;
}

Shellhaken& Haken() { return haken; }

void SetzeHakenZurueck() { haken = Shellhaken(); }

void FordereSimulationsresetAn(int rebuild) {
  if (haken.SetzeSimulationZurueck) haken.SetzeSimulationZurueck(rebuild);
}
