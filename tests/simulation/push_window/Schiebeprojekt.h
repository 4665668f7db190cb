#pragma once
// A project for the pushing scenes, written into a program folder with the
// program's own file code: a belt carries a workpiece past a proximity
// switch (E 0.0) that makes the STL program extend a pusher cylinder
// (A 0.0), which pushes the part off the belt into a chute; a switch at the
// chute (E 0.1) makes it retract. Beside it a turntable turns its arm into
// a part standing on the floor and pushes it along its arc. In front, a
// cylinder pushes a part along a wall it touches into a stopper, where it is
// clamped.

#include <string>

namespace schiebeprojekt {

inline constexpr const char* Projektname = "Schieben";

// Names of the bodies and the component the test looks for.
inline constexpr const char* Werkstueckname = "Werkstueck";
inline constexpr const char* Schiebername = "Schieber";
inline constexpr const char* Rutschenname = "Rutsche";
inline constexpr const char* Drehteilname = "Drehteil";
inline constexpr const char* Armname = "Arm";
inline constexpr const char* Drehtellername = "Drehteller";
inline constexpr const char* Wandname = "Wand";
inline constexpr const char* Anschlagname = "Anschlag";
inline constexpr const char* Wandteilname = "Wandteil";
inline constexpr const char* Kolbenname = "Kolben";
inline constexpr const char* Zylindername = "Zylinder";

// Builds the project into the model and writes it below the program folder,
// naming it in the installation file. False (with the reason) on failure.
bool Erzeuge(const std::string& programmordner, std::string& fehler);

}  // namespace schiebeprojekt
