// Reset, pile building, pause, process images, producers and clones.
#include <gmock/gmock.h>

#include "ShellTestSupport.h"
#include "app/SimulationReset.h"
#include "platform/services/TestServices.h"

namespace {

// Runs the simulation reset on one open station and checks what it leaves in the global tables.
// SetUp clears those tables before it opens station 0, so no test sees the state of the one
// before. FreierKoerper adds a body record and its bounding box together, which keeps the box
// index equal to the body index. A test then calls the reset or one of its helpers and reads the
// result from Stationstabelle[0] and from the counters of the test view.
struct Reset : testing::Test {
  void SetUp() override {
    ResetGlobals();
    Anwendungsdaten.Projektname = "Demo";
    Anwendungsdaten.Stationsanzahl = 1;
    Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen] = 1;
    // Fails hard, because a fatal failure in SetUp keeps the test body from running on a station
    // without its scene fields.
    ASSERT_EQ(LegeSzenenfelderAn(0), 0);
  }
  // A free box of 100 mm edge with its centre at (x, y, z).
  void FreierKoerper(float x, float y, float z, float h = 100.0f) {
    Stationsdaten& st = Stationstabelle[0];
    // The post-increment takes the old count as the index of the new record, so the first body is
    // index 0. The tests name pile members by this index.
    Koerperdaten& b = st.Koerperliste[st.Koerperanzahl++];
    b.Flags = FlagFrei;
    // Only the height varies; the x and z edges are fixed at 100 mm. With the default h, y = 50
    // spans 0 to 100 and y = 150 spans 100 to 200, so such bodies touch.
    ansicht.boxen.push_back({x - 50, y - h / 2, z - 50, x + 50, y + h / 2, z + 50});
  }
  Stationsdaten& St() { return Stationstabelle[0]; }
  TestAnsicht ansicht{0};
};

// One row of the pile table. An empty stapel expects no pile at all. The name becomes part of the
// test name, so it must be unique and use only letters, digits and underscores.
struct Stapelfall {
  const char* name;
  std::vector<std::vector<float>> orte;  // x, y, z per free body in index order
  std::vector<std::vector<int>> stapel;  // members per pile, bottom first
};

class Stapelbau : public Reset, public testing::WithParamInterface<Stapelfall> {};

TEST_P(Stapelbau, PilesAfterReset) {
  for (const auto& o : GetParam().orte) FreierKoerper(o[0], o[1], o[2]);
  SetzeSimulationZurueck(1);
  const auto& erwartet = GetParam().stapel;
  // Stops here on a wrong count, so the loop does not compare piles that were not built.
  ASSERT_EQ(St().Stapelanzahl, static_cast<int>(erwartet.size()));
  for (std::size_t p = 0; p < erwartet.size(); ++p) {
    const Stapel& s = St().Stapelliste[static_cast<long>(p)];
    // Copies only the members in use; the slots of the fixed array behind Gliederanzahl would
    // spoil the comparison.
    std::vector<int> glieder(s.Glieder, s.Glieder + s.Gliederanzahl);
    EXPECT_EQ(glieder, erwartet[p]) << "pile " << p;
  }
}

// Bodies join when x and z agree to two decimals: 10.001 and 10.004 join although their heights
// are far apart, 10.0 and 10.01 do not. Order follows height, so bodies at 250, 150 and 50 give 2,
// 1, 0. A body alone at its place makes no pile. A pile takes nine members: the tenth body at the
// place ends up in no pile, and it does not stop bodies 10 and 11 from forming one elsewhere.
INSTANTIATE_TEST_SUITE_P(
    Faelle, Stapelbau,
    testing::Values(Stapelfall{"single", {{0, 50, 0}}, {}},
                    Stapelfall{"three_top_first", {{0, 250, 0}, {0, 150, 0}, {0, 50, 0}}, {{2, 1, 0}}},
                    Stapelfall{"rounding_joins", {{10.001f, 50, 5}, {10.004f, 400, 5}}, {{0, 1}}},
                    Stapelfall{"apart_001", {{10.0f, 50, 5}, {10.01f, 150, 5}}, {}},
                    Stapelfall{"ten_at_one_place",
                               {{0, 50, 0},
                                {0, 150, 0},
                                {0, 250, 0},
                                {0, 350, 0},
                                {0, 450, 0},
                                {0, 550, 0},
                                {0, 650, 0},
                                {0, 750, 0},
                                {0, 850, 0},
                                {0, 950, 0}},
                               {{0, 1, 2, 3, 4, 5, 6, 7, 8}}},
                    Stapelfall{"full_pile_other_place",
                               {{0, 50, 0},
                                {0, 150, 0},
                                {0, 250, 0},
                                {0, 350, 0},
                                {0, 450, 0},
                                {0, 550, 0},
                                {0, 650, 0},
                                {0, 750, 0},
                                {0, 850, 0},
                                {0, 950, 0},
                                {500, 50, 0},
                                {500, 150, 0}},
                               {{0, 1, 2, 3, 4, 5, 6, 7, 8}, {10, 11}}},
                    Stapelfall{"two_places_one_single", {{0, 50, 0}, {300, 50, 0}, {0, 150, 0}}, {{0, 2}}}),
    [](const testing::TestParamInfo<Stapelfall>& i) { return std::string(i.param.name); });

// The upper body is added first, so the values below also depend on the sorting by height.
TEST_F(Reset, PileRecordsItsFootprintSpacingAndBottom) {
  FreierKoerper(100, 150, 200);
  FreierKoerper(100, 50, 200);
  SetzeSimulationZurueck(1);
  ASSERT_EQ(St().Stapelanzahl, 1);
  const Stapel& s = St().Stapelliste[0];
  // 2 mm more than the 100 mm the body measures.
  EXPECT_FLOAT_EQ(s.Teilung, 102.0f);
  // The order is x min, z min, x max, z max. Each side lies 100 mm from the centre: x = 100 gives
  // 0 and 200, z = 200 gives 100 and 300. That is 50 mm more than the body's own box on each side.
  EXPECT_EQ(s.Grundflaeche[0], 0);
  EXPECT_EQ(s.Grundflaeche[1], 100);
  EXPECT_EQ(s.Grundflaeche[2], 200);
  EXPECT_EQ(s.Grundflaeche[3], 300);
  // The centre height of the lowest member, not its underside, which lies at 0.
  EXPECT_FLOAT_EQ(s.Fusspunkt[1], 50.0f);
  // Abstaende holds the height of each member itself, not the gap to the member below.
  EXPECT_FLOAT_EQ(s.Abstaende[0][1], 50.0f);
  EXPECT_FLOAT_EQ(s.Abstaende[1][1], 150.0f);
}

// Every record not in use, also one a single element left behind, is in the
// empty state, its bottom position unknown like every other position.
TEST_F(Reset, UnusedAndDroppedPilesAreEmpty) {
  FreierKoerper(0, 50, 0);
  // Has no partner at x = 300, so it must not count as a pile, while bodies 0 and 2 share the
  // other place.
  FreierKoerper(300, 50, 0);
  FreierKoerper(0, 150, 0);
  SetzeSimulationZurueck(1);
  ASSERT_EQ(St().Stapelanzahl, 1);
  for (int p = 1; p < MaxStapel; ++p) {
    SCOPED_TRACE(p);
    const Stapel& s = St().Stapelliste[p];
    EXPECT_EQ(s.Kennung, KeinVerweis);
    EXPECT_EQ(s.Gliederanzahl, 0);
    EXPECT_EQ(s.Teilung, 0.0f);
    for (int a = 0; a < 3; ++a) {
      EXPECT_EQ(s.Fusspunkt[a], Unendlich);
      EXPECT_EQ(s.Grenzen[a], Unendlich);
    }
    for (int g = 0; g < MaxStapelglieder; ++g) {
      EXPECT_EQ(s.Glieder[g], KeinVerweis);
      EXPECT_EQ(s.Abstaende[g][1], Unendlich);
    }
    for (int f : s.Grundflaeche) EXPECT_EQ(f, 0);
  }
}

TEST_F(Reset, FreeComponentsPileWithTheirMembersExtents) {
  Stationsdaten& st = St();
  st.Komponentenanzahl = 2;
  st.Komponentenliste[0].Flags = FlagFrei;
  st.Komponentenliste[1].Flags = FlagFrei;
  // Both boxes are centred on x = 0 and z = 0, with centre heights of 15 and 45. That puts them
  // below the body at 500.
  ansicht.komponentenboxen = {{-60, 0, -40, 60, 30, 40}, {-60, 30, -40, 60, 60, 40}};
  FreierKoerper(0, 500, 0);  // a body on the same place joins the pile
  SetzeSimulationZurueck(1);
  ASSERT_EQ(st.Stapelanzahl, 1);
  const Stapel& s = st.Stapelliste[0];
  ASSERT_EQ(s.Gliederanzahl, 3);
  // Bodies are put first, then components; the pile orders by height.
  EXPECT_EQ(s.Glieder[0], KomponentenVerweis(0));
  EXPECT_EQ(s.Glieder[1], KomponentenVerweis(1));
  // A plain number is a body index. Components go through KomponentenVerweis, so body 0 and
  // component 0 stay distinct in the same list.
  EXPECT_EQ(s.Glieder[2], 0);
  // Box maximum less minimum: 60 - (-60) = 120 in x and 30 - 0 = 30 in y.
  EXPECT_FLOAT_EQ(st.Komponentenliste[0].Ausdehnung[0], 120.0f);
  EXPECT_FLOAT_EQ(st.Komponentenliste[0].Ausdehnung[1], 30.0f);
  EXPECT_FLOAT_EQ(s.Teilung, 102.0f);  // started by the body
}

// The two bodies would form a pile in a ready scene, so the count of 0 comes from the readiness
// check alone.
TEST_F(Reset, SceneNotReadyPilesNothing) {
  FreierKoerper(0, 50, 0);
  FreierKoerper(0, 150, 0);
  ansicht.SetzeSzenenbereit(false);
  SetzeSimulationZurueck(1);
  EXPECT_EQ(St().Stapelanzahl, 0);
  EXPECT_EQ(ansicht.szenenAufgebaut, 0);
}

TEST_F(Reset, FifteenPilesAtMost) {
  // Sixteen places, 200 mm apart, with two bodies each. Every place could carry a pile, so only
  // the limit explains the 15.
  for (int p = 0; p < 16; ++p) {
    FreierKoerper(p * 200.0f, 50, 0);
    FreierKoerper(p * 200.0f, 150, 0);
  }
  SetzeSimulationZurueck(1);
  EXPECT_EQ(St().Stapelanzahl, 15);
}

TEST_F(Reset, FreeBodyGoesBackToItsStartPoseAndRunStateIsCleared) {
  FreierKoerper(0, 50, 0);
  Koerperdaten& b = St().Koerperliste[0];
  b.Startlage[0] = 1;
  b.Startlage[1] = 2;
  b.Startlage[2] = 3;
  // Elements 0 to 2 of Startlage are the position and the angles follow, so index 4 comes back as
  // Drehung[1].
  b.Startlage[4] = 90;
  b.Position[0] = 77;
  b.Basis = 5;
  b.Verschiebung[0] = 12;
  b.Mitgenommen = 1;
  // Gets neither FlagFrei nor Mitgenommen, so the reset must leave its position and its Basis
  // alone.
  Koerperdaten& fest = St().Koerperliste[St().Koerperanzahl++];
  fest.Position[0] = 33;
  fest.Startlage[0] = 1;
  fest.Basis = 0;
  SetzeSimulationZurueck(1);
  EXPECT_FLOAT_EQ(b.Position[0], 1);
  EXPECT_FLOAT_EQ(b.Position[2], 3);
  EXPECT_FLOAT_EQ(b.Drehung[1], 90);
  EXPECT_EQ(b.Basis, -1);
  EXPECT_FLOAT_EQ(b.Verschiebung[0], 0);
  EXPECT_EQ(b.Mitgenommen, 0);
  EXPECT_FLOAT_EQ(fest.Position[0], 33);  // neither free nor carried: stays
  EXPECT_EQ(fest.Basis, 0);
  EXPECT_EQ(ansicht.szenenAufgebaut, 1);
  EXPECT_TRUE(ansicht.Szenenbereit());
}

TEST_F(Reset, ShowsTheWaitCursorWhileItWorksAndTheArrowAfter) {
  RecordingCursor cursor;
  // Declared after the recorder, so it is destroyed first and the service never points to a dead
  // cursor.
  ScopedService<ICursorService> dienst(&cursor);
  SetzeSimulationZurueck(1);
  EXPECT_EQ(ansicht.auswahlGeloescht, 1);
  EXPECT_EQ(cursor.Formen(), (std::vector<Cursorform>{Cursorform::Warten, Cursorform::Pfeil}));
}

// With 0 the reset leaves the views not ready; with 1 they are ready again afterwards.
TEST_F(Reset, WithoutRebuildViewsStayStopped) {
  SetzeSimulationZurueck(0);
  EXPECT_FALSE(ansicht.Szenenbereit());
  EXPECT_EQ(ansicht.szenenAufgebaut, 0);
}

TEST_F(Reset, ClearsOutputsKeepsInputsAndAsiInputNibbles) {
  Stationsdaten& st = St();
  st.AnzahlDE = 2;
  st.AnzahlDA = 2;
  st.AnzahlAE = 1;
  st.AnzahlAA = 1;
  st.ASI_Knoten = 2;
  st.BildDE[0] = 0xFF;
  st.BildDA[1] = 0xFF;
  st.BildDA[2] = 0xAA;  // beyond AnzahlDA
  st.WertAE[0] = 5;
  st.WertAA[0] = 7;
  st.ASiSlaves[0] = 0xA5;
  st.ASiSlaves[2] = 0xFF;  // beyond the slave count
  SetzeSimulationZurueck(1);
  EXPECT_EQ(st.BildDE[0], 0xFF);
  EXPECT_EQ(st.BildDA[1], 0);
  EXPECT_EQ(st.BildDA[2], 0xAA);
  EXPECT_DOUBLE_EQ(st.WertAE[0], 5);
  EXPECT_DOUBLE_EQ(st.WertAA[0], 0);
  // The low nibble holds the inputs and stays, the high nibble holds the outputs and is cleared:
  // 0xA5 becomes 0x05.
  EXPECT_EQ(st.ASiSlaves[0], 0x05);
  EXPECT_EQ(st.ASiSlaves[2], 0xFF);
  // With 1 the inputs go as well, so both nibbles of the slave end at 0.
  LoescheProzessabbilder(1);
  EXPECT_EQ(st.BildDE[0], 0);
  EXPECT_DOUBLE_EQ(st.WertAE[0], 0);
  EXPECT_EQ(st.ASiSlaves[0], 0);
}

TEST_F(Reset, PauseTwiceResumesWithTheSpeedsOfThatMoment) {
  Anwendungsdaten.ExecVelocity = 50;
  Anwendungsdaten.LeadVelocity = 30;
  SchaltePause();
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::Pause], 1);
  EXPECT_FLOAT_EQ(ansicht.linear, 0);
  EXPECT_FLOAT_EQ(ansicht.fuehrung, 0);
  // Changed during the pause to show that resuming reads the current speed and does not restore
  // the 50.
  Anwendungsdaten.ExecVelocity = 80;
  SchaltePause();
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::Pause], 0);
  EXPECT_FLOAT_EQ(ansicht.linear, 80);
  // Rotation is a fifth of the linear speed, 80 / 5 = 16. The lead speed is passed as a fraction,
  // 30 / 100 = 0.3.
  EXPECT_FLOAT_EQ(ansicht.rotation, 16);
  EXPECT_FLOAT_EQ(ansicht.fuehrung, 0.3f);
}

TEST_F(Reset, ResetCommandStopsEndsPauseAndResets) {
  Anwendungsdaten.Zustandsflags[Zustand::Laeuft] = 1;
  Anwendungsdaten.ExecVelocity = 40;
  SchaltePause();
  OnSimulationZuruecksetzen();
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::Laeuft], 0);
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::Pause], 0);
  // The pause had set the view's speed to 0, so the command must also hand the speed back, not
  // just clear the flag.
  EXPECT_FLOAT_EQ(ansicht.linear, 40);
  EXPECT_EQ(ansicht.szenenAufgebaut, 1);
}

TEST_F(Reset, RemoveFromPileTakesTheElementOutOfTheFirstPileOnly) {
  FreierKoerper(0, 50, 0);
  FreierKoerper(0, 150, 0);
  FreierKoerper(0, 250, 0);
  SetzeSimulationZurueck(1);
  // Takes out the middle member, so the one above has to move down a slot and the freed last slot
  // becomes -1.
  EntferneAusStapel(0, 1);
  const Stapel& s = St().Stapelliste[0];
  ASSERT_EQ(s.Gliederanzahl, 2);
  EXPECT_EQ(s.Glieder[0], 0);
  EXPECT_EQ(s.Glieder[1], 2);
  EXPECT_EQ(s.Glieder[2], -1);
  // The height moves along with body 2. It stays 250 and is not closed up to 150.
  EXPECT_FLOAT_EQ(s.Abstaende[1][1], 250.0f);
}

TEST_F(Reset, ProducersBecomeVisibleFreeElementsAndClonesAreRemoved) {
  Stationsdaten& st = St();
  st.Koerperanzahl = 3;
  st.Koerperliste[0].Verborgen = 1;
  st.Koerperliste[0].Flags = FlagKollidiertNie;
  st.Erzeuger[0] = 0;
  st.Erzeugeranzahl = 1;
  st.Koerperliste[1].Klonmarke = 1;
  st.Koerperliste[2].Klonmarke = 1;
  // Klone holds body indices, and Klonquellen names the source body at the same position in its
  // own array.
  st.Klone[0] = 2;  // newest first
  st.Klone[1] = 1;
  st.Klonquellen[0] = 0;
  st.Klonquellen[1] = 0;
  st.Klonanzahl = 2;
  HebeErzeugerAuf(-1);
  EXPECT_EQ(st.Klonanzahl, 0);
  EXPECT_EQ(st.Erzeugeranzahl, 0);
  // The clones go in list order, body 2 before body 1.
  EXPECT_EQ(ansicht.entfernt, (std::vector<Elementverweis>{2, 1}));
  EXPECT_EQ(st.Koerperliste[0].Verborgen, 0);
  // Compares the whole flag word, so FlagKollidiertNie must be gone too.
  EXPECT_EQ(st.Koerperliste[0].Flags, FlagFrei);
  EXPECT_STREQ(st.Erzeugername[0], "Empty");
  EXPECT_EQ(st.Klone[0], -1);
}

TEST_F(Reset, MarkElementReachesMembersOfComponents) {
  Stationsdaten& st = St();
  st.Koerperanzahl = 2;
  st.Komponentenanzahl = 1;
  Komponentendaten& c = st.Komponentenliste[0];
  // The member list needs its storage before the entries below are written.
  ASSERT_TRUE(c.Mitglieder.Anlegen(2));
  c.Mitgliederanzahl = 2;
  c.Mitglieder[0] = 0;
  c.Mitglieder[1] = 1;
  MarkiereElement(0, KomponentenVerweis(0), 1);
  // Masked, so that other flags do not matter; the component and each member must carry the mark.
  EXPECT_EQ(st.Koerperliste[0].Flags & FlagKollidiertNie, FlagKollidiertNie);
  EXPECT_EQ(st.Koerperliste[1].Flags & FlagKollidiertNie, FlagKollidiertNie);
  EXPECT_EQ(c.Flags & FlagKollidiertNie, FlagKollidiertNie);
  MarkiereElement(0, KomponentenVerweis(0), 0);
  EXPECT_EQ(st.Koerperliste[1].Flags & FlagKollidiertNie, 0u);
}

}  // namespace
