#include "robotops/RobotService.h"

#include "model/Globals.h"

namespace RobotService {

int Roboteranzahl(int station) { return StationGueltig(station) ? Robotertabelle[station].Roboteranzahl : 0; }

void VerfahreRoboter() {}

void SetzeZurueck(int) {}

void AktualisiereRoboterDlg(int) {}

void ZeigeEinAusgaenge(int) {}

int BearbeiteOfficeLite(int, int) { return 0; }

int BearbeiteRTToolBox(int, int, int) { return 0; }

bool BeendeOfficeLite(int, int) { return false; }

bool BeendeRTToolBox(int, int) { return false; }

}  // namespace RobotService
