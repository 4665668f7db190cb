#include "plclinks/LinkService.h"

#include "model/Globals.h"

namespace LinkService {

int FuelleInterfacetabelle()
{
    return ::FuelleInterfacetabelle(Anwendungsdaten.Interfacetabelle);
}

void SucheEZUSBGeraete()
{
    Anwendungsdaten.Geraeteanzahl = 0;
}

void OrdneInterfacesZu(int) {}

std::vector<std::string> ErmittleOPCServer()
{
    return {};
}

void StarteOPCUAClient() {}

void AktualisiereInterfaces() {}

void OnAnhalten()
{
    Anwendungsdaten.Zustandsflags[Zustand::Laeuft] = 0;
}

bool OnStarten()
{
    return false;
}

void SetzeStandardSchnittstelle(int auswahl)
{
    Anwendungsdaten.SetzeStandardschnittstelle(static_cast<std::uint8_t>(auswahl < 0 ? 0 : auswahl));
}

void LeseStationsdaten(int) {}

void ErzeugeTooltips(int) {}

}  // namespace LinkService
