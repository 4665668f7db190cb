#pragma once
// Fixture of the scene object tests: a headless GL context, a clean global
// state with station 0's arrays, recorded message boxes, and helpers that
// build bodies and find their pixels.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "model/Globals.h"
#include "model/MeshModel.h"
#include "platform/gl/EglOffscreen.h"
#include "platform/services/TestServices.h"
#include "scene3d/D3DrawSystem.h"
#include "scene3d/MeshBuilder.h"

namespace rendertest {

constexpr uint32_t kQuader = FormWort(0, 0);
constexpr uint32_t kZylinder = FormWort(0, 1);
constexpr int kBreite = 160, kHoehe = 120;

struct Rgb {
  int r = 0, g = 0, b = 0;
};
Rgb Farbe(uint32_t rgba);

class SzenenFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Station 0 gets n bodies (all zero).
  void Koerperzahl(int n);
  Koerperdaten& K(int i) { return *Koerper(0, i); }
  // Box of size s centred on p, colour 0xRRGGBB.
  void Quader(int i, float sx, float sy, float sz, float px, float py, float pz, uint32_t farbe);
  // The scene object with a device on the offscreen context; camera looking
  // at the origin from (0, 300, -900).
  void ErzeugeSystem();
  HRESULT Zeichne() { return sys->DrawScene(); }
  Rgb Pixel(int x, int y) const { return Farbe(ctx.PixelRGBA(x, y)); }
  // Pixel of a world point.
  bool Bildpunkt(const D3DXVECTOR3& p, int& x, int& y) const;
  Rgb PixelBei(const D3DXVECTOR3& p) const;
  // Pixels of the rectangle matching a predicate.
  template <class F>
  int Zaehle(int x0, int y0, int x1, int y1, F f) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (f(Pixel(x, y))) ++n;
    return n;
  }
  std::vector<std::string> Meldungstexte() const;
  // With RENDER_DUMP set, the frame goes to that folder as <name>.ppm (for looking at failures).
  void Ablegen(const std::string& name) const;

  gl::EglOffscreen ctx;
  Zielfenster fenster;
  std::unique_ptr<CD3DrawSystem> sys;
  Ansichtszustand zustand;
  RecordingMessageBoxes boxen;
  std::unique_ptr<ScopedService<IMessageBoxService>> meldungen;
  std::string tempdir;
};

// A texture of w x h RGBA pixels, rows top to bottom.
IDirect3DTexture9* Textur(int w, int h, std::initializer_list<uint32_t> rgba);

}  // namespace rendertest
