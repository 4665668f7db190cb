/*
 * Prepares and clears the state a scene test runs in, builds boxes in station 0 and maps world
 * points to pixels of the offscreen frame. After SetUp a test sets the count with Koerperzahl,
 * fills bodies with Quader and, if it draws, calls ErzeugeSystem. The bodies reach the drawing
 * code through the global station table. Bildpunkt and PixelBei take the camera from sys, so they
 * need ErzeugeSystem first and follow later camera changes.
 */
#include "RenderSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "simwindow/ui/QtRasterung.h"

namespace rendertest {

// Red is in the top byte and alpha is dropped: 0x336699FF gives 51, 102, 153. Body colours are
// laid out differently, with alpha on top.
Rgb Farbe(uint32_t rgba) { return {int(rgba >> 24), int((rgba >> 16) & 0xFF), int((rgba >> 8) & 0xFF)}; }

void SzenenFixture::SetUp() {
  ResetGlobals();
  D3DXTestResetCreations();
  SetzeDirect3DFabrik({});
  meldungen = std::make_unique<ScopedService<IMessageBoxService>>(&boxen);
  ASSERT_TRUE(ctx.Create(kBreite, kHoehe)) << ctx.Error();
  InstalliereQtRasterung();
  ASSERT_EQ(LegeSzenenfelderAn(0), 0);
  std::string muster = (std::filesystem::temp_directory_path() / "scenegl-XXXXXX").string();
  // mkdtemp writes the real name over the X's in place, so tempdir can only be taken afterwards.
  ASSERT_NE(mkdtemp(muster.data()), nullptr);
  tempdir = muster;
}

void SzenenFixture::TearDown() {
  // GL objects are deleted in the current context, so it has to be this one before meshes and sys
  // go.
  ctx.MakeCurrent();
  ReleaseMeshes(0);
  // zustand is declared after sys and would be destroyed before it, while sys may still point to
  // it through Ansicht.
  sys.reset();
  SetzeDirect3DFabrik({});
  D3DXTestResetCreations();
  meldungen.reset();
  std::error_code ec;
  std::filesystem::remove_all(tempdir, ec);
}

// Only the count changes; bodies beyond n keep their data.
void SzenenFixture::Koerperzahl(int n) { Stationstabelle[0].Koerperanzahl = n; }

void SzenenFixture::Quader(int i, float sx, float sy, float sz, float px, float py, float pz, uint32_t farbe) {
  Koerperdaten& k = K(i);
  k.Index = i;
  k.Form = kQuader;
  k.Parameter[0] = sx;
  k.Parameter[1] = sz;  // the builder takes length, depth, height
  k.Parameter[2] = sy;
  k.Parameteranzahl = 3;
  k.Position[0] = px;
  k.Position[1] = py;
  k.Position[2] = pz;
  k.Farbe = static_cast<int32_t>(0xFF000000u | farbe);
  k.Material = 0;
  // This also builds the world mesh, so the position must be set by now; a later move needs
  // TransformiereMeshInWelt.
  ASSERT_EQ(CreatePartMesh(0, i), S_OK);
}

void SzenenFixture::ErzeugeSystem() {
  sys = std::make_unique<CD3DrawSystem>();
  sys->Stationsindex = 0;
  sys->Protokollpfad = tempdir + "/Protokoll.txt";
  sys->Augpunkt = D3DXVECTOR3(0, 300, -900);
  sys->Zielpunkt = D3DXVECTOR3(0, 0, 0);
  sys->KameraOben = 1.0f;
  sys->Hintergrundfarbe[0] = 175;
  sys->Hintergrundfarbe[1] = 181;
  sys->Hintergrundfarbe[2] = 207;
  const float ausdehnung[6] = {-500, 500, 0, 400, -500, 500};
  std::copy(ausdehnung, ausdehnung + 6, sys->Szenenausdehnung);
  fenster = {ctx.Framebuffer(), static_cast<UINT>(kBreite), static_cast<UINT>(kHoehe)};
  ASSERT_EQ(sys->InitD3D(&fenster), S_OK);
  // DrawScene refuses to draw without a swap chain.
  ASSERT_EQ(sys->ErsetzeSwapChain(&fenster), S_OK);
}

bool SzenenFixture::Bildpunkt(const D3DXVECTOR3& p, int& x, int& y) const {
  D3DXMATRIX v, pr, m;
  const D3DXVECTOR3 oben(0, sys->KameraOben, 0);
  D3DXMatrixLookAtLH(&v, &sys->Augpunkt, &sys->Zielpunkt, &oben);
  D3DXMatrixPerspectiveFovLH(&pr, D3DX_PI / 4, sys->Seitenverhaeltnis, 1.0f, 10000.0f);
  D3DXMatrixMultiply(&m, &v, &pr);
  D3DXVECTOR4 c;
  D3DXVec3Transform(&c, &p, &m);
  // Behind the camera the division by w would mirror the point into the picture. x and y stay
  // untouched then, but are set for points that merely miss the frame.
  if (c.w <= 0) return false;
  x = static_cast<int>((c.x / c.w + 1.0f) * 0.5f * kBreite);
  // Clip space points up and pixel rows run down, hence the reversed sign.
  y = static_cast<int>((1.0f - c.y / c.w) * 0.5f * kHoehe);
  return x >= 0 && y >= 0 && x < kBreite && y < kHoehe;
}

Rgb SzenenFixture::PixelBei(const D3DXVECTOR3& p) const {
  int x = 0, y = 0;
  EXPECT_TRUE(Bildpunkt(p, x, y));
  return Pixel(x, y);
}

std::vector<std::string> SzenenFixture::Meldungstexte() const {
  std::vector<std::string> t;
  for (const auto& c : boxen.Calls()) t.push_back(c.text);
  return t;
}

void SzenenFixture::Ablegen(const std::string& name) const {
  const char* ordner = std::getenv("RENDER_DUMP");
  if (ordner == nullptr) return;
  const auto img = ctx.ReadRGBA();
  std::FILE* f = std::fopen((std::string(ordner) + "/" + name + ".ppm").c_str(), "wb");
  if (f == nullptr) return;
  std::fprintf(f, "P6 %d %d 255\n", kBreite, kHoehe);
  // PPM holds three bytes per pixel, so the alpha byte is skipped.
  for (std::size_t i = 0; i < img.size(); i += 4) std::fwrite(&img[i], 1, 3, f);
  std::fclose(f);
}

IDirect3DTexture9* Textur(int w, int h, std::initializer_list<uint32_t> rgba) {
  std::vector<uint8_t> px;
  for (uint32_t c : rgba) {
    px.push_back(static_cast<uint8_t>(c >> 24));
    px.push_back(static_cast<uint8_t>(c >> 16));
    px.push_back(static_cast<uint8_t>(c >> 8));
    px.push_back(static_cast<uint8_t>(c));
  }
  // Just a pointer is passed, so the list must hold w * h colours. The caller gets a reference to
  // give back with Release.
  return GlTexture::Erzeuge(w, h, px.data());
}

}  // namespace rendertest
