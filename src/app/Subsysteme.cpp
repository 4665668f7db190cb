#include "app/Subsysteme.h"

#include "app/SimulationReset.h"
#include "model/Shellhaken.h"

void InstalliereSubsysteme()
{
    Haken().SetzeSimulationZurueck = SetzeSimulationZurueck;
}
