#pragma once
// Robot programs to and from the outside: the line buffer the controller
// emulation fills and reads, and the outside MELFA (".mb4") and KRL (".src")
// program files loaded before a run.
#include <ctime>
#include <string>

#include "robotops/Roboterprogrammdatei.h"
#include "robotops/Teachlistfile.h"

struct RoboterprogrammpufferSatz;

inline constexpr int MaxPufferzeilenlaenge = 255;

// A load request: each editor gets the first Zeilenanzahl lines of its
// block (0 to 2,048), each with a line feed.
void LadeAusPuffer(RoboterprogrammpufferSatz& satz, Programmtexte& editoren);
// A read request: the editors' lines (tabs removed, trimmed, cut at 255
// characters, at most 2,048 per program), the program texts and the teach
// points' Cartesian positions. jetzt is the local time the texts carry.
void LiesInPuffer(RoboterprogrammpufferSatz& satz, const Programmtexte& editoren, const Programmtexte& namen,
                  Roboterdaten& r, const std::tm& jetzt, Teachkinematik& k = Robotkinematik());
// Serves the two requests of the record (load first) and clears each flag
// once done; true when something was served.
bool BedienePuffer(RoboterprogrammpufferSatz& satz, Programmtexte& editoren, const Programmtexte& namen,
                   Roboterdaten& r, const std::tm& jetzt, Teachkinematik& k = Robotkinematik());

// Loads the programs whose outside file slot holds a program file of the
// robot's kind; the others keep their texts. "OK", the path of a file that
// cannot be read, or "Interner Fehler" for another kind.
std::string LadeExterneProgramme(const Roboterdaten& r, Programmtexte& editoren);
