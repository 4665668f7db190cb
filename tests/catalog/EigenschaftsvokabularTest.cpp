/*
 * Checks the vocabulary functions of the property catalog directly, without a dialog. Fixed tables
 * tie stored numbers to display texts in both directions, and further cases cover which kinds and
 * signals are offered, how partner references are packed, how an RFID range is read from a comment
 * and which cells a property shows in the list. Most functions work on their arguments alone. The
 * tests on partners and guiding bodies need a project, so they reset and build the global stations
 * first and reset them again at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EigenschaftenSupport.h"
#include "catalog/Eigenschaftsvokabular.h"
#include "model/Globals.h"

namespace {

using namespace eigenschaftstest;

// Texte and Werte keep the order of the vocabulary, so comparing whole vectors checks content,
// order and number of entries at once.
std::vector<std::string> Texte(Vokabelliste l) {
  std::vector<std::string> r;
  for (const Vokabel* v : Vokabeln(l)) r.emplace_back(v->Text);
  return r;
}
std::vector<int> Werte(Vokabelliste l) {
  std::vector<int> r;
  for (const Vokabel* v : Vokabeln(l)) r.push_back(v->Wert);
  return r;
}

// werte and texte run in parallel: entry i of one belongs to entry i of the other, and both need
// the same length because the test indexes them together.
struct Liste {
  Vokabelliste liste;
  std::vector<int> werte;
  std::vector<std::string> texte;
};

TEST(Eigenschaftsvokabular, JedeListeInIhrerReihenfolge) {
  // Kinds are single bits, so several can be combined in one mask of used kinds. The nine axis
  // kinds end at 1 << 8 = 256, the fourteen actuator and sensor kinds at 1 << 13 = 8192.
  const std::vector<int> bits9 = {1, 2, 4, 8, 16, 32, 64, 128, 256};
  const std::vector<int> bits14 = {1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096, 8192};
  // These numbers are what properties store, so neither they nor their texts may shift. Place and
  // value are not the same thing: in the range list, value 9 stands eighth and value 8, the
  // unlimited range, comes last.
  const Liste listen[] = {
      {Vokabelliste::Kategorie,
       {0, 1, 2, 3, 4},
       {"Translatorische Eigenschaften", "Rotatorische Eigenschaften", "Aktorische Eigenschaften",
        "Sensorische Eigenschaften", "Quellen und Senken"}},
      {Vokabelliste::ArtenTranslation,
       bits9,
       {"positive X-Richtung", "negative X-Richtung", "positive Y-Richtung", "negative Y-Richtung",
        "positive Z-Richtung", "negative Z-Richtung", "Servo in X-Richtung", "Servo in Y-Richtung",
        "Servo in Z-Richtung"}},
      {Vokabelliste::ArtenRotation,
       bits9,
       {"im UZS um X-Achse", "gegen UZS um X-Achse", "im UZS um Y-Achse", "gegen UZS um Y-Achse", "im UZS um Z-Achse",
        "gegen UZS um Z-Achse", "Servo um X-Achse", "Servo um Y-Achse", "Servo um Z-Achse"}},
      {Vokabelliste::ArtenAktor,
       bits14,
       {"Spannung führen 24 V", "Leuchten", "Infrarotlicht senden", "Magnetfeld senden", "Führen in +X mit 0° Fall",
        "Führen in -X mit 0° Fall", "Saugen / Haften", "Führen anhalten", "Führen in +X mit 90° Fall",
        "Leuchten (Dimmer)", "Führen in -X mit 90° Fall", "RFID schreiben", "RFID Medium", "RFID lesen"}},
      {Vokabelliste::ArtenSensor,
       bits14,
       {"Spannung 24 V", "Entfernung messen", "Berührung (Taster)", "Induktiv (Digital)", "Kapazitiv (Näherung)",
        "Optisch (Hell/Dunkel)", "Infrarotlicht empfangen", "Magnetfeld (Reed Kontakt)", "Berührung (Schalter)",
        "Wiegen", "Induktiv (Analog)", "Inkrem. Weggeber linear", "Inkrem. Weggeber rotat.", "Helligkeit messen"}},
      {Vokabelliste::ArtenQuelleSenke, {1, 2}, {"Quelle", "Senke"}},
      {Vokabelliste::ArtenSonstige, {1}, {"Invertierung"}},
      {Vokabelliste::Ausloesung,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13},
       {"Ausgang SPS", "Invertierter Ausgang SPS", "Spannung", "Infrarotlicht", "Magnetfeld", "Permanent",
        "Kapazitiv (Näherung)", "Induktiv (Metall)", "Optisch (Hell/Dunkel)", "Ausgang System",
        "Invertierter Ausgang System", "Analoger Ausgang SPS", "Analoger Ausgang System"}},
      {Vokabelliste::Signalausgabe,
       {1, 2, 3, 4, 5, 6, 7, 8},
       {"Eingang SPS", "Invertierter Eingang SPS", "Analoger Eingang SPS", "Eingang System",
        "Invertierter Eingang System", "Analoger Eingang System", "Invertierter analoger Eingang SPS",
        "Invertierter analoger Eingang System"}},
      {Vokabelliste::Rueckstellung, {1, 2}, {"deaktiviert", "Rücknahme der Auslösung"}},
      {Vokabelliste::Reichweite,
       {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 8},
       {"0 mm (direkte Berührung)", "< 5 mm", "< 10 mm", "< 20 mm", "< 50 mm", "< 100 mm", "< 200 mm", "< 500 mm",
        "< 1000 mm", "< 2000 mm", "unendlich"}},
      {Vokabelliste::Gewicht,
       {1, 2, 3, 4, 5, 6, 7, 8},
       {"< 1 kg", "< 5 kg", "< 10 kg", "< 20 kg", "< 50 kg", "< 100 kg", "< 200 kg", "< 500 kg"}},
  };
  for (const Liste& l : listen) {
    EXPECT_EQ(Werte(l.liste), l.werte);
    EXPECT_EQ(Texte(l.liste), l.texte);
    // Both ways, text for value and value for text.
    for (std::size_t i = 0; i < l.werte.size(); ++i) {
      EXPECT_EQ(VokabelText(l.liste, l.werte[i]), l.texte[i]);
      // The fallback -99 is not a value of any list here, so a text that is not found cannot pass
      // as a hit.
      EXPECT_EQ(VokabelWert(l.liste, l.texte[i], -99), l.werte[i]);
    }
  }
  // Exact comparison: a near text is no text.
  EXPECT_EQ(VokabelWert(Vokabelliste::Ausloesung, "ausgang SPS", -1), -1);
  // Trailing blanks are not trimmed before the comparison.
  EXPECT_EQ(VokabelWert(Vokabelliste::Ausloesung, "Ausgang SPS ", -1), -1);
  EXPECT_EQ(VokabelText(Vokabelliste::Ausloesung, 0), "");
}

// Range and weight entries carry a number besides index and text. A sensor stores the index, so
// the index has to lead to both.
TEST(Eigenschaftsvokabular, BereicheUndIhreWerte) {
  // The index does not grow with the distance: 8 is the unlimited range with 20000, while 9 to 11
  // continue after 200 with 500, 1000 and 2000.
  const std::pair<int, float> mm[] = {{1, 0},   {2, 5},     {3, 10},  {4, 20},    {5, 50},   {6, 100},
                                      {7, 200}, {8, 20000}, {9, 500}, {10, 1000}, {11, 2000}};
  for (auto [index, wert] : mm) EXPECT_EQ(SucheVokabel(Vokabelliste::Reichweite, index)->Zahl, wert) << index;
  EXPECT_EQ(Reichweitentext(8), "unendlich");
  EXPECT_EQ(Reichweitentext(9), "< 500 mm");
  const std::pair<int, float> kg[] = {{1, 1}, {2, 5}, {3, 10}, {4, 20}, {5, 50}, {6, 100}, {7, 200}, {8, 500}};
  for (auto [index, wert] : kg) EXPECT_EQ(SucheVokabel(Vokabelliste::Gewicht, index)->Zahl, wert) << index;
  EXPECT_EQ(Gewichtstext(1), "< 1 kg");
  EXPECT_EQ(Gewichtstext(8), "< 500 kg");
  // The actuator's trigger range: only the value is stored.
  EXPECT_EQ(Ausloesebereichstexte().back(), "unendlich");
  EXPECT_EQ(Ausloesebereichswert("< 500 mm"), 500.0f);
  EXPECT_EQ(Ausloesebereichswert("unendlich"), Unendlich);
  // An unknown text is not refused but counts as the unlimited range.
  EXPECT_EQ(Ausloesebereichswert("irgendwas"), Unendlich);
  // The way back goes from the stored number to the text, so 20000 has to be recognised as the
  // unlimited entry.
  EXPECT_EQ(Ausloesebereichstext(20000.0f), "unendlich");
  EXPECT_EQ(Ausloesebereichstext(0.0f), "0 mm (direkte Berührung)");
}

TEST(Eigenschaftsvokabular, KategorieZeilenUndSuffixe) {
  const char* zeilen[] = {"Bewegungsrichtung",  "Bewegungsrichtung", "Aktor-Eigenschaft",
                          "Sensor-Eigenschaft", "Quelle / Senke",    "Sonstige"};
  const char* suffixe[] = {" (Transl.)", " (Rot.)", " (Aktor)", " (Sensor)", " (Transl.)", " (Sonst.)"};
  // Runs one step beyond the category list: category 5 has a row title and a suffix although its
  // category text is empty.
  for (int k = 0; k <= 5; ++k) {
    EXPECT_EQ(Artzeilentitel(k), zeilen[k]);
    EXPECT_EQ(Kategoriesuffix(k), suffixe[k]);
  }
  EXPECT_EQ(Kategorietext(5), "");  // never offered in the category list
  EXPECT_EQ(Artzeilentitel(6), "");
}

// wert is the trigger of an axis or actuator and the signal output of a sensor. sps is the
// expected answer.
struct SPSFall {
  int kategorie, wert;
  bool sps;
};

TEST(Eigenschaftsvokabular, SPSSeitigNachKategorieUndWert) {
  std::vector<SPSFall> faelle;
  // Values 1, 2 and 12 are the digital, inverted and analog PLC outputs. The system outputs 10, 11
  // and 13 do not count, and neither does 0, which has no entry.
  for (int k = 0; k <= 2; ++k)
    for (int w = 0; w <= 13; ++w) faelle.push_back({k, w, w == 1 || w == 2 || w == 12});
  // Value 7, the inverted analog PLC input, is not counted despite its text. This agrees with the
  // apply test, where changing from output 3 to 7 drops key and wire.
  for (int w = 0; w <= 8; ++w) faelle.push_back({3, w, w == 1 || w == 2 || w == 3});  // output 7 is not
  for (int k = 4; k <= 5; ++k) faelle.push_back({k, 1, false});
  for (const SPSFall& f : faelle) {
    Eigenschaft e;
    e.Kategorie = static_cast<std::int16_t>(f.kategorie);
    // Sensor cases set the value here too, so for category 3 IstSPSSignal has to judge a value
    // written through this field.
    e.Ausloesung = static_cast<std::int16_t>(f.wert);
    EXPECT_EQ(IstSPSSignal(e), f.sps) << f.kategorie << " " << f.wert;
  }
}

// A partner reference packs the element index into the low 20 bits, the station index into the
// four bits from bit 20, and marks a component with bit 28. Station 1, element 0 is therefore
// 0x00100000, and component 0 of station 0 is 0x10000000.
TEST(Eigenschaftsvokabular, PartnerverweisPackenUndEntpacken) {
  ResetGlobals();
  BaueStationen();
  EXPECT_EQ(PackePartnerverweis(0, 3), 3);
  EXPECT_EQ(PackePartnerverweis(1, 0), 0x00100000);
  EXPECT_EQ(PackePartnerverweis(0, KomponentenVerweis(0)), 0x10000000);
  // The largest values that fit, station 15 and index 0xFFFFF, fill their fields without running
  // into each other.
  EXPECT_EQ(PackePartnerverweis(15, KomponentenVerweis(0xFFFFF)), 0x10F00000 | 0xFFFFF);
  EXPECT_EQ(PackePartnerverweis(-1, 0), -1);
  // Station 16 would need a fifth bit, so it gives -1 like a negative station or a missing
  // element.
  EXPECT_EQ(PackePartnerverweis(16, 0), -1);
  EXPECT_EQ(PackePartnerverweis(0, KeinVerweis), -1);

  // Both start at 9, which is no expected result, so a value that was not written would show.
  int s = 9;
  Elementverweis e = 9;
  ASSERT_TRUE(EntpackePartnerverweis(0x10000000, s, e));
  EXPECT_EQ(s, 0);
  EXPECT_EQ(e, Greifer);
  ASSERT_TRUE(EntpackePartnerverweis(0x00100000, s, e));
  EXPECT_EQ(s, 1);
  EXPECT_EQ(e, 0);
  // Outside the project: a station not in use, an element not there, none.
  EXPECT_FALSE(EntpackePartnerverweis(0x00200000, s, e));
  // On failure the station is set to -1, so the result of the previous call does not remain in it.
  EXPECT_EQ(s, -1);
  // Station 1 exists but has a single body, so index 1 is outside. The next case asks for a
  // component there, and that list is checked separately.
  EXPECT_FALSE(EntpackePartnerverweis(0x00100001, s, e));
  EXPECT_FALSE(EntpackePartnerverweis(0x10100000, s, e));
  EXPECT_FALSE(EntpackePartnerverweis(-1, s, e));
  // The top bit makes this a negative number other than -1. The cast is needed because the literal
  // does not fit into a signed 32-bit value.
  EXPECT_FALSE(EntpackePartnerverweis(static_cast<std::int32_t>(0x8FF00000u), s, e));
  ResetGlobals();
}

TEST(Eigenschaftsvokabular, PartnerTextNenntStationUndBezeichnung) {
  ResetGlobals();
  BaueStationen();
  Eigenschaft senke;
  senke.Kategorie = KategorieQuelleSenke;
  senke.Art = ArtSenke;
  // The record holds its label in code page 1252, while PartnerText returns UTF-8, so the umlaut
  // has to survive both conversions.
  SetzeFeld(senke.Bezeichnung, text::Utf8ToCp1252("Rutsche Süd"));
  ASSERT_TRUE(FuegeEigenschaftHinzu(Stationstabelle[1].Koerperliste[0], senke));
  Eigenschaft quelle;
  quelle.Kategorie = KategorieQuelleSenke;
  quelle.Art = ArtQuelle;
  // Partnerverweis returns a reference into the property, so assigning to it sets the link.
  Partnerverweis(quelle) = PackePartnerverweis(1, 0);
  EXPECT_EQ(PartnerText(quelle), "S2: Rutsche Süd");
  Partnerverweis(quelle) = PackePartnerverweis(0, Quader);  // no source or sink there
  EXPECT_EQ(PartnerText(quelle), "S1: Error, not found");
  Partnerverweis(quelle) = 0x00500000;  // station 6 not in the project
  // The station number is taken from the reference itself, index 5 plus 1, so it can be named even
  // when the project has no such station.
  EXPECT_EQ(PartnerText(quelle), "S6: Error, not found");
  EXPECT_EQ(Listenzellen(quelle)[4], "S6: Error, not found");
  // No partner is a normal state with its own text, unlike a reference that leads nowhere.
  Partnerverweis(quelle) = KeinVerweis;
  EXPECT_EQ(Listenzellen(quelle)[4], "- nicht verbunden -");
  ResetGlobals();
}

// A body can guide others if its shape fits and it is bound. For a body inside a component the
// topmost owner decides, so freeing that one component changes the answer for both jaws.
TEST(Eigenschaftsvokabular, FuehrungsartenNurFuerFuehrungskoerper) {
  ResetGlobals();
  BaueStationen();
  EXPECT_TRUE(IstFuehrungskoerper(0, Quader));
  EXPECT_TRUE(IstFuehrungskoerper(0, BackeLinks));   // cylinder, owner bound
  EXPECT_TRUE(IstFuehrungskoerper(0, BackeRechts));  // "Quader", owner bound ...
  Stationstabelle[0].Komponentenliste[0].Flags = FlagFrei;
  EXPECT_FALSE(IstFuehrungskoerper(0, BackeLinks));  // ... until the topmost owner is free
  EXPECT_FALSE(IstFuehrungskoerper(0, BackeRechts));
  EXPECT_FALSE(IstFuehrungskoerper(0, Werkstueck));  // other shape
  EXPECT_FALSE(IstFuehrungskoerper(0, Greifer));     // never a component
  Stationstabelle[0].Koerperliste[0].Form = 1;       // family 0 variant 1
  EXPECT_FALSE(IstFuehrungskoerper(0, Quader));
  // An owner loop from a damaged file ends.
  Stationstabelle[0].Komponentenliste[0].Mutter = Greifer;
  // Component 0 is now its own owner, so a climb to the topmost owner that did not limit its steps
  // would never return.
  EXPECT_FALSE(IstFuehrungskoerper(0, BackeLinks));
  ResetGlobals();
}

// benutzt is the bit mask of kinds the element already has, and arten is the list expected to be
// left in the offer.
struct AngebotFall {
  std::uint32_t benutzt;
  bool fuehrung;
  std::vector<int> arten;
};

// The guiding kinds form two pairs, 0x0010 with 0x0100 for +X and 0x0020 with 0x0400 for -X, and
// using one also removes the other. Mask 0x0022 thus takes out 2 and 32 as used and 1024 as the
// partner of 32. Without a guiding body all four are missing.
TEST(Eigenschaftsvokabular, AktorartenMitDenAusschliessendenPaaren) {
  const std::vector<int> alle = {1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096, 8192};
  const AngebotFall faelle[] = {
      {0, true, alle},
      {0, false, {1, 2, 4, 8, 64, 128, 512, 2048, 4096, 8192}},
      {0x0010, true, {1, 2, 4, 8, 32, 64, 128, 512, 1024, 2048, 4096, 8192}},  // +X 0° takes +X 90° too
      {0x0100, true, {1, 2, 4, 8, 32, 64, 128, 512, 1024, 2048, 4096, 8192}},  // and the other way round
      {0x0400, true, {1, 2, 4, 8, 16, 64, 128, 256, 512, 2048, 4096, 8192}},   // -X 90° takes -X 0°
      {0x0022, true, {1, 4, 8, 16, 64, 128, 256, 512, 2048, 4096, 8192}},      // used kinds go
  };
  for (const AngebotFall& f : faelle) {
    Artenangebot a;
    a.Benutzt = f.benutzt;
    a.Fuehrungskoerper = f.fuehrung;
    EXPECT_EQ(AngeboteneArten(KategorieAktor, a), f.arten) << f.benutzt;
  }
  Artenangebot a;
  a.Benutzt = 0x0005;
  // Used axis kinds 1 and 4 disappear from the offer, and no pairs apply here.
  EXPECT_EQ(AngeboteneArten(KategorieTranslation, a), (std::vector<int>{2, 8, 16, 32, 64, 128, 256}));
  // Bit 1 is set in the mask, yet the source is still offered: this category ignores used kinds,
  // and a second source is refused at apply instead.
  EXPECT_EQ(AngeboteneArten(KategorieQuelleSenke, a), (std::vector<int>{1, 2}));
  EXPECT_EQ(AngeboteneArten(KategorieSonstige, a), (std::vector<int>{1}));
}

// The second argument counts the free bits from 0, and the result is the bit's position in the
// full mask. In 0b1011 bits 2, 4 and 5 are the first free ones, so count 0 gives 2 and count 1
// gives 4.
TEST(Eigenschaftsvokabular, ArtBitZaehltDieFreienArten) {
  EXPECT_EQ(ErmittleArtBit(0, 0), 0);
  EXPECT_EQ(ErmittleArtBit(0, 5), 5);
  EXPECT_EQ(ErmittleArtBit(0b1, 0), 1);
  EXPECT_EQ(ErmittleArtBit(0b101, 1), 3);
  EXPECT_EQ(ErmittleArtBit(0b1011, 0), 2);
  EXPECT_EQ(ErmittleArtBit(0b1011, 1), 4);
  EXPECT_EQ(ErmittleArtBit(0x00FF, 0), 8);
}

// The offer depends on the kind: axes get all 13 triggers, the light none of the analog ones, and
// the dimmer just output 1 and the two analog outputs.
TEST(Eigenschaftsvokabular, AusloesungenUndAusgabenJeArt) {
  EXPECT_EQ(AngeboteneAusloesungen(KategorieTranslation, 1).size(), 13u);
  EXPECT_EQ(AngeboteneAusloesungen(KategorieAktor, ArtDimmer), (std::vector<int>{1, 12, 13}));
  // The default need not be the first entry offered: the dimmer starts with the analog PLC output
  // 12.
  EXPECT_EQ(StandardAusloesung(KategorieAktor, ArtDimmer), 12);
  EXPECT_EQ(AngeboteneAusloesungen(KategorieAktor, ArtFuehrenMinusX90),
            (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  EXPECT_EQ(AngeboteneAusloesungen(KategorieAktor, ArtLeuchten), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  EXPECT_EQ(StandardAusloesung(KategorieAktor, ArtLeuchten), 1);
  // Measuring kinds such as weighing and distance offer analog outputs only, the push button
  // digital ones only.
  EXPECT_EQ(AngeboteneSignalausgaben(ArtWiegen), (std::vector<int>{3, 6, 7, 8}));
  EXPECT_EQ(AngeboteneSignalausgaben(0x0002), (std::vector<int>{3, 6, 7, 8}));
  EXPECT_EQ(AngeboteneSignalausgaben(ArtTaster), (std::vector<int>{1, 2, 4, 5}));
}

// Start and length are wide enough to hold negative input. A pair of -1 and -1 marks input too
// large to hold, where only gueltig is compared.
struct RFIDFall {
  const char* kommentar;
  long long start, laenge;
  bool gueltig;
};

TEST(Eigenschaftsvokabular, RFIDBereichAusDemKommentar) {
  // A range is valid if neither part is negative and start plus length does not exceed 4096: 4000
  // + 96 just fits, 4000 + 97 does not. A third number after a second colon is ignored.
  const RFIDFall faelle[] = {
      {"1024:16", 1024, 16, true},
      {"16", 0, 16, true},  // no colon: the whole text is the length
      {"4000:200", 4000, 200, false},
      {"4000:96", 4000, 96, true},  // ends exactly at 4096
      {"4000:97", 4000, 97, false},
      {"-1:10", -1, 10, false},
      {"10:-5", 10, -5, false},  // a negative length is invalid too
      {"abc", 0, 0, true},       // text without digits reads as 0
      {":", 0, 0, true},
      {"99999999999999999999:1", -1, -1, false},  // no overflow
      {"1:99999999999999999999", -1, -1, false},
      {"12:34:56", 12, 34, true},
  };
  for (const RFIDFall& f : faelle) {
    const RFIDBereich b = LeseRFIDBereich(f.kommentar);
    EXPECT_EQ(b.Gueltig, f.gueltig) << f.kommentar;
    // Both must be -1 to skip, so the case -1:10 is still compared in full.
    if (f.start == -1 && f.laenge == -1) continue;  // too large to hold: only refused
    EXPECT_EQ(b.Start, f.start) << f.kommentar;
    EXPECT_EQ(b.Laenge, f.laenge) << f.kommentar;
  }
}

// The number and meaning of the cells depend on the category, so the same field can appear as
// different text: Rueckstellung is a reset mode for axes and actuators, but a weight or range
// index for sensors.
TEST(Eigenschaftsvokabular, ZellenJeKategorie) {
  Eigenschaft achse;
  achse.Kategorie = KategorieTranslation;
  achse.Art = 0x0002;
  SetzeFeld(achse.BMK, "A1");
  SetzeFeld(achse.Bezeichnung, "Hub");
  SetzeFeld(achse.Kommentar, "Hub -> ");
  achse.Ausloesung = 12;
  achse.Rueckstellung = 1;
  achse.NegGrenzeGesetzt = 1;
  achse.NegGrenze = -12.5f;
  achse.PosGrenzeGesetzt = 0;
  achse.PosGrenze = 99.0f;
  achse.Geschwindigkeit = 0.7f;
  // The positive limit holds 99 but is marked as not set, so the flag wins and the cell reads
  // keins. The speed 0.7 is shown as a percentage.
  EXPECT_EQ(Listenzellen(achse),
            (std::vector<std::string>{"A1", "Hub", "Hub -> ", "negative X-Richtung", "Analoger Ausgang SPS",
                                      "deaktiviert", "-12.50", "keins", "70.00 %"}));
  achse.Rueckstellung = 0;
  EXPECT_EQ(Listenzellen(achse)[5], "");

  Eigenschaft aktor;
  aktor.Kategorie = KategorieAktor;
  aktor.Art = ArtDimmer;
  aktor.Ausloesung = 13;
  aktor.Rueckstellung = 2;
  aktor.NegGrenze = Unendlich;
  EXPECT_EQ(Listenzellen(aktor)[3], "Leuchten (Dimmer)");
  EXPECT_EQ(Listenzellen(aktor)[5], "Rücknahme der Auslösung");
  // The stored number decides the text: the unlimited value gets its word, while 50 is printed as
  // a plain number and not as the entry < 50 mm.
  EXPECT_EQ(Listenzellen(aktor)[6], "unendlich");
  aktor.NegGrenze = 50.0f;
  EXPECT_EQ(Listenzellen(aktor)[6], "50.00");

  Eigenschaft sensor;
  sensor.Kategorie = KategorieSensor;
  sensor.Art = ArtWiegen;
  sensor.Signalausgabe = 7;
  sensor.Rueckstellung = 3;
  EXPECT_EQ(Listenzellen(sensor)[4], "Invertierter analoger Eingang SPS");
  // Index 3 is looked up in the weight list because the kind is weighing. After the change of kind
  // below, index 8 comes from the range list.
  EXPECT_EQ(Listenzellen(sensor)[5], "< 10 kg");
  sensor.Art = 0x0010;
  sensor.Rueckstellung = 8;
  EXPECT_EQ(Listenzellen(sensor)[5], "unendlich");
  EXPECT_EQ(Listenzellen(sensor).size(), 6u);

  Eigenschaft sonst;
  sonst.Kategorie = KategorieSonstige;
  sonst.Art = ArtInvertierung;
  // This category fills no text cells and ends after the kind, giving four cells.
  EXPECT_EQ(Listenzellen(sonst), (std::vector<std::string>{"", "", "", "Invertierung"}));
  sonst.Art = 0;
  EXPECT_EQ(Listenzellen(sonst)[3], "");

  EXPECT_EQ(Geschwindigkeitstext(0), "0.00 %");
  // The argument is the speed step from 0 to 10, not the stored fraction, so step 10 is full
  // speed.
  EXPECT_EQ(Geschwindigkeitstext(10), "100.00 %");
  // Has to match the nine cells an axis delivers above, or texts would land under the wrong
  // heading.
  EXPECT_EQ(Listenspalten(0).size(), 9u);
  EXPECT_EQ(Listenspalten(2).back().Titel, "Reichweite");
  EXPECT_EQ(Listenspalten(4)[3].Breite, 90);
  EXPECT_EQ(Listenspalten(5).back().Titel, "Eigenschaft");
}

}  // namespace
