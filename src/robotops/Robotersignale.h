#pragma once
// The robot-controller I/O of a station's robots as the wiring sees it:
// output bits read and input bits set through the signal keys of the robots'
// I/O key tables, and the named command signals of a robot. Needs no panel.

#include "model/Kapazitaeten.h"

namespace Robotersignale {
// The output bit that carries the key, searched over the robots of the key's
// station, group by group and bit by bit; gefunden 0 (result 0) when none.
int LeseRoboterAusgang(Signalkennung kennung, int& gefunden);
// Sets (wert != 0) or clears the input bit that carries the key.
void SetzeRoboterEingang(Signalkennung kennung, int wert, int& gefunden);
// State of the first command of that name (exact) of the first robot of the
// station built on the element; 0 when there is none.
int ErmittleBefehlszustand(int station, Elementverweis roboterelement, const char* befehl);
}  // namespace Robotersignale
