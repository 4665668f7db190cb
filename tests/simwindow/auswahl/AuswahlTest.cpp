// The selection on the fixture station: resolving picks into elements,
// double clicks, Ctrl, part marking with Tab, the rubber band, hidden
// elements, face marking, the delete question, the limit of the lists, the
// extents and the tool-tip text.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "AuswahlSupport.h"
#include "model/Globals.h"
#include "model/Meldung.h"
#include "model/MeshModel.h"
#include "model/Modellschleifen.h"
#include "platform/services/TestServices.h"
#include "scene3d/MeshBuilder.h"
#include "simwindow/Auswahl.h"

namespace auswahltest {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Copies the used part of a selection list into a vector that the matchers can compare and print.
std::vector<std::int32_t> Liste(const Auswahlliste& l) { return {l.begin(), l.end()}; }

// Stands in for the window around the selection and records what it is told. The vectors keep
// every call in order, so tests can check how often and in which sequence the notifications came.
class Umgebung : public Auswahlumgebung {
 public:
  void VerschiebeInZielstation(Elementverweis e) override { verschoben.push_back(e); }
  void WaehleImBaum(Elementverweis e) override { baum.push_back(e); }
  bool MessenAn() const override { return messen; }
  // Without mitPalette there is no palette at all, which is the state in most tests.
  Messslots* Messpalette() override { return mitPalette ? &slots : nullptr; }
  void ErneuereMesspalette() override { ++erneuert; }
  void AktualisiereRoboter(int station) override { roboter.push_back(station); }
  std::vector<Elementverweis> verschoben, baum;
  std::vector<int> roboter;
  bool messen = false, mitPalette = false;
  Messslots slots;
  int erneuert = 0;
};

// Every test gets a freshly built station 0, a scene with the fixture camera, and a selection
// wired to both the scene and the recording environment. Message boxes go to a recorder, so a test
// can assert that none appeared.
class AuswahlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobals();
    // Installed before the selection can do anything, so no question or warning reaches a real
    // window.
    meldungen = std::make_unique<ScopedService<IMessageBoxService>>(&boxen);
    BaueFixturstation();
    SetzeKamera(szene);
    auswahl.SetzeSzene(&szene);
    auswahl.SetzeUmgebung(&umgebung);
  }
  void TearDown() override {
    // The meshes are released while the station tables still exist; resetting the globals first
    // would take away the bodies they hang on.
    ReleaseMeshes(0);
    meldungen.reset();
    ResetGlobals();
  }
  // A double click on the body's origin, with or without Ctrl.
  Doppelklickfolge Doppelklick(int koerper, bool strg = false) {
    // The click goes through real picking: the body's origin is projected to a pixel, and the ray
    // through that pixel has to hit the body.
    int x = 0, y = 0;
    Koerperpunkt(szene, koerper, x, y);
    auswahl.StrgGehalten = strg;
    const Doppelklickfolge f = auswahl.Doppelklick(x, y, kBreite, kHoehe);
    // Ctrl counts for this one click only, so a later plain click does not inherit it.
    auswahl.StrgGehalten = false;
    return f;
  }
  // The body picked as the structure tree or the band would.
  Auswahlfolge Waehle(int koerper, bool strg) {
    // Skips the picking and sets its result directly. The limit tests depend on this, since their
    // bodies have no meshes. Ctrl keeps the given value until something sets it again.
    auswahl.GewaehlterKoerper = koerper;
    auswahl.StrgGehalten = strg;
    return auswahl.AktualisiereAuswahl();
  }
  // The rubber band from (x1, y1) to (x2, y2) with Ctrl held.
  bool Rahmen(int x1, int y1, int x2, int y2) {
    // Ctrl has to be held until the release, because the release decides whether the band selects.
    auswahl.StrgGehalten = true;
    auswahl.MausGedrueckt(x1, y1, kBreite, kHoehe, true);
    auswahl.MausBewegt(x2, y2, true);
    const bool gewaehlt = auswahl.MausLosgelassen(true, kBreite, kHoehe);
    auswahl.StrgGehalten = false;
    return gewaehlt;
  }
  // Reads the marks from the body table in index order. The selection list keeps the order of
  // selecting, so checking both finds a mark without a list entry and the reverse.
  std::vector<int> MarkierteKoerper() const {
    std::vector<int> r;
    for (int i = 0; i < Koerperzahl(Stationstabelle[0]); ++i)
      if (Koerper(0, i)->Markiert) r.push_back(i);
    return r;
  }
  std::vector<Elementverweis> MarkierteKomponenten() const {
    std::vector<Elementverweis> r;
    for (int i = 0; i < Komponentenzahl(Stationstabelle[0]); ++i)
      if (::Komponente(0, i)->Markiert) r.push_back(KomponentenVerweis(i));
    return r;
  }

  RecordingMessageBoxes boxen;
  // Held by pointer so that SetUp can install the recorder and TearDown can remove it before the
  // globals are reset.
  std::unique_ptr<ScopedService<IMessageBoxService>> meldungen;
  CD3DrawSystem szene;
  Umgebung umgebung;
  Auswahl auswahl{0};
};

// ---- resolving -------------------------------------------------------------------

struct Aufloesung {
  Elementverweis element;
  Elementverweis aktuell;
  // Bodies are expected in table order; the components below run from the innermost outwards, with
  // the resolved one last.
  std::vector<std::int32_t> koerper;
  std::vector<std::int32_t> komponenten;
};

// The owner links are followed to the top and the members collected from there, so any part of
// Anlage gives the same result: Motor climbs through Antrieb and Bandgruppe. The workpiece has the
// band only as its base, and a base is not followed.
TEST_F(AuswahlTest, SelektiereElementResolvesToTheTopComponentWithAllItsMembers) {
  const Aufloesung faelle[] = {
      {kKlotz, kKlotz, {kKlotz}, {}},
      // resting on a conveyor member is not belonging to it
      {kWerkstueck, kWerkstueck, {kWerkstueck}, {}},
      {kMotor, kAnlage, {kGestell, kBand, kMotor, kWelle}, {kAntrieb, kBandgruppe, kAnlage}},
      {kGestell, kAnlage, {kGestell, kBand, kMotor, kWelle}, {kAntrieb, kBandgruppe, kAnlage}},
      {kBandgruppe, kAnlage, {kGestell, kBand, kMotor, kWelle}, {kAntrieb, kBandgruppe, kAnlage}},
      {kVorlagenteil, kVorlage, {kVorlagenteil}, {kVorlage}},
  };
  for (const Aufloesung& f : faelle) {
    SCOPED_TRACE(f.element);
    EXPECT_TRUE(auswahl.SelektiereElement(f.element));
    EXPECT_EQ(auswahl.AktuellesElement, f.aktuell);
    EXPECT_EQ(Liste(auswahl.Mitgliedskoerper), f.koerper);
    EXPECT_EQ(Liste(auswahl.Mitgliedskomponenten), f.komponenten);
  }
  // Resolving marks nothing and selects nothing.
  EXPECT_TRUE(MarkierteKoerper().empty());
  // Koerper is the actual selection; Mitgliedskoerper only holds the members of the element
  // resolved last.
  EXPECT_EQ(auswahl.Koerper.Anzahl, 0);
  // No element, or one that is not in use.
  for (Elementverweis e : {KeinVerweis, 99, KomponentenVerweis(40)}) {
    // A failed call also clears the result of the call before it, so no stale element is left to
    // act on.
    EXPECT_FALSE(auswahl.SelektiereElement(e));
    EXPECT_EQ(auswahl.AktuellesElement, KeinVerweis);
    EXPECT_EQ(auswahl.Mitgliedskoerper.Anzahl, 0);
  }
}

// Follows the first member again and again until it is a body: Bandgruppe leads to Band directly.
// A body gives itself, and -1 means that no body was found.
TEST_F(AuswahlTest, AComponentIsPickedThroughItsFirstMemberDownToABody) {
  EXPECT_EQ(ErsterKoerperVon(0, kKlotz), kKlotz);
  EXPECT_EQ(ErsterKoerperVon(0, kAnlage), kGestell);
  EXPECT_EQ(ErsterKoerperVon(0, kBandgruppe), kBand);
  EXPECT_EQ(ErsterKoerperVon(0, KeinVerweis), -1);
  EXPECT_EQ(ErsterKoerperVon(0, 99), -1);
  // A component whose first member leads back to it, and an empty one.
  Komponentendaten& antrieb = *::Komponente(0, 2);
  // Antrieb now leads to Bandgruppe and Bandgruppe back to Antrieb; the search has to give up
  // instead of running for ever.
  antrieb.Mitglieder[0] = kBandgruppe;
  ::Komponente(0, 1)->Mitglieder[0] = kAntrieb;
  EXPECT_EQ(ErsterKoerperVon(0, kBandgruppe), -1);
  // The member count decides, although the array still holds its old entries.
  antrieb.Mitgliederanzahl = 0;
  EXPECT_EQ(ErsterKoerperVon(0, kAntrieb), -1);
}

// The depth appears twice because resolving may lower it.
struct Tiefenfall {
  int tiefe;
  int koerper;
  Elementverweis aktuell;
  int tiefeDanach;
  std::vector<std::int32_t> koerperliste;
};

// Depth 0 is the body itself and each further level is one owner up: for Motor 1 is Antrieb, 2
// Bandgruppe and 3 Anlage. Gestell sits directly in Anlage, so 3 is cut to 1 there. For a free
// body the depth stays as it was.
TEST_F(AuswahlTest, PartMarkingTakesTheComponentThatManyLevelsUpAndClipsTheDepth) {
  auswahl.TeileMarkieren = true;
  const Tiefenfall faelle[] = {
      {0, kMotor, kMotor, 0, {kMotor}},
      {1, kMotor, kAntrieb, 1, {kMotor, kWelle}},
      {2, kMotor, kBandgruppe, 2, {kBand, kMotor, kWelle}},
      {3, kMotor, kAnlage, 3, {kGestell, kBand, kMotor, kWelle}},
      // deeper than the nesting: the top, and the depth says how deep it is
      {7, kMotor, kAnlage, 3, {kGestell, kBand, kMotor, kWelle}},
      {3, kGestell, kAnlage, 1, {kGestell, kBand, kMotor, kWelle}},
      {3, kBand, kAnlage, 2, {kGestell, kBand, kMotor, kWelle}},
      // a free body is itself at every depth
      {2, kKlotz, kKlotz, 2, {kKlotz}},
  };
  for (const Tiefenfall& f : faelle) {
    SCOPED_TRACE(testing::Message() << f.tiefe << " " << f.koerper);
    // Set anew for each row, since the row before may have cut it.
    auswahl.Markiertiefe = f.tiefe;
    EXPECT_TRUE(auswahl.SelektiereElement(f.koerper));
    EXPECT_EQ(auswahl.AktuellesElement, f.aktuell);
    EXPECT_EQ(auswahl.Markiertiefe, f.tiefeDanach);
    EXPECT_EQ(Liste(auswahl.Mitgliedskoerper), f.koerperliste);
  }
  // Counts the owners above a body, which is also the greatest depth that Tab can reach for it.
  EXPECT_EQ(auswahl.Ebenen(kMotor), 3);
  EXPECT_EQ(auswahl.Ebenen(kBand), 2);
  EXPECT_EQ(auswahl.Ebenen(kGestell), 1);
  EXPECT_EQ(auswahl.Ebenen(kKlotz), 0);
}

// ---- double clicks ----------------------------------------------------------------

TEST_F(AuswahlTest, DoubleClickSelectsTheTopComponentAndASecondOneDeselectsIt) {
  // The click hits Motor, but the whole of Anlage is selected, because part marking is off.
  ASSERT_EQ(Doppelklick(kMotor), Doppelklickfolge::Auswahl);
  EXPECT_EQ(auswahl.GewaehlterKoerper, kMotor);
  EXPECT_EQ(auswahl.AktuellesElement, kAnlage);
  EXPECT_THAT(MarkierteKoerper(), ElementsAre(kGestell, kBand, kMotor, kWelle));
  EXPECT_THAT(MarkierteKomponenten(), ElementsAre(kAnlage, kBandgruppe, kAntrieb));
  // The four bodies appear in table order, while the component list next to it runs from the
  // inside out.
  EXPECT_THAT(Liste(auswahl.Koerper), ElementsAre(kGestell, kBand, kMotor, kWelle));
  EXPECT_THAT(Liste(auswahl.Komponenten), ElementsAre(kAntrieb, kBandgruppe, kAnlage));
  EXPECT_EQ(szene.Auswahlelement, kAnlage);
  // Anlage spans x -300 .. 450, y 0 .. 100, z -350 .. 350.
  EXPECT_EQ(szene.Auswahltext, "Ausdehnung (750.00,100.00,700.00)");
  // The origin of Anlage has y = 0; the label stands its height of 100 and a gap of 120 above
  // that.
  EXPECT_FLOAT_EQ(szene.Auswahlposition.y, 0.0f + 100.0f + 120.0f);
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert], 1);
  EXPECT_THAT(umgebung.baum, ElementsAre(kAnlage));
  EXPECT_THAT(umgebung.verschoben, ElementsAre(kAnlage));
  EXPECT_THAT(umgebung.roboter, ElementsAre(0));

  // Another body of the same component deselects the whole of it.
  ASSERT_EQ(Doppelklick(kWelle), Doppelklickfolge::Auswahl);
  EXPECT_TRUE(MarkierteKoerper().empty());
  EXPECT_TRUE(MarkierteKomponenten().empty());
  EXPECT_EQ(auswahl.Koerper.Anzahl, 0);
  EXPECT_EQ(auswahl.Komponenten.Anzahl, 0);
  EXPECT_EQ(auswahl.AktuellesElement, KeinVerweis);
  // The picked body is remembered even though nothing is selected any more.
  EXPECT_EQ(auswahl.GewaehlterKoerper, kWelle);
  EXPECT_EQ(szene.Auswahlelement, KeinVerweis);
  EXPECT_EQ(szene.Auswahltext, "");
  EXPECT_EQ(szene.Achslaengen[0], 0.0f);
  EXPECT_EQ(boxen.Count(), 0u);
}

TEST_F(AuswahlTest, ASingleClickOnlyResolvesAndRecordsThePressedBody) {
  int x = 0, y = 0;
  Koerperpunkt(szene, kMotor, x, y);
  // True means that the press is left to the camera; the marks stay as they are.
  EXPECT_TRUE(auswahl.MausGedrueckt(x, y, kBreite, kHoehe, false));
  EXPECT_EQ(szene.Klickelement, kMotor);
  EXPECT_EQ(szene.Klickkomponente, kAntrieb);  // its own owner, not the top
  EXPECT_EQ(auswahl.AktuellesElement, kAnlage);
  EXPECT_TRUE(MarkierteKoerper().empty());
  // Four times -1 stands for no rubber band.
  for (int r : szene.Auswahlrahmen) EXPECT_EQ(r, -1);
  Koerperpunkt(szene, kKlotz, x, y);
  EXPECT_TRUE(auswahl.MausGedrueckt(x, y, kBreite, kHoehe, false));
  EXPECT_EQ(szene.Klickelement, kKlotz);
  EXPECT_EQ(szene.Klickkomponente, -1);
  // With Ctrl the band starts and the camera stays.
  EXPECT_FALSE(auswahl.MausGedrueckt(5, 6, kBreite, kHoehe, true));
  EXPECT_EQ(szene.Klickelement, -1);
  EXPECT_EQ(szene.Auswahlrahmen[0], 5);
  EXPECT_EQ(szene.Auswahlrahmen[1], 6);
  // The release forgets the pressed body and its component.
  auswahl.MausLosgelassen(false, kBreite, kHoehe);
  EXPECT_EQ(szene.Klickelement, -1);
  EXPECT_EQ(szene.Klickkomponente, -1);
}

TEST_F(AuswahlTest, CtrlAddsAndKeepsTheLabelOfTheLastReplacingSelection) {
  Doppelklick(kGestell);
  // A copy, to show below that adding elements does not rewrite the label.
  const std::string etikett = szene.Auswahltext;
  ASSERT_EQ(szene.Auswahlelement, kAnlage);
  Doppelklick(kKlotz, true);
  Doppelklick(kWerkstueck, true);
  // Klotz comes after the four bodies of Anlage because it was added later, whereas the marks read
  // from the table put it first.
  EXPECT_THAT(Liste(auswahl.Koerper), ElementsAre(kGestell, kBand, kMotor, kWelle, kKlotz, kWerkstueck));
  EXPECT_THAT(MarkierteKoerper(), ElementsAre(kKlotz, kGestell, kBand, kMotor, kWelle, kWerkstueck));
  EXPECT_EQ(szene.Auswahlelement, kAnlage);
  EXPECT_EQ(szene.Auswahltext, etikett);
  // Ctrl clears the tree's selection.
  EXPECT_THAT(umgebung.baum, ElementsAre(kAnlage, KeinVerweis, KeinVerweis));
  // Ctrl on a selected element takes it out again.
  Doppelklick(kKlotz, true);
  // The gap is closed and the rest keep their order.
  EXPECT_THAT(Liste(auswahl.Koerper), ElementsAre(kGestell, kBand, kMotor, kWelle, kWerkstueck));
  EXPECT_EQ(Koerper(0, kKlotz)->Markiert, 0);
  // Without Ctrl the selection is replaced.
  Doppelklick(kKlotz);
  EXPECT_THAT(Liste(auswahl.Koerper), ElementsAre(kKlotz));
  EXPECT_THAT(MarkierteKoerper(), ElementsAre(kKlotz));
  EXPECT_TRUE(MarkierteKomponenten().empty());
  // Replacing the selection renews the label, unlike adding to it.
  EXPECT_EQ(szene.Auswahlelement, kKlotz);
  EXPECT_EQ(szene.Auswahltext, "Ausdehnung (100.00,100.00,100.00)");
}

TEST_F(AuswahlTest, DoubleClickOnNothingClearsEverythingAndTheDepth) {
  auswahl.TeileMarkieren = true;
  auswahl.Markiertiefe = 2;
  Doppelklick(kMotor);
  // Depth 2 above Motor is Bandgruppe with its three bodies.
  ASSERT_EQ(auswahl.Koerper.Anzahl, 3);
  // No body of the fixture lies under pixel (2, 2). The click still counts as a selection, namely
  // of nothing.
  EXPECT_EQ(auswahl.Doppelklick(2, 2, kBreite, kHoehe), Doppelklickfolge::Auswahl);
  EXPECT_EQ(auswahl.GewaehlterKoerper, -1);
  EXPECT_EQ(auswahl.Koerper.Anzahl, 0);
  EXPECT_EQ(auswahl.Markiertiefe, 0);
  EXPECT_TRUE(MarkierteKoerper().empty());
  EXPECT_EQ(szene.Auswahltext, "");
}

// While the simulation runs, a double click must return before it touches anything. Both a
// selected and an unselected body are tried, with and without Ctrl, so neither deselecting nor
// adding gets through.
TEST_F(AuswahlTest, ADoubleClickWhileRunningChangesNothing) {
  Doppelklick(kKlotz);
  // The first click has set this flag; clearing it makes a later change visible.
  Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert] = 0;
  Anwendungsdaten.Zustandsflags[Zustand::Laeuft] = 1;
  umgebung.baum.clear();
  // An arbitrary face number that has to survive, as a proof that the pick result is not stored
  // either.
  auswahl.Texturflaeche = 4;
  for (int k : {kMotor, kKlotz}) {
    EXPECT_EQ(Doppelklick(k), Doppelklickfolge::Nichts);
    EXPECT_EQ(Doppelklick(k, true), Doppelklickfolge::Nichts);
  }
  EXPECT_THAT(Liste(auswahl.Koerper), ElementsAre(kKlotz));
  EXPECT_THAT(MarkierteKoerper(), ElementsAre(kKlotz));
  EXPECT_EQ(auswahl.GewaehlterKoerper, kKlotz);
  EXPECT_EQ(auswahl.Texturflaeche, 4);
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert], 0);
  EXPECT_TRUE(umgebung.baum.empty());
}

TEST_F(AuswahlTest, HiddenElementsAreDropped) {
  Doppelklick(kKlotz);
  // The hidden template: nothing selected, the pick forgotten.
  for (bool strg : {false, true}) {
    Doppelklick(kVorlagenteil, strg);
    EXPECT_EQ(auswahl.GewaehlterKoerper, -1);
    EXPECT_EQ(auswahl.AktuellesElement, KeinVerweis);
    // Klotz stays selected even without Ctrl: a click on something hidden does not replace the
    // selection.
    EXPECT_THAT(Liste(auswahl.Koerper), ElementsAre(kKlotz));
    EXPECT_EQ(Koerper(0, kVorlagenteil)->Markiert, 0);
    EXPECT_EQ(::Komponente(0, 3)->Markiert, 0);
  }
  // Also part by part: a part of a hidden component is hidden with it.
  auswahl.TeileMarkieren = true;
  Doppelklick(kVorlagenteil);
  EXPECT_EQ(auswahl.GewaehlterKoerper, -1);
  EXPECT_EQ(Koerper(0, kVorlagenteil)->Markiert, 0);
  // A hidden body of its own.
  auswahl.TeileMarkieren = false;
  // This time the body itself is hidden, without any component around it.
  Koerper(0, kWerkstueck)->Verborgen = 1;
  Doppelklick(kWerkstueck, true);
  EXPECT_EQ(Koerper(0, kWerkstueck)->Markiert, 0);
  EXPECT_THAT(Liste(auswahl.Koerper), ElementsAre(kKlotz));
  EXPECT_EQ(boxen.Count(), 0u);
}

TEST_F(AuswahlTest, FaceMarkingOnAPlateChangesNothingAndOnABoxMarksTheFace) {
  // With this flag set a double click marks a face for texturing and leaves the selection of
  // bodies alone.
  Anwendungsdaten.Zustandsflags[Zustand::FlaechenMarkieren] = 1;
  ASSERT_EQ(Doppelklick(kKlotz), Doppelklickfolge::Flaeche);
  EXPECT_EQ(auswahl.Texturkoerper, kKlotz);
  const int flaeche = auswahl.Texturflaeche;
  // Which of the six faces is hit depends on the camera, so just the range is checked.
  EXPECT_GE(flaeche, 0);
  EXPECT_LT(flaeche, 6);
  // The body holds the marked face as its index; -1 means no face.
  EXPECT_EQ(Koerper(0, kKlotz)->Teilmarkierung, flaeche);
  EXPECT_EQ(auswahl.GewaehlterKoerper, -1);
  EXPECT_TRUE(MarkierteKoerper().empty());
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert], 1);

  Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert] = 0;
  // The plate's form has no face marking. The click must leave the earlier mark on Klotz and must
  // not flag the project as changed.
  EXPECT_EQ(Doppelklick(kPlatte), Doppelklickfolge::Nichts);
  EXPECT_EQ(auswahl.Texturkoerper, kKlotz);
  EXPECT_EQ(auswahl.Texturflaeche, flaeche);
  EXPECT_EQ(Koerper(0, kKlotz)->Teilmarkierung, flaeche);
  EXPECT_EQ(Koerper(0, kPlatte)->Teilmarkierung, -1);
  EXPECT_EQ(auswahl.GewaehlterKoerper, -1);
  EXPECT_TRUE(MarkierteKoerper().empty());
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert], 0);

  // Another body takes the mark over.
  Doppelklick(kGestell);
  EXPECT_EQ(auswahl.Texturkoerper, kGestell);
  // At most one body carries the face mark, so the old one has to be cleared.
  EXPECT_EQ(Koerper(0, kKlotz)->Teilmarkierung, -1);
  EXPECT_EQ(Koerper(0, kGestell)->Teilmarkierung, auswahl.Texturflaeche);
  EXPECT_TRUE(MarkierteKoerper().empty());
  // Nothing hit: no texture body.
  auswahl.Doppelklick(2, 2, kBreite, kHoehe);
  EXPECT_EQ(auswahl.Texturkoerper, -1);
  EXPECT_EQ(Koerper(0, kGestell)->Teilmarkierung, -1);
}

// Selecting resets the run state to 0 and the cycle count to 1 when the first property is a
// translation axis. The click on Motor does this for Anlage, the element actually selected. An
// actuator in the same place keeps its 5 and 9.
TEST_F(AuswahlTest, AnAxisAsFirstPropertyIsReleasedBySelecting) {
  Eigenschaft achse;
  achse.Kategorie = KategorieTranslation;
  achse.Laufzustand = 5;
  achse.Taktzahl = 9;
  ASSERT_TRUE(FuegeEigenschaftHinzu(*::Komponente(0, 0), achse));
  Eigenschaft aktor;
  aktor.Kategorie = KategorieAktor;
  aktor.Laufzustand = 5;
  aktor.Taktzahl = 9;
  ASSERT_TRUE(FuegeEigenschaftHinzu(*Koerper(0, kKlotz), aktor));
  Doppelklick(kMotor);
  EXPECT_EQ(::Komponente(0, 0)->Eigenschaften[0].Laufzustand, 0);
  EXPECT_EQ(::Komponente(0, 0)->Eigenschaften[0].Taktzahl, 1);
  Doppelklick(kKlotz);
  EXPECT_EQ(Koerper(0, kKlotz)->Eigenschaften[0].Laufzustand, 5);
  EXPECT_EQ(Koerper(0, kKlotz)->Eigenschaften[0].Taktzahl, 9);
}

// ---- part marking ----------------------------------------------------------------

TEST_F(AuswahlTest, TabRaisesThePartMarkingDepthUpToTheNestingAndShiftTabLowersIt) {
  // Switching on clears the selection, so Motor is clicked afterwards.
  auswahl.SchalteTeileMarkieren();
  ASSERT_TRUE(auswahl.TeileMarkieren);
  Doppelklick(kMotor);
  EXPECT_THAT(Liste(auswahl.Koerper), ElementsAre(kMotor));
  EXPECT_EQ(auswahl.AktuellesElement, kMotor);
  EXPECT_EQ(umgebung.baum.back(), KeinVerweis);  // part marking leaves the tree alone

  // Expected state after one key press. The steps build on one another, so their order matters:
  // three levels up, one press at the top, three down, one press at the bottom.
  struct Schritt {
    bool shift;
    int tiefe;
    Elementverweis aktuell;
    std::vector<std::int32_t> koerper;
  };
  const Schritt schritte[] = {
      {false, 1, kAntrieb, {kMotor, kWelle}},
      {false, 2, kBandgruppe, {kBand, kMotor, kWelle}},
      {false, 3, kAnlage, {kGestell, kBand, kMotor, kWelle}},
      {false, 3, kAnlage, {kGestell, kBand, kMotor, kWelle}},  // clipped
      {true, 2, kBandgruppe, {kBand, kMotor, kWelle}},
      {true, 1, kAntrieb, {kMotor, kWelle}},
      {true, 0, kMotor, {kMotor}},
      {true, 0, kMotor, {kMotor}},  // clipped
  };
  for (const Schritt& s : schritte) {
    SCOPED_TRACE(s.tiefe);
    // Set to 1 beforehand so that the reset by Tab can be seen.
    szene.Statusaktuell = 1;
    // The key is accepted even at either end, where the depth no longer changes.
    EXPECT_TRUE(auswahl.TabGedrueckt(s.shift));
    // Without the release the next press would be taken for a key repeat and ignored.
    auswahl.TabLosgelassen();
    EXPECT_EQ(auswahl.Markiertiefe, s.tiefe);
    EXPECT_EQ(auswahl.AktuellesElement, s.aktuell);
    EXPECT_EQ(Liste(auswahl.Koerper), s.koerper);
    std::vector<int> markiert(s.koerper.begin(), s.koerper.end());
    // The marks come in table order, so the expected list is sorted before comparing.
    std::sort(markiert.begin(), markiert.end());
    EXPECT_EQ(MarkierteKoerper(), markiert);
    // The picked body stays Motor at every depth. This is what lets Shift+Tab find the way back
    // down from Anlage.
    EXPECT_EQ(auswahl.GewaehlterKoerper, kMotor);
    EXPECT_EQ(szene.Statusaktuell, 0);  // the tool bar refills
  }
}

TEST_F(AuswahlTest, TabActsOncePerPressOnlyInPartMarkingOnAPartOfAComponent) {
  Doppelklick(kMotor);
  EXPECT_FALSE(auswahl.TabGedrueckt(false));  // not in part marking
  auswahl.TabLosgelassen();
  EXPECT_EQ(auswahl.Markiertiefe, 0);
  // Clears the selection, so Motor has to be clicked again before Tab has anything to work on.
  auswahl.SchalteTeileMarkieren();
  Doppelklick(kMotor);
  EXPECT_TRUE(auswahl.TabGedrueckt(false));
  EXPECT_FALSE(auswahl.TabGedrueckt(false));  // held: the key repeats
  EXPECT_EQ(auswahl.Markiertiefe, 1);
  auswahl.TabLosgelassen();
  Doppelklick(kKlotz);  // a free body has no levels
  EXPECT_FALSE(auswahl.TabGedrueckt(false));
  auswahl.TabLosgelassen();
  // The refused key leaves the depth at 1, ready for the next part that belongs to a component.
  EXPECT_EQ(auswahl.Markiertiefe, 1);
  EXPECT_THAT(Liste(auswahl.Koerper), ElementsAre(kKlotz));
  auswahl.Doppelklick(2, 2, kBreite, kHoehe);  // nothing picked
  EXPECT_FALSE(auswahl.TabGedrueckt(false));
}

TEST_F(AuswahlTest, SwitchingPartMarkingClearsTheSelection) {
  Doppelklick(kMotor);
  // Drops the entry from the click, so that just the notification from switching is left to
  // compare.
  umgebung.baum.clear();
  auswahl.SchalteTeileMarkieren();
  EXPECT_TRUE(auswahl.TeileMarkieren);
  EXPECT_TRUE(MarkierteKoerper().empty());
  EXPECT_EQ(auswahl.Koerper.Anzahl, 0);
  EXPECT_EQ(auswahl.GewaehlterKoerper, -1);
  EXPECT_THAT(umgebung.baum, ElementsAre(KeinVerweis));
  auswahl.SchalteTeileMarkieren();
  EXPECT_FALSE(auswahl.TeileMarkieren);
}

// ---- rubber band -----------------------------------------------------------------

TEST_F(AuswahlTest, ABandOfTenByFiftySelectsNothingElevenByElevenSelects) {
  // The band is laid around the projected origin of Klotz; the origin decides, not the outline of
  // the body.
  int x = 0, y = 0;
  Koerperpunkt(szene, kKlotz, x, y);
  // Two corners of the band and whether Klotz must be selected. The last row is large enough to
  // search, but starts two pixels past the origin and therefore finds nothing.
  struct Fall {
    int x1, y1, x2, y2;
    bool waehlt;
  };
  const Fall faelle[] = {
      {x - 5, y - 25, x + 5, y + 25, false},  // 10 x 50
      {x - 25, y - 5, x + 25, y + 5, false},  // 50 x 10
      {x - 5, y - 5, x + 6, y + 6, true},     // 11 x 11
      {x + 6, y + 6, x - 5, y - 5, true},     // drawn the other way
      {x + 2, y + 2, x + 13, y + 13, false},  // 11 x 11 beside the origin
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(testing::Message() << f.x1 << "," << f.y1 << " " << f.x2 << "," << f.y2);
    auswahl.LoescheAuswahl();
    // A band of more than 10 x 10 pixels searches, whatever it finds.
    EXPECT_EQ(Rahmen(f.x1, f.y1, f.x2, f.y2), std::abs(f.x2 - f.x1) > 10 && std::abs(f.y2 - f.y1) > 10);
    // Separate from the return value, which tells only that the band was large enough to search.
    if (f.waehlt)
      EXPECT_THAT(MarkierteKoerper(), ElementsAre(kKlotz));
    else
      EXPECT_TRUE(MarkierteKoerper().empty());
    // The band has to disappear after every release, whether or not it selected something.
    for (int r : szene.Auswahlrahmen) EXPECT_EQ(r, -1);
  }
  // Without Ctrl at the release nothing is selected.
  auswahl.LoescheAuswahl();
  auswahl.MausGedrueckt(x - 20, y - 20, kBreite, kHoehe, true);
  auswahl.MausBewegt(x + 20, y + 20, true);
  auswahl.MausLosgelassen(false, kBreite, kHoehe);
  EXPECT_TRUE(MarkierteKoerper().empty());
}

TEST_F(AuswahlTest, ABandOverTheStationAddsEveryVisibleElementWhoseOriginIsInside) {
  Doppelklick(kKlotz);
  // Gestell brings in Anlage as a whole. The later hits on Band, Motor and Welle must not take it
  // out again, as a second double click with Ctrl would.
  Rahmen(1, 1, kBreite - 2, kHoehe - 2);
  // Klotz stays, the rest comes in body order; the hidden template is dropped.
  EXPECT_THAT(Liste(auswahl.Koerper), ElementsAre(kKlotz, kGestell, kBand, kMotor, kWelle, kWerkstueck, kPlatte));
  EXPECT_THAT(MarkierteKomponenten(), ElementsAre(kAnlage, kBandgruppe, kAntrieb));
  EXPECT_EQ(Koerper(0, kVorlagenteil)->Markiert, 0);
  // The band adds like Ctrl does, so the label stays with Klotz.
  EXPECT_EQ(szene.Auswahlelement, kKlotz);
  // A mouse move without the left button and Ctrl drops the band.
  auswahl.MausGedrueckt(10, 10, kBreite, kHoehe, true);
  EXPECT_TRUE(auswahl.MausBewegt(50, 50, false));
  for (int r : szene.Auswahlrahmen) EXPECT_EQ(r, -1);
}

// ---- delete --------------------------------------------------------------------

TEST_F(AuswahlTest, DeleteAsksOnlyWithBodiesSelectedOutsidePartMarking) {
  // With nothing selected the answer is no, and no question is shown.
  EXPECT_FALSE(auswahl.FrageLoeschen());
  EXPECT_EQ(boxen.Count(), 0u);
  Doppelklick(kMotor);
  // The reply is laid down before the call, because the recorder answers the box at once.
  boxen.Answer(ID::Ok);
  EXPECT_TRUE(auswahl.FrageLoeschen());
  ASSERT_EQ(boxen.Count(), 1u);
  EXPECT_EQ(boxen.Last().text, "Markierte Objekte löschen ?");
  EXPECT_EQ(boxen.Last().caption, "Simulation Korvanta");
  EXPECT_EQ(boxen.Last().Buttons(), MB::OkCancel);
  EXPECT_EQ(boxen.Last().Icon(), MB::IconWarning);
  boxen.Answer(ID::Cancel);
  EXPECT_FALSE(auswahl.FrageLoeschen());
  EXPECT_EQ(boxen.Count(), 2u);
  // In part marking the question is not even asked, although Anlage is still selected; the box
  // count stays at 2.
  auswahl.TeileMarkieren = true;
  EXPECT_FALSE(auswahl.FrageLoeschen());
  EXPECT_EQ(boxen.Count(), 2u);
  EXPECT_TRUE(boxen.Mismatches().empty());
}

// ---- measuring slots -----------------------------------------------------------

TEST_F(AuswahlTest, DoubleClicksFillTheMeasuringSlotsInTurn) {
  // Needs both switches: a palette that exists and measuring turned on.
  umgebung.mitPalette = true;
  umgebung.messen = true;
  Doppelklick(kKlotz);
  EXPECT_EQ(umgebung.slots.P, kKlotz);
  // After P is filled the button moves on to R, so the next click goes there.
  EXPECT_TRUE(umgebung.slots.KnopfR);
  Doppelklick(kGestell);
  // The slot takes the resolved element, here the top component and not the clicked Gestell.
  EXPECT_EQ(umgebung.slots.R, kAnlage);
  EXPECT_TRUE(umgebung.slots.KnopfP);
  // The palette is redrawn once for each of the two clicks.
  EXPECT_EQ(umgebung.erneuert, 2);
  // In part marking the part itself.
  auswahl.LoescheAuswahl();
  auswahl.TeileMarkieren = true;
  Doppelklick(kWelle);
  EXPECT_EQ(umgebung.slots.P, kWelle);
  // With measuring off, the next double click empties both slots instead of filling one.
  umgebung.messen = false;
  Doppelklick(kKlotz);
  EXPECT_EQ(umgebung.slots.P, KeinVerweis);
  EXPECT_EQ(umgebung.slots.R, KeinVerweis);
}

// The four values of a slot set are P, R and the two buttons. In the first row P's button is set,
// so 3 goes to P and the button passes to R. An element already held by the other slot changes
// nothing. With measuring off or no element, both slots go to -1 and P's button is set again.
TEST(Messslot, FillsTheSlotOfTheSetButtonUnlessTheOtherHoldsIt) {
  struct Fall {
    Messslots vorher;
    Elementverweis element;
    bool messen;
    Messslots nachher;
  };
  const Fall faelle[] = {
      {{-1, -1, true, false}, 3, true, {3, -1, false, true}}, {{3, -1, false, true}, 5, true, {3, 5, true, false}},
      {{3, 5, true, false}, 5, true, {3, 5, true, false}},    // R holds it
      {{3, 5, false, true}, 3, true, {3, 5, false, true}},    // P holds it
      {{3, 5, false, false}, 7, true, {3, 5, false, false}},  // no button set
      {{3, 5, false, true}, 7, false, {-1, -1, true, false}}, {{3, 5, false, true}, -1, true, {-1, -1, true, false}},
  };
  for (const Fall& f : faelle) {
    // Works on a copy, since the function changes the slots in place.
    Messslots s = f.vorher;
    WaehleMessslot(s, f.element, f.messen);
    EXPECT_EQ(s.P, f.nachher.P);
    EXPECT_EQ(s.R, f.nachher.R);
    EXPECT_EQ(s.KnopfP, f.nachher.KnopfP);
    EXPECT_EQ(s.KnopfR, f.nachher.KnopfR);
  }
}

// ---- extents -------------------------------------------------------------------

TEST_F(AuswahlTest, ExtentsRoundTheModelBoxAndMeasureAComponentInItsOwnFrame) {
  // Nothing is selected yet, so the extent is zero in all three directions.
  EXPECT_EQ(auswahl.ErmittleAusdehnung(), D3DXVECTOR3(0, 0, 0));
  // 99.2 + 0.9 rounds down to 100; 99 + 0.9 to 99.
  Quader(kKlotz, "Klotz", 99.2f, 99.0f, 40.0f, -600, 50, 0);
  // The mesh has to be made again, because the measured box comes from the model and not from the
  // parameters.
  ASSERT_EQ(CreatePartMesh(0, kKlotz), S_OK);
  Doppelklick(kKlotz);
  EXPECT_EQ(szene.Auswahltext, "Ausdehnung (100.00,99.00,40.00)");

  // The component's own pose does not count: turned and moved, the same size.
  Komponentendaten& anlage = *::Komponente(0, 0);
  anlage.Position[0] = 1000;
  anlage.Drehung[1] = 90;
  anlage.Drehpunkt[2] = 30;
  // Selected directly and not by a click, which would have to aim at the meshes in their new
  // place.
  Waehle(kGestell, false);
  EXPECT_EQ(szene.Auswahltext, "Ausdehnung (750.00,100.00,700.00)");
  // Measuring a component in its own frame must not leave its pose altered.
  EXPECT_EQ(anlage.Position[0], 1000);
  EXPECT_EQ(anlage.Drehung[1], 90);
  EXPECT_EQ(anlage.Drehpunkt[2], 30);
  // The label stands above the component's world origin.
  EXPECT_NEAR(szene.Auswahlposition.x, 1000, 1e-3);
  // As before, origin 0 plus height 100 plus the gap of 120; the x above follows the component's
  // move to 1000.
  EXPECT_NEAR(szene.Auswahlposition.y, 220, 1e-3);

  // A turned body on a base is measured in the world.
  Koerper(0, kWerkstueck)->Drehung[1] = 45;
  Waehle(kWerkstueck, false);
  // Turned by 45 degrees, the square of 80 covers 80 x 1.4142 = 113.14 in x and z, while the
  // height stays 80.
  EXPECT_EQ(szene.Auswahltext, "Ausdehnung (113.14,80.00,113.14)");
  // In part marking the corners stay in the part's frame.
  auswahl.LoescheAuswahl();
  auswahl.TeileMarkieren = true;
  Waehle(kWerkstueck, false);
  EXPECT_EQ(szene.Auswahltext, "Ausdehnung (80.00,80.00,80.00)");
}

// ---- tool tip --------------------------------------------------------------------

TEST_F(AuswahlTest, ToolTipNamesTheTopComponentWithPositionAxisAndMass) {
  // The mass is summed over the four bodies of Anlage: 7.9 for Gestell, 23.7 for Band, 7.9 for
  // Motor and 2.844 for Welle make 42.344. The workpiece resting on the band is not part of it.
  EXPECT_EQ(auswahl.ErzeugeTooltipText(kMotor),
            "Bezeichnung:  Anlage\r\n"
            "Aktuelle Position:  X=0.00, Y=0.00, Z=0.00\r\n"
            "Aktuelle Orient.:  (1.00;0.00;0.00)\r\n"
            "Masse:  m=42.344 kg");
  Koerper(0, kKlotz)->Drehung[1] = 45;
  // The orientation is the body's own x axis in the world. After 45 degrees about y two of its
  // parts are 0.71, the cosine and sine of that angle.
  EXPECT_EQ(auswahl.ErzeugeTooltipText(kKlotz),
            "Bezeichnung:  Klotz\r\n"
            "Aktuelle Position:  X=-600.00, Y=50.00, Z=0.00\r\n"
            "Aktuelle Orient.:  (0.71;0.00;0.71)\r\n"
            "Masse:  m=7.900 kg");
  auswahl.TeileMarkieren = true;
  // In part marking the tip names the body itself. The name is stored with one byte per letter and
  // comes out as UTF-8.
  EXPECT_THAT(auswahl.ErzeugeTooltipText(kBand), ::testing::StartsWith("Bezeichnung:  Bandkörper\r\n"));
  // An index without a body gives an empty text.
  EXPECT_EQ(auswahl.ErzeugeTooltipText(99), "");
}

TEST_F(AuswahlTest, ToolTipOfAnRfidMediumShowsItsFirstSixteenBytes) {
  Eigenschaft medium;
  medium.Kategorie = KategorieAktor;
  // This kind of actuator is the one that gets the extra line; with kind 1 the line is gone
  // further down.
  medium.Art = 4096;
  Koerperdaten& k = *Koerper(0, kWerkstueck);
  ASSERT_TRUE(FuegeEigenschaftHinzu(k, medium));
  const char daten[] = "A\xe4Z\x01xyz";
  // The size includes the closing zero, so eight bytes are written and the rest of the field stays
  // zero.
  std::memcpy(k.Text, daten, sizeof daten);
  const std::string t = auswahl.ErzeugeTooltipText(kWerkstueck);
  // All sixteen bytes are shown in hex, zeros included. The readable part behind them ends at the
  // first zero and puts a dot for the control byte.
  EXPECT_THAT(t, ::testing::EndsWith("\r\nRFID:  41 e4 5a 01 78 79 7a 00 00 00 00 00 00 00 00 00  A\xc3\xa4Z.xyz"));
  // Another actuator kind has no RFID line.
  k.Eigenschaften[0].Art = 1;
  EXPECT_THAT(auswahl.ErzeugeTooltipText(kWerkstueck), ::testing::Not(::testing::HasSubstr("RFID")));
}

TEST_F(AuswahlTest, ToolTipFollowsTheBodyUnderTheMouse) {
  int x = 0, y = 0;
  std::string text;
  Koerperpunkt(szene, kKlotz, x, y);
  // The return value tells the window what to do with the tip: show a new one, keep it or remove
  // it.
  EXPECT_EQ(auswahl.MausUeber(x, y, kBreite, kHoehe, text), Tooltipwechsel::Neu);
  EXPECT_THAT(text, ::testing::StartsWith("Bezeichnung:  Klotz\r\n"));
  // One pixel further the mouse is still over Klotz, so the tip stays and need not be built again.
  EXPECT_EQ(auswahl.MausUeber(x + 1, y, kBreite, kHoehe, text), Tooltipwechsel::Bleibt);
  Koerperpunkt(szene, kGestell, x, y);
  EXPECT_EQ(auswahl.MausUeber(x, y, kBreite, kHoehe, text), Tooltipwechsel::Neu);
  EXPECT_THAT(text, ::testing::StartsWith("Bezeichnung:  Anlage\r\n"));
  EXPECT_EQ(auswahl.MausUeber(2, 2, kBreite, kHoehe, text), Tooltipwechsel::Entfernen);
  // Back to -1, so no body is remembered once the mouse has left them all.
  EXPECT_EQ(auswahl.LetzterTooltipkoerper, -1);
}

// ---- the limit of the lists --------------------------------------------------------

// A station of n free bodies side by side and one component of m bodies.
class GrenzTest : public AuswahlTest {
 protected:
  // Replaces the fixture station. Bodies 0 to frei - 1 are free, the following ones belong to
  // component 0, and components 1 and up are empty members of it. No meshes are made, so these
  // tests select through Waehle or the rubber band.
  void Baue(int frei, int inKomponente, int unterkomponenten = 0) {
    ReleaseMeshes(0);
    ResetGlobals();
    ASSERT_EQ(LegeSzenenfelderAn(0), 0);
    Stationsdaten& st = Stationstabelle[0];
    st.Koerperanzahl = frei + inKomponente;
    st.Komponentenanzahl = 1 + unterkomponenten;
    for (int i = 0; i < st.Koerperanzahl; ++i) {
      Koerperdaten& k = st.Koerperliste[i];
      k.Index = i;
      // Lays the bodies out in rows of 64 with a spacing of 10: body 70 stands at x = 60, z = 10.
      k.Position[0] = static_cast<float>(i % 64) * 10.0f;
      k.Position[2] = static_cast<float>(i / 64) * 10.0f;
    }
    std::vector<Elementverweis> mitglieder;
    for (int i = frei; i < frei + inKomponente; ++i) mitglieder.push_back(i);
    for (int c = 1; c <= unterkomponenten; ++c) {
      mitglieder.push_back(KomponentenVerweis(c));
      // Owner and member list must agree, because resolving climbs by the owner and collects by
      // the members.
      st.Komponentenliste[c].Mutter = KomponentenVerweis(0);
    }
    Komponentendaten& c = st.Komponentenliste[0];
    ASSERT_TRUE(c.Mitglieder.Anlegen(static_cast<int>(mitglieder.size())));
    c.Mitgliederanzahl = static_cast<int>(mitglieder.size());
    for (std::size_t i = 0; i < mitglieder.size(); ++i) c.Mitglieder[static_cast<long>(i)] = mitglieder[i];
    for (int i = frei; i < frei + inKomponente; ++i) st.Koerperliste[i].Mutter = KomponentenVerweis(0);
    // A fresh selection, since the old one may refer to the station just thrown away. The
    // recording environment is not attached again.
    auswahl = Auswahl(0);
    auswahl.SetzeSzene(&szene);
  }
  void ErwarteMeldung(std::size_t anzahl) {
    ASSERT_EQ(boxen.Count(), anzahl);
    // Without a message there is no last box to look at.
    if (anzahl == 0) return;
    EXPECT_EQ(boxen.Last().text, "Auswahl überschreitet Anzahl von 1024 Körpern.\n\nVorgang wird abgebrochen !");
    EXPECT_EQ(boxen.Last().caption, "Simulation Korvanta");
    EXPECT_EQ(boxen.Last().Icon(), MB::IconWarning);
  }
};

TEST_F(GrenzTest, AnAdditionBeyond1024BodiesIsRefusedBeforeAnythingChanges) {
  Baue(1100, 0);
  ASSERT_EQ(Waehle(0, false), Auswahlfolge::Ersetzt);
  // Together with body 0 this fills the list exactly: indices 0 to 1023.
  for (int i = 1; i < MaxAuswahl; ++i) ASSERT_EQ(Waehle(i, true), Auswahlfolge::Hinzugefuegt) << i;
  EXPECT_EQ(auswahl.Koerper.Anzahl, 1024);
  ErwarteMeldung(0);
  // Index 1024 is the 1025th body. It is refused before its mark is set, so list and marks still
  // agree.
  EXPECT_EQ(Waehle(MaxAuswahl, true), Auswahlfolge::Abgelehnt);
  ErwarteMeldung(1);
  EXPECT_EQ(auswahl.Koerper.Anzahl, 1024);
  EXPECT_EQ(Stationstabelle[0].Koerperliste[MaxAuswahl].Markiert, 0);
  EXPECT_EQ(Stationstabelle[0].Koerperliste[MaxAuswahl - 1].Markiert, 1);
  // Taking one out makes room again.
  EXPECT_EQ(Waehle(5, true), Auswahlfolge::Abgewaehlt);
  EXPECT_EQ(Waehle(MaxAuswahl, true), Auswahlfolge::Hinzugefuegt);
  // Taking out one and adding one gives 1024 - 1 + 1, again exactly the limit.
  EXPECT_EQ(auswahl.Koerper.Anzahl, 1024);
}

TEST_F(GrenzTest, AComponentThatWouldPassTheLimitWithTheSelectionIsRefusedWhole) {
  Baue(1000, 30);
  // The first body replaces whatever was selected, the other 999 are added with Ctrl.
  for (int i = 0; i < 1000; ++i) Waehle(i, i > 0);
  ASSERT_EQ(auswahl.Koerper.Anzahl, 1000);
  // Body 1010 belongs to the component, and 1000 + 30 = 1030 exceeds 1024. There is room for 24 of
  // its bodies, but a component is never taken in part.
  EXPECT_EQ(Waehle(1010, true), Auswahlfolge::Abgelehnt);
  ErwarteMeldung(1);
  EXPECT_EQ(auswahl.Koerper.Anzahl, 1000);
  EXPECT_EQ(auswahl.Komponenten.Anzahl, 0);
  for (int i = 1000; i < 1030; ++i) EXPECT_EQ(Stationstabelle[0].Koerperliste[i].Markiert, 0);
  EXPECT_EQ(Stationstabelle[0].Komponentenliste[0].Markiert, 0);
  // Replacing with it fits.
  EXPECT_EQ(Waehle(1010, false), Auswahlfolge::Ersetzt);
  // The old 1000 do not count when they are replaced, so only the 30 are measured against the
  // limit.
  EXPECT_EQ(auswahl.Koerper.Anzahl, 30);
}

// Passt tells whether both lists stay within 1024 entries.
struct Komponentengroesse {
  int koerper;
  int unterkomponenten;
  bool passt;
};

// Bodies and components are limited separately. The component itself takes a place in its list:
// with 1023 subcomponents it holds 1024 entries and fits, with 1024 it would need 1025.
TEST_F(GrenzTest, AComponentWithMoreThan1024MembersIsRefusedAndTheSelectionStays) {
  const Komponentengroesse faelle[] = {
      {1024, 0, true},
      {1025, 0, false},
      {10, 1023, true},  // 1023 members and the component itself
      {10, 1024, false},
  };
  for (const Komponentengroesse& f : faelle) {
    SCOPED_TRACE(testing::Message() << f.koerper << " " << f.unterkomponenten);
    Baue(1, f.koerper, f.unterkomponenten);
    // The recorder outlives the rebuilt station, so messages from the row before have to go.
    boxen.Clear();
    ASSERT_EQ(Waehle(0, false), Auswahlfolge::Ersetzt);
    // Body 0 is the free one, so body 1 is the first member of the component.
    EXPECT_EQ(auswahl.SelektiereElement(1), f.passt);
    EXPECT_EQ(boxen.Count(), 0u);  // resolving alone says nothing
    EXPECT_EQ(Waehle(1, false), f.passt ? Auswahlfolge::Ersetzt : Auswahlfolge::Abgelehnt);
    ErwarteMeldung(f.passt ? 0 : 1);
    if (f.passt) {
      EXPECT_EQ(auswahl.Koerper.Anzahl, f.koerper);
      EXPECT_EQ(auswahl.Komponenten.Anzahl, f.unterkomponenten + 1);
    } else {
      // The refusal comes before the old selection is cleared, so body 0 stays listed and marked.
      EXPECT_THAT(Liste(auswahl.Koerper), ElementsAre(0));
      EXPECT_EQ(Stationstabelle[0].Koerperliste[0].Markiert, 1);
      EXPECT_EQ(Stationstabelle[0].Koerperliste[1].Markiert, 0);
      EXPECT_EQ(auswahl.AktuellesElement, KeinVerweis);
    }
  }
}

TEST_F(GrenzTest, ARubberBandStopsAtTheLimitWithOneMessage) {
  Baue(1100, 0);
  SetzeKamera(szene);
  // Aims at the middle of the grid: x runs from 0 to 630 and z from 0 to 170, so the centre is
  // (315, 85). From here all 1100 origins have to fall inside the band.
  szene.Augpunkt = D3DXVECTOR3(315, 2000, -1500);
  szene.Zielpunkt = D3DXVECTOR3(315, 0, 85);
  Rahmen(1, 1, kBreite - 2, kHoehe - 2);
  // 76 bodies find no room, but the first refusal ends the search, so there is one message and not
  // 76.
  ErwarteMeldung(1);
  EXPECT_EQ(auswahl.Koerper.Anzahl, 1024);
  int markiert = 0;
  // A mark is 0 or 1, so the sum is the number of marked bodies.
  for (int i = 0; i < 1100; ++i) markiert += Stationstabelle[0].Koerperliste[i].Markiert;
  EXPECT_EQ(markiert, 1024);
}

TEST_F(GrenzTest, MemberWalksEndInALoopOfComponents) {
  // Bodies 0 and 1 and component 1 are the members of component 0.
  Baue(0, 2, 1);
  Stationsdaten& st = Stationstabelle[0];
  // Component 1 lists component 0, which lists component 1, and body 0 twice.
  Komponentendaten& c1 = st.Komponentenliste[1];
  ASSERT_TRUE(c1.Mitglieder.Anlegen(3));
  c1.Mitgliederanzahl = 3;
  c1.Mitglieder[0] = KomponentenVerweis(0);
  c1.Mitglieder[1] = 0;
  c1.Mitglieder[2] = 1;
  st.Komponentenliste[0].Mutter = KomponentenVerweis(1);  // a loop of owners too
  EXPECT_TRUE(auswahl.SelektiereElement(0));
  // Each body and each component is collected once, although both components can be reached from
  // one another.
  EXPECT_EQ(auswahl.Mitgliedskoerper.Anzahl, 2);
  EXPECT_EQ(auswahl.Mitgliedskomponenten.Anzahl, 2);
  // Body 0 has component 0 above it and component 1 above that; the next owner is component 0
  // again, where the count stops.
  EXPECT_EQ(auswahl.Ebenen(0), 2);
  EXPECT_EQ(Waehle(0, false), Auswahlfolge::Ersetzt);
  EXPECT_EQ(auswahl.Koerper.Anzahl, 2);
  // A component naming itself ends its own walk there.
  c1.Mitglieder[0] = KomponentenVerweis(1);
  // Both owners are cleared so that component 1 resolves to itself and not to something above it.
  st.Komponentenliste[0].Mutter = KeinVerweis;
  st.Komponentenliste[1].Mutter = KeinVerweis;
  ASSERT_TRUE(auswahl.SelektiereElement(KomponentenVerweis(1)));
  // The self-reference is the first entry and ends the walk, so the two bodies listed after it are
  // not reached.
  EXPECT_EQ(auswahl.Mitgliedskoerper.Anzahl, 0);
  EXPECT_THAT(Liste(auswahl.Mitgliedskomponenten), ElementsAre(KomponentenVerweis(1)));
}

}  // namespace
}  // namespace auswahltest
