#include "plclinks/Linkumgebung.h"

#include "platform/services/Services.h"

void Linkumgebung::Pumpe() { PumpMessages(); }

namespace linkdienste {
namespace {
Linkumgebung standardUmgebung;
Aussenlinks standardPeers;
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
