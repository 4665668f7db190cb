/*
 * Checks how the translator turns literals, index lists, expressions and conditions into typed
 * values and stored texts. Some tests hand token lists straight to the parsing methods, others
 * send a whole numbered line through the fixture. The parsing methods share a running token index,
 * which the caller sets to 0 and which afterwards tells how much was taken. Constants and partial
 * expressions are declared in the engine under numbered names, and the records refer to those
 * names. Expected names such as #C#13#0 depend on everything declared before, so most cases start
 * with a fresh translator, and where one is reused the order of the calls matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

#include "TranslatorFixture.h"

namespace {

using Tokens = std::vector<std::string>;

// A refused literal is described by type -1 and no tokens taken; Wert and Text are then not looked
// at.
struct Literal {
  Tokens Token;
  bool Ok;
  int Typ;
  double Wert;       // integer, bit, real, double
  std::string Text;  // string
  int Verbraucht;    // tokens taken
};

// An exponent with a sign arrives as three tokens, because the sign is split off: 1.5E, + and 3
// together give the double 1500 and use up all three. If the digits are missing, only the first
// token is taken and the value stays the single real 1.5. The suffixes %, ! and # ask for integer,
// single and double, yet 12.5% remains a real because of its fraction. Inside quotes neither
// suffix nor exponent has a meaning.
TEST(Literale, EveryForm) {
  const Literal faelle[] = {
      {{"100"}, true, 3, 100, "", 1},
      {{"-12"}, true, 3, -12, "", 1},
      {{"1"}, true, 5, 1, "", 1},
      {{"0"}, true, 5, 0, "", 1},
      {{"1.5"}, true, 11, 1.5, "", 1},
      {{".5"}, true, 11, 0.5, "", 1},
      {{"1.5#"}, true, 13, 1.5, "", 1},
      {{"2%"}, true, 3, 2, "", 1},
      {{"2.5!"}, true, 11, 2.5, "", 1},
      {{"&HFF"}, true, 3, 255, "", 1},
      {{"&HE1"}, true, 3, 225, "", 1},
      {{"&B101"}, true, 3, 5, "", 1},
      {{"1.5E", "+", "3"}, true, 13, 1500, "", 3},
      {{"2E", "-", "2"}, true, 13, 0.02, "", 3},
      {{"1E5"}, true, 3, 15, "", 1},
      {{"1.5E", "+"}, true, 11, 1.5, "", 1},
      {{"12.5%"}, true, 11, 12.5, "", 1},
      {{"\"A%B\""}, true, 15, 0, "A%B", 1},
      {{"\"1.5E\""}, true, 15, 0, "1.5E", 1},
      {{"\""}, true, 15, 0, "", 1},
      {{"\"\""}, true, 15, 0, "", 1},
      {{"&HXY"}, false, -1, 0, "", 0},
      {{"&B102"}, true, 3, 102, "", 1},
      {{"ABC"}, false, -1, 0, "", 0},
      {{"+"}, false, -1, 0, "", 0},
      {{"E"}, false, -1, 0, "", 0},
      {{"."}, false, -1, 0, "", 0},
      {{"\"" + std::string(130, 'x') + "\""}, false, -1, 0, "", 0},
  };
  for (const Literal& f : faelle) {
    SCOPED_TRACE(f.Token[0]);
    Uebersetzer u(Dialekt::Melfa);
    // typ starts at 0, a value no case expects, so the comparison with -1 shows that a refusal
    // really writes the type.
    int index = 0, typ = 0;
    Konstantenwert w;
    EXPECT_EQ(u.translator->UebersetzeKonstante(f.Token, static_cast<int>(f.Token.size()), index, typ, w), f.Ok);
    EXPECT_EQ(typ, f.Typ);
    // On refusal the index must stay where it was, so that the caller can try another reading of
    // the same token.
    EXPECT_EQ(index, f.Verbraucht);
    // The type decides which member of the Konstantenwert carries the value; integers and bits
    // share Ganzzahl.
    switch (f.Typ) {
      case 3:
      case 5:
        EXPECT_EQ(w.Ganzzahl, static_cast<int>(f.Wert));
        break;
      case 11:
        EXPECT_FLOAT_EQ(w.Real, static_cast<float>(f.Wert));
        break;
      case 13:
        EXPECT_DOUBLE_EQ(w.Doppelreal, f.Wert);
        break;
      case 15:
        EXPECT_EQ(w.Text, f.Text);
        break;
      default:
        break;
    }
  }
}

// Beyond the float range a single real holds the largest float of its sign;
// compared bit for bit, since infinity lies one unit beside it.
TEST(Literale, SingleRealsBeyondTheFloatRangeSaturate) {
  constexpr float grenze = std::numeric_limits<float>::max();
  // The largest float is about 3.4028e38: 4E38 lies above it and is cut to the limit, while 3.4E38
  // lies just below and must come through unchanged.
  const std::pair<const char*, float> faelle[] = {
      {"4E38!", grenze}, {"-4E38!", -grenze}, {"1E300!", grenze}, {"3.4E38!", 3.4e38f}};
  for (const auto& [text, wert] : faelle) {
    SCOPED_TRACE(text);
    Uebersetzer u(Dialekt::Melfa);
    int index = 0, typ = 0;
    Konstantenwert w;
    ASSERT_TRUE(u.translator->UebersetzeKonstante({text}, 1, index, typ, w));
    EXPECT_EQ(typ, 11);
    EXPECT_EQ(w.Real, wert);
  }
}

struct Liste {
  std::string Zeile;  // tokenised like a line
  bool Ok;
  int Typ;
  // Only as many entries are compared as are listed here: ten for a position, eight for a joint
  // list, none for a refused one.
  std::vector<float> Werte;
};

// The number of values decides the type: six make a position (1), filled up with zeros to ten
// entries, and eight make a joint list (2). A following pair such as (7,0) turns the eight into a
// position again, but is refused after six. Five, seven or nine values are errors, and the commas
// may be left out.
TEST(Literale, CoordinateLists) {
  const Liste faelle[] = {
      {"(100, 200, 300, 0, 0, 0)", true, 1, {100, 200, 300, 0, 0, 0, 0, 0, 0, 0}},
      {"(1 2 3 4 5 6)", true, 1, {1, 2, 3, 4, 5, 6, 0, 0, 0, 0}},
      {"(-1, +2, -3.5, 4, 5, 6)", true, 1, {-1, 2, -3.5f, 4, 5, 6, 0, 0, 0, 0}},
      {"(1,2,3,4,5,6,7,8)", true, 2, {1, 2, 3, 4, 5, 6, 7, 8}},
      {"(1,2,3,4,5,6,7,8)(7,0)", true, 1, {1, 2, 3, 4, 5, 6, 0, 0, 0, 0}},
      {"(1,2,3,4,5,6)(7,0)", false, -1, {}},
      {"(1,2,3,4,5,6,7,8,9)", false, -1, {}},
      {"(1,2,3,4,5)", false, -1, {}},
      {"(1,2,3,4,5,6,7)", false, -1, {}},
      {"(1,2,3,4,5,6", false, -1, {}},
      {"(1,A,3,4,5,6)", false, -1, {}},
      {"(", false, -1, {}},
      {"()", false, -1, {}},
  };
  for (const Liste& f : faelle) {
    SCOPED_TRACE(f.Zeile);
    Uebersetzer u(Dialekt::Melfa);
    // ZerlegeZeile works on a numbered line, so a number is put in front and its token is removed
    // again before the list is parsed.
    Tokens t = u.translator->ZerlegeZeile("10 " + f.Zeile).Token;
    t.erase(t.begin());
    int index = 0, typ = 0;
    Konstantenwert w;
    EXPECT_EQ(u.translator->UebersetzeKonstante(t, static_cast<int>(t.size()), index, typ, w), f.Ok);
    EXPECT_EQ(typ, f.Typ);
    EXPECT_EQ(index, f.Ok ? static_cast<int>(t.size()) : 0);
    for (std::size_t i = 0; i < f.Werte.size(); ++i) EXPECT_FLOAT_EQ(w.Werte[i], f.Werte[i]) << i;
  }
}

TEST(Literale, Classifiers) {
  using T = CRoboterTranslator;
  EXPECT_TRUE(T::IstBit("0"));
  EXPECT_TRUE(T::IstBit("1"));
  EXPECT_FALSE(T::IstBit("10"));
  EXPECT_TRUE(T::IstBinaerzahl("0110"));
  EXPECT_FALSE(T::IstBinaerzahl(""));
  EXPECT_FALSE(T::IstBinaerzahl("012"));
  // The classifiers look at the set of characters and ask for at least one digit; they do not
  // check where a sign stands. A true result therefore does not mean that the text is a
  // well-formed number.
  EXPECT_TRUE(T::IstGanzzahl("-+1-"));
  EXPECT_FALSE(T::IstGanzzahl("-"));
  EXPECT_FALSE(T::IstGanzzahl("+"));
  EXPECT_FALSE(T::IstGanzzahl("1.0"));
  EXPECT_TRUE(T::IstGleitkommazahl("1E.5-"));
  EXPECT_FALSE(T::IstGleitkommazahl("E"));
  EXPECT_FALSE(T::IstGleitkommazahl("."));
  // Only capital letters count, for the exponent as well as for the hex digits below.
  EXPECT_FALSE(T::IstGleitkommazahl("1e5"));
  EXPECT_TRUE(T::IstHexzahl("09AF"));
  EXPECT_FALSE(T::IstHexzahl("0x1"));
  EXPECT_FALSE(T::IstHexzahl("ab"));
  // The mask for a target type has one bit for each source type it accepts. Type 9 takes 3 to 4
  // and 7 to 10, type 7 stops at 8, and a type without such a rule gives 0.
  EXPECT_EQ(T::ErmittleTypMaske(9), TypBereich(3, 4) | TypBereich(7, 10));
  EXPECT_EQ(T::ErmittleTypMaske(7), TypBereich(3, 4) | TypBereich(7, 8));
  EXPECT_EQ(T::ErmittleTypMaske(13), TypBereich(11, 14));
  EXPECT_EQ(T::ErmittleTypMaske(19), 0);
  EXPECT_EQ(T::SetzeTypBit(0, 18), TypBit(18));
  // Type codes run up to 18; a code beyond that or below 0 leaves the mask as it was instead of
  // shifting by an invalid amount.
  EXPECT_EQ(T::SetzeTypBit(5, 19), 5);
  EXPECT_EQ(T::SetzeTypBit(5, -1), 5);
}

TEST(Literale, ConstantsAreDeclaredWithTheirValues) {
  Uebersetzer u(Dialekt::Melfa);
  ASSERT_TRUE(u.Zeile("10 MD# = 1.5E+3"));
  // The D in the name is type 13 as a hex digit, the part after it the running number within the
  // engine.
  const void* d = u.engine.ErmittleVariablenwert("#C#D#1", "", 13);
  ASSERT_NE(d, nullptr);
  EXPECT_DOUBLE_EQ(*static_cast<const double*>(d), 1500.0);
  ASSERT_TRUE(u.Zeile("20 MI = &HFF"));
  EXPECT_EQ(*static_cast<const std::int32_t*>(u.engine.ErmittleVariablenwert("#C#3#3", "", 3)), 255);
  ASSERT_TRUE(u.Zeile("30 PX = (10, 20, 30, 40, 50, 60)"));
  const std::string p = "#C#1#8";
  // The parts of a position constant are read like those of a variable, by a component name after
  // a dot: Z is the third value of the list. FLG2 was not given in the list and reads as 0.
  EXPECT_FLOAT_EQ(*static_cast<const float*>(u.engine.ErmittleVariablenwert(p + ".Z", "", 11)), 30.0f);
  EXPECT_FLOAT_EQ(*static_cast<const float*>(u.engine.ErmittleVariablenwert(p + ".FLG2", "", 11)), 0.0f);
  // Equal literals are not shared: each use declares its own constant.
  const int vorher = u.engine.Eintragsanzahl(3);
  // The count is taken directly before this line, so the difference of two comes from the two
  // sevens alone.
  ASSERT_TRUE(u.Zeile("40 MI = 7 + 7"));
  EXPECT_EQ(u.engine.Eintragsanzahl(3), vorher + 2);
}

TEST(Literale, BitLiteralsPerDialect) {
  // MELFA makes a bit literal an integer where integers fit; KRL keeps the bit.
  for (Dialekt d : {Dialekt::Melfa, Dialekt::Krl}) {
    Uebersetzer u(d);
    ASSERT_TRUE(u.Zeile("10 MI = 1"));
    // Item 1 is the right side of the assignment. Its text is just the constant's name and a
    // blank, and the digit in the name tells the type: 3 for integer, 5 for bit.
    EXPECT_EQ(u.Ausdruck(u.a.Itemtext[1]), d == Dialekt::Melfa ? "#C#3#3 " : "#C#5#2 ");
    // With any type allowed the first operand fixes the class: 1 is a bit.
    Tokens t{"1"};
    int i = 0, tiefe = 0, typ = -1;
    // With JederTyp the mask is also an output: it comes back as the plain type code 5, not as a
    // mask with bit 5 set.
    std::int32_t maske = JederTyp;
    LeereAnweisung(u.a);
    ASSERT_TRUE(u.translator->UebersetzeAusdruck(u.a, t, 1, i, maske, "", 1, tiefe, &typ));
    EXPECT_EQ(typ, 5);
    EXPECT_EQ(maske, 5);
  }
}

// A one-dimensional array may be indexed from 0 in MELFA but only from 1 in KRL; with three
// dimensions 0 is refused in MELFA too. The number of indexes must match the array, and a variable
// used as an index must be an integer, so MI passes and the real M2 does not.
TEST(Ausdruecke, IndexRulesPerDialect) {
  struct Fall {
    Dialekt Sprache;
    std::string Ausdruck;
    bool Ok;
  };
  const Fall faelle[] = {
      {Dialekt::Melfa, "MA(0)", true},         {Dialekt::Krl, "MA(0)", false},
      {Dialekt::Melfa, "MA(9)", true},         {Dialekt::Krl, "MA(1)", true},
      {Dialekt::Melfa, "MA(-1)", false},       {Dialekt::Melfa, "M3D(1,1,1)", true},
      {Dialekt::Melfa, "M3D(0,1,1)", false},   {Dialekt::Krl, "M3D(1,1,1)", true},
      {Dialekt::Melfa, "M3D(MI,MI,MI)", true}, {Dialekt::Melfa, "M3D(MI,M2,MI)", false},
      {Dialekt::Melfa, "M3D(1,2)", false},     {Dialekt::Melfa, "M3D(1)", false},
      {Dialekt::Melfa, "MA(1,2)", false},      {Dialekt::Melfa, "MA()", false},
      {Dialekt::Melfa, "MA(1", false},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.Ausdruck);
    Uebersetzer u(f.Sprache);
    EXPECT_EQ(u.Zeile("10 M1 = " + f.Ausdruck), f.Ok) << u.translator->Fehlertext();
  }
  Uebersetzer u(Dialekt::Melfa);
  // A constant index comes back as its number; a variable one is marked by -1 in werte and named
  // in texte, because its value is known only at run time. The token index ends behind the closing
  // bracket.
  Tokens t{"(", "1", ",", "MI", ",", "3", ")"};
  int i = 0, werte[3];
  std::string texte[3];
  ASSERT_TRUE(u.translator->UebersetzeOperand(t, 7, i, werte, texte));
  EXPECT_EQ(i, 7);
  EXPECT_EQ(werte[0], 1);
  EXPECT_EQ(werte[1], -1);
  EXPECT_EQ(texte[1], "MI");
  EXPECT_EQ(werte[2], 3);
  // A new array's type and dimensions come from its name.
  Tokens d{"MARR%", "(", "3", ",", "4", ")"};
  int index = 0, typ = 0, dim[3];
  // The token list is changed as well: the type suffix is cut off, so that MARR% is known as MARR
  // from here on. Dimensions that are not used are set to -1.
  ASSERT_TRUE(u.translator->ErmittleVariablentyp(d, 6, index, typ, dim));
  EXPECT_EQ(typ, 4);
  EXPECT_EQ(d[0], "MARR");
  EXPECT_EQ(dim[0], 3);
  EXPECT_EQ(dim[1], 4);
  EXPECT_EQ(dim[2], -1);
  // The suffix decides for names beginning with M, otherwise the first letter does: P, J and C
  // give the array types 17, 18 and 16. A name that fits none of these is refused with type -1.
  for (const auto& [name, erwartet] : std::vector<std::pair<std::string, int>>{
           {"MX#", 14}, {"MX!", 12}, {"MX", 12}, {"PX", 17}, {"JX", 18}, {"CX", 16}, {"XX", -1}}) {
    Tokens v{name, "(", "2", ")"};
    int j = 0, ty = 0, ds[3];
    EXPECT_EQ(u.translator->ErmittleVariablentyp(v, 4, j, ty, ds), erwartet != -1) << name;
    EXPECT_EQ(ty, erwartet) << name;
  }
}

// Conditions: the item text, with the expression texts of its sides.
struct Bedingung {
  Dialekt Sprache;
  std::string Text;
  std::string Meldung;  // empty: accepted
  // Each side appears as the name of its expression followed by its type code, with the operators
  // between and a blank at the end: M2 > 1 becomes "#C#13#0 11 > #C#13#1 5 ".
  std::string Item;
  std::vector<std::pair<std::string, std::string>> Seiten = {};
};

// Brackets do not appear in the item, and the reversed spellings =>, =< and >< are stored as >=,
// <= and <>. Partial results are numbered in the order they are finished: in M2 + 1.5 > MI * 2 the
// left side is #C#13#0, the product is #C#13#1, and the right side is #C#13#2, which only refers
// to the product.
TEST(Ausdruecke, Conditions) {
  const Bedingung faelle[] = {
      {Dialekt::Melfa, "", "", ""},
      {Dialekt::Melfa, "M2 > 1", "", "#C#13#0 11 > #C#13#1 5 ", {{"#C#13#0", "M2 11 "}, {"#C#13#1", "#C#3#3 "}}},
      {Dialekt::Melfa, "M2 >= MI", "", "#C#13#0 11 >= #C#13#1 3 "},
      {Dialekt::Melfa, "M2 => MI", "", "#C#13#0 11 >= #C#13#1 3 "},
      {Dialekt::Melfa, "M2 =< MI", "", "#C#13#0 11 <= #C#13#1 3 "},
      {Dialekt::Melfa, "M2 >< MI", "", "#C#13#0 11 <> #C#13#1 3 "},
      {Dialekt::Melfa, "(M2 = 1) AND (MI = 2)", "", "#C#13#0 11 = #C#13#1 5 AND #C#13#2 3 = #C#13#3 3 "},
      {Dialekt::Melfa, "M2 = 1 AND MI = 2", "", "#C#13#0 11 = #C#13#1 5 AND #C#13#2 3 = #C#13#3 3 "},
      {Dialekt::Melfa, "M2 < 1 OR MI <> 2 XOR C1 = \"X\"", "",
       "#C#13#0 11 < #C#13#1 5 OR #C#13#2 3 <> #C#13#3 3 XOR #C#13#4 15 = #C#13#5 15 "},
      {Dialekt::Melfa, "((M2 < 1) OR (MI <> 2)) AND (M2 > 0)", "",
       "#C#13#0 11 < #C#13#1 5 OR #C#13#2 3 <> #C#13#3 3 AND #C#13#4 11 > #C#13#5 5 "},
      {Dialekt::Melfa,
       "M2 + 1.5 > MI * 2",
       "",
       "#C#13#0 11 > #C#13#2 3 ",
       {{"#C#13#0", "M2 11 + #C#B#106 "}, {"#C#13#1", "MI 3 * #C#3#3 "}, {"#C#13#2", "#C#13#1 "}}},
      // The first operand of a side fixes its class; reals take no integer literal after it.
      {Dialekt::Melfa, "M2 + 1 > 0", "Typen unterschiedlich !", ""},
      {Dialekt::Melfa, "MA(2) > 1", "", "#C#13#0 11 > #C#13#1 5 ", {{"#C#13#0", "MA 12 #C#3#3 "}}},
      {Dialekt::Melfa, "M3D(1,2,1) = 5", "", "#C#13#0 3 = #C#13#1 3 ", {{"#C#13#0", "M3D 4 #C#3#3 #C#3#4 #C#3#5 "}}},
      {Dialekt::Melfa, "ABS(M2) > 1", "", "#C#13#1 11 > #C#13#2 5 ", {{"#C#13#1", "ABS #C#13#0 "}}},
      {Dialekt::Krl, "ABS(M2) > 1", "Fehler in Funktionsaufruf !", ""},
      {Dialekt::Krl, "MA(2) > 1", "", "#C#13#0 11 > #C#13#1 5 "},
      {Dialekt::Melfa, "M2", "", "#C#13#0 11 "},
      {Dialekt::Melfa, "(M2 = 1", ") fehlt !", ""},
      {Dialekt::Melfa, "M2 = 1)", "( fehlt !", ""},
      {Dialekt::Melfa, "M2 = ", "Operand fehlt !", ""},
      {Dialekt::Melfa, "= 1", "Operand fehlt !", ""},
      {Dialekt::Melfa, "M2 = 1 AND", "Operand fehlt !", ""},
      {Dialekt::Melfa, "AND M2 = 1", "Operand fehlt !", ""},
      {Dialekt::Melfa, "(M2 = 1) (MI = 1)", "Anweisung fehlerhaft !", ""},
      {Dialekt::Melfa, "M2 = UNBEKANNT", "Anweisung fehlerhaft !", ""},
      {Dialekt::Melfa, "M3D(1,2", "Array erfordert Index !", ""},
  };
  for (const Bedingung& f : faelle) {
    SCOPED_TRACE(f.Text);
    Uebersetzer u(f.Sprache);
    Tokens t;
    if (!f.Text.empty()) {
      t = u.translator->ZerlegeZeile("10 " + f.Text).Token;
      t.erase(t.begin());
    }
    LeereAnweisung(u.a);
    const bool ok = u.translator->UebersetzeArgumente(u.a, t, static_cast<int>(t.size()));
    if (!f.Meldung.empty()) {
      EXPECT_FALSE(ok);
      EXPECT_EQ(u.translator->Fehlertext(), f.Meldung);
      continue;
    }
    ASSERT_TRUE(ok) << u.translator->Fehlertext();
    // However many comparisons are linked by AND, OR or XOR, the whole condition stays one item of
    // type 5.
    ASSERT_EQ(u.a.Itemanzahl, 1);
    EXPECT_EQ(u.a.Itemart[0], 5);
    EXPECT_EQ(std::string(u.a.Itemtext[0]), f.Item);
    for (const auto& [name, text] : f.Seiten) EXPECT_EQ(u.Ausdruck(name), text) << name;
  }
}

TEST(Ausdruecke, SpecExamples) {
  Uebersetzer u(Dialekt::Melfa);
  const float r = 1.0f;
  u.engine.DeklariereVariable("M1", Werttyp::Real, &r);
  // M1 + M1 * 2 keeps both uses of M1 (here as the right side of an assignment to a real).
  Tokens t{"M1", "+", "M1", "*", "2"};
  int i = 0, tiefe = 0;
  // Allows the types 3 to 14, so real and integer operands may stand together. This is what lets
  // M1 * 2 pass, although 2 becomes an integer constant.
  std::int32_t maske = TypBereich(3, 14);
  LeereAnweisung(u.a);
  ASSERT_TRUE(u.translator->UebersetzeAusdruck(u.a, t, 5, i, maske, "", 1, tiefe));
  EXPECT_EQ(std::string(u.a.Itemtext[0]), "#C#13#1 ");
  // The product is stored first and the sum then refers to it, so precedence lies in the chain of
  // names: #C#13#1 is M1 + #C#13#0. The item itself names only the last link.
  EXPECT_EQ(u.Ausdruck("#C#13#0"), "M1 11 * #C#3#3 ");
  EXPECT_EQ(u.Ausdruck("#C#13#1"), "M1 11 + #C#13#0 ");
  EXPECT_EQ(maske, TypBereich(3, 14)) << "a given mask stays";
  // With any type allowed, the expression's type comes back in the mask.
  Tokens g{"MI", "+", "MI", "*", "2"};
  // The index still points behind the previous five tokens and must go back to 0 before a new list
  // is parsed.
  i = 0;
  maske = JederTyp;
  LeereAnweisung(u.a);
  ASSERT_TRUE(u.translator->UebersetzeAusdruck(u.a, g, 5, i, maske, "", 1, tiefe));
  EXPECT_EQ(maske, 3);
  // An empty list has no operand.
  Tokens leer;
  i = 0;
  EXPECT_FALSE(u.translator->UebersetzeAusdruck(u.a, leer, 0, i, maske, "", 1, tiefe));
  EXPECT_EQ(u.translator->Fehlertext(), "Parameter fehlt !");
  // The expression stops before an appended DLY.
  Tokens dly{"1", "DLY", "0.5"};
  i = 0;
  // The depth is passed by reference and carried from call to call, so it is set back after the
  // refused call.
  tiefe = 0;
  maske = TypBereich(5, 6);
  ASSERT_TRUE(u.translator->UebersetzeAusdruck(u.a, dly, 3, i, maske, "", 1, tiefe));
  // Only the 1 is taken; DLY and its time stay in the list for the caller to handle.
  EXPECT_EQ(i, 1);
}

TEST(Ausdruecke, TooLongExpressionsAreRefused) {
  Uebersetzer u(Dialekt::Melfa);
  // The name is declared directly in the engine, since DEF would refuse more than 8 characters.
  const std::string name(23, 'M');
  const float r = 1.0f;
  u.engine.DeklariereVariable(name, Werttyp::Real, &r);
  // 10 names of 23 characters: 245 characters of line, 288 of expression text.
  std::string zeile = "10 M1=" + name;
  for (int i = 0; i < 9; ++i) zeile += "+" + name;
  // Keeps the line itself within 255 characters, so that the refusal can only come from the
  // expression text. That text is longer because each operand also stores its type code and
  // blanks: 10 * (23 + 4) + 9 * 2 = 288.
  ASSERT_LE(zeile.size(), 255u);
  EXPECT_FALSE(u.Zeile(zeile));
  EXPECT_EQ(u.translator->Fehlertext(), "Ausdruck zu lang !");
}

}  // namespace
