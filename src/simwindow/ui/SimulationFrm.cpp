#include "simwindow/ui/SimulationFrm.h"

#include <algorithm>

#include "model/Globals.h"
#include "model/Modellschleifen.h"

void CSimulationFrm::InitialisiereAnsicht(int station) {
  if (!StationGueltig(station)) return;
  Stationsdaten& st = Stationstabelle[station];
  for (int k = 0; k < Koerperzahl(st); ++k) st.Koerperliste[k].Markiert = 0;
  // The view takes the station's camera and meshes when its surface is made.
  const Fensterlage& lage = Anwendungsdaten.Simulationsfensterlage[station];
  const std::int32_t* r = lage.rcNormalPosition;
  if (lage.length == 0 || !SetNormalRect(r[0], r[1], r[2], r[3])) SetNormalRect(0, 0, Standardbreite, Standardhoehe);
}
