// Producer templates and clones on the fixture station: the template Vorlage
// with one clone standing below it.
#include <gmock/gmock.h>

#include "BearbeitungSupport.h"
#include "model/ElementRelations.h"
#include "model/Modellschleifen.h"
#include "simwindow/Erzeuger.h"

namespace bearbeitungstest {
namespace {

using ::testing::ElementsAre;

class Erzeuger : public Bearbeitung {
 protected:
  // The base class must run first, as it resets the globals and builds the stations. The field is
  // then set to match the fixture's single template, with its entry chosen and active.
  void SetUp() override {
    Bearbeitung::SetUp();
    feld.Eintraege = {"Vorlage"};
    feld.Gewaehlt = 0;
    feld.Aktiv = true;
  }
  // Copies the used part of the clone list; the tests rely on its order, newest clone first.
  std::vector<Elementverweis> Klone() const {
    const Stationsdaten& st = Stationstabelle[0];
    return {st.Klone, st.Klone + st.Klonanzahl};
  }
  void Verschiebe(int koerper, float x) {
    Koerper(0, koerper)->Position[0] = x;
    // Changing the position alone leaves the world data at the old place, so the body is
    // transformed again.
    Elementbeziehungen(0).TransformiereKoerperInWelt(koerper);
  }
  Erzeugerfeld feld;
};

// New clones get the body numbers 13 and 14 and are put at the front: 14, 13, 8. Destroying takes
// the last entry, the oldest. Once 8 is gone the others become 13 and 12; once 12 is gone, 13
// becomes 12. The fixture's clone still stands below the template, so KlonErzeugen itself does not
// check for free space.
TEST_F(Erzeuger, ClonesStandAtTheTemplateAndGoFirstInFirstOut) {
  const Elementverweis a = KlonErzeugen(F().bearbeitung, feld);
  const Elementverweis b = KlonErzeugen(F().bearbeitung, feld);
  ASSERT_EQ(a, kKoerper);
  ASSERT_EQ(b, kKoerper + 1);
  EXPECT_THAT(Klone(), ElementsAre(b, a, kKlon));
  const Koerperdaten& k = *Koerper(0, b);
  EXPECT_FLOAT_EQ(k.Position[0], 800.0f);
  EXPECT_FLOAT_EQ(k.Position[1], 400.0f);
  EXPECT_FLOAT_EQ(k.Startlage[0], 800.0f);
  EXPECT_EQ(k.Klonmarke, 1);
  EXPECT_EQ(k.Verborgen, 0);
  // The template is marked as never colliding and not as free; its clone must have it the other
  // way round.
  EXPECT_EQ(k.Flags & (FlagFrei | FlagKollidiertNie), FlagFrei);
  EXPECT_EQ(F().auswahl.Koerper.Anzahl, 0);
  EXPECT_EQ(Koerper(0, kVorlage)->Verborgen, 1);

  ASSERT_TRUE(KlonVernichten(F().bearbeitung, feld));
  EXPECT_THAT(Klone(), ElementsAre(b - 1, a - 1));
  ASSERT_TRUE(KlonVernichten(F().bearbeitung, feld));
  EXPECT_THAT(Klone(), ElementsAre(b - 2));
  EXPECT_EQ(Stationstabelle[0].Koerperanzahl, kKoerper);
  ASSERT_TRUE(KlonVernichten(F().bearbeitung, feld));
  EXPECT_TRUE(Klone().empty());
  EXPECT_FALSE(KlonVernichten(F().bearbeitung, feld));
  EXPECT_FALSE(VernichtenErlaubt(F().bearbeitung, feld, 0));
}

TEST_F(Erzeuger, WithTwoTemplatesOfOneNameTheFirstThatHasAClonePaysFirst) {
  F().Waehle(kWerkstueck);
  // Renamed before it is added, since the field's new entry shows the element's name.
  std::snprintf(Koerper(0, kWerkstueck)->Name, ElementnameLaenge, "%s", "Vorlage");
  ASSERT_TRUE(ErzeugerHinzufuegen(F().bearbeitung, feld));
  EXPECT_THAT(feld.Eintraege, ElementsAre("Vorlage", "Vorlage"));
  // The old clone belongs to the second template, a new one to the first.
  Stationstabelle[0].Klonquellen[0] = kWerkstueck;
  feld.Gewaehlt = 0;
  const Elementverweis neu = KlonErzeugen(F().bearbeitung, feld);
  ASSERT_TRUE(KlonVernichten(F().bearbeitung, feld));
  EXPECT_THAT(Klone(), ElementsAre(kKlon));
  // neu was the number of bodies before the clone was made, so the count is back where it started.
  EXPECT_EQ(Stationstabelle[0].Koerperanzahl, neu);
}

TEST_F(Erzeuger, ACloneBelowTheTemplateBlocksMakingTheNext) {
  EXPECT_FALSE(PlatzFrei(F().bearbeitung, feld));
  EXPECT_FALSE(KlonErlaubt(F().bearbeitung, feld, 0));
  // Moves the clone far to the side in x, which clears the space below the template at 800.
  Verschiebe(kKlon, 2000.0f);
  EXPECT_TRUE(PlatzFrei(F().bearbeitung, feld));
  EXPECT_TRUE(KlonErlaubt(F().bearbeitung, feld, 0));
  EXPECT_FALSE(KlonErlaubt(F().bearbeitung, feld, 1));
  // Any other element below does not block.
  Verschiebe(kMotor2, 800.0f);
  // Motor rechts stood at z 600 and has to come to 0 to be below the template. Verschiebe has
  // already transformed it with the old z, hence the second transform.
  Koerper(0, kMotor2)->Position[2] = 0.0f;
  Elementbeziehungen(0).TransformiereKoerperInWelt(kMotor2);
  EXPECT_TRUE(PlatzFrei(F().bearbeitung, feld));
  // A name that matches no template allows it.
  feld.Eintraege = {"Keiner"};
  EXPECT_TRUE(PlatzFrei(F().bearbeitung, feld));
}

// The template's clone is removed with it, but the template itself stays in the station as a
// visible, free body. Its number does not change, because the clone was behind it in the list.
TEST_F(Erzeuger, RemovingTheLastTemplateShowsItAgainAndRestoresKeineElemente) {
  ASSERT_TRUE(ErzeugerEntfernen(F().bearbeitung, feld));
  const Stationsdaten& st = Stationstabelle[0];
  EXPECT_EQ(st.Erzeugeranzahl, 0);
  EXPECT_TRUE(Klone().empty());
  EXPECT_EQ(st.Koerperanzahl, kKoerper - 1);
  const Koerperdaten& v = *Koerper(0, kVorlage);
  EXPECT_EQ(v.Verborgen, 0);
  EXPECT_EQ(v.Flags & (FlagFrei | FlagKollidiertNie), FlagFrei);
  EXPECT_THAT(feld.Eintraege, ElementsAre("Keine Elemente"));
  EXPECT_FALSE(feld.Aktiv);
  EXPECT_FALSE(EntfernenErlaubt(F().bearbeitung, 0));
}

TEST_F(Erzeuger, OnlyAFreeElementThatIsNoCloneBecomesATemplate) {
  F().Waehle(kTisch);
  EXPECT_EQ(PruefeMarkierung(F().bearbeitung), Erzeugermarkierung::Koerper);
  EXPECT_FALSE(ErzeugerHinzufuegen(F().bearbeitung, feld));
  // A refused attempt still clears the selection.
  EXPECT_EQ(F().auswahl.Koerper.Anzahl, 0);
  F().Waehle(kKlon);
  EXPECT_FALSE(ErzeugerHinzufuegen(F().bearbeitung, feld));
  F().Waehle(kWerkstueck);
  F().WaehleDazu(kKlon);
  // One of the two selected bodies would do on its own, but the clone next to it rules out the
  // whole selection.
  EXPECT_FALSE(HinzufuegenErlaubt(F().bearbeitung, PruefeMarkierung(F().bearbeitung)));
  EXPECT_EQ(Stationstabelle[0].Erzeugeranzahl, 1);

  // A free component fits case B.
  ::Komponente(0, 2)->Flags = FlagFrei;
  F().Waehle(kSenkenteil);
  EXPECT_EQ(PruefeMarkierung(F().bearbeitung), Erzeugermarkierung::Komponente);
  ASSERT_TRUE(ErzeugerHinzufuegen(F().bearbeitung, feld));
  EXPECT_EQ(Stationstabelle[0].Erzeuger[1], kSenke);
  EXPECT_EQ(::Komponente(0, 2)->Verborgen, 1);
  // Hiding is checked on the component, while the collision flag must have reached its member
  // body.
  EXPECT_NE(Koerper(0, kSenkenteil)->Flags & FlagKollidiertNie, 0u);
  EXPECT_THAT(feld.Eintraege, ElementsAre("Vorlage", "Senke"));
  EXPECT_EQ(feld.Gewaehlt, 1);
}

TEST_F(Erzeuger, SixteenTemplatesAreTheLimit) {
  // Raising the count is enough to reach the limit; the entries behind it can stay unfilled
  // because both calls must refuse.
  Stationstabelle[0].Erzeugeranzahl = MaxErzeuger;
  F().Waehle(kWerkstueck);
  EXPECT_FALSE(HinzufuegenErlaubt(F().bearbeitung, PruefeMarkierung(F().bearbeitung)));
  EXPECT_FALSE(ErzeugerHinzufuegen(F().bearbeitung, feld));
  EXPECT_EQ(Stationstabelle[0].Erzeugeranzahl, MaxErzeuger);
}

}  // namespace
}  // namespace bearbeitungstest
