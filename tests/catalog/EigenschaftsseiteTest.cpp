/*
 * Checks what the property page shows and enables for each category, kind and trigger, and how its
 * pixel measures are worked out. The page tests go through the dialog's handlers and read the page
 * state afterwards, since a changed choice takes effect only through its handler. Stored values
 * are tested by applying properties and opening the dialog again. The measure tests at the end
 * need no fixture: one computes the layout from two resolution values, the other widens its rows
 * for the font in use.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EigenschaftenSupport.h"
#include "catalog/Eigenschaftsseite.h"

namespace {

using namespace eigenschaftstest;

class EigenschaftsseiteTest : public EigenschaftenTest {};

// Expected state of the lower limit list, the upper limit list and the speed control for one kind
// of movement.
struct Freigabefall {
  const char* art;
  bool neg, pos, geschw;
};

TEST_F(EigenschaftsseiteTest, GrenzenUndGeschwindigkeitNachArt) {
  const Freigabefall faelle[] = {
      {"positive X-Richtung", false, true, true},
      {"negative Y-Richtung", true, false, true},
      {"Servo in Z-Richtung", true, true, false},
      {"negative Z-Richtung", true, false, true},
  };
  d.Oeffne(Quader);
  d.dlg.OnSelchangeKategorie(KategorieTranslation);
  // An axis moving one way needs only the limit on its own side, so a negative direction enables
  // Liste125 and a positive one Liste126. A servo uses both limits but has no speed to set.
  for (const Freigabefall& f : faelle) {
    d.Art(f.art);
    EXPECT_EQ(S().Liste125.Aktiv, f.neg) << f.art;
    EXPECT_EQ(S().Liste126.Aktiv, f.pos) << f.art;
    EXPECT_EQ(S().GeschwAktiv, f.geschw) << f.art;
  }
  d.dlg.OnSelchangeKategorie(KategorieRotation);
  // Against the clock counts as the negative side, so it enables the same list as a negative
  // translation.
  d.Art("gegen UZS um X-Achse");
  EXPECT_TRUE(S().Liste125.Aktiv);
  EXPECT_FALSE(S().Liste126.Aktiv);
  d.Art("Servo um X-Achse");
  EXPECT_FALSE(S().GeschwAktiv);
}

TEST_F(EigenschaftsseiteTest, FreiesElementBearbeitetNurAktoren) {
  d.Oeffne(Werkstueck);
  EXPECT_TRUE(S().Frei);
  EXPECT_TRUE(S().FreiAktiv);
  // The kinds of a free element can still be looked at, but the limits stay disabled in each
  // direction and applying does nothing. Only the actuator category opens the fields.
  d.dlg.OnSelchangeKategorie(KategorieTranslation);
  for (const char* art : {"positive X-Richtung", "negative X-Richtung", "Servo in X-Richtung"}) {
    d.Art(art);
    EXPECT_FALSE(S().Liste125.Aktiv) << art;
    EXPECT_FALSE(S().Liste126.Aktiv) << art;
  }
  EXPECT_FALSE(S().FelderAktiv);
  EXPECT_FALSE(S().UebernehmenAktiv);
  EXPECT_EQ(d.Uebernehme(), Uebernahme::Nichts);
  d.dlg.OnSelchangeKategorie(KategorieAktor);
  EXPECT_TRUE(S().FelderAktiv);
  EXPECT_TRUE(S().Art.Aktiv);
  EXPECT_TRUE(S().UebernehmenAktiv);
  d.dlg.OnSelchangeKategorie(KategorieSensor);
  EXPECT_FALSE(S().Liste123.Aktiv);
}

TEST_F(EigenschaftsseiteTest, NurElementeOhneKomponenteWerdenFrei) {
  d.Oeffne(BackeLinks);
  // Opening on a member first edits its component, which may become free. The switch is disabled
  // once the member itself is selected.
  EXPECT_EQ(d.dlg.z.Element, Greifer);
  EXPECT_TRUE(S().FreiAktiv);
  ASSERT_TRUE(d.Bearbeite(BackeLinks));
  EXPECT_FALSE(S().FreiAktiv);
}

TEST_F(EigenschaftsseiteTest, AusloesebereichNurFuerDieBereichsausloesungen) {
  d.Oeffne(Quader);
  d.Neu(KategorieAktor, "Leuchten");
  d.Liste(S().Liste123, "Permanent");
  // Choosing a list entry alone doesn't update the page; this handler does. For "Permanent" the
  // range is fixed at infinite and can't be changed.
  d.dlg.OnSelchangeAusloesung();
  EXPECT_EQ(S().Liste125.Gezeigt(), "unendlich");
  EXPECT_FALSE(S().Liste125.Aktiv);
  for (const char* t : {"Kapazitiv (Näherung)", "Induktiv (Metall)", "Optisch (Hell/Dunkel)"}) {
    d.Liste(S().Liste123, t);
    d.dlg.OnSelchangeAusloesung();
    EXPECT_TRUE(S().Liste125.Aktiv) << t;
  }
  EXPECT_FALSE(S().Liste124.Aktiv);  // actuators always take the action back
  EXPECT_EQ(S().Liste124.Gezeigt(), "Rücknahme der Auslösung");
}

TEST_F(EigenschaftsseiteTest, AusloesungslisteBehaeltDieWahlWoSieSieHat) {
  d.Oeffne(Quader);
  d.Neu(KategorieAktor, "Leuchten");
  EXPECT_EQ(S().Liste123.Eintraege.size(), 11u);
  EXPECT_EQ(S().Liste123.Gezeigt(), "Ausgang SPS");
  // The dimmer accepts just three triggers. "Ausgang SPS" is among them, so the earlier choice
  // stays, although the dimmer's own default is the analog output.
  d.Art("Leuchten (Dimmer)");
  EXPECT_EQ(S().Liste123.Eintraege,
            (std::vector<std::string>{"Ausgang SPS", "Analoger Ausgang SPS", "Analoger Ausgang System"}));
  EXPECT_EQ(S().Liste123.Gezeigt(), "Ausgang SPS");
  d.Liste(S().Liste123, "Analoger Ausgang System");
  // The system's analog output is not available for this kind, so the choice falls back to the
  // normal default.
  d.Art("RFID lesen");
  EXPECT_EQ(S().Liste123.Gezeigt(), "Ausgang SPS");
  d.Liste(S().Liste123, "Magnetfeld");
  d.Art("Leuchten (Dimmer)");
  EXPECT_EQ(S().Liste123.Gezeigt(), "Analoger Ausgang SPS");  // the dimmer's default
  // This kind has the 11 usual triggers plus the analog output at the end, 12 in all. The dimmer's
  // choice is on that list too and remains.
  d.Art("Führen in +X mit 90° Fall");
  EXPECT_EQ(S().Liste123.Eintraege.size(), 12u);
  EXPECT_EQ(S().Liste123.Eintraege.back(), "Analoger Ausgang SPS");
  EXPECT_EQ(S().Liste123.Gezeigt(), "Analoger Ausgang SPS");
}

TEST_F(EigenschaftsseiteTest, SignalausgabeUndBereichNachSensorart) {
  d.Oeffne(Quader);
  d.Neu(KategorieSensor, "Spannung 24 V");
  EXPECT_EQ(S().Liste123.Eintraege, (std::vector<std::string>{"Eingang SPS", "Invertierter Eingang SPS",
                                                              "Eingang System", "Invertierter Eingang System"}));
  d.Liste(S().Liste123, "Eingang System");
  // The range in millimetres is kept by the next two kinds, which measure distances as well. The
  // signal output is kept only by the first of them, as the analog sensor has other outputs.
  d.Liste(S().Liste124, "< 50 mm");
  d.Art("Optisch (Hell/Dunkel)");
  EXPECT_EQ(S().Liste123.Gezeigt(), "Eingang System");
  EXPECT_EQ(S().Liste124.Gezeigt(), "< 50 mm");
  d.Art("Entfernung messen");
  EXPECT_EQ(S().Liste123.Gezeigt(), "Analoger Eingang SPS");
  EXPECT_EQ(S().Liste124.Gezeigt(), "< 50 mm");
  // Weighing has its own list of 8 weight ranges. A distance can't be carried over, so the first
  // range is shown.
  d.Art("Wiegen");
  EXPECT_EQ(S().Liste124.Eintraege.front(), "< 1 kg");
  EXPECT_EQ(S().Liste124.Gezeigt(), "< 1 kg");
  EXPECT_EQ(S().Liste124.Eintraege.size(), 8u);
  EXPECT_FALSE(S().SchaltSichtbar);
  // The touch sensor brings up the switching fields with a travel of 0.00 along a straight line,
  // and the ranges are distances again.
  d.Art("Berührung (Taster)");
  EXPECT_TRUE(S().SchaltSichtbar);
  EXPECT_EQ(S().Schaltweg, "0.00");
  EXPECT_TRUE(S().Transl);
  EXPECT_EQ(S().Liste124.Eintraege.back(), "unendlich");
  EXPECT_EQ(S().Liste124.Eintraege[7], "< 500 mm");
}

// A proposal is made of the element's name and a suffix for the category. Sources and sinks get
// the suffix of translations.
TEST_F(EigenschaftsseiteTest, VorgeschlageneTexteFuerEineNeueEigenschaft) {
  struct Fall {
    Elementverweis element;
    int kategorie;
    const char* art;
    const char* bezeichnung;
    const char* kommentar;
  } faelle[] = {
      {Quader, KategorieTranslation, "positive X-Richtung", "Quader (Transl.)", "Quader ->  (Transl.)"},
      {Quader, KategorieRotation, "im UZS um Y-Achse", "Quader (Rot.)", "Quader ->  (Rot.)"},
      {Werkstueck, KategorieAktor, "Leuchten", "Werkstück (Aktor)", "Werkstück ->  (Aktor)"},
      {Greifer, KategorieSensor, "Wiegen", "Greifer (Sensor)", "Greifer ->  (Sensor)"},
      {Greifer, KategorieQuelleSenke, "Senke", "Greifer (Transl.)", "Greifer ->  (Transl.)"},
  };
  for (const Fall& f : faelle) {
    d.Oeffne(f.element);
    d.Neu(f.kategorie, f.art);
    EXPECT_EQ(S().Bezeichnung, f.bezeichnung);
    EXPECT_EQ(S().BMK, "unbel.");
    EXPECT_EQ(S().Kommentar, f.kommentar);
  }
  // A typed label stays.
  S().Bezeichnung = "Eigener Name";
  // Continues with the last case of the loop, the component on the source and sink page, where
  // this kind is on offer. The new kind must not replace a label the user has typed.
  d.Art("Quelle");
  EXPECT_EQ(S().Bezeichnung, "Eigener Name");
}

TEST_F(EigenschaftsseiteTest, GespeicherteWerteWerdenGezeigt) {
  d.Oeffne(Quader);
  d.Neu(KategorieSensor, "Wiegen");
  d.Liste(S().Liste124, "< 200 kg");
  d.Liste(S().Liste123, "Invertierter analoger Eingang System");
  ASSERT_EQ(d.Uebernehme(), Uebernahme::Gespeichert);
  d.Neu(KategorieSensor, "Kapazitiv (Näherung)");
  d.Liste(S().Liste124, "unendlich");
  ASSERT_EQ(d.Uebernehme(), Uebernahme::Gespeichert);
  d.Neu(KategorieTranslation, "negative Z-Richtung");
  // The limit is typed as text, not picked from the list. It comes back with two decimals, as
  // "-30.00".
  S().Liste125.Text = "-30";
  S().Geschw = 4;
  S().Takten = true;
  ASSERT_EQ(d.Uebernehme(), Uebernahme::Gespeichert);

  // A fresh dialog shows the stored values.
  d.Oeffne(Quader);
  // The translation was applied last, but the dialog opens on the page of the property stored
  // first, the weighing sensor.
  EXPECT_EQ(S().Kategorie, KategorieSensor);  // the first property's page
  EXPECT_EQ(S().Kategorieauswahl, KategorieSensor);
  EXPECT_EQ(S().Art.Gezeigt(), "Wiegen");
  EXPECT_EQ(S().Liste124.Gezeigt(), "< 200 kg");  // the weight range, not the first one
  EXPECT_EQ(S().Liste123.Gezeigt(), "Invertierter analoger Eingang System");
  d.dlg.OnItemchangedListe(1);
  EXPECT_EQ(S().Art.Gezeigt(), "Kapazitiv (Näherung)");
  EXPECT_EQ(S().Liste124.Gezeigt(), "unendlich");
  // The kind list offers a property its own kind and what its neighbours leave.
  EXPECT_EQ(std::count(S().Art.Eintraege.begin(), S().Art.Eintraege.end(), "Wiegen"), 0);
  d.dlg.OnSelchangeKategorie(KategorieTranslation);
  EXPECT_EQ(S().Art.Gezeigt(), "negative Z-Richtung");
  EXPECT_EQ(S().Liste125.Gezeigt(), "-30.00");
  EXPECT_EQ(S().Liste126.Gezeigt(), "keins");
  // The speed is kept in steps of ten percent: 4 shows as 40.00 % and the default of 10 as 100.00
  // %.
  EXPECT_EQ(S().Geschw, 4);
  EXPECT_EQ(S().Geschwtext, "40.00 %");
  EXPECT_TRUE(S().Takten);
  EXPECT_EQ(S().Zeilen[0][6], "-30.00");
  EXPECT_EQ(S().Zeilen[0][8], "40.00 %");
}

TEST_F(EigenschaftsseiteTest, LeereZeileLeertDieFelder) {
  d.Oeffne(Quader);
  d.Neu(KategorieTranslation, "positive X-Richtung");
  ASSERT_EQ(d.Uebernehme(), Uebernahme::Gespeichert);
  d.dlg.OnItemchangedListe(0);
  EXPECT_EQ(S().Bezeichnung, "Quader (Transl.)");
  // Row 1 is the empty one after the single stored property. Its kind list no longer offers the
  // direction used in row 0.
  d.dlg.OnItemchangedListe(1);
  // The new row proposes again; the lists start at their first entries.
  EXPECT_EQ(S().Bezeichnung, "Quader (Transl.)");
  EXPECT_EQ(S().Liste125.Gezeigt(), "keins");
  EXPECT_EQ(S().Geschw, 10);
  EXPECT_EQ(S().Geschwtext, "100.00 %");
  EXPECT_EQ(std::count(S().Art.Eintraege.begin(), S().Art.Eintraege.end(), "positive X-Richtung"), 0);
}

TEST_F(EigenschaftsseiteTest, SeiteJeKategorie) {
  d.Oeffne(Quader);
  struct Fall {
    int kategorie;
    std::vector<std::string> titel;
    // These flags say whether a control exists on the page at all. Whether it is enabled is a
    // separate state.
    bool l124, l125, l126, takten, geschw;
  } faelle[] = {
      {0, {"Bewegungsrichtung", "Auslösen durch", "Rückstellung durch", "Begrenzungsintervall"}, 1, 1, 1, 1, 1},
      {1, {"Bewegungsrichtung", "Auslösen durch", "Rückstellung durch", "Begrenzungsintervall"}, 1, 1, 1, 1, 1},
      {2, {"Aktor-Eigenschaft", "Auslösen durch", "Rückstellung durch", "Reichweite Auslösung"}, 1, 1, 0, 0, 0},
      {3, {"Sensor-Eigenschaft", "Signalausgabe", "Reichweite", ""}, 1, 0, 0, 0, 0},
      {4, {"Quelle / Senke", "Verbunden mit", "", ""}, 0, 0, 0, 0, 0},
  };
  for (const Fall& f : faelle) {
    d.dlg.OnSelchangeKategorie(f.kategorie);
    // An empty title marks a row the category doesn't use, such as the last two rows for sources
    // and sinks.
    for (int r = 0; r < 4; ++r) EXPECT_EQ(S().Zeilentitel[r], f.titel[r]) << f.kategorie << " " << r;
    EXPECT_TRUE(S().Liste123.Vorhanden);
    EXPECT_EQ(S().Liste124.Vorhanden, f.l124);
    EXPECT_EQ(S().Liste125.Vorhanden, f.l125);
    EXPECT_EQ(S().Liste126.Vorhanden, f.l126);
    EXPECT_EQ(S().TaktenVorhanden, f.takten);
    EXPECT_EQ(S().GeschwSichtbar, f.geschw);
    EXPECT_EQ(S().Spalten.size(), Listenspalten(f.kategorie).size());
  }
}

}  // namespace

namespace {

TEST(Seitenmasse, SkalierungNachBildpunktenJeZoll) {
  const Seitenmasse eins = BerechneSeitenmasse(96.0, 96.0f);
  EXPECT_EQ(eins.H, 1.0);
  EXPECT_EQ(eins.TitelLinks, 278);
  // At scale 1 the lists start at 338 and follow each other every 24 pixels, so the fourth one is
  // at 338 + 72 = 410.
  EXPECT_EQ(eins.ListenOben(3), 338 + 3 * 24);
  EXPECT_EQ(eins.Aufklapptiefe, 160);
  // s = 1.5: h = 1.58, v = 1.48, truncated.
  const Seitenmasse m = BerechneSeitenmasse(144.0, 96.0f);
  EXPECT_DOUBLE_EQ(m.H, 1.58);
  EXPECT_DOUBLE_EQ(m.V, 1.48);
  EXPECT_EQ(m.TitelLinks, 439);   // 278 * 1.58 = 439.24
  EXPECT_EQ(m.ZeileOben, 506);    // 342 * 1.48 = 506.16
  EXPECT_EQ(m.TitelBreite, 178);  // 113 * 1.58 = 178.54
  EXPECT_EQ(m.TitelHoehe, 19);    // 13 * 1.48 = 19.24
  // The template value is 398, and 398 * 1.58 = 628.84 is cut to 628. Rounding would give 629.
  EXPECT_EQ(m.DoppelpunktLinks, 628);
  EXPECT_EQ(m.ListeLinks, 652);   // 413 * 1.58 = 652.54
  EXPECT_EQ(m.ListeOben, 500);    // 338 * 1.48 = 500.24
  EXPECT_EQ(m.ListeBreite, 417);  // 264 * 1.58 = 417.12
  EXPECT_EQ(m.Zeilenhoehe, 29);   // 20 * 1.48 = 29.6
  EXPECT_EQ(m.ListenOben(1), 500 + 33);
  // No usable setting counts as s = 1.
  EXPECT_EQ(BerechneSeitenmasse(144.0, 0.0f).TitelLinks, 278);
  EXPECT_EQ(BerechneSeitenmasse(144.0, -5.0f).ListeBreite, 264);
}

TEST(Seitenmasse, RowsGrowToTheWidestCaptionAndTheFontsLineHeight) {
  const Seitenmasse vorlage = BerechneSeitenmasse(96.0, 96.0f);
  struct Fall {
    int breitester, zeile;
    int titelBreite, doppelpunkt, listeLinks, listeBreite, titelHoehe;
  };
  const Fall faelle[] = {
      {100, 12, 113, 398, 413, 264, 13},  // fits: the template stays
      {113, 13, 113, 398, 413, 264, 13},  // exactly the template
      {121, 15, 121, 406, 421, 256, 15},  // 8 pixels wider, 2 higher
      {900, 13, 245, 530, 545, 132, 13},  // never more than half the lists' width
  };
  // The extra width is taken from the lists. A caption of 121 is 8 wider than 113, so the colon
  // and the lists move right by 8 and the lists shrink to 256. The limit is half of 264: for 900
  // the title gets 113 + 132 = 245 and the lists keep 132.
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.breitester);
    const Seitenmasse m = ZeilenFuerSchrift(vorlage, f.breitester, f.zeile);
    EXPECT_EQ(m.TitelBreite, f.titelBreite);
    EXPECT_EQ(m.DoppelpunktLinks, f.doppelpunkt);
    EXPECT_EQ(m.ListeLinks, f.listeLinks);
    EXPECT_EQ(m.ListeBreite, f.listeBreite);
    // The right edge stays at 413 + 264 = 677, so wider captions don't push the lists out of the
    // page.
    EXPECT_EQ(m.ListeLinks + m.ListeBreite, vorlage.ListeLinks + vorlage.ListeBreite);
    EXPECT_EQ(m.TitelHoehe, f.titelHoehe);
    EXPECT_EQ(m.DoppelpunktHoehe, f.titelHoehe);
    EXPECT_EQ(m.TitelLinks, vorlage.TitelLinks);
    // A higher font line makes the title and colon taller but leaves the vertical places of the
    // lists alone.
    EXPECT_EQ(m.ListenOben(3), vorlage.ListenOben(3));
  }
}

}  // namespace
