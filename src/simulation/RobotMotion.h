#pragma once
// The robot phase of a station's simulation step: one frame of every move
// that the robot engine or the panel has posted into a robot record (joint
// interpolation, a straight line or an arc of the tool centre point). The
// axis step of the frame goes into the servo step of each joint element's
// first property; the servo axes move the scene in the same frame.

#include <functional>

#include "model/Roboterdaten.h"

// Move kinds (Roboterdaten::Bewegungsart).
inline constexpr std::int32_t BewegungLinear = -1;
inline constexpr std::int32_t BewegungKeine = 0;
inline constexpr std::int32_t BewegungGelenk = 1;
inline constexpr std::int32_t BewegungBahn = 2;  // run as joint interpolation
inline constexpr std::int32_t BewegungKreis = 3;

// Shows a robot's current axis values in its station's robot panel without
// moving the scene (mode 0). Installed by the robot panel; empty: no panel.
using Achswertanzeige = std::function<void(int station, int roboter, const float werte[8], int modus)>;
void SetzeAchswertanzeige(Achswertanzeige anzeige);
// Back to the start state (no panel hook).
void SetzeRoboterbewegungZurueck();

// One frame of every posted move of the station's robots, in array order.
// linearfaktor: length per frame at speed 100; rotationsfaktor: degrees per
// frame at speed 100.
void Roboterbewegungsschritt(int station, float linearfaktor, float rotationsfaktor);

// One frame of one robot's posted move; true when the move finished in it.
bool Roboterbewegungsschritt(Roboterdaten& r, int roboter, float linearfaktor, float rotationsfaktor);
