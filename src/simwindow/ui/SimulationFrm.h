#pragma once
// The frame of a station's scene window.
#include "platform/ui/StationDoc.h"

class CSimulationFrm : public StationFrame {
 public:
  // A new scene window: the station's bodies start unmarked, and the frame
  // takes the placement the window layout stored for the station, or the
  // top-left corner at 700 x 600 when none was stored.
  void InitialisiereAnsicht(int station) override;

  static constexpr int Standardbreite = 700;
  static constexpr int Standardhoehe = 600;
};
