#pragma once
// Walks over the live parts of the global tables, never past a count or an array.

#include <algorithm>

#include "model/Globals.h"

// Stations in use.
inline int Stationszahl() { return std::clamp(Anwendungsdaten.Stationsanzahl, 0, MaxStationen); }

// Bodies and components of a station that have records.
inline int Koerperzahl(const Stationsdaten& st) { return std::clamp(st.Koerperanzahl, 0, st.Koerperliste.Groesse()); }
inline int Komponentenzahl(const Stationsdaten& st) {
  return std::clamp(st.Komponentenanzahl, 0, st.Komponentenliste.Groesse());
}

// Wires in use.
inline int Verbindungszahl() { return std::clamp(Anwendungsdaten.Verbindungsanzahl, 0, MaxVerbindungen); }

// Robots in use at a station.
inline int Roboterzahl(int station) { return std::clamp(Robotertabelle[station].Roboteranzahl, 0, MaxRoboter); }

// Every property of the station: bodies first, then components, each in array order.
template <class F>
void FuerJedeEigenschaft(Stationsdaten& st, F&& f) {
  const int nk = Koerperzahl(st);
  for (int i = 0; i < nk; ++i) {
    Koerperdaten& k = st.Koerperliste[i];
    const int ne = Eigenschaftszahl(k);
    for (int j = 0; j < ne; ++j) f(k.Eigenschaften[j]);
  }
  const int nc = Komponentenzahl(st);
  for (int i = 0; i < nc; ++i) {
    Komponentendaten& k = st.Komponentenliste[i];
    const int ne = Eigenschaftszahl(k);
    for (int j = 0; j < ne; ++j) f(k.Eigenschaften[j]);
  }
}

// Every key of the robots' input and output key tables of the station.
template <class F>
void FuerJedeRoboterkennung(int station, F&& f) {
  for (int i = 0; i < Roboterzahl(station); ++i) {
    Roboterdaten& r = Robotertabelle[station].Roboter[i];
    const int ein = EingangsKennungszahl(r), aus = AusgangsKennungszahl(r);
    for (int j = 0; j < ein; ++j) f(r.SignaleDigiIn[j]);
    for (int j = 0; j < aus; ++j) f(r.SignaleDigiOut[j]);
  }
}
