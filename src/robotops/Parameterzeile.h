#pragma once
// The "#"-separated parameter lines of a robot's five parameter groups:
// type word, number of values n, access word, name, the n values and a
// description, every field followed by "#". To skip a field, the text up to
// and including the first "#" goes; without a "#" nothing changes. The field
// read is the text before the next "#", empty when none follows.

#include <string>
#include <string_view>

#include "model/Roboterdaten.h"

std::string LeseParameterTyp(std::string_view zeile);
// Field 1 read as the C library's atoi reads it (0 without a number).
int LeseParameterAnzahl(std::string_view zeile);
std::string LeseParameterZugriff(std::string_view zeile);
std::string LeseParameterName(std::string_view zeile);
// The n values, each followed by "#"; empty when n <= 0.
std::string LeseParameterWerte(std::string_view zeile);
// Field n + 4; field 0 when n + 4 is negative.
std::string LeseParameterText(std::string_view zeile);

// Group 0..4: Bewegungsparameter, Signalparameter, Betriebsparameter,
// Befehlsparameter, Kommunikationsparameter; null for another number.
const Parametergruppe* Parameterliste(const Roboterdaten& r, int gruppe);

// The text of a line buffer of a parameter group.
std::string_view Parametertext(const Parameterzeilenpuffer& puffer);

// The first line named exactly so, searching the groups Bewegungsparameter,
// Signalparameter, Betriebsparameter, Befehlsparameter and
// Kommunikationsparameter in this order; "ERROR" when none is.
std::string LeseParameter(const Roboterdaten& roboter, std::string_view name);
// Puts the values text (each value followed by "#") into the first line of
// that name, keeping its type, count, access word and description; the line
// is cut to 255 characters. No line of that name: nothing changes.
void SchreibeParameter(Roboterdaten& roboter, std::string_view name, std::string_view werte);
