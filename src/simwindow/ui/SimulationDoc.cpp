/*
 * Ties the life of a scene window to the simulation state of its station. Opening refreshes the
 * station lists and titles the window after the first entry of the station table. Closing ends the
 * simulation, clears what the station holds, and only then lets the base class delete the
 * document. AktualisiereLeisten runs last and reads the open flags, so the closed station's flag
 * has to be cleared before it.
 */
#include "simwindow/ui/SimulationDoc.h"

#include <algorithm>

#include "app/SimulationReset.h"
#include "app/Subsysteme.h"
#include "model/Globals.h"
#include "model/Modellschleifen.h"
#include "simwindow/Fensterhaken.h"
#include "simwindow/Strukturanzeige.h"
#include "simwindow/ui/SimulationView.h"

bool CSimulationDoc::OnNewDocument() {
  if (!StationDoc::OnNewDocument()) return false;
  Katalog().AktualisiereStationen();
  Szenenfenster().AktualisiereStationen();
  SetTitle(Anwendungsdaten.Projektname + " - Simulation von " + Stationstabelle[0].Stationname);
  return true;
}

void CSimulationDoc::OnCloseDocument() {
  const int station = Station;
  SetzeSimulationZurueck(1);
  if (StationGueltig(station)) {
    HebeErzeugerAuf(station);
    if (auto* view = dynamic_cast<CSimulationView*>(GetFirstView()); view != nullptr && view->Szenenbereit())
      view->GibMeshesFrei();
    Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen + station] = 0;
  }
  Anwendungsdaten.Zustandsflags[Zustand::Laeuft] = 0;
  if (StationGueltig(station)) {
    Szenenfenster().AktualisiereStationen();
    Stationsdaten& st = Stationstabelle[station];
    // The clamp limits the stored count to the image's limit: a count of -1 clears nothing, and
    // one above MaxDigitalBytes stops there.
    for (int i = 0; i < std::clamp(st.AnzahlDE, 0, MaxDigitalBytes); ++i) st.BildDE[i] = 0;
    for (int i = 0; i < std::clamp(st.AnzahlDA, 0, MaxDigitalBytes); ++i) st.BildDA[i] = 0;
    for (int i = 0; i < std::clamp(st.AnzahlAE, 0, MaxAnalogKanaele); ++i) st.WertAE[i] = 0.0;
    for (int i = 0; i < std::clamp(st.AnzahlAA, 0, MaxAnalogKanaele); ++i) st.WertAA[i] = 0.0;
    Links().LeseStationsdaten(station);
  }
  // No member may be touched after this call; what follows uses globals and a static method.
  StationDoc::OnCloseDocument();  // deletes this
  if (Fensterhaken().SetzeHaupttitel)
    Fensterhaken().SetzeHaupttitel("Simulation Korvanta 2.0 - " + Anwendungsdaten.Projektname);
  AktualisiereLeisten();
}

int CSimulationDoc::AktualisiereLeisten() {
  int offen = 0;
  for (int s = 0; s < Stationszahl(); ++s)
    if (Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen + s] != 0) offen = 1;
  const Szenenfensterhaken& h = Fensterhaken();
  if (offen == 0 && h.KatalogSichtbar && h.KatalogSichtbar() && h.VerbergeSzenenbalken) h.VerbergeSzenenbalken();
  Katalog().AktualisiereStationen();
  Szenenfenster().AktualisiereStationen();
  Struktur::ErzeugeEintraege();
  return offen;
}
