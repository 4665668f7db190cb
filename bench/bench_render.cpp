// One frame of a station on the headless GL context: clear, grid and axes,
// light, every body subset by subset, present. 512 and 4096 boxes.
#include <benchmark/benchmark.h>

#include "model/Globals.h"
#include "platform/gl/EglOffscreen.h"
#include "scene3d/D3DrawSystem.h"
#include "scene3d/MeshBuilder.h"
#include "model/MeshModel.h"

namespace {

void Bild(benchmark::State& state)
{
    const int anzahl = static_cast<int>(state.range(0));
    gl::EglOffscreen ctx;
    if (!ctx.Create(640, 480)) {
        state.SkipWithError(ctx.Error().c_str());
        return;
    }
    ResetGlobals();
    LegeSzenenfelderAn(0);
    Stationstabelle[0].Koerperanzahl = anzahl;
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
    Zielfenster fenster{ctx.Framebuffer(), 640, 480};
    CD3DrawSystem sys;
    sys.Protokollaktiv = 0;
    sys.Augpunkt = D3DXVECTOR3(0, 2500, -2500);
    sys.Zielpunkt = D3DXVECTOR3(0, 0, 1500);
    const float ausdehnung[6] = {-2000, 2000, 0, 500, 0, 4000};
    std::copy(ausdehnung, ausdehnung + 6, sys.Szenenausdehnung);
    Ansichtszustand ansicht;
    sys.Ansicht = &ansicht;
    if (FAILED(sys.InitD3D(&fenster)) || FAILED(sys.ErsetzeSwapChain(&fenster))) {
        state.SkipWithError("no device");
        return;
    }
    for (auto _ : state) {
        sys.DrawScene();
        ctx.PixelRGBA(0, 0);  // waits for the frame
    }
    state.counters["Koerper"] = anzahl;
    ReleaseMeshes(0);
}
// Wall time per frame: the rasteriser's threads do their work outside this one.
BENCHMARK(Bild)->Arg(512)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
