// A frame of a 4096-body station with its scene window open: the render of
// the view's own scene object on the headless GL context plus the idle
// update that runs between frames (the main frame's update pass and the
// scene frame's status panes, mirrored buttons and tool bar states).
// Reference in the same run: the render alone. The idle update alone is
// measured too; it should add well under a millisecond to a frame.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMdiArea>
#include <cstdlib>
#include <memory>

#include "model/Globals.h"
#include "model/MeshModel.h"
#include "platform/gl/EglOffscreen.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/QtMdiPeers.h"
#include "platform/ui/WinApp.h"
#include "scene3d/MeshBuilder.h"
#include "simwindow/ui/SimulationDoc.h"
#include "simwindow/ui/SimulationFrm.h"
#include "simwindow/ui/SimulationView.h"

namespace {

constexpr int Koerper4096 = 4096;

struct Umgebung {
  explicit Umgebung(int anzahl) {
    ResetGlobals();
    Anwendungsdaten.Projektname = "Bank";
    Anwendungsdaten.Stationsanzahl = 1;
    Anwendungsdaten.BackgroundColorR = 175;
    Anwendungsdaten.BackgroundColorG = 181;
    Anwendungsdaten.BackgroundColorB = 207;
    Stationstabelle[0].Stationname = "S1: Presse";
    LegeSzenenfelderAn(0);
    if (!ctx.Create(640, 480)) return;
    Stationsdaten& st = Stationstabelle[0];
    st.Koerperanzahl = anzahl;
    for (int i = 0; i < anzahl; ++i) {
      Koerperdaten& k = *Koerper(0, i);
      k.Index = i;
      k.Form = FormWort(0, 0);
      k.Parameter[0] = k.Parameter[1] = k.Parameter[2] = 40.0f;
      k.Parameteranzahl = 3;
      k.Position[0] = static_cast<float>(i % 64) * 60.0f - 1900.0f;
      k.Position[2] = static_cast<float>(i / 64) * 60.0f;
      k.Position[1] = 20.0f;
      k.Farbe = static_cast<int32_t>(0xFF000000u | static_cast<uint32_t>(i * 2654435761u & 0xFFFFFFu));
      CreatePartMesh(0, i);
    }
    st.ViewportY = 2500;
    st.ViewportZ = -2500;
    st.LookAtZ = 1500;
    st.Sign = 1;
    st.Bildrate = 30;
    area.resize(1000, 800);
    factory = std::make_unique<QtMdiPeerFactory>(&area);
    auto main = std::make_unique<CMDIFrameWnd>();
    main->SetPeerFactory(factory.get());
    app.SetMainFrame(std::move(main));
    app.AddDocTemplate(std::make_unique<CDocTemplate>(
        0, "", [] { return std::make_unique<StationDoc>(Fensterart::SpsEditor); },
        [] { return std::make_unique<StationFrame>(); }, [] { return std::unique_ptr<CView>(); }));
    app.AddDocTemplate(std::make_unique<CDocTemplate>(
        1, "", [] { return std::make_unique<CSimulationDoc>(); }, [] { return std::make_unique<CSimulationFrm>(); },
        [] { return std::make_unique<CSimulationView>(); }));
    auto* doc = dynamic_cast<CSimulationDoc*>(app.GetDocTemplate(1)->OpenDocumentFile(""));
    if (doc == nullptr) return;
    doc->Station = 0;
    view = dynamic_cast<CSimulationView*>(doc->GetFirstView());
    frame = view != nullptr ? view->Rahmen() : nullptr;
    if (frame == nullptr) return;
    frame->InitialisiereAnsicht(0);
    Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen] = 1;
    // The view's own scene object draws into the headless context.
    fenster = {ctx.Framebuffer(), 640, 480};
    CD3DrawSystem& s = view->System();
    s.Protokollaktiv = 0;
    s.Stationsindex = 0;
    bereit = SUCCEEDED(s.InitD3D(&fenster)) && SUCCEEDED(s.ErsetzeSwapChain(&fenster));
    // A selected body keeps the selection pane and the part bar busy.
    view->AktualisiereAuswahl(Elementverweis{17});
    QApplication::processEvents();
  }
  ~Umgebung() {
    app.DestroyMainFrame();
    ReleaseMeshes(0);
  }
  gl::EglOffscreen ctx;
  Zielfenster fenster;
  QMdiArea area;
  std::unique_ptr<QtMdiPeerFactory> factory;
  CWinApp app;
  CSimulationView* view = nullptr;
  CSimulationFrm* frame = nullptr;
  bool bereit = false;
};

Umgebung* umgebung = nullptr;

bool Bereit(benchmark::State& state) {
  if (umgebung == nullptr || !umgebung->bereit) {
    state.SkipWithError("kein Gerät oder kein Fenster");
    return false;
  }
  return true;
}

void BM_ReferenzBild(benchmark::State& state) {
  if (!Bereit(state)) return;
  for (auto _ : state) {
    umgebung->view->System().DrawScene();
    umgebung->ctx.PixelRGBA(0, 0);  // waits for the frame
  }
  state.counters["Koerper"] = Koerper4096;
}
BENCHMARK(BM_ReferenzBild)->Unit(benchmark::kMillisecond);

void BM_BildMitLeerlauf(benchmark::State& state) {
  if (!Bereit(state)) return;
  for (auto _ : state) {
    umgebung->view->System().DrawScene();
    umgebung->ctx.PixelRGBA(0, 0);
    umgebung->app.OnIdle(0);
  }
  state.counters["Koerper"] = Koerper4096;
}
BENCHMARK(BM_BildMitLeerlauf)->Unit(benchmark::kMillisecond);

void BM_Leerlauf(benchmark::State& state) {
  if (!Bereit(state)) return;
  for (auto _ : state) umgebung->app.OnIdle(0);
  // The pass really reached the scene frame: its rate pane was written.
  if (umgebung->frame->Statusleiste().GetPaneText(0) != "30 fps") state.SkipWithError("Statusleiste nicht erreicht");
  state.counters["Koerper"] = Koerper4096;
}
BENCHMARK(BM_Leerlauf)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication qt(argc, argv);
  benchmark::Initialize(&argc, argv);
  umgebung = new Umgebung(Koerper4096);
  benchmark::RunSpecifiedBenchmarks();
  delete umgebung;
  benchmark::Shutdown();
  return 0;
}
