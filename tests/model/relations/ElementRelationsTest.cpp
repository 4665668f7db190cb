/*
 * Exercises Elementbeziehungen on station 0: walking owner and base chains, listing what is
 * mounted on an element, changing bases, rebuilding world meshes and writing log rows. The fixture
 * resets the globals, swaps in a recording message box service and fills the station tables with a
 * small chain of mounted elements. The tests edit those table records directly, call szene, then
 * read back the records, the result lists or the recorded messages. After mounts or flags are
 * edited the base list has to be rebuilt explicitly, because the conditional rebuild goes by the
 * element counts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "model/CollisionLog.h"
#include "model/ElementRelations.h"
#include "model/Globals.h"
#include "model/MeshModel.h"
#include "model/WorldTransform.h"
#include "platform/services/TestServices.h"

namespace {

void Setze(float* f, float x, float y, float z) {
  f[0] = x;
  f[1] = y;
  f[2] = z;
}

void ExpectNear(const D3DXVECTOR3& v, float x, float y, float z, float tol = 1e-3f) {
  EXPECT_NEAR(v.x, x, tol);
  EXPECT_NEAR(v.y, y, tol);
  EXPECT_NEAR(v.z, z, tol);
}

// Origin and axes share one tolerance. On a unit axis 2e-3 is about 0.11 degrees, so finer checks
// of direction go through GroessterAchsenwinkel instead.
void ExpectSame(const Einheitsvektoren& a, const Einheitsvektoren& b, float tol = 2e-3f) {
  ExpectNear(a.Ursprung, b.Ursprung.x, b.Ursprung.y, b.Ursprung.z, tol);
  ExpectNear(a.X, b.X.x, b.X.y, b.X.z, tol);
  ExpectNear(a.Y, b.Y.x, b.Y.y, b.Y.z, tol);
  ExpectNear(a.Z, b.Z.x, b.Z.y, b.Z.z, tol);
}

// The tables are global, so the fixture has to leave them reset for the next test. szene reads the
// same records that K() and C() hand out, which is why an edit made through them takes effect at
// once.
class BeziehungenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobals();
    D3DXTestResetCreations();
    // The earlier service is kept so that TearDown can put it back; boxen dies with the fixture
    // and must not stay installed.
    vorigeBoxen = services::SetMessageBoxes(&boxen);
    // The lists have to exist before K() and C() index into them.
    Baue(8, 8);
    // body 0 on component 0 on body 1 (as in the scene engine's tests)
    Koerperdaten& b0 = K(0);
    b0.Basis = KomponentenVerweis(0);
    Setze(b0.Position, 10, 0, 0);
    Setze(b0.Versatz, 5, 0, 0);
    Setze(b0.Eigendrehung, 0, 0, -90);
    Setze(b0.Drehpunkt, 1, 0, 0);
    Komponentendaten& c0 = C(0);
    c0.Basis = KoerperVerweis(1);
    Setze(c0.Position, 0, 50, 0);
    Setze(c0.Versatz, 0, 0, 20);
    Setze(K(1).Position, 100, 0, 0);
    // The quarter turn about Y maps local X to world Z and local Z to world -X. Every expected
    // coordinate of this chain follows from that: component 0 rests at (100,50,0), and body 0, 10
    // along local X, at (100,50,10).
    Setze(K(1).Drehung, 0, 90, 0);
  }
  void TearDown() override {
    ResetGlobals();
    services::SetMessageBoxes(vorigeBoxen);
    D3DXTestResetCreations();
    ResetGlobals();
  }
  // Replaces both lists of station 0 and sets the counts to match. Names follow the index ("K3",
  // "Gruppe 4") because messages and log rows are checked against them. A failed ASSERT leaves
  // only this helper, not the test that called it.
  void Baue(int koerper, int komponenten) {
    Stationsdaten& s = Stationstabelle[0];
    ASSERT_TRUE(s.Koerperliste.Anlegen(koerper));
    ASSERT_TRUE(s.Komponentenliste.Anlegen(komponenten));
    s.Koerperanzahl = koerper;
    s.Komponentenanzahl = komponenten;
    for (int i = 0; i < koerper; ++i) {
      s.Koerperliste[i].Index = i;
      std::snprintf(s.Koerperliste[i].Name, sizeof s.Koerperliste[i].Name, "K%d", i);
    }
    for (int i = 0; i < komponenten; ++i) {
      s.Komponentenliste[i].Index = i;
      // Texte[2] is the text that messages and log rows show as a component's name.
      std::snprintf(s.Komponentenliste[i].Texte[2], sizeof s.Komponentenliste[i].Texte[2], "Gruppe %d", i);
    }
  }
  Koerperdaten& K(int i) { return Stationstabelle[0].Koerperliste[i]; }
  Komponentendaten& C(int i) { return Stationstabelle[0].Komponentenliste[i]; }
  // Copies just the first n entries, since the count, not the size of the array, says how much of
  // a result list is valid.
  std::vector<Elementverweis> Liste(const Feld<Elementverweis>& f, int n) { return {f.get(), f.get() + n}; }
  // A failed call is reported but does not stop the test; the frame returned is then the default
  // one, which equals the world frame.
  Einheitsvektoren Achsen(Elementverweis e, int modus) {
    Einheitsvektoren r;
    EXPECT_TRUE(szene.ErmittleEinheitsvektor(e, modus, r));
    return r;
  }

  // Bound to station 0, the one that Baue fills.
  Elementbeziehungen szene{0};
  // Every box shown, as caption|text.
  std::vector<std::string> Meldungen() const {
    std::vector<std::string> r;
    for (const auto& c : boxen.Calls()) r.push_back(c.caption + "|" + c.text);
    return r;
  }
  RecordingMessageBoxes boxen;
  IMessageBoxService* vorigeBoxen = nullptr;
};

const Elementverweis C2 = KomponentenVerweis(2), C5 = KomponentenVerweis(5);

// The chain lists the owners from the nearest to the topmost and leaves out the starting element.
// An element without an owner is its own result with an empty chain, so body 3 first yields 3 and,
// once owned by C2 under C5, yields C5 with the chain {C2, C5}.
TEST_F(BeziehungenTest, OwnerChain) {
  EXPECT_EQ(szene.ErmittleMutter(KeinVerweis), KeinVerweis);
  EXPECT_EQ(szene.ErmittleMutter(KoerperVerweis(3)), 3);
  EXPECT_EQ(szene.Mutterkettenanzahl, 0);
  K(3).Mutter = C2;
  C(2).Mutter = C5;
  EXPECT_EQ(szene.ErmittleMutter(KoerperVerweis(3)), C5);
  EXPECT_EQ(Liste(szene.Mutterkette, szene.Mutterkettenanzahl), (std::vector<Elementverweis>{C2, C5}));
  EXPECT_EQ(szene.ErmittleMutter(C2), C5);
  EXPECT_EQ(Liste(szene.Mutterkette, szene.Mutterkettenanzahl), (std::vector<Elementverweis>{C5}));
  EXPECT_EQ(szene.ErmittleMutter(C5), C5);
  EXPECT_EQ(szene.Mutterkettenanzahl, 0);
}

// The stored chain is capped at 31 entries, but the walk goes on to the top. Body 0 has the 40
// owners C0 to C39: the result is still C39, while the last stored entry, at position 30, is C30.
TEST_F(BeziehungenTest, OwnerChainOfFortyStoresThirtyOne) {
  Baue(2, 45);
  K(0).Mutter = KomponentenVerweis(0);
  for (int i = 0; i < 39; ++i) C(i).Mutter = KomponentenVerweis(i + 1);
  EXPECT_EQ(szene.ErmittleMutter(KoerperVerweis(0)), KomponentenVerweis(39));
  EXPECT_EQ(szene.Mutterkettenanzahl, 31);
  EXPECT_EQ(szene.Mutterkette[30], KomponentenVerweis(30));
}

// Broken owner data must not hang the walk. For the loop between components 0 and 1 the test
// leaves open which of them comes back and asks only for a component and a chain within its cap. A
// component that owns itself yields itself.
TEST_F(BeziehungenTest, OwnerLoopsAndDanglingOwnersEnd) {
  C(0).Mutter = KomponentenVerweis(1);
  C(1).Mutter = KomponentenVerweis(0);
  K(2).Mutter = KomponentenVerweis(0);
  Elementverweis r = szene.ErmittleMutter(KoerperVerweis(2));
  EXPECT_TRUE(IstKomponente(r));
  EXPECT_LE(szene.Mutterkettenanzahl, 31);
  C(3).Mutter = KomponentenVerweis(3);
  EXPECT_EQ(szene.ErmittleMutter(KomponentenVerweis(3)), KomponentenVerweis(3));
  // The unknown reference is handed back as it stands, so a caller must check the result before
  // using it as an index.
  K(4).Mutter = KomponentenVerweis(100);  // no such component
  EXPECT_EQ(szene.ErmittleMutter(KoerperVerweis(4)), KomponentenVerweis(100));
}

// Without memory for the chain the result is KeinVerweis, even though body 3 has no owner and
// would otherwise yield itself. The message names the method and the number of the place that
// failed.
TEST_F(BeziehungenTest, OwnerChainAllocationFailure) {
  D3DXTestFailCreations(1);
  EXPECT_EQ(szene.ErmittleMutter(KoerperVerweis(3)), KeinVerweis);
  EXPECT_EQ(szene.Mutterkettenanzahl, 0);
  ASSERT_EQ(Meldungen().size(), 1u);
  EXPECT_EQ(Meldungen()[0], "Fehlermeldung|Benötigter Speicher nicht zugeteilt in:\n\nErmittleMutter:1");
}

// An element is listed when it has a base or carries FlagFrei. Bodies come first and components
// after them, each in index order.
TEST_F(BeziehungenTest, BaseArrayHoldsMountedAndFreeElements) {
  szene.ErzeugeBaseArray();
  EXPECT_EQ(Liste(szene.Basisliste, szene.Basislistenanzahl), (std::vector<Elementverweis>{0, KomponentenVerweis(0)}));
  K(5).Flags |= FlagFrei;  // unmounted but free
  C(3).Flags |= FlagFrei;
  // The comparison sees the counts only, so new flags or mounts go unnoticed until
  // ErzeugeBaseArray is called.
  szene.ErzeugeBaseArrayWennNoetig();  // same counts: kept
  EXPECT_EQ(szene.Basislistenanzahl, 2);
  szene.ErzeugeBaseArray();
  EXPECT_EQ(Liste(szene.Basisliste, szene.Basislistenanzahl),
            (std::vector<Elementverweis>{0, 5, KomponentenVerweis(0), KomponentenVerweis(3)}));
  K(6).Basis = 2;
  // Bodies 0 to 6 remain, of which 0 and 6 are mounted and 5 is free; with components 0 and 3 that
  // makes five entries.
  Stationstabelle[0].Koerperanzahl = 7;  // a body fewer: rebuilt
  szene.ErzeugeBaseArrayWennNoetig();
  EXPECT_EQ(szene.Basislistenanzahl, 5);

  // A failed rebuild leaves an empty list, not the previous one.
  D3DXTestFailCreations(1);
  szene.ErzeugeBaseArray();
  EXPECT_EQ(szene.Basislistenanzahl, 0);
  ASSERT_EQ(Meldungen().size(), 1u);
  EXPECT_NE(Meldungen()[0].find("ErzeugeBaseArray:1"), std::string::npos);
}

// Each mounted element is followed by all that hangs on it before its sibling comes: 2, then C1
// and 3 below it, then 4. The starting element itself is left out, which also ends the loop of
// bodies 5 and 6 after one entry.
TEST_F(BeziehungenTest, AssociatedElementsDepthFirstOnceEach) {
  // b2 on b0, c1 on b2, b3 on c1, b4 on b0; b5 <-> b6 mounted on each other.
  K(2).Basis = 0;
  C(1).Basis = 2;
  K(3).Basis = KomponentenVerweis(1);
  K(4).Basis = 0;
  K(5).Basis = 6;
  K(6).Basis = 5;
  szene.ErzeugeBaseArray();
  szene.GetAssociatedElements(0);
  EXPECT_EQ(Liste(szene.Assoziiertenliste, szene.Assoziiertenanzahl),
            (std::vector<Elementverweis>{2, KomponentenVerweis(1), 3, 4}));
  szene.GetAssociatedElements(5);
  EXPECT_EQ(Liste(szene.Assoziiertenliste, szene.Assoziiertenanzahl), (std::vector<Elementverweis>{6}));
  szene.GetAssociatedElements(7);
  EXPECT_EQ(szene.Assoziiertenanzahl, 0);
  D3DXTestFailCreations(1);
  szene.GetAssociatedElements(0);
  EXPECT_EQ(szene.Assoziiertenanzahl, 0);
  EXPECT_NE(Meldungen().back().find("GetAssociatedElements:1"), std::string::npos);
}

// Compares the three modes on the fixture's chain and checks that a failed call leaves the
// caller's frame as it was.
TEST_F(BeziehungenTest, UnitVectorsOfWorldBodyAndComponent) {
  Einheitsvektoren welt = Achsen(KeinVerweis, 1);
  ExpectSame(welt, Einheitsvektoren{});
  Einheitsvektoren b0 = Achsen(0, OhneBewegung);
  ExpectNear(b0.Ursprung, 100, 50, 10);
  ExpectNear(b0.X, 0, 0, 1);
  ExpectNear(b0.Z, -1, 0, 0);
  // With motion: pivot turn of body 0 and the travel of both.
  Einheitsvektoren b0m = Achsen(0, MitBewegung);
  // Component 0's travel of 20 along local Z moves world X from 100 to 80. Body 0 then lies at 10
  // + 5 = 15 along local X. Its turn of -90 about the pivot at 1 carries its origin from (0,0,0)
  // to (1,-1,0), which gives Y 50 - 1 = 49 and Z 15 + 1 = 16.
  ExpectNear(b0m.Ursprung, 80, 49, 16);
  ExpectNear(b0m.X, 0, 1, 0);
  // Mode 2 leaves out the element's own motion only.
  Einheitsvektoren b0b = Achsen(0, BewegungDerBasen);
  // The component's travel still counts, hence X 80, but body 0's own shift and pivot turn do not,
  // hence Y 50 and Z 10.
  ExpectNear(b0b.Ursprung, 80, 50, 10);
  Einheitsvektoren c0 = Achsen(KomponentenVerweis(0), OhneBewegung);
  ExpectNear(c0.Ursprung, 100, 50, 0);
  D3DXTestFailCreations(1);
  Einheitsvektoren unveraendert;
  unveraendert.Ursprung = {7, 7, 7};
  EXPECT_FALSE(szene.ErmittleEinheitsvektor(0, 0, unveraendert));
  ExpectNear(unveraendert.Ursprung, 7, 7, 7);
  EXPECT_NE(Meldungen().back().find("ErmittleEinheitsvektor:1"), std::string::npos);
}

// Body 2 and component 1 are mounted on each other, so the base chain never reaches the world. As
// long as the body is free, the call reports the loop, clears FlagFrei and leaves the points
// alone.
TEST_F(BeziehungenTest, ClosedChainOfAFreeBodyWarnsOnceAndDropsGravity) {
  K(2).Basis = KomponentenVerweis(1);
  C(1).Basis = 2;
  K(2).Flags = FlagFrei;
  std::strcpy(K(2).Name, "Kiste");
  Setze(K(2).Position, 1, 2, 3);
  D3DXVECTOR3 p[2] = {{1, 0, 0}, {0, 1, 0}};
  szene.TransformierePunkteInWelt(K(2), p, 2, MitBewegung);
  ExpectNear(p[0], 1, 0, 0);  // untouched
  ASSERT_EQ(Meldungen().size(), 1u);
  EXPECT_EQ(Meldungen()[0],
            "Simulation Korvanta|Der folgende freie Körper kollidiert unvorhergesehen:\n\n- Kiste\n\n"
            "Eigenschaft Gravitation wird entfernt und\ndie Simulation zurückgesetzt.");
  EXPECT_EQ(K(2).Flags & FlagFrei, 0u);
  // Not free any more: no message, and the walk still ends.
  szene.TransformierePunkteInWelt(K(2), p, 2, MitBewegung);
  EXPECT_EQ(Meldungen().size(), 1u);
  // Body 2's position enters once, (1,0,0) + (1,2,3) = (2,2,3), so the walk stops before going
  // round the loop again.
  ExpectNear(p[0], 2, 2, 3);
}

// The free flag sits on the owner here, not on the body whose chain is closed. The message
// therefore names component 4, and the flag is cleared there.
TEST_F(BeziehungenTest, ClosedChainNamesTheTopOwner) {
  K(2).Basis = 2;
  K(2).Mutter = KomponentenVerweis(4);
  C(4).Flags = FlagFrei;
  D3DXVECTOR3 p(0, 0, 0);
  szene.TransformierePunkteInWelt(K(2), &p, 1, OhneBewegung);
  ASSERT_EQ(Meldungen().size(), 1u);
  EXPECT_NE(Meldungen()[0].find("- Gruppe 4\n"), std::string::npos);
  EXPECT_EQ(C(4).Flags & FlagFrei, 0u);
  EXPECT_EQ(K(2).Flags, 0u);
}

// SetzeBasiselement rewrites the position alone. Seen from body 1 at (100,0,0), the point
// (10,20,30) is (-90,20,30) away; projected on that body's axes this is 30 along X, 20 along Y and
// 90 along Z.
TEST_F(BeziehungenTest, SetBaseElementProjectsThePosition) {
  Setze(K(3).Position, 10, 20, 30);
  szene.SetzeBasiselement(3, 1);
  EXPECT_EQ(K(3).Basis, 1);
  EXPECT_NEAR(K(3).Position[0], 30, 1e-4f);
  EXPECT_NEAR(K(3).Position[1], 20, 1e-4f);
  EXPECT_NEAR(K(3).Position[2], 90, 1e-4f);
  ExpectNear(Achsen(3, OhneBewegung).Ursprung, 10, 20, 30);
  szene.SetzeBasiselement(3, KeinVerweis);
  EXPECT_EQ(K(3).Basis, KeinVerweis);
  // Releasing adds the base's position without turning the local values back: 30 + 100 = 130, not
  // the world X of 10 from before. Code that must keep the pose uses SetzeBasis or
  // SetzeBasisUndLage.
  EXPECT_NEAR(K(3).Position[0], 130, 1e-4f);  // summed positions, as projected
}

// The cases run in sequence on one body, each starting from the pose and base the last one left.
// This covers mounting from the world, moving between moving bases and releasing.
TEST_F(BeziehungenTest, SetBaseKeepsTheWorldPoseThroughTheMotionFields) {
  Setze(K(3).Position, 10, 20, 30);
  Setze(K(3).Drehung, 0, 0, 30);
  Setze(K(3).Versatz, 1, 2, 3);
  Setze(K(3).Eigendrehung, 0, 20, 0);
  struct Fall {
    const char* name;
    Elementverweis basis;
  };
  const Fall faelle[] = {
      {"onto body 0", 0}, {"onto component 0", KomponentenVerweis(0)}, {"onto body 1", 1}, {"released", KeinVerweis}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Einheitsvektoren vorher = Achsen(3, MitBewegung);
    szene.SetzeBasis(3, f.basis);
    EXPECT_EQ(K(3).Basis, f.basis);
    ExpectSame(Achsen(3, MitBewegung), vorher);
  }
  EXPECT_TRUE(Meldungen().empty());
}

// Every turn starts again from an unmounted body with cleared fields, so that the angles written
// by the previous SetzeBasis do not add to the next case.
TEST_F(BeziehungenTest, SetBaseKeepsTurnsAboutSeveralAxes) {
  const D3DXVECTOR3 drehungen[] = {{20, 0, 0},   {0, -35, 0},   {0, 0, 50}, {0, 20, 30},
                                   {10, 20, 30}, {-40, 15, 70}, {5, 0, -60}};
  for (const D3DXVECTOR3& d : drehungen) {
    SCOPED_TRACE(testing::Message() << d.x << " " << d.y << " " << d.z);
    Koerperdaten& k = K(3);
    k.Basis = KeinVerweis;
    Setze(k.Position, 1, 2, 3);
    Setze(k.Drehung, 0, 0, 0);
    Setze(k.Versatz, 0, 0, 0);
    Setze(k.Eigendrehung, d.x, d.y, d.z);
    Einheitsvektoren vorher = Achsen(3, MitBewegung);
    szene.SetzeBasis(3, 1);
    ExpectSame(Achsen(3, MitBewegung), vorher);
  }
  // A turn about X and Y without Z keeps its axes too: no Z turn of its own.
  Koerperdaten& k = K(3);
  k.Basis = KeinVerweis;
  Setze(k.Versatz, 0, 0, 0);
  Setze(k.Eigendrehung, 10, 20, 0);
  Einheitsvektoren vorher = Achsen(3, MitBewegung);
  szene.SetzeBasis(3, 1);
  ExpectSame(Achsen(3, MitBewegung), vorher);
}

// The largest angle (degrees) between corresponding axes of two frames.
double GroessterAchsenwinkel(const Einheitsvektoren& a, const Einheitsvektoren& b) {
  double groesster = 0;
  const D3DXVECTOR3* pa[3] = {&a.X, &a.Y, &a.Z};
  const D3DXVECTOR3* pb[3] = {&b.X, &b.Y, &b.Z};
  for (int m = 0; m < 3; ++m) {
    const double ax = pa[m]->x, ay = pa[m]->y, az = pa[m]->z, bx = pb[m]->x, by = pb[m]->y, bz = pb[m]->z;
    const double cx = ay * bz - az * by, cy = az * bx - ax * bz, cz = ax * by - ay * bx;
    const double w = std::atan2(std::sqrt(cx * cx + cy * cy + cz * cz), ax * bx + ay * by + az * bz);
    groesster = std::max(groesster, w * 180.0 / 3.14159265358979323846);
  }
  return groesster;
}

// Re-mounting between bases turned by small and large angles keeps the
// element's axes within 0.01 degrees, in both ways of re-mounting.
TEST_F(BeziehungenTest, RemountingKeepsTheAxesWithinAHundredthOfADegree) {
  struct Fall {
    D3DXVECTOR3 alteBasis, neueBasis, element;  // turns in degrees
  };
  const Fall faelle[] = {
      {{0, 0, 0}, {0, 0, 0.3f}, {0, 0, 0}},
      {{0, 0, 0}, {0, 0.5f, 0}, {0, 0, 0}},
      {{0, 0, 0}, {0.2f, 0, 0}, {0, 0, 0}},
      {{0, 0, 0}, {3, 0, 0}, {0, 0, 0}},
      {{0, 0, 0}, {4, 2, 0}, {0, 0, 0}},
      {{0, 0, 0}, {0, 3, 5}, {1, 0, 0}},
      {{0.01f, 0, 0}, {0, 0.02f, 0.01f}, {0, 0, 0}},
      {{0, 0, 0}, {45, 0, 0}, {0, 0, 0}},
      {{0, 0, 0}, {30, 60, 0}, {10, 0, 5}},
      {{12, -40, 7}, {-80, 20, 135}, {0, 0, 0}},
      {{0, 90, 0}, {0, 0, 0}, {0, 0, 0}},
      {{0, 0, 0}, {0, 89.9f, 0}, {3, 2, 1}},
      {{170, 0, 0}, {0, -170, 0}, {0, 0, 170}},
      {{5, 5, 5}, {5.2f, 5, 4.9f}, {-2, 1, 0}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(testing::Message() << "alt " << f.alteBasis.x << " " << f.alteBasis.y << " " << f.alteBasis.z
                                    << ", neu " << f.neueBasis.x << " " << f.neueBasis.y << " " << f.neueBasis.z);
    for (bool ueberLage : {false, true}) {
      SCOPED_TRACE(ueberLage ? "SetzeBasisUndLage" : "SetzeBasis");
      // Body 5 is the old base and body 6 the new one, 200 apart in X, so the origin has to be
      // converted as well as the axes.
      for (int b : {5, 6}) {
        Koerperdaten& basis = K(b);
        basis.Basis = KeinVerweis;
        Setze(basis.Position, b == 5 ? 0.0f : 200.0f, 10, -30);
        const D3DXVECTOR3& d = b == 5 ? f.alteBasis : f.neueBasis;
        Setze(basis.Drehung, d.x, d.y, d.z);
      }
      Koerperdaten& k = K(3);
      // Placement and motion fields are set afresh for each way, because the run before has
      // rewritten some of them.
      k.Basis = 5;
      Setze(k.Position, 40, 20, 10);
      Setze(k.Drehung, f.element.x, f.element.y, f.element.z);
      Setze(k.Versatz, 0, 0, 0);
      Setze(k.Eigendrehung, 0, 0, 0);
      const Einheitsvektoren vorher = Achsen(3, MitBewegung);
      if (ueberLage)
        szene.SetzeBasisUndLage(3, 6);
      else
        szene.SetzeBasis(3, 6);
      // Stops here if the base did not change; the pose would then match without anything having
      // been tested.
      ASSERT_EQ(k.Basis, 6);
      const Einheitsvektoren nachher = Achsen(3, MitBewegung);
      EXPECT_LT(GroessterAchsenwinkel(vorher, nachher), 0.01);
      ExpectNear(nachher.Ursprung, vorher.Ursprung.x, vorher.Ursprung.y, vorher.Ursprung.z, 0.01f);
    }
  }
}

// Counterpart of the SetzeBasis tests: the world pose is kept on mounting as well as on releasing,
// but it goes into position and turn, so the shift in Versatz is still zero at the end.
TEST_F(BeziehungenTest, SetBaseAndPlacementKeepsTheWorldPoseThroughThePlacement) {
  Setze(K(3).Position, 10, 20, 30);
  Setze(K(3).Drehung, 15, 0, 0);
  Setze(C(2).Position, -5, 0, 7);
  Setze(C(2).Drehung, 0, 0, 40);
  // A component's new pose is taken without motion, so its case uses a base
  // that does not move.
  const std::pair<Elementverweis, Elementverweis> faelle[] = {{3, 0}, {KomponentenVerweis(2), 1}};
  for (auto [e, basis] : faelle) {
    SCOPED_TRACE(e);
    Einheitsvektoren vorher = Achsen(e, MitBewegung);
    szene.SetzeBasisUndLage(e, basis);
    EXPECT_EQ(*(IstKomponente(e) ? &C(2).Basis : &K(3).Basis), basis);
    ExpectSame(Achsen(e, MitBewegung), vorher);
    szene.SetzeBasisUndLage(e, KeinVerweis);
    ExpectSame(Achsen(e, MitBewegung), vorher);
  }
  EXPECT_EQ(K(3).Versatz[0], 0.0f);
}

// Elements mounted directly on 1 go over to 2, bodies and components alike. An owned element is
// left where it is, and body 5 keeps its base 3, which itself has moved. Component 0 is on body 1
// from the fixture and is carried along too.
TEST_F(BeziehungenTest, CarryOverMovesOnlyUnownedElementsMountedDirectly) {
  K(3).Basis = 1;
  K(4).Basis = 1;
  K(4).Mutter = KomponentenVerweis(2);  // owned: stays
  C(3).Basis = 1;
  K(5).Basis = 3;  // mounted on 3, not on 1
  szene.TransformAssociatedElements(1, 2);
  EXPECT_EQ(K(3).Basis, 2);
  EXPECT_EQ(K(4).Basis, 1);
  EXPECT_EQ(C(3).Basis, 2);
  EXPECT_EQ(K(5).Basis, 3);
  EXPECT_EQ(C(0).Basis, 2);
}

// A row depends on both the Protokoll pointer and ProtokollOffen: with the log attached but
// closed, the first change of base leaves no trace.
TEST_F(BeziehungenTest, LogRowsOnlyWhileTheLogIsOpen) {
  Protokollmodell log(0);
  szene.Protokoll = &log;
  szene.SetzeBasis(3, 1);
  EXPECT_TRUE(log.Zeilen().empty());
  ProtokollOffen = 1;
  szene.SetzeBasis(3, KeinVerweis);  // a release
  ASSERT_EQ(log.Zeilen().size(), 1u);
  const Protokollzeile& z = log.Zeilen()[0];
  EXPECT_EQ(z.Spalte[0], "Transformation");
  // References are written as eight hex digits, so KeinVerweis, which is -1, appears as 0xffffffff
  // and component 0 as 0x10000000.
  EXPECT_EQ(z.Spalte[1], "0x00000003");
  EXPECT_EQ(z.Spalte[2], "K3");
  EXPECT_EQ(z.Spalte[3], "");  // no owning view
  EXPECT_EQ(z.Spalte[5], "0xffffffff");
  EXPECT_EQ(z.Spalte[6], "");
  EXPECT_EQ(z.Spalte[9], "keine");
  EXPECT_EQ(z.Spalte[10], "+ oo");
  // Newest first.
  szene.SetzeBasis(3, KomponentenVerweis(0));
  szene.SetzeBasis(4, 0);
  ASSERT_EQ(log.Zeilen().size(), 3u);
  EXPECT_EQ(log.Zeilen()[0].Spalte[1], "0x00000004");
  EXPECT_EQ(log.Zeilen()[1].Spalte[5], "0x10000000");
  EXPECT_EQ(log.Zeilen()[1].Spalte[6], "Gruppe 0");
}

TEST_F(BeziehungenTest, LogRowColumnsWithAView) {
  Protokollmodell log(0);
  // The view supplies the poses. Without it the position columns stay empty, as in the test
  // before.
  log.SetzeSzene(&szene);
  const float richtung[3] = {0.5f, -1, 0};
  log.FuegeEintragHinzu(ProtokollLinearkollision, 0, KeinVerweis, 12.345f, richtung);
  log.FuegeEintragHinzu(7, KomponentenVerweis(0), 1, 0, richtung);
  ASSERT_EQ(log.Zeilen().size(), 2u);
  const Protokollzeile& a = log.Zeilen()[1];
  EXPECT_EQ(a.Spalte[0], "Linearkollision");
  // Same frame as with MitBewegung: columns 3 and 4 hold body 0's origin and X axis with motion.
  // Columns 7 and 8 hold those of the second element, here the world frame because there is none.
  EXPECT_EQ(a.Spalte[3], "(80.00;49.00;16.00)");
  EXPECT_EQ(a.Spalte[4], "(0.00;1.00;0.00)");
  EXPECT_EQ(a.Spalte[7], "(0.00;0.00;0.00)");
  EXPECT_EQ(a.Spalte[8], "(1.00;0.00;0.00)");
  EXPECT_EQ(a.Spalte[9], "(0.50;-1.00;0.00)");
  EXPECT_EQ(a.Spalte[10], "12.35");
  const Protokollzeile& b = log.Zeilen()[0];
  EXPECT_EQ(b.Spalte[0], "");  // unknown kind
  EXPECT_EQ(b.Spalte[2], "Gruppe 0");
  EXPECT_EQ(b.Spalte[10], "0.00");
  EXPECT_STREQ(ProtokollSpaltenkoepfe[9].Ueberschrift, "Main (Richt.)");
  EXPECT_EQ(ProtokollSpaltenkoepfe[10].Breite, 75);
}

// A one-triangle model mesh for world-mesh rebuilds.
void GibModell(Koerperdaten& k) {
  ID3DXMesh* m = nullptr;
  ASSERT_EQ(D3DXCreateMeshFVF(1, 3, 0, MeshModellFVF, &m), S_OK);
  MeshModellVertex* v = nullptr;
  m->LockVertexBuffer(0, reinterpret_cast<void**>(&v));
  v[1].Position = {1, 0, 0};
  v[2].Position = {0, 1, 0};
  m->UnlockVertexBuffer();
  WORD* ib = nullptr;
  m->LockIndexBuffer(0, reinterpret_cast<void**>(&ib));
  ib[1] = 1;
  ib[2] = 2;
  m->UnlockIndexBuffer();
  k.Render.Modellmesh = m;
}

// Vertex 0 lies at the model's origin, so its place in the world mesh is the body's world origin.
// The body needs a built Weltmesh first.
D3DXVECTOR3 Weltursprung(Koerperdaten& k) {
  return reinterpret_cast<const MeshModellVertex*>(k.Render.Weltmesh->VertexData())[0].Position;
}

// Component 0 holds body 2 and component 1, whose only member is component 0 again. The rebuild
// must reach body 2 and still come to an end.
TEST_F(BeziehungenTest, WorldMeshesOfBodiesComponentsAndCarriedElements) {
  GibModell(K(0));
  GibModell(K(2));
  Feld<Elementverweis>& m = C(0).Mitglieder;
  ASSERT_TRUE(m.Anlegen(2));
  m[0] = 2;
  m[1] = KomponentenVerweis(1);
  C(0).Mitgliederanzahl = 2;
  // Asked before component 1 gets its member, since an empty component is refused.
  EXPECT_EQ(szene.TransformiereKomponenteInWelt(1), D3DERR_INVALIDCALL);  // no members
  ASSERT_TRUE(C(1).Mitglieder.Anlegen(1));
  C(1).Mitglieder[0] = KomponentenVerweis(0);  // members that loop back
  C(1).Mitgliederanzahl = 1;
  szene.TransformiereKomponenteInWelt(0);
  ASSERT_TRUE(K(2).Render.Weltmesh);
  EXPECT_EQ(szene.TransformiereKoerperInWelt(0), S_OK);
  ExpectNear(Weltursprung(K(0)), 80, 49, 16);
  EXPECT_EQ(szene.TransformiereKoerperInWelt(99), D3DERR_INVALIDCALL);

  // Moving body 1 rebuilds everything mounted on it.
  szene.ErzeugeBaseArray();
  Setze(K(1).Position, 200, 0, 0);
  szene.TransformiereAssoziierteInWelt(1);
  // The base moved from X 100 to 200, so body 0 goes from 80 to 180 although only body 1's record
  // was changed.
  ExpectNear(Weltursprung(K(0)), 180, 49, 16);
  // While updates are blocked nothing moves.
  szene.Aktualisierungsfreigabe = 0;
  Setze(K(1).Position, 300, 0, 0);
  szene.TransformiereAssoziierteInWelt(1);
  // Unblocked, the move to 300 would have given 280; the mesh keeps its last built state instead.
  ExpectNear(Weltursprung(K(0)), 180, 49, 16);
}

}  // namespace
