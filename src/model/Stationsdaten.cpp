/*
 * Looks up, resets and equips entries of the global Stationstabelle, testing the station number
 * before any access. Preparing a slot zeroes its I/O counts and leaves the scene arrays alone;
 * LegeSzenenfelderAn allocates those, and UebernehmeInterfacetypInStation fills the counts from
 * the interface table. The element lookups hand out pointers into the scene arrays.
 */
#include "model/Stationsdaten.h"

#include <cstdio>
#include <string>

#include "model/Globals.h"

Koerperdaten* Koerper(int station, int index) {
  if (!StationGueltig(station)) return nullptr;
  Stationsdaten& s = Stationstabelle[station];
  // The count in use and the array bounds are tested separately, since the array is allocated at
  // full capacity and the count says how much of it is filled.
  if (index < 0 || index >= s.Koerperanzahl || !s.Koerperliste.IndexGueltig(index)) return nullptr;
  return &s.Koerperliste[index];
}

Komponentendaten* Komponente(int station, int index) {
  if (!StationGueltig(station)) return nullptr;
  Stationsdaten& s = Stationstabelle[station];
  if (index < 0 || index >= s.Komponentenanzahl || !s.Komponentenliste.IndexGueltig(index)) return nullptr;
  return &s.Komponentenliste[index];
}

void BereiteNeueStationVor(int n) {
  if (!StationGueltig(n)) return;
  Stationsdaten& s = Stationstabelle[n];
  s.GeraetFehlt = 0;
  // Stored zero-based, while the texts count from one: slot 0 reads "S1: Neue Station".
  s.Stationsnummer = n;
  char text[32];
  std::snprintf(text, sizeof text, "S%d: Neue Station", n + 1);
  s.Stationname = text;
  std::snprintf(text, sizeof text, "I %d: ", n + 1);
  s.Interfacetext = text;
  s.Interfacetext.append(Anwendungsdaten.Interfacetabelle.Name[0]);
  s.Interfacetyp = 0;
  s.SimulationName = "Default";
  s.AnzahlDE = 0;
  s.AnzahlDA = 0;
  s.AnzahlAE = 0;
  s.AnzahlAA = 0;
  s.Stationsmodus = ModusNichtVerbunden;
  s.ErlaubteModi = 0;
  s.Signalanzahl = 0;
  s.Komponentenanzahl = 0;
  s.ViewportX = 300.0f;
  s.ViewportY = 300.0f;
  s.ViewportZ = 300.0f;
  s.LookAtX = 0.0f;
  s.LookAtY = 10.0f;
  s.LookAtZ = 0.0f;
  s.Sign = 1.0f;
}

// An invalid station also gives 1. Arrays allocated before a failure stay, so a repeated call
// resumes at the missing one.
int LegeSzenenfelderAn(int station) {
  if (!StationGueltig(station)) return 1;
  Stationsdaten& s = Stationstabelle[station];
  if (!s.Koerperliste.Vorhanden() && !s.Koerperliste.Anlegen(MaxKoerper)) return 1;
  if (!s.Komponentenliste.Vorhanden() && !s.Komponentenliste.Anlegen(MaxKomponenten)) return 2;
  if (!s.Stapelliste.Vorhanden()) {
    if (!s.Stapelliste.Anlegen(MaxStapel)) return 3;
    // Only a fresh array is cleared; existing piles keep their base areas.
    for (auto& st : s.Stapelliste)
      for (auto& g : st.Grundflaeche) g = 0;
  }
  return 0;
}

bool UebernehmeInterfacetypInStation(int station, int typ) {
  const InterfacetabelleSatz& t = Anwendungsdaten.Interfacetabelle;
  // Checked before the first write, so a refused row leaves the station unchanged.
  if (!StationGueltig(station) || typ < 0 || typ >= MaxInterfacetypen || typ >= Anwendungsdaten.Interfacetypanzahl)
    return false;
  Stationsdaten& s = Stationstabelle[station];
  // Shares storage with InterfaceID, so both names change together; Interfacetext is not updated
  // here.
  s.Interfacetyp = typ;
  s.AnzahlDE = t.DigitalEin[typ];
  s.AnzahlDA = t.DigitalAus[typ];
  s.AnzahlAE = t.AnalogEin[typ];
  s.AnzahlAA = t.AnalogAus[typ];
  s.Stationsmodus = t.Standardmodus[typ];
  s.ErlaubteModi = t.ErlaubteModi[typ];
  s.AnalogMax = t.AnalogMax[typ];
  s.AnalogMin = t.AnalogMin[typ];
  return true;
}
