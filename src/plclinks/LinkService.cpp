/*
 * Forwards the shell's calls to the global link functions and the link singletons and keeps no
 * state of its own. The leading :: is needed: without it a wrapper such as OnAnhalten would find
 * itself and recurse without end.
 */
#include "plclinks/LinkService.h"

#include "model/Globals.h"
#include "platform/opc/UaDiscovery.h"
#include "plclinks/Hardwareaustausch.h"
#include "plclinks/Linksteuerung.h"
#include "plclinks/Linkumgebung.h"
#include "plclinks/OPClink.h"
#include "plclinks/PLCSimlink.h"
#include "plclinks/WinSPSlink.h"

namespace LinkService {

int FuelleInterfacetabelle() { return ::FuelleInterfacetabelle(Anwendungsdaten.Interfacetabelle); }

void SucheEZUSBGeraete() { ::SucheEZUSBGeraete(); }

void OrdneInterfacesZu(int flag) { ::OrdneInterfacesZu(flag != 0); }

bool LadeWinSPS() { return TheWinSPSlink().Geladen(); }

bool PruefePLCSim() { return ThePLCSimlink().Pruefe(); }

std::vector<std::string> ErmittleOPCServer() { return TheOPClink().Fabrik().Server(); }

std::vector<std::string> StarteOPCUAClient(const std::string& url) {
  return opcua::Servernamen(opcua::FrageEndpunkte(url).endpunkte);
}

void AktualisiereInterfaces() { ::AktualisiereInterfaces(); }

void OnAnhalten() { ::OnAnhalten(); }

bool OnStarten() { return ::OnStarten(); }

// With a combo box its text decides, and auswahl is ignored. Otherwise position 2 becomes kind 2,
// which LinkartDerStation resolves to PLCSim, and -1 (nothing selected) becomes 0, SoftSPS.
void SetzeStandardSchnittstelle(int auswahl) {
  if (linkdienste::Umgebung().KombiVorhanden()) {
    ::SetzeStandardSchnittstelle();
    return;
  }
  // Without the combo box's texts the position stands for the kind.
  Anwendungsdaten.SetzeStandardschnittstelle(static_cast<std::uint8_t>(auswahl < 0 ? 0 : auswahl));
}

void LeseStationsdaten(int station) { hardware::Balken().LeseStationsdaten(station); }

void ErzeugeTooltips(int station) { hardware::Balken().ErzeugeTooltips(station); }

}  // namespace LinkService
