#pragma once
// The inter-station wiring pass: every wire that joins two station PLC
// points carries its output end's value into its input end. Keys are decoded
// with the layout of the station they name and checked against it: a key of
// a station outside the project or an index outside that station's layout
// is no output and no input.

#include "model/Kapazitaeten.h"

void UebertrageStationsverdrahtung();
bool IstDigitalAusgang(Signalkennung k);
bool IstAnalogAusgang(Signalkennung k);
bool IstDigitalEingang(Signalkennung k);
bool IstAnalogEingang(Signalkennung k);
bool LeseAusgangsbit(Signalkennung k);
float LeseAusgangswert(Signalkennung k);
void SetzeEingangsbit(Signalkennung k, bool ein);
void SetzeAnalogEingang(Signalkennung k, float wert);
