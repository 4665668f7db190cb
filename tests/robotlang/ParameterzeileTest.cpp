/*
 * Checks the functions that cut a parameter line into fields at each '#' and the lookup and
 * rewrite built on them. A line holds type, count, access and name, then as many values as the
 * count says, then a text, so where the text is found depends on the count. The first tests read
 * plain strings; the later ones look lines up by name in a robot's parameter groups, change the
 * values there and read the result back through the same readers.
 */
#include <gtest/gtest.h>

#include "Testroboter.h"
#include "robotops/Parameterzeile.h"

namespace {

const char* const MeparDefault =
    "FLOAT_ARRAY#6#WRITE#MEPAR#0.00#0.00#0.00#0.00#0.00#0.00#Verfahrweggrenzen für XYZ-Bewegungen#";

TEST(Parameterzeile, ReadsEveryFieldOfTheDefaultLine) {
  EXPECT_EQ(LeseParameterTyp(MeparDefault), "FLOAT_ARRAY");
  EXPECT_EQ(LeseParameterAnzahl(MeparDefault), 6);
  EXPECT_EQ(LeseParameterZugriff(MeparDefault), "WRITE");
  EXPECT_EQ(LeseParameterName(MeparDefault), "MEPAR");
  EXPECT_EQ(LeseParameterWerte(MeparDefault), "0.00#0.00#0.00#0.00#0.00#0.00#");
  EXPECT_EQ(LeseParameterText(MeparDefault), "Verfahrweggrenzen für XYZ-Bewegungen");
}

// One malformed line with the fields expected from it; a null Werte skips the exact comparison of
// the values.
struct Fall {
  const char* Zeile;
  const char* Typ;
  int Anzahl;
  const char* Name;
  const char* Werte;
  const char* Text;
};

// The text is field n + 4, counted from 0: a count of 0 reads field 4, and -3 reads field 1, the
// count itself. A value the line lacks still adds its '#', so count 2 with the single value 1
// gives "1##".
TEST(Parameterzeile, MalformedLinesGiveEmptyFields) {
  const Fall faelle[] = {
      {"", "", 0, "", "", ""},
      {"KEINE RAUTE", "", 0, "", "", ""},
      {"A#", "A", 0, "", "", ""},
      {"A#2#", "A", 2, "", "##", ""},
      {"A#x2#W#N#", "A", 0, "N", "", ""},
      {"A#2#W#N#1#", "A", 2, "N", "1##", ""},
      {"A#-5#W#N#1#2#", "A", -5, "N", "", "A"},  // n + 4 < 0 reads field 0
      {"A#-3#W#N#", "A", -3, "N", "", "-3"},
      {"A#0#W#N#Text#", "A", 0, "N", "", "Text"},
      {"A#99999999999#W#N#", "A", 2147483647, "N", nullptr, ""},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.Zeile);
    EXPECT_EQ(LeseParameterTyp(f.Zeile), f.Typ);
    EXPECT_EQ(LeseParameterAnzahl(f.Zeile), f.Anzahl);
    EXPECT_EQ(LeseParameterName(f.Zeile), f.Name);
    if (f.Werte) {
      EXPECT_EQ(LeseParameterWerte(f.Zeile), f.Werte);
    }
    EXPECT_EQ(LeseParameterText(f.Zeile), f.Text);
  }
  // A count no line can hold stays bounded.
  EXPECT_LE(LeseParameterWerte("A#99999999999#W#N#").size(), 256u);
}

TEST(Parameterzeile, LookupIsExactAndFollowsTheGroupOrder) {
  auto r = Testroboter();
  EXPECT_EQ(LeseParameterName(LeseParameter(*r, "MEXTL")), "MEXTL");
  EXPECT_EQ(LeseParameterWerte(LeseParameter(*r, "MEXTL")), "7.00#8.00#");
  EXPECT_EQ(LeseParameterName(LeseParameter(*r, "MEXTL1")), "MEXTL1");
  EXPECT_EQ(LeseParameter(*r, "mextl"), "ERROR");
  EXPECT_EQ(LeseParameter(*r, "MEXT"), "ERROR");
  EXPECT_EQ(LeseParameterText(LeseParameter(*r, "INB")), "Eingang");
  // The same name in an earlier group wins.
  SetzeZeilen(r->Kommunikationsparameter, {"FLOAT_ARRAY#1#WRITE#INB#5.00#Spaet#"});
  EXPECT_EQ(LeseParameterText(LeseParameter(*r, "INB")), "Eingang");

  // A robot without any parameter lines answers ERROR, even for the empty name.
  Roboterdaten leer;
  for (const char* n : {"MEPAR", "INB", "", "ERROR"}) EXPECT_EQ(LeseParameter(leer, n), "ERROR");
}

TEST(Parameterzeile, WriteReplacesOnlyTheValuesOfTheFirstLine) {
  auto r = Testroboter();
  SetzeZeilen(r->Bewegungsparameter, {MeparDefault, "FLOAT_ARRAY#6#WRITE#MEPAR#9#9#9#9#9#9#Zweite#"});
  SchreibeParameter(*r, "MEPAR", "1.00#2.00#3.00#4.00#5.00#6.00#");
  EXPECT_EQ(LeseParameter(*r, "MEPAR"),
            "FLOAT_ARRAY#6#WRITE#MEPAR#1.00#2.00#3.00#4.00#5.00#6.00#Verfahrweggrenzen für XYZ-Bewegungen#");
  EXPECT_EQ(std::string(Parametertext(r->Bewegungsparameter.Zeilen[1])),
            "FLOAT_ARRAY#6#WRITE#MEPAR#9#9#9#9#9#9#Zweite#");
  // Unknown names change nothing; a too long result is cut to 255 characters.
  SchreibeParameter(*r, "NIEMAND", "1#");
  EXPECT_EQ(LeseParameterWerte(LeseParameter(*r, "MEPAR")), "1.00#2.00#3.00#4.00#5.00#6.00#");
  // The 400 digits alone exceed the line, so the cut falls inside the values and the terminator
  // lands in the last place, index 255.
  SchreibeParameter(*r, "MEPAR", std::string(400, '7') + "#");
  EXPECT_EQ(LeseParameter(*r, "MEPAR").size(), 255u);
  EXPECT_EQ(r->Bewegungsparameter.Zeilen[0][255], '\0');
}

}  // namespace
