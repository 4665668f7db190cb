#pragma once
// A station's robots as its scene makes them: every element whose first
// property is a servo triggered by the robot system is a joint, every other
// system-triggered translational, rotational or actuator property a command
// signal; joints and commands group into robots by their outermost owner,
// and each robot's axes are ordered as a chain from its foot, measured and
// classified into one of the known kinematics.

#include "model/Roboterdaten.h"

class Elementbeziehungen;

namespace Roboteraufbau {

// Outermost owner of the element (its Mutter chain's last component, a body
// without owner itself); -1 stays -1. A loop in the chain ends the climb.
Elementverweis ErmittleHauptelement(int station, Elementverweis element);

// Fills the slots of the station's robots from its scene and returns the
// count 0..8. Only identity, axis and command fields are written; every
// other field of a slot keeps its value. szene: the open scene window's
// relations, null without one (no measuring, no reach envelope).
int ErmittleRoboter(Roboterdaten roboter[MaxRoboter], int station, Elementbeziehungen* szene);

// Chain order, measuring, classification and reach envelope of every robot.
void KlassifiziereKinematik(Roboterdaten roboter[MaxRoboter], int anzahl, int station, Elementbeziehungen* szene);

// The reach envelope of a robot of the station for its kinematics (none for
// type 0 or without a scene); the previous one goes first.
void BaueHuellkurve(Roboterdaten& roboter, int index, int station, Elementbeziehungen* szene);

}  // namespace Roboteraufbau
