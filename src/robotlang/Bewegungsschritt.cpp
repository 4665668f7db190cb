/*
 * Carries out one frame of a posted move, by simulation or by counting frames.
 */
#include "robotlang/Bewegungsschritt.h"

#include <algorithm>

#include "simulation/RobotMotion.h"

bool CSimulationsbewegung::Schritt(Roboterdaten& r, int roboterindex) {
  return Roboterbewegungsschritt(r, roboterindex, linearfaktor_, rotationsfaktor_);
}

bool CFesteBewegungsdauer::Schritt(Roboterdaten& r, int) {
  if (r.Fahrauftrag != 1) {
    gezaehlt_ = 0;
    return false;
  }
  // With takte_ 3 the first two calls return false and the third ends the move.
  if (++gezaehlt_ < takte_) return false;
  gezaehlt_ = 0;
  const int n = std::clamp(r.Achsanzahl, 0, MaxAchsen);
  for (int i = 0; i < n; ++i) r.Startwerte[i] = r.Zielwerte[i];
  // Leaving 1 here keeps the next frame from counting the same move again.
  r.Fahrauftrag = -1;
  return true;
}
