#pragma once
// The teach list of one robot without its window: columns and rows, teaching,
// moving to a point, editing and deleting points.
#include <array>
#include <string>
#include <vector>

#include "robotops/Teachlistfile.h"

struct Roboterdaten;

inline constexpr const char* MaximalTeachpunkteText = "Maximal %d Teachpunkte möglich !";
// The list's interpolation kinds (combo order).
enum Interpolation { InterpolationOhne = 0, InterpolationPtp = 1, InterpolationLinear = 2, InterpolationZirkular = 3 };

// "Joint", "XYZ", "Tool", "3 Achsen XYZ", "Zylinder"; "" for other values.
std::string Koordinatenname(int system);
// The systems the robot's Koordinatenmaske offers, as (system, name).
std::vector<std::pair<int, std::string>> Koordinatenauswahl(const Roboterdaten& r);
// The move kind a list kind posts, and the list kind a move kind reads as.
int BewegungsartVon(int interpolation);
int InterpolationVon(int bewegungsart);

std::vector<std::string> Spaltentitel(const Roboterdaten& r, int system);
// The cells of point i's row in the columns above.
std::vector<std::string> Zeilentexte(Roboterdaten& r, int i, int system, Teachkinematik& k = Robotkinematik());

// "P%d" with the first number from count + 1 on that no point carries.
std::string NeuerTeachpunktname(const Roboterdaten& r);
// Teaches the selected point (or a new one at the end when none is
// selected) from the robot's axis values; the index, or -1 when the list is
// full, which a warning box captioned with the robot's name has said.
int Teache(Roboterdaten& r, int ausgewaehlt, int system, const float achswerte[8]);

// Moving to point s. Ohne: the caller sets the axes to ziel at once (true).
// Others post the move (Fahrauftrag = s). Zirkular needs a via point other
// than s and three points not on one line; false when nothing moves.
bool Anfahren(Roboterdaten& r, int s, int interpolation, int stuetzpunkt, const float aktuell[8], float ziel[8],
              Teachkinematik& k = Robotkinematik());

// The texts of the edit dialog and which value fields it offers.
struct Teacheingabe {
  std::string name, beschreibung;
  std::array<std::string, 8> werte;
  int felder = 0;  // value fields offered: axes (Joint), 6 (XYZ, Tool), 0 otherwise
};
Teacheingabe Editvorlage(Roboterdaten& r, int i, int system, Teachkinematik& k = Robotkinematik());
// Checks the entered texts; true stores them into point i. A name that
// another point has, a name over 15 or a description over 63 bytes, an
// axis value beyond its limits (widened by 0.001) or an unreachable
// position keep the point as it was. Values are only read from the fields
// the dialog offered, so nothing that was not entered is stored.
bool UebernimmEingabe(Roboterdaten& r, int i, int system, const Teacheingabe& e, Teachkinematik& k = Robotkinematik());

// Removes point i; the row to select afterwards (-1 when the list is empty).
int LoescheTeachpunkt(Roboterdaten& r, int i);
