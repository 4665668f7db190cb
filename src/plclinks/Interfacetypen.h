#pragma once
// What the hardware exchange does for each interface type, and the main
// frame's reading of the selected link text.

#include <string>

enum class Hardwareaustausch {
  Keiner,              // type 0: no exchange, the device-error flag is cleared
  NurVerdrahtung,      // types 1, 6, 8, 10, 11, 12: no device, the wiring pass runs
  EZUSBPlatine,        // type 2: 8 in / 8 out
  CompuLAB,            // type 3
  EZUSBModul8,         // type 4
  EZUSBModul16,        // type 5
  Bosch,               // type 7: over COM
  EZUSBModul16Analog,  // type 9: 16 in / 16 out, 4 analog in, 2 analog out
  OhneAustausch,       // rows that do not exist
};

Hardwareaustausch AustauschFuer(int interfacetyp);

// The text selected in the link combo box; empty without a combo box window.
std::string LeseStandardSchnittstelle();
