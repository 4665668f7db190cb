/*
 * Finds the robot I/O bit that carries a signal key and reads or changes it in the robot's group
 * words. Reading and writing share one search, which gets its key table through an accessor
 * function, so outputs and inputs differ just in the accessor passed. The state lives in the
 * global Robotertabelle, and no lock is taken here.
 */
#include "robotops/Robotersignale.h"

#include <algorithm>
#include <cstring>

#include "model/Globals.h"
#include "model/Signals.h"

namespace Robotersignale {

namespace {

// Group and bit of the key in the key table, false when no robot carries it.
template <class Tabelle>
bool Finde(Signalkennung k, Tabelle tabelle, Roboterdaten*& roboter, int& gruppe, int& bit) {
  // Without this exit a table slot that holds KeineKennung would count as a match.
  if (k == KeineKennung) return false;
  const int s = KennungStation(k);
  if (!StationGueltig(s)) return false;
  Roboterbestand& bestand = Robotertabelle[s];
  // Clamped, so that a count out of range cannot carry the loop past the array.
  const int n = std::clamp(bestand.Roboteranzahl, 0, MaxRoboter);
  for (int r = 0; r < n; ++r) {
    Roboterdaten& d = bestand.Roboter[r];
    int gruppen = 0, bits = 0;
    const Signalkennung* schluessel = tabelle(d, gruppen, bits);
    gruppen = std::clamp(gruppen, 0, MaxRoboterIOGruppen);
    // The table is flat: with 8 bits per group, bit 3 of group 2 is entry 19.
    for (int g = 0; g < gruppen; ++g)
      for (int l = 0; l < bits && g * bits + l < MaxRoboterIOBits; ++l)
        if (schluessel[g * bits + l] == k) {
          // The results are written on a hit alone; callers must test the return value before
          // using the pointer.
          roboter = &d;
          gruppe = g;
          bit = l;
          return true;
        }
  }
  return false;
}

const Signalkennung* Ausgaenge(Roboterdaten& d, int& gruppen, int& bits) {
  gruppen = d.AnzahlDigiOut;
  bits = BitsProGruppe(d.TypDigiOut);
  return d.SignaleDigiOut;
}

const Signalkennung* Eingaenge(Roboterdaten& d, int& gruppen, int& bits) {
  gruppen = d.AnzahlDigiIn;
  bits = BitsProGruppe(d.TypDigiIn);
  return d.SignaleDigiIn;
}

}  // namespace

int LeseRoboterAusgang(Signalkennung kennung, int& gefunden) {
  Roboterdaten* d = nullptr;
  int g = 0, b = 0;
  gefunden = Finde(kennung, Ausgaenge, d, g, b) ? 1 : 0;
  return gefunden ? static_cast<int>((d->DigiOut[g] >> b) & 1u) : 0;
}

void SetzeRoboterEingang(Signalkennung kennung, int wert, int& gefunden) {
  Roboterdaten* d = nullptr;
  int g = 0, b = 0;
  gefunden = Finde(kennung, Eingaenge, d, g, b) ? 1 : 0;
  if (!gefunden) return;
  const std::uint32_t maske = 1u << b;
  if (wert)
    d->DigiIn[g] |= maske;
  else
    d->DigiIn[g] &= ~maske;
}

int ErmittleBefehlszustand(int station, Elementverweis roboterelement, const char* befehl) {
  if (!StationGueltig(station) || roboterelement == KeinVerweis || !befehl) return 0;
  const Roboterbestand& bestand = Robotertabelle[station];
  const int n = std::clamp(bestand.Roboteranzahl, 0, MaxRoboter);
  for (int r = 0; r < n; ++r) {
    const Roboterdaten& d = bestand.Roboter[r];
    if (d.Roboterelement != roboterelement) continue;
    const int befehle = std::clamp(d.Befehlsanzahl, 0, MaxBefehlssignale);
    // The length bound also covers a stored name that fills its field without a terminator.
    for (int i = 0; i < befehle; ++i)
      if (std::strncmp(d.Befehlsname[i], befehl, BefehlsnameLaenge) == 0) return d.Befehlszustand[i] ? 1 : 0;
    return 0;
  }
  return 0;
}

}  // namespace Robotersignale
