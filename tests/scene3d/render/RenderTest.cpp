// Frame render on the offscreen context, checked by pixel probes.

#include "RenderSupport.h"
#include "model/Eigenschaft.h"
#include "scene3d/Render.h"

namespace rendertest {
namespace {

bool IstHintergrund(const Rgb& c) { return c.r == 175 && c.g == 181 && c.b == 207; }
bool Rot(const Rgb& c) { return c.r > 120 && c.g < 40 && c.b < 40; }
bool Gruen(const Rgb& c) { return c.g > 120 && c.r < 60 && c.b < 60; }

class RenderTest : public SzenenFixture {};

TEST_F(RenderTest, EmptyStationWithoutViewIsBackgroundOnly) {
  ErzeugeSystem();
  ASSERT_EQ(Zeichne(), S_OK);
  EXPECT_EQ(Zaehle(0, 0, kBreite, kHoehe, [](const Rgb& c) { return !IstHintergrund(c); }), 0);
}

TEST_F(RenderTest, BackgroundColourIsTheObjectsOwn) {
  ErzeugeSystem();
  sys->Hintergrundfarbe[0] = 10;
  sys->Hintergrundfarbe[1] = 20;
  sys->Hintergrundfarbe[2] = 30;
  ASSERT_EQ(Zeichne(), S_OK);
  const Rgb c = Pixel(5, 5);
  EXPECT_EQ(c.r, 10);
  EXPECT_EQ(c.g, 20);
  EXPECT_EQ(c.b, 30);
}

TEST_F(RenderTest, GridAndWorldAxesOnlyWithTheBaseGridFlag) {
  ErzeugeSystem();
  sys->Ansicht = &zustand;
  zustand.Basisgitter = true;
  // The grid is drawn before the frame's light is set: the second frame shows it lit.
  ASSERT_EQ(Zeichne(), S_OK);
  ASSERT_EQ(Zeichne(), S_OK);
  Ablegen("gitter");
  // White grid lines and the red X axis.
  const int weiss = Zaehle(0, 0, kBreite, kHoehe, [](const Rgb& c) { return c.r > 200 && c.g > 200 && c.b > 200; });
  const int rot = Zaehle(0, 0, kBreite, kHoehe, Rot);
  EXPECT_GT(weiss, 50);
  EXPECT_GT(rot, 5);
  zustand.Basisgitter = false;
  ASSERT_EQ(Zeichne(), S_OK);
  EXPECT_EQ(Zaehle(0, 0, kBreite, kHoehe, [](const Rgb& c) { return !IstHintergrund(c); }), 0);
}

TEST_F(RenderTest, BodyInItsColourAndRedWhileSelected) {
  Koerperzahl(1);
  Quader(0, 200, 200, 200, 0, 100, 0, 0x00FF00);
  ErzeugeSystem();
  ASSERT_EQ(Zeichne(), S_OK);
  Ablegen("koerper");
  const D3DXVECTOR3 mitte(0, 100, 0);
  EXPECT_TRUE(Gruen(PixelBei(mitte)));
  K(0).Selektiert = 1;
  ASSERT_EQ(Zeichne(), S_OK);
  EXPECT_TRUE(Rot(PixelBei(mitte)));
  K(0).Nebenmarkiert = 1;  // selected and second selection: orange
  ASSERT_EQ(Zeichne(), S_OK);
  const Rgb o = PixelBei(mitte);
  EXPECT_GT(o.r, 120);
  EXPECT_GT(o.g, 40);
  EXPECT_LT(o.b, 40);
}

TEST_F(RenderTest, HighlightedSubsetAloneIsRed) {
  Koerperzahl(1);
  Quader(0, 300, 300, 300, 0, 150, 0, 0x00FF00);
  ErzeugeSystem();
  sys->Augpunkt = D3DXVECTOR3(300, 900, -900);  // front and top faces in view
  int x = 0, y = 0;
  ASSERT_TRUE(Bildpunkt({0, 150, -150}, x, y));  // middle of the front face
  float abstand = 0;
  DWORD subset = 0;
  ASSERT_EQ(sys->PickKoerper(x, y, kBreite, kHoehe, abstand, subset), 0);
  K(0).Teilmarkierung = static_cast<int32_t>(subset);
  ASSERT_EQ(Zeichne(), S_OK);
  EXPECT_TRUE(Rot(Pixel(x, y)));
  EXPECT_TRUE(Gruen(PixelBei({0, 300, 0})));  // the top face keeps the body colour
}

TEST_F(RenderTest, HiddenBodyAndBodyOfHiddenOwnerAreNotDrawn) {
  Koerperzahl(1);
  Quader(0, 200, 200, 200, 0, 100, 0, 0x00FF00);
  Stationstabelle[0].Komponentenanzahl = 1;
  ErzeugeSystem();
  K(0).Verborgen = 1;
  ASSERT_EQ(Zeichne(), S_OK);
  EXPECT_TRUE(IstHintergrund(PixelBei({0, 100, 0})));
  K(0).Verborgen = 0;
  K(0).Mutter = KomponentenVerweis(0);
  Komponentendaten& m = *Komponente(0, 0);
  ASSERT_TRUE(m.Mitglieder.Anlegen(1));
  m.Mitglieder[0] = 0;
  m.Mitgliederanzahl = 1;
  m.Verborgen = 1;
  ASSERT_EQ(Zeichne(), S_OK);
  EXPECT_TRUE(IstHintergrund(PixelBei({0, 100, 0})));
  m.Verborgen = 0;
  ASSERT_EQ(Zeichne(), S_OK);
  EXPECT_TRUE(Gruen(PixelBei({0, 100, 0})));
}

TEST_F(RenderTest, WireFrameFlagLeavesFacesOpen) {
  Koerperzahl(1);
  Quader(0, 300, 300, 300, 0, 150, 0, 0x00FF00);
  ErzeugeSystem();
  ASSERT_EQ(Zeichne(), S_OK);
  const int voll = Zaehle(0, 0, kBreite, kHoehe, Gruen);
  Anwendungsdaten.Zustandsflags[Zustand::Drahtmodell] = 1;
  ASSERT_EQ(Zeichne(), S_OK);
  const int draht = Zaehle(0, 0, kBreite, kHoehe, Gruen);
  EXPECT_GT(voll, 1500);
  EXPECT_GT(draht, 20);
  EXPECT_LT(draht * 4, voll);
}

// Round bodies too: seen small, a cylinder, a cone, a sphere, a torus and a
// frustum show their edges, not a patch of lines, in wireframe mode (the
// spokes of their flat caps and the diagonals of flat quads are left out).
TEST_F(RenderTest, WireFrameFlagLeavesTheFacesOfRoundBodiesOpen) {
  struct Fall {
    const char* name;
    uint32_t form;
    std::vector<float> parameter;
    double anteil;  // at most this share of the solid body's pixels
  };
  // Finely divided curved faces stay dense when seen this small; what must go
  // are the spokes of the caps and the diagonals of the flat quads.
  const Fall faelle[] = {
      {"Zylinder", FormWort(0, 1), {150, 300, 0, 360}, 0.5},
      {"Kegelstumpf", FormWort(4, 0), {150, 80, 300, 0, 360}, 0.5},
      {"Kegel", FormWort(0, 5), {150, 300, 0, 360}, 0.7},
      {"Kugel", FormWort(0, 6), {170, 0, 360, 0, 180}, 0.75},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Anwendungsdaten.Zustandsflags[Zustand::Drahtmodell] = 0;
    Koerperzahl(1);
    Quader(0, 300, 300, 300, 0, 150, 0, 0x00FF00);
    Koerperdaten& k = K(0);
    k.Form = f.form;
    for (std::size_t i = 0; i < f.parameter.size(); ++i) k.Parameter[i] = f.parameter[i];
    k.Parameteranzahl = static_cast<int>(f.parameter.size());
    ASSERT_EQ(CreatePartMesh(0, 0), S_OK);
    ErzeugeSystem();
    sys->Augpunkt = D3DXVECTOR3(0, 1100, -500);  // from above: caps and rings in view
    ASSERT_EQ(Zeichne(), S_OK);
    const int voll = Zaehle(0, 0, kBreite, kHoehe, Gruen);
    Anwendungsdaten.Zustandsflags[Zustand::Drahtmodell] = 1;
    ASSERT_EQ(Zeichne(), S_OK);
    const int draht = Zaehle(0, 0, kBreite, kHoehe, Gruen);
    Ablegen(std::string("draht-") + f.name);
    EXPECT_GT(voll, 800);
    EXPECT_GT(draht, 20);
    EXPECT_LT(draht, f.anteil * voll) << draht << " of " << voll;
  }
  Anwendungsdaten.Zustandsflags[Zustand::Drahtmodell] = 0;
}

TEST_F(RenderTest, PlexiglasIsDrawnAfterOpaqueBodiesAndAddsToThem) {
  Koerperzahl(2);
  // Index 0: the Plexiglas body in front; index 1: an opaque red body behind it.
  Quader(0, 200, 200, 20, 0, 100, -300, 0x0000FF);
  K(0).Material = 4;
  Quader(1, 400, 400, 20, 0, 200, 100, 0xFF0000);
  ErzeugeSystem();
  ASSERT_EQ(Zeichne(), S_OK);
  const Rgb beide = PixelBei({0, 100, -300});
  EXPECT_GT(beide.r, 100) << "the red body behind must still show";
  EXPECT_GT(beide.b, 100) << "the Plexiglas adds its blue";
  Ablegen("plexiglas");
  const Rgb nurRot = PixelBei({150, 350, 100});
  EXPECT_TRUE(Rot(nurRot)) << nurRot.r << " " << nurRot.g << " " << nurRot.b;
  // Added to the background outside the red body.
  K(1).Verborgen = 1;
  ASSERT_EQ(Zeichne(), S_OK);
  const Rgb ueberGrund = PixelBei({0, 100, -300});
  EXPECT_GE(ueberGrund.r, 175);
  EXPECT_GE(ueberGrund.g, 181);
  EXPECT_GT(ueberGrund.b, 207);
}

TEST_F(RenderTest, MeasuringTextOnlyWhileMeasuringIsOn) {
  Koerperzahl(1);
  Quader(0, 100, 100, 100, 250, 50, 250, 0x808080);
  ErzeugeSystem();
  sys->Ansicht = &zustand;
  zustand.Basisgitter = false;
  sys->Auswahltext = "Quader";
  sys->Auswahlelement = 0;
  sys->Auswahlposition = D3DXVECTOR3(250, 50, 250);
  sys->Abstandsmessung = [](Elementverweis, int richtung, float& abstand) {
    if (richtung != 0) return -1;
    abstand = 12.0f;
    return 0;
  };
  const auto gruenImStreifen = [&] { return Zaehle(10, 10, kBreite, 30, Gruen); };
  zustand.Messen = false;
  ASSERT_EQ(Zeichne(), S_OK);
  EXPECT_EQ(gruenImStreifen(), 0);
  EXPECT_EQ(sys->LetzterAbstandstext, "");
  zustand.Messen = true;
  ASSERT_EQ(Zeichne(), S_OK);
  EXPECT_GT(gruenImStreifen(), 20);
  EXPECT_EQ(sys->LetzterAbstandstext, "Abstände in +X = 12.00, +Y = +oo, +Z = +oo, -X = -oo, -Y = -oo, -Z = -oo");
}

TEST_F(RenderTest, TexturedFaceShowsTheTextureAndABeltScrollsIt) {
  Koerperzahl(1);
  Quader(0, 300, 300, 300, 0, 150, 0, 0x00FF00);
  Koerperdaten& k = K(0);
  ASSERT_TRUE(k.Render.Subsettexturen.Anlegen(k.Render.Subsetanzahl));
  IDirect3DTexture9* t = Textur(4, 1, {0xFF0000FFu, 0xFF0000FFu, 0x0000FFFFu, 0x0000FFFFu});
  ASSERT_NE(t, nullptr);
  for (int i = 0; i < k.Render.Subsetanzahl; ++i) k.Render.Subsettexturen[i] = t;
  ErzeugeSystem();
  ASSERT_EQ(Zeichne(), S_OK);
  std::vector<Rgb> ohne;
  for (float x : {-120.0f, -60.0f, 60.0f, 120.0f}) ohne.push_back(PixelBei({x, 150, -150}));
  // The green body colour is replaced by white: only red and blue remain.
  for (const Rgb& c : ohne) EXPECT_LT(c.g, 40);
  // A belt: the texture moves by half its width.
  Eigenschaft e;
  e.Kategorie = KategorieAktor;
  e.Art = 16;
  ASSERT_TRUE(FuegeEigenschaftHinzu(k, e));
  k.Bandtexturversatz = 0.5f;
  ASSERT_EQ(Zeichne(), S_OK);
  int anders = 0;
  for (std::size_t i = 0; i < ohne.size(); ++i) {
    const Rgb c = PixelBei({-120.0f + 60.0f * static_cast<float>(i < 2 ? i : i + 1), 150, -150});
    if (std::abs(c.r - ohne[i].r) > 60 || std::abs(c.b - ohne[i].b) > 60) ++anders;
  }
  EXPECT_GE(anders, 2);
  // Not a box: the same offset leaves the texture where it is.
  k.Form = kZylinder;
  ASSERT_EQ(Zeichne(), S_OK);
  for (std::size_t i = 0; i < ohne.size(); ++i) {
    const Rgb c = PixelBei({-120.0f + 60.0f * static_cast<float>(i < 2 ? i : i + 1), 150, -150});
    EXPECT_LT(std::abs(c.r - ohne[i].r), 30);
    EXPECT_LT(std::abs(c.b - ohne[i].b), 30);
  }
  k.Form = kQuader;
  for (int i = 0; i < k.Render.Subsetanzahl; ++i) k.Render.Subsettexturen[i] = nullptr;
  t->Release();
}

TEST_F(RenderTest, LampShinesWithItsOwnColour) {
  Koerperzahl(1);
  Quader(0, 200, 200, 200, 0, 100, 0, 0x404040);
  ErzeugeSystem();
  ASSERT_EQ(Zeichne(), S_OK);
  const Rgb aus = PixelBei({0, 100, 0});
  K(0).Leuchtstaerke = 4.0f;
  ASSERT_EQ(Zeichne(), S_OK);
  const Rgb an = PixelBei({0, 100, 0});
  EXPECT_GT(an.r, aus.r + 80);
  EXPECT_GT(an.r, 220);
}

TEST_F(RenderTest, LightSourceSettingAndDarkening) {
  Koerperzahl(1);
  Quader(0, 200, 200, 200, 0, 100, 0, 0xFFFFFF);
  ErzeugeSystem();
  const auto hell = [&] {
    EXPECT_EQ(Zeichne(), S_OK);
    return PixelBei({0, 100, 0}).r;
  };
  Anwendungsdaten.Lichtquelle = 0;
  const int spot = hell();
  EXPECT_EQ(sys->Licht.Type, D3DLIGHT_SPOT);
  Anwendungsdaten.Lichtquelle = 1;
  const int gerichtet = hell();
  EXPECT_EQ(sys->Licht.Type, D3DLIGHT_DIRECTIONAL);
  Anwendungsdaten.Lichtquelle = 2;
  const int nacht = hell();
  EXPECT_EQ(sys->Licht.Type, D3DLIGHT_POINT);
  EXPECT_GT(spot, nacht + 60);
  EXPECT_GT(gerichtet, nacht + 60);
  // Darkening turns any setting into the dim point light.
  Anwendungsdaten.Lichtquelle = 0;
  sys->Ansicht = &zustand;
  zustand.Basisgitter = false;
  zustand.Abdunkeln = true;
  EXPECT_EQ(hell(), nacht);
  EXPECT_EQ(sys->Licht.Type, D3DLIGHT_POINT);
  EXPECT_FLOAT_EQ(sys->Licht.Attenuation0, 0.1f);
}

TEST_F(RenderTest, RubberBandOnlyWhenAllFourValuesAreSet) {
  ErzeugeSystem();
  sys->Auswahlrahmen[0] = 20;
  sys->Auswahlrahmen[1] = 20;
  sys->Auswahlrahmen[2] = 100;
  sys->Auswahlrahmen[3] = -1;
  ASSERT_EQ(Zeichne(), S_OK);
  const auto weiss = [](const Rgb& c) { return c.r == 255 && c.g == 255 && c.b == 255; };
  EXPECT_EQ(Zaehle(0, 0, kBreite, kHoehe, weiss), 0);
  sys->Auswahlrahmen[3] = 80;
  ASSERT_EQ(Zeichne(), S_OK);
  EXPECT_GT(Zaehle(20, 19, 101, 22, weiss), 60);  // top edge
  EXPECT_EQ(Zaehle(30, 30, 90, 70, weiss), 0);    // inside stays open
}

TEST_F(RenderTest, BlackHintGetsALightBox) {
  ErzeugeSystem();
  sys->Hinweistext = "E 1.0";
  sys->Hinweisposition = D3DXVECTOR3(0, 0, 0);
  ASSERT_EQ(Zeichne(), S_OK);
  int x = 0, y = 0;
  ASSERT_TRUE(Bildpunkt({0, 0, 0}, x, y));
  const auto gelb = [](const Rgb& c) { return c.r == 255 && c.g == 255 && c.b == 0xE1; };
  EXPECT_GT(Zaehle(x - 30, y - 10, x + 30, y + 10, gelb), 100);
  const auto dunkel = [](const Rgb& c) { return c.r < 80 && c.g < 80 && c.b < 80; };
  EXPECT_GT(Zaehle(x - 30, y - 10, x + 30, y + 10, dunkel), 10);
}

TEST_F(RenderTest, TextsOfAnotherSizeAreRefused) {
  ErzeugeSystem();
  Szenentext t;
  t.Text = "X";
  t.Groesse = 19;
  EXPECT_EQ(sys->Draw2DText(t), D3DERR_INVALIDCALL);
  EXPECT_EQ(sys->Draw3DText(t), D3DERR_INVALIDCALL);
  t.Groesse = 20;
  t.Rechteck = {10, 10, 250, 30};
  EXPECT_GT(sys->Draw2DText(t), 0);
}

TEST_F(RenderTest, FailingFrameCallsEndTheFrameAndTheNextStartsAfresh) {
  ErzeugeSystem();
  sys->Device->TestFailFrameCalls(1);
  EXPECT_EQ(Zeichne(), D3DERR_INVALIDCALL);
  EXPECT_EQ(Zeichne(), S_OK);
  sys->Roboterzeichnung = [](CD3DrawSystem&) { return E_FAIL; };
  EXPECT_EQ(Zeichne(), E_FAIL);
  sys->Roboterzeichnung = {};
  EXPECT_EQ(Zeichne(), S_OK);
}

TEST_F(RenderTest, MouseRotationOffIsSaidInTheCorner) {
  ErzeugeSystem();
  const auto dunkel = [](const Rgb& c) { return c.r < 90 && c.g < 90 && c.b < 90; };
  ASSERT_EQ(Zeichne(), S_OK);
  EXPECT_EQ(Zaehle(10, 10, kBreite, 30, dunkel), 0);
  sys->Rotationsfreigabe = 0;
  ASSERT_EQ(Zeichne(), S_OK);
  EXPECT_GT(Zaehle(10, 10, kBreite, 30, dunkel), 30);
}

TEST_F(RenderTest, MeasuringPaletteMarksItsElementsOrClearsTheToolFlag) {
  Koerperzahl(2);
  Quader(0, 100, 100, 100, -200, 50, 0, 0x808080);
  Quader(1, 100, 100, 100, 200, 50, 0, 0x808080);
  K(0).Verborgen = K(1).Verborgen = 1;
  Stationstabelle[0].Komponentenanzahl = 1;
  Komponentendaten& m = *Komponente(0, 0);
  ASSERT_TRUE(m.Mitglieder.Anlegen(2));
  m.Mitglieder[0] = 0;
  m.Mitglieder[1] = 1;
  m.Mitgliederanzahl = 2;
  ErzeugeSystem();
  Messpalettenzustand palette;
  sys->Messpalette = &palette;
  const auto blau = [](const Rgb& c) { return c.b > 120 && c.r < 60 && c.g < 60; };
  Anwendungsdaten.Zustandsflags[Zustand::WerkzeugeAnzeigen] = 1;
  ASSERT_EQ(Zeichne(), S_OK);
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::WerkzeugeAnzeigen], 0);
  EXPECT_EQ(Zaehle(0, 0, kBreite, kHoehe, blau), 0);
  palette.Sichtbar = true;
  palette.Station = 0;
  palette.Element1 = 0;
  palette.Element2 = KomponentenVerweis(0);
  palette.Punkt1 = D3DXVECTOR3(-200, 50, 0);
  palette.Punkt2 = D3DXVECTOR3(200, 50, 0);
  Anwendungsdaten.Zustandsflags[Zustand::WerkzeugeAnzeigen] = 1;
  ASSERT_EQ(Zeichne(), S_OK);
  ASSERT_EQ(Zeichne(), S_OK);
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::WerkzeugeAnzeigen], 1);
  EXPECT_GT(Zaehle(0, 0, kBreite, kHoehe, blau), 40);
  // The component's extents come from the union box of its members.
  EXPECT_FLOAT_EQ(m.Ausdehnung[0], 500.0f);
  EXPECT_FLOAT_EQ(m.Ausdehnung[1], 100.0f);
  EXPECT_FLOAT_EQ(m.Ausdehnung[2], 100.0f);
  // The palette of another station leaves this one alone.
  palette.Station = 1;
  ASSERT_EQ(Zeichne(), S_OK);
  EXPECT_EQ(Zaehle(0, 0, kBreite, kHoehe, blau), 0);
}

// The frame as DrawKoerper gives it body by body: opaque bodies in index
// order, then the Plexiglas ones added to them.
std::vector<uint8_t> KoerperEinzeln(CD3DrawSystem& sys, gl::EglOffscreen& ctx) {
  sys.Device->SetRenderTarget(sys.SwapChain);
  sys.SetView();
  const bool draht = Anwendungsdaten.Zustandsflags[Zustand::Drahtmodell] != 0;
  sys.Device->SetRenderState(D3DRS_FILLMODE, draht ? D3DFILL_WIREFRAME : D3DFILL_SOLID);
  EXPECT_EQ(BeginneBild(sys.Device, sys.Hintergrundfarbe), S_OK);
  sys.SetLights();
  Stationsdaten& st = Stationstabelle[0];
  ZeichneKoerperfolge(sys.Device, &st.Koerperliste[0], st.Koerperanzahl, [&](Koerperdaten& k) { sys.DrawKoerper(k); });
  EndeBild(sys.Device);
  sys.SwapChain->Present();
  return ctx.ReadRGBA();
}

// Bodies of one plain colour go together into colour runs; everything else
// (selection colours, a glowing body, a textured one, a highlighted subset,
// hidden ones, Plexiglas) breaks or joins the runs. The picture must be the
// one the bodies drawn one by one give, pixel for pixel, also after bodies
// move, change colour, come and go.
TEST_F(RenderTest, ColourRunsGiveThePictureOfTheBodiesDrawnOneByOne) {
  Koerperzahl(12);
  Quader(0, 300, 300, 300, -200, 150, 0, 0x00FF00);
  Quader(1, 300, 300, 300, -200, 150, 0, 0xFF00FF);  // the same faces again: the later one wins
  Quader(2, 150, 150, 150, 100, 75, -100, 0x3366CC);
  Quader(3, 150, 150, 150, 200, 75, 50, 0xCC9933);
  K(3).Selektiert = 1;
  Quader(4, 100, 100, 100, 0, 50, -250, 0x808080);
  K(4).Nebenmarkiert = 1;
  Quader(5, 120, 120, 120, 300, 60, -200, 0x202080);
  K(5).Leuchtstaerke = 2.0f;
  Quader(6, 200, 200, 200, -50, 250, 200, 0x00FF00);
  Koerperdaten& tex = K(6);
  ASSERT_TRUE(tex.Render.Subsettexturen.Anlegen(tex.Render.Subsetanzahl));
  IDirect3DTexture9* t = Textur(2, 1, {0xFF0000FFu, 0x0000FFFFu});
  ASSERT_NE(t, nullptr);
  tex.Render.Subsettexturen[0] = t;
  Quader(7, 250, 80, 250, 50, 0, 0, 0xAA4400);
  K(7).Teilmarkierung = 1;
  Quader(8, 400, 300, 20, 0, 150, -350, 0x0000FF);
  K(8).Material = 4;
  Quader(9, 200, 200, 20, 100, 100, -380, 0x00FF00);
  K(9).Material = 4;
  K(9).Selektiert = 1;
  Quader(10, 100, 100, 100, -350, 50, -300, 0xFFFFFF);
  K(10).Verborgen = 1;
  Quader(11, 80, 80, 80, 350, 40, 250, 0x10E0E0);
  ErzeugeSystem();
  auto vergleiche = [&](const char* fall) {
    ASSERT_EQ(Zeichne(), S_OK);
    const std::vector<uint8_t> gesammelt = ctx.ReadRGBA();
    const std::vector<uint8_t> einzeln = KoerperEinzeln(*sys, ctx);
    ASSERT_EQ(gesammelt.size(), einzeln.size());
    int anders = 0;
    for (std::size_t i = 0; i < einzeln.size(); ++i) anders += gesammelt[i] != einzeln[i];
    EXPECT_EQ(anders, 0) << fall;
    EXPECT_GT(Zaehle(0, 0, kBreite, kHoehe, [](const Rgb& c) { return !IstHintergrund(c); }), 800) << fall;
  };
  vergleiche("first frame");
  vergleiche("nothing changed");
  K(2).Position[0] = 20;  // moves: its world mesh is refilled in place
  TransformiereMeshInWelt(0, K(2), true);
  K(11).Farbe = static_cast<int32_t>(0xFF102030u);
  K(3).Selektiert = 0;
  vergleiche("moved and recoloured");
  K(10).Verborgen = 0;  // a body comes: the runs take another shape
  K(1).Verborgen = 1;
  K(5).Leuchtstaerke = 0.0f;
  vergleiche("shown and hidden");
  Koerperzahl(6);
  vergleiche("fewer bodies");
  Anwendungsdaten.Zustandsflags[Zustand::Drahtmodell] = 1;
  vergleiche("wire frame");
  tex.Render.Subsettexturen[0] = nullptr;
  t->Release();
}

// A body drawn from the device's buffer objects shows the mesh as it is now:
// a write through a lock renews the copy, buffers of meshes no longer drawn go.
TEST_F(RenderTest, MeshBuffersFollowTheMeshAndGoWhenItIsNoLongerDrawn) {
  Koerperzahl(1);
  Quader(0, 200, 200, 200, 0, 100, 0, 0x00FF00);
  ASSERT_TRUE(K(0).Render.Subsettexturen.Anlegen(K(0).Render.Subsetanzahl));
  IDirect3DTexture9* t = Textur(1, 1, {0xFFFFFFFFu});
  K(0).Render.Subsettexturen[0] = t;  // not one colour: drawn subset by subset
  ErzeugeSystem();
  ASSERT_EQ(Zeichne(), S_OK);
  EXPECT_FALSE(IstHintergrund(PixelBei({0, 100, 0})));
  EXPECT_EQ(sys->Device->MeshpufferAnzahl(), 1u);
  // Moved by writing the vertices in place: the picture follows.
  ID3DXMesh* m = K(0).Render.Weltmesh.get();
  const std::uint64_t vorher = m->Stand();
  void* v = nullptr;
  ASSERT_EQ(m->LockVertexBuffer(0, &v), S_OK);
  auto* p = static_cast<MeshModellVertex*>(v);
  for (DWORD i = 0; i < m->GetNumVertices(); ++i) p[i].Position.x += 400.0f;
  m->UnlockVertexBuffer();
  EXPECT_NE(m->Stand(), vorher);
  ASSERT_EQ(Zeichne(), S_OK);
  EXPECT_TRUE(IstHintergrund(PixelBei({0, 100, 0})));
  EXPECT_FALSE(IstHintergrund(PixelBei({400, 100, 0})));
  // A read-only lock leaves the copy alone.
  const std::uint64_t jetzt = m->Stand();
  ASSERT_EQ(m->LockVertexBuffer(D3DLOCK_READONLY, &v), S_OK);
  m->UnlockVertexBuffer();
  EXPECT_EQ(m->Stand(), jetzt);
  K(0).Verborgen = 1;
  for (int i = 0; i < 4; ++i) ASSERT_EQ(Zeichne(), S_OK);
  EXPECT_EQ(sys->Device->MeshpufferAnzahl(), 0u);
  K(0).Render.Subsettexturen[0] = nullptr;
  t->Release();
}

TEST_F(RenderTest, NoSwapChainNoFrame) {
  CD3DrawSystem ohne;
  EXPECT_EQ(ohne.DrawScene(), D3DERR_INVALIDCALL);
}

TEST_F(RenderTest, BodyWithoutWorldMeshIsRefused) {
  Koerperzahl(1);
  ErzeugeSystem();
  EXPECT_EQ(sys->DrawKoerper(K(0)), D3DERR_INVALIDCALL);
}

}  // namespace
}  // namespace rendertest
