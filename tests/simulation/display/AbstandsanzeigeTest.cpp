// The distance display of a selected body shows the free distances the
// collision detection measures in all six directions: a text probe and a
// pixel probe of the drawn frame.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "model/Globals.h"
#include "model/MeshModel.h"
#include "platform/gl/EglOffscreen.h"
#include "platform/services/TestServices.h"
#include "scene3d/D3DrawSystem.h"
#include "scene3d/MeshBuilder.h"
#include "simulation/Abstandsmessung.h"
#include "simwindow/ui/QtRasterung.h"

namespace {

constexpr int kBreite = 800, kHoehe = 360;

// Each test fills station 0 with boxes through Quader, then calls ErzeugeSystem and draws into the
// offscreen frame. The result is read back twice, as the text the draw system last formed and as
// green pixels in the strip at the top.
class Abstandsanzeige : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobals();
    D3DXTestResetCreations();
    meldungen = std::make_unique<ScopedService<IMessageBoxService>>(&boxen);
    ASSERT_TRUE(ctx.Create(kBreite, kHoehe)) << ctx.Error();
    InstalliereQtRasterung();
    InstalliereAbstandsmessung();
    ASSERT_EQ(LegeSzenenfelderAn(0), 0);
    std::string muster = (std::filesystem::temp_directory_path() / "abstand-XXXXXX").string();
    ASSERT_NE(mkdtemp(muster.data()), nullptr);
    tempdir = muster;
  }
  void TearDown() override {
    // The context is made current first so that the meshes and the draw system are released into
    // the context they were drawn with; ctx itself lives on until the fixture is destroyed.
    ctx.MakeCurrent();
    ReleaseMeshes(0);
    sys.reset();
    meldungen.reset();
    std::error_code ec;
    std::filesystem::remove_all(tempdir, ec);
    ResetGlobals();
  }
  // Appends a box with edge lengths sx, sy, sz, centred on px, py, pz. A box 100 high at py = 70
  // therefore reaches from y = 20 to 120. Bodies are numbered in call order, and the test selects
  // the first one as element 0.
  void Quader(float sx, float sy, float sz, float px, float py, float pz, uint32_t farbe) {
    Stationsdaten& s = Stationstabelle[0];
    const int i = s.Koerperanzahl++;
    Koerperdaten& k = s.Koerperliste[i];
    k.Index = i;
    k.Form = FormWort(0, 0);
    k.Parameter[0] = sx;
    // The shape takes its depth before its height, so sz and sy change places here.
    k.Parameter[1] = sz;
    k.Parameter[2] = sy;
    k.Parameteranzahl = 3;
    k.Position[0] = px;
    k.Position[1] = py;
    k.Position[2] = pz;
    k.Farbe = static_cast<int32_t>(0xFF000000u | farbe);
    ASSERT_EQ(CreatePartMesh(0, i), S_OK);
  }
  void ErzeugeSystem() {
    sys = std::make_unique<CD3DrawSystem>();
    sys->Stationsindex = 0;
    sys->Protokollpfad = tempdir + "/Protokoll.txt";
    sys->Augpunkt = D3DXVECTOR3(300, 500, -900);
    sys->Zielpunkt = D3DXVECTOR3(0, 50, 0);
    sys->Hintergrundfarbe[0] = 175;
    sys->Hintergrundfarbe[1] = 181;
    sys->Hintergrundfarbe[2] = 207;
    const float ausdehnung[6] = {-500, 500, 0, 400, -500, 500};
    std::copy(ausdehnung, ausdehnung + 6, sys->Szenenausdehnung);
    // Kept as a member because the draw system is handed its address twice, for the set-up and for
    // the swap chain.
    fenster = {ctx.Framebuffer(), static_cast<UINT>(kBreite), static_cast<UINT>(kHoehe)};
    ASSERT_EQ(sys->InitD3D(&fenster), S_OK);
    ASSERT_EQ(sys->ErsetzeSwapChain(&fenster), S_OK);
  }
  // Counts clearly green pixels where the display line is drawn, in rows 10 to 29 and columns 10
  // to 599. The background 175, 181, 207 fails the limits on red and blue, so an empty strip gives
  // 0.
  int GruenImStreifen() const {
    int n = 0;
    for (int y = 10; y < 30; ++y)
      for (int x = 10; x < 600; ++x) {
        const uint32_t c = ctx.PixelRGBA(x, y);
        const int r = int(c >> 24), g = int((c >> 16) & 0xFF), b = int((c >> 8) & 0xFF);
        n += g > 120 && r < 60 && b < 60;
      }
    return n;
  }
  // With KORVANTA_SHOT_DIR set, the frame is saved there as a PNG.
  void Ablegen(const char* name) const {
    const char* ordner = std::getenv("KORVANTA_SHOT_DIR");
    if (ordner == nullptr) return;
    const auto rgba = ctx.ReadRGBA();
    // The image only borrows the pixel buffer, so rgba has to stay alive until the save is done.
    QImage bild(rgba.data(), kBreite, kHoehe, QImage::Format_RGBA8888);
    bild.save(QString::fromLocal8Bit(ordner) + "/" + name);
  }

  gl::EglOffscreen ctx;
  Zielfenster fenster;
  std::unique_ptr<CD3DrawSystem> sys;
  Ansichtszustand zustand;
  RecordingMessageBoxes boxen;
  std::unique_ptr<ScopedService<IMessageBoxService>> meldungen;
  std::string tempdir;
};

TEST_F(Abstandsanzeige, SelectedBodyShowsItsSixFreeDistances) {
  // A 100 mm cube on the floor with walls at 130 (+X), 45 (+Z) and 70 (-X);
  // a floor plate 30 below it; nothing above and nothing in -Z.
  Quader(100, 100, 100, 0, 70, 0, 0x808080);
  // Centre = half the cube + gap + half the wall: 50 + 130 + 20 = 200. The wall's near face is
  // then at 180, which is 130 from the cube's face at 50. The other walls are placed the same way.
  Quader(40, 200, 300, 50 + 130 + 20, 100, 0, 0x2040C0);
  Quader(300, 200, 40, 0, 100, 50 + 45 + 20, 0xC04020);
  Quader(40, 200, 300, -(50 + 70 + 20), 100, 0, 0x20A0A0);
  Quader(600, 10, 600, 0, -15, 0, 0xA0A0A0);  // its top face at y = -10
  ErzeugeSystem();
  sys->Ansicht = &zustand;
  zustand.Basisgitter = false;
  sys->Auswahltext = "Quader";
  sys->Auswahlelement = 0;
  sys->Auswahlposition = D3DXVECTOR3(0, 120, 0);
  // The body is already selected here, so the empty text shows that selection alone does not bring
  // up the display.
  zustand.Messen = false;
  ASSERT_EQ(sys->DrawScene(), S_OK);
  EXPECT_EQ(sys->LetzterAbstandstext, "");
  EXPECT_EQ(GruenImStreifen(), 0);
  zustand.Messen = true;
  ASSERT_EQ(sys->DrawScene(), S_OK);
  Ablegen("abstandsanzeige.png");
  EXPECT_EQ(sys->LetzterAbstandstext,
            "Abstände in +X = 130.00, +Y = +oo, +Z = 45.00, -X = 70.00, -Y = 30.00, -Z = -oo");
  EXPECT_GT(GruenImStreifen(), 200);
  // The cube moves 25 towards +X: the display follows on the next frame.
  Koerperdaten& k = Stationstabelle[0].Koerperliste[0];
  // The cube's faces go from -50 and 50 to -25 and 75. Against the wall faces at -120 and 180 that
  // leaves 95 and 105; the other four directions keep their values.
  k.Position[0] = 25;
  TransformiereMeshInWelt(0, k, true);
  ASSERT_EQ(sys->DrawScene(), S_OK);
  EXPECT_EQ(sys->LetzterAbstandstext,
            "Abstände in +X = 105.00, +Y = +oo, +Z = 45.00, -X = 95.00, -Y = 30.00, -Z = -oo");
}

}  // namespace
