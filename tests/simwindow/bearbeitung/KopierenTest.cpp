// Copying and moving elements within and between the fixture's stations,
// and the hand-over of a part to another station.
#include <gmock/gmock.h>

#include <vector>

#include "BearbeitungSupport.h"
#include "model/Meldung.h"
#include "model/Modellschleifen.h"
#include "simwindow/Elementkopie.h"

namespace bearbeitungstest {
namespace {

using ::testing::ElementsAre;

// Checks what a copy, a move and a hand-over leave behind in both stations. KopiereNach selects in
// the source station, sets the station the dialog will answer with and runs the copy command. New
// elements are appended, so a test finds them at the old counts, such as kKoerper. A move also
// removes the source, and the hand-over does the same without touching the target's selection or
// raising a message box. Liste turns a selection into a vector that gmock can compare.
std::vector<std::int32_t> Liste(const Auswahlliste& l) { return {l.begin(), l.end()}; }

class Kopieren : public Bearbeitung {
 protected:
  // "Kopieren nach ..." with the station chosen in the dialog.
  void KopiereNach(Elementverweis element, int station, int quelle = 0) {
    F(quelle).Waehle(element);
    F(quelle).umgebung.station = station;
    KopiereNachStation(F(quelle).bearbeitung);
  }
};

TEST_F(Kopieren, WithinAStationTheCopyLiesOneWidthFurtherAlongX) {
  KopiereNach(kWerkstueck, 0);
  const Stationsdaten& st = Stationstabelle[0];
  ASSERT_EQ(st.Koerperanzahl, kKoerper + 1);
  const Koerperdaten& k = st.Koerperliste[kKoerper];
  EXPECT_STREQ(k.Name, "Werkstueck");
  EXPECT_EQ(k.Index, kKoerper);
  // The shift is the body's own width: -600 + 60 = -540. Startlage has to move along, or the
  // copy's start pose would lie in the source.
  EXPECT_FLOAT_EQ(k.Position[0], -540.0f);
  EXPECT_FLOAT_EQ(k.Startlage[0], -540.0f);
  EXPECT_EQ(k.Klonmarke, 0);
  // The copy is the selection now, the source is unmarked.
  EXPECT_THAT(Liste(F().auswahl.Koerper), ElementsAre(kKoerper));
  EXPECT_EQ(F().auswahl.AktuellesElement, kKoerper);
  EXPECT_EQ(k.Markiert, 1);
  EXPECT_EQ(st.Koerperliste[kWerkstueck].Markiert, 0);
  EXPECT_THAT(F().umgebung.meshes, ElementsAre(kKoerper));
  // -1 means that the question for the station left none out, since copying within the same
  // station is allowed. A move passes 0 here to exclude its own station.
  EXPECT_EQ(F().umgebung.gefragtOhne, -1);
  EXPECT_TRUE(boxen.Calls().empty());
}

TEST_F(Kopieren, AcrossStationsThePositionIsKeptAndABaseOutsideGoes) {
  KopiereNach(kOben, 1);
  const Stationsdaten& s1 = Stationstabelle[1];
  ASSERT_EQ(s1.Koerperanzahl, 2);
  EXPECT_EQ(Stationstabelle[0].Koerperanzahl, kKoerper);
  const Koerperdaten& k = s1.Koerperliste[1];
  EXPECT_STREQ(k.Name, "Oben");
  EXPECT_FLOAT_EQ(k.Position[0], 0.0f);
  EXPECT_FLOAT_EQ(k.Position[1], 75.0f);
  // kTisch is not copied along, and its index would mean something else in station 1, so the
  // reference is cleared. The stored numbers stay as they were, Y = 75.
  EXPECT_EQ(k.Basis, KeinVerweis);
  EXPECT_THAT(Liste(F(1).auswahl.Koerper), ElementsAre(1));
  EXPECT_EQ(F(0).auswahl.Koerper.Anzahl, 0);
  EXPECT_THAT(F(1).umgebung.meshes, ElementsAre(1));
}

TEST_F(Kopieren, ACopiedComponentLinksItsCopiesAndCarriesNoSignalKeys) {
  KopiereNach(KoerperVerweis(kHandteil), 0);
  const Stationsdaten& st = Stationstabelle[0];
  ASSERT_EQ(st.Koerperanzahl, kKoerper + 2);
  ASSERT_EQ(st.Komponentenanzahl, kKomponenten + 2);
  // Choosing a body of the hand copies the outermost component around it. The inner component is
  // appended first, so the hand takes the lower index and the arm the next one.
  const Elementverweis hand = KomponentenVerweis(kKomponenten), arm = KomponentenVerweis(kKomponenten + 1);
  const Komponentendaten& a = st.Komponentenliste[kKomponenten + 1];
  EXPECT_STREQ(a.Texte[2], "Roboterarm");
  ASSERT_EQ(a.Mitgliederanzahl, 2);
  EXPECT_EQ(a.Mitglieder[0], kKoerper);
  EXPECT_EQ(a.Mitglieder[1], hand);
  EXPECT_EQ(a.Mutter, KeinVerweis);
  EXPECT_FLOAT_EQ(a.Position[0], -300.0f + a.Ausdehnung[0]);
  const Komponentendaten& h = st.Komponentenliste[kKomponenten];
  EXPECT_EQ(h.Mutter, arm);
  EXPECT_EQ(h.Basis, arm);
  EXPECT_EQ(h.Mitglieder[0], kKoerper + 1);
  const Koerperdaten& handteil = st.Koerperliste[kKoerper + 1];
  EXPECT_EQ(handteil.Mutter, hand);
  EXPECT_EQ(handteil.Basis, hand);
  ASSERT_EQ(handteil.Eigenschaftsanzahl, 1);
  // A key shared with the source would tie both bodies to the same signal, so the copy starts with
  // none.
  EXPECT_EQ(handteil.Eigenschaften[0].Kennung, KeineKennung);
  // The source is untouched.
  EXPECT_EQ(st.Komponentenliste[1].Mitglieder[0], kHandteil);
  EXPECT_NE(st.Koerperliste[kHandteil].Eigenschaften[0].Kennung, KeineKennung);
}

TEST_F(Kopieren, ACopiedSinkStartsUnconnected) {
  KopiereNach(KoerperVerweis(kSenkenteil), 0);
  const Komponentendaten& c = Stationstabelle[0].Komponentenliste[kKomponenten];
  ASSERT_EQ(c.Eigenschaftsanzahl, 1);
  // For a sink this field holds the partner source as a combined station and element reference.
  // Copying it would leave two sinks pointing at one source.
  EXPECT_EQ(c.Eigenschaften[0].NegGrenzeGesetzt, KeinVerweis);
  EXPECT_EQ(c.Eigenschaften[0].Kennung, KeineKennung);
  // The original pair stays linked.
  EXPECT_EQ(Stationstabelle[0].Komponentenliste[2].Eigenschaften[0].NegGrenzeGesetzt,
            BildeStationselementverweis(1, kQuelle));
}

TEST_F(Kopieren, AWiredElementIsRefusedAndNothingIsCopied) {
  KopiereNach(kDritter, 1);
  ASSERT_EQ(boxen.Count(), 1u);
  EXPECT_EQ(boxen.Last().text, "Bitte zuerst die Verdrahtung\ndes Objektes lösen !");
  EXPECT_EQ(boxen.Last().caption, "Simulation Korvanta");
  EXPECT_EQ(boxen.Last().Icon(), MB::IconWarning);
  EXPECT_EQ(Stationstabelle[1].Koerperanzahl, 1);
}

TEST_F(Kopieren, AMoveRemovesTheSourceAndNamesTheTarget) {
  F().Waehle(kWerkstueck);
  F().umgebung.station = 1;
  VerschiebeNachStation(F().bearbeitung);
  EXPECT_EQ(F().umgebung.gefragtOhne, 0);
  EXPECT_EQ(Stationstabelle[0].Koerperanzahl, kKoerper - 1);
  // The old index may now hold another body, so the name is compared as well as the count.
  EXPECT_STRNE(Stationstabelle[0].Koerperliste[kWerkstueck].Name, "Werkstueck");
  ASSERT_EQ(Stationstabelle[1].Koerperanzahl, 2);
  EXPECT_STREQ(Stationstabelle[1].Koerperliste[1].Name, "Werkstueck");
  EXPECT_EQ(Stationstabelle[1].Koerperliste[1].Freistation, 1);
  // The pile lost its member with the source.
  EXPECT_EQ(Stationstabelle[0].Stapelliste[0].Gliederanzahl, 0);
}

TEST_F(Kopieren, AFreeElementGoesToItsTargetStationOnlyWhenThatIsInUse) {
  Koerperdaten& w = *Koerper(0, kWerkstueck);
  // Station 7 is not in use, so the first call leaves the element alone; with 1 the same call
  // moves it.
  w.Freistation = 7;
  F().Waehle(kWerkstueck);
  VerschiebeInZielstation(F().bearbeitung, kWerkstueck);
  EXPECT_EQ(Stationstabelle[0].Koerperanzahl, kKoerper);
  w.Freistation = 1;
  VerschiebeInZielstation(F().bearbeitung, kWerkstueck);
  EXPECT_EQ(Stationstabelle[0].Koerperanzahl, kKoerper - 1);
  EXPECT_EQ(Stationstabelle[1].Koerperanzahl, 2);
}

TEST_F(Kopieren, TheHandOverMovesThePartAndNamesItsCopy) {
  F().Waehle(kOben);
  const Elementverweis neu = UebergibTeil(F().bearbeitung, kWerkstueck, 1);
  // The result is the reference in the target station, where the copy follows the one body already
  // there, hence index 1.
  EXPECT_EQ(neu, 1);
  EXPECT_EQ(F().szene.KopiertesElement, 1);
  EXPECT_EQ(Stationstabelle[0].Koerperanzahl, kKoerper - 1);
  EXPECT_STREQ(Stationstabelle[1].Koerperliste[1].Name, "Werkstueck");
  // The target's selection is left alone.
  EXPECT_EQ(F(1).auswahl.Koerper.Anzahl, 0);
  EXPECT_EQ(UebergibTeil(F().bearbeitung, kWerkstueck, 0), KeinVerweis);
  // A wired part stays where it is without a message: the step tries again.
  EXPECT_EQ(UebergibTeil(F().bearbeitung, kDritter, 1), KeinVerweis);
  EXPECT_TRUE(boxen.Calls().empty());
  EXPECT_STREQ(Stationstabelle[0].Koerperliste[kDritter].Name, "Dritter");
}

TEST_F(Kopieren, AFullTargetAndAFailedAllocationLeaveNoPartialCopy) {
  Stationsdaten& s1 = Stationstabelle[1];
  // Raising the counter is enough to imitate a full table. It has to return to the true 1 before
  // the second half, which needs free room.
  s1.Koerperanzahl = MaxKoerper;
  KopiereNach(kWerkstueck, 1);
  EXPECT_EQ(boxen.Count(), 1u);
  s1.Koerperanzahl = 1;
  boxen.ForgetCalls();

  F().Waehle(KoerperVerweis(kSenkenteil));
  F().umgebung.station = 1;
  // The sink is a component with a body, so a failed allocation partway through must leave both
  // counts of station 1 at 1, not just the component's.
  FeldFehlschlagIn = 1;
  KopiereNachStation(F().bearbeitung);
  ASSERT_EQ(boxen.Count(), 1u);
  EXPECT_NE(boxen.Last().text.find("KoerperKopieren:4"), std::string::npos);
  EXPECT_EQ(s1.Koerperanzahl, 1);
  EXPECT_EQ(s1.Komponentenanzahl, 1);
}

}  // namespace
}  // namespace bearbeitungstest
