/*
 * Checks the part table that links group and part names to a shape word, and the material table
 * behind the weights. A shape word holds the family in its upper part and the variant in the lower
 * 16 bits, and both lead back to the same table row. Names that are not found fall back to the
 * shape word for mesh parts. The tables are global and empty until the vocabulary is filled, so
 * the fixture clears and fills them before each test.
 */
#include <gtest/gtest.h>

#include "catalog/Teiletabelle.h"
#include "model/Globals.h"

namespace {

class TeiletabelleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobals();
    FuelleVokabular();
  }
  void TearDown() override { ResetGlobals(); }
};

// Group, part and the shape word their pair must give; used for hits as well as misses.
struct FormFall {
  const char* gruppe;
  const char* teil;
  std::int32_t formwort;
};

// Every row of the table, with its shape word written out.
const FormFall Formfaelle[] = {
    {"Grundkörper", "Quader", 0x00000},
    {"Grundkörper", "Zylinder", 0x00001},
    {"Grundkörper", "Pyramide (n=4)", 0x00002},
    {"Grundkörper", "Prisma (Dreieck)", 0x00003},
    {"Grundkörper", "Prisma (Trapez)", 0x00004},
    {"Grundkörper", "Kegel", 0x00005},
    {"Grundkörper", "Kugel", 0x00006},
    {"Grundkörper", "Torus", 0x00007},
    {"Nutenprofile", "Strebe 30 x 30 mm", 0x10000},
    {"Nutenprofile", "Nutenplatte (Mitte) 100 mm", 0x10001},
    {"Nutenprofile", "Nutenplatte (Rand) 100 mm", 0x10002},
    {"Nutenprofile", "Strebe 20 x 20 mm", 0x10003},
    {"Nutenprofile", "Strebe 20 x 40 mm", 0x10004},
    {"Nutenprofile", "Strebe 30 x 60 mm", 0x10005},
    {"Nutenprofile", "Nutenplatte 80 x 15 mm", 0x10006},
    {"Nutenprofile", "Strebe 40 x 40 mm", 0x10007},
    {"Nutenprofile", "Strebe 40 x 80 mm", 0x10008},
    {"Hohlkörper", "Zylinder/Zylinder", 0x20000},
    {"Hohlkörper", "Quader/Quader", 0x20001},
    {"Hohlkörper", "Quader/Zylinder", 0x20002},
    {"Hohlkörper", "Zylinder/Quader", 0x20003},
    {"Grundprofile", "L-Profil", 0x30000},
    {"Grundprofile", "U-Profil", 0x30001},
    {"Grundprofile", "T-Profil", 0x30002},
    {"Grundprofile", "H-Profil", 0x30003},
    {"Stümpfe", "Kegelstumpf", 0x40000},
    {"Stümpfe", "Pyramidenstumpf (n=4)", 0x40001},
};

// Goes both ways: from the names to the shape word, then from its family and variant back to the
// part name. For "Strebe 40 x 40 mm" the word 0x10007 splits into family 1 and variant 7. A row
// moved within the table would change its word and fail here.
TEST_F(TeiletabelleTest, FormwortAusNamenFuerJedeZeile) {
  for (const FormFall& f : Formfaelle) {
    SCOPED_TRACE(f.teil);
    EXPECT_EQ(FormwortAusNamen(f.teil, f.gruppe), f.formwort);
    EXPECT_TRUE(IstTeil(Formfamilie(f.formwort), Formvariante(f.formwort)));
    EXPECT_EQ(Teiletabelle.Teilname[TeilIndex(Formfamilie(f.formwort), Formvariante(f.formwort))], f.teil);
  }
}

// Both names have to match exactly and belong together; a trailing blank or a different case is
// already a miss.
TEST_F(TeiletabelleTest, UnbekanntePaareSindCadTeile) {
  const FormFall faelle[] = {
      {"Grundkörper", "Strebe 30 x 30 mm", CadFormwort},  // part of another group
      {"grundkörper", "Quader", CadFormwort},             // names compare case-sensitively
      {"Grundkörper", "Quader ", CadFormwort},
      {"Aus CAD-Files", "Halter", CadFormwort},
      {"", "", CadFormwort},
  };
  for (const FormFall& f : faelle) {
    SCOPED_TRACE(std::string(f.gruppe) + "/" + f.teil);
    EXPECT_EQ(FormwortAusNamen(f.teil, f.gruppe), f.formwort);
  }
  EXPECT_EQ(CadFormwort, 0x50000);
  // Family 5 stands for mesh parts and has no row in the table. Family 0 has the variants 0 to 7,
  // so 8 is one past its end.
  EXPECT_FALSE(IstTeil(5, 0));
  EXPECT_FALSE(IstTeil(0, 8));
  EXPECT_FALSE(IstTeil(-1, 0));
}

// The two plates have identical labels, so nothing in their parameter fields tells them apart.
// Code that needs the difference has to use the shape word.
TEST_F(TeiletabelleTest, DieBeidenPlattenUnterscheidenSichNurImFormwort) {
  const int mitte = TeilIndex(1, 1);
  const int rand = TeilIndex(1, 2);
  // The loop below uses this one count for both parts, so it must stop here if they differ.
  ASSERT_EQ(Teiletabelle.Labelanzahl[mitte], Teiletabelle.Labelanzahl[rand]);
  for (int l = 0; l < Teiletabelle.Labelanzahl[mitte]; ++l)
    EXPECT_EQ(Teiletabelle.Label[LabelIndex(1, 1, l)], Teiletabelle.Label[LabelIndex(1, 2, l)]);
  EXPECT_NE(FormwortAusNamen("Nutenplatte (Mitte) 100 mm", "Nutenprofile"),
            FormwortAusNamen("Nutenplatte (Rand) 100 mm", "Nutenprofile"));
}

// Undoes the filling from the fixture. A lookup made too early reports no error; it silently
// treats a known part as a mesh part.
TEST_F(TeiletabelleTest, OhneGefuellteTabelleIstJedesTeilEinCadTeil) {
  ResetGlobals();
  EXPECT_EQ(FormwortAusNamen("Quader", "Grundkörper"), CadFormwort);
}

// Walks through every label of the filled table, using the table's own counts, so a row added
// later is checked too.
TEST_F(TeiletabelleTest, NurDieNutenprofileHabenFesteParameter) {
  for (int g = 0; g < Teiletabelle.Gruppenanzahl; ++g)
    for (int t = 0; t < Teiletabelle.Teileanzahl[g]; ++t)
      for (int l = 0; l < Teiletabelle.Labelanzahl[TeilIndex(g, t)]; ++l) {
        const Teilelabel p = ZerlegeTeilelabel(Teiletabelle.Label[LabelIndex(g, t, l)]);
        SCOPED_TRACE(Teiletabelle.Label[LabelIndex(g, t, l)]);
        EXPECT_TRUE(p.Gueltig);
        // In family 1 the first parameter, the length, can be edited and the following ones are
        // fixed by the profile. In the other families every parameter can be edited.
        EXPECT_EQ(!p.Aenderbar, g == 1 && l > 0);
      }
}

// The volume is in cubic millimetres and the expected mass in kilograms.
struct MasseFall {
  int material;
  double volumen;
  double masse;
};

// Mass is volume times density divided by 1e9. A volume of 1e9 is one cubic metre and gives the
// density itself; a steel box of 200 x 100 x 100 has 2e6, times 7900 and divided by 1e9 makes
// 15.8. An index outside the table, below or above, falls back to material 0.
TEST_F(TeiletabelleTest, MasseAusVolumenUndDichte) {
  const MasseFall faelle[] = {
      {0, 1e9, 7900.0},
      {1, 1e9, 2710.0},
      {2, 1e9, 8400.0},
      {3, 1e9, 1350.0},
      {4, 1e9, 1190.0},
      {5, 1e9, 700.0},
      {-1, 1e9, 7900.0},  // mesh-file parts weigh as steel
      {0, 200.0 * 100.0 * 100.0, 15.8},
      {5, 0.0, 0.0},
      {6, 1e9, 7900.0},  // beyond the table
  };
  for (const MasseFall& f : faelle) {
    SCOPED_TRACE(f.material);
    EXPECT_NEAR(Koerpermasse(f.volumen, f.material), f.masse, 1e-9);
  }
  EXPECT_EQ(Materialdichte(-1), Materialdichte(0));
}

// The name must match in case as well. A miss gives -1, which the mass calculation accepts and
// weighs like material 0.
TEST_F(TeiletabelleTest, MaterialNachExaktemNamen) {
  EXPECT_EQ(MaterialNachName("Stahl"), 0);
  EXPECT_EQ(MaterialNachName("Holz"), 5);
  EXPECT_EQ(MaterialNachName("holz"), -1);
  EXPECT_EQ(MaterialNachName("Aus CAD-Files"), -1);
  EXPECT_EQ(MaterialNachName(""), -1);
}

}  // namespace
