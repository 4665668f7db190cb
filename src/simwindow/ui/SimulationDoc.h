#pragma once
// The document of a station's scene window. It ties the window to its
// station; the scene itself lives in the station record, so there is
// nothing to serialise. Closing it ends the running simulation.
#include "platform/ui/StationDoc.h"

class CSimulationFrm;

class CSimulationDoc : public StationDoc {
 public:
  CSimulationDoc() : StationDoc(Fensterart::Simulation) {}
  bool OnNewDocument() override;
  // Resets every station, clears the station's producers, meshes, flags and
  // process image, closes the window and retitles the main frame.
  void OnCloseDocument() override;
  // The scene is never saved through the document.
  bool SaveModified() override { return true; }
  // 1 while some station in use has its scene window open; with none open
  // and the catalogue bar shown, hides the catalogue bar, the structure bar
  // and the positioning tray. Refreshes the bars' station lists.
  static int AktualisiereLeisten();

  CSimulationFrm* Rahmen = nullptr;
};
