#pragma once
// The PLC links and I/O interfaces as the application shell calls them:
// no devices found, no OPC servers, no outside link running.
#include <string>
#include <vector>

namespace LinkService {
// Fills the interface-type table and returns its row count.
int FuelleInterfacetabelle();
void SucheEZUSBGeraete();
void OrdneInterfacesZu(int flag);
// The start-up probes of the links with outside peers.
bool LadeWinSPS();
bool PruefePLCSim();
// Program identifiers of the registered OPC DA servers.
std::vector<std::string> ErmittleOPCServer();
// Names of the OPC UA servers the local discovery endpoint reports, one per
// server endpoint; empty when nothing answers.
std::vector<std::string> StarteOPCUAClient(const std::string& url);
// Once per frame pump pass: hardware exchange of the stations with a visible bar.
void AktualisiereInterfaces();
// Stops every PLC link and clears Laeuft.
void OnAnhalten();
// Starts the links (the start command); false when nothing could start.
bool OnStarten();
// Reads the link combo box's selection into Standardschnittstelle.
void SetzeStandardSchnittstelle(int auswahl);
// The I/O monitor bar of the station reads the station again.
void LeseStationsdaten(int station);
// Rebuilds the tool tips of the station's I/O monitor bar (wiring texts).
void ErzeugeTooltips(int station);
}  // namespace LinkService
