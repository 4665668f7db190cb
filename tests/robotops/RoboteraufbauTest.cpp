// Robots assembled from the jointed elements of scenes built in code.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "Roboterszene.h"
#include "platform/services/TestServices.h"
#include "project/Projektdatei.h"
#include "robotops/Parameterzeile.h"
#include "robotops/Roboteraufbau.h"
#include "simulation/ReachEnvelope.h"
#include "simulation/RobotKinematics.h"

using namespace roboterszene;

namespace {

// Builds scenes in code and has the robots of station 0 assembled from them into the global table,
// where the tests read the result. Message boxes are recorded instead of shown, so limits that are
// exceeded can be checked by their text.
class Aufbau : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobals();
    Anwendungsdaten.Stationsanzahl = 1;
    // The former service is kept and put back in TearDown, since the recorder dies with the
    // fixture.
    alt = services::SetMessageBoxes(&boxen);
  }
  void TearDown() override {
    services::SetMessageBoxes(alt);
    ResetGlobals();
  }
  // Returns the number of robots found. Tests that check the kinematics or the order along a
  // mounted chain pass the scene's element relations; the others leave them null.
  int Baue(Elementbeziehungen* bez = nullptr) {
    return Roboteraufbau::ErmittleRoboter(Robotertabelle[0].Roboter, 0, bez);
  }
  Roboterdaten& R(int i = 0) { return Robotertabelle[0].Roboter[i]; }
  RecordingMessageBoxes boxen;
  IMessageBoxService* alt = nullptr;
  Szene sz;
};

TEST_F(Aufbau, OhneServosKeinRoboter) {
  // A servo driven by the PLC is no robot joint.
  Eigenschaft plc = Servo(KategorieRotation, 128, 0, 10);
  // The trigger alone decides here: the same servo without the PLC output would count as a joint.
  // No robot is found and no message appears.
  plc.Ausloesung = AusloesungAusgangSPS;
  sz.Komponente("Tisch", KeinVerweis, KeinVerweis, {plc});
  sz.Koerper("Platte", KeinVerweis, KeinVerweis);
  EXPECT_EQ(Baue(), 0);
  EXPECT_EQ(boxen.Count(), 0u);
}

TEST_F(Aufbau, KomponenteNurMitBefehlGibtRoboterOhneAchsen) {
  // A command on a component is enough for a robot. With no axes it has kinematics type 0 and
  // coordinate mask 1, the same mask as for other unclassified layouts.
  sz.Komponente("Greifer", KeinVerweis, KeinVerweis, {Befehl("HCLOSE 1")});
  ASSERT_EQ(Baue(), 1);
  EXPECT_STREQ(R().Name, "Greifer");
  EXPECT_EQ(R().Achsanzahl, 0);
  EXPECT_EQ(R().Befehlsanzahl, 1);
  EXPECT_STREQ(R().Befehlsname[0], "HCLOSE 1");
  EXPECT_EQ(R().Kinematiktyp, 0);
  EXPECT_EQ(R().Koordinatenmaske, 1);
  // No move is posted; a posted one has the value 1.
  EXPECT_EQ(R().Fahrauftrag, -1);
}

TEST_F(Aufbau, BefehlEinesKoerpersVorSeinemGelenkFaelltWeg) {
  const Elementverweis robo = sz.Komponente("R", KeinVerweis, KeinVerweis);
  // The order of the bodies matters: Backe is read before any joint of R is known, so its command
  // is dropped. The joint that follows still makes R a robot with one axis.
  sz.Koerper("Backe", robo, robo, {Befehl("HCLOSE 1")});
  sz.Koerper("Achse", robo, robo, {Servo(KategorieRotation, 128, -90, 90)});
  ASSERT_EQ(Baue(), 1);
  EXPECT_EQ(R().Befehlsanzahl, 0);
  EXPECT_EQ(R().Achsanzahl, 1);
}

TEST_F(Aufbau, NurDieErsteEigenschaftZaehlt) {
  const Elementverweis robo = sz.Komponente("R", KeinVerweis, KeinVerweis);
  // Only the first servo counts, giving direction 1 and the upper limit 90; the second, with 256
  // and a limit of 10, is ignored.
  sz.Koerper("A", robo, robo, {Servo(KategorieRotation, 128, -90, 90), Servo(KategorieRotation, 256, -10, 10)});
  // The sensor comes first, so B adds no axis although a servo follows it.
  sz.Koerper("B", robo, robo, {Servo(KategorieSensor, 1, 0, 0), Servo(KategorieRotation, 128, -1, 1)});
  ASSERT_EQ(Baue(), 1);
  EXPECT_EQ(R().Achsanzahl, 1);
  EXPECT_EQ(R().Achsrichtung[0], 1);
  EXPECT_FLOAT_EQ(R().PosBegrenzung[0], 90);
}

TEST_F(Aufbau, NamenUndBefehleWerdenAufIhreFelderGekuerzt) {
  // 70 characters are longer than both fields. Each keeps its length less one, leaving room for
  // the terminating zero.
  std::string lang(70, 'x');
  const Elementverweis robo = sz.Komponente(lang.c_str(), KeinVerweis, KeinVerweis, {Befehl(lang.c_str())});
  (void)robo;
  ASSERT_EQ(Baue(), 1);
  EXPECT_EQ(std::strlen(R().Name), static_cast<std::size_t>(RobotnameLaenge - 1));
  EXPECT_EQ(std::strlen(R().Befehlsname[0]), static_cast<std::size_t>(BefehlsnameLaenge - 1));
}

// Kinematics classification on measured scenes: table of layouts.
struct Fall {
  const char* name;
  int achsen;
  // Each target holds the axis direction and then the place of the joint. Only the first achsen
  // entries are built; the rest stay zero.
  Gelenkziel ziele[6];
  int translatorisch;  // axis index that is translational, -1 none
  std::int32_t typ;
  int maske;
  bool loesbar = true;  // the inverse kinematics solves its poses
};

TEST_F(Aufbau, KinematikNachMusternDerAchsen) {
  Gelenkziel sechs[6], sechsN[6];
  Sechsachsziele(sechs);
  Sechsachsziele(sechsN, -1);
  sechsN[0].y[1] = -1;  // signs N, P, P, N, P, N
  const Gelenkziel senkrecht = {{0, 1, 0}, {0, 0, 0}};
  // The SCARA has four parallel axes along Y, and only the third, made translational below, gives
  // the four-axis type. The two five-axis rows differ just in the sign of their pitch axes: both
  // are classified alike, but only the one along -Z is solved. The six-axis rows show that the
  // signs of the directions choose between the two six-axis types. Three axes match no pattern and
  // give type 0.
  const Fall faelle[] = {
      {"SCARA",
       4,
       {senkrecht, {{0, 1, 0}, {350, 0, 0}}, {{0, 1, 0}, {600, 0, 0}}, {{0, 1, 0}, {600, -30, 0}}},
       2,
       Kinematik4Achsen,
       7},
      {"Fuenf",
       5,
       {{{0, 1, 0}, {0, 100, 0}},
        {{0, 0, 1}, {0, 400, 0}},
        {{0, 0, 1}, {500, 400, 0}},
        {{0, 0, 1}, {950, 400, 0}},
        {{1, 0, 0}, {1000, 400, 0}}},
       -1,
       Kinematik5Achsen,
       7,
       false},  // the five-axis inverse takes its pitch axes along -Z
      {"FuenfMinusZ",
       5,
       {{{0, 1, 0}, {0, 100, 0}},
        {{0, 0, -1}, {0, 400, 0}},
        {{0, 0, -1}, {500, 400, 0}},
        {{0, 0, -1}, {950, 400, 0}},
        {{1, 0, 0}, {1000, 400, 0}}},
       -1,
       Kinematik5Achsen,
       7},
      {"SechsP", 6, {sechs[0], sechs[1], sechs[2], sechs[3], sechs[4], sechs[5]}, -1, Kinematik6Achsen, 7},
      {"SechsN", 6, {sechsN[0], sechsN[1], sechsN[2], sechsN[3], sechsN[4], sechsN[5]}, -1, Kinematik6AchsenB, 7},
      {"Unbekannt", 3, {senkrecht, senkrecht, senkrecht}, -1, 0, 1},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    // Each row gets reset globals and a scene of its own, so robots of the row before are not
    // counted. The reset also clears the station count, which is why it is set again.
    ResetGlobals();
    Anwendungsdaten.Stationsanzahl = 1;
    Szene s;
    BaueRoboter(s, f.ziele, f.achsen);
    if (f.translatorisch >= 0) {
      // The foot is component 1 and the joints follow from index 2, so axis 2 of the SCARA is
      // entry 4. The category has to be changed before the assembly reads it.
      Komponentendaten& k = s.St().Komponentenliste[2 + f.translatorisch];
      k.Eigenschaften[0].Kategorie = KategorieTranslation;
    }
    ASSERT_EQ(Roboteraufbau::ErmittleRoboter(Robotertabelle[0].Roboter, 0, &s.Beziehungen()), 1);
    EXPECT_EQ(R().Achsanzahl, f.achsen);
    EXPECT_EQ(R().Kinematiktyp, f.typ);
    EXPECT_EQ(R().Koordinatenmaske, f.maske);
    EXPECT_EQ(R().Sockelelement, KomponentenVerweis(1));
    // A reach envelope slot exists exactly when the kinematics were recognised.
    EXPECT_EQ(Huellkurvenplatz(0, 0) != nullptr, f.typ != 0);
    if (f.typ == 0 || !f.loesbar) continue;
    // However the joints were turned about their axes, the measured frames
    // carry the kinematics: a pose solves back to its tool centre point.
    Roboterdaten& r = R();
    // Degrees for the rotary axes; for the SCARA the third value is its stroke of -40.
    const float pose[6] = {12, 20, f.translatorisch == 2 ? -40.0f : 25.0f, 15, 30, 10};
    float rad[8] = {}, pos[3], ori[3];
    // The factor is applied to the stroke too. The way back below does the same, so both calls of
    // the direct kinematics get their values in one scale.
    for (int i = 0; i < f.achsen; ++i) rad[i] = static_cast<float>(pose[i] * GradZuRad);
    DirekteKinematik(r, rad, pos, ori, 1);
    float w[8] = {};
    // Returns 1 when the point was solved; w then holds degrees, which are converted again before
    // the check.
    ASSERT_EQ(InverseKinematik(r, pos[0], pos[1], pos[2], w), 1);
    float zurueck[8] = {}, pos2[3], ori2[3];
    for (int i = 0; i < f.achsen; ++i) zurueck[i] = static_cast<float>(w[i] * GradZuRad);
    DirekteKinematik(r, zurueck, pos2, ori2, 0);
    // The positions are compared and not the joint values, because different joint settings can
    // reach the same point. The tolerance takes up the float rounding of both directions.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(pos2[i], pos[i], 0.05) << i;
  }
}

TEST_F(Aufbau, AchsenInKettenfolgeVomFuss) {
  Gelenkziel z[6];
  Sechsachsziele(z);
  // The joints are created in a scrambled order. Sorted along the mounting chain they must come
  // out as J1 to J6 again, and the six-axis pattern only matches in that order.
  const int reihenfolge[6] = {3, 5, 0, 2, 4, 1};
  BaueRoboter(sz, z, 6, "Robo", reihenfolge);
  ASSERT_EQ(Baue(&sz.Beziehungen()), 1);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(std::string(R().Achsname[i]), "J" + std::to_string(i + 1));
  EXPECT_EQ(R().Kinematiktyp, Kinematik6Achsen);
  // The measured origins are relative to the foot.
  EXPECT_NEAR(R().Achsursprung[1][0], 150, 1e-3);
  EXPECT_NEAR(R().Achsursprung[1][1], 400, 1e-3);
}

TEST_F(Aufbau, UnterbrocheneKetteBehaeltFundfolge) {
  const Elementverweis robo = sz.Komponente("R", KeinVerweis, KeinVerweis);
  const Elementverweis a = sz.Komponente("A", robo, KeinVerweis, {Servo(KategorieRotation, 128, -1, 1)});
  sz.Komponente("B", robo, a, {Servo(KategorieRotation, 128, -1, 1)});
  // With A's base moved to component 7, the sort along the chain has no first joint to start from.
  // The axes then stay in the order in which they were found, A before B.
  sz.K(a).Basis = KomponentenVerweis(7);  // nothing is mounted on the foot
  ASSERT_EQ(Baue(), 1);
  EXPECT_STREQ(R().Achsname[0], "A");
  EXPECT_STREQ(R().Achsname[1], "B");
}

TEST_F(Aufbau, NeunteAchseMeldetUndKlassifiziert) {
  const Elementverweis robo = sz.Komponente("R", KeinVerweis, KeinVerweis);
  // One joint more than a robot can hold. The first eight are kept, one message is shown, and the
  // assembly goes on to the classification.
  for (int i = 0; i < 9; ++i) sz.Koerper("A", robo, robo, {Servo(KategorieRotation, 128, -1, 1)});
  ASSERT_EQ(Baue(), 1);
  EXPECT_EQ(R().Achsanzahl, 8);
  ASSERT_EQ(boxen.Count(), 1u);
  EXPECT_EQ(boxen.Last().text, "Maximal 8 Achsen möglich !");
  EXPECT_EQ(boxen.Last().caption, "Simulation Korvanta");
  EXPECT_EQ(R().Koordinatenmaske, 1);  // classified
}

TEST_F(Aufbau, NeunterRoboterMeldet) {
  for (int i = 0; i < 9; ++i) {
    const Elementverweis robo = sz.Komponente("R", KeinVerweis, KeinVerweis);
    sz.Komponente("A", robo, robo, {Servo(KategorieRotation, 128, -1, 1)});
  }
  EXPECT_EQ(Baue(), 8);
  // More messages may follow the first, so at least one is required and the text is checked on the
  // first call.
  ASSERT_GE(boxen.Count(), 1u);
  EXPECT_EQ(boxen.Calls()[0].text, "Maximal 8 Roboter möglich !");
  EXPECT_EQ(R(7).Roboterindex, 7);  // the component pass classifies
}

TEST_F(Aufbau, NeuaufbauBehaeltEinstellungenJedesPlatzes) {
  Gelenkziel z[6];
  Sechsachsziele(z);
  BaueRoboter(sz, z, 6, "Eins");
  BaueRoboter(sz, z, 6, "Zwei");
  ASSERT_EQ(Baue(&sz.Beziehungen()), 2);
  // The settings are changed in different slots, so values lost or swapped between the robots by
  // the second assembly would be noticed.
  R(1).HomePos[2] = 33;
  R(1).AnzahlTeachpunkte = 2;
  R(1).TypDigiOut = 2;
  R(0).Werkzeug = 3;
  R(1).Befehlszustand[0] = 0;
  ASSERT_EQ(Baue(&sz.Beziehungen()), 2);
  EXPECT_STREQ(R(0).Name, "Eins");
  EXPECT_STREQ(R(1).Name, "Zwei");
  EXPECT_FLOAT_EQ(R(1).HomePos[2], 33);
  EXPECT_EQ(R(1).AnzahlTeachpunkte, 2);
  EXPECT_EQ(R(1).TypDigiOut, 2);
  EXPECT_EQ(R(0).Werkzeug, 3);
}

// From K the climb goes through B to A, and from B straight to A. A body without a parent is its
// own main element, and an empty reference comes back unchanged.
TEST_F(Aufbau, HauptelementKlettertBisZurAeusserstenKomponente) {
  const Elementverweis a = sz.Komponente("A", KeinVerweis, KeinVerweis);
  const Elementverweis b = sz.Komponente("B", a, a);
  const Elementverweis k = sz.Koerper("K", b, b);
  const Elementverweis frei = sz.Koerper("F", KeinVerweis, KeinVerweis);
  EXPECT_EQ(Roboteraufbau::ErmittleHauptelement(0, k), a);
  EXPECT_EQ(Roboteraufbau::ErmittleHauptelement(0, b), a);
  EXPECT_EQ(Roboteraufbau::ErmittleHauptelement(0, frei), frei);
  EXPECT_EQ(Roboteraufbau::ErmittleHauptelement(0, KeinVerweis), KeinVerweis);
}

// The movement lines a loaded robot gets, read back through the line codec:
// the seven lines, five of them the tools' values; freed, nothing is found.
TEST(Parameterlisten, SiebenBewegungszeilenTragenDieWerkzeugeUndSindNachDemFreigebenFort) {
  auto r = std::make_unique<Roboterdaten>();
  // Each value names its place: tool 3, value 2 is 32.25. A quarter is exact in binary, so the
  // text shows no rounding digits.
  for (int j = 0; j < 6; ++j)
    for (int v = 0; v < 6; ++v) r->Tool[j][v] = static_cast<float>(j * 10 + v) + 0.25f;
  // The lists are set up before the lines are built into them.
  projekt::InitRoboterListen(*r);
  projekt::BaueBewegungsparameter(*r, projekt::StandardMEJAR, projekt::StandardMEPAR);
  // MEJAR and MEPAR plus one line for each of the first five tools.
  ASSERT_EQ(r->Bewegungsparameter.Anzahl, 7);
  struct Fall {
    const char* name;
    const char* werte;
    const char* text;
  };
  const Fall faelle[] = {
      {"MEXTL", "0.25#1.25#2.25#3.25#4.25#5.25#", "Standardwerkzeugkoordinaten"},
      {"MEXTL1", "10.25#11.25#12.25#13.25#14.25#15.25#", "Werkzeugkoordinaten 1"},
      {"MEXTL2", "20.25#21.25#22.25#23.25#24.25#25.25#", "Werkzeugkoordinaten 2"},
      {"MEXTL3", "30.25#31.25#32.25#33.25#34.25#35.25#", "Werkzeugkoordinaten 3"},
      {"MEXTL4", "40.25#41.25#42.25#43.25#44.25#45.25#", "Werkzeugkoordinaten 4"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    // One packed line comes back, and the readers below each take one field out of it. In the
    // value field a # follows each number, the last one too.
    const std::string zeile = LeseParameter(*r, f.name);
    EXPECT_EQ(LeseParameterTyp(zeile), "FLOAT_ARRAY");
    EXPECT_EQ(LeseParameterAnzahl(zeile), 6);
    EXPECT_EQ(LeseParameterZugriff(zeile), "WRITE");
    EXPECT_EQ(LeseParameterWerte(zeile), f.werte);
    EXPECT_EQ(LeseParameterText(zeile), f.text);
  }
  EXPECT_EQ(LeseParameterAnzahl(LeseParameter(*r, "MEJAR")), 16);
  EXPECT_EQ(LeseParameterName(LeseParameter(*r, "MEPAR")), "MEPAR");
  EXPECT_EQ(LeseParameter(*r, "MEXTL5"), "ERROR");  // the sixth tool has no line

  projekt::LoescheParameterListen(*r);
  // Freeing empties all five groups, not just the movement lines built here. A lookup afterwards
  // gives the same ERROR text as an unknown name.
  for (const Parametergruppe* g : {&r->Bewegungsparameter, &r->Signalparameter, &r->Betriebsparameter,
                                   &r->Befehlsparameter, &r->Kommunikationsparameter})
    EXPECT_EQ(g->Anzahl, 0);
  for (const char* name : {"MEJAR", "MEPAR", "MEXTL", "MEXTL4"}) EXPECT_EQ(LeseParameter(*r, name), "ERROR") << name;
  // Freeing twice is harmless.
  projekt::LoescheParameterListen(*r);
  EXPECT_EQ(LeseParameter(*r, "MEXTL"), "ERROR");
}

}  // namespace
