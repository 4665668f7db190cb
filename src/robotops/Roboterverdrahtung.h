#pragma once
// The robots' digital I/O through the wiring list: each input bit takes the
// value at the other end of its wire, each output bit is passed on to it.
// The partner of a key is looked up in an index of the wiring list that is
// rebuilt whenever the list changes, so a frame costs one lookup per bit.

#include <string>

#include "model/Roboterdaten.h"

namespace Roboterverdrahtung {

// The key at the other end of the first wire holding the key; -1 if none.
Signalkennung ErmittleVerbindungspartner(Signalkennung kennung);
// Value at the other end of the input key's wire (0 when unwired).
int LeseVerdrahtetenWert(Signalkennung kennung);
// Passes an output bit on to the other end of its wire.
void SchreibeVerdrahtetenWert(Signalkennung kennung, int wert);

// One frame of a robot's wiring: inputs read, then outputs written.
void TauscheEinAusgaenge(Roboterdaten& roboter);

// The tooltip text of a wire partner, from the station's signal list and I/O
// layout ("nicht verbunden" for -1).
std::string ErmittleVerbindungstext(Signalkennung partner);

// Forgets the index (tests; the reset).
void VergissIndex();

}  // namespace Roboterverdrahtung
