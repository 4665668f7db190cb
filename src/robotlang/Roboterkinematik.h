#pragma once
// What the robot engine asks of a robot's geometry: the current axis values,
// the forward and the inverse kinematics. The scene's own answers from the
// joint elements of the station and the robot's kinematics type; the
// Cartesian stand-in lets programs run without a built robot.

#include "model/Roboterdaten.h"

class IRoboterkinematik {
 public:
  virtual ~IRoboterkinematik() = default;
  // Axis values in degrees (lengths for linear axes); 0 beyond the axis count.
  virtual void LeseAchswerte(const Roboterdaten& r, float werte[8]) = 0;
  // Axes in radians to the tool centre point (position, orientation in
  // radians); with speichern the record's TcpPose is written too.
  virtual void DirekteKinematik(Roboterdaten& r, const float achsen[8], float position[3], float orientierung[3],
                                int speichern) = 0;
  // A pose (orientation in radians) to axis values in degrees; 1 when
  // reachable within the axis limits, 0 leaves werte alone.
  virtual int InverseKinematik(Roboterdaten& r, const float position[3], const float orientierung[3],
                               float werte[8]) = 0;
};

// The scene's kinematics: joint elements of the robot's station (the last
// posted axis values where an element is missing).
IRoboterkinematik& Szenenkinematik();

// A Cartesian robot: J1..J3 are X, Y, Z, J4..J6 the angles A, B, C in
// degrees. A pose is reachable when every axis stays within its limits
// (limits that are both 0 do not bound).
class CKartesischeKinematik final : public IRoboterkinematik {
 public:
  void LeseAchswerte(const Roboterdaten& r, float werte[8]) override;
  void DirekteKinematik(Roboterdaten& r, const float achsen[8], float position[3], float orientierung[3],
                        int speichern) override;
  int InverseKinematik(Roboterdaten& r, const float position[3], const float orientierung[3], float werte[8]) override;
};

// A robot record for the Cartesian stand-in: six axes (X, Y, Z within
// +-2000, A, B, C within +-360), speed 100, two byte-wide input and output
// groups at the addresses 0 and 8, and the hand commands "HCLOSE 1" to "HCLOSE 8".
void BaueKartesischenRoboter(Roboterdaten& r, const char* name);
// The I/O groups, speed and hand commands alone.
void SetzeStandardgruppen(Roboterdaten& r);
