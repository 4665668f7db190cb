/*
 * Gives tests a robot set up for an outside editor, teach points to fill it with, and a kinematics
 * whose results can be worked out by hand. A test builds the robot, appends points to it and hands
 * both the robot and the kinematics to the code under test.
 */
#pragma once
// A stand-in kinematics whose joint values are the point itself in scene
// order (X, Z, Y, A, C, B); x beyond 9000 is out of reach.
#include <cstring>
#include <memory>

#include "model/Roboterdaten.h"
#include "robotops/Teachlistfile.h"
#include "simulation/RobotKinematics.h"

class Gleichkinematik final : public Teachkinematik {
 public:
  // Takes the joints in radians: a first joint of 1 degree comes out as position 1. The
  // orientation is passed on in radians.
  void Direkt(Roboterdaten&, const float werte[8], float position[3], float orientierung[3]) override {
    for (int i = 0; i < 3; ++i) {
      position[i] = static_cast<float>(werte[i] * RadZuGrad);
      orientierung[i] = werte[3 + i];
    }
  }
  // The orientation enters through werte[3] to werte[5] in radians and leaves there in degrees, so
  // the caller fills those places first. Out of reach returns 0 and leaves werte as it was.
  int Invers(Roboterdaten& r, float x, float y, float z, float werte[8]) override {
    tcpBeimAufruf = r.TcpMatrix[0][0];
    if (x > 9000.0f) return 0;
    werte[0] = x;
    werte[1] = y;
    werte[2] = z;
    for (int i = 3; i < 6; ++i) werte[i] = static_cast<float>(werte[i] * RadZuGrad);
    return 1;
  }
  float tcpBeimAufruf = -1.0f;
};

inline std::unique_ptr<Roboterdaten> Teachroboter(int art, const std::string& programm, int slot = 0) {
  auto r = std::make_unique<Roboterdaten>();
  r->Station = 0;
  std::strcpy(r->Name, "RV-2AJ");
  r->Achsanzahl = 6;
  r->ExternerEditorAktiv = 1;
  r->ExternerEditorNr = art;
  std::strncpy(r->ExternerEditorFile[slot], programm.c_str(), ExternerEditorFileLaenge - 1);
  r->Teachpunkte.Anlegen(MaxTeachpunkte);
  for (int i = 0; i < MaxAchsen; ++i) {
    r->NegBegrenzung[i] = -170;
    r->PosBegrenzung[i] = 170;
  }
  return r;
}

// The reference points into the robot's own list, so a test can go on to set flags on the stored
// point.
inline Teachpunkt& NeuerPunkt(Roboterdaten& r, const char* name, std::initializer_list<float> werte,
                              const char* beschreibung = "") {
  Teachpunkt& t = r.Teachpunkte[r.AnzahlTeachpunkte++];
  t = Teachpunkt();
  std::strncpy(t.Name, name, TeachpunktnameLaenge - 1);
  std::strncpy(t.Beschreibung, beschreibung, TeachpunktBeschreibungLaenge - 1);
  int i = 0;
  for (float w : werte) t.Werte[i++] = w;
  return t;
}
