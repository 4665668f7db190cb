/*
 * Fills the program's lookup tables from constants: materials, parts with their input labels,
 * special blocks and robot editor kinds, and has the interface table filled as well.
 * FuelleVokabular runs these steps, which write to global tables. Materials are known by their row
 * number, which Materialdichte uses as well. The part labels pack caption, default value and a
 * marker into one text, and ZerlegeTeilelabel takes such a text apart again.
 */
#include "model/Vocabulary.h"

#include <charconv>

#include "model/Globals.h"

namespace {

// One part with its labels; gruppe and teil decide its place in the table, not its position in the
// array. An initializer_list only refers to its elements, which live long enough here because
// Teile has static storage.
struct Teilvorlage {
  int gruppe;
  int teil;
  const char* name;
  std::initializer_list<const char*> labels;
};

// A label is a caption, a marker and a default value. '$' marks a value that can be changed and
// '#' a fixed one, so "Breite :#30.00" is a fixed 30.00. The position of a label in its row
// becomes its index, so reordering labels changes which value each index means.
const Teilvorlage Teile[] = {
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
     {"Aussen (ka) :$200.00", "Aussen (kb) :$200.00", "Innen (kc) :$100.00", "Innen (kd) :$100.00", "Höhe (h) :$100.00",
      "Exzentr. (ex) :$0.00", "Exzentr. (ey) :$0.00"}},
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
     {"Länge (l) :$500.00", "Breite (b) :$100.00", "Höhe (h) :$100.00", "Dicke 1 (d1) :$10.00", "Dicke 2 (d2) :$10.00",
      "Dicke 3 (d3) :$10.00"}},
    {3,
     2,
     "T-Profil",
     {"Länge (l) :$500.00", "Breite (b) :$100.00", "Höhe (h) :$100.00", "Dicke 1 (d1) :$10.00",
      "Dicke 2 (d2) :$10.00"}},
    {3,
     3,
     "H-Profil",
     {"Länge (l) :$500.00", "Breite (b) :$100.00", "Höhe (h) :$100.00", "Dicke 1 (d1) :$10.00", "Dicke 2 (d2) :$10.00",
      "Dicke 3 (d3) :$10.00"}},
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

struct Gruppenvorlage {
  const char* name;
  int bild;
};
// The row number is the gruppe that the rows of Teile refer to: row 1, "Nutenprofile", owns the
// parts with gruppe 1. Moving a row here would put its name on another group's parts.
const Gruppenvorlage Gruppen[AnzahlTeilegruppen] = {
    {"Grundkörper", 0}, {"Nutenprofile", 8}, {"Hohlkörper", 6}, {"Grundprofile", 3}, {"Stümpfe", 32},
};

}  // namespace

void FuelleMaterialtabelle() {
  // The row number is the material index. Materialdichte keeps its densities in the same order, so
  // a row that is added or moved here needs the same change there.
  struct {
    const char* name;
    std::uint8_t r, g, b;
  } const zeilen[AnzahlMaterialien] = {
      {"Stahl", 255, 255, 255}, {"Aluminium", 192, 192, 192}, {"Messing", 255, 128, 64},
      {"Kunststoff", 0, 0, 0},  {"Plexiglas", 128, 128, 128}, {"Holz", 112, 64, 22},
  };
  for (int i = 0; i < AnzahlMaterialien; ++i) {
    Materialtabelle[i].Name = zeilen[i].name;
    Materialtabelle[i].Farbe = Materialfarbe(zeilen[i].r, zeilen[i].g, zeilen[i].b);
  }
}

void FuelleTeiletabelle() {
  TeiletabelleSatz& t = Teiletabelle;
  // The fresh record is needed for a repeated call, because Teileanzahl is only ever raised in the
  // loop below.
  t = TeiletabelleSatz();
  t.Gruppenanzahl = AnzahlTeilegruppen;
  for (int g = 0; g < AnzahlTeilegruppen; ++g) {
    t.Gruppenname[g] = Gruppen[g].name;
    t.Gruppenbild[g] = Gruppen[g].bild;
  }
  for (const Teilvorlage& v : Teile) {
    const int p = TeilIndex(v.gruppe, v.teil);
    t.Teilname[p] = v.name;
    int l = 0;
    // l numbers the labels within the part and ends as their count: "Quader" fills the indices 0
    // to 2 and gets a Labelanzahl of 3.
    for (const char* label : v.labels) t.Label[LabelIndex(v.gruppe, v.teil, l++)] = label;
    t.Labelanzahl[p] = l;
    // The count is the highest teil plus one, whatever the order of the rows. Group 0 runs from 0
    // to 7 and gets 8; a gap in the numbers would be counted too.
    if (v.teil + 1 > t.Teileanzahl[v.gruppe]) t.Teileanzahl[v.gruppe] = v.teil + 1;
  }
}

// One entry is spread over Typ, Nummer, Name and Kommentar at the same index, and Anzahl has to
// match the number of entries filled in.
void FuelleSonderbausteintabelle() {
  SonderbausteintabelleSatz& t = Anwendungsdaten.Sonderbausteintabelle;
  t = SonderbausteintabelleSatz();
  t.Anzahl = 2;
  t.Typ[0] = 1;
  t.Nummer[0] = 105;
  t.Name[0] = "FC105";
  t.Kommentar[0] = "Scalling Values";
  t.Typ[1] = 3;
  t.Nummer[1] = 14;
  t.Name[1] = "SFC14";
  t.Kommentar[1] = "ReadDP";
}

void FuelleRobotereditorarten() {
  Editorartenliste& intern = Anwendungsdaten.InterneEditoren;
  intern = Editorartenliste();
  intern.Anzahl = 2;
  intern.Namen[0] = "Mitsubishi Melfa IV (c)";
  // The underscore is needed because extern is a C++ keyword.
  Editorartenliste& extern_ = Anwendungsdaten.ExterneEditoren;
  extern_ = Editorartenliste();
  extern_.Anzahl = 5;
  extern_.Namen[0] = "Mitsubishi Melfa IV (c)";
  extern_.Namen[1] = "Mitsubishi Melfa IV (c) aus Datei";
  extern_.Namen[3] = "Kuka KRL (c) mit OfficeLite (c) ab V7.0";
  extern_.Namen[4] = "Mitsubishi Melfa IV (c) mit RT Toolbox";
}

// The first four steps write to separate tables and do not read each other's results, so their
// order is free. The count of interface types is the return value of the call that fills their
// table.
void FuelleVokabular() {
  FuelleMaterialtabelle();
  FuelleTeiletabelle();
  FuelleSonderbausteintabelle();
  FuelleRobotereditorarten();
  Anwendungsdaten.Interfacetypanzahl = FuelleInterfacetabelle(Anwendungsdaten.Interfacetabelle);
}

double Materialdichte(int material) {
  // kg/m³, in the order of the material table.
  static constexpr double dichten[AnzahlMaterialien] = {7900.0, 2710.0, 8400.0, 1350.0, 1190.0, 700.0};
  // An index outside the table falls back to row 0, steel, so Materialdichte(-1) gives 7900.
  if (material < 0 || material >= AnzahlMaterialien) material = 0;
  return dichten[material];
}

// Looks for '#' first and for '$' only when there is none. "Länge (l) :$200.00" gives the caption
// "Länge (l) :", the default text "200.00", the number 200 and Aenderbar true. A label without
// either marker becomes the caption as a whole and returns before Gueltig is set.
Teilelabel ZerlegeTeilelabel(const std::string& label) {
  Teilelabel e;
  std::size_t pos = label.find('#');
  e.Aenderbar = pos == std::string::npos;
  if (e.Aenderbar) pos = label.find('$');
  if (pos == std::string::npos) {
    e.Beschriftung = label;
    return e;
  }
  // Gueltig says that a marker was found, not that a number could be read after it.
  e.Gueltig = true;
  e.Beschriftung = label.substr(0, pos);
  e.Vorgabe = label.substr(pos + 1);
  // from_chars does not skip leading blanks, so the loop below does it. It also expects '.' as the
  // decimal point whatever the locale, which fits the labels above.
  const char* anfang = e.Vorgabe.data();
  const char* ende = anfang + e.Vorgabe.size();
  while (anfang < ende && *anfang == ' ') ++anfang;
  double zahl = 0.0;
  // Text behind the number is ignored, since from_chars stops at the first character that does not
  // fit. When no number can be read, Zahl keeps its initial value.
  if (std::from_chars(anfang, ende, zahl).ec == std::errc()) e.Zahl = zahl;
  return e;
}
