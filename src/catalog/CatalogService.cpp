#include "catalog/CatalogService.h"

#include "catalog/Katalogtabellen.h"

namespace CatalogService {

int NummeriereKomponenten(const std::string& ordner, const std::string& praefix) {
  const int n = ::NummeriereKomponenten(ordner, praefix);
  Komponententabelle.NaechsteKomponentennummer = n;
  return n;
}

void AktualisiereStationen() {}

}  // namespace CatalogService
