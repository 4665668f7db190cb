#pragma once
// A robot's program file ("Roboter%d_%d.sdf"): one archive string holding the
// eight programs, each followed by its end-of-text marker, its name and its
// end-of-name marker. The file carries Windows-1252 bytes; the texts here
// are UTF-8.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/Kapazitaeten.h"

using Programmtexte = std::array<std::string, RoboterProgramme>;

// The archive string: length prefix (1, 3, 7 or 15 bytes) and 8-bit text.
std::string KodiereArchivtext(std::string_view bytes);
// Reads the archive string at the start of datei, 8-bit or wide (UTF-16LE,
// turned into Windows-1252 with '?' for what it cannot hold); bytes after it
// are ignored. False when the prefix or the text is cut short.
bool DekodiereArchivtext(std::string_view datei, std::string& bytes);

// "Marke von P%d" / "Name von P%d" of program p (1..8).
std::string EndeTextMarke(int p);
std::string EndeNameMarke(int p);
// The text an empty program is saved as: "100 'P%d: " and the robot's name.
std::string LeeresProgramm(int p, const std::string& robotername);
// "PRG%d", the name every program takes when it is loaded.
std::string Programmname(int p);

// Splits the file text into the eight program texts at the first marker of
// each; a missing end-of-text marker gives that program the rest.
Programmtexte TeileProgrammtext(std::string_view text);
// Joins the eight texts (empty ones as LeeresProgramm) with their markers
// and names.
std::string FuegeProgrammtextZusammen(const Programmtexte& texte, const Programmtexte& namen,
                                      const std::string& robotername);

// Reads the program text of a file; false when it cannot be read.
bool LeseRoboterprogrammdatei(const std::string& pfad, std::string& text);
// Writes the text under a temporary name and renames it into place; false
// leaves the old file as it was.
bool SchreibeRoboterprogrammdatei(const std::string& pfad, const std::string& text);

enum class Sicherung { Unveraendert, Geschrieben, Fehlgeschlagen };
// Saving when the editor closes: writes only when the joined text differs
// from the stored one, and only into a file that exists already. On a
// failure the message box (captioned with the robot's name) says so and the
// stored text stays, so a later save tries again.
Sicherung SichereProgramme(const std::string& pfad, std::string& gespeicherterText, const Programmtexte& texte,
                           const Programmtexte& namen, const std::string& robotername);
