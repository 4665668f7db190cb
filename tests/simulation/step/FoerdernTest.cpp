// Belts: the straight run and its step length, the curved belt, leaving it,
// tipping over the end of a 90-degree belt, the belt found beneath a part
// that rests on a rail, and the lateral pose of a component.

#include <cmath>

#include "Szene.h"
#include "model/Utilities.h"
#include "model/WorldTransform.h"

namespace {

constexpr float Pi = 3.1415927f;
// "Führen in +X mit 90° Fall" and "Führen in -X mit 90° Fall".
constexpr std::int16_t ArtFuehrenPlusX90 = 256;
constexpr std::int16_t ArtFuehrenMinusX90 = 1024;

class Band : public Szene {
 protected:
  // A quarter tube (tube segment from 0 to 90 degrees) of mean radius 250,
  // 20 high, its top at y = 20.
  int Bogen(float von = 0.0f, float bis = 90.0f) {
    const int i = St().Koerperanzahl++;
    Koerperdaten& k = K(i);
    k.Index = i;
    std::snprintf(k.Name, sizeof k.Name, "Bogen%d", i);
    k.Form = FormWort(2, 0);
    k.Parameteranzahl = 7;
    k.Parameter[0] = 300.0f;
    k.Parameter[1] = 200.0f;
    k.Parameter[2] = 20.0f;
    k.Parameter[3] = von;
    k.Parameter[4] = bis;
    k.Position[1] = 10.0f;
    EXPECT_EQ(CreateZylZylMesh(0, i), S_OK);
    EXPECT_EQ(sim->Beziehungen.TransformiereKoerperInWelt(i), S_OK);
    return i;
  }
  D3DXVECTOR3 Mitte(int i) {
    Einheitsvektoren w;
    EXPECT_TRUE(sim->Beziehungen.ErmittleEinheitsvektor(i, MitBewegung, w));
    return w.Ursprung;
  }
  // Angle (degrees) of the element's centre about the world Y axis, from +X towards +Z.
  float Winkel(int i) {
    const D3DXVECTOR3 m = Mitte(i);
    return std::atan2(m.z, m.x) * 180.0f / Pi;
  }
  float Radius(int i) {
    const D3DXVECTOR3 m = Mitte(i);
    return std::sqrt(m.x * m.x + m.z * m.z);
  }
  // A part lying on the curved belt at the angle, mounted on it.
  int TeilAufBogen(int bogen, float grad) {
    const float a = grad * Pi / 180.0f;
    const int t = Quader(250.0f * std::cos(a), 40.0f, 250.0f * std::sin(a), 20, 40, 20, FlagFrei);
    sim->Beziehungen.SetzeBasis(t, bogen);
    return t;
  }
};

TEST_F(Band, BogenFuehrtDasTeilAufDemMittlerenRadiusUndDrehtEsMit) {
  const int bogen = Bogen();
  Mit(bogen, KategorieAktor, ArtFuehrenPlusX0, 6);
  const int teil = Quader(250.0f * std::cos(0.2f), 45.0f, 250.0f * std::sin(0.2f), 20, 40, 20, FlagFrei);
  Bilder(8);
  ASSERT_EQ(K(teil).Basis, bogen);
  EXPECT_EQ(K(teil).Gleitwinkel, 0.0f);
  float vorher = Winkel(teil);
  for (int n = 0; n < 30; ++n) {
    Bilder(5);
    const float jetzt = Winkel(teil);
    // Forward runs from the start angle towards the end angle.
    EXPECT_GT(jetzt, vorher) << n;
    EXPECT_NEAR(Radius(teil), 250.0f, 1.0f) << n;
    // It turns with the belt: its own angle follows the travelled angle.
    EXPECT_NEAR(K(teil).Verdrehung[1], jetzt, 1.5f) << n;
    vorher = jetzt;
  }
  EXPECT_GT(vorher, 20.0f);
  EXPECT_LT(vorher, 90.0f);
}

TEST_F(Band, BogenRueckwaertsLaeuftVomEndwinkelZurueck) {
  const int bogen = Bogen();
  Mit(bogen, KategorieAktor, ArtFuehrenMinusX0, 6);
  const int teil = TeilAufBogen(bogen, 80.0f);
  K(bogen).FuehrungMinusX = 1;
  for (int n = 0; n < 40; ++n) sim->FoerdereAufBand(teil, bogen);
  EXPECT_LT(Winkel(teil), 78.0f);
  EXPECT_NEAR(Radius(teil), 250.0f, 1.0f);
  EXPECT_LT(K(teil).Verdrehung[1], 0.0f);  // turned back from the landing angle
  EXPECT_EQ(sim->SchiebenErlaubt, 1);
}

TEST_F(Band, BogenOhneWaagrechtenAbstandBewegtNichts) {
  // A part exactly above the belt's centre: no angle to measure, no division by zero.
  const int bogen = Bogen();
  Mit(bogen, KategorieAktor, ArtFuehrenPlusX0, 6);
  const int teil = Quader(0, 40, 0, 20, 40, 20, FlagFrei);
  K(bogen).FuehrungPlusX = 1;
  const D3DXVECTOR3 vorher = Mitte(teil);
  sim->FoerdereAufBand(teil, bogen);
  const D3DXVECTOR3 nachher = Mitte(teil);
  EXPECT_EQ(nachher.x, vorher.x);
  EXPECT_EQ(nachher.z, vorher.z);
  EXPECT_TRUE(std::isfinite(K(teil).Versatz[0]));
  EXPECT_TRUE(std::isfinite(K(teil).Verdrehung[1]));
}

struct Austritt {
  float winkel;       // where the part leaves the 90-degree arc
  float gleitwinkel;  // its landing angle on the arc
  bool bewegt;
  float raster;  // landing angle snapped
};
class Kurvenaustritt : public Band, public ::testing::WithParamInterface<Austritt> {};

TEST_P(Kurvenaustritt, NurInDenLetztenZwanzigGrad) {
  const Austritt f = GetParam();
  const int bogen = Bogen();
  Mit(bogen, KategorieAktor, ArtFuehrenPlusX0, 6);
  K(bogen).FuehrungPlusX = 1;
  const int teil = TeilAufBogen(bogen, f.winkel);
  K(teil).Gleitwinkel = f.gleitwinkel;
  K(teil).Verdrehung[1] = 7.0f;
  const D3DXVECTOR3 vorher = Mitte(teil);
  sim->FoerdereAusKurve(teil, bogen);
  const D3DXVECTOR3 nachher = Mitte(teil);
  EXPECT_EQ(sim->SchiebenErlaubt, 1);
  if (!f.bewegt) {
    EXPECT_EQ(nachher.x, vorher.x);
    EXPECT_EQ(nachher.z, vorher.z);
    EXPECT_EQ(K(teil).Gleitwinkel, f.gleitwinkel);
    EXPECT_EQ(K(teil).Verdrehung[1], 7.0f);
    return;
  }
  // 0.65 of the way to the exit at (0, 250), at its own height.
  const D3DXVECTOR3 ende{0.0f, vorher.y, 250.0f};
  const D3DXVECTOR3 erwartet = vorher + (ende - vorher) * 0.65f;
  EXPECT_NEAR(nachher.x, erwartet.x, 0.01f);
  EXPECT_NEAR(nachher.y, erwartet.y, 0.01f);
  EXPECT_NEAR(nachher.z, erwartet.z, 0.01f);
  EXPECT_EQ(K(teil).Gleitwinkel, f.raster);
  EXPECT_EQ(K(teil).Verdrehung[1], f.raster + 90.0f);
}
INSTANTIATE_TEST_SUITE_P(Winkel, Kurvenaustritt,
                         ::testing::Values(Austritt{75, 44, true, 30}, Austritt{60, 44, false, 0},
                                           Austritt{71, 46, true, 60}, Austritt{69, 0, false, 0},
                                           Austritt{85, -46, true, -60}, Austritt{80, 15, true, 0},
                                           Austritt{80, 12.6f, true, 0}));

TEST_F(Band, AusKurveNurVonEinemBogen) {
  // A straight belt has no exit to hand on to.
  const int band = Quader(0, 10, 0, 400, 20, 100);
  Mit(band, KategorieAktor, ArtFuehrenPlusX0, 6);
  K(band).FuehrungPlusX = 1;
  const int teil = Quader(100, 40, 0, 20, 40, 20, FlagFrei);
  sim->Beziehungen.SetzeBasis(teil, band);
  K(teil).Gleitwinkel = 44.0f;
  sim->FoerdereAusKurve(teil, band);
  EXPECT_EQ(K(teil).Gleitwinkel, 44.0f);
  EXPECT_EQ(K(teil).Versatz[0], 0.0f);
}

TEST_F(Band, TeilWechseltAmEndeDerKurveAufDasAnschlussband) {
  const int bogen = Bogen();
  Mit(bogen, KategorieAktor, ArtFuehrenPlusX0, 6);
  // The belt after the exit runs towards -X at z = 250, half a unit lower.
  const int weiter = Quader(-300, 9.5f, 250, 600, 20, 100);
  Mit(weiter, KategorieAktor, ArtFuehrenMinusX0, 6);
  const int teil = Quader(250.0f * std::cos(1.2f), 45.0f, 250.0f * std::sin(1.2f), 20, 40, 20, FlagFrei);
  int n = 0;
  while (K(teil).Basis != weiter && n < 400) Bilder(1), ++n;
  ASSERT_EQ(K(teil).Basis, weiter);
  // Handed on with its angle snapped and turned by the arc's sweep.
  EXPECT_EQ(K(teil).Gleitwinkel, K(teil).Verdrehung[1]);
  EXPECT_EQ(std::fmod(K(teil).Verdrehung[1], 30.0f), 0.0f);
  const float z = Mitte(teil).z;
  Bilder(30);
  EXPECT_EQ(K(teil).Basis, weiter);
  EXPECT_LT(Mitte(teil).x, -20.0f);  // carried on along -X
  EXPECT_NEAR(Mitte(teil).z, z, 30.0f);
}

// ---- over the end of a belt ------------------------------------------------------------------
struct Kippfall {
  const char* name;
  std::int16_t art;
  float bandDrehungY;  // the belt turned about Y
  float laeuft;        // end of the belt it runs to: +1 or -1 along its X axis
  int achse;           // local axis of the part that turns, -1 none
  float grad;
};
class Kippen : public Band, public ::testing::WithParamInterface<Kippfall> {};

TEST_P(Kippen, AmBandendeUmDieQuerachse) {
  const Kippfall f = GetParam();
  const int band = Quader(0, 10, 0, 400, 20, 100);
  K(band).Drehung[1] = f.bandDrehungY;
  sim->Beziehungen.TransformiereKoerperInWelt(band);
  Mit(band, KategorieAktor, f.art, 6);
  Einheitsvektoren wb;
  ASSERT_TRUE(sim->Beziehungen.ErmittleEinheitsvektor(band, MitBewegung, wb));
  const D3DXVECTOR3 start = wb.X * (f.laeuft * 120.0f);
  const int teil = Quader(start.x, 40, start.z, 40, 40, 40, FlagFrei);
  int n = 0;
  while (K(teil).Basis != KeinVerweis || n < 3) {
    Bilder(1);
    if (++n > 200) break;
  }
  ASSERT_EQ(K(teil).Basis, KeinVerweis);
  for (int a = 0; a < 3; ++a) EXPECT_EQ(K(teil).Verdrehung[a], a == f.achse ? f.grad : 0.0f) << a;
  if (f.achse < 0) return;
  // Put clear of the end: half the belt, half the part's largest edge and 0.5.
  const D3DXVECTOR3 m = Mitte(teil);
  EXPECT_NEAR(m.x * wb.X.x + m.z * wb.X.z, f.laeuft * 220.5f, 0.01f);
  EXPECT_NEAR(m.x * wb.Z.x + m.z * wb.Z.z, 0.0f, 0.01f);
}
INSTANTIATE_TEST_SUITE_P(Faelle, Kippen,
                         ::testing::Values(Kippfall{"PlusXLaengsX", ArtFuehrenPlusX90, 0, 1, 2, 90},
                                           Kippfall{"MinusXLaengsX", ArtFuehrenMinusX90, 0, -1, 2, -90},
                                           Kippfall{"PlusXLaengsZ", ArtFuehrenPlusX90, 90, 1, 0, -90},
                                           Kippfall{"MinusXLaengsZ", ArtFuehrenMinusX90, 90, -1, 0, 90},
                                           Kippfall{"PlusXGegenX", ArtFuehrenPlusX90, 180, 1, 2, -90},
                                           Kippfall{"NullGradBehaeltLage", ArtFuehrenPlusX0, 0, 1, -1, 0}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(Band, VomNeunziggradbandSeitlichGeschobenKipptNicht) {
  const int band = Quader(0, 10, 0, 400, 20, 100);
  Mit(band, KategorieAktor, ArtFuehrenPlusX90, AusloesungAusgangSPS);  // not running
  const int teil = Quader(0, 40, 0, 40, 40, 40, FlagFrei);
  const int schieber = Quader(0, 45, -100, 60, 40, 20);
  Eigenschaft& achse = Mit(schieber, KategorieTranslation, 16, 6);
  achse.PosGrenze = 200.0f;
  achse.PosGrenzeGesetzt = 1;
  achse.Geschwindigkeit = 5.0f;
  Bilder(40);
  EXPECT_GT(MinZ(teil), 50.0f);
  EXPECT_EQ(K(teil).Basis, KeinVerweis);
  for (int a = 0; a < 3; ++a) EXPECT_EQ(K(teil).Verdrehung[a], 0.0f) << a;
  EXPECT_NEAR(Mitte(teil).x, 0.0f, 0.01f);
}

// ---- the belt beneath ---------------------------------------------------------------------------
TEST_F(Band, TeilAufDerSchieneWirdVomBandDarunterGetragen) {
  const int band = Quader(0, 25, 0, 1000, 50, 100);
  Mit(band, KategorieAktor, ArtFuehrenPlusX0, 6);
  // A rail along the belt's edge, its top 1 above the belt: the part rests on it.
  const int schiene = Quader(0, 50.5f, 45, 1000, 1, 10);
  const int teil = Quader(-300, 80, 30, 40, 40, 40, FlagFrei);
  Bilder(12);
  // It came to rest on the rail, and the belt beneath took it.
  EXPECT_EQ(K(teil).Basis, band);
  EXPECT_GT(MinX(teil), -320.0f);
  Bilder(30);
  EXPECT_EQ(K(teil).Basis, band);
  EXPECT_GT(MinX(teil), -300.0f);  // carried along +X
  (void)schiene;
}

TEST_F(Band, OhneBandDarunterBleibtDieSchieneDieAuflage) {
  Quader(0, 25, 0, 1000, 50, 100);  // a plain table, no belt
  const int schiene = Quader(0, 50.5f, 45, 1000, 1, 10);
  const int teil = Quader(-300, 80, 30, 40, 40, 40, FlagFrei);
  Bilder(40);
  EXPECT_EQ(K(teil).Basis, schiene);
  EXPECT_NEAR(MinX(teil), -320.0f, 0.01f);
}

TEST_F(Band, BandZuWeitUnterDemTeilZaehltNicht) {
  // The belt is found only within its own height below the part's centre.
  const int band = Quader(0, 5, 0, 1000, 10, 100);
  Mit(band, KategorieAktor, ArtFuehrenPlusX0, 6);
  const int schiene = Quader(0, 40.5f, 45, 1000, 1, 10);
  const int teil = Quader(-300, 70, 30, 40, 40, 40, FlagFrei);
  Bilder(40);
  EXPECT_EQ(K(teil).Basis, schiene);
  EXPECT_NEAR(MinX(teil), -320.0f, 0.01f);
}

}  // namespace

namespace {

// A free component on a running belt: it notes its lateral pose on its first
// belt frame and takes it back when it passes its start position.
TEST_F(Band, KomponenteMerktSichIhreLaufpose) {
  const int band = Quader(0, 10, 0, 1000, 20, 100);
  Mit(band, KategorieAktor, ArtFuehrenPlusX0, 6);
  K(band).FuehrungPlusX = 1;
  const int glied = Quader(0, 0, 0, 20, 20, 20);
  St().Komponentenanzahl = 1;
  Komponentendaten& c = St().Komponentenliste[0];
  c.Flags = FlagFrei;
  c.Position[0] = -200.0f, c.Position[1] = 30.0f, c.Position[2] = 10.0f;
  c.Drehung[0] = 0.0f, c.Drehung[2] = 0.0f;
  ASSERT_TRUE(c.Mitglieder.Anlegen(1));
  c.Mitglieder[0] = glied;
  c.Mitgliederanzahl = 1;
  K(glied).Mutter = K(glied).Basis = KomponentenVerweis(0);
  sim->Beziehungen.TransformiereKomponenteInWelt(0);
  sim->Beziehungen.SetzeBasis(KomponentenVerweis(0), band);
  const float z = c.Position[2];
  sim->FoerdereAufBand(KomponentenVerweis(0), band);
  EXPECT_EQ(c.LaufposeGesetzt, 1);
  EXPECT_EQ(c.Laufpose[0], c.Position[0]);
  EXPECT_EQ(c.Laufpose[1], z);
  // Drawn along the belt and towards its centre line.
  const float versatzX = c.Versatz[0];
  for (int i = 0; i < 5; ++i) sim->FoerdereAufBand(KomponentenVerweis(0), band);
  EXPECT_GT(c.Versatz[0], versatzX);
  // Its start position just ahead along the belt, closer than one step:
  // the noted pose comes back.
  Einheitsvektoren w;
  ASSERT_TRUE(sim->Beziehungen.ErmittleEinheitsvektor(KomponentenVerweis(0), MitBewegung, w));
  c.Startlage[0] = w.Ursprung.x + 1.0f;
  c.Startlage[2] = w.Ursprung.z;
  sim->FoerdereAufBand(KomponentenVerweis(0), band);
  EXPECT_EQ(c.Versatz[0], c.Laufpose[4]);
  EXPECT_EQ(c.Versatz[2], c.Laufpose[5]);
  // Drawn and tested at the pose given back in the same frame.
  Koerperdaten frisch = K(glied);
  ASSERT_EQ(sim->Beziehungen.TransformiereKoerperInWelt(glied), S_OK);
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(frisch.Weltbox[i], K(glied).Weltbox[i]);
  // The reset forgets the pose.
  SetzeKomponenteZurueck(c, 0);
  EXPECT_EQ(c.LaufposeGesetzt, 0);
  for (const float w : c.Laufpose) EXPECT_EQ(w, 0.0f);
}

// A curved belt notes no lateral pose and gives none back.
TEST_F(Band, BogenSchreibtKeineLaufposeZurueck) {
  const int bogen = Bogen();
  Mit(bogen, KategorieAktor, ArtFuehrenPlusX0, 6);
  K(bogen).FuehrungPlusX = 1;
  const int glied = Quader(0, 0, 0, 20, 20, 20);
  St().Komponentenanzahl = 1;
  Komponentendaten& c = St().Komponentenliste[0];
  c.Flags = FlagFrei;
  c.Position[0] = 250.0f * std::cos(0.2f), c.Position[1] = 40.0f, c.Position[2] = 250.0f * std::sin(0.2f);
  ASSERT_TRUE(c.Mitglieder.Anlegen(1));
  c.Mitglieder[0] = glied;
  c.Mitgliederanzahl = 1;
  K(glied).Mutter = K(glied).Basis = KomponentenVerweis(0);
  sim->Beziehungen.TransformiereKomponenteInWelt(0);
  sim->Beziehungen.SetzeBasis(KomponentenVerweis(0), bogen);
  c.Startlage[0] = c.Position[0] + 1.0f;
  c.Startlage[2] = c.Position[2];
  for (int i = 0; i < 3; ++i) sim->FoerdereAufBand(KomponentenVerweis(0), bogen);
  EXPECT_EQ(c.LaufposeGesetzt, 0);
  EXPECT_GT(Winkel(glied), 0.2f * 180.0f / Pi + 0.5f);
}

// ---- belt snapping ----------------------------------------------------------------------------
struct Rastfall {
  float winkel, erwartet;
};
class Gleitwinkel : public ::testing::TestWithParam<Rastfall> {};
TEST_P(Gleitwinkel, NaechstesVielfachesVonDreissig) {
  EXPECT_FLOAT_EQ(RasteGleitwinkel(GetParam().winkel), GetParam().erwartet);
}
INSTANTIATE_TEST_SUITE_P(Werte, Gleitwinkel,
                         ::testing::Values(Rastfall{44, 30}, Rastfall{46, 60}, Rastfall{-44, -30}, Rastfall{-46, -60},
                                           Rastfall{15, 0}, Rastfall{-15, 0}, Rastfall{0, 0}, Rastfall{90, 90},
                                           Rastfall{359, 360}));

TEST_F(Szene, KurzesBandFoerdertEinViertelSoWeit) {
  float weg[2] = {0, 0};
  const float laengen[2] = {100, 101};
  for (int i = 0; i < 2; ++i) {
    TearDown();
    SetUp();
    const int band = Quader(0, 10, 0, laengen[i], 20, 100);
    Mit(band, KategorieAktor, ArtFuehrenPlusX0, 6);
    const int teil = Quader(0, 40, 0, 20, 40, 20, FlagFrei);
    Bilder(2);
    const float vorher = MinX(teil);
    Bilder(4);
    weg[i] = MinX(teil) - vorher;
  }
  EXPECT_NEAR(weg[0], 0.25f * 8.0f, 1e-3f);
  EXPECT_NEAR(weg[1], 8.0f, 1e-3f);
}

TEST_F(Szene, BandMitBeidenLaufrichtungenUndFalscherArtFoerdertNicht) {
  const int band = Quader(0, 10, 0, 1000, 20, 100);
  Mit(band, KategorieAktor, ArtFuehrenMinusX0, 0);
  const int teil = Quader(0, 40, 0, 20, 40, 20, FlagFrei);
  Bilder(2);
  ASSERT_EQ(K(teil).Basis, band);
  K(band).FuehrungPlusX = 1;  // forward running, but only a backward property
  const float x = MinX(teil);
  sim->FoerdereAufBand(teil, band);
  EXPECT_EQ(MinX(teil), x);
  K(band).FuehrungMinusX = 1;  // both directions: nothing
  sim->FoerdereAufBand(teil, band);
  EXPECT_EQ(MinX(teil), x);
  EXPECT_EQ(sim->SchiebenErlaubt, 1);
}

TEST_F(Szene, BandTraegtTeilBisZumAnschlag) {
  const int band = Quader(0, 10, 0, 1000, 20, 100);
  Mit(band, KategorieAktor, ArtFuehrenPlusX0, 6);  // permanent
  const int anschlag = Quader(200, 60, 0, 20, 60, 120);
  const int teil = Quader(-400, 40, 0, 40, 40, 40, FlagFrei);
  Bilder(2);
  EXPECT_EQ(K(teil).Basis, band);
  EXPECT_EQ(K(band).FuehrungPlusX, 1);
  const float vorher = MinX(teil);
  Bilder(10);
  // Belt step: Linearfaktor 1 x lead speed 2.
  EXPECT_NEAR(MinX(teil) - vorher, 20.0f, 0.01f);
  Bilder(400);
  EXPECT_NEAR(MaxX(teil), MinX(anschlag), 0.05f);
  EXPECT_NEAR(MinY(teil), 20.0f, 0.01f);
  EXPECT_FLOAT_EQ(K(anschlag).Position[0], 200.0f);
  // The texture of a 1000 long belt moves back by 0.002 per frame and wraps.
  EXPECT_GE(K(band).Bandtexturversatz, 0.0f);
  EXPECT_LT(K(band).Bandtexturversatz, 1.0f);
}

TEST_F(Szene, AngehaltenesTeilWirdNichtGefoerdert) {
  const int band = Quader(0, 10, 0, 1000, 20, 100);
  Mit(band, KategorieAktor, ArtFuehrenPlusX0, 6);
  const int teil = Quader(0, 40, 0, 40, 40, 40, FlagFrei);
  Mit(teil, KategorieAktor, 128, 6);  // "Führen anhalten"
  Bilder(20);
  EXPECT_EQ(K(teil).Basis, band);
  EXPECT_NEAR(MinX(teil), -20.0f, 0.01f);
}

}  // namespace
