/*
 * Compares the global tables for materials, parts, special blocks, editors and interface types
 * with expected values written out here, relying on the inherited fixture to have filled them
 * before a test body runs. The larger tests loop over a local array of expected rows, take the
 * table index from the row and name the row with SCOPED_TRACE, so a failure shows which entry
 * broke. Positions are checked as well as contents, so inserting or reordering table entries means
 * changing the rows here too. Label splitting, form words and mode texts are checked through their
 * functions, without reading the tables.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ModellFixture.h"

namespace {

using Vokabular = ModellTest;

// One expected material. The colour is given as three separate channels from 0 to 255, while the
// table stores a single packed word that the test takes apart.
struct MaterialFall {
  int index;
  const char* name;
  int r, g, b;
};

TEST_F(Vokabular, MaterialtabelleHaeltSechsOpakeMaterialienInIhrerReihenfolge) {
  const MaterialFall faelle[] = {
      {0, "Stahl", 255, 255, 255}, {1, "Aluminium", 192, 192, 192}, {2, "Messing", 255, 128, 64},
      {3, "Kunststoff", 0, 0, 0},  {4, "Plexiglas", 128, 128, 128}, {5, "Holz", 112, 64, 22},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(Materialtabelle[f.index].Name, f.name);
    // The word is laid out as alpha, red, green, blue from the top byte down. Messing (255, 128,
    // 64) with alpha 255 is therefore 0xFFFF8040, and an alpha other than 255 would make the
    // material not opaque.
    const std::uint32_t farbe = Materialtabelle[f.index].Farbe;
    EXPECT_EQ(farbe >> 24, 255u);
    EXPECT_EQ((farbe >> 16) & 0xFF, static_cast<std::uint32_t>(f.r));
    EXPECT_EQ((farbe >> 8) & 0xFF, static_cast<std::uint32_t>(f.g));
    EXPECT_EQ(farbe & 0xFF, static_cast<std::uint32_t>(f.b));
  }
}

TEST_F(Vokabular, VorDemFuellenSindAlleTabellenLeer) {
  // Discards what the fixture filled in, so the checks below see the state before filling: zero
  // counts and empty names. Without this call they would find the finished tables.
  ResetGlobals();
  EXPECT_EQ(Materialtabelle[0].Name, "");
  EXPECT_EQ(Teiletabelle.Gruppenanzahl, 0);
  EXPECT_EQ(Teiletabelle.Teilname[0], "");
  EXPECT_EQ(Anwendungsdaten.Sonderbausteintabelle.Anzahl, 0);
  EXPECT_EQ(Anwendungsdaten.InterneEditoren.Anzahl, 0);
  EXPECT_EQ(Anwendungsdaten.Interfacetypanzahl, 0);
}

// One expected part group. The picture number is independent of the group number (group 1 has
// picture 8, group 2 has picture 6), so it has to move with its group when groups are reordered.
// The part count also marks where the group's unused slots begin.
struct GruppenFall {
  int gruppe;
  const char* name;
  int bild;
  int teile;
};

TEST_F(Vokabular, TeiletabelleHatFuenfGruppenMitBildUndTeilezahl) {
  const GruppenFall faelle[] = {
      {0, "Grundkörper", 0, 8},  {1, "Nutenprofile", 8, 9}, {2, "Hohlkörper", 6, 4},
      {3, "Grundprofile", 3, 4}, {4, "Stümpfe", 32, 2},
  };
  EXPECT_EQ(Teiletabelle.Gruppenanzahl, 5);
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(Teiletabelle.Gruppenname[f.gruppe], f.name);
    EXPECT_EQ(Teiletabelle.Gruppenbild[f.gruppe], f.bild);
    EXPECT_EQ(Teiletabelle.Teileanzahl[f.gruppe], f.teile);
    // Slots behind the group's count stay empty.
    for (int k = f.teile; k < TeileProGruppe; ++k) {
      EXPECT_EQ(Teiletabelle.Teilname[TeilIndex(f.gruppe, k)], "");
      // A leftover label count would matter even with an empty name, so both are checked. For
      // group 4 with its two parts this covers slots 2 up to TeileProGruppe - 1.
      EXPECT_EQ(Teiletabelle.Labelanzahl[TeilIndex(f.gruppe, k)], 0);
    }
  }
  // The start value 5 is the number of groups in use. A sixth group needs a new row above, a
  // higher expected count and a higher start here.
  for (int g = 5; g < MaxTeilegruppen; ++g) {
    EXPECT_EQ(Teiletabelle.Gruppenname[g], "");
    EXPECT_EQ(Teiletabelle.Teileanzahl[g], 0);
  }
}

// One expected part, addressed by group and by position within the group. The labels are a vector
// because their number varies between parts, from three for a Quader to seven for
// Zylinder/Zylinder.
struct TeilFall {
  int gruppe, teil;
  const char* name;
  std::vector<const char*> labels;
};

// The rows cover 8 + 9 + 4 + 4 + 2 = 27 parts, matching the part counts in the group test. Labels
// are compared raw, including the marker before the default value: "$" for a value that can be
// changed, "#" for a fixed one, as in "Breite :#30.00".
TEST_F(Vokabular, JedesTeilHatNameUndParameterlabelsInReihenfolge) {
  const std::vector<TeilFall> faelle = {
      {0, 0, "Quader", {"Länge (l) :$200.00", "Breite (b) :$100.00", "Höhe (h) :$100.00"}},
      {0,
       1,
       "Zylinder",
       {"Radius (r) :$100.00", "Höhe (h) :$100.00", "von Winkel (a) :$0.00", "bis Winkel (b) :$360.00"}},
      {0, 2, "Pyramide (n=4)", {"Grundkante (a) :$100.00", "Grundkante (b) :$100.00", "Höhe (h) :$200.00"}},
      {0,
       3,
       "Prisma (Dreieck)",
       {"Grundkante (g) :$200.00", "Höhe (h) :$100.00", "Winkel (a) :$60.00", "Länge (l) :$100.00"}},
      {0,
       4,
       "Prisma (Trapez)",
       {"Grundkante (g) :$200.00", "Höhe (h) :$100.00", "Winkel (a) :$60.00", "Winkel (b) :$60.00",
        "Länge (l) :$100.00"}},
      {0, 5, "Kegel", {"Radius (r) :$100.00", "Höhe (h) :$100.00", "von Winkel (a) :$0.00", "bis Winkel (b) :$360.00"}},
      {0,
       6,
       "Kugel",
       {"Radius (r) :$100.00", "von Winkel (a) :$0.00", "bis Winkel (b) :$360.00", "von Winkel (c) :$0.00",
        "bis Winkel (d) :$180.00"}},
      {0,
       7,
       "Torus",
       {"Radius (r) :$100.00", "Dicke (s) :$50.00", "von Winkel (a) :$0.00", "bis Winkel (b) :$360.00",
        "von Winkel (c) :$0.00", "bis Winkel (d) :$360.00"}},
      {1, 0, "Strebe 30 x 30 mm", {"Profillänge (l) :$500.00", "Breite :#30.00", "Höhe :#30.00"}},
      {1, 1, "Nutenplatte (Mitte) 100 mm", {"Länge (l) :$500.00", "Breite :#100.00", "Höhe :#30.00"}},
      {1, 2, "Nutenplatte (Rand) 100 mm", {"Länge (l) :$500.00", "Breite :#100.00", "Höhe :#30.00"}},
      {1, 3, "Strebe 20 x 20 mm", {"Profillänge (l) :$500.00", "Breite :#20.00", "Höhe :#20.00"}},
      {1, 4, "Strebe 20 x 40 mm", {"Profillänge (l) :$500.00", "Breite :#20.00", "Höhe :#40.00"}},
      {1, 5, "Strebe 30 x 60 mm", {"Profillänge (l) :$500.00", "Breite :#30.00", "Höhe :#60.00"}},
      {1, 6, "Nutenplatte 80 x 15 mm", {"Profillänge (l) :$500.00", "Breite :#15.00", "Höhe :#80.00"}},
      {1, 7, "Strebe 40 x 40 mm", {"Profillänge (l) :$500.00", "Breite :#40.00", "Höhe :#40.00"}},
      {1, 8, "Strebe 40 x 80 mm", {"Profillänge (l) :$500.00", "Breite :#40.00", "Höhe :#80.00"}},
      {2,
       0,
       "Zylinder/Zylinder",
       {"Aussenrad. (ra) :$200.00", "Innenradius (ri) :$100.00", "Höhe (h) :$100.00", "von Winkel (a) :$0.00",
        "bis Winkel (b) :$360.00", "Exzentr. (ex) :$0.00", "Exzentr. (ey) :$0.00"}},
      {2,
       1,
       "Quader/Quader",
       {"Aussen (ka) :$200.00", "Aussen (kb) :$200.00", "Innen (kc) :$100.00", "Innen (kd) :$100.00",
        "Höhe (h) :$100.00", "Exzentr. (ex) :$0.00", "Exzentr. (ey) :$0.00"}},
      {2,
       2,
       "Quader/Zylinder",
       {"Aussen (ka) :$200.00", "Aussen (kb) :$200.00", "Innenradius (ri) :$50.00", "Höhe (h) :$100.00",
        "von Winkel (a) :$0.00", "bis Winkel (b) :$360.00"}},
      {2,
       3,
       "Zylinder/Quader",
       {"Aussenrad. (ra) :$200.00", "Innen (ka) :$100.00", "Innen (kb) :$100.00", "Höhe (h) :$100.00",
        "von Winkel (a) :$0.00", "bis Winkel (b) :$360.00"}},
      {3,
       0,
       "L-Profil",
       {"Länge (l) :$500.00", "Breite (b) :$100.00", "Höhe (h) :$100.00", "Dicke 1 (d1) :$10.00",
        "Dicke 2 (d2) :$10.00"}},
      {3,
       1,
       "U-Profil",
       {"Länge (l) :$500.00", "Breite (b) :$100.00", "Höhe (h) :$100.00", "Dicke 1 (d1) :$10.00",
        "Dicke 2 (d2) :$10.00", "Dicke 3 (d3) :$10.00"}},
      {3,
       2,
       "T-Profil",
       {"Länge (l) :$500.00", "Breite (b) :$100.00", "Höhe (h) :$100.00", "Dicke 1 (d1) :$10.00",
        "Dicke 2 (d2) :$10.00"}},
      {3,
       3,
       "H-Profil",
       {"Länge (l) :$500.00", "Breite (b) :$100.00", "Höhe (h) :$100.00", "Dicke 1 (d1) :$10.00",
        "Dicke 2 (d2) :$10.00", "Dicke 3 (d3) :$10.00"}},
      {4,
       0,
       "Kegelstumpf",
       {"Radius (r1) :$100.00", "Radius (r2) :$50.00", "Höhe (h) :$100.00", "von Winkel (a) :$0.00",
        "bis Winkel (b) :$360.00"}},
      {4,
       1,
       "Pyramidenstumpf (n=4)",
       {"Grundkante (a) :$100.00", "Grundkante (b) :$100.00", "Grundkante (c) :$50.00", "Grundkante (d) :$50.00",
        "Höhe (h) :$200.00"}},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    // Parts of all groups lie in one flat array, so group and position are first turned into one
    // index. Names and label counts share that index, while labels need LabelIndex with the label
    // position as a third coordinate.
    const int p = TeilIndex(f.gruppe, f.teil);
    EXPECT_EQ(Teiletabelle.Teilname[p], f.name);
    // ASSERT leaves the whole test on a wrong count, so the parts after this one are then not
    // checked. It spares a run of follow-up failures from the two label loops.
    ASSERT_EQ(Teiletabelle.Labelanzahl[p], static_cast<int>(f.labels.size()));
    for (std::size_t l = 0; l < f.labels.size(); ++l)
      EXPECT_EQ(Teiletabelle.Label[LabelIndex(f.gruppe, f.teil, static_cast<int>(l))], f.labels[l]);
    // Label slots behind the part's count must be empty. For a Quader with three labels this
    // starts at slot 3.
    for (int l = static_cast<int>(f.labels.size()); l < LabelsProTeil; ++l)
      EXPECT_EQ(Teiletabelle.Label[LabelIndex(f.gruppe, f.teil, l)], "");
  }
}

// Expected result of splitting one label. The default value is kept twice: as the text behind the
// marker, unchanged, and as the number read from that text.
struct LabelFall {
  const char* label;
  const char* beschriftung;
  const char* vorgabe;
  bool aenderbar;
  bool gueltig;
  double zahl;
};

// A "#" anywhere takes precedence, otherwise the first "$" splits the label. "A $1.00 #2.50" thus
// gives the caption "A $1.00 " and the fixed value 2.50, and "Wert $12.5$3" splits at its first
// "$". The marker itself lands in neither half, and blanks in the caption are kept.
TEST_F(Vokabular, LabelsZerfallenAmMarkerRauteVorDollar) {
  const LabelFall faelle[] = {
      {"Länge (l) :$200.00", "Länge (l) :", "200.00", true, true, 200.0},
      {"Breite :#30.00", "Breite :", "30.00", false, true, 30.0},
      {"von Winkel (a) :$0.00", "von Winkel (a) :", "0.00", true, true, 0.0},
      // "#" wins wherever it stands.
      {"A $1.00 #2.50", "A $1.00 ", "2.50", false, true, 2.5},
      {"A #1.00 $2.50", "A ", "1.00 $2.50", false, true, 1.0},
      {"Wert $12.5$3", "Wert ", "12.5$3", true, true, 12.5},
      {"$", "", "", true, true, 0.0},
      // No marker: an editable caption without a value.
      {"ohne Marke", "ohne Marke", "", true, false, 0.0},
      {"", "", "", true, false, 0.0},
      {"Komma :$12,5", "Komma :", "12,5", true, true, 12.0},
      {"Text :$abc", "Text :", "abc", true, true, 0.0},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.label);
    const Teilelabel t = ZerlegeTeilelabel(f.label);
    EXPECT_EQ(t.Beschriftung, f.beschriftung);
    EXPECT_EQ(t.Vorgabe, f.vorgabe);
    EXPECT_EQ(t.Aenderbar, f.aenderbar);
    // This flag tells whether a marker was found, not whether a number could be read: "Text :$abc"
    // and a lone "$" count as valid with the number 0.
    EXPECT_EQ(t.Gueltig, f.gueltig);
    // Reading stops at the first character that does not fit a number with a decimal point. "12,5"
    // gives 12 and "12.5$3" gives 12.5, while the text half still holds everything.
    EXPECT_DOUBLE_EQ(t.Zahl, f.zahl);
  }
}

// The family sits in the upper 16 bits and the variant in the lower 16, so family 1 with variant 2
// is 1 * 65536 + 2 = 0x10002. By the same layout CadFormwort is family 5 with variant 0.
TEST_F(Vokabular, FormwortTraegtFamilieUndVariante) {
  EXPECT_EQ(Formwort(1, 2), 0x10002);
  EXPECT_EQ(Formfamilie(0x10002u), 1);
  EXPECT_EQ(Formvariante(0x10002u), 2);
  EXPECT_EQ(CadFormwort, 0x50000);
  EXPECT_EQ(Formfamilie(static_cast<std::uint32_t>(CadFormwort)), FormfamilieMeshdatei);
}

TEST_F(Vokabular, SonderbausteintabelleBietetFC105UndSFC14) {
  const auto& t = Anwendungsdaten.Sonderbausteintabelle;
  // The entries below are read by fixed index, so the test stops here if the count is wrong. In
  // both entries the name is a block prefix followed by the number: type 1 with 105 is "FC105",
  // type 3 with 14 is "SFC14".
  ASSERT_EQ(t.Anzahl, 2);
  EXPECT_EQ(t.Typ[0], 1);
  EXPECT_EQ(t.Nummer[0], 105);
  EXPECT_EQ(t.Name[0], "FC105");
  EXPECT_EQ(t.Kommentar[0], "Scalling Values");
  EXPECT_EQ(t.Typ[1], 3);
  EXPECT_EQ(t.Nummer[1], 14);
  EXPECT_EQ(t.Name[1], "SFC14");
  EXPECT_EQ(t.Kommentar[1], "ReadDP");
}

// An empty name is a real entry and is included in the count. Removing the empty external entry at
// index 2 would shift the two behind it from 3 and 4 to 2 and 3, so any number that refers to them
// would then mean another editor.
TEST_F(Vokabular, EditorartenBehaltenIhreLeerenPlaetze) {
  const std::vector<std::string> intern = {"Mitsubishi Melfa IV (c)", ""};
  // The trailing underscore is needed because extern is a C++ keyword.
  const std::vector<std::string> extern_ = {"Mitsubishi Melfa IV (c)", "Mitsubishi Melfa IV (c) aus Datei", "",
                                            "Kuka KRL (c) mit OfficeLite (c) ab V7.0",
                                            "Mitsubishi Melfa IV (c) mit RT Toolbox"};
  ASSERT_EQ(Anwendungsdaten.InterneEditoren.Anzahl, 2);
  for (std::size_t i = 0; i < intern.size(); ++i) EXPECT_EQ(Anwendungsdaten.InterneEditoren.Namen[i], intern[i]);
  ASSERT_EQ(Anwendungsdaten.ExterneEditoren.Anzahl, 5);
  for (std::size_t i = 0; i < extern_.size(); ++i) EXPECT_EQ(Anwendungsdaten.ExterneEditoren.Namen[i], extern_[i]);
}

// One expected interface type. Digital sizes are in bytes of eight points and analog sizes in
// channels, so 4, 4, 4, 2 belongs to "32DI / 32DO / 4AI / 2AO". The last integer is a bit mask of
// permitted modes, and the analog limits are both 0 for types without analog channels.
struct InterfaceFall {
  int typ;
  const char* name;
  const char* ioText;
  int de, da, ae, aa, modus, erlaubt;
  double max, min;
};

TEST_F(Vokabular, InterfacetabelleHatDreizehnZeilenInTypnummernfolge) {
  const InterfaceFall faelle[] = {
      {0, "kein Interface", "keine Ein-/Ausgänge", 0, 0, 0, 0, 4, 0, 0.0, 0.0},
      {1, "Tirrabel V2.0", "32DI / 32DO / 4AI / 2AO", 4, 4, 4, 2, 3, 8, 10.0, 0.0},
      {2, "EZUSB V1.0", "8DI / 8DO", 1, 1, 0, 0, 2, 4, 0.0, 0.0},
      {3, "CompuLAB V1.0", "8DI / 8DO / 2AI", 1, 1, 2, 0, 3, 12, 5.0, 0.0},
      {4, "Yarvemot V1.0", "8DI / 8DO", 1, 1, 0, 0, 3, 12, 0.0, 0.0},
      {5, "Fennowar V1.0", "16DI / 16DO", 2, 2, 0, 0, 3, 14, 0.0, 0.0},
      {6, "Fennowar V3.0", "48DI / 48DO", 6, 6, 0, 0, 3, 8, 0.0, 0.0},
      {7, "Bosch Best.-Nr.: 1 827 003 621", "8DI / 8DO", 1, 1, 0, 0, 3, 12, 0.0, 0.0},
      {8, "Tirrabel V3.0", "48DI / 48DO / 4AI / 2AO", 6, 6, 4, 2, 3, 8, 10.0, 0.0},
      {9, "Tirrabel V1.0", "16DI / 16DO / 4AE / 2AA", 2, 2, 4, 2, 3, 14, 10.0, 0.0},
      {10, "Fennowar V2.0", "32DI / 32DO", 4, 4, 0, 0, 3, 8, 0.0, 0.0},
      {11, "Fennowar V4.0", "96DI / 96DO", 12, 12, 0, 0, 3, 8, 0.0, 0.0},
      {12, "Tirrabel V4.0", "96DI / 96DO / 8AI / 4AO", 12, 12, 8, 4, 3, 8, 10.0, 0.0},
  };
  const auto& t = Anwendungsdaten.Interfacetabelle;
  EXPECT_EQ(Anwendungsdaten.Interfacetypanzahl, 13);
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    // The type number doubles as the row index. A row placed elsewhere would be found under the
    // wrong number.
    EXPECT_EQ(t.Typ[f.typ], f.typ);
    EXPECT_EQ(t.Name[f.typ], f.name);
    EXPECT_EQ(t.IOText[f.typ], f.ioText);
    EXPECT_EQ(t.DigitalEin[f.typ], f.de);
    EXPECT_EQ(t.DigitalAus[f.typ], f.da);
    EXPECT_EQ(t.AnalogEin[f.typ], f.ae);
    EXPECT_EQ(t.AnalogAus[f.typ], f.aa);
    // In rows 1 to 12 the default mode is also set in the mask: type 2 has default 2 and mask 4,
    // which is bit 2. Type 0 has mask 0 and default 4, the mode whose text is "nicht verbunden".
    EXPECT_EQ(t.Standardmodus[f.typ], f.modus);
    EXPECT_EQ(t.ErlaubteModi[f.typ], f.erlaubt);
    EXPECT_DOUBLE_EQ(t.AnalogMax[f.typ], f.max);
    EXPECT_DOUBLE_EQ(t.AnalogMin[f.typ], f.min);
  }
}

// Expected answers for modes 0 to 3 of one interface type.
struct ModusFall {
  int typ;
  bool m0, m1, m2, m3;
};

// Mode m is allowed when bit m of the type's mask is set. Type 5 has mask 14, binary 1110, which
// permits modes 1, 2 and 3 but not 0; type 0 has mask 0 and permits none.
TEST_F(Vokabular, ErlaubteModiFolgenDerMaske) {
  const ModusFall faelle[] = {
      {0, false, false, false, false}, {2, false, false, true, false}, {3, false, false, true, true},
      {5, false, true, true, true},    {9, false, true, true, true},   {12, false, false, false, true},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.typ);
    const auto& t = Anwendungsdaten.Interfacetabelle;
    EXPECT_EQ(ModusErlaubt(t, f.typ, 0), f.m0);
    EXPECT_EQ(ModusErlaubt(t, f.typ, 1), f.m1);
    EXPECT_EQ(ModusErlaubt(t, f.typ, 2), f.m2);
    EXPECT_EQ(ModusErlaubt(t, f.typ, 3), f.m3);
  }
  // Type numbers outside the table are answered with false. MaxInterfacetypen is the first number
  // past the end, so this pins the upper bound exactly.
  EXPECT_FALSE(ModusErlaubt(Anwendungsdaten.Interfacetabelle, -1, 3));
  EXPECT_FALSE(ModusErlaubt(Anwendungsdaten.Interfacetabelle, MaxInterfacetypen, 3));
}

TEST_F(Vokabular, StationsmodusTexte) {
  const std::pair<int, const char*> faelle[] = {
      {0, "Hard-SPS mit Station"},
      {1, "Hard-SPS mit Simulation"},
      {2, "Soft-SPS mit Station"},
      {3, "Soft-SPS mit Simulation"},
      {4, "nicht verbunden"},
      {5, ""},
      {-1, ""},
  };
  // The texts are C strings, and EXPECT_STREQ compares their characters rather than their
  // addresses. It also tells null from "", so modes outside 0 to 4 must yield an empty string and
  // not a null pointer.
  for (const auto& [modus, text] : faelle) EXPECT_STREQ(Stationsmodustext(modus), text);
}

}  // namespace
