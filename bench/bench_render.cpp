// One frame of a station on the headless GL context: clear, grid and axes,
// light, every body subset by subset, present. Beside it the same boxes drawn
// by a minimal program from one buffer object in one call (the reference the
// scene frame is measured against), and a frame of a station whose bodies
// all move (world-transform pass plus drawing).
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "model/Globals.h"
#include "model/MeshModel.h"
#include "platform/gl/EglOffscreen.h"
#include "scene3d/D3DrawSystem.h"
#include "scene3d/MeshBuilder.h"

namespace {

// A station of `anzahl` coloured boxes on a 64-wide grid and a draw system
// looking at it from above the front edge.
struct Szene {
  gl::EglOffscreen ctx;
  Zielfenster fenster;
  CD3DrawSystem sys;
  Ansichtszustand ansicht;
  bool bereit = false;

  explicit Szene(int anzahl) {
    if (!ctx.Create(640, 480)) return;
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
    fenster = {ctx.Framebuffer(), 640, 480};
    sys.Protokollaktiv = 0;
    sys.Augpunkt = D3DXVECTOR3(0, 2500, -2500);
    sys.Zielpunkt = D3DXVECTOR3(0, 0, 1500);
    const float ausdehnung[6] = {-2000, 2000, 0, 500, 0, 4000};
    std::copy(ausdehnung, ausdehnung + 6, sys.Szenenausdehnung);
    sys.Ansicht = &ansicht;
    bereit = SUCCEEDED(sys.InitD3D(&fenster)) && SUCCEEDED(sys.ErsetzeSwapChain(&fenster));
  }
  ~Szene() { ReleaseMeshes(0); }
};

void Bild(benchmark::State& state) {
  const int anzahl = static_cast<int>(state.range(0));
  Szene s(anzahl);
  if (!s.bereit) {
    state.SkipWithError("no device");
    return;
  }
  for (auto _ : state) {
    s.sys.DrawScene();
    s.ctx.PixelRGBA(0, 0);  // waits for the frame
  }
  state.counters["Koerper"] = anzahl;
  state.counters["Zeichenaufrufe"] = s.sys.Device->DrawCalls();
}

// The same boxes, lit by the same light through the same camera, from one
// vertex and one index buffer with the colours per vertex: one draw call.
void EinPuffer(benchmark::State& state) {
  const int anzahl = static_cast<int>(state.range(0));
  Szene s(anzahl);
  if (!s.bereit) {
    state.SkipWithError("no device");
    return;
  }
  s.sys.DrawScene();  // camera, projection and light as the scene sets them
  struct Vertex {
    float p[3], n[3], c[4];
  };
  std::vector<Vertex> vertices;
  std::vector<GLuint> indices;
  for (int i = 0; i < anzahl; ++i) {
    const Koerperdaten& k = *Koerper(0, i);
    ID3DXMesh* m = k.Render.Weltmesh.get();
    const auto* v = reinterpret_cast<const MeshModellVertex*>(m->VertexData());
    const auto basis = static_cast<GLuint>(vertices.size());
    const auto f = static_cast<uint32_t>(k.Farbe);
    for (DWORD j = 0; j < m->GetNumVertices(); ++j)
      vertices.push_back({{v[j].Position.x, v[j].Position.y, v[j].Position.z},
                          {v[j].Normale.x, v[j].Normale.y, v[j].Normale.z},
                          {static_cast<float>((f >> 16) & 0xFF) / 255.0f, static_cast<float>((f >> 8) & 0xFF) / 255.0f,
                           static_cast<float>(f & 0xFF) / 255.0f, 1.0f}});
    for (DWORD face = 0; face < m->GetNumFaces(); ++face)
      for (int e = 0; e < 3; ++e) indices.push_back(basis + m->Index(face, e));
  }
  GLuint puffer[2];
  glGenBuffers(2, puffer);
  glBindBuffer(GL_ARRAY_BUFFER, puffer[0]);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, puffer[1]);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
               GL_STATIC_DRAW);
  D3DXMATRIX view;
  s.sys.Device->GetTransform(D3DTS_VIEW, &view);
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixf(&view._11);
  glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
  glEnable(GL_COLOR_MATERIAL);
  glDisable(GL_TEXTURE_2D);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glVertexPointer(3, GL_FLOAT, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, p)));
  glNormalPointer(GL_FLOAT, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, n)));
  glColorPointer(4, GL_FLOAT, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, c)));
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
    s.ctx.PixelRGBA(0, 0);
  }
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
  glDisable(GL_COLOR_MATERIAL);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  glDeleteBuffers(2, puffer);
  state.counters["Koerper"] = anzahl;
}

// Every body moves every frame: its world mesh is rebuilt, then the frame
// drawn; Neu:1 gives each body a new world mesh every frame, for reference.
void BewegteStation(benchmark::State& state) {
  const int anzahl = static_cast<int>(state.range(0));
  const bool neu = state.range(1) != 0;
  Szene s(anzahl);
  if (!s.bereit) {
    state.SkipWithError("no device");
    return;
  }
  int bild = 0;
  for (auto _ : state) {
    const float schritt = (bild++ % 2 == 0) ? 5.0f : -5.0f;
    for (int i = 0; i < anzahl; ++i) {
      Koerperdaten& k = *Koerper(0, i);
      k.Position[1] += schritt;
      if (neu) k.Render.Weltmesh.Freigeben();
      TransformiereMeshInWelt(0, k, true);
    }
    s.sys.DrawScene();
    s.ctx.PixelRGBA(0, 0);
  }
  state.counters["Koerper"] = anzahl;
}

// Wall time per frame: the rasteriser's threads do their work outside this one.
BENCHMARK(Bild)->Arg(512)->Arg(2048)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(EinPuffer)->Arg(512)->Arg(2048)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BewegteStation)
    ->ArgsProduct({{512, 2048, 4096}, {0, 1}})
    ->ArgNames({"Koerper", "Neu"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
