#pragma once
// Keeping the wiring list in step when signals, elements, stations or a
// station's I/O layout change.

#include <functional>

#include "model/Eigenschaft.h"
#include "model/Kapazitaeten.h"

// Removes the wire of a list signal and closes the gap in the station's
// numbering (wire ends, property keys, robot key tables). A key no wire holds
// changes nothing.
void LoescheSignal(Signalkennung k);
// 1 when a wire joining a and b (either way round) was removed.
int LoescheVerbindung(Signalkennung a, Signalkennung b);
void LoescheASiVerbindungen(int station);
// Wires with a station PLC point of the station; returns the number removed.
int LoescheStationsVerbindungen(int station);
// Wires with a signal-list key of the station (property signals and robot
// I/O alike); returns the number removed.
int LoescheBetriebsmittelVerbindungen(int station);
int LoescheRoboterVerbindungen(int station);
// Station PLC point ends of the station in all wires (a wire between two counts twice).
int ZaehleStationsVerbindungen(int station);
// Moves the station's PLC point ends from the old to the new interface type's
// layout; ends without a place are removed with their wire. Returns the ends kept.
int UebernehmeVerbindungen(int station, int alterTyp, int neuerTyp);
// Follows a change of the AS-i node count; returns the AS-i wires kept.
int PasseASiVerbindungenAn(int station, int alteKnoten, int neueKnoten);
// 1 when a wire between a and b is an AS-i wire (type 1).
int IstASiPaar(Signalkennung a, Signalkennung b);
// Unlinks a source or sink from its partner, both ways.
void LoeseQuelleSenke(Eigenschaft& p);

// Called with the station after LoescheSignal changed its numbering, so the
// I/O monitor bar and the robot panel can rebuild their tool tips. None by default.
void SetzeSignalbeobachter(std::function<void(int station)> beobachter);
