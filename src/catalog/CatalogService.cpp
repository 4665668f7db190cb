/*
 * Passes the shell's catalogue calls on: renumbering also stores the next free number in the
 * global component table, and the station refresh runs a replaceable callback that the registered
 * reset clears.
 */
#include "catalog/CatalogService.h"

#include "catalog/Katalogtabellen.h"
#include "model/Globals.h"

namespace {
std::function<void()> anzeige;
const bool gemeldet = MeldeRuecksetzer([] { anzeige = nullptr; });
}  // namespace

namespace CatalogService {

int NummeriereKomponenten(const std::string& ordner, const std::string& praefix) {
  const int n = ::NummeriereKomponenten(ordner, praefix);
  Komponententabelle.NaechsteKomponentennummer = n;
  return n;
}

void AktualisiereStationen() {
  if (anzeige) anzeige();
}

void SetzeStationsanzeige(std::function<void()> neu) { anzeige = std::move(neu); }

}  // namespace CatalogService
