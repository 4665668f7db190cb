#pragma once
// The robot panels and controller links as the application shell calls
// them: no robots.

namespace RobotService {
// Robots of the station's panel.
int Roboteranzahl(int station);
// One jog step of every visible robot panel that has robots.
void VerfahreRoboter();
// Resets the station's robot panel.
void SetzeZurueck(int station);
// Rebuilds the input and output rows of the station's robot panel.
void ZeigeEinAusgaenge(int station);
// Rebuilds the station's robots and its panel.
void AktualisiereRoboterDlg(int station);
// One step of the OfficeLite / RT ToolBox link of a robot; 0 on a link
// failure (neither tool exists on this platform).
int BearbeiteOfficeLite(int station, int roboter);
int BearbeiteRTToolBox(int station, int roboter, int nummer);
// The link is not running: let go of its control; true when one existed.
bool BeendeOfficeLite(int station, int roboter);
bool BeendeRTToolBox(int station, int roboter);
}  // namespace RobotService
