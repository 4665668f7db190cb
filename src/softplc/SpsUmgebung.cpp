/*
 * Gives the soft PLC a narrow way to the global flags, the station records and the message
 * functions. Flags are read and written directly in the global application data, so a change is
 * seen by the next query anywhere. The station queries return small structures with clamped counts
 * and pointers into the live record, not copies of its arrays.
 */
#include "softplc/SpsUmgebung.h"

#include <algorithm>

#include "model/Globals.h"
#include "model/Meldung.h"
#include "model/Modellschleifen.h"
#include "platform/services/Services.h"

namespace SpsUmgebung {

bool laeuft() { return Anwendungsdaten.Zustandsflags[Zustand::Laeuft] != 0; }
void setzeLaeuft(bool an) { Anwendungsdaten.Zustandsflags[Zustand::Laeuft] = an ? 1 : 0; }
bool pausiert() { return Anwendungsdaten.Zustandsflags[Zustand::Pause] != 0; }
void setzeWandlungsfehler(bool an) { Anwendungsdaten.Zustandsflags[Zustand::Wandlungsfehler] = an ? 1 : 0; }
int stationsanzahl() { return Stationszahl(); }

SpsStationsbild stationsbild(int station) {
  SpsStationsbild b;
  // An invalid station yields zero counts and null pointers, so loops bounded by the counts do
  // nothing.
  if (!StationGueltig(station)) return b;
  Stationsdaten& s = Stationstabelle[station];
  // Clamping keeps a bad count in the record from leading past its arrays: -3 becomes 0, and too
  // large a value becomes the array limit.
  b.anzahlDE = std::clamp(s.AnzahlDE, 0, MaxDigitalBytes);
  b.anzahlDA = std::clamp(s.AnzahlDA, 0, MaxDigitalBytes);
  b.anzahlAE = std::clamp(s.AnzahlAE, 0, MaxAnalogKanaele);
  b.anzahlAA = std::clamp(s.AnzahlAA, 0, MaxAnalogKanaele);
  b.adrDE = s.AdrDigiIn;
  b.adrDA = s.AdrDigiOut;
  b.adrAE = s.AdrAnaIn;
  b.adrAA = s.AdrAnaOut;
  b.bildDE = s.BildDE;
  // Writing through this pointer changes the station record itself.
  b.bildDA = s.BildDA;
  b.wertAE = s.WertAE;
  b.wertAA = s.WertAA;
  b.analogMax = s.AnalogMax;
  b.analogMin = s.AnalogMin;
  b.asi = s.ASI_Enabled != 0;
  b.asiAdresse = s.ASI_Adresse;
  b.asiKnoten = std::clamp(s.ASI_Knoten, 0, MaxASiSlaves);
  b.asiSlaves = s.ASiSlaves;
  return b;
}

SpsSonderbausteine sonderbausteine(int station) {
  SpsSonderbausteine sb;
  if (!StationGueltig(station)) return sb;
  const Stationsdaten& s = Stationstabelle[station];
  // The same limit for the special blocks: typ and nummer may be read up to anzahl, never beyond.
  sb.anzahl = std::clamp(s.Sonderbausteine, 0, MaxSonderbausteine);
  sb.typ = s.SonderbausteinArt;
  sb.nummer = s.SonderbausteinNr;
  return sb;
}

void meldung(const std::string& text) { ZeigeMeldung(text, Meldungsart::Ok); }
void pumpeNachricht() { PumpMessages(); }

}  // namespace SpsUmgebung
