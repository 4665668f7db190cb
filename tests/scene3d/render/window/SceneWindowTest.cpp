// The scene widget in a real X window: device on first show, a swap chain
// per size, frames on request; a station with every shape, a lamp, a
// textured belt and a Plexiglas body, looked at in a screenshot.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>

#include "model/Globals.h"
#include "model/MeshModel.h"
#include "scene3d/MeshBuilder.h"
#include "simwindow/ui/QtRasterung.h"
#include "simwindow/ui/SzenenGlWidget.h"

namespace {

// A station is written into the global body tables, shown through the widget and judged by the
// pixels and the state of the drawing system. Camera, background and the NachInit hook have to be
// set before show, because the first show creates the device and then runs the hook, where the
// meshes are built. After that, frames are requested with Bild and painted while the event loop
// runs, so waits stand between a request and its check. GL resources are given back while the
// widget's context is current.
struct Form {
  uint32_t wort;
  std::vector<float> parameter;
};

// Built once on the first call, so the returned reference stays valid for the whole run. The 18
// entries fill three rows of six in BaueStation.
const std::vector<Form>& AlleFormen() {
  static const std::vector<Form> formen = {
      {FormWort(0, 0), {200, 100, 150}},
      {FormWort(0, 1), {100, 150, 0, 360}},
      {FormWort(0, 2), {150, 150, 200}},
      {FormWort(0, 3), {200, 100, 60, 150}},
      {FormWort(0, 4), {200, 100, 60, 60, 150}},
      {FormWort(0, 5), {100, 200, 0, 360}},
      {FormWort(0, 6), {100, 0, 360, 0, 180}},
      {FormWort(0, 7), {80, 25, 0, 360, 0, 360}},
      {FormWort(2, 0), {200, 100, 80, 0, 360, 0, 0}},
      {FormWort(2, 1), {200, 200, 100, 100, 100, 0, 0}},
      {FormWort(2, 2), {200, 200, 50, 100, 0, 360}},
      {FormWort(2, 3), {200, 100, 100, 100, 0, 360}},
      {FormWort(3, 0), {250, 100, 100, 10, 10}},
      {FormWort(3, 1), {250, 100, 100, 10, 10, 10}},
      {FormWort(3, 2), {250, 100, 100, 10, 10}},
      {FormWort(3, 3), {250, 100, 100, 10, 10, 10}},
      {FormWort(4, 0), {100, 50, 150, 0, 360}},
      {FormWort(4, 1), {150, 150, 60, 60, 150}},
  };
  return formen;
}

constexpr uint32_t Farben[] = {0xC04040, 0x40A040, 0x4060C0, 0xC0A030, 0x30A0A0, 0xA040A0};

// Station 0: every shape in rows, a lamp, a belt and a Plexiglas plate.
int BaueStation() {
  // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this function
  // returns an int.
  EXPECT_EQ(LegeSzenenfelderAn(0), 0);
  int n = 0;
  // Fills the next body slot and returns its index; n is captured by reference and moves on with
  // each call.
  auto neuer = [&](uint32_t form, const std::vector<float>& p, float x, float y, float z, uint32_t farbe) {
    Koerperdaten& k = *Koerper(0, n);
    k.Index = n;
    k.Form = form;
    for (std::size_t i = 0; i < p.size(); ++i) k.Parameter[i] = p[i];
    k.Parameteranzahl = static_cast<int>(p.size());
    k.Position[0] = x;
    k.Position[1] = y;
    k.Position[2] = z;
    // The colours are given without alpha; 0xC04040 becomes 0xFFC04040, fully opaque.
    k.Farbe = static_cast<int32_t>(0xFF000000u | farbe);
    return n++;
  };
  // The count stands at the maximum while the slots are filled and is cut to the real number at
  // the end.
  Stationstabelle[0].Koerperanzahl = MaxKoerper;
  const auto& formen = AlleFormen();
  for (std::size_t i = 0; i < formen.size(); ++i) {
    // Column from the remainder, row from the integer division: i = 7 lands at x = 330, z = 380,
    // and the last shape, i = 17, at x = 1650, z = 760.
    const float x = static_cast<float>(i % 6) * 330.0f;
    const float z = static_cast<float>(i / 6) * 380.0f;
    neuer(formen[i].wort, formen[i].parameter, x, 110, z, Farben[i % 6]);
  }
  // Placed beyond the last column at 1650. Its pure yellow is what the test later looks for in the
  // screenshot.
  const int lampe = neuer(FormWort(0, 6), {40, 0, 360, 0, 180}, 1900, 300, 400, 0xFFFF00);
  Koerper(0, lampe)->Leuchtet = 1;
  Koerper(0, lampe)->Leuchtstaerke = 4.0f;
  const int band = neuer(FormWort(0, 0), {1800, 200, 40}, 850, 20, -350, 0x808080);
  Eigenschaft e;
  e.Kategorie = KategorieAktor;
  e.Art = 16;
  EXPECT_TRUE(FuegeEigenschaftHinzu(*Koerper(0, band), e));
  Koerper(0, band)->Bandtexturversatz = 0.25f;
  const int glas = neuer(FormWort(0, 0), {500, 20, 300}, 500, 200, 500, 0x2040A0);
  Koerper(0, glas)->Material = 4;
  // 18 shapes plus lamp, belt and plate make 21.
  Stationstabelle[0].Koerperanzahl = n;
  return band;
}

IDirect3DTexture9* Streifentextur() {
  std::vector<uint8_t> px;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      // Stripes two pixels wide: x = 0 and 1 are bright, 2 and 3 dark, and so on. The row plays no
      // part.
      const bool hell = (x / 2) % 2 == 0;
      px.insert(px.end(), {static_cast<uint8_t>(hell ? 240 : 40), static_cast<uint8_t>(hell ? 200 : 40),
                           static_cast<uint8_t>(hell ? 40 : 40), 255});
    }
  // The caller owns the texture and has to release it.
  return GlTexture::Erzeuge(8, 8, px.data());
}

class SceneWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobals();
    D3DXTestResetCreations();
    std::string muster = (std::filesystem::temp_directory_path() / "scenegl-win-XXXXXX").string();
    // mkdtemp writes the final name over the six X in place, so it needs a writable buffer.
    ASSERT_NE(mkdtemp(muster.data()), nullptr);
    tempdir = muster;
  }
  void TearDown() override {
    // Also runs when a test stopped early at an ASSERT, so the meshes of station 0 do not reach
    // the next test.
    ReleaseMeshes(0);
    std::error_code ec;
    std::filesystem::remove_all(tempdir, ec);
  }
  std::string tempdir;
};

TEST_F(SceneWindowTest, StationWithEveryShapeIsDrawnLitAndTextured) {
  const int band = BaueStation();
  // 175, 181, 207 is 0xAFB5CF, the value counted as background in the screenshot.
  Anwendungsdaten.BackgroundColorR = 175;
  Anwendungsdaten.BackgroundColorG = 181;
  Anwendungsdaten.BackgroundColorB = 207;
  // Declared before the widget so that it outlives the hook, which captures it by reference. It
  // stays null if the hook never gets that far.
  IDirect3DTexture9* textur = nullptr;
  SzenenGlWidget w(0);
  CD3DrawSystem& s = w.System();
  s.Protokollpfad = tempdir + "/Protokoll.txt";
  s.Augpunkt = D3DXVECTOR3(900, 1300, -1500);
  s.Zielpunkt = D3DXVECTOR3(850, 0, 350);
  const float ausdehnung[6] = {-300, 2000, 0, 500, -500, 1000};
  std::copy(ausdehnung, ausdehnung + 6, s.Szenenausdehnung);
  w.NachInit = [&](SzenenGlWidget& widget) {
    // The meshes come first, since the subset count read below belongs to the built mesh. An
    // ASSERT in here leaves only the hook, not the test.
    ASSERT_EQ(widget.System().CreateMeshes(), S_OK);
    textur = Streifentextur();
    Koerperdaten& b = *Koerper(0, band);
    ASSERT_TRUE(b.Render.Subsettexturen.Anlegen(b.Render.Subsetanzahl));
    // All subsets share one pointer without adding references, so a single Release at the end is
    // enough.
    for (int i = 0; i < b.Render.Subsetanzahl; ++i) b.Render.Subsettexturen[i] = textur;
  };
  w.resize(800, 600);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  ASSERT_EQ(w.Initergebnis(), S_OK);
  ASSERT_TRUE(w.Bereit());
  // The back buffer is measured in device pixels: at a ratio of 2 it is 1600 wide.
  EXPECT_EQ(s.PresentParameter.BackBufferWidth, static_cast<UINT>(800 * w.devicePixelRatioF()));
  for (int i = 0; i < 3; ++i) {
    w.Bild();
    QTest::qWait(30);
  }
  EXPECT_GT(w.Bilder(), 0);
  EXPECT_EQ(w.LetztesErgebnis(), S_OK);
  const QImage bild = w.grabFramebuffer();
  ASSERT_FALSE(bild.isNull());
  // With RENDER_DUMP set, the picture is saved in that folder for viewing by eye; the checks do
  // not depend on it.
  if (const char* ordner = std::getenv("RENDER_DUMP")) bild.save(QString::fromUtf8(ordner) + "/station.png");

  // Many colours: lit shapes, the texture, the grid.
  std::set<QRgb> farben;
  int hintergrund = 0;
  for (int y = 0; y < bild.height(); y += 3)
    for (int x = 0; x < bild.width(); x += 3) {
      // The alpha byte is masked off so that the value can be compared with a plain RGB number.
      const QRgb c = bild.pixel(x, y) & 0xFFFFFFu;
      farben.insert(c);
      if (c == 0xAFB5CFu) ++hintergrund;
    }
  // The six body colours alone could not give this many; it takes shading and blending.
  EXPECT_GT(farben.size(), 200u);
  EXPECT_GT(hintergrund, 100);
  // The lit lamp is saturated yellow somewhere.
  int gelb = 0;
  // Every pixel is looked at here, not every third, because the lamp covers only a small area. The
  // blue limit keeps white highlights out.
  for (int y = 0; y < bild.height(); ++y)
    for (int x = 0; x < bild.width(); ++x) {
      const QColor c = bild.pixelColor(x, y);
      if (c.red() > 240 && c.green() > 240 && c.blue() < 60) ++gelb;
    }
  EXPECT_GT(gelb, 20);

  // A resize gives a new swap chain of the new size and a new aspect ratio.
  w.resize(400, 400);
  // The first wait lets the resize be handled, the second lets the requested frame be painted.
  QTest::qWait(50);
  w.Bild();
  QTest::qWait(50);
  EXPECT_EQ(s.SwapChain->Parameter().BackBufferWidth, static_cast<UINT>(400 * w.devicePixelRatioF()));
  EXPECT_FLOAT_EQ(s.Seitenverhaeltnis, 1.0f);
  EXPECT_EQ(w.LetztesErgebnis(), S_OK);

  // Outside painting the context is not current by itself, and the releases below need it.
  w.makeCurrent();
  Koerperdaten& b = *Koerper(0, band);
  // The slots are emptied before the texture is released, so none is left pointing at a freed one.
  for (int i = 0; i < b.Render.Subsetanzahl; ++i) b.Render.Subsettexturen[i] = nullptr;
  if (textur != nullptr) textur->Release();
  ReleaseMeshes(0);
  w.doneCurrent();
}

// The widget's context goes with it: a scene object it borrows gives back
// its device and the mesh buffers while that context is still current, and
// the next widget on it builds them anew.
TEST_F(SceneWindowTest, AWidgetThatGoesTakesTheBorrowedDeviceAndItsBuffersWithIt) {
  BaueStation();
  // System and view state are declared outside the loop because the widget only borrows them and
  // they must outlive it.
  CD3DrawSystem system;
  Ansichtszustand zustand;
  system.Ansicht = &zustand;
  system.Augpunkt = D3DXVECTOR3(900, 1300, -1500);
  system.Zielpunkt = D3DXVECTOR3(850, 0, 350);
  // The second round shows that the same scene object works again after losing its first device.
  for (int runde = 0; runde < 2; ++runde) {
    auto w = std::make_unique<SzenenGlWidget>(system, zustand);
    w->NachInit = [](SzenenGlWidget& widget) { ASSERT_EQ(widget.System().CreateMeshes(), S_OK); };
    w->resize(320, 240);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    ASSERT_TRUE(w->Bereit());
    w->Bild();
    EXPECT_EQ(w->LetztesErgebnis(), S_OK) << runde;
    // Fatal, because the next line goes through this pointer.
    ASSERT_NE(system.Device, nullptr);
    EXPECT_GT(system.Device->MeshpufferAnzahl(), 0u) << runde;
    // Destroying the widget must clear both pointers in the scene object, which lives on.
    w.reset();
    EXPECT_EQ(system.Device, nullptr) << runde;
    EXPECT_EQ(system.SwapChain, nullptr) << runde;
  }
}

TEST_F(SceneWindowTest, ArialResolvesToAMetricCompatibleFace) {
  // Liberation Sans has the same character widths as Arial, so text keeps its layout. The font has
  // to be installed on the machine running the test.
  EXPECT_EQ(AufgeloesteSchrift("Arial"), "Liberation Sans");
}

}  // namespace
