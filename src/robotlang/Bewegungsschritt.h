#pragma once
// One frame of a move the engine posted into the robot record, as the scene
// step carries it out: the real one runs the robot motion of the simulation,
// the stand-in ends every move after a fixed number of frames.

#include "model/Roboterdaten.h"

class IBewegungsschritt {
 public:
  virtual ~IBewegungsschritt() = default;
  // True when the move finished in this frame.
  virtual bool Schritt(Roboterdaten& r, int roboterindex) = 0;
};

// The simulation's robot motion (lengths and degrees per frame at speed 100).
class CSimulationsbewegung final : public IBewegungsschritt {
 public:
  CSimulationsbewegung(float linearfaktor, float rotationsfaktor)
      : linearfaktor_(linearfaktor), rotationsfaktor_(rotationsfaktor) {}
  bool Schritt(Roboterdaten& r, int roboterindex) override;

 private:
  float linearfaktor_, rotationsfaktor_;
};

// A move lasts a fixed number of frames and then stands at its target axes.
class CFesteBewegungsdauer final : public IBewegungsschritt {
 public:
  explicit CFesteBewegungsdauer(int takte) : takte_(takte < 1 ? 1 : takte) {}
  bool Schritt(Roboterdaten& r, int roboterindex) override;

 private:
  int takte_;
  int gezaehlt_ = 0;
};
