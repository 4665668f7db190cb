/*
 * Maps an interface type number to its kind of exchange and reads the selected link text through
 * the Linkumgebung.
 */
#include "plclinks/Interfacetypen.h"

#include "plclinks/Linkumgebung.h"

Hardwareaustausch AustauschFuer(int typ) {
  switch (typ) {
    case 0:
      return Hardwareaustausch::Keiner;
    case 1:
    case 6:
    case 8:
    case 10:
    case 11:
    case 12:
      return Hardwareaustausch::NurVerdrahtung;
    case 2:
      return Hardwareaustausch::EZUSBPlatine;
    case 3:
      return Hardwareaustausch::CompuLAB;
    case 4:
      return Hardwareaustausch::EZUSBModul8;
    case 5:
      return Hardwareaustausch::EZUSBModul16;
    case 7:
      return Hardwareaustausch::Bosch;
    case 9:
      return Hardwareaustausch::EZUSBModul16Analog;
    // Negative and unknown numbers end here, apart from type 0, which has its own result.
    default:
      return Hardwareaustausch::OhneAustausch;
  }
}

std::string LeseStandardSchnittstelle() {
  Linkumgebung& u = linkdienste::Umgebung();
  // Checked first, so the text is requested only when the combo box exists.
  if (!u.KombiVorhanden()) return {};
  return u.Kombitext();
}
