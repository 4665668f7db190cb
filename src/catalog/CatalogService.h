#pragma once
// The parts catalogue as the application shell calls it.
#include <functional>
#include <string>

namespace CatalogService {
// Renumbers the component files of the folder; returns the next free number.
int NummeriereKomponenten(const std::string& ordner, const std::string& praefix);
// Refills the catalogue's target-station list.
void AktualisiereStationen();
// The bar's refill while the bar exists; null when it goes.
void SetzeStationsanzeige(std::function<void()> anzeige);
}  // namespace CatalogService
