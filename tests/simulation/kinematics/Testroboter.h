#pragma once
// Robots of every kinematics type, built as the robot assembly measures
// them: each joint's local X and Y unit vectors (Y the joint axis) and its
// origin in the robot's own frame, in the stretched pose.

#include <cmath>

#include "model/Roboterdaten.h"
#include "simulation/RobotKinematics.h"

namespace testroboter {

struct Gelenk {
  float ux, uy, uz;  // local X
  float vx, vy, vz;  // local Y: the joint axis
  float px, py, pz;  // origin
  int rotatorisch = 1;
  float unten = -170, oben = 170;
};

inline void SetzeGelenk(Roboterdaten& r, int k, const Gelenk& g) {
  const float u[3] = {g.ux, g.uy, g.uz}, v[3] = {g.vx, g.vy, g.vz};
  for (int i = 0; i < 3; ++i) {
    r.Achsvektoren[k][0][i] = u[i];
    r.Achsvektoren[k][1][i] = v[i];
  }
  r.Achsvektoren[k][2][0] = u[1] * v[2] - u[2] * v[1];
  r.Achsvektoren[k][2][1] = u[2] * v[0] - u[0] * v[2];
  r.Achsvektoren[k][2][2] = u[0] * v[1] - u[1] * v[0];
  r.Achsursprung[k][0] = g.px;
  r.Achsursprung[k][1] = g.py;
  r.Achsursprung[k][2] = g.pz;
  r.Achskategorie[k] = g.rotatorisch;
  r.Achsrichtung[k] = 1;
  r.NegBegrenzung[k] = g.unten;
  r.PosBegrenzung[k] = g.oben;
}

inline void Grundsatz(Roboterdaten& r, std::int32_t typ, int achsen, float werkzeuglaenge) {
  r = Roboterdaten();
  r.Station = 0;
  r.Kinematiktyp = typ;
  r.Achsanzahl = achsen;
  r.Werkzeug = 0;
  r.Tool[0][6] = werkzeuglaenge;
  r.Fahrauftrag = -1;
}

// SCARA: two horizontal arms of 350 and 250, a vertical stroke, a hand.
inline void BaueScara(Roboterdaten& r) {
  Grundsatz(r, Kinematik4Achsen, 4, 50);
  SetzeGelenk(r, 0, {1, 0, 0, 0, 1, 0, 0, 200, 0, 1, -160, 160});
  SetzeGelenk(r, 1, {1, 0, 0, 0, 1, 0, 350, 250, 0, 1, -150, 150});
  SetzeGelenk(r, 2, {1, 0, 0, 0, 1, 0, 600, 250, 0, 0, -200, 0});
  SetzeGelenk(r, 3, {1, 0, 0, 0, 1, 0, 600, 220, 0, 1, -360, 360});
}

// Five axes: joint 2 above joint 1, arms of 500 and 450, pitch and roll.
inline void BaueFuenfachser(Roboterdaten& r) {
  Grundsatz(r, Kinematik5Achsen, 5, 80);
  SetzeGelenk(r, 0, {1, 0, 0, 0, 1, 0, 0, 100, 0, 1, -170, 170});
  SetzeGelenk(r, 1, {1, 0, 0, 0, 0, -1, 0, 400, 0, 1, -120, 120});
  SetzeGelenk(r, 2, {1, 0, 0, 0, 0, -1, 500, 400, 0, 1, -150, 150});
  SetzeGelenk(r, 3, {1, 0, 0, 0, 0, -1, 950, 400, 0, 1, -120, 120});
  SetzeGelenk(r, 4, {0, -1, 0, 1, 0, 0, 1000, 400, 0, 1, -350, 350});
}

// Six axes with a spherical wrist: shoulder offset 150, arms of 600 and 650.
// The second wrist arrangement turns axes 4 and 6 the other way.
inline void BaueSechsachser(Roboterdaten& r, std::int32_t typ = Kinematik6Achsen) {
  const float s = typ == Kinematik6AchsenB ? -1.0f : 1.0f;
  Grundsatz(r, typ, 6, 100);
  SetzeGelenk(r, 0, {1, 0, 0, 0, 1, 0, 0, 100, 0, 1, -170, 170});
  SetzeGelenk(r, 1, {1, 0, 0, 0, 0, 1, 150, 400, 0, 1, -150, 150});
  SetzeGelenk(r, 2, {1, 0, 0, 0, 0, 1, 750, 400, 0, 1, -150, 150});
  SetzeGelenk(r, 3, {0, 1, 0, s, 0, 0, 900, 400, 0, 1, -185, 185});
  SetzeGelenk(r, 4, {0, 1, 0, 0, 0, 1, 1400, 400, 0, 1, -130, 130});
  SetzeGelenk(r, 5, {0, -s, 0, s, 0, 0, 1480, 400, 0, 1, -350, 350});
}

}  // namespace testroboter
