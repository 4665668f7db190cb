/*
 * Implements the default behaviour of the environment and peer interfaces and holds the two
 * replaceable pointers through which the links reach them. The default peers forward to the link
 * singletons. With nothing installed the accessors fall back to static objects, so callers get a
 * usable reference and need no null check.
 */
#include "plclinks/Linkumgebung.h"

#include <chrono>
#include <thread>

#include "platform/services/Services.h"
#include "plclinks/OPClink.h"
#include "plclinks/PLCSimlink.h"
#include "plclinks/WinSPSlink.h"

void Linkumgebung::Pumpe() { PumpMessages(); }

// Blocks the calling thread for the whole time; no messages are served meanwhile.
void Linkumgebung::Warte(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

bool Aussenlinks::StarteWinSPS(int station) { return TheWinSPSlink().Starte(station); }
bool Aussenlinks::StartePLCSim(int station, int instanz) { return ThePLCSimlink().Starte(station, instanz); }
void Aussenlinks::StoppeWinSPS() { TheWinSPSlink().Stoppe(); }
void Aussenlinks::StoppePLCSim() { ThePLCSimlink().Stoppe(); }
void Aussenlinks::TauscheWinSPS() { TheWinSPSlink().Tausche(); }
void Aussenlinks::TauschePLCSim() { ThePLCSimlink().Tausche(); }
bool Aussenlinks::StarteOPC(int station, const std::string& server) { return TheOPClink().Starte(station, server); }
void Aussenlinks::StoppeOPC(int station) { TheOPClink().Stoppe(station); }
bool Aussenlinks::HatOPCVerbindung(int station) { return TheOPClink().Verbunden(station); }
void Aussenlinks::TauscheOPC(int station) { TheOPClink().Tausche(station); }

namespace linkdienste {
namespace {
Linkumgebung standardUmgebung;
Aussenlinks standardPeers;
// Not owned: nothing here deletes them, so an installed object must stay alive until it is
// replaced or nullptr is set.
Linkumgebung* umgebung = nullptr;
Aussenlinks* peers = nullptr;
}  // namespace

Linkumgebung* SetzeUmgebung(Linkumgebung* u) {
  Linkumgebung* alt = umgebung;
  umgebung = u;
  return alt;
}
Aussenlinks* SetzeAussenlinks(Aussenlinks* a) {
  Aussenlinks* alt = peers;
  peers = a;
  return alt;
}
bool UmgebungInstalliert() { return umgebung != nullptr; }
Linkumgebung& Umgebung() { return umgebung != nullptr ? *umgebung : standardUmgebung; }
Aussenlinks& Peers() { return peers != nullptr ? *peers : standardPeers; }
}  // namespace linkdienste
