#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EigenschaftenSupport.h"
#include "catalog/Eigenschaftsdialog.h"
#include "catalog/Eigenschaftsfenster.h"
#include "model/Signals.h"
#include "model/WireMaintenance.h"

namespace {

using namespace eigenschaftstest;

class EigenschaftsdialogTest : public EigenschaftenTest {
 protected:
  // Adds n properties of the category through the dialog.
  void Fuege(int kategorie, int n) {
    // The last row is the empty one only while the limits of 6 per category and 16 per element
    // leave room. With n beyond that, the last row would be a stored property and the pass would
    // edit it instead of adding one.
    for (int i = 0; i < n; ++i) {
      d.dlg.OnSelchangeKategorie(kategorie);
      d.dlg.OnItemchangedListe(static_cast<int>(S().Zeilen.size()) - 1);
      // Guards the access to entry 0. A failed ASSERT leaves only this helper, so the calling test
      // goes on with its own checks.
      ASSERT_FALSE(S().Art.Eintraege.empty());
      d.Art(S().Art.Eintraege[0]);
      ASSERT_EQ(d.Uebernehme(), Uebernahme::Gespeichert);
    }
  }
};

// Picking one member opens the whole structure it belongs to. The fixture lists the right jaw
// before the left one, so the order seen in the tree can only come from sorting.
TEST_F(EigenschaftsdialogTest, BaumZeigtDieGepickteStrukturSortiert) {
  d.Oeffne(BackeRechts);
  EXPECT_EQ(d.ansicht.selektiert, std::vector<Elementverweis>{BackeRechts});
  EXPECT_EQ(d.ansicht.bearbeitung, 1);
  EXPECT_EQ(EigenschaftsdialogOffen, 1);
  ASSERT_EQ(d.dlg.Baum.size(), 3u);
  EXPECT_EQ(d.dlg.Baum[0].Text, "Greifer");
  EXPECT_EQ(d.dlg.Baum[0].Bild, BildKomponente);
  EXPECT_EQ(d.dlg.Baum[1].Text, "Backe links");  // members sorted by text
  EXPECT_EQ(d.dlg.Baum[1].Eltern, 0);
  EXPECT_EQ(d.dlg.Baum[2].Text, "Backe rechts");
  EXPECT_EQ(d.dlg.Baum[2].Bild, BildKoerper);
  // Editing starts at the root of the tree, not at the picked member, and that is why both jaws
  // are highlighted at first.
  EXPECT_EQ(d.dlg.z.Element, Greifer);
  EXPECT_EQ(Koerpersatz(0, BackeLinks).Nebenmarkiert, 1);  // highlighted through its members
  EXPECT_EQ(Koerpersatz(0, BackeRechts).Nebenmarkiert, 1);
  EXPECT_EQ(Koerpersatz(0, Quader).Nebenmarkiert, 0);
  EXPECT_EQ(d.dlg.Stationstitel, "Station S1: Montage");
  // Choosing one member narrows the highlight to that body and reports it to the view as the
  // second element.
  ASSERT_TRUE(d.Bearbeite(BackeRechts));
  EXPECT_EQ(Koerpersatz(0, BackeLinks).Nebenmarkiert, 0);
  EXPECT_EQ(Koerpersatz(0, BackeRechts).Nebenmarkiert, 1);
  EXPECT_EQ(d.ansicht.zweites, BackeRechts);
}

// Of the three members only the left jaw is usable. The component itself is already in the tree
// and index 999 lies outside the four bodies, which leaves the root and one child, two items.
TEST_F(EigenschaftsdialogTest, BaumEndetBeiZyklischerMitgliedschaft) {
  Komponentendaten& g = Komponentensatz(0, Greifer);
  g.Mitglieder.Anlegen(3);
  g.Mitgliederanzahl = 3;
  g.Mitglieder[0] = Greifer;  // itself, from a damaged file
  g.Mitglieder[1] = BackeLinks;
  g.Mitglieder[2] = 999;  // no such body
  d.Oeffne(Greifer);
  EXPECT_EQ(d.dlg.Baum.size(), 2u);
  // The collision switch also goes through the members, so it has to end on the same cyclic list
  // and still reach the left jaw.
  d.dlg.OnKeineKollision();
  EXPECT_NE(Koerpersatz(0, BackeLinks).Flags & FlagKollidiertNie, 0u);
}

TEST_F(EigenschaftsdialogTest, OhneSpeicherFuerDieTabelleBleibtDerBaumLeer) {
  // Makes an allocation fail while the dialog opens. The counter goes back to 0 right after, so
  // that later allocations are not affected.
  FeldFehlschlagIn = 1;
  d.Oeffne(BackeRechts);
  FeldFehlschlagIn = 0;
  ASSERT_GE(d.boxen.Count(), 1u);
  EXPECT_EQ(d.boxen.Calls()[0].text, "Benötigter Speicher nicht zugeteilt in:\n\nFuelleTreeCtrl:2");
  EXPECT_TRUE(d.dlg.Baum.empty());
  EXPECT_EQ(d.dlg.z.Element, KeinVerweis);
  // With no element being edited, applying must change nothing and say so in its result.
  EXPECT_EQ(d.Uebernehme(), Uebernahme::Nichts);
}

TEST_F(EigenschaftsdialogTest, OhneAnsichtBleibtDieBaumwahlAus) {
  d.Oeffne(BackeRechts);
  d.ansicht.offen = false;
  // Item 2 is the right jaw. With the scene closed the selection is ignored and the component
  // stays the edited element.
  d.dlg.OnSelchangedTree(2);
  EXPECT_EQ(d.dlg.z.Element, Greifer);
}

TEST_F(EigenschaftsdialogTest, LeereZeileBis16JeElementUnd6JeKategorie) {
  d.Oeffne(Quader);
  Fuege(KategorieTranslation, 6);
  EXPECT_EQ(S().Zeilen.size(), 6u);  // no empty row at 6 of a category
  // Only chooses a kind and does not apply it, so the rotation page still holds just its empty
  // row.
  d.Neu(KategorieRotation, "im UZS um X-Achse");
  EXPECT_EQ(S().Zeilen.size(), 1u);
  Fuege(KategorieRotation, 6);
  // 6 translations, 6 rotations and 4 sensors make 16, the limit of the element. The sensor page
  // then loses its empty row although its own category has room for two more.
  Fuege(KategorieSensor, 4);
  EXPECT_EQ(Koerpersatz(0, Quader).Eigenschaftsanzahl, 16);
  EXPECT_EQ(S().Zeilen.size(), 4u);  // 16 on the element: no empty row
  // The actuator category holds nothing yet, but the full element offers no row there either, and
  // applying has no target.
  d.dlg.OnSelchangeKategorie(KategorieAktor);
  EXPECT_EQ(S().Zeilen.size(), 0u);
  EXPECT_EQ(d.Uebernehme(), Uebernahme::Nichts);
  EXPECT_EQ(Stationstabelle[0].Eigenschaftsanzahl, 16);
}

TEST_F(EigenschaftsdialogTest, LoeschenEntferntSignalPartnerUndBlock) {
  // The sink on station 2 must exist before the page is filled, as the source picks its partner
  // from the list by the text "S2: Ablage".
  FuegeQuelleSenkeHinzu(Koerpersatz(1, 0), ArtSenke, "Ablage");
  d.Oeffne(Quader);
  d.Neu(KategorieSensor, "Spannung 24 V");
  ASSERT_EQ(d.Uebernehme(), Uebernahme::Gespeichert);
  d.Neu(KategorieQuelleSenke, "Quelle");
  d.Liste(S().Liste123, "S2: Ablage");
  ASSERT_EQ(d.Uebernehme(), Uebernahme::Gespeichert);
  // Applying the source also writes the way back into the partner: the sink on station 2 now
  // refers to station 0 and this body.
  ASSERT_EQ(Partnerverweis(Prop(0, 0, 1)), PackePartnerverweis(0, Quader));
  // The sensor's identifier is valid only after the list has been built, so this call must come
  // before the identifier is read for the connection.
  ErzeugeSignalliste(0, -1);
  const Signalkennung k = Prop(Quader, 0).Kennung;
  Verbindung v;
  v.KennungA = k;
  v.KennungB = BildeKennung(SignalartStationsIO, 0, 1);
  ASSERT_TRUE(FuegeVerbindungHinzu(v));
  EXPECT_EQ(Stationstabelle[0].Eigenschaftsanzahl, 2);

  // The property applied last is still the selected one, so no row has to be chosen here. Its
  // deletion must also release the partner in the other station.
  d.dlg.OnEigenschaftLoeschen();  // the source
  EXPECT_EQ(Partnerverweis(Prop(0, 0, 1)), KeinVerweis);
  EXPECT_EQ(Koerpersatz(0, Quader).Eigenschaftsanzahl, 1);
  EXPECT_EQ(Stationstabelle[0].Eigenschaftsanzahl, 1);
  EXPECT_EQ(d.dlg.Baum[0].Bild, BildKoerperMitEigenschaften);
  EXPECT_EQ(S().Zeilen.size(), 1u);

  d.dlg.OnSelchangeKategorie(KategorieSensor);
  d.dlg.OnItemchangedListe(0);
  // Deleting the sensor takes its connection along; a negative search result means not found. As
  // it was the last property, the body's table is released and the tree shows the plain body
  // picture again.
  d.dlg.OnEigenschaftLoeschen();
  EXPECT_LT(SucheVerbindung(k), 0);
  EXPECT_EQ(Koerpersatz(0, Quader).Eigenschaftsanzahl, 0);
  EXPECT_FALSE(Koerpersatz(0, Quader).Eigenschaften.Vorhanden());
  EXPECT_EQ(Stationstabelle[0].Eigenschaftsanzahl, 0);
  EXPECT_EQ(d.dlg.Baum[0].Bild, BildKoerper);
  // The empty row: deleting does nothing.
  d.dlg.OnEigenschaftLoeschen();
  EXPECT_EQ(Stationstabelle[0].Eigenschaftsanzahl, 0);
}

TEST_F(EigenschaftsdialogTest, LoeschenLaesstAndereKategorienStehen) {
  d.Oeffne(Quader);
  d.Neu(KategorieTranslation, "positive X-Richtung");
  ASSERT_EQ(d.Uebernehme(), Uebernahme::Gespeichert);
  d.Neu(KategorieSensor, "Spannung 24 V");
  ASSERT_EQ(d.Uebernehme(), Uebernahme::Gespeichert);
  d.Neu(KategorieTranslation, "negative X-Richtung");
  ASSERT_EQ(d.Uebernehme(), Uebernahme::Gespeichert);
  // In order of entry the sensor lies between the two translations. After the first one is
  // deleted, the page must therefore look for the next property of its own category and not just
  // take the following one.
  d.dlg.OnItemchangedListe(0);
  d.dlg.OnEigenschaftLoeschen();
  // The page still shows translational properties only, now the second one.
  EXPECT_EQ(S().Kategorie, KategorieTranslation);
  EXPECT_EQ(Prop(Quader, d.dlg.z.Eigenschaftsindex).Kategorie, KategorieTranslation);
  EXPECT_EQ(S().Art.Gezeigt(), "negative X-Richtung");
}

// Tests of making an element free, which costs a component and its members their properties except
// the actuators.
class FreiTest : public EigenschaftsdialogTest {
 protected:
  // The component with a sensor, a member with an actuator and one with an axis.
  void Bestuecke() {
    d.Oeffne(Greifer);
    d.Neu(KategorieSensor, "Spannung 24 V");
    ASSERT_EQ(d.Uebernehme(), Uebernahme::Gespeichert);
    ASSERT_TRUE(d.Bearbeite(BackeLinks));
    d.Neu(KategorieAktor, "Saugen / Haften");
    ASSERT_EQ(d.Uebernehme(), Uebernahme::Gespeichert);
    ASSERT_TRUE(d.Bearbeite(BackeRechts));
    d.Neu(KategorieTranslation, "positive Z-Richtung");
    ASSERT_EQ(d.Uebernehme(), Uebernahme::Gespeichert);
    // Identifiers are handed out here, so the loop below can connect the three properties. They
    // share one station signal and differ in KennungA.
    ErzeugeSignalliste(0, -1);
    for (Signalkennung k : {Prop(Greifer, 0).Kennung, Prop(BackeLinks, 0).Kennung, Prop(BackeRechts, 0).Kennung}) {
      Verbindung v;
      v.KennungA = k;
      v.KennungB = BildeKennung(SignalartStationsIO, 0, 2);
      ASSERT_TRUE(FuegeVerbindungHinzu(v));
    }
    // The right jaw was edited last. OnFrei works on the edited element, so the component has to
    // be selected again.
    ASSERT_TRUE(d.Bearbeite(Greifer));
  }
};

TEST_F(FreiTest, JaEntferntAllesAusserAktoren) {
  Bestuecke();
  d.boxen.Answer(Antwort::Ja);
  d.dlg.OnFrei();
  ASSERT_EQ(d.boxen.Count(), 1u);
  EXPECT_EQ(d.boxen.Last().text,
            "Alle Eigenschaften der Hauptkomponente\nmüssen gelöscht werden !\n\nAusnahme: Aktorische Eigenschaften");
  EXPECT_EQ(d.boxen.Last().caption, "Simulation Korvanta 2.0");
  EXPECT_EQ(d.boxen.Last().Buttons(), MB::YesNo);
  EXPECT_EQ(d.boxen.Last().Icon(), MB::IconQuestion);
  const Komponentendaten& g = Komponentensatz(0, Greifer);
  EXPECT_NE(g.Flags & FlagFrei, 0u);
  // Freistation holds the index of the station in which the element was made free, here 0. A bound
  // element has -1.
  EXPECT_EQ(g.Freistation, 0);
  EXPECT_TRUE(S().Frei);
  EXPECT_EQ(g.Eigenschaftsanzahl, 0);
  EXPECT_FALSE(g.Eigenschaften.Vorhanden());
  EXPECT_EQ(Koerpersatz(0, BackeRechts).Eigenschaftsanzahl, 0);
  ASSERT_EQ(Koerpersatz(0, BackeLinks).Eigenschaftsanzahl, 1);
  const Signalkennung aktor = Prop(BackeLinks, 0).Kennung;
  EXPECT_NE(aktor, KeineKennung);
  EXPECT_GE(SucheVerbindung(aktor), 0);  // the actuator keeps its signal
  EXPECT_EQ(Anwendungsdaten.Verbindungsanzahl, 1);
  // Of the three properties the component's sensor and the right jaw's axis are gone, with their
  // connections. The left jaw's actuator remains, so both counts drop from 3 to 1.
  EXPECT_EQ(Stationstabelle[0].Eigenschaftsanzahl, 1);
  EXPECT_EQ(d.dlg.Baum[0].Bild, BildKomponente);
  EXPECT_EQ(d.dlg.Baum[1].Bild, BildKoerperMitEigenschaften);
  EXPECT_EQ(d.dlg.Baum[2].Bild, BildKoerper);
  // Free: only actuators can be edited.
  d.dlg.OnSelchangeKategorie(KategorieSensor);
  EXPECT_FALSE(S().UebernehmenAktiv);
}

TEST_F(FreiTest, NeinLaesstAllesUndDasElementGebunden) {
  Bestuecke();
  d.boxen.Answer(Antwort::Nein);
  d.dlg.OnFrei();
  const Komponentendaten& g = Komponentensatz(0, Greifer);
  EXPECT_EQ(g.Flags & FlagFrei, 0u);
  EXPECT_EQ(g.Freistation, -1);
  EXPECT_FALSE(S().Frei);
  EXPECT_EQ(Stationstabelle[0].Eigenschaftsanzahl, 3);
  EXPECT_EQ(Anwendungsdaten.Verbindungsanzahl, 3);
}

TEST_F(FreiTest, ElementDasImDialogVerschwindetWirdNichtMehrAngefasst) {
  Bestuecke();
  PumpendeBoxen boxen;
  // Takes over from the recorder in the fixture until the test ends. It is declared after the box
  // service and so is destroyed before it.
  ScopedService<IMessageBoxService> aktiv(&boxen);
  boxen.antwort = Antwort::Ja;
  // Runs while the question is open. OnFrei must check after the answer that the element still
  // exists, or it would write into a record that has left the table. Only the count is set to 0,
  // so the old record can still be read below.
  boxen.schritt = [] { Stationstabelle[0].Komponentenanzahl = 0; };  // the scene removed it
  d.dlg.OnFrei();
  EXPECT_EQ(boxen.texte.size(), 1u);
  EXPECT_EQ(Stationstabelle[0].Komponentenliste[0].Flags & FlagFrei, 0u);
  EXPECT_EQ(Stationstabelle[0].Eigenschaftsanzahl, 3);
}

TEST_F(FreiTest, OhneEigenschaftenFreiUndWiederGebunden) {
  d.Oeffne(Quader);
  Koerperdaten& q = Koerpersatz(0, Quader);
  q.Position[0] = 555.0f;
  q.Drehung[2] = 90.0f;
  q.Basis = 7;
  q.Versatz[1] = 3.0f;
  // Without properties there is nothing to lose, so no question is asked. Becoming free leaves the
  // current position as it is.
  d.dlg.OnFrei();
  EXPECT_EQ(d.boxen.Count(), 0u);
  EXPECT_NE(q.Flags & FlagFrei, 0u);
  EXPECT_EQ(q.Freistation, 0);
  EXPECT_EQ(q.Position[0], 555.0f);
  // Binding puts the body back to its start pose. Startlage holds position and then rotation, so
  // Drehung[2] comes from index 3 + 2 = 5, which the fixture sets to 5 for this body. Base and
  // offset are cleared as well.
  d.dlg.OnFrei();
  EXPECT_EQ(q.Flags & FlagFrei, 0u);
  EXPECT_EQ(q.Position[0], q.Startlage[0]);
  EXPECT_EQ(q.Drehung[2], q.Startlage[5]);
  EXPECT_EQ(q.Basis, KeinVerweis);
  EXPECT_EQ(q.Versatz[1], 0.0f);
  EXPECT_EQ(d.ansicht.baumErneuert, 1);
}

TEST_F(EigenschaftsdialogTest, KeineKollisionUeberAlleGlieder) {
  d.Oeffne(Greifer);
  // Creates a mixed state with one jaw flagged and one not. The first switch must set the flag on
  // both jaws instead of inverting each one, and the second must clear it on both.
  Koerpersatz(0, BackeLinks).Flags |= FlagKollidiertNie;
  d.dlg.OnKeineKollision();
  EXPECT_TRUE(S().KeineKollision);
  for (Elementverweis b : {BackeLinks, BackeRechts}) EXPECT_NE(Koerpersatz(0, b).Flags & FlagKollidiertNie, 0u);
  EXPECT_NE(Komponentensatz(0, Greifer).Flags & FlagKollidiertNie, 0u);
  d.dlg.OnKeineKollision();
  for (Elementverweis b : {BackeLinks, BackeRechts}) EXPECT_EQ(Koerpersatz(0, b).Flags & FlagKollidiertNie, 0u);
  EXPECT_FALSE(S().KeineKollision);
  ASSERT_TRUE(d.Bearbeite(BackeRechts));
  d.dlg.OnKeineKollision();
  EXPECT_NE(Koerpersatz(0, BackeRechts).Flags & FlagKollidiertNie, 0u);
  EXPECT_EQ(Koerpersatz(0, BackeLinks).Flags & FlagKollidiertNie, 0u);
}

TEST_F(EigenschaftsdialogTest, ErsteEigenschaftDerKategorie5OeffnetSonstige) {
  Eigenschaft inv;
  inv.Kategorie = KategorieSonstige;
  inv.Art = ArtInvertierung;
  SetzeFeld(inv.Bezeichnung, "Umkehr");
  ASSERT_TRUE(FuegeEigenschaftHinzu(Koerpersatz(0, Quader), inv));
  // The property was put in past the dialog, so the station's count is brought into line by hand.
  Stationstabelle[0].Eigenschaftsanzahl = 1;
  d.Oeffne(Quader);
  EXPECT_EQ(S().Kategorie, KategorieSonstige);
  // This category has no entry in the category choice, hence -1, while the page itself still shows
  // its title and its row.
  EXPECT_EQ(S().Kategorieauswahl, -1);
  EXPECT_EQ(S().Zeilentitel[0], "Sonstige");
  EXPECT_EQ(S().Art.Eintraege, std::vector<std::string>{"Invertierung"});
  ASSERT_GE(S().Zeilen.size(), 1u);
  EXPECT_EQ(S().Zeilen[0][3], "Invertierung");
  EXPECT_EQ(S().Spalten.back().Titel, "Eigenschaft");
  EXPECT_EQ(d.Uebernehme(), Uebernahme::Nichts);  // never applied
  d.dlg.OnEigenschaftLoeschen();                  // but deleted
  EXPECT_EQ(Koerpersatz(0, Quader).Eigenschaftsanzahl, 0);
}

TEST_F(EigenschaftsdialogTest, SchliessenBautDieSignallisteUndPostet1030) {
  d.Oeffne(Quader);
  d.Neu(KategorieSensor, "Induktiv (Digital)");
  ASSERT_EQ(d.Uebernehme(), Uebernahme::Gespeichert);
  d.Neu(KategorieSensor, "Entfernung messen");
  d.Liste(S().Liste123, "Invertierter analoger Eingang SPS");  // no PLC signal
  ASSERT_EQ(d.Uebernehme(), Uebernahme::Gespeichert);
  EXPECT_EQ(Prop(Quader, 0).Kennung, KeineKennung);
  // Applying stores properties but makes no signals. The count stays 0 until the dialog closes.
  EXPECT_EQ(Stationstabelle[0].Signalanzahl, 0);
  d.dlg.OnOK();  // Enter acts as "Beenden"
  EXPECT_TRUE(d.dlg.Geschlossen());
  EXPECT_NE(Prop(Quader, 0).Kennung, KeineKennung);
  EXPECT_EQ(Prop(Quader, 1).Kennung, KeineKennung);
  EXPECT_EQ(Stationstabelle[0].Signalanzahl, 1);
  EXPECT_EQ(d.ansicht.nachrichten, (std::vector<std::pair<int, int>>{{1030, 2000}}));
  EXPECT_EQ(d.ansicht.bearbeitung, 0);
  EXPECT_EQ(d.ansicht.zweites, KeinVerweis);
  EXPECT_EQ(Koerpersatz(0, Quader).Nebenmarkiert, 0);
  EXPECT_EQ(EigenschaftsdialogOffen, 0);
  EXPECT_TRUE(d.dlg.Baum.empty());
  d.dlg.OnCancel();  // a second close posts nothing more
  EXPECT_EQ(d.ansicht.nachrichten.size(), 1u);
}

TEST_F(EigenschaftsdialogTest, SchliessenDurchDieAnsichtPostetParameter1) {
  d.Oeffne(Quader);
  d.dlg.Schliessen();
  EXPECT_EQ(d.ansicht.nachrichten, (std::vector<std::pair<int, int>>{{1030, 1000}}));
  EXPECT_EQ(d.ansicht.bearbeitung, 1);  // only "Beenden" clears the editing flag
}

TEST_F(EigenschaftsdialogTest, FensterbauMitStandInUndRuecksetzen) {
  Testansicht ansicht;
  std::unique_ptr<Eigenschaftsfenster> f = ErzeugeEigenschaftsfenster(ansicht);
  EXPECT_FALSE(f->Oeffne());
  EXPECT_FALSE(f->HatFenster());
  // A minimal window that only remembers whether it is open, enough to tell it from the default
  // one, whose Oeffne returns false.
  struct Fenster : Eigenschaftsfenster {
    bool Oeffne() override { return offen = true; }
    bool HatFenster() const override { return offen; }
    void Schliessen() override {}
    void ZerstoereFenster() override { offen = false; }
    bool offen = false;
  };
  SetzeEigenschaftsfensterbau([](Eigenschaftsbesitzer&) { return std::make_unique<Fenster>(); });
  f = ErzeugeEigenschaftsfenster(ansicht);
  EXPECT_TRUE(f->Oeffne());
  // The installed builder is part of the global state. After the reset the factory yields the
  // default window again.
  ResetGlobals();
  f = ErzeugeEigenschaftsfenster(ansicht);
  EXPECT_FALSE(f->Oeffne());
}

}  // namespace
