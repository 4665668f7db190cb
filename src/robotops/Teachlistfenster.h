#pragma once
// A robot's teach list window as the robot panel's environment opens and
// closes it; the station's scene view holds one per robot slot.

class Teachlistfenster {
 public:
  virtual ~Teachlistfenster() = default;
  virtual bool Offen() const = 0;
  // Shows the list of the slot's robot with the panel's system and move kind.
  virtual void Oeffne(int system, int bewegungsart) = 0;
  // Closes it; the move kind it leaves with the robot.
  virtual int Schliesse(int bewegungsart) = 0;
};
