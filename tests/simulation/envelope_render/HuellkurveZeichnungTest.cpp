// The reach envelope of a small robot drawn by the scene object through the
// robot hook, on an offscreen GL context.
#include <QImage>
#include <cstdlib>

#include "RenderSupport.h"
#include "model/Globals.h"
#include "simulation/ReachEnvelope.h"
#include "simulation/RobotKinematics.h"

namespace {

using namespace rendertest;

// Draws the envelope of one hand-made robot and judges it by counting blue pixels. The robot is
// described twice, as bodies and as axis data, and both must agree.
class HuellkurveZeichnungTest : public SzenenFixture {
 protected:
  void SetUp() override {
    SzenenFixture::SetUp();
    // A small four-axis robot on base component 0: arms of 150 and 100, a
    // stroke of 100, standing at the origin.
    Stationsdaten& st = Stationstabelle[0];
    st.Komponentenanzahl = 1;
    Koerperzahl(4);
    Robotertabelle[0].Roboteranzahl = 1;
    Roboterdaten& r = Robotertabelle[0].Roboter[0];
    r.Station = 0;
    r.Kinematiktyp = Kinematik4Achsen;
    r.Achsanzahl = 4;
    r.Roboterelement = KomponentenVerweis(0);
    const float pos[4][3] = {{0, 0, 0}, {150, 150, 0}, {250, 150, 0}, {250, 120, 0}};
    // Lower and upper limit per axis: degrees for the turning axes, and for the third a travel
    // from -100 to 0, the stroke of 100.
    const float grenzen[4][2] = {{-120, 120}, {-140, 140}, {-100, 0}, {-360, 360}};
    for (int k = 0; k < 4; ++k) {
      Koerperdaten& b = K(k);
      b.Index = k;
      b.Basis = KomponentenVerweis(0);
      // Body position and axis origin get the same value, so the joints stand where the bodies
      // are.
      for (int i = 0; i < 3; ++i) b.Position[i] = r.Achsursprung[k][i] = pos[k][i];
      r.Achsvektoren[k][0][0] = 1;
      r.Achsvektoren[k][1][1] = 1;
      r.Achselement[k] = KoerperVerweis(k);
      // Category 0 marks the stroke axis k = 2, category 1 the three turning ones.
      r.Achskategorie[k] = k == 2 ? 0 : 1;
      r.NegBegrenzung[k] = grenzen[k][0];
      r.PosBegrenzung[k] = grenzen[k][1];
    }
    ErzeugeSystem();
    sys->Augpunkt = D3DXVECTOR3(0, 500, -700);
    sys->Zielpunkt = D3DXVECTOR3(0, 100, 0);
    // The camera was changed after the system was created, so the view has to be set again.
    sys->SetView();
  }
  void TearDown() override {
    // The envelopes go first, before the base fixture takes down what they were drawn with.
    GibHuellkurvenFrei();
    SzenenFixture::TearDown();
  }

  // Pixels in the envelope's blue (the background is grey-blue 175, 181, 207).
  int Blaue() const {
    // The background's blue of 207 passes the first limit, but it exceeds red by only 32. The
    // required lead of more than 70 keeps it out of the count.
    return Zaehle(0, 0, kBreite, kHoehe, [](const Rgb& c) { return c.b > 150 && c.b - c.r > 70; });
  }
  void Bildschirmfoto(const char* name) const {
    const auto px = ctx.ReadRGBA();
    QImage bild(kBreite, kHoehe, QImage::Format_RGBA8888);
    for (int y = 0; y < kHoehe; ++y)
      for (int x = 0; x < kBreite; ++x) {
        const auto i = 4 * (static_cast<size_t>(y) * kBreite + x);
        // Alpha is forced to 255 so that the saved picture is opaque whatever the frame's alpha
        // holds.
        bild.setPixel(x, y, qRgba(px[i], px[i + 1], px[i + 2], 255));
      }
    if (const char* ordner = std::getenv("RENDER_DUMP")) bild.save(QString(ordner) + "/" + name + ".png");
  }
};

TEST_F(HuellkurveZeichnungTest, EnvelopeIsDrawnInWireFrameOnlyWhileItsSlotHoldsIt) {
  InstalliereHuellkurvenzeichnung(*sys);
  ASSERT_EQ(Zeichne(), S_OK);
  EXPECT_EQ(Blaue(), 0);

  ASSERT_EQ(ErzeugeHuellkurve(sys->Beziehungen, Robotertabelle[0].Roboter[0], 0), S_OK);
  ASSERT_EQ(Zeichne(), S_OK);
  Bildschirmfoto("huellkurve");
  const int mit = Blaue();
  EXPECT_GT(mit, 200);
  // Wire-frame: the middle of the outer wall in front shows lines, not a
  // closed face: some of the pixels around it are background.
  int x = 0, y = 0;
  // The arms reach 150 + 100 = 250 from the origin, so z = -250 lies on the outer wall facing the
  // camera at z = -700.
  ASSERT_TRUE(Bildpunkt(D3DXVECTOR3(0, 80, -250), x, y));
  const int hintergrund = Zaehle(x - 6, y - 6, x + 6, y + 6, [](const Rgb& c) {
    return std::abs(c.r - 175) < 12 && std::abs(c.g - 181) < 12 && std::abs(c.b - 207) < 12;
  });
  EXPECT_GT(hintergrund, 0);

  // Freeing slot 0 must be enough to clear the picture: the drawing hook stays installed.
  GibHuellkurvenFrei(0);
  ASSERT_EQ(Zeichne(), S_OK);
  EXPECT_EQ(Blaue(), 0);
}

TEST_F(HuellkurveZeichnungTest, EnvelopeFollowsTheMovedBase) {
  InstalliereHuellkurvenzeichnung(*sys);
  ASSERT_EQ(ErzeugeHuellkurve(sys->Beziehungen, Robotertabelle[0].Roboter[0], 0), S_OK);
  ASSERT_EQ(Zeichne(), S_OK);
  const int links = Zaehle(0, 0, kBreite / 2, kHoehe, [](const Rgb& c) { return c.b > 150 && c.b - c.r > 70; });
  // With a reach of 250 around x = 300 the envelope starts at x = 50 at the earliest, while the
  // camera still looks at x = 0. It should therefore leave the left half of the picture. It is
  // built again into the same slot after the move.
  Stationstabelle[0].Komponentenliste[0].Position[0] = 300;
  ASSERT_EQ(ErzeugeHuellkurve(sys->Beziehungen, Robotertabelle[0].Roboter[0], 0), S_OK);
  ASSERT_EQ(Zeichne(), S_OK);
  Bildschirmfoto("huellkurve_verschoben");
  const int linksDanach = Zaehle(0, 0, kBreite / 2, kHoehe, [](const Rgb& c) { return c.b > 150 && c.b - c.r > 70; });
  EXPECT_LT(linksDanach, links / 2);
}

}  // namespace
