#include <gtest/gtest.h>

#include <cmath>

#include "LeistenSupport.h"
#include "model/WorldTransform.h"
#include "simwindow/Lageuebertragung.h"

using namespace leisten;

namespace {

// Bodies and components share the type Elementverweis: a body is given by its plain index, a
// component by the value of KomponentenVerweis.
const Elementverweis C0 = KomponentenVerweis(0);

class LageuebertragungTest : public ::testing::Test {
 protected:
  // Also called directly by the tests that loop over cases. Resetting the globals first makes
  // every call end in the same station, whatever the previous case changed.
  void SetUp() override {
    ResetGlobals();
    BaueStation(6, 2);
    // Without this flag the fields stay empty and disabled, so nearly every test depends on it.
    Anwendungsdaten.Zustandsflags[Zustand::SimulationEditieren] = 1;
    // K0 alone on the world; K1 and K2 form C0; K3 is mounted on K0.
    Setze(K(0).Position, 10, 20, 30);
    Setze(K(0).Drehung, 0, 45, 0);
    Mitglieder(0, {1, 2});
    Setze(C(0).Position, 100, 0, -50);
    Setze(C(0).Drehung, 10, 0, 90);
    K(3).Basis = 0;
  }
  void TearDown() override { ResetGlobals(); }

  // Marks and picks one body. Clearing felderGeladen is what makes the next Schritt treat it as a
  // new selection; gedaechtnis is left as it is.
  void Waehle(Elementverweis koerper) {
    ansicht.markiert = {koerper};
    ansicht.gewaehlt = koerper;
    ansicht.felderGeladen = false;
  }
  std::optional<std::string> Schritt() { return UebertrageLage(ansicht, felder, gedaechtnis); }
  // Changes the text only. The model sees it at the next Schritt.
  void Tippe(int feld, const std::string& text) { felder.Text[feld] = text; }
  bool AlleLeer() const {
    for (int i = 0; i < 6; ++i)
      if (!felder.Text[i].empty() || felder.Aktiv[i]) return false;
    return true;
  }

  Ansichtsattrappe ansicht;
  Lagefelder felder;
  // Carried from step to step. A loop that kept it would let one case influence the next.
  Lagegedaechtnis gedaechtnis;
};

TEST_F(LageuebertragungTest, ASingleBodyIsLoadedWithTwoDecimalsOnce) {
  Waehle(0);
  EXPECT_EQ(Schritt(), "Auswahl: K0");
  const char* erwartet[6] = {"10.00", "20.00", "30.00", "0.00", "45.00", "0.00"};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(felder.Text[i], erwartet[i]);
    EXPECT_TRUE(felder.Aktiv[i]);
  }
  EXPECT_TRUE(ansicht.felderGeladen);
  // Loading the fields makes the view transform its selection, and this happens on the loading
  // step only.
  EXPECT_EQ(ansicht.protokoll, std::vector<std::string>{"transformiere auswahl"});
  // The next update finds the fields as loaded: nothing changes.
  ansicht.protokoll.clear();
  EXPECT_EQ(Schritt(), "Auswahl: K0");
  EXPECT_TRUE(ansicht.protokoll.empty());
}

// Every case that leaves the fields empty and disabled.
TEST_F(LageuebertragungTest, FieldsStayEmptyAndDisabled) {
  struct Fall {
    const char* name;
    // A plain function pointer takes lambdas without captures, so a case can change the view it is
    // given or the globals, but not the fixture.
    void (*vorbereiten)(Ansichtsattrappe&);
  };
  const Fall faelle[] = {
      {"nothing marked",
       [](Ansichtsattrappe& a) {
         a.markiert.clear();
         a.gewaehlt = 0;
       }},
      {"no picked body", [](Ansichtsattrappe& a) { a.gewaehlt = KeinVerweis; }},
      {"two separate bodies",
       [](Ansichtsattrappe& a) {
         a.markiert = {0, 3};
       }},
      {"a picked body beyond the station", [](Ansichtsattrappe& a) { a.gewaehlt = 99; }},
      {"part of a component marked",
       [](Ansichtsattrappe& a) {
         // One body is marked while the component resolves to two, so the selection is neither a
         // single free-standing body nor a whole component.
         a.markiert = {1};
         a.gewaehlt = 1;
         a.aufgeloest = C0;
         a.aufgeloestZahl = 2;
       }},
      {"tool tips on", [](Ansichtsattrappe& a) { a.tooltips = true; }},
      {"edit mode off", [](Ansichtsattrappe&) { Anwendungsdaten.Zustandsflags[Zustand::SimulationEditieren] = 0; }},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    SetUp();
    ansicht = Ansichtsattrappe{};
    gedaechtnis = Lagegedaechtnis{};
    Waehle(0);
    // Text left from before must be wiped, not merely left unloaded; with an empty field the check
    // below could not tell the difference.
    Tippe(0, "stale");
    f.vorbereiten(ansicht);
    EXPECT_EQ(Schritt(), "Auswahl: Kein Körper ausgewählt !");
    EXPECT_TRUE(AlleLeer());
    EXPECT_FALSE(ansicht.felderGeladen);
  }
}

TEST_F(LageuebertragungTest, AWholeComponentShowsTheComponentsPose) {
  // Two marked bodies match the resolved count of two, which makes this the whole component. The
  // pose shown is that of C0, not of the picked K2.
  ansicht.markiert = {1, 2};
  ansicht.gewaehlt = 2;
  ansicht.aufgeloest = C0;
  ansicht.aufgeloestZahl = 2;
  EXPECT_EQ(Schritt(), "Auswahl: C0");
  EXPECT_EQ(felder.Text[0], "100.00");
  EXPECT_EQ(felder.Text[2], "-50.00");
  EXPECT_EQ(felder.Text[3], "10.00");
  EXPECT_EQ(felder.Text[5], "90.00");
}

TEST_F(LageuebertragungTest, MarkingPartsAtDepthZeroEditsTheMemberBody) {
  Setze(K(1).Position, 1, 2, 3);
  Waehle(1);
  ansicht.teileMarkieren = true;
  ansicht.markiertiefe = 0;
  ansicht.aufgeloest = C0;  // must not be asked
  // One marked body would match this count, so asking the view would give "C0" and 100.00 instead
  // of K1 and its own 1.00.
  ansicht.aufgeloestZahl = 1;
  EXPECT_EQ(Schritt(), "Auswahl: K1");
  EXPECT_EQ(felder.Text[0], "1.00");
}

TEST_F(LageuebertragungTest, TypedValuesGoIntoPoseAndStartPose) {
  Waehle(0);
  Schritt();
  ansicht.protokoll.clear();
  Tippe(0, "12,5");  // a decimal comma while typing
  // Angles lose full turns but keep their sign: 400 becomes 40, -400 becomes -40, and -30 stays
  // -30 instead of turning into 330.
  Tippe(3, "400");
  Tippe(5, "-30");
  Tippe(4, "-400");
  EXPECT_EQ(Schritt(), "Auswahl: K0");
  EXPECT_FLOAT_EQ(K(0).Position[0], 12.5f);
  EXPECT_FLOAT_EQ(K(0).Drehung[0], 40.0f);
  EXPECT_FLOAT_EQ(K(0).Drehung[1], -40.0f);
  EXPECT_FLOAT_EQ(K(0).Drehung[2], -30.0f);
  EXPECT_FLOAT_EQ(K(0).Position[1], 20.0f);
  // Startlage holds the position in its first three values and the rotation in the last three.
  // Fields that were not edited are expected there too, such as 20 and 30.
  const float start[6] = {12.5f, 20, 30, 40, -40, -30};
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(K(0).Startlage[i], start[i]) << i;
  EXPECT_EQ(ansicht.protokoll, (std::vector<std::string>{"koerper 0", "assoziierte 0", "ausdehnung 0"}));
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert], 1);
}

// While a field's text is not a whole number, the field is not applied:
// the element keeps its value for it.
TEST_F(LageuebertragungTest, OnlyWholeNumbersAreApplied) {
  const struct {
    const char* text;
    bool angewendet;
    float wert;
  } faelle[] = {
      {"", false, 0},       {"-", false, 0},         {".", false, 0},         {"-.", false, 0},
      {"1-2", false, 0},    {"abc", false, 0},       {"5x", false, 0},        {"1e3", false, 0},
      {"7", true, 7},       {"-7.25", true, -7.25f}, {" 8 ", true, 8},        {"0", true, 0},
      {"-0.5", true, -0.5}, {"3,75", true, 3.75f},   {"12.50 ", true, 12.5f}, {".5", true, 0.5f},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(std::string("text '") + f.text + "'");
    SetUp();
    ansicht = Ansichtsattrappe{};
    gedaechtnis = Lagegedaechtnis{};
    Waehle(0);
    // felder is not renewed per case. This step reloads it, because Waehle has cleared
    // felderGeladen, and field 1 then starts from 20.00.
    Schritt();
    Tippe(1, f.text);
    Schritt();
    EXPECT_FLOAT_EQ(K(0).Position[1], f.angewendet ? f.wert : 20.0f);
    // FeldZahl must give the same verdict as the whole step: a value exactly for those texts that
    // are applied.
    EXPECT_EQ(FeldZahl(f.text).has_value(), f.angewendet);
  }
}

TEST_F(LageuebertragungTest, SelectingNeverRoundsThePose) {
  Setze(K(0).Position, 12.345f, -0.004f, 7.0f);
  Setze(K(0).Drehung, 33.333f, 0, 0);
  Waehle(0);
  Schritt();
  EXPECT_EQ(felder.Text[0], "12.35");
  // Idle updates and a field that merely lost the focus leave the pose alone.
  Schritt();
  // The text differs from the loaded "12.35" but the number does not. Applying it would replace
  // 12.345 by the rounded 12.35.
  Tippe(0, "12.35 ");
  Schritt();
  EXPECT_FLOAT_EQ(K(0).Position[0], 12.345f);
  EXPECT_FLOAT_EQ(K(0).Position[1], -0.004f);
  EXPECT_FLOAT_EQ(K(0).Drehung[0], 33.333f);
}

TEST_F(LageuebertragungTest, TypingBackTheLoadedNumberAppliesIt) {
  Waehle(0);
  Schritt();
  Tippe(0, "11");
  Schritt();
  EXPECT_FLOAT_EQ(K(0).Position[0], 11.0f);
  // This equals the number first loaded, while the pose is at 11 by now. Comparing with the first
  // load alone would take it for unchanged and lose the edit.
  Tippe(0, "10.00");
  Schritt();
  EXPECT_FLOAT_EQ(K(0).Position[0], 10.0f);
}

TEST_F(LageuebertragungTest, AComponentEditRebuildsItsBodiesAndWhatIsMountedOnIt) {
  ansicht.markiert = {1, 2};
  ansicht.gewaehlt = 1;
  ansicht.aufgeloest = C0;
  ansicht.aufgeloestZahl = 2;
  Schritt();
  ansicht.protokoll.clear();
  Tippe(1, "5");
  Schritt();
  EXPECT_FLOAT_EQ(C(0).Position[1], 5.0f);
  EXPECT_FLOAT_EQ(C(0).Startlage[1], 5.0f);
  // The edit belongs to the component's own pose; the members' poses are not rewritten, only their
  // bodies are transformed again.
  EXPECT_FLOAT_EQ(K(1).Position[1], 0.0f);
  const std::string c0 = std::to_string(C0);
  EXPECT_EQ(ansicht.protokoll, (std::vector<std::string>{"koerper 1", "koerper 2", "assoziierte " + c0,
                                                         "arbeitsraeume " + c0, "ausdehnung " + c0}));
}

TEST_F(LageuebertragungTest, AFreeElementSnapsBackOnceWhenItBecomesTheSelection) {
  Koerperdaten& k = K(4);
  k.Flags = FlagFrei;
  k.Basis = 0;
  // The start pose is the target of the snap. It differs from the current position in all three
  // axes, and the base and Versatz must be dropped as well.
  Setze(k.Startlage, 1, 2, 3);
  Setze(k.Startlage + 3, 0, 90, 0);
  Setze(k.Position, 50, 60, 70);
  Setze(k.Versatz, 5, 0, 0);
  Waehle(4);
  Anwendungsdaten.Zustandsflags[Zustand::Laeuft] = 1;
  EXPECT_EQ(Schritt(), "Auswahl: K4");
  EXPECT_FLOAT_EQ(k.Position[0], 1.0f);
  EXPECT_FLOAT_EQ(k.Drehung[1], 90.0f);
  EXPECT_EQ(k.Basis, KeinVerweis);
  EXPECT_FLOAT_EQ(k.Versatz[0], 0.0f);
  // The simulation carries it on; later updates leave it where it went.
  Setze(k.Position, 1, -40, 3);
  k.Basis = 3;
  Schritt();
  Schritt();
  EXPECT_FLOAT_EQ(k.Position[1], -40.0f);
  EXPECT_EQ(k.Basis, 3);
  // Selected anew (the view clears its flag): it snaps back again.
  ansicht.felderGeladen = false;
  Schritt();
  EXPECT_FLOAT_EQ(k.Position[1], 2.0f);
  EXPECT_EQ(k.Basis, KeinVerweis);
}

TEST_F(LageuebertragungTest, AFreeElementSnapsOnceAlsoWhileTheFieldsStayEmpty) {
  // With editing off no fields are loaded and felderGeladen stays false, so that flag alone cannot
  // tell that the snap has already happened.
  Anwendungsdaten.Zustandsflags[Zustand::SimulationEditieren] = 0;
  Koerperdaten& k = K(4);
  k.Flags = FlagFrei;
  Setze(k.Position, 50, 60, 70);
  Waehle(4);
  Schritt();
  // Startlage was never set here, so the body returns to the origin.
  EXPECT_FLOAT_EQ(k.Position[0], 0.0f);
  Setze(k.Position, 50, 60, 70);
  for (int i = 0; i < 3; ++i) Schritt();
  EXPECT_FLOAT_EQ(k.Position[0], 50.0f);
  // Another element, then this one again: selected anew.
  Waehle(0);
  Schritt();
  Waehle(4);
  Schritt();
  EXPECT_FLOAT_EQ(k.Position[0], 0.0f);
}

// World matrix of an element of station 0 with its motion included. Versatz and Eigendrehung have
// to count here, or the pose before and after the fold could not be compared.
D3DXMATRIX Welt(Elementverweis e) {
  Elementlage lage;
  EXPECT_TRUE(LageVon(0, e, lage));
  D3DXMATRIX w;
  BerechneWeltmatrix(0, lage, e, MitBewegung, w);
  return w;
}

// The 3x3 rotation part must agree to 1e-5. The translation row gets 2e-3, since its values are
// tens of units large and carry a larger float error.
void ErwarteGleich(const D3DXMATRIX& a, const D3DXMATRIX& b) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(a.m[i][j], b.m[i][j], j < 3 && i < 3 ? 1e-5 : 2e-3) << i << "," << j;
}

TEST_F(LageuebertragungTest, TheLocalOffsetIsFoldedIntoThePoseKeepingTheWorldPose) {
  const struct {
    float position[3], drehung[3], drehpunkt[3], versatz[3], eigendrehung[3];
  } faelle[] = {
      {{5, 0, 0}, {0, 0, 0}, {0, 0, 0}, {10, 0, 0}, {0, 0, 0}},
      {{5, 6, 7}, {0, 30, 0}, {0, 0, 0}, {1, 2, 3}, {0, 0, 0}},
      {{5, 6, 7}, {10, 20, 30}, {4, 0, -2}, {1, 2, 3}, {-15, 40, 70}},
      {{-50, 0, 20}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 90, 0}},  // gimbal
      {{0, 0, 0}, {170, -60, 5}, {1, 1, 1}, {0, 0, 0}, {30, 0, 0}},
  };
  for (const auto& f : faelle) {
    SetUp();
    ansicht = Ansichtsattrappe{};
    gedaechtnis = Lagegedaechtnis{};
    Koerperdaten& k = K(3);  // on K0, which is turned
    std::copy(f.position, f.position + 3, k.Position);
    std::copy(f.drehung, f.drehung + 3, k.Drehung);
    std::copy(f.drehpunkt, f.drehpunkt + 3, k.Drehpunkt);
    std::copy(f.versatz, f.versatz + 3, k.Versatz);
    std::copy(f.eigendrehung, f.eigendrehung + 3, k.Eigendrehung);
    // Must be taken before Schritt, which rewrites the pose.
    const D3DXMATRIX vorher = Welt(3);
    Waehle(3);
    Schritt();
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(k.Versatz[i], 0.0f);
      EXPECT_EQ(k.Eigendrehung[i], 0.0f);
    }
    // Unlike a free element that snaps back, a folded one keeps its base.
    EXPECT_EQ(k.Basis, 0);
    ErwarteGleich(Welt(3), vorher);
  }
}

TEST_F(LageuebertragungTest, TheFoldHappensOncePerSelection) {
  Koerperdaten& k = K(3);
  Setze(k.Versatz, 10, 0, 0);
  Waehle(3);
  Schritt();
  EXPECT_FLOAT_EQ(k.Position[0], 10.0f);
  // The first step moved 10 from Versatz into the position. A second fold would give 13 and a
  // cleared Versatz.
  Setze(k.Versatz, 3, 0, 0);
  Schritt();
  EXPECT_FLOAT_EQ(k.Versatz[0], 3.0f);
  EXPECT_FLOAT_EQ(k.Position[0], 10.0f);
}

TEST_F(LageuebertragungTest, AnElementMovedByTheSimulationLeavesFieldsAndPaneAlone) {
  Koerperdaten& k = K(3);
  k.Simulationsbewegt = 1;
  Setze(k.Versatz, 0, 25, 0);
  Waehle(3);
  Tippe(0, "old");
  // No value means that the selection text is to stay as it is, which differs from the "nothing
  // selected" text. The fields are neither filled nor cleared.
  EXPECT_EQ(Schritt(), std::nullopt);
  EXPECT_EQ(felder.Text[0], "old");
  // Its axis travel stays.
  EXPECT_FLOAT_EQ(k.Versatz[1], 25.0f);
  EXPECT_FLOAT_EQ(k.Position[1], 0.0f);
  EXPECT_FALSE(ansicht.felderGeladen);
}

}  // namespace
