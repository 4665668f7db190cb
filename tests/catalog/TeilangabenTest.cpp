/*
 * Follows the data of one part through its parameter form: opening fills in the shape word,
 * parameter count, colour and text fields, and checking on OK either stores the entries or returns
 * a complaint. Opening has to come first, because the check works on what it prepared. The part
 * tables are global and must be filled beforehand, which the fixture does. Material choice, colour
 * text and number formatting are tested alongside.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/Teilangaben.h"
#include "model/Globals.h"
#include "model/Utilities.h"

namespace {

class TeilangabenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobals();
    FuelleVokabular();
  }
  void TearDown() override { ResetGlobals(); }

  // Starts with material 1, so the tests that need another material or a mesh part set it
  // afterwards.
  TeilParametrierenAngaben Teil(const char* gruppe, const char* teil) {
    TeilParametrierenAngaben a;
    a.Gruppenname = gruppe;
    a.Teilname = teil;
    a.Material = 1;
    return a;
  }
};

// With the default settings the fields show the table's preset values, here 200.00 for the length,
// and the first one may be edited.
TEST_F(TeilangabenTest, OeffnenFindetDasFormwortUndDieGeometriefelder) {
  TeilParametrierenAngaben a = Teil("Grundkörper", "Quader");
  const std::vector<Geometriefeld> f = OeffneTeilangaben(a);
  EXPECT_EQ(a.Formwort, 0x00000);
  EXPECT_EQ(a.Parameteranzahl, 3);
  ASSERT_EQ(f.size(), 3u);
  EXPECT_EQ(f[0].Beschriftung, "Länge (l) :");
  EXPECT_EQ(f[0].Text, "200.00");
  EXPECT_TRUE(f[0].Aenderbar);
  // Colour 0 takes the material's, without its top byte.
  EXPECT_EQ(a.Farbe, 0xC0C0C0u);
}

// With the presets switched off the fields take the part's own parameters. The fixed cross-section
// of the profile is exempt: 12 and 13 are ignored in favour of 40 and 80, and just the length of
// 750.5 shows up.
TEST_F(TeilangabenTest, OhneVorgabenZeigenDieFelderDieParameterAusserDenFesten) {
  TeilParametrierenAngaben a = Teil("Nutenprofile", "Strebe 40 x 80 mm");
  a.Vorgaben = false;
  a.Parameter[0] = 750.5f;
  a.Parameter[1] = 12.0f;
  a.Parameter[2] = 13.0f;
  const std::vector<Geometriefeld> f = OeffneTeilangaben(a);
  ASSERT_EQ(f.size(), 3u);
  EXPECT_EQ(f[0].Text, "750.50");
  EXPECT_TRUE(f[0].Aenderbar);
  EXPECT_EQ(f[1].Text, "40.00");
  EXPECT_FALSE(f[1].Aenderbar);
  EXPECT_EQ(f[2].Text, "80.00");
  EXPECT_FALSE(f[2].Aenderbar);
}

// The typed 5 and 6 are discarded on OK and replaced by the table's 100 and 30; the length of 600
// is taken over. No returned value means the entries were accepted.
TEST_F(TeilangabenTest, FesteFelderNehmenBeimOKDenTabellenwert) {
  TeilParametrierenAngaben a = Teil("Nutenprofile", "Nutenplatte (Mitte) 100 mm");
  OeffneTeilangaben(a);
  ASSERT_FALSE(PruefeTeilangaben(a, {"600", "5", "6"}, "Platte").has_value());
  EXPECT_FLOAT_EQ(a.Parameter[0], 600.0f);
  EXPECT_FLOAT_EQ(a.Parameter[1], 100.0f);
  EXPECT_FLOAT_EQ(a.Parameter[2], 30.0f);
}

// A pair of names that is not in the part table is treated as a mesh part. The old parameter count
// of 7 must be reset to 0, and OK must accept an empty list of texts.
TEST_F(TeilangabenTest, MeshdateiteilHatKeineFelderUndFormwort0x50000) {
  TeilParametrierenAngaben a = Teil("Halter", "Winkel");
  a.Material = -1;
  a.Parameteranzahl = 7;
  EXPECT_TRUE(OeffneTeilangaben(a).empty());
  EXPECT_EQ(a.Formwort, 0x50000);
  EXPECT_TRUE(IstCadTeil(a));
  EXPECT_EQ(a.Parameteranzahl, 0);
  EXPECT_EQ(a.Farbe, 0u);
  EXPECT_FALSE(PruefeTeilangaben(a, {}, "Winkel").has_value());
}

// The value goes into the first field; the flag tells whether OK must refuse it.
struct MinimumFall {
  const char* gruppe;
  const char* teil;
  const char* wert;
  bool abgelehnt;
};

// The lower limit of 1 applies to box and pyramid; cylinder, hollow body and L profile accept even
// 0 or negative values. A decimal comma is read as a point, so "0,99" is just below the limit and
// "1,00" exactly on it.
TEST_F(TeilangabenTest, QuaderUndPyramideLehnenJedenWertUnter1Ab) {
  const MinimumFall faelle[] = {
      {"Grundkörper", "Quader", "0.5", true},           {"Grundkörper", "Quader", "-5", true},
      {"Grundkörper", "Quader", "0,99", true},          {"Grundkörper", "Quader", "1", false},
      {"Grundkörper", "Quader", "abc", true},  // no number reads as 0.00
      {"Grundkörper", "Pyramide (n=4)", "0", true},     {"Grundkörper", "Pyramide (n=4)", "1,00", false},
      {"Grundkörper", "Zylinder", "0", false},          {"Grundkörper", "Zylinder", "-5", false},
      {"Hohlkörper", "Zylinder/Zylinder", "-3", false}, {"Grundprofile", "L-Profil", "0", false},
  };
  for (const MinimumFall& f : faelle) {
    SCOPED_TRACE(std::string(f.teil) + " " + f.wert);
    TeilParametrierenAngaben a = Teil(f.gruppe, f.teil);
    const std::vector<Geometriefeld> felder = OeffneTeilangaben(a);
    std::vector<std::string> texte;
    // The other fields keep the texts from opening, so a refusal can come only from the first.
    for (const Geometriefeld& g : felder) texte.push_back(g.Text);
    texte[0] = f.wert;
    // A marker value that shows whether a refused check has written anything.
    a.Parameter[0] = 42.0f;
    const auto p = PruefeTeilangaben(a, texte, "Teil");
    EXPECT_EQ(p.has_value(), f.abgelehnt);
    if (p) {
      EXPECT_EQ(p->Meldung, "Parameter müssen größer oder gleich 1.00 sein !");
      EXPECT_EQ(p->Feld, 0);
      EXPECT_FLOAT_EQ(a.Parameter[0], 42.0f);  // nothing stored
    } else {
      // The normalised text may end in a blank; the conversion stops there and still yields the
      // number.
      EXPECT_FLOAT_EQ(a.Parameter[0], static_cast<float>(std::stod(NormiereZahlText(f.wert))));
    }
  }
}

// Exactly 32 characters stay whole, while 40 are cut to 29 plus a blank and three dots, 33 in all.
TEST_F(TeilangabenTest, BezeichnungUeber32ZeichenWirdAuf29UndPunkteGekuerzt) {
  TeilParametrierenAngaben a = Teil("Grundkörper", "Zylinder");
  OeffneTeilangaben(a);
  const std::string vierzig(40, 'x');
  ASSERT_FALSE(PruefeTeilangaben(a, {"1", "1", "0", "360"}, vierzig).has_value());
  EXPECT_EQ(a.Bezeichnung, std::string(29, 'x') + " ...");
  EXPECT_EQ(a.Bezeichnung.size(), 33u);
  ASSERT_FALSE(PruefeTeilangaben(a, {"1", "1", "0", "360"}, std::string(32, 'y')).has_value());
  EXPECT_EQ(a.Bezeichnung, std::string(32, 'y'));
  // Umlauts count as one character each.
  ASSERT_FALSE(PruefeTeilangaben(a, {"1", "1", "0", "360"}, std::string("ä") + std::string(32, 'z')).has_value());
  // The input had 33 characters, one too many. The umlaut and 28 letters make up the 29 that are
  // kept, although they take 30 bytes.
  EXPECT_EQ(a.Bezeichnung, std::string("ä") + std::string(28, 'z') + " ...");
}

// Choosing a material by its exact name sets both its index and the colour. An unknown name
// returns false and leaves the earlier choice in place. The colour text ignores the top byte, and
// material -1 has the colour value 0.
TEST_F(TeilangabenTest, HolzSetztFarbeUndFarbtext) {
  TeilParametrierenAngaben a = Teil("Grundkörper", "Quader");
  OeffneTeilangaben(a);
  ASSERT_TRUE(WaehleMaterial(a, "Holz"));
  EXPECT_EQ(a.Material, 5);
  EXPECT_EQ(Farbtext(a.Farbe), "RGB(112,64,22)");
  EXPECT_FALSE(WaehleMaterial(a, "holz"));
  EXPECT_EQ(a.Material, 5);
  EXPECT_EQ(Farbtext(0xFFFFFFFFu), "RGB(255,255,255)");
  EXPECT_EQ(Materialfarbwert(-1), 0u);
}

// The comma becomes a point and the number gets two decimals. The blank at the end is part of the
// result, so code that compares such texts has to expect it.
TEST_F(TeilangabenTest, KommaImZahlenfeldWird12Punkt50MitBlank) { EXPECT_EQ(NormiereZahlText("12,5"), "12.50 "); }

}  // namespace
