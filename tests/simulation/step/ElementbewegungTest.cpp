// Element motion with collision checks on small scenes built in code.

#include "Szene.h"
#include "model/CollisionLog.h"
#include "model/Utilities.h"

namespace {

TEST_F(Szene, SchlittenHaeltAnEinemHindernisVorDerGrenze) {
  const int schlitten = Quader(0, 50, 0, 20, 20, 20);
  Eigenschaft& achse = Mit(schlitten, KategorieTranslation, 1, 6);
  achse.PosGrenze = 100.0f;
  achse.PosGrenzeGesetzt = 1;
  achse.Geschwindigkeit = 3.0f;
  const int wand = Quader(80, 50, 0, 20, 40, 40);
  Bilder(40);
  EXPECT_NEAR(MaxX(schlitten), MinX(wand), 0.05f);
  EXPECT_FLOAT_EQ(K(wand).Position[0], 80.0f);
}

TEST_F(Szene, SchieberSchiebtTeilVomBand) {
  const int band = Quader(0, 10, 0, 400, 20, 100);
  const int teil = Quader(0, 40, 0, 40, 40, 40, FlagFrei);
  const int schieber = Quader(0, 45, -100, 60, 40, 20);
  Eigenschaft& achse = Mit(schieber, KategorieTranslation, 16, AusloesungAusgangSPS);
  achse.PosGrenze = 200.0f;
  achse.PosGrenzeGesetzt = 1;
  achse.Geschwindigkeit = 5.0f;
  Verdrahte(achse, Ausgang(0, 1));
  Bilder(2);
  ASSERT_EQ(K(teil).Basis, band);
  SetzeAusgang(0, 1, true);
  Bilder(40);
  EXPECT_FLOAT_EQ(K(schieber).Versatz[2], 200.0f);
  // Pushed past the belt's edge (z = 50), it came off the belt and fell.
  EXPECT_GT(MinZ(teil), 50.0f);
  EXPECT_EQ(K(teil).Basis, KeinVerweis);
  EXPECT_LT(MinY(teil), 20.0f);
}

// ---- fixtures ------------------------------------------------------------------------------
class Bewegung : public Szene {
 protected:
  // A translational axis that always runs: art 1 +X, 2 -X, 4 +Y, 8 -Y, 16 +Z, 32 -Z.
  Eigenschaft& Achse(int koerper, std::int16_t art, float geschwindigkeit, float grenze = 1000.0f) {
    Eigenschaft& a = Mit(koerper, KategorieTranslation, art, 6);
    a.Geschwindigkeit = geschwindigkeit;
    a.PosGrenze = grenze;
    a.PosGrenzeGesetzt = 1;
    a.NegGrenze = -grenze;
    a.NegGrenzeGesetzt = 1;
    return a;
  }
  // A cylinder: a component holding a piston body that runs along +X.
  int Zylinder(float x, float y, float z, int& kolben, float geschwindigkeit = 5.0f) {
    kolben = Quader(x, y, z, 20, 20, 20);
    const int c = Komponente(0, 0, 0, {kolben});
    Achse(kolben, 1, geschwindigkeit);
    return c;
  }
};

// ---- stopping and pushing ----------------------------------------------------------------
TEST_F(Bewegung, KoerperHaeltAnDerWandUndBleibtDort) {
  const int schlitten = Quader(0, 50, 0, 20, 20, 20);
  Achse(schlitten, 1, 4.0f);
  const int wand = Quader(50, 50, 0, 20, 40, 40);
  Bilder(10);
  EXPECT_FLOAT_EQ(MaxX(schlitten), MinX(wand));
  const float x = K(schlitten).Versatz[0];
  Bilder(5);
  EXPECT_EQ(K(schlitten).Versatz[0], x);
  EXPECT_FLOAT_EQ(K(wand).Position[0], 50.0f);
  EXPECT_EQ(K(wand).Versatz[0], 0.0f);
}

// Frame by frame: the pusher closes the gap of 12 by steps of 5 and pushes
// the box only from contact, by the same step.
struct Schubbild {
  int bilder;
  float schieber, kiste;
};
class NurAusDemKontakt : public Bewegung, public ::testing::WithParamInterface<Schubbild> {};
TEST_P(NurAusDemKontakt, SchiebtErstBeiBeruehrung) {
  Fallsperre();
  const int schieber = Quader(0, 50, 0, 20, 20, 20);
  Achse(schieber, 1, 5.0f);
  const int kiste = Quader(32, 50, 0, 20, 20, 20, FlagFrei);
  Bilder(GetParam().bilder);
  EXPECT_FLOAT_EQ(K(schieber).Versatz[0], GetParam().schieber);
  EXPECT_FLOAT_EQ(K(kiste).Versatz[0], GetParam().kiste);
}
INSTANTIATE_TEST_SUITE_P(Bilder, NurAusDemKontakt,
                         ::testing::Values(Schubbild{1, 5, 0}, Schubbild{2, 10, 0}, Schubbild{3, 12, 0},
                                           Schubbild{4, 17, 5}, Schubbild{6, 27, 15}));

TEST_F(Bewegung, FreieKisteWirdImSelbenSchrittGeschoben) {
  Fallsperre();
  const int schieber = Quader(0, 50, 0, 20, 20, 20);
  const int kiste = Quader(20, 50, 0, 20, 20, 20, FlagFrei);
  const float welt[3] = {1, 0, 0}, lokal[3] = {1, 0, 0};
  EXPECT_TRUE(sim->BewegeKoerperLinear(schieber, 3.0f, welt, lokal));
  EXPECT_FLOAT_EQ(K(schieber).Versatz[0], 3.0f);
  EXPECT_FLOAT_EQ(K(kiste).Versatz[0], 3.0f);
  // Pushed by its own move: never mounted on the pusher.
  EXPECT_EQ(K(kiste).Basis, KeinVerweis);
  EXPECT_EQ(K(kiste).Mitgenommen, 0);
}

// Two free parts in a row, the second a little ahead: the first is pushed
// into it, then both go on with the pusher.
TEST_F(Bewegung, SchieberTrifftNachDemErstenTeilEinZweites) {
  Fallsperre();
  const int schieber = Quader(0, 50, 0, 20, 20, 20);
  Achse(schieber, 1, 5.0f);
  const int a = Quader(20, 50, 0, 20, 20, 20, FlagFrei);
  const int b = Quader(47, 50, 0, 20, 20, 20, FlagFrei);
  Bilder(1);
  EXPECT_FLOAT_EQ(K(a).Versatz[0], 5.0f);
  EXPECT_EQ(K(b).Versatz[0], 0.0f);
  // a meets b after 2 more: the pusher follows it that far, and from the
  // next frame on a pushes b.
  Bilder(1);
  EXPECT_FLOAT_EQ(K(schieber).Versatz[0], 7.0f);
  EXPECT_FLOAT_EQ(K(a).Versatz[0], 7.0f);
  EXPECT_EQ(K(b).Versatz[0], 0.0f);
  Bilder(1);
  EXPECT_FLOAT_EQ(K(schieber).Versatz[0], 12.0f);
  EXPECT_FLOAT_EQ(K(a).Versatz[0], 12.0f);
  EXPECT_FLOAT_EQ(K(b).Versatz[0], 5.0f);
  Bilder(4);
  EXPECT_FLOAT_EQ(K(schieber).Versatz[0], 32.0f);
  EXPECT_FLOAT_EQ(MaxX(a), MinX(b));
  EXPECT_FLOAT_EQ(K(b).Versatz[0], 25.0f);
}

// Straight down never pushes; straight up does.
struct Senkrecht {
  std::int16_t art;
  float oben;  // the pusher's centre height; the box stands at 50
  bool geschoben;
};
class SenkrechterSchub : public Bewegung, public ::testing::WithParamInterface<Senkrecht> {};
TEST_P(SenkrechterSchub, NieGeradeNachUnten) {
  Fallsperre();
  const int schieber = Quader(0, GetParam().oben, 0, 20, 20, 20);
  Achse(schieber, GetParam().art, 5.0f);
  const int kiste = Quader(0, 50, 0, 20, 20, 20, FlagFrei);
  Bilder(3);
  EXPECT_EQ(K(kiste).Versatz[1] != 0.0f, GetParam().geschoben);
  EXPECT_EQ(K(schieber).Versatz[1] != 0.0f, GetParam().geschoben);
}
INSTANTIATE_TEST_SUITE_P(Richtungen, SenkrechterSchub,
                         ::testing::Values(Senkrecht{8, 70, false}, Senkrecht{4, 30, true}));

// ---- failed pushes and the clamp -----------------------------------------------------------
TEST_F(Bewegung, KisteVorDerWandWirdBeimZweitenSchubGeklemmt) {
  Fallsperre();
  int kolben = -1;
  const int zylinder = Zylinder(0, 50, 0, kolben);
  const int kiste = Quader(20, 50, 0, 20, 20, 20, FlagFrei);
  const int wand = Quader(40, 50, 0, 20, 40, 40);
  Bilder(1);
  EXPECT_EQ(K(kolben).Versatz[0], 0.0f);
  EXPECT_EQ(K(kiste).Schieberanzahl, 1);
  EXPECT_EQ(K(kiste).Schieber[0], kolben);
  EXPECT_EQ(K(kiste).Geklemmt, 0);
  Bilder(1);
  EXPECT_EQ(K(kolben).Versatz[0], 0.0f);
  EXPECT_EQ(K(kiste).Geklemmt, 1);
  EXPECT_EQ(K(kiste).Halter, KomponentenVerweis(zylinder));
  EXPECT_EQ(C(zylinder).HaeltFest, 1);
  // Held by the cylinder, which makes no linear move any more.
  EXPECT_EQ(K(kiste).Basis, KomponentenVerweis(zylinder));
  Bilder(3);
  EXPECT_EQ(K(kolben).Versatz[0], 0.0f);
  EXPECT_EQ(K(kiste).Versatz[0], 0.0f);
  EXPECT_EQ(K(wand).Versatz[0], 0.0f);
  EXPECT_EQ(K(kiste).Schieberanzahl, 2);
}

TEST_F(Bewegung, GreiferbackenKlemmenDasTeilUnterIhremGreifer) {
  Fallsperre();
  const int links = Quader(-30, 50, 0, 10, 20, 20);
  const int rechts = Quader(30, 50, 0, 10, 20, 20);
  const int greifer = Komponente(0, 0, 0, {links, rechts});
  Achse(links, 1, 2.0f);
  Achse(rechts, 2, 2.0f);
  const int teil = Quader(0, 50, 0, 20, 20, 20, FlagFrei);
  Bilder(12);
  EXPECT_FLOAT_EQ(MaxX(links), MinX(teil));
  EXPECT_FLOAT_EQ(MinX(rechts), MaxX(teil));
  EXPECT_EQ(K(teil).Geklemmt, 1);
  EXPECT_EQ(K(teil).Halter, KomponentenVerweis(greifer));
  EXPECT_EQ(C(greifer).HaeltFest, 1);
  EXPECT_EQ(K(teil).Basis, KomponentenVerweis(greifer));
  const float x = K(links).Versatz[0];
  Bilder(3);
  EXPECT_EQ(K(links).Versatz[0], x);
}

TEST_F(Bewegung, GeklemmtesElementWederGefahrenNochGeschoben) {
  Fallsperre();
  const int teil = Quader(20, 50, 0, 20, 20, 20, FlagFrei);
  Achse(teil, 4, 5.0f);
  const int halter = Komponente(0, 0, 0, {Quader(0, 0, 200, 10, 10, 10)});
  K(teil).Geklemmt = 1;
  K(teil).Halter = KomponentenVerweis(halter);
  const int schieber = Quader(0, 50, 0, 20, 20, 20);
  Achse(schieber, 1, 5.0f);
  Bilder(3);
  EXPECT_EQ(K(teil).Versatz[1], 0.0f);
  EXPECT_EQ(K(teil).Versatz[0], 0.0f);
  EXPECT_EQ(K(schieber).Versatz[0], 0.0f);
}

// The list keeps 8 pushers. A further failed push is not entered; it still
// takes part in the clamp, so a gripper that comes later can clamp.
TEST_F(Bewegung, VolleSchieberlisteWaechstNicht) {
  Fallsperre();
  const int schieber = Quader(0, 50, 0, 20, 20, 20);  // owned by nothing: never clamps
  Achse(schieber, 1, 5.0f);
  const int kiste = Quader(20, 50, 0, 20, 20, 20, FlagFrei);
  Quader(40, 50, 0, 20, 40, 40);
  Quader(20, 50, -20, 40, 40, 20);  // and behind it
  Bilder(12);
  EXPECT_EQ(K(kiste).Schieberanzahl, MaxSchieber);
  EXPECT_EQ(K(kiste).Geklemmt, 0);
  EXPECT_EQ(K(schieber).Versatz[0], 0.0f);
  EXPECT_TRUE(boxen.Calls().empty());
  // A pusher with an owner fails on the full list: clamped under its owner.
  const int backe = Quader(30, 50, 20, 10, 20, 20);
  const int greifer = Komponente(0, 0, 0, {backe});
  const float welt[3] = {0, 0, -1}, lokal[3] = {0, 0, -1};
  EXPECT_FALSE(sim->BewegeKoerperLinear(backe, 5.0f, welt, lokal));
  EXPECT_EQ(K(kiste).Schieberanzahl, MaxSchieber);
  EXPECT_EQ(K(kiste).Geklemmt, 1);
  EXPECT_EQ(K(kiste).Halter, KomponentenVerweis(greifer));
}

TEST_F(Bewegung, GliederEinerKlemmendenKomponenteFahrenNicht) {
  Fallsperre();
  const int koerper = Quader(0, 50, 0, 20, 20, 20);
  const int unterteil = Quader(0, 50, 100, 20, 20, 20);
  const int unter = Komponente(0, 0, 0, {unterteil});
  const int halter = Komponente(0, 0, 0, {koerper, KomponentenVerweis(unter)});
  Achse(koerper, 1, 5.0f);
  Mit(C(unter), KategorieTranslation, 1, 6).Geschwindigkeit = 5.0f;
  C(halter).HaeltFest = 1;
  Bilder(3);
  EXPECT_EQ(K(koerper).Versatz[0], 0.0f);
  EXPECT_EQ(C(unter).Versatz[0], 0.0f);
  C(halter).HaeltFest = 0;
  Bilder(1);
  EXPECT_FLOAT_EQ(K(koerper).Versatz[0], 5.0f);
  EXPECT_FLOAT_EQ(C(unter).Versatz[0], 5.0f);
}

// A chain copy that cannot be had: reported with the move's tag, the part
// not clamped, the move refused.
TEST_F(Bewegung, KettenkopieOhneSpeicherMeldetUndKlemmtNicht) {
  Fallsperre();
  int kolben = -1;
  Zylinder(0, 50, 0, kolben);
  const int kiste = Quader(20, 50, 0, 20, 20, 20, FlagFrei);
  Quader(40, 50, 0, 20, 40, 40);
  const float welt[3] = {1, 0, 0}, lokal[3] = {1, 0, 0};
  bool gemeldet = false;
  for (unsigned ueberspringen = 0; ueberspringen < 12 && !gemeldet; ++ueberspringen) {
    K(kiste).Schieberanzahl = 1;
    K(kiste).Schieber[0] = kolben;
    K(kiste).Geklemmt = 0;
    boxen.ForgetCalls();
    D3DXTestFailCreations(1, ueberspringen);
    EXPECT_FALSE(sim->BewegeKoerperLinear(kolben, 5.0f, welt, lokal));
    D3DXTestResetCreations();
    for (const auto& c : boxen.Calls()) {
      if (c.text.find("BewegeKoerperLinear:4") == std::string::npos) continue;
      gemeldet = true;
      EXPECT_EQ(K(kiste).Geklemmt, 0);
      EXPECT_EQ(K(kolben).Versatz[0], 0.0f);
    }
  }
  EXPECT_TRUE(gemeldet);
}

// ---- what rides on the mover ----------------------------------------------------------------
// A workpiece on a slide meets a stopper: it is stripped off and stays,
// unless it is held, which stops the slide.
struct Abstreifen {
  bool gegriffen;
  float schlitten;  // the slide's travel after 20 frames
};
class Werkstueck : public Bewegung, public ::testing::WithParamInterface<Abstreifen> {};
TEST_P(Werkstueck, AmAnschlagAbgestreiftOderGehalten) {
  const int schlitten = Quader(0, 10, 0, 40, 20, 40);
  Achse(schlitten, 1, 4.0f, 80.0f);
  const int teil = Quader(0, 30, 0, 20, 20, 20, FlagFrei);
  const int anschlag = Quader(42, 40, 0, 4, 20, 60);
  sim->Beziehungen.ErzeugeBaseArray();
  sim->Beziehungen.SetzeBasis(teil, schlitten);
  if (GetParam().gegriffen) {
    K(teil).Gegriffen = 1;
    K(schlitten).Saugen = 1;
  }
  Bilder(20);
  EXPECT_FLOAT_EQ(K(schlitten).Versatz[0], GetParam().schlitten);
  EXPECT_LE(MaxX(teil), MinX(anschlag) + 1e-3f);
  EXPECT_GE(MaxX(teil), MinX(anschlag) - 4.0f);
  EXPECT_EQ(K(anschlag).Versatz[0], 0.0f);
}
INSTANTIATE_TEST_SUITE_P(Faelle, Werkstueck, ::testing::Values(Abstreifen{false, 80.0f}, Abstreifen{true, 30.0f}));

// Something mounted in front of the slide moves with it; a free part there
// holds it back only when that part is stopped itself.
struct Montiert {
  std::uint32_t flags;
  bool wand;
  float weg;
};
class VorneMontiert : public Bewegung, public ::testing::WithParamInterface<Montiert> {};
TEST_P(VorneMontiert, BlockiertNurWennEsSelbstNichtKann) {
  Fallsperre();
  const int schlitten = Quader(0, 50, 0, 20, 20, 20);
  Achse(schlitten, 1, 5.0f, 20.0f);
  const int vorne = Quader(20, 50, 0, 20, 20, 20, GetParam().flags);
  sim->Beziehungen.ErzeugeBaseArray();
  sim->Beziehungen.SetzeBasis(vorne, schlitten);
  if (GetParam().wand) Quader(40, 50, 0, 20, 40, 40);
  Bilder(5);
  EXPECT_FLOAT_EQ(K(schlitten).Versatz[0], GetParam().weg);
  EXPECT_FLOAT_EQ(MinX(vorne), MaxX(schlitten));
}
INSTANTIATE_TEST_SUITE_P(Faelle, VorneMontiert,
                         ::testing::Values(Montiert{0, false, 20.0f}, Montiert{FlagFrei, false, 20.0f},
                                           Montiert{FlagFrei, true, 0.0f}));

// ---- piles ----------------------------------------------------------------------------------------
class Stapelszene : public Bewegung {
 protected:
  int auflage = -1;
  Stapel& Baue(std::initializer_list<Elementverweis> glieder) {
    auflage = Quader(0, 0, 0, 100, 10, 100);
    std::snprintf(K(auflage).Name, sizeof K(auflage).Name, "AUFLAGE");
    St().Stapelanzahl = 1;
    Stapel& s = St().Stapelliste[0];
    s.Teilung = 20.0f;
    const float fuss[3] = {0, 15, 0};
    std::memcpy(s.Fusspunkt, fuss, sizeof fuss);
    for (const Elementverweis g : glieder) {
      const int m = s.Gliederanzahl++;
      s.Glieder[m] = g;
      s.Abstaende[m][0] = 0, s.Abstaende[m][1] = 15.0f + 20.0f * m, s.Abstaende[m][2] = 0;
    }
    s.Grundflaeche[0] = -10, s.Grundflaeche[1] = -10, s.Grundflaeche[2] = 10, s.Grundflaeche[3] = 10;
    return s;
  }
};

// A body of a pile is no obstacle at any place: the pusher runs through.
TEST_F(Stapelszene, KoerperImStapelSindKeinHindernis) {
  const int a = Quader(0, 15, 0, 20, 20, 20, FlagFrei);
  const int b = Quader(0, 35, 0, 20, 20, 20, FlagFrei);
  Baue({a, b});
  const int schieber = Quader(-40, 15, 0, 20, 18, 20);
  const float v[3] = {50, 0, 0};
  float frei = 0.0f;
  EXPECT_EQ(sim->PruefeLinearbewegungKoerper(schieber, v, frei, 0), -1);
  EXPECT_EQ(frei, Unendlich);
  const int teil = Komponente(0, 0, 0, {schieber});
  EXPECT_EQ(sim->PruefeLinearbewegungKomponente(teil, v, frei, 1), -1);
  EXPECT_EQ(frei, Unendlich);
}

// Workpieces made of several bodies stand in the pile as components: the
// pusher at the bottom's height pushes the bottom one out; the one above
// is never pushed and drops into the bottom place.
TEST_F(Stapelszene, SchieberSchiebtDasUntersteTeilAusDemStapel) {
  const int ka = Quader(0, 0, 0, 20, 20, 20);
  const int kb = Quader(0, 0, 0, 20, 20, 20);
  const int a = Komponente(0, 15, 0, {ka}, FlagFrei);
  const int b = Komponente(0, 35, 0, {kb}, FlagFrei);
  Stapel& s = Baue({KomponentenVerweis(a), KomponentenVerweis(b)});
  const int schieber = Quader(-40, 15, 0, 20, 18, 20);
  Achse(schieber, 1, 5.0f, 40.0f);
  // A second pusher at the height of the upper part runs through it.
  const int oben = Quader(0, 35, 40, 20, 18, 20);
  Achse(oben, 32, 10.0f, 100.0f);
  int bilder = 0;
  while (s.Gliederanzahl == 2 && bilder < 20) {
    Bilder(1);
    ++bilder;
    if (s.Gliederanzahl < 2) break;
    EXPECT_EQ(C(b).Verschiebung[0], 0.0f);
    EXPECT_EQ(C(b).Verschiebung[2], 0.0f);
  }
  EXPECT_EQ(bilder, 7);  // the bottom part's origin passed the footprint's edge at x = 10
  EXPECT_FLOAT_EQ(C(a).Versatz[0], 15.0f);
  EXPECT_EQ(s.Gliederanzahl, 1);
  EXPECT_EQ(s.Glieder[0], KomponentenVerweis(b));
  EXPECT_FLOAT_EQ(K(oben).Versatz[2], -70.0f);
}

// ---- small steps and contact without a blocker ----------------------------------------------
class KleinerSchritt : public Bewegung, public ::testing::WithParamInterface<float> {};
TEST_P(KleinerSchritt, Bewegt) {
  const int schlitten = Quader(0, 50, 0, 20, 20, 20);
  Achse(schlitten, 1, GetParam());
  Bilder(3);
  EXPECT_FLOAT_EQ(K(schlitten).Versatz[0], 3.0f * GetParam());
}
INSTANTIATE_TEST_SUITE_P(Schritte, KleinerSchritt, ::testing::Values(0.01f, 0.02f, 0.021f, 0.5f));

// Contact reported without a body: nothing to push, nothing moves, done.
class KontaktOhneKoerper : public Kollisionsabfrage {
 public:
  int PruefeLinear(int, int, const float[3], float& frei, int) override {
    frei = 0.0f;
    return -1;
  }
  int PruefeCircular(int, int, const float[3], float& frei, int) override {
    frei = 0.0f;
    return -1;
  }
  int RayCast(int, int, const float[3], const float[3], float& abstand, int) override {
    abstand = Unendlich;
    return -1;
  }
};
TEST_F(Bewegung, KontaktOhneHindernisGibtEins) {
  KontaktOhneKoerper kontakt;
  sim->Kollision = &kontakt;
  const int k = Quader(0, 50, 0, 20, 20, 20);
  const float welt[3] = {1, 0, 0}, lokal[3] = {1, 0, 0};
  EXPECT_TRUE(sim->BewegeKoerperLinear(k, 5.0f, welt, lokal));
  EXPECT_EQ(K(k).Versatz[0], 0.0f);
  EXPECT_TRUE(sim->BewegeKoerperCircular(k, 5.0f, 1, welt));
  EXPECT_EQ(K(k).Eigendrehung[1], 0.0f);
  sim->Kollision = &box;
}

// ---- the collision log ------------------------------------------------------------------------
TEST_F(Bewegung, ProtokollZeigtLinearkollisionen) {
  Protokollmodell protokoll(0);
  sim->Beziehungen.Protokoll = &protokoll;
  ProtokollOffen = 1;
  const int schieber = Quader(0, 50, 0, 20, 20, 20);
  Achse(schieber, 1, 4.0f);
  const int wand = Quader(26, 50, 0, 12, 40, 40);
  Bilder(4);
  ProtokollOffen = 0;
  Bilder(2);
  sim->Beziehungen.Protokoll = nullptr;
  // Steps of 4, 4 and 2 (to the wall), then contact: no row.
  ASSERT_EQ(protokoll.Zeilen().size(), 3u);
  const Protokollzeile& neu = protokoll.Zeilen().front();
  EXPECT_EQ(neu.Spalte[0], "Linearkollision");
  EXPECT_EQ(neu.Spalte[1], "0x00000000");
  EXPECT_EQ(neu.Spalte[5], "0x" + std::string(7, '0') + std::to_string(wand));
  EXPECT_EQ(neu.Spalte[9], "(1.00;0.00;0.00)");
  EXPECT_EQ(neu.Spalte[10], "2.00");
  EXPECT_EQ(protokoll.Zeilen().back().Spalte[6], "K1");
  EXPECT_EQ(protokoll.Zeilen().back().Spalte[10], "10.00");
}

TEST_F(Bewegung, ProtokollZeigtDenSchub) {
  Fallsperre();
  Protokollmodell protokoll(0);
  sim->Beziehungen.Protokoll = &protokoll;
  ProtokollOffen = 1;
  const int schieber = Quader(0, 50, 0, 20, 20, 20);
  const int kiste = Quader(20, 50, 0, 20, 20, 20, FlagFrei);
  const float welt[3] = {1, 0, 0}, lokal[3] = {1, 0, 0};
  EXPECT_TRUE(sim->BewegeKoerperLinear(schieber, 3.0f, welt, lokal));
  ProtokollOffen = 0;
  sim->Beziehungen.Protokoll = nullptr;
  // Newest first: the pusher's retried step, the push, the box's own step.
  ASSERT_EQ(protokoll.Zeilen().size(), 3u);
  EXPECT_EQ(protokoll.Zeilen()[1].Spalte[1], "0x00000000");
  EXPECT_EQ(protokoll.Zeilen()[1].Spalte[5], "0x00000001");
  EXPECT_EQ(protokoll.Zeilen()[1].Spalte[10], "0.00");
  EXPECT_EQ(protokoll.Zeilen()[2].Spalte[1], "0x0000000" + std::to_string(kiste));
}

// ---- everything back at the reset -------------------------------------------------------------
TEST_F(Bewegung, RuecksetzenLoestKlemmeUndSchieber) {
  Fallsperre();
  int kolben = -1;
  const int zylinder = Zylinder(0, 50, 0, kolben);
  const int kiste = Quader(20, 50, 0, 20, 20, 20, FlagFrei);
  Quader(40, 50, 0, 20, 40, 40);
  Bilder(2);
  ASSERT_EQ(K(kiste).Geklemmt, 1);
  SetzeKomponenteZurueck(C(zylinder), 0);
  SetzeKoerperZurueck(K(kiste));
  EXPECT_EQ(K(kiste).Geklemmt, 0);
  EXPECT_EQ(K(kiste).Halter, KeinVerweis);
  EXPECT_EQ(K(kiste).Schieberanzahl, 0);
  EXPECT_EQ(C(zylinder).HaeltFest, 0);
}

// ---- rays and contact -------------------------------------------------------------------------
// The sink and its part touch when the ray up from the sink meets the part,
// or the ray down from the part meets the sink; a box gap does not count.
struct Kontaktfall {
  float x, y;
  bool kontakt;
};
class Kontakt : public Bewegung, public ::testing::WithParamInterface<Kontaktfall> {};
TEST_P(Kontakt, UeberDieStrahlen) {
  const int senke = Quader(0, 0, 0, 40, 10, 40);
  const int teil = Quader(GetParam().x, GetParam().y, 0, 20, 20, 20);
  EXPECT_EQ(sim->PruefeKontakt(senke, teil), GetParam().kontakt);
  EXPECT_FALSE(sim->PruefeKontakt(senke, KeinVerweis));
}
INSTANTIATE_TEST_SUITE_P(Lagen, Kontakt,
                         ::testing::Values(Kontaktfall{0, 15, true}, Kontaktfall{0, 200, true},
                                           Kontaktfall{15, 15, true}, Kontaktfall{31, 0, false},
                                           Kontaktfall{0, -30, false}));

// A component's rays for infrared count only emitting hits.
struct Sendefall {
  int art;
  bool infrarot, magnetfeld;
  bool treffer;
};
class Sendende : public Bewegung, public ::testing::WithParamInterface<Sendefall> {};
TEST_P(Sendende, NurSendendeTreffer) {
  const int glied = Quader(0, 50, 0, 10, 10, 10);
  const int sensor = Komponente(0, 0, 0, {glied});
  const int ziel = Quader(50, 50, 0, 10, 10, 10);
  K(ziel).Infrarot = GetParam().infrarot;
  K(ziel).Magnetfeld = GetParam().magnetfeld;
  const float r[3] = {1, 0, 0};
  float d = 0.0f;
  const int b = sim->ErmittleAbstandKomponente(sensor, r, d, GetParam().art);
  EXPECT_EQ(b, GetParam().treffer ? ziel : -1);
  EXPECT_EQ(d, GetParam().treffer ? 45.0f : Unendlich);
}
INSTANTIATE_TEST_SUITE_P(Arten, Sendende,
                         ::testing::Values(Sendefall{4, true, false, true}, Sendefall{4, false, true, false},
                                           Sendefall{5, false, true, true}, Sendefall{5, true, false, false},
                                           Sendefall{StrahlartAlle, false, false, true}));

}  // namespace
