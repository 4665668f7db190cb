/*
 * Drives the property dialog through the test driver d and checks what an apply leaves behind. A
 * typical case opens an element, starts a new property of some category, edits the page and calls
 * Uebernehme, whose result tells whether the property was stored, rejected or nothing happened.
 * The outcome is then read back from the global station tables: the stored record, the property
 * counters of element and station, partner references and wires. The two tests that apply a table
 * of cases rebuild those globals per case, so the property under test is again the first of its
 * element.
 */
#include <gtest/gtest.h>

#include <string>

#include "EigenschaftenSupport.h"
#include "catalog/Eigenschaftsuebernahme.h"
#include "model/Signals.h"
#include "model/WireMaintenance.h"

namespace {

using namespace eigenschaftstest;

class EigenschaftsuebernahmeTest : public EigenschaftenTest {
 protected:
  // Gives the property its list key and wires it to the station's first PLC point.
  Signalkennung Verdrahte(Eigenschaft& e) {
    // The signal list has to be built before the key is read: a freshly applied property still
    // carries KeineKennung, and a wire made with that would belong to no signal.
    ErzeugeSignalliste(0, -1);
    Verbindung v;
    v.KennungA = e.Kennung;
    v.KennungB = BildeKennung(SignalartStationsIO, 0, 0);
    // EXPECT rather than ASSERT, because a fatal gtest assertion returns void and cannot stand in
    // a function with a return value.
    EXPECT_TRUE(FuegeVerbindungHinzu(v));
    return e.Kennung;
  }
};

// Cleared texts are replaced on apply by fixed defaults instead of being stored empty. The
// proposed label is checked first, so the later default can only come from the clearing.
TEST_F(EigenschaftsuebernahmeTest, LeereFelderBekommenIhreVorgaben) {
  d.Oeffne(Quader);
  d.Neu(KategorieTranslation, "positive Y-Richtung");
  EXPECT_EQ(d.Seite().Bezeichnung, "Quader (Transl.)");  // proposed
  d.Seite().Bezeichnung.clear();
  d.Seite().BMK.clear();
  d.Seite().Kommentar.clear();
  ASSERT_EQ(d.Uebernehme(), Uebernahme::Gespeichert);
  const Eigenschaft& e = Prop(Quader, 0);
  EXPECT_STREQ(e.Bezeichnung, "Bezeichnung");
  EXPECT_STREQ(e.BMK, "unbel.");
  EXPECT_STREQ(e.Kommentar, "Kommentar");
  // Kinds are stored as single bits in list order: positive Y is the third translation kind, so 1
  // << 2 = 4.
  EXPECT_EQ(e.Art, 0x0004);
  EXPECT_EQ(e.Kennung, KeineKennung);
  // Element and station keep separate property counters, and a stored property has to raise both.
  EXPECT_EQ(Koerpersatz(0, Quader).Eigenschaftsanzahl, 1);
  EXPECT_EQ(Stationstabelle[0].Eigenschaftsanzahl, 1);
  EXPECT_EQ(e.Laufverweis, -1);
  EXPECT_EQ(e.Taktzahl, 1);
  EXPECT_EQ(e.Takten, -1);
  EXPECT_EQ(d.dlg.Baum[0].Bild, BildKoerperMitEigenschaften);
}

// BMK keeps 16 characters, label and comment 64. Longer input is cut without refusing the apply.
TEST_F(EigenschaftsuebernahmeTest, TexteWerdenAufIhreFelderGekuerzt) {
  d.Oeffne(Quader);
  d.Neu(KategorieAktor, "Leuchten");
  d.Seite().BMK = "ABCDEFGHIJKLMNOPQRST";                // 20
  // The cut counts characters, not bytes: 63 x plus one umlaut make 64. An umlaut takes two bytes
  // in UTF-8, so cutting the dialog text at byte 64 would leave half a character.
  d.Seite().Bezeichnung = std::string(63, 'x') + "äöü";  // 66 characters
  d.Seite().Kommentar = std::string(64, 'k') + "zuviel";
  ASSERT_EQ(d.Uebernehme(), Uebernahme::Gespeichert);
  const Eigenschaft& e = Prop(Quader, 0);
  EXPECT_STREQ(e.BMK, "ABCDEFGHIJKLMNOP");
  EXPECT_EQ(Feldtext(e.Bezeichnung), std::string(63, 'x') + "ä");
  EXPECT_EQ(std::string(e.Kommentar), std::string(64, 'k'));
  EXPECT_EQ(e.Rueckstellung, 2);
  EXPECT_EQ(e.NegGrenzeGesetzt, -1);
}

// For the reading and writing kinds a range with a negative part or an end beyond 4096 is replaced
// by 1024:16. Example: 4000:200 would end at 4200, so it is replaced, while 16 alone means start 0
// and length 16 and stays.
TEST_F(EigenschaftsuebernahmeTest, RFIDKommentarAusserhalbDesBereichs) {
  struct Fall {
    const char* art;
    const char* kommentar;
    const char* gespeichert;
  } faelle[] = {
      {"RFID lesen", "4000:200", "1024:16"},   {"RFID lesen", "16", "16"},
      {"RFID schreiben", "-3:4", "1024:16"},   {"RFID schreiben", "5:-1", "1024:16"},
      {"RFID Medium", "4000:200", "4000:200"},  // the tag's content, no stretch
  };
  for (const Fall& f : faelle) {
    ResetGlobals();
    BaueStationen();
    d.Oeffne(Quader);
    d.Neu(KategorieAktor, f.art);
    d.Seite().Kommentar = f.kommentar;
    ASSERT_EQ(d.Uebernehme(), Uebernahme::Gespeichert);
    EXPECT_STREQ(Prop(Quader, 0).Kommentar, f.gespeichert) << f.art << " " << f.kommentar;
    // The page must show the replaced text as well, otherwise the user would see a range that
    // differs from the stored one.
    EXPECT_EQ(d.Seite().Kommentar, f.gespeichert);
    EXPECT_EQ(d.boxen.Count(), 0u);  // without a message
  }
}

// The flag entfernt says whether the change of signal has to drop both the key and the wire. The
// rule depends on the direction: digital to analog PLC output drops them, analog to digital keeps
// them. Inverting a digital signal keeps them too, whereas inverting the analog PLC input drops
// them.
TEST_F(EigenschaftsuebernahmeTest, AusloesungswechselEntferntSignalUndDraht) {
  struct Fall {
    int kategorie;
    const char* art;
    const char* vorher;
    const char* nachher;
    bool entfernt;
  } faelle[] = {
      {KategorieTranslation, "positive X-Richtung", "Ausgang SPS", "Analoger Ausgang SPS", true},
      {KategorieTranslation, "positive X-Richtung", "Analoger Ausgang SPS", "Ausgang SPS", false},
      {KategorieTranslation, "positive X-Richtung", "Ausgang SPS", "Invertierter Ausgang SPS", false},
      {KategorieRotation, "im UZS um X-Achse", "Invertierter Ausgang SPS", "Permanent", true},
      // Leaving the analog PLC output leaves the PLC too.
      {KategorieTranslation, "Servo in X-Richtung", "Analoger Ausgang SPS", "Analoger Ausgang System", true},
      {KategorieAktor, "Führen in +X mit 0° Fall", "Analoger Ausgang SPS", "Spannung", true},
      {KategorieSensor, "Spannung 24 V", "Eingang SPS", "Eingang System", true},
      {KategorieSensor, "Spannung 24 V", "Eingang SPS", "Invertierter Eingang SPS", false},
      {KategorieSensor, "Entfernung messen", "Analoger Eingang SPS", "Invertierter analoger Eingang SPS", true},
  };
  for (const Fall& f : faelle) {
    ResetGlobals();
    BaueStationen();
    d.Oeffne(Quader);
    d.Neu(f.kategorie, f.art);
    d.Liste(d.Seite().Liste123, f.vorher);
    d.dlg.OnSelchangeAusloesung();
    ASSERT_EQ(d.Uebernehme(), Uebernahme::Gespeichert);
    Eigenschaft& e = Prop(Quader, 0);
    // Wiring comes after the first apply because the key is given to a stored property. The key is
    // copied into k, since the second apply may clear it in the record while the wire still has to
    // be searched by the old value.
    const Signalkennung k = Verdrahte(e);
    ASSERT_NE(k, KeineKennung);
    ASSERT_GE(SucheVerbindung(k), 0);
    d.dlg.OnItemchangedListe(-1);  // an empty click: the last row ...
    d.dlg.OnItemchangedListe(0);   // ... then the property's row
    d.Liste(d.Seite().Liste123, f.nachher);
    d.dlg.OnSelchangeAusloesung();
    ASSERT_EQ(d.Uebernehme(), Uebernahme::Gespeichert);
    EXPECT_EQ(Prop(Quader, 0).Kennung == KeineKennung, f.entfernt) << f.vorher << " -> " << f.nachher;
    EXPECT_EQ(SucheVerbindung(k) < 0, f.entfernt) << f.vorher << " -> " << f.nachher;
    // Still one property: the second apply rewrote the selected row and did not append another.
    EXPECT_EQ(Koerpersatz(0, Quader).Eigenschaftsanzahl, 1);
  }
}

// One body can hold one source or sink. The second attempt is made from the empty row, which would
// append a record, and it must leave both counters at 1.
TEST_F(EigenschaftsuebernahmeTest, ZweiteQuelleWirdAbgewiesen) {
  d.Oeffne(Quader);
  d.Neu(KategorieQuelleSenke, "Quelle");
  ASSERT_EQ(d.Uebernehme(), Uebernahme::Gespeichert);
  ASSERT_EQ(d.Seite().Zeilen.size(), 2u);  // the source and the empty row
  d.dlg.OnItemchangedListe(1);
  d.Art("Quelle");
  EXPECT_EQ(d.Uebernehme(), Uebernahme::Abgewiesen);
  ASSERT_EQ(d.boxen.Count(), 1u);
  EXPECT_EQ(d.boxen.Last().text, "Es kann nur eine Quelle / Senke pro Körper existieren !");
  EXPECT_EQ(d.boxen.Last().caption, "Simulation Korvanta");
  EXPECT_EQ(d.boxen.Last().Icon(), MB::IconWarning);
  EXPECT_EQ(Koerpersatz(0, Quader).Eigenschaftsanzahl, 1);
  EXPECT_EQ(Stationstabelle[0].Eigenschaftsanzahl, 1);
}

// The body has no properties beforehand, so a rejected first one must not leave an allocated block
// behind, not even an empty one.
TEST_F(EigenschaftsuebernahmeTest, QuelleInEinerKomponenteWirdAbgewiesenUndDerBlockFreigegeben) {
  d.Oeffne(BackeLinks);
  ASSERT_TRUE(d.Bearbeite(BackeLinks));
  d.Neu(KategorieQuelleSenke, "Quelle");
  EXPECT_EQ(d.Uebernehme(), Uebernahme::Abgewiesen);
  ASSERT_EQ(d.boxen.Count(), 1u);
  EXPECT_EQ(d.boxen.Last().text, "Bitte die Hauptkomponente als Quelle / Senke projektieren.");
  EXPECT_FALSE(Koerpersatz(0, BackeLinks).Eigenschaften.Vorhanden());
  EXPECT_EQ(Koerpersatz(0, BackeLinks).Eigenschaftsanzahl, 0);
  EXPECT_EQ(Stationstabelle[0].Eigenschaftsanzahl, 0);
}

TEST_F(EigenschaftsuebernahmeTest, AbweisungWaehrendDieSzeneLaeuftBeruehrtKeinenFremdenSatz) {
  // The box runs the scene; meanwhile the element goes from the station.
  PumpendeBoxen boxen;
  // Replaces the driver's recording boxes for this scope, which is why the texts are read from
  // boxen below. boxen is declared first so that it outlives the registration.
  ScopedService<IMessageBoxService> aktiv(&boxen);
  d.Oeffne(BackeLinks);
  ASSERT_TRUE(d.Bearbeite(BackeLinks));
  d.Neu(KategorieQuelleSenke, "Quelle");
  // Runs while the message is open and shrinks the body list to one entry. After the box returns,
  // a record looked up earlier may no longer belong to the station, so the rejection must not
  // touch its block or counters through it.
  boxen.schritt = [] { Stationstabelle[0].Koerperanzahl = 1; };
  EXPECT_EQ(d.Uebernehme(), Uebernahme::Abgewiesen);
  EXPECT_EQ(boxen.texte.size(), 1u);
  EXPECT_EQ(Stationstabelle[0].Eigenschaftsanzahl, 0);
}

TEST_F(EigenschaftsuebernahmeTest, QuelleInS1MitSenkeInS2UeberDenEintragS2) {
  // The sink of station 2 and a decoy source of the same label in station 1.
  FuegeQuelleSenkeHinzu(Koerpersatz(1, 0), ArtSenke, "Band");
  // Set by hand to match the one sink added directly to the body, since no apply took place in
  // station 2.
  Stationstabelle[1].Eigenschaftsanzahl = 1;

  d.Oeffne(Quader);
  d.Neu(KategorieQuelleSenke, "Quelle");
  d.Seite().Bezeichnung = "Band";
  // The fixed first entry stands for no partner. After it come the possible partners of the
  // opposite kind, here the single sink.
  const std::vector<std::string> erwartet = {"- nicht verbunden -", "S2: Band"};
  EXPECT_EQ(d.Seite().Liste123.Eintraege, erwartet);
  d.Liste(d.Seite().Liste123, "S2: Band");
  ASSERT_EQ(d.Uebernehme(), Uebernahme::Gespeichert);
  // Connecting writes both ends. The source points to station index 1, element 0, and the sink
  // points back to the body in station index 0. Prop takes element, row and station, in that
  // order.
  EXPECT_EQ(Partnerverweis(Prop(Quader, 0)), PackePartnerverweis(1, 0));
  EXPECT_EQ(Partnerverweis(Prop(0, 0, 1)), PackePartnerverweis(0, Quader));
  EXPECT_EQ(Listenzellen(Prop(Quader, 0))[4], "S2: Band");
  EXPECT_EQ(d.Seite().Liste123.Gezeigt(), "S2: Band");  // shown again after the apply

  // "- nicht verbunden -" clears both ends.
  d.Liste(d.Seite().Liste123, "- nicht verbunden -");
  ASSERT_EQ(d.Uebernehme(), Uebernahme::Gespeichert);
  // Both ends have to be cleared together, or the sink would go on pointing to a source that no
  // longer knows it.
  EXPECT_EQ(Partnerverweis(Prop(Quader, 0)), KeinVerweis);
  EXPECT_EQ(Partnerverweis(Prop(0, 0, 1)), KeinVerweis);
}

TEST_F(EigenschaftsuebernahmeTest, DerEintragVerbindetDenPartnerDenErNennt) {
  // Two free sinks of one label in station 2: the entry of the second one connects the second.
  Stationstabelle[1].Koerperanzahl = 2;
  SetzeName(Koerpersatz(1, 1), "Ablage 2");
  FuegeQuelleSenkeHinzu(Koerpersatz(1, 0), ArtSenke, "Band");
  FuegeQuelleSenkeHinzu(Koerpersatz(1, 1), ArtSenke, "Band");
  d.Oeffne(Quader);
  d.Neu(KategorieQuelleSenke, "Quelle");
  // The no-partner entry plus two sinks with the same text. Only the position tells them apart, so
  // index 2 has to lead to element 1 and the text alone must not decide.
  ASSERT_EQ(d.Seite().Liste123.Eintraege.size(), 3u);
  d.Seite().Liste123.WaehleIndex(2);
  ASSERT_EQ(d.Uebernehme(), Uebernahme::Gespeichert);
  EXPECT_EQ(Partnerverweis(Prop(Quader, 0)), PackePartnerverweis(1, 1));
  EXPECT_EQ(Partnerverweis(Prop(1, 0, 1)), PackePartnerverweis(0, Quader));
  // The first sink would be the hit of a search by text, so it has to stay free.
  EXPECT_EQ(Partnerverweis(Prop(0, 0, 1)), KeinVerweis);
}

// The body holds a source and asks as a sink, so station, label and kind would all fit. It is
// refused purely for being the asking element, whether it is found by text or named by reference.
TEST_F(EigenschaftsuebernahmeTest, EinElementIstNieSeinEigenerPartner) {
  Eigenschaft quelle;
  quelle.Kategorie = KategorieQuelleSenke;
  quelle.Art = ArtQuelle;
  SetzeFeld(quelle.Bezeichnung, "Band");
  ASSERT_TRUE(FuegeEigenschaftHinzu(Koerpersatz(0, Quader), quelle));
  const Stationselementverweis ich = PackePartnerverweis(0, Quader);
  EXPECT_EQ(VerbindePartner("S1: Band", KeinVerweis, ich, ArtSenke), KeinVerweis);
  EXPECT_EQ(VerbindePartner("S1: Band", ich, ich, ArtSenke), KeinVerweis);
  EXPECT_EQ(Partnerverweis(Prop(Quader, 0)), KeinVerweis);
  // Another element takes it.
  EXPECT_EQ(VerbindePartner("S1: Band", KeinVerweis, PackePartnerverweis(0, Werkstueck), ArtSenke), ich);
  // VerbindePartner returns the partner and also enters the asking element in the partner's
  // property.
  EXPECT_EQ(Partnerverweis(Prop(Quader, 0)), PackePartnerverweis(0, Werkstueck));
}

TEST_F(EigenschaftsuebernahmeTest, EintraegeMitUnbekannterStationVerbindenNichts) {
  const Stationselementverweis ich = PackePartnerverweis(0, Quader);
  // Station numbers in entries count from 1, so S1 is index 0. S0 would give index -1, S3 an index
  // not in use, and 99999999999 does not fit into 32 bits. The remaining texts hold no usable
  // number.
  for (const char* eintrag : {"S3: Band", "S0: Band", "S99999999999: Band", "Sx: Band", "S", "", "S-1: Band"})
    EXPECT_EQ(VerbindePartner(eintrag, KeinVerweis, ich, ArtQuelle), KeinVerweis) << eintrag;
}

// Selecting a stored axis and applying it unchanged must not shift its kind. AngeboteneArten
// leaves out used kinds, so list place and bit differ: with negative Y taken, Servo in Z is the
// eighth kind offered but is stored as 0x0100, the ninth bit.
TEST_F(EigenschaftsuebernahmeTest, UnveraenderteAchseBehaeltIhreArt) {
  d.Oeffne(Quader);
  d.Neu(KategorieTranslation, "negative Y-Richtung");
  ASSERT_EQ(d.Uebernehme(), Uebernahme::Gespeichert);
  d.Neu(KategorieTranslation, "Servo in Z-Richtung");
  ASSERT_EQ(d.Uebernehme(), Uebernahme::Gespeichert);
  d.Neu(KategorieTranslation, "positive X-Richtung");
  ASSERT_EQ(d.Uebernehme(), Uebernahme::Gespeichert);
  ASSERT_EQ(Koerpersatz(0, Quader).Eigenschaftsanzahl, 3);
  for (int zeile = 0; zeile < 3; ++zeile) {
    const std::int16_t vorher = Prop(Quader, zeile).Art;
    d.dlg.OnItemchangedListe(zeile);
    ASSERT_EQ(d.Uebernehme(), Uebernahme::Gespeichert);
    EXPECT_EQ(Prop(Quader, zeile).Art, vorher) << zeile;
  }
  EXPECT_EQ(Prop(Quader, 0).Art, 0x0008);
  EXPECT_EQ(Prop(Quader, 1).Art, 0x0100);
  EXPECT_EQ(Prop(Quader, 2).Art, 0x0001);
  // Three new properties and three repeated applies give a count of 3, so applying an existing row
  // does not count again.
  EXPECT_EQ(Stationstabelle[0].Eigenschaftsanzahl, 3);
}

// Limits are free text with a decimal comma allowed. The word keins marks a limit as not set and
// stores 0, and speed step 3 becomes 0.3.
TEST_F(EigenschaftsuebernahmeTest, GrenzenGeschwindigkeitUndTakten) {
  d.Oeffne(Quader);
  d.Neu(KategorieRotation, "Servo um Y-Achse");
  d.Seite().Liste125.Text = "-45,5";
  d.Seite().Liste126.Text = "keins";
  d.Seite().Geschw = 3;
  d.Seite().Takten = true;
  d.Liste(d.Seite().Liste124, "deaktiviert");
  ASSERT_EQ(d.Uebernehme(), Uebernahme::Gespeichert);
  const Eigenschaft& e = Prop(Quader, 0);
  EXPECT_EQ(e.NegGrenzeGesetzt, 1);
  EXPECT_FLOAT_EQ(e.NegGrenze, -45.5f);
  EXPECT_EQ(e.PosGrenzeGesetzt, 0);
  EXPECT_EQ(e.PosGrenze, 0.0f);
  EXPECT_FLOAT_EQ(e.Geschwindigkeit, 0.3f);
  EXPECT_EQ(e.Takten, 1);
  EXPECT_EQ(e.Rueckstellung, 1);
  // Text that is no number reads as 0.
  d.Seite().Liste126.Text = "viel";
  ASSERT_EQ(d.Uebernehme(), Uebernahme::Gespeichert);
  // Differs from keins although the value is 0 in both cases: here the limit counts as set, so the
  // axis has a limit at 0.
  EXPECT_EQ(Prop(Quader, 0).PosGrenzeGesetzt, 1);
  EXPECT_EQ(Prop(Quader, 0).PosGrenze, 0.0f);
}

// Sensors use the limit fields for other data. For the switch, PosGrenze holds the switching
// travel and PosGrenzeGesetzt is 2 with Transl off. Rueckstellung holds the index of the chosen
// range and NegGrenze its number: < 500 mm is index 9 and 500.
TEST_F(EigenschaftsuebernahmeTest, SensorMitSchaltwegUndGewicht) {
  d.Oeffne(Quader);
  d.Neu(KategorieSensor, "Berührung (Schalter)");
  EXPECT_TRUE(d.Seite().SchaltSichtbar);
  d.Seite().Schaltweg = "12.5";
  d.Seite().Transl = false;
  d.Liste(d.Seite().Liste124, "< 500 mm");
  ASSERT_EQ(d.Uebernehme(), Uebernahme::Gespeichert);
  const Eigenschaft& e = Prop(Quader, 0);
  EXPECT_EQ(e.Art, ArtSchalter);
  EXPECT_FLOAT_EQ(e.PosGrenze, 12.5f);
  EXPECT_EQ(e.PosGrenzeGesetzt, 2);
  EXPECT_EQ(e.Rueckstellung, 9);
  EXPECT_EQ(e.NegGrenze, 500.0f);
  EXPECT_EQ(e.Signalausgabe, 1);

  d.Neu(KategorieSensor, "Wiegen");
  d.Liste(d.Seite().Liste124, "< 20 kg");
  ASSERT_EQ(d.Uebernehme(), Uebernahme::Gespeichert);
  // Weighing takes index and number from the weight list instead: < 20 kg is index 4 and 20.
  // Without a switching travel PosGrenzeGesetzt stays -1.
  EXPECT_EQ(Prop(Quader, 1).Rueckstellung, 4);
  EXPECT_EQ(Prop(Quader, 1).NegGrenze, 20.0f);
  EXPECT_EQ(Prop(Quader, 1).PosGrenzeGesetzt, -1);
  // The output was not chosen here. Weighing offers analog outputs, and 3 is the first of them.
  EXPECT_EQ(Prop(Quader, 1).Signalausgabe, 3);
}

TEST_F(EigenschaftsuebernahmeTest, KeinSpeicherFuerDenBlock) {
  d.Oeffne(Greifer);
  d.Neu(KategorieAktor, "Leuchten");
  // Makes the coming allocation of the property block fail. It is a global, so it is set back
  // before the checks and cannot reach later allocations.
  FeldFehlschlagIn = 1;
  // A lack of memory reports Nichts, not Abgewiesen: the input was valid, and the counters must
  // not move although a message appears.
  EXPECT_EQ(d.Uebernehme(), Uebernahme::Nichts);
  FeldFehlschlagIn = 0;
  ASSERT_EQ(d.boxen.Count(), 1u);
  EXPECT_NE(d.boxen.Last().text.find("OnPropsUebernehmen:1"), std::string::npos);
  EXPECT_EQ(Komponentensatz(0, Greifer).Eigenschaftsanzahl, 0);
  EXPECT_EQ(Stationstabelle[0].Eigenschaftsanzahl, 0);
}

// With no element selected there is no record to write to, so the apply has to end before it
// touches a table, and without a category there is nothing to store.
TEST_F(EigenschaftsuebernahmeTest, OhneElementOderKategorieGeschiehtNichts) {
  d.Oeffne(KeinVerweis);
  EXPECT_TRUE(d.dlg.Baum.empty());
  EXPECT_EQ(d.Seite().Zeilen.size(), 1u);  // only the empty row
  EXPECT_EQ(d.Uebernehme(), Uebernahme::Nichts);
  EXPECT_EQ(Stationstabelle[0].Eigenschaftsanzahl, 0);
}

}  // namespace
