#pragma once
// What the robot engine reads of a station's robot operating panel when it
// sets up a run: the override percentage and the "Greifer schliessen" box.
// The panel installs its implementation; tests install a stand-in. Without
// one the override is 100 and the box is clear.

class IBedienfeldzustand {
 public:
  virtual ~IBedienfeldzustand() = default;
  virtual float Override(int station) = 0;
  virtual bool GreiferSchliessen(int station, int roboter) = 0;
};

namespace robotlang {
// Installs (nullptr: back to the default) and returns the previous one.
IBedienfeldzustand* SetzeBedienfeldzustand(IBedienfeldzustand* zustand);
IBedienfeldzustand& Bedienfeldzustand();
}  // namespace robotlang
