#pragma once
// The robot panels and controller links as the application shell calls them.

#include "robotops/OfficeLiteVerbindung.h"
#include "robotops/RTToolBoxVerbindung.h"

namespace RobotService {
// Robots of the station's panel.
int Roboteranzahl(int station);
// One frame of the robots: every robot of every station exchanges its I/O
// with its wires, then every visible panel with robots makes its jog step.
void VerfahreRoboter();
// Resets the station's robot panel.
void SetzeZurueck(int station);
// Refreshes the I/O tooltips of the station's robot panel.
void ZeigeEinAusgaenge(int station);
// Rebuilds the station's robots from its scene and its panel.
void AktualisiereRoboterDlg(int station);
// Start / Stop of the station's program run through its panel.
void SchalteProgrammlauf(int station, int ein);
// One step of the OfficeLite / RT ToolBox link of a robot, each robot with
// a link of its own; 0 on a link failure (VerbindungAktiv is then cleared),
// -1 for a link that failed before: it stays off and is not reported again.
int BearbeiteOfficeLite(int station, int roboter);
int BearbeiteRTToolBox(int station, int roboter, int nummer);
// The link is not running: let go of its control; true when one existed.
bool BeendeOfficeLite(int station, int roboter);
bool BeendeRTToolBox(int station, int roboter);
// The controls of the two tools. Neither exists on this platform, so the
// defaults (null) report them unavailable; tests put fakes in. Ends every link.
void SetzeLinksteuerelemente(CrossFabrik cross, MelfaRxMFabrik rx);
// A robot's RT ToolBox link, null before its first step.
RTToolBoxVerbindung* RTToolBoxLink(int station, int roboter);
// A robot's controller link that failed stays off through the panel's
// rebuilds until the user chooses it anew (parameter dialog, Reconnect) or
// chooses another kind of link.
void MerkeLinkfehler(int station, int roboter);
bool Linkfehler(int station, int roboter);
void VergissLinkfehler(int station, int roboter);
// Starts the robot's emulated controller (idle priority when leerlauf); a
// link that failed before is not tried again, and a failure is remembered.
bool StarteEmulationslink(Roboterdaten& robot, bool leerlauf);
// The robot's editor closes: its controller link ends (the emulation thread
// is joined) and the panel tells that nothing is connected.
void TrenneEditorlink(int station, int roboter);
// Posts a joint move from the robot's current axis values to the given ones
// (further axes keep theirs); nothing while a move is running.
void FahreAchswerteAn(Roboterdaten& robot, const float werte[], int anzahl);
}  // namespace RobotService
