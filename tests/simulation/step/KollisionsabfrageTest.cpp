// The scripted scenes against the station's own collision detection: free
// distances of 1 or less block, ray distances count from the caster's
// surface in whole units, so parts come to rest up to one unit short.

#include <cmath>

#include "Szene.h"

namespace {

class EchteKollision : public Szene {
 protected:
  void SetUp() override {
    Szene::SetUp();
    sim->Kollision = nullptr;
  }
  // A cylinder segment of radius r and height h from angle von to bis at (x, y, z).
  int Zylinder(float x, float y, float z, float r, float h, float von, float bis) {
    const int i = St().Koerperanzahl++;
    Koerperdaten& k = K(i);
    k.Index = i;
    k.Form = FormWort(0, 1);
    k.Parameteranzahl = 4;
    k.Parameter[0] = r, k.Parameter[1] = h, k.Parameter[2] = von, k.Parameter[3] = bis;
    k.Position[0] = x, k.Position[1] = y, k.Position[2] = z;
    EXPECT_EQ(CreatePartMesh(0, i), S_OK);
    EXPECT_EQ(sim->Beziehungen.TransformiereKoerperInWelt(i), S_OK);
    return i;
  }
};

TEST_F(EchteKollision, SchlittenUndKapazitiverSensor) {
  const int schlitten = Quader(0, 50, 0, 20, 20, 20);
  Eigenschaft& achse = Mit(schlitten, KategorieTranslation, 1, AusloesungAusgangSPS);
  achse.PosGrenze = 100.0f;
  achse.PosGrenzeGesetzt = 1;
  achse.Geschwindigkeit = 5.0f;
  Verdrahte(achse, Ausgang(0, 0));
  const int sensor = Quader(250, 50, 0, 10, 10, 10);
  K(sensor).Drehung[1] = 180.0f;
  sim->Beziehungen.TransformiereKoerperInWelt(sensor);
  Eigenschaft& s = Mit(sensor, KategorieSensor, 16, SignalausgabeEingangSPS);
  s.NegGrenze = 150.0f;
  Verdrahte(s, Eingang(0, 3));
  Bilder(3);
  EXPECT_FALSE(EingangGesetzt(0, 3));
  SetzeAusgang(0, 0, true);
  Bilder(40);
  EXPECT_FLOAT_EQ(K(schlitten).Versatz[0], 100.0f);
  EXPECT_TRUE(EingangGesetzt(0, 3));
}

TEST_F(EchteKollision, TeilFaelltUndBandTraegtEsZumAnschlag) {
  const int band = Quader(0, 10, 0, 1000, 20, 100);
  Mit(band, KategorieAktor, ArtFuehrenPlusX0, 6);
  const int anschlag = Quader(200, 60, 0, 20, 60, 120);
  const int teil = Quader(-400, 60, 0, 40, 40, 40, FlagFrei);
  Bilder(30);
  EXPECT_EQ(K(teil).Basis, band);
  EXPECT_GE(MinY(teil), 20.0f);
  EXPECT_LE(MinY(teil), 21.0f);
  Bilder(400);
  EXPECT_LE(MaxX(teil), MinX(anschlag));
  EXPECT_GE(MaxX(teil), MinX(anschlag) - 2.0f);
  EXPECT_FLOAT_EQ(K(anschlag).Position[0], 200.0f);
}

TEST_F(EchteKollision, SchieberSchiebtTeilVomBand) {
  const int band = Quader(0, 10, 0, 400, 20, 100);
  const int teil = Quader(0, 40.5f, 0, 40, 40, 40, FlagFrei);
  const int schieber = Quader(0, 46, -100, 60, 40, 20);
  Eigenschaft& achse = Mit(schieber, KategorieTranslation, 16, AusloesungAusgangSPS);
  achse.PosGrenze = 200.0f;
  achse.PosGrenzeGesetzt = 1;
  achse.Geschwindigkeit = 5.0f;
  Verdrahte(achse, Ausgang(0, 1));
  Bilder(3);
  ASSERT_EQ(K(teil).Basis, band);
  SetzeAusgang(0, 1, true);
  Bilder(45);
  EXPECT_GT(MinZ(teil), 50.0f);
  EXPECT_EQ(K(teil).Basis, KeinVerweis);
  EXPECT_LT(MinY(teil), 20.0f);
}

TEST_F(EchteKollision, SenkeGibtTeilAnIhreQuelle) {
  const int quelle = Quader(500, 0, 0, 100, 10, 100);
  Eigenschaft& q = Mit(quelle, KategorieQuelleSenke, ArtQuelle, 0);
  const int senke = Quader(0, 0, 0, 100, 10, 100);
  Eigenschaft& s = Mit(senke, KategorieQuelleSenke, ArtSenke, 0);
  Partnerverweis(s) = BildeStationselementverweis(0, quelle);
  const int teil = Quader(0, 20, 0, 20, 20, 20, FlagFrei);
  Bilder(10);
  EXPECT_EQ(K(teil).Basis, quelle);
  EXPECT_EQ(q.PosGrenzeGesetzt, teil);
}

TEST_F(EchteKollision, SaugerMisstVonSeinerUnterseite) {
  const int tisch = Quader(0, 0, 0, 200, 20, 200);
  const int teil = Quader(0, 30.5f, 0, 40, 40, 40, FlagFrei);
  const int nah = Quader(0, 50.5f + 6.0f, 0, 10, 10, 10);
  Mit(nah, KategorieAktor, 64, 6);
  Bilder(3);
  EXPECT_EQ(K(teil).Basis, nah);
  EXPECT_NE(K(teil).Basis, tisch);
}

// The reach of a cup is half its height + contact distance + 1, compared
// with the ray's distance. The station's ray cast counts from the cup's own
// surface in whole units, so a 10 high cup grips what lies less than 6.5
// below its face (the scripted scenes with distances from the centre show
// the reach itself: 6.0 grips, 6.1 does not).
struct Saugluecke {
  float unterFlaeche;  // part top below the cup's underside
  bool greift;
};
class EchterSauger : public EchteKollision, public ::testing::WithParamInterface<Saugluecke> {};

TEST_P(EchterSauger, ReichweiteAbDerUnterseiteInGanzenEinheiten) {
  Quader(0, 0, 0, 200, 20, 200);
  const int teil = Quader(0, 30.5f, 0, 40, 40, 40, FlagFrei);
  const int sauger = Quader(0, 50.5f + 5.0f + GetParam().unterFlaeche, 0, 10, 10, 10);
  Eigenschaft& saugen = Mit(sauger, KategorieAktor, 64, AusloesungAusgangSPS);
  Verdrahte(saugen, Ausgang(1, 0));
  Bilder(3);
  SetzeAusgang(1, 0, true);
  Bilder(1);
  EXPECT_EQ(K(teil).Gegriffen, GetParam().greift ? 1 : 0);
  EXPECT_EQ(K(teil).Basis == sauger, GetParam().greift);
}
INSTANTIATE_TEST_SUITE_P(Abstaende, EchterSauger,
                         ::testing::Values(Saugluecke{1.0f, true}, Saugluecke{1.1f, true}, Saugluecke{6.0f, true},
                                           Saugluecke{6.4f, true}, Saugluecke{6.6f, false}, Saugluecke{11.0f, false}));

// A component turning about its pivot stops at an obstacle in its way.
class DrehendeKomponente : public EchteKollision {
 protected:
  int arm = -1;
  int Arm() {
    const int c = St().Komponentenanzahl++;
    Komponentendaten& k = St().Komponentenliste[c];
    k.Index = c;
    k.Position[1] = 50.0f;
    arm = Quader(60, 0, 0, 100, 20, 20);
    K(arm).Mutter = K(arm).Basis = KomponentenVerweis(c);
    EXPECT_TRUE(k.Mitglieder.Anlegen(1));
    k.Mitglieder[0] = arm;
    k.Mitgliederanzahl = 1;
    sim->Beziehungen.TransformiereKomponenteInWelt(c);
    Eigenschaft e;
    e.Kategorie = KategorieRotation;
    e.Art = 8;  // "gegen UZS um Y-Achse"
    e.Ausloesung = 6;
    e.Geschwindigkeit = 5.0f;
    e.Taktzahl = 1;
    EXPECT_TRUE(FuegeEigenschaftHinzu(k, e));
    return c;
  }
};

TEST_F(DrehendeKomponente, HaeltVorDerWand) {
  const int c = Arm();
  const int wand = Quader(60, 50, 70, 40, 40, 20);
  Bilder(40);
  const float w = St().Komponentenliste[c].Verdrehung[1];
  EXPECT_GT(w, 5.0f);
  EXPECT_LT(w, 45.0f);
  // It stops just short of the wall's corner (80, 60): that corner lies at
  // least the arm's half width (10) from the arm's centre line.
  const float a = w * 3.1415927f / 180.0f;
  const float seitlich = -MaxX(wand) * std::sin(a) + MinZ(wand) * std::cos(a);
  EXPECT_GE(seitlich, 10.0f);
  EXPECT_LT(seitlich, 12.5f);
  Bilder(10);
  EXPECT_EQ(St().Komponentenliste[c].Verdrehung[1], w);
  EXPECT_FLOAT_EQ(K(arm).Drehpunkt[0], 0.0f);  // the pivot of the test is put back
}

TEST_F(DrehendeKomponente, OhneHindernisDrehtSieWeiter) {
  const int c = Arm();
  Bilder(20);
  EXPECT_FLOAT_EQ(St().Komponentenliste[c].Verdrehung[1], 100.0f);
}

// A turning arm meets a free part standing on a floor: it pushes the part
// along its arc and turns on, never carrying it.
TEST_F(DrehendeKomponente, SchiebtEinFreiesTeilAufSeinemBogen) {
  const int c = Arm();
  St().Komponentenliste[c].Position[1] = 52.0f;
  sim->Beziehungen.TransformiereKomponenteInWelt(c);
  const int boden = Quader(80, 30, 40, 200, 20, 200);
  const int teil = Quader(80, 50.5f, 40, 20, 20, 20, FlagFrei);
  Bilder(3);
  ASSERT_EQ(K(teil).Basis, boden);
  const float z = MinZ(teil);
  Bilder(12);
  EXPECT_GT(St().Komponentenliste[c].Verdrehung[1], 45.0f);
  EXPECT_GT(MinZ(teil), z + 10.0f);
  EXPECT_NE(K(teil).Basis, KomponentenVerweis(c));
  EXPECT_EQ(K(teil).Geklemmt, 0);
}

// The same turn against a wall: the part is held between arm and wall; at
// the first failed push it is clamped under the arm's owner, which still
// turns (a turn sets no hold).
TEST_F(DrehendeKomponente, GegenDieWandGeklemmt) {
  const int c = Arm();
  St().Komponentenliste[c].Position[1] = 52.0f;
  const int sockel = St().Komponentenanzahl++;
  Komponentendaten& s = St().Komponentenliste[sockel];
  s.Index = sockel;
  ASSERT_TRUE(s.Mitglieder.Anlegen(1));
  s.Mitglieder[s.Mitgliederanzahl++] = KomponentenVerweis(c);
  St().Komponentenliste[c].Mutter = St().Komponentenliste[c].Basis = KomponentenVerweis(sockel);
  sim->Beziehungen.TransformiereKomponenteInWelt(sockel);
  Quader(80, 30, 40, 200, 20, 200);
  const int teil = Quader(80, 50.5f, 40, 20, 20, 20, FlagFrei);
  const int wand = Quader(80, 50, 62, 60, 40, 20);
  Bilder(15);
  EXPECT_LT(St().Komponentenliste[c].Verdrehung[1], 45.0f);
  EXPECT_LE(MaxZ(teil), MinZ(wand) + 1e-3f);
  EXPECT_EQ(K(teil).Geklemmt, 1);
  EXPECT_EQ(K(teil).Halter, KomponentenVerweis(sockel));
  EXPECT_GE(K(teil).Schieberanzahl, 1);
  EXPECT_EQ(St().Komponentenliste[sockel].HaeltFest, 0);
}

// A turntable: a disc and a 300 long arm turning 3 degrees a frame about the
// disc's axis, a free part standing on the floor 250 from the axis. The arm
// pushes it round more than a full turn: the part stays in front of the arm,
// never deeper inside it than the contact tolerance, never carried or clamped.
class Drehtisch : public EchteKollision {
 protected:
  static constexpr float AchseX = 1700.0f, AchseZ = 1000.0f;
  int scheibe = -1, arm = -1, teil = -1, tisch = -1;
  void Baue() {
    Quader(1100, -10, 1100, 2400, 20, 1600);
    scheibe = Zylinder(0, 2, 0, 60, 40, 0, 360);
    arm = Quader(150, 65, 0, 300, 40, 40);
    tisch = Komponente(AchseX, 0, AchseZ, {scheibe, arm});
    teil = Quader(AchseX + 125, 30.5f, AchseZ + 250 * 0.866f, 60, 60, 60, FlagFrei);
    Mit(C(tisch), KategorieRotation, 8, 6).Geschwindigkeit = 3.0f;
  }
  // Angle of the part's centre about the axis, from +X towards +Z.
  float Teilwinkel() {
    return std::atan2((MinZ(teil) + MaxZ(teil)) * 0.5f - AchseZ, (MinX(teil) + MaxX(teil)) * 0.5f - AchseX) * 57.29578f;
  }
  // How deep a corner of the part lies inside the arm (negative: the gap).
  float Eindringen() {
    const float* x = K(arm).Weltachsen;  // the arm's length along its X axis, its width along Z
    const float* z = K(arm).Weltachsen + 6;
    float tiefe = -Unendlich;
    for (const float px : {MinX(teil), MaxX(teil)})
      for (const float pz : {MinZ(teil), MaxZ(teil)}) {
        const float dx = px - AchseX, dz = pz - AchseZ;
        const float laengs = dx * x[0] + dz * x[2], quer = dx * z[0] + dz * z[2];
        if (laengs >= 0.0f && laengs <= 300.0f) tiefe = std::max(tiefe, 20.0f - std::fabs(quer));
      }
    return tiefe;
  }
};

TEST_F(Drehtisch, SchiebtDasTeilUeberEineVolleUmdrehung) {
  Baue();
  const auto zuwachs = [](float neu, float alt) { return std::remainder(neu - alt, 360.0f); };
  float tischwinkel = C(tisch).Verdrehung[1], teilwinkel = Teilwinkel();
  float tischGedreht = 0.0f, teilGedreht = 0.0f;
  for (int f = 0; f < 400 && tischGedreht < 450.0f; ++f) {
    Bilder(1);
    tischGedreht += zuwachs(C(tisch).Verdrehung[1], tischwinkel);
    tischwinkel = C(tisch).Verdrehung[1];
    teilGedreht += zuwachs(Teilwinkel(), teilwinkel);
    teilwinkel = Teilwinkel();
    // Contact is a whole unit, and a free angle is cut to tenths of a degree
    // (0.5 at the tip).
    ASSERT_LE(Eindringen(), 1.5f) << "frame " << f << " at " << tischGedreht << " degrees";
  }
  EXPECT_GE(tischGedreht, 450.0f);
  EXPECT_GT(teilGedreht, 360.0f);
  EXPECT_EQ(K(teil).Geklemmt, 0);
  EXPECT_NE(K(teil).Basis, KomponentenVerweis(tisch));
  EXPECT_LE(MinY(teil), 1.0f);  // still standing on the floor
}

// A pusher cylinder drives a free part along a wall it touches into a
// stopper: sliding along the wall does not hold it, the stopper does, and the
// part ends clamped under the cylinder, which then makes no linear move.
TEST_F(EchteKollision, SchieberSchiebtAnDerWandEntlangBisZumAnschlagUndKlemmt) {
  Quader(0, -10, 0, 1000, 20, 400);
  const int wand = Quader(0, 30, 40, 600, 60, 20);  // its face at z = 30
  const int anschlag = Quader(100, 30, 0, 20, 60, 100);
  const int teil = Quader(-100, 20.5f, 10, 40, 40, 40, FlagFrei);  // touching the wall's face
  const int kolben = Quader(-150, 20.5f, 10, 40, 30, 40);
  const int zylinder = Komponente(0, 0, 0, {kolben});
  Eigenschaft& hub = Mit(kolben, KategorieTranslation, 1, 6);
  hub.Geschwindigkeit = 5.0f;
  hub.PosGrenze = 400.0f;
  hub.PosGrenzeGesetzt = 1;
  Bilder(60);
  EXPECT_LE(MaxX(teil), MinX(anschlag) + 0.05f);
  EXPECT_GE(MaxX(teil), MinX(anschlag) - 2.0f);
  EXPECT_NEAR(MaxZ(teil), MinZ(wand), 0.05f);
  EXPECT_LE(MaxX(kolben), MinX(teil) + 0.05f);
  EXPECT_EQ(K(teil).Geklemmt, 1);
  EXPECT_EQ(K(teil).Halter, KomponentenVerweis(zylinder));
  EXPECT_EQ(C(zylinder).HaeltFest, 1);
  const float hubStand = K(kolben).Versatz[0];
  Bilder(5);
  EXPECT_EQ(K(kolben).Versatz[0], hubStand);
  EXPECT_EQ(K(wand).Versatz[0], 0.0f);
  EXPECT_EQ(K(anschlag).Versatz[0], 0.0f);
}

}  // namespace
namespace {

// A proximity sensor looks at the cut face of a quarter cylinder: the face
// counts only while the general epsilon of the collision settings is below
// its normal's share of the ray.
struct Epsilonfall {
  float epsilon;
  bool gesehen;
};
class Allgemeinepsilon : public EchteKollision, public ::testing::WithParamInterface<Epsilonfall> {};
TEST_P(Allgemeinepsilon, EntscheidetUeberDieSchnittflaeche) {
  Zylinder(200, 0, 0, 20, 40, 0, 90);
  const int sensor = Quader(210, 0, -50, 4, 4, 4);
  K(sensor).Drehung[1] = 90.0f;  // its X axis along world +Z
  ASSERT_EQ(sim->Beziehungen.TransformiereKoerperInWelt(sensor), S_OK);
  Eigenschaft& s = Mit(sensor, KategorieSensor, 16, SignalausgabeEingangSPS);
  s.NegGrenze = 150.0f;
  Verdrahte(s, Eingang(0, 2));
  Anwendungsdaten.LinearAllgemeinEpsilon = GetParam().epsilon;
  Bilder(1);
  EXPECT_EQ(EingangGesetzt(0, 2), GetParam().gesehen);
}
INSTANTIATE_TEST_SUITE_P(Werte, Allgemeinepsilon,
                         ::testing::Values(Epsilonfall{0.0001f, true}, Epsilonfall{100.0f, true},
                                           Epsilonfall{1000.0f, false}));
}  // namespace
