// The teach list: teaching, moving to points, editing and deleting.

#include <gtest/gtest.h>

#include "KinematikSupport.h"
#include "platform/services/TestServices.h"
#include "robotops/Teachliste.h"
#include "simulation/RobotMotion.h"

namespace {

// A robot with an empty teach list, kinematics that hand the test values through unchanged, and
// recorded message boxes. The eight axis values are more than the robot's six axes, which shows
// where surplus values are cut.
class Liste : public ::testing::Test {
 protected:
  std::unique_ptr<Roboterdaten> r = Teachroboter(ArtMelfa, "");
  Gleichkinematik k;
  RecordingMessageBoxes boxen;
  ScopedService<IMessageBoxService> nutze{&boxen};
  const float achsen[8] = {1, 2, 3, 4, 5, 6, 7, 8};
};

TEST_F(Liste, NeuerNameUeberspringtVergebene) {
  NeuerPunkt(*r, "P1", {});
  NeuerPunkt(*r, "P3", {});
  // P3 is taken, so the next name is P4; the gap at P2 is not filled.
  EXPECT_EQ(NeuerTeachpunktname(*r), "P4");
  r->FLG1 = 5;
  // -1 means that no row is selected: the point is appended and its index returned.
  const int i = Teache(*r, -1, 0, achsen);
  EXPECT_EQ(i, 2);
  EXPECT_STREQ(r->Teachpunkte[2].Name, "P4");
  EXPECT_STREQ(r->Teachpunkte[2].Beschreibung, "Neuer Teachpunkt");
  EXPECT_EQ(r->Teachpunkte[2].Werte[5], 6.0f);
  EXPECT_EQ(r->Teachpunkte[2].Werte[6], 0.0f);  // the robot has six axes
  // The flags come from the robot's current state, not from the axis values.
  EXPECT_EQ(r->Teachpunkte[2].FLG1, 5);
  // With a row selected, the point is overwritten in place, so the count stays at 3 and the
  // coordinate system becomes the one passed in.
  EXPECT_EQ(Teache(*r, 0, 1, achsen), 0);  // a selected point is taught again
  EXPECT_EQ(r->AnzahlTeachpunkte, 3);
  EXPECT_EQ(r->Teachpunkte[0].Koordinatensystem, 1);
}

TEST_F(Liste, Der513tePunktWirdAbgelehnt) {
  // Fills indexes 0 to 511; the return value is checked on the way so that a refusal does not come
  // early.
  for (int i = 0; i < MaxTeachpunkte; ++i) ASSERT_EQ(Teache(*r, -1, 0, achsen), i);
  EXPECT_EQ(Teache(*r, -1, 0, achsen), -1);
  // The refused point leaves the list as it was.
  EXPECT_EQ(r->AnzahlTeachpunkte, MaxTeachpunkte);
  ASSERT_EQ(boxen.Count(), 1u);
  EXPECT_EQ(boxen.Last().text, "Maximal 512 Teachpunkte möglich !");
  EXPECT_EQ(boxen.Last().caption, "RV-2AJ");
}

TEST_F(Liste, SpaltenUndZeilen) {
  Teachpunkt& t = NeuerPunkt(*r, "P1", {1, 2, 3, 4, 5, 6}, "Ablage");
  t.FLG1 = 7;
  t.FLG2 = 0x1F;
  t.Koordinatensystem = 1;
  // Name and description, six values, two flags and the coordinate system: 2 + 6 + 2 + 1 = 11.
  EXPECT_EQ(Spaltentitel(*r, 0).size(), 11u);
  EXPECT_EQ(Spaltentitel(*r, 0)[2], "Achse 1");
  EXPECT_EQ(Spaltentitel(*r, 2)[2], "XT");
  // Values have two decimals, FLG1 two hex digits and FLG2 eight, so 0x1F becomes 0x0000001F.
  EXPECT_EQ(Zeilentexte(*r, 0, 0, k), (std::vector<std::string>{"P1", "Ablage", "1.00", "2.00", "3.00", "4.00", "5.00",
                                                                "6.00", "0x07", "0x0000001F", "XYZ"}));
  EXPECT_EQ(Zeilentexte(*r, 0, 1, k)[4], "3.00");
  // This robot has no values to show in system 3, so the cells stay empty.
  EXPECT_EQ(Zeilentexte(*r, 0, 3, k)[2], "");
  // Bit 0 alone leaves just the joint system to choose from.
  r->Koordinatenmaske = 1;
  ASSERT_EQ(Koordinatenauswahl(*r).size(), 1u);
  EXPECT_EQ(Koordinatenauswahl(*r)[0].second, "Joint");
}

TEST_F(Liste, LinearPostetGeradeUndLiestSichZurueck) {
  NeuerPunkt(*r, "P1", {10, 20, 30});
  float ziel[8];
  ASSERT_TRUE(Anfahren(*r, 0, InterpolationLinear, -1, achsen, ziel, k));
  EXPECT_EQ(r->Bewegungsart, BewegungLinear);
  // The order holds the index of the target point; -1 stands for no order, as the next test shows.
  EXPECT_EQ(r->Fahrauftrag, 0);
  EXPECT_NEAR(r->ZielPose[1], 20.0f, 1e-4);
  // The start pose is worked out from the axis values passed in, whose first one is 1.
  EXPECT_NEAR(r->StartPose[0], 1.0f, 1e-4);
  EXPECT_EQ(InterpolationVon(r->Bewegungsart), InterpolationLinear);
  EXPECT_EQ(InterpolationVon(BewegungGelenk), InterpolationPtp);
  // An unknown kind of motion reads as "ohne" instead of failing.
  EXPECT_EQ(InterpolationVon(7), InterpolationOhne);
}

TEST_F(Liste, AnfahrenOhneUndZirkular) {
  NeuerPunkt(*r, "P1", {10, 0, 0});
  NeuerPunkt(*r, "P2", {0, 10, 0});
  float ziel[8];
  EXPECT_TRUE(Anfahren(*r, 1, 9, -1, achsen, ziel, k));  // any other kind counts as "ohne"
  EXPECT_EQ(r->Fahrauftrag, -1);
  // Without interpolation nothing is posted; the caller gets the joint values of the point in
  // ziel.
  EXPECT_EQ(ziel[1], 10.0f);
  // A circle needs an auxiliary point that differs from the target: -1 and the target's own index
  // are both refused, and no order is left behind.
  EXPECT_FALSE(Anfahren(*r, 1, InterpolationZirkular, -1, achsen, ziel, k));
  EXPECT_FALSE(Anfahren(*r, 1, InterpolationZirkular, 1, achsen, ziel, k));
  EXPECT_EQ(r->Fahrauftrag, -1);
  const float start[8] = {0, 0, 0};
  EXPECT_TRUE(Anfahren(*r, 1, InterpolationZirkular, 0, start, ziel, k));
  EXPECT_EQ(r->Bewegungsart, BewegungKreis);
  EXPECT_EQ(r->Fahrauftrag, 1);
  // Start (0,0,0), auxiliary point (10,0,0) and target (0,10,0) form a right angle at the start,
  // so the far side is the diameter: sqrt(200) / 2 = 7.071.
  EXPECT_NEAR(r->Kreisradius, 7.071f, 1e-3);
}

TEST_F(Liste, EditierenPrueft) {
  NeuerPunkt(*r, "P1", {1, 2, 3, 4, 5, 6});
  NeuerPunkt(*r, "P2", {});
  Teacheingabe e = Editvorlage(*r, 0, 0, k);
  EXPECT_EQ(e.felder, 6);
  EXPECT_EQ(e.werte[0], "1.00");
  struct Fall {
    const char* name;
    const char* wert;
    bool ok;
  };
  // In turn: a name another point has, a name of 16 characters where 15 fit, a value beyond the
  // limit of 170, and text that is no number. The last value lies above 170 too, but within the
  // tolerance. As it alone is accepted, the point is named Q1 afterwards.
  for (const Fall f : {Fall{"P2", "1", false}, Fall{"P1234567890ABCDE", "1", false}, Fall{"Q1", "170.002", false},
                       Fall{"Q1", "abc", false}, Fall{"Q1", "170.0005", true}}) {
    Teacheingabe x = e;
    x.name = f.name;
    x.werte[0] = f.wert;
    EXPECT_EQ(UebernimmEingabe(*r, 0, 0, x, k), f.ok) << f.name << " " << f.wert;
  }
  EXPECT_STREQ(r->Teachpunkte[0].Name, "Q1");
  EXPECT_NEAR(r->Teachpunkte[0].Werte[0], 170.0005f, 1e-4);
  Teacheingabe lang = e;
  // One character more than the 63 a description holds.
  lang.beschreibung = std::string(64, 'b');
  EXPECT_FALSE(UebernimmEingabe(*r, 0, 0, lang, k));
}

TEST_F(Liste, EditierenOhneWertfelderBehaeltWerte) {
  NeuerPunkt(*r, "P1", {1, 2, 3, 4, 5, 6});
  Teacheingabe e = Editvorlage(*r, 0, 3, k);
  // Without value fields, saving changes the name and must not overwrite the stored values with
  // zeros.
  EXPECT_EQ(e.felder, 0);
  e.name = "P9";
  ASSERT_TRUE(UebernimmEingabe(*r, 0, 3, e, k));
  EXPECT_STREQ(r->Teachpunkte[0].Name, "P9");
  EXPECT_EQ(r->Teachpunkte[0].Werte[2], 3.0f);
  e = Editvorlage(*r, 0, 1, k);
  // The conversion back to joint values fails, so the whole input is refused.
  e.werte[0] = "9500";  // out of reach
  EXPECT_FALSE(UebernimmEingabe(*r, 0, 1, e, k));
  e.werte[0] = "7";
  ASSERT_TRUE(UebernimmEingabe(*r, 0, 1, e, k));
  EXPECT_NEAR(r->Teachpunkte[0].Werte[0], 7.0f, 1e-4);
  // The untouched fields survive the way through text and back.
  EXPECT_NEAR(r->Teachpunkte[0].Werte[1], 2.0f, 1e-4);
}

TEST_F(Liste, Loeschen) {
  NeuerPunkt(*r, "P1", {});
  NeuerPunkt(*r, "P2", {});
  NeuerPunkt(*r, "P3", {});
  // The return value is the row to select next: the same index if a point has moved up into it,
  // the new last row otherwise, and -1 once the list is empty.
  EXPECT_EQ(LoescheTeachpunkt(*r, 2), 1);  // the new last row
  EXPECT_EQ(LoescheTeachpunkt(*r, 0), 0);
  EXPECT_STREQ(r->Teachpunkte[0].Name, "P2");
  EXPECT_EQ(LoescheTeachpunkt(*r, 0), -1);
  EXPECT_EQ(r->AnzahlTeachpunkte, 0);
}

}  // namespace
