#include "catalog/CatalogService.h"

namespace CatalogService {

int NummeriereKomponenten(const std::string&, const std::string&)
{
    return 0;
}

void AktualisiereStationen() {}

}  // namespace CatalogService
