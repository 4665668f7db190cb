#pragma once
// What the robot engine reads of a station's robot operating panel when it
// sets up a run (the override percentage and the "Greifer schliessen" box)
// and what it tells the panel while it runs (the hand commands and the box).
// The panel installs its implementation; tests install a stand-in. Without
// one the override is 100, the box is clear and a command signal is set in
// the robot record alone.

struct Roboterdaten;

class IBedienfeldzustand {
 public:
  virtual ~IBedienfeldzustand() = default;
  virtual float Override(int station) = 0;
  virtual bool GreiferSchliessen(int station, int roboter) = 0;
  // Sets the state of the robot's command signal of that name (exact).
  virtual void SetzeBefehlszustand(Roboterdaten& r, int roboter, const char* befehl, int zustand);
  // Ticks or clears the station's "Greifer schliessen" box.
  virtual void SetzeGreiferbox(int station, bool gesetzt) {}
};

namespace robotlang {
// Installs (nullptr: back to the default) and returns the previous one.
IBedienfeldzustand* SetzeBedienfeldzustand(IBedienfeldzustand* zustand);
IBedienfeldzustand& Bedienfeldzustand();
}  // namespace robotlang
