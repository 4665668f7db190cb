#pragma once
// The program run of every robot: one run core per robot, handed the
// robot's eight programs each time its run is switched on, stepped once
// per run tick. The robot panel's program step lands here.
#include <functional>
#include <string>
#include <vector>

namespace roboterlauf {

// The lines of program p (0..7) of a robot as the run starts.
using Programmquelle = std::function<std::vector<std::string>(int station, int roboter, int programm)>;

// Installs a source (empty: the robot's line buffer) and returns the one before.
Programmquelle SetzeProgrammquelle(Programmquelle quelle);

// The robot's line buffer: program p's lines up to its last non-empty one.
std::vector<std::string> ProgrammAusPuffer(int station, int roboter, int programm);

// One run tick of the robot: translation when its run was switched on,
// then one instruction a tick; a run that ends switches the panel off.
void Schritt(int station, int roboter);

// Status text of the robot's run core, empty while it has none.
std::string Status(int station, int roboter);

}  // namespace roboterlauf
