/*
 * Keeps one table of supplied window parts and completes it on request. Each missing factory is
 * replaced on its own, so a kind can bring its view and keep the default document and frame.
 */
#include "app/ui/Fenstervorlagen.h"

#include "model/Globals.h"
#include "platform/ui/StationView.h"

namespace {
Fenstervorlagen vorlagen;
const bool gemeldet = MeldeRuecksetzer([] { vorlagen = Fenstervorlagen(); });
}  // namespace

Fenstervorlagen& Vorlagen() { return vorlagen; }

Fenstervorlage VorlageFuer(Fensterart art) {
  const Fenstervorlage& v = art == Fensterart::SpsEditor    ? vorlagen.SpsEditor
                            : art == Fensterart::Simulation ? vorlagen.Simulation
                                                            : vorlagen.RoboterEditor;
  Fenstervorlage f;
  // The fallback captures art by value, as the factory may run after this call has returned.
  f.Dokument =
      v.Dokument ? v.Dokument : [art]() -> std::unique_ptr<CDocument> { return std::make_unique<StationDoc>(art); };
  f.Rahmen = v.Rahmen ? v.Rahmen : []() -> std::unique_ptr<CMDIChildWnd> { return std::make_unique<StationFrame>(); };
  f.Ansicht = v.Ansicht ? v.Ansicht : []() -> std::unique_ptr<CView> { return std::make_unique<StationView>(); };
  return f;
}
