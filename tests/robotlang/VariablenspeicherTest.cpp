/*
 * Checks the engine's variable stores through its public calls: declare a value, find it by name,
 * read it by name, index and type, or turn it into text. Most tests start from an engine that has
 * just been initialised with the fixture robot, so the system variables already occupy part of the
 * stores. For that reason many checks compare entry counts with a count taken beforehand. The
 * later tests build their own engine, because panel, clock or group widths must be set before the
 * initialisation reads them. The last one checks that lookup by name keeps the search order and
 * the visibility of a plain scan.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Testroboter.h"
#include "model/Globals.h"
#include "platform/services/TestServices.h"
#include "robotlang/RoboterEngine.h"

namespace {

// The engine gets a bare pointer to the robot, so the robot is declared first and is destroyed
// after the engine.
class Variablenspeicher : public ::testing::Test {
 protected:
  void SetUp() override {
    roboter = Testroboter();
    // The robot must be set before the initialisation, which takes home position, tool, base,
    // group addresses and parameter lines from it.
    engine.SetzeRoboter(roboter.get(), 3);
    engine.InitialisiereVariablen();
  }
  // Reads a value as raw bytes, so T must have the size and layout that the type number stands
  // for: a 32-bit integer for 3, a float for 11, a double for 13. If nothing is found, the test is
  // marked as failed but goes on with a zero value instead of reading through null.
  template <class T>
  T Wert(const char* name, int typ, const char* index = "") {
    void* p = engine.ErmittleVariablenwert(name, index, typ);
    EXPECT_NE(p, nullptr) << name;
    T v{};
    if (p) std::memcpy(&v, p, sizeof v);
    return v;
  }
  std::string Text(const char* name, int typ, const char* index = "") {
    const char* p = static_cast<const char*>(engine.ErmittleVariablenwert(name, index, typ));
    // A missing entry becomes a visible marker, since a string must not be built from a null
    // pointer.
    return p ? std::string(p) : std::string("<null>");
  }
  std::unique_ptr<Roboterdaten> roboter;
  CRoboterEngine engine;
};

// A generated name is made of the type number in hexadecimal and the number of entries the store
// held before. Type 11 gives B and type 19 gives 13.
TEST_F(Variablenspeicher, ConstantsAreNamedByStoreAndCount) {
  engine.InitialisiereVariablen();
  const int vorher3 = engine.Eintragsanzahl(3);
  const std::int32_t eins = 1, zwei = 2;
  EXPECT_EQ(engine.DeklariereVariable("", 3, &eins), "#C#3#" + std::to_string(vorher3));
  EXPECT_EQ(engine.DeklariereVariable("", 3, &zwei), "#C#3#" + std::to_string(vorher3 + 1));
  const float f = 1.5f;
  const int vorher11 = engine.Eintragsanzahl(11);
  EXPECT_EQ(engine.DeklariereVariable("", 11, &f), "#C#B#" + std::to_string(vorher11));
  EXPECT_EQ(engine.DeklariereVariable("", 19, "M1 11 "), "#C#13#0");
  EXPECT_EQ(engine.DeklariereVariable("", 20, "FN"), "#C#14#0");
  EXPECT_EQ(engine.DeklariereVariable("", 16), "#C#10#2");  // after C_MECHA and C_PRG
  // Type 21 shares the prefix 10 with type 16 but counts in its own store, so its first name ends
  // in 0 although store 16 already holds entries.
  EXPECT_EQ(engine.DeklariereVariable("", 21), "#C#10#0");
  EXPECT_EQ(engine.DeklariereVariable("", 10), "#C#A#0");
  EXPECT_EQ(Wert<std::int32_t>(("#C#3#" + std::to_string(vorher3 + 1)).c_str(), 3), 2);
  EXPECT_EQ(Text("#C#13#0", 19), "M1 11 ");
}

// The program bit is a mask with one bit per program. A declaration is tied to the current bit,
// and a lookup sees an entry only if its mask contains that bit.
TEST_F(Variablenspeicher, ProgramsSeeTheirOwnEntriesAndTheSharedOnes) {
  const std::int32_t a = 7, b = 9;
  engine.SetzeProgrammbit(1 << 1);
  EXPECT_EQ(engine.DeklariereVariable("MX", 3, &a), "MX");
  engine.SetzeProgrammbit(1 << 3);
  const int vorher = engine.Eintragsanzahl(3);
  EXPECT_EQ(engine.DeklariereVariable("MX", 3, &b), "MX");
  // Another program's MX does not count as a duplicate, so a second entry is made: 7 stays with
  // bit 1 and 9 belongs to bit 3.
  EXPECT_EQ(engine.Eintragsanzahl(3), vorher + 1);
  EXPECT_EQ(Wert<std::int32_t>("MX", 3), 9);
  // The same name again in the same program: no second entry, the old value stays.
  EXPECT_EQ(engine.DeklariereVariable("MX", 3, &a), "MX");
  EXPECT_EQ(engine.Eintragsanzahl(3), vorher + 1);
  EXPECT_EQ(Wert<std::int32_t>("MX", 3), 9);
  engine.SetzeProgrammbit(1 << 1);
  EXPECT_EQ(Wert<std::int32_t>("MX", 3), 7);
  engine.SetzeProgrammbit(1 << 2);
  EXPECT_EQ(engine.ErmittleVariablenwert("MX", "", 3), nullptr);
  int typ = -1, dim = 0;
  std::int32_t maske = 0;
  EXPECT_FALSE(engine.SucheVariable("MX", typ, dim, maske));
  // System variables and parameter arrays are seen by every program.
  for (int p = 0; p < 8; ++p) {
    // System entries carry the mask 0xFF, so each of the eight bits finds them.
    engine.SetzeProgrammbit(static_cast<std::uint16_t>(1 << p));
    EXPECT_TRUE(engine.SucheVariable("M_PI", typ, dim, maske));
    EXPECT_TRUE(engine.SucheVariable("MEPAR", typ, dim, maske));
  }
  // Store 0 ignores the program mask.
  engine.SetzeProgrammbit(1 << 5);
  const float g[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(engine.DeklariereVariable("J_TEACH", 0, g), "J_TEACH");
  engine.SetzeProgrammbit(1 << 6);
  EXPECT_NE(engine.ErmittleVariablenwert("J_TEACH", "", 0), nullptr);
  EXPECT_TRUE(engine.SucheVariable("J_TEACH", typ, dim, maske));
  EXPECT_EQ(typ, 0);
}

TEST_F(Variablenspeicher, APositionBringsItsComponents) {
  const float p[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  const int vorher11 = engine.Eintragsanzahl(11);
  const int vorher1 = engine.Eintragsanzahl(1);
  EXPECT_EQ(engine.DeklariereVariable("P1", 1, p), "P1");
  EXPECT_EQ(engine.Eintragsanzahl(1), vorher1 + 1);
  EXPECT_EQ(engine.Eintragsanzahl(11), vorher11 + 10);
  const char* namen[] = {"P1.X", "P1.Y", "P1.Z", "P1.A", "P1.B", "P1.C", "P1.L1", "P1.L2", "P1.FLG1", "P1.FLG2"};
  for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(Wert<float>(namen[i], 11), p[i]) << namen[i];
  const float j[8] = {11, 12, 13, 14, 15, 16, 17, 18};
  EXPECT_EQ(engine.DeklariereVariable("J1", 2, j), "J1");
  EXPECT_FLOAT_EQ(Wert<float>("J1.J8", 11), 18.0f);
  // Ten components of P1 and eight of J1 make 18 new reals.
  EXPECT_EQ(engine.Eintragsanzahl(11), vorher11 + 18);
  // A constant position has components under its generated name.
  const std::string k = engine.DeklariereVariable("", 1, p);
  EXPECT_FLOAT_EQ(Wert<float>((k + ".FLG2").c_str(), 11), 10.0f);
}

// The expected mask lists the types a variable may stand in for. A real such as M_PI covers types
// 3 to 14, while a bit covers only 5 and 6.
TEST_F(Variablenspeicher, FindReportsTypeDimensionsAndCompatibility) {
  struct Fall {
    const char* Name;
    int Typ;
    int Dimensionen;
    std::int32_t Maske;
  };
  const Fall faelle[] = {
      {"M_IN", 6, 1, TypBereich(5, 6)},         {"M_ON", 5, 0, TypBereich(5, 6)},
      {"M_MODE", 3, 0, TypBereich(3, 8)},       {"M_PI", 11, 0, TypBereich(3, 14)},
      {"P_CURR", 1, 0, TypBit(1) | TypBit(17)}, {"J_ORIGIN", 2, 0, TypBit(0) | TypBit(2) | TypBit(18)},
      {"C_DATE", 15, 0, TypBereich(15, 16)},    {"C_PRG", 16, 1, TypBereich(15, 16)},
      {"MEPAR", 12, 1, TypBereich(3, 14)},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.Name);
    int typ = -1, dim = 0;
    std::int32_t maske = 0;
    ASSERT_TRUE(engine.SucheVariable(f.Name, typ, dim, maske));
    EXPECT_EQ(typ, f.Typ);
    EXPECT_EQ(dim, f.Dimensionen);
    EXPECT_EQ(maske, f.Maske);
  }
  int typ = -1, dim = 0;
  // The mask is combined with what the caller passes in, so a caller that wants only this
  // variable's types must set it to zero first, as the loop above does.
  std::int32_t maske = TypBit(30);
  ASSERT_TRUE(engine.SucheVariable("M_IN", typ, dim, maske));
  EXPECT_EQ(maske, TypBit(30) | TypBereich(5, 6)) << "bits are added";
  EXPECT_FALSE(engine.SucheVariable("m_in", typ, dim, maske));
  EXPECT_FALSE(engine.SucheVariable("", typ, dim, maske));
}

// The element count is the product of the extents up to the first zero. A zero before a used
// extent makes the field invalid, so {3, 0, 2} has neither elements nor dimensions, while a
// negative extent still counts as a dimension but gives no elements.
TEST_F(Variablenspeicher, ElementCountsDimensionsAndIndexes) {
  struct Fall {
    std::int32_t e[3];
    long long Anzahl;
    int Dimensionen;
  };
  const Fall faelle[] = {{{3, 0, 0}, 3, 1}, {{3, 4, 0}, 12, 2}, {{3, 4, 2}, 24, 3},
                         {{3, 0, 2}, 0, 0}, {{0, 4, 2}, 0, 0},  {{-3, 0, 0}, 0, 1}};
  for (const Fall& f : faelle) {
    EXPECT_EQ(CRoboterEngine::ZaehleFeldelemente(f.e), f.Anzahl);
    EXPECT_EQ(CRoboterEngine::ErmittleDimensionen(f.e), f.Dimensionen);
  }
  const std::int32_t e[3] = {3, 4, 0};
  // The first subscript runs fastest. With extents 3 and 4, "2 1" gives 1 * 3 + 2 = 5. Missing
  // subscripts count as 0, so "2" alone gives 2.
  EXPECT_EQ(engine.BerechneFeldindex("2 1", e), 5);
  EXPECT_EQ(engine.BerechneFeldindex("", e), 0);
  EXPECT_EQ(engine.BerechneFeldindex("2", e), 2);
  const std::int32_t e3[3] = {3, 4, 2};
  EXPECT_EQ(engine.BerechneFeldindex("1 2 1", e3), (1 * 4 + 2) * 3 + 1);
  // A subscript that names an integer variable takes its value.
  const std::int32_t zwei = 2;
  engine.DeklariereVariable("MI", 3, &zwei);
  EXPECT_EQ(engine.BerechneFeldindex("MI 1", e), 5);
  // M_MODE starts at 1, so the name used as a subscript gives index 1.
  EXPECT_EQ(engine.BerechneFeldindex("M_MODE", e), 1);
}

// Reading outside a field must give null and not a neighbour's memory. The index counts from the
// field's base, which is 0 for declared arrays and the group address for inputs and outputs.
TEST_F(Variablenspeicher, ArrayElementsAreFoundInsideTheirRange) {
  const std::int32_t e[3] = {10, 0, 0};
  std::int32_t werte[10];
  for (int i = 0; i < 10; ++i) werte[i] = 100 + i;
  ASSERT_EQ(engine.DeklariereVariable("MA", 4, werte, e), "MA");
  // An empty index means the first element.
  EXPECT_EQ(Wert<std::int32_t>("MA", 4, ""), 100);
  EXPECT_EQ(Wert<std::int32_t>("MA", 4, "9"), 109);
  EXPECT_EQ(engine.ErmittleVariablenwert("MA", "10", 4), nullptr);
  EXPECT_EQ(engine.ErmittleVariablenwert("MA", "-1", 4), nullptr);
  // M_IN of the second group starts at its input address 16; below it there is no element.
  EXPECT_NE(engine.ErmittleVariablenwert("M_IN", "0", 6), nullptr);
  EXPECT_NE(engine.ErmittleVariablenwert("M_IN", "31", 6), nullptr);
  EXPECT_EQ(engine.ErmittleVariablenwert("M_IN", "32", 6), nullptr);
  // The output group is one byte wide and starts at 900, so 900 to 907 are valid and the numbers
  // on either side are not.
  EXPECT_EQ(engine.ErmittleVariablenwert("M_OUT", "899", 6), nullptr);
  EXPECT_NE(engine.ErmittleVariablenwert("M_OUT", "900", 6), nullptr);
  EXPECT_NE(engine.ErmittleVariablenwert("M_OUT", "907", 6), nullptr);
  EXPECT_EQ(engine.ErmittleVariablenwert("M_OUT", "908", 6), nullptr);
  // The first group answers 0..15, the second 16..31.
  EXPECT_NE(engine.ErmittleVariablenwert("M_IN", "15", 6), engine.ErmittleVariablenwert("M_IN", "16", 6));
  // Wrong kinds and names give nothing.
  EXPECT_EQ(engine.ErmittleVariablenwert("MA", "", 3), nullptr);
  EXPECT_EQ(engine.ErmittleVariablenwert("MA", "", 22), nullptr);
  EXPECT_EQ(engine.ErmittleVariablenwert("MA", "", -1), nullptr);
}

TEST_F(Variablenspeicher, TwoEntriesOfOneNameTheFirstIsFound) {
  // The translators never do this; the initialisation does for M_IN.
  const float a = 1.0f;
  engine.DeklariereVariable("MF", 11, &a);
  EXPECT_FLOAT_EQ(Wert<float>("MF", 11), 1.0f);
  int typ = -1, dim = 0;
  std::int32_t maske = 0;
  engine.SucheVariable("M_IN", typ, dim, maske);
  // Two input groups give two entries named M_IN. The search by name returns the first, with base
  // 0 and 16 elements, so the second group is reached only through the index.
  const Feldbeschreibung* erstes = engine.Feldeintrag(6, engine.SucheEintrag(6, "M_IN"));
  ASSERT_NE(erstes, nullptr);
  EXPECT_EQ(erstes->Basisindex, 0);
  EXPECT_EQ(erstes->Elementanzahl, 16);
}

// A refused declaration returns an empty name and leaves the reason in Fehlertext.
TEST_F(Variablenspeicher, NamesLongerThanTheFieldAreRefused) {
  const std::string lang23(23, 'M');
  EXPECT_EQ(engine.DeklariereVariable(lang23, 11), lang23);
  const std::string lang24(24, 'M');
  EXPECT_EQ(engine.DeklariereVariable(lang24, 11), "");
  EXPECT_EQ(engine.Fehlertext(), lang24 + ", der Name darf maximal 23 Zeichen lang sein !");
  // A position needs room for ".FLG2" behind its name.
  EXPECT_EQ(engine.DeklariereVariable(std::string(18, 'P'), 1), std::string(18, 'P'));
  EXPECT_EQ(engine.DeklariereVariable(std::string(19, 'P'), 1), "");
  EXPECT_EQ(engine.Fehlertext(), std::string(19, 'P') + ", der Name darf maximal 18 Zeichen lang sein !");
  EXPECT_EQ(engine.DeklariereVariable("P_TEACHPUNKT_015", 1), "P_TEACHPUNKT_015");
  EXPECT_NE(engine.ErmittleVariablenwert("P_TEACHPUNKT_015.FLG2", "", 11), nullptr);
}

TEST_F(Variablenspeicher, AScalarWithoutValueStartsAtZero) {
  // Fill the entry a fresh declaration reuses after initialisation.
  const double d = 77.0;
  // The initialisation empties the store, so MNEU takes over the place that held 77. Without
  // clearing at declaration, the old number would show up.
  engine.DeklariereVariable("MDOPPEL", 13, &d);
  engine.InitialisiereVariablen();
  EXPECT_EQ(engine.DeklariereVariable("MNEU", 13), "MNEU");
  EXPECT_EQ(Wert<double>("MNEU", 13), 0.0);
  EXPECT_EQ(engine.DeklariereVariable("CLEER", 15), "CLEER");
  EXPECT_EQ(Text("CLEER", 15), "");
}

// Pairs a store with its capacity and with the number used in the error text. That number is not
// the store number: store 11 reports 10 and store 17 reports 20.
struct Speichergrenze {
  int Speicher;
  int Kapazitaet;
  int Meldung;
};

TEST_F(Variablenspeicher, AFullStoreRefusesAndOverwritesNothing) {
  const Speichergrenze faelle[] = {{3, 2048, 2}, {17, 1024, 20}, {19, 2048, 17}, {11, 4096, 10}, {21, 1024, 19}};
  for (const Speichergrenze& f : faelle) {
    SCOPED_TRACE(f.Speicher);
    engine.InitialisiereVariablen();
    EXPECT_EQ(Speicherkapazitaet(f.Speicher), f.Kapazitaet);
    EXPECT_EQ(Speichermeldungsnummer(f.Speicher), f.Meldung);
    std::string erster;
    while (engine.Eintragsanzahl(f.Speicher) < f.Kapazitaet) {
      const std::string n = engine.DeklariereVariable("", f.Speicher);
      // A failed declaration would not raise the count, so this assertion also keeps the loop from
      // running forever.
      ASSERT_FALSE(n.empty());
      if (erster.empty()) erster = n;
    }
    // The name of the last entry is kept to show that the refused declaration did not write over
    // it.
    const std::string letzter = engine.Kopf(f.Speicher, f.Kapazitaet - 1)->Name;
    EXPECT_EQ(engine.DeklariereVariable("", f.Speicher), "");
    EXPECT_EQ(engine.Fehlertext(), "Variablenspeicher " + std::to_string(f.Meldung) + " erschöpft !");
    EXPECT_EQ(engine.Eintragsanzahl(f.Speicher), f.Kapazitaet);
    EXPECT_EQ(std::string(engine.Kopf(f.Speicher, f.Kapazitaet - 1)->Name), letzter);
  }
  // A position needs room for its ten components too.
  engine.InitialisiereVariablen();
  while (engine.Eintragsanzahl(11) < 4090) engine.DeklariereVariable("", 11);
  const int positionen = engine.Eintragsanzahl(1);
  EXPECT_EQ(engine.DeklariereVariable("PVOLL", 1), "");
  EXPECT_EQ(engine.Fehlertext(), "Variablenspeicher 10 erschöpft !");
  EXPECT_EQ(engine.Eintragsanzahl(1), positionen);
  EXPECT_EQ(engine.Eintragsanzahl(11), 4090);
  // Every store has its number; store 0 is never checked.
  for (int s = 1; s < 22; ++s) EXPECT_GE(Speichermeldungsnummer(s), 0) << s;
  // Store 0 has no message number, which -1 expresses.
  EXPECT_EQ(Speichermeldungsnummer(0), -1);
}

TEST_F(Variablenspeicher, ValueTexts) {
  const float p[10] = {100, 0, 0, 0, 0, 0, 0, 0, 7, 0};
  engine.DeklariereVariable("P9", 1, p);
  const float f = 1.5f;
  engine.DeklariereVariable("MR", 11, &f);
  const std::uint8_t b = 255;
  engine.DeklariereVariable("MB", 7, &b);
  const std::uint16_t w = 10;
  engine.DeklariereVariable("MW", 9, &w);
  const std::int32_t i = -42;
  engine.DeklariereVariable("MI", 3, &i);
  const double d = 2.25;
  engine.DeklariereVariable("MD", 13, &d);
  engine.DeklariereVariable("CT", 15, "Hallo Welt");
  const std::string ausdruck = engine.DeklariereVariable("", 19, "M1 11 ");
  // The flags are stored as floats but shown as whole numbers in hexadecimal. 300.7 is cut to 300,
  // of which the low byte 44 remains as 0x2C, and -1 becomes 0xFFFFFFFF.
  const float flg[10] = {0, 0, 0, 0, 0, 0, 0, 0, 300.7f, -1.0f};
  engine.DeklariereVariable("P8", 1, flg);

  struct Fall {
    std::string Name;
    int Typ;
    const char* Index;
    const char* Text;
  };
  // The format follows the type: two decimals inside positions and joints, six for a real, two hex
  // digits for a byte and four for a word. An expression has no value text, and an unknown name or
  // type gives an error text instead of a null pointer.
  const Fall faelle[] = {
      {"P9", 1, "", "(100.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00) (0x07,0x00000000)"},
      {"P8", 1, "", "(0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00) (0x2C,0xFFFFFFFF)"},
      {"J_ORIGIN", 2, "", "(10.00,20.00,30.00,40.00,50.00,60.00,70.00,80.00)"},
      {"MR", 11, "", "1.500000"},
      {"MB", 7, "", "0xFF"},
      {"MW", 9, "", "0x000A"},
      {"MI", 3, "", "-42"},
      {"MD", 13, "", "2.250000"},
      {"CT", 15, "", "Hallo Welt"},
      {ausdruck, 19, "", "n.a."},
      {"M_IN", 6, "17", "0"},
      {"C_PRG", 16, "3", "P3"},
      {"MEPAR", 12, "2", "3.250000"},
      {"NIEMAND", 3, "", "Internal error"},
      {"MI", 23, "", "Internal error"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.Name);
    Anweisung a;
    LeereAnweisung(a);
    // The text is looked up through an instruction item, so type, name and index are packed into
    // one first and then read back as item 0.
    FuegeItemAn(a, f.Typ, f.Name, f.Index);
    EXPECT_EQ(engine.ErmittleVariablenText(a, 0), f.Text);
  }
}

// The second part of a parameter line gives the array size and the fourth the array name. The
// values follow from there.
TEST_F(Variablenspeicher, MovementParameterArrays) {
  const Feldbeschreibung* mepar = engine.Feldeintrag(12, engine.SucheEintrag(12, "MEPAR"));
  ASSERT_NE(mepar, nullptr);
  EXPECT_EQ(mepar->Elementanzahl, 6);
  EXPECT_EQ(mepar->Ausdehnung[0], 6);
  EXPECT_EQ(engine.Kopf(12, engine.SucheEintrag(12, "MEPAR"))->Programmmaske, 0xFF);
  const float erwartet[6] = {1.5f, -2.0f, 3.25f, 0, 0, 9.0f};
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(Wert<float>("MEPAR", 12, std::to_string(i).c_str()), erwartet[i]);
  EXPECT_FLOAT_EQ(Wert<float>("MEXTL", 12, "1"), 8.0f);
  // A line with fewer values than its count reads the missing ones as 0.
  EXPECT_FLOAT_EQ(Wert<float>("MEXTL1", 12, "0"), 1.0f);
  // The line announces three values but holds one. The next part is its description, which must
  // not be taken for a number that is there.
  EXPECT_FLOAT_EQ(Wert<float>("MEXTL1", 12, "2"), 0.0f);
  // Only FLOAT_ARRAY lines of the movement group become arrays.
  EXPECT_EQ(engine.SucheEintrag(12, "JSAFE"), -1);
  EXPECT_EQ(engine.SucheEintrag(12, "INB"), -1);
}

TEST(Systemvariablen, InitialValuesOfEveryOne) {
  auto roboter = Testroboter();
  Testbedienfeld feld;
  feld.override_ = 35.0f;
  feld.greifer = true;
  // Panel and clock must be in place before the initialisation, which copies their answers into
  // the variables. Both are put back when the test ends.
  InstalliertesBedienfeld installiert(&feld);
  ManualClock uhr;
  uhr.SetLocalNow(LocalDateTime{2026, 12, 27, 1, 2, 3});
  ScopedService<IClock> zeit(&uhr);
  CRoboterEngine engine;
  engine.SetzeRoboter(roboter.get(), 3);
  // Both are set to other values first, so the zeros checked below can only come from the
  // initialisation.
  engine.Kreisphase = 2;
  engine.Ruecksprungtiefe = 5;
  engine.InitialisiereVariablen();
  EXPECT_EQ(engine.Kreisphase, 0);
  EXPECT_EQ(engine.Ruecksprungtiefe, 0);
  // The station comes from the robot record, the robot number from SetzeRoboter, and both must
  // reach the panel.
  EXPECT_EQ(feld.letzteStation, 2);
  EXPECT_EQ(feld.letzterRoboter, 3);
  EXPECT_FLOAT_EQ(roboter->GeschwindigkeitLinear, 42.5f);
  EXPECT_FLOAT_EQ(roboter->GeschwindigkeitGelenk, 42.5f);
  EXPECT_FLOAT_EQ(roboter->GeschwindigkeitKreis, 42.5f);

  auto text = [&](const char* n, int typ, const char* index = "") {
    Anweisung a;
    LeereAnweisung(a);
    FuegeItemAn(a, typ, n, index);
    return engine.ErmittleVariablenText(a, 0);
  };
  struct Fall {
    const char* Name;
    int Typ;
    const char* Index;
    const char* Text;
  };
  // Several values show where they come from: M_OPOVRD has the panel's 35 while M_OVRD starts at
  // 100, M_RSPD repeats the robot's speed, and M_HNDCQ(1) is the closed gripper. P_TOOL takes six
  // numbers of the active tool, so its seventh value, 3.5, does not appear. Date and time parts
  // are written without leading zeros.
  const Fall faelle[] = {
      {"M_ON", 5, "", "1"},
      {"M_OFF", 5, "", "0"},
      {"M_BRKCQ", 6, "0", "0"},
      {"M_BRKCQ", 6, "8", "0"},
      {"M_HNDCQ", 6, "0", "0"},
      {"M_HNDCQ", 6, "1", "1"},
      {"M_HNDCQ", 6, "2", "0"},
      {"M_SVO", 6, "0", "1"},
      {"M_SVO", 6, "3", "1"},
      {"M_IN", 6, "0", "0"},
      {"M_IN", 6, "31", "0"},
      {"M_OUT", 6, "900", "0"},
      {"M_MODE", 3, "", "1"},
      {"M_BTIME", 3, "", "14600"},
      {"M_OPOVRD", 11, "", "35.000000"},
      {"M_OVRD", 11, "", "100.000000"},
      {"M_JOVRD", 11, "", "100.000000"},
      {"M_NOVRD", 11, "", "100.000000"},
      {"M_NJOVRD", 11, "", "100.000000"},
      {"M_SPD", 11, "", "100.000000"},
      {"M_NSPD", 11, "", "100.000000"},
      {"M_RSPD", 11, "", "42.500000"},
      {"M_G", 11, "", "9.806650"},
      {"M_PI", 11, "", "3.141593"},
      {"M_EXP", 11, "", "2.718282"},
      {"P_CURR", 1, "", "(100.00,101.00,102.00,103.00,104.00,105.00,0.00,0.00) (0x00,0x00000000)"},
      {"P_ZERO", 1, "", "(0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00) (0x00,0x00000000)"},
      {"P_TOOL", 1, "", "(0.50,1.00,1.50,2.00,2.50,3.00,0.00,0.00) (0x00,0x00000000)"},
      {"P_NTOOL", 1, "", "(0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00) (0x00,0x00000000)"},
      {"P_BASE", 1, "", "(1.00,2.00,3.00,4.00,5.00,6.00,0.00,0.00) (0x00,0x00000000)"},
      {"P_NBASE", 1, "", "(0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00) (0x00,0x00000000)"},
      {"J_CURR", 2, "", "(0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00)"},
      {"J_ORIGIN", 2, "", "(10.00,20.00,30.00,40.00,50.00,60.00,70.00,80.00)"},
      {"C_DATE", 15, "", "2026/12/27"},
      {"C_MAKER", 15, "", "Copyright 2026"},
      {"C_TIME", 15, "", "1/2/3"},
      {"C_USER", 15, "", "USER"},
      {"C_MECHA", 16, "0", "none"},
      {"C_MECHA", 16, "3", "Mechanismus 3"},
      {"C_PRG", 16, "0", "none"},
      {"C_PRG", 16, "8", "P8"},
      {"P_CURR.Y", 11, "", "101.000000"},
      {"P_TOOL.C", 11, "", "3.000000"},
      {"P_BASE.FLG2", 11, "", "0.000000"},
      {"J_ORIGIN.J8", 11, "", "80.000000"},
      {"J_CURR.J1", 11, "", "0.000000"},
  };
  for (const Fall& f : faelle) EXPECT_EQ(text(f.Name, f.Typ, f.Index), f.Text) << f.Name << "(" << f.Index << ")";
  // Array sizes.
  struct Groesse {
    const char* Name;
    int Typ;
    int Elemente;
  };
  for (const Groesse& g :
       {Groesse{"M_BRKCQ", 6, 9}, Groesse{"M_HNDCQ", 6, 9}, Groesse{"M_SVO", 6, 4}, Groesse{"M_IN", 6, 16},
        Groesse{"M_OUT", 6, 8}, Groesse{"C_MECHA", 16, 4}, Groesse{"C_PRG", 16, 9}}) {
    // For M_IN this finds the first group only, hence 16 elements and not 32.
    const Feldbeschreibung* f = engine.Feldeintrag(g.Typ, engine.SucheEintrag(g.Typ, g.Name));
    ASSERT_NE(f, nullptr) << g.Name;
    EXPECT_EQ(f->Elementanzahl, g.Elemente) << g.Name;
  }
  // One M_IN array per input group, with the group's address as base index.
  int gruppen = 0;
  for (int i = 0; i < engine.Eintragsanzahl(6); ++i)
    if (std::string(engine.Kopf(6, i)->Name) == "M_IN") {
      // The entries must come in group order, address 0 before 16, because the search by name
      // depends on which one is first.
      EXPECT_EQ(engine.Feldeintrag(6, i)->Basisindex, gruppen == 0 ? 0 : 16);
      ++gruppen;
    }
  EXPECT_EQ(gruppen, 2);
  // Every system variable is visible to every program.
  for (int s = 0; s < 22; ++s)
    for (int i = 0; i < engine.Eintragsanzahl(s); ++i) EXPECT_EQ(engine.Kopf(s, i)->Programmmaske, 0xFF);
}

TEST(Systemvariablen, UnreadableClockPartsAndOtherGroupWidths) {
  auto roboter = Testroboter();
  // Width code 2 makes a group of 32 bits. Code 7 is unknown and gives a group without elements.
  roboter->TypDigiIn = 2;
  roboter->TypDigiOut = 7;
  ManualClock uhr;  // no local time set: every part unreadable
  ScopedService<IClock> zeit(&uhr);
  CRoboterEngine engine;
  engine.SetzeRoboter(roboter.get(), 0);
  engine.InitialisiereVariablen();
  // The date falls back to zeros but the time to -1, because 0 is a valid hour, minute and second.
  EXPECT_STREQ(static_cast<const char*>(engine.ErmittleVariablenwert("C_DATE", "", 15)), "0/0/0");
  EXPECT_STREQ(static_cast<const char*>(engine.ErmittleVariablenwert("C_TIME", "", 15)), "-1/-1/-1");
  EXPECT_STREQ(static_cast<const char*>(engine.ErmittleVariablenwert("C_MAKER", "", 15)), "Copyright 0");
  EXPECT_EQ(engine.Feldeintrag(6, engine.SucheEintrag(6, "M_IN"))->Elementanzahl, 32);
  EXPECT_EQ(engine.Feldeintrag(6, engine.SucheEintrag(6, "M_OUT"))->Elementanzahl, 0);
  // M_OUT still exists as an entry, but with no elements even its base address lies outside it.
  EXPECT_EQ(engine.ErmittleVariablenwert("M_OUT", "900", 6), nullptr);
  // Without a panel: override 100, gripper open.
  EXPECT_FLOAT_EQ(*static_cast<const float*>(engine.ErmittleVariablenwert("M_OPOVRD", "", 11)), 100.0f);
  EXPECT_EQ(*static_cast<const std::int32_t*>(engine.ErmittleVariablenwert("M_HNDCQ", "1", 6)), 0);
}

TEST(Systemvariablen, TheSystemClockGivesAPlausibleLocalTime) {
  const LocalDateTime t = SystemLocalNow();
  EXPECT_GE(t.year, 2020);
  EXPECT_GE(t.month, 1);
  EXPECT_LE(t.month, 12);
  EXPECT_GE(t.day, 1);
  // 60 is allowed because a clock may report a leap second.
  EXPECT_LE(t.second, 60);
}

}  // namespace

namespace {

TEST(Systemvariablen, ResetGlobalsTakesThePanelStandInAway) {
  Testbedienfeld feld;
  feld.override_ = 12.0f;
  // The panel is installed without the scope helper, so that only ResetGlobals can take it away.
  // This must happen before the local object ends, or the global pointer would be left dangling.
  robotlang::SetzeBedienfeldzustand(&feld);
  EXPECT_FLOAT_EQ(robotlang::Bedienfeldzustand().Override(0), 12.0f);
  ResetGlobals();
  EXPECT_FLOAT_EQ(robotlang::Bedienfeldzustand().Override(0), 100.0f);
}

}  // namespace

namespace {

// The name index answers as a scan of the stores would: search order, the
// first visible entry of a name, exact case, whole names.
TEST(Namensindex, AnswersAsTheScanWould) {
  auto roboter = Testroboter();
  CRoboterEngine e;
  e.SetzeRoboter(roboter.get(), 0);
  e.SetzeProgrammbit(1);
  e.InitialisiereVariablen();
  const float eins = 1.0f, zwei = 2.0f;
  const std::int32_t drei = 3;
  // The argument is the mask itself, so 2 means the second bit.
  e.SetzeProgrammbit(2);
  e.DeklariereVariable("MX", Werttyp::Real, &eins);  // program 1's entry first
  e.SetzeProgrammbit(1);
  e.DeklariereVariable("MX", Werttyp::Real, &zwei);
  e.DeklariereVariable("MX", Werttyp::Ganzzahl, &drei);  // store 3 comes before store 11
  int typ = -1, dim = 0;
  std::int32_t m = 0;
  ASSERT_TRUE(e.SucheVariable("MX", typ, dim, m));
  // The search without a type goes through the stores in rising order, so the integer in store 3
  // wins although the real was declared earlier.
  EXPECT_EQ(typ, Werttyp::Ganzzahl);
  // With the type given, only store 11 counts. Its first MX belongs to the other program and has
  // to be passed over, which gives 2 here and 1 after the switch.
  EXPECT_EQ(*static_cast<const float*>(e.ErmittleVariablenwert("MX", "", Werttyp::Real)), 2.0f);
  e.SetzeProgrammbit(2);
  EXPECT_EQ(*static_cast<const float*>(e.ErmittleVariablenwert("MX", "", Werttyp::Real)), 1.0f);
  EXPECT_FALSE(e.SucheVariable("mx", typ, dim, m)) << "names are compared exactly";
  EXPECT_FALSE(e.SucheVariable("M", typ, dim, m));
  const std::string lang(MaxVariablenname, 'M');
  EXPECT_FALSE(e.DeklariereVariable(lang, Werttyp::Ganzzahl, &drei).empty());
  EXPECT_TRUE(e.SucheVariable(lang, typ, dim, m));
  // The longer name must not be cut to the field length before comparing, or it would match the
  // entry that was just declared.
  EXPECT_FALSE(e.SucheVariable(lang + "M", typ, dim, m)) << "a name longer than the field is none";
  e.SetzeProgrammbit(4);
  EXPECT_FALSE(e.SucheVariable("MX", typ, dim, m));
  // Emptied with the stores.
  e.InitialisiereVariablen();
  e.SetzeProgrammbit(1);
  // A name left in the index after the stores are emptied would point at an entry that no longer
  // holds MX. The system variables are entered again, so M_PI is found.
  EXPECT_FALSE(e.SucheVariable("MX", typ, dim, m));
  EXPECT_TRUE(e.SucheVariable("M_PI", typ, dim, m));
}

}  // namespace
