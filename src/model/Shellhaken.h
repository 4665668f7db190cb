#pragma once
// Calls from the subsystem cores up to the shell. The shell installs them at
// start-up; ResetGlobals() puts them back to their empty start state, in
// which a call does nothing.

struct Shellhaken {
  // Reset the simulation of every open station (rebuild as SetzeSimulationZurueck).
  void (*SetzeSimulationZurueck)(int rebuild) = nullptr;
};

Shellhaken& Haken();
void SetzeHakenZurueck();

// Forwarders that do nothing while a hook is empty.
void FordereSimulationsresetAn(int rebuild);
