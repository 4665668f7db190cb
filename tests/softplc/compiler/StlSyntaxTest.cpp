/*
 * Checks how a compiled statement line is laid out for the editor and how the text behind it is
 * kept. BaueZeilenbild turns a token table and a string of layout digits into plain text, an RTF
 * fragment and colour runs; some tests fill that table by hand, others let ParseZeile do it and
 * read the result from the model. The remaining tests cover the text helpers and the line model
 * itself: splitting, conversion, change reports and missing lines.
 */
#include <gtest/gtest.h>

#include <string>

#include "CompilerTestHilfen.h"
#include "softplc/StlCode.h"
#include "softplc/StlSyntax.h"

namespace {

const std::string kopf =
    "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\froman Courier New;}}\n"
    "{\\colortbl\\red255\\green0\\blue0;\\red0\\green0\\blue0;\\red10\\green150\\blue30;\\red0\\green0\\blue255;}";

// Position keeps its initial value, so the hand-made tables are laid out in index order.
void setze(Tokentabelle& t, int i, const char* text, int32_t code, int32_t klasse) {
  t[static_cast<size_t>(i)].Text = text;
  t[static_cast<size_t>(i)].Wortcode = code;
  t[static_cast<size_t>(i)].Farbklasse = klasse;
}

TEST(StlSyntax, FrameIsTheFixedHeader) { EXPECT_EQ(StlRtfKopf, kopf); }

TEST(StlSyntax, FragmentWithKeywordErrorAndComment) {
  Tokentabelle t;
  setze(t, 0, "*****", WcSterne, FarbeBausteinwort);
  setze(t, 1, "OB", BerOB, FarbeNormal);
  setze(t, 2, "1", WcZahl, FarbeRot);
  setze(t, 3, "*****", WcSterne, FarbeBausteinwort);
  setze(t, 4, "\t// {Kopf} \\ Z\xe4hler", WcKommentar, FarbeKommentar);
  // Digit i is the number of tabs before token i, so 0 puts nothing before the first stars.
  const StlZeilenbild bild = BaueZeilenbild(t, 5, "01111");
  // A digit behind a colour switch gets the delimiting blank, so "\cf0 1" stays colour 0 and text 1.
  EXPECT_EQ(bild.Rtf, kopf +
                          "\\cf3*****\t\\cf1OB\t\\cf0 1\t\\cf1\\cf3*****\t\\cf1"
                          "\\cf2\t// \\{Kopf\\} \\\\ Z\\'e4hler\\cf1}");
  EXPECT_EQ(bild.Text, "*****\tOB\t1\t*****\t\t// {Kopf} \\ Z\xe4hler");
  ASSERT_EQ(bild.Farben.size(), 5u);
  // A run covers its token and the tabs behind it: "*****", tab, "OB", tab are 9 characters, so
  // "1" starts at 9 and has length 2.
  EXPECT_EQ(bild.Farben[2], (StlFarbabschnitt{9, 2, FarbeRot}));
  EXPECT_EQ(bild.Farben[4], (StlFarbabschnitt{17, 19, FarbeKommentar}));
}

TEST(StlSyntax, CompiledLineWithLabelAndComment) {
  CompilerAufbau a("***** OB 1 *****\r\nM001: U E 1.0 // Start");
  a.Compiler.ParseZeile(0);
  EXPECT_EQ(a.Modell.Rtf(0), kopf + "\\cf3*****\t\\cf1OB\t1\t\\cf3*****\t\\cf1}");
  a.Compiler.ParseZeile(1);
  EXPECT_EQ(a.Modell.Rtf(1), kopf + "M001:\tU\tE\t1.0\t\\cf2\t// Start\\cf1}");
}

// Only the RTF is escaped; the model's plain line keeps the raw braces, backslashes and high
// bytes.
TEST(StlSyntax, CommentCannotBreakTheFragment) {
  CompilerAufbau a("// }{\\par\\rtf1 \x80\xff");
  a.Compiler.ParseZeile(0);
  EXPECT_EQ(a.Modell.Rtf(0), kopf + "\\cf2\t// \\}\\{\\\\par\\\\rtf1 \\'80\\'ff\\cf1}");
  EXPECT_EQ(a.Modell.Zeile(0), "\t// }{\\par\\rtf1 \x80\xff");
}

// A digit beyond the last token adds trailing tabs. A label takes no digit: in "13" the 1 stands
// before BE and the 3 behind it.
TEST(StlSyntax, LayoutDigitsPlaceTheTabs) {
  Tokentabelle t;
  setze(t, 0, "U", OpU, FarbeNormal);
  setze(t, 1, "E", BerE, FarbeNormal);
  setze(t, 2, "1.0", WcByteBit, FarbeNormal);
  EXPECT_EQ(BaueZeilenbild(t, 3, "1111").Text, "\tU\tE\t1.0\t");
  EXPECT_EQ(BaueZeilenbild(t, 3, "2").Text, "\t\tUE1.0");  // digits beyond the string give no tabs
  EXPECT_EQ(BaueZeilenbild(t, 3, "").Text, "UE1.0");
  Tokentabelle m;
  setze(m, 0, "M001:", WcMarke, FarbeNormal);
  setze(m, 1, "BE", OpBE, FarbeNormal);
  EXPECT_EQ(BaueZeilenbild(m, 2, "13").Text, "M001:\tBE\t\t\t");
}

// A tab passes through unescaped, while other control bytes and bytes above 0x7f become hex
// escapes.
TEST(StlSyntax, EscapingOfText) {
  EXPECT_EQ(StlRtfText("a\\b{c}d"), "a\\\\b\\{c\\}d");
  EXPECT_EQ(StlRtfText("\t\xc4\x01"), "\t\\'c4\\'01");
}

// Blanking keeps the length and is clipped at the end of the text. The search ignores case and
// blanks, and a line that does not exist contains nothing.
TEST(StlSyntax, BlankingAndContaining) {
  EXPECT_EQ(LeereBereich("ABCDEF", 1, 3), "A   EF");
  EXPECT_EQ(LeereBereich("ABC", 2, 10), "AB ");
  EXPECT_EQ(LeereBereich("ABC", 5, 1), "ABC");
  StlTextModell m("\tcall  fc 105 // x\r\nIN := MW 2");
  EXPECT_TRUE(ZeileEnthaelt(m, "CALLFC105", 0));
  EXPECT_FALSE(ZeileEnthaelt(m, "CALLFC105", 1));
  EXPECT_TRUE(ZeileEnthaelt(m, ":=", 1));
  EXPECT_FALSE(ZeileEnthaelt(m, ":=", 7));
}

TEST(StlTextModell, SplitsAndJoinsLines) {
  StlTextModell m("a\r\nb\nc\rd\r\n");
  // The closing break opens a fifth, empty line, which is why Text() ends in a break again.
  ASSERT_EQ(m.Zeilenanzahl(), 5);
  EXPECT_EQ(m.Zeile(2), "c");
  EXPECT_EQ(m.Zeile(4), "");
  EXPECT_EQ(m.Text(), "a\r\nb\r\nc\r\nd\r\n");
  StlTextModell leer;
  EXPECT_EQ(leer.Zeilenanzahl(), 1);
  EXPECT_EQ(leer.Zeile(5), "");
  EXPECT_EQ(leer.LiesZeile(-1), "");
}

TEST(StlTextModell, WindowTextIsUtf8) {
  StlTextModell m;
  // The model holds one byte per character in code page 1252; only the Utf8 methods convert.
  m.SetzeTextUtf8("// Z\u00e4hler\r\nL '\u00c4'");
  EXPECT_EQ(m.Zeile(0), "// Z\xe4hler");
  EXPECT_EQ(m.ZeileUtf8(0), "// Z\u00e4hler");
  EXPECT_EQ(m.TextUtf8(), "// Z\u00e4hler\r\nL '\u00c4'");
}

TEST(StlTextModell, ReadingAddsTheParagraphMarkWithinTheLimit) {
  StlTextModell m("abc\r\n" + std::string(300, 'x'));
  EXPECT_EQ(m.LiesZeile(0), "abc\r");
  // The limit counts the paragraph mark too, so a longer line comes back cut and without one.
  EXPECT_EQ(m.LiesZeile(1).size(), 256u);
  EXPECT_EQ(m.LiesZeile(0, 2), "ab");
}

TEST(StlTextModell, ChangesAreCountedAndReported) {
  StlTextModell m("a\r\nb");
  std::vector<int> gemeldet;
  m.BeiAenderung = [&](int z) { gemeldet.push_back(z); };
  const uint64_t v = m.Version(1);
  m.ErsetzeZeile(1, "\tB", {{0, 2, FarbeNormal}}, "{rtf}");
  EXPECT_EQ(m.Version(1), v + 1);
  EXPECT_EQ(m.Rtf(1), "{rtf}");
  m.MarkiereRot(1);
  EXPECT_TRUE(m.IstRot(1));
  EXPECT_EQ(m.Zeile(1), "\tB");
  EXPECT_EQ(m.Farben(1), (std::vector<StlFarbabschnitt>{{0, 2, FarbeRot}}));
  m.SetzeZeile(1, "c");
  EXPECT_FALSE(m.IstRot(1));
  EXPECT_TRUE(m.Farben(1).empty());
  m.FuegeZeileEin(0, "neu");
  m.LoescheZeile(2);
  EXPECT_EQ(m.Text(), "neu\r\na");
  // A change inside one line reports its number; inserting or deleting reports -1 because the
  // lines behind it move.
  EXPECT_EQ(gemeldet, (std::vector<int>{1, 1, 1, -1, -1}));
  // Lines that do not exist are ignored.
  m.ErsetzeZeile(9, "x", {}, "");
  m.MarkiereRot(-1);
  m.SetzeZeile(9, "x");
  m.LoescheZeile(9);
  EXPECT_EQ(m.Zeilenanzahl(), 2);
  m.LoescheZeile(0);
  m.LoescheZeile(0);
  EXPECT_EQ(m.Zeilenanzahl(), 1);  // a text keeps one line
}

}  // namespace
