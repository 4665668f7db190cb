// Generated garbage through the translator of both dialects: every line is
// accepted or refused with a message, and nothing writes past a field or a
// store (the sanitizer build watches the memory).

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <random>

#include "TranslatorFixture.h"
#include "robotops/Parameterzeile.h"

namespace {

const char* const Woerter[] = {
    "MOV",  "PTP",   "MVS",     "LIN",    "IF",    "THEN",  "ELSE", "DLY", "REM",  "GOTO",   "*",
    "M1",   "M2",    "MI",      "MA",     "M3D",   "P1",    "J1",   "C1",  "JT",   "P_CURR", "P_CURR.X",
    "M_IN", "M_OUT", "M_OUTB",  "M_OUTW", "C_PRG", "M_INB", "ABS",  "MAX", "MID$", "SETJNT", "CALARC",
    "(",    ")",     ",",       "=",      "<>",    "<",     ">",    "<=",  ">=",   "+",      "-",
    "*",    "/",     "\\",      "MOD",    "AND",   "OR",    "XOR",  "NOT", "^",    "1",      "0",
    "-1",   "1.5",   "1.5E",    "&HFF",   "&B101", "2%",    "3!",   "4#",  "\"",   "\"X\"",  "'",
    "\t",   "MEJAR", "M_TIMER", "CNT",    "JNT",   "FINE",  "DEF",  "FN",  "MODE", "ANDY",
};

std::string Zufallswort(std::mt19937& g) {
  std::uniform_int_distribution<int> w(0, static_cast<int>(std::size(Woerter)) - 1);
  return Woerter[w(g)];
}

std::string Zufallsbytes(std::mt19937& g, int laenge) {
  std::uniform_int_distribution<int> b(0, 255);
  std::string s;
  for (int i = 0; i < laenge; ++i) s.push_back(static_cast<char>(b(g)));
  return s;
}

std::string Zufallszeile(std::mt19937& g, int art) {
  std::uniform_int_distribution<int> n(0, 40);
  std::uniform_int_distribution<int> nummer(-5, 99999);
  switch (art % 7) {
    case 0:
      return Zufallsbytes(g, std::uniform_int_distribution<int>(0, 300)(g));
    case 1: {  // up to 40 words of the vocabulary, with or without blanks
      std::string z = std::to_string(nummer(g));
      const int k = n(g);
      for (int i = 0; i < k; ++i) z += (g() % 3 ? " " : "") + Zufallswort(g);
      return z;
    }
    case 2:
      return std::to_string(nummer(g)) + " M1 = " + std::string(300, "M1+("[g() % 4]);
    case 3: {  // unbalanced quotes and brackets
      std::string z = "10 C1 = ";
      for (int i = 0; i < 20; ++i) z += "\"()'"[g() % 4];
      return z;
    }
    case 4:
      return "10 " + std::string(40, 'M') + " = " + std::string(40, 'P') + " + 1";
    case 5: {  // 40 tokens of literals
      std::string z = "10 M1 =";
      for (int i = 0; i < 20; ++i) z += " " + std::to_string(g() % 1000) + " +";
      return z;
    }
    default:
      return "10 " + Zufallswort(g) + " " + Zufallsbytes(g, 30);
  }
}

void PruefeAnweisung(const Anweisung& a) {
  ASSERT_LT(strnlen(a.Quelltext, sizeof a.Quelltext), sizeof a.Quelltext);
  ASSERT_LT(strnlen(a.Kommentar, sizeof a.Kommentar), sizeof a.Kommentar);
  ASSERT_GE(a.Itemanzahl, 0);
  ASSERT_LE(a.Itemanzahl, MaxItems);
  for (int k = 0; k < MaxItems; ++k) {
    ASSERT_LT(strnlen(a.Itemtext[k], ItemTextLaenge), static_cast<std::size_t>(ItemTextLaenge));
    ASSERT_LT(strnlen(a.Indextext[k], IndexTextLaenge), static_cast<std::size_t>(IndexTextLaenge));
  }
  ASSERT_EQ(a.Laufzustand, 0);
}

TEST(Fuzz, GarbageLinesAreAcceptedOrRefusedWithAMessage) {
  std::mt19937 g(20261227);
  for (Dialekt d : {Dialekt::Melfa, Dialekt::Krl}) {
    Uebersetzer u(d);
    int angenommen = 0, abgelehnt = 0;
    for (int i = 0; i < 6000; ++i) {
      if (i % 500 == 0) u.Neu();
      const std::string zeile = Zufallszeile(g, i);
      const bool ok = u.Zeile(zeile);
      if (ok) {
        ++angenommen;
        for (int k = 0; k < u.a.Itemanzahl; ++k) (void)u.engine.ErmittleVariablenText(u.a, k);
      } else {
        ++abgelehnt;
        ASSERT_FALSE(u.translator->Fehlertext().empty()) << zeile;
        const std::string& m = u.translator->Fehlertext();
        // Some messages end with the token they name.
        bool benannt = false;
        for (const char* vorne :
             {"Kein gültiger Befehl (Bezeichner): ", "Parameter nicht gefunden: ", "Zahlenwert erwartet: ",
              "Float- oder Integerwert erwartet: ", "Parameter fehlerhaft !"})
          benannt = benannt || m.rfind(vorne, 0) == 0;
        ASSERT_TRUE(m.back() == '!' || benannt) << m;
      }
      PruefeAnweisung(u.a);
    }
    EXPECT_GT(angenommen, 100);
    EXPECT_GT(abgelehnt, 100);
  }
}

TEST(Fuzz, ThousandsOfLiteralsFillTheStoresWithoutOverrun) {
  for (Dialekt d : {Dialekt::Melfa, Dialekt::Krl}) {
    Uebersetzer u(d);
    std::vector<std::string> zeilen;
    for (int i = 0; i < 2048; ++i)
      zeilen.push_back(std::to_string(i + 1) + (i % 2 ? " M1 = 1.5 + 2.5 + 3.5 + 4.5 + 5.5" : " PX = (1,2,3,4,5,6)"));
    std::vector<Anweisung> a;
    const int r = u.translator->UebersetzeProgramm(zeilen, a);
    // The real constants run out first: the line that finds the store full is refused.
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 2048);
    EXPECT_EQ(u.translator->Fehlertext(), "Variablenspeicher 10 erschöpft !");
    for (int s = 0; s < Werttyp::Anzahl; ++s) EXPECT_LE(u.engine.Eintragsanzahl(s), Speicherkapazitaet(s));
    for (const Anweisung& x : a) PruefeAnweisung(x);
  }
}

TEST(Fuzz, GarbageTokenListsForEveryEntryPoint) {
  std::mt19937 g(7);
  for (Dialekt d : {Dialekt::Melfa, Dialekt::Krl}) {
    Uebersetzer u(d);
    for (int i = 0; i < 4000; ++i) {
      if (i % 400 == 0) u.Neu();
      std::vector<std::string> t;
      const int n = static_cast<int>(g() % 33);
      for (int k = 0; k < n; ++k) t.push_back(Zufallswort(g));
      Anweisung a;
      LeereAnweisung(a);
      if (!u.translator->UebersetzeArgumente(a, t, n)) {
        EXPECT_FALSE(u.translator->Fehlertext().empty());
      }
      PruefeAnweisung(a);
      int index = static_cast<int>(g() % 3), tiefe = 0, typ = 0;
      std::int32_t maske = (g() % 2) ? JederTyp : static_cast<std::int32_t>(g());
      LeereAnweisung(a);
      if (index <= n) (void)u.translator->UebersetzeAusdruck(a, t, n, index, maske, "", 1, tiefe);
      PruefeAnweisung(a);
      index = 0;
      Konstantenwert w;
      (void)u.translator->UebersetzeKonstante(t, n, index, typ, w);
      ASSERT_LE(index, n);
      index = 0;
      (void)u.translator->UebersetzeFunktion(t, n, index, typ);
      ASSERT_LE(index, n);
      index = 0;
      int werte[3];
      std::string texte[3];
      (void)u.translator->UebersetzeOperand(t, n, index, werte, texte);
      LeereAnweisung(a);
      (void)u.translator->UebersetzeZuweisung(a, t, n);
      PruefeAnweisung(a);
      LeereAnweisung(a);
      (void)u.translator->UebersetzeParameter(a, t, n, static_cast<std::int32_t>(g()));
      PruefeAnweisung(a);
    }
  }
}

TEST(Fuzz, GarbageIndexTextsAndParameterLines) {
  std::mt19937 g(99);
  Uebersetzer u(Dialekt::Melfa);
  for (int i = 0; i < 3000; ++i) {
    const std::string index = Zufallsbytes(g, static_cast<int>(g() % 40));
    for (int typ : {4, 6, 12, 16, 21, 3, 1}) (void)u.engine.ErmittleVariablenwert(typ == 6 ? "M_IN" : "MA", index, typ);
    std::string zeile = Zufallsbytes(g, static_cast<int>(g() % 255));
    for (char& c : zeile)
      if (g() % 4 == 0) c = '#';
    (void)LeseParameterWerte(zeile);
    (void)LeseParameterText(zeile);
  }
  // Huge subscripts neither overflow nor find an element.
  EXPECT_EQ(u.engine.ErmittleVariablenwert("M3D", "2147483647 2147483647 2147483647", 4), nullptr);
  EXPECT_EQ(u.engine.ErmittleVariablenwert("MA", "99999999999999999999", 12), nullptr);
  const std::int32_t riesig[3] = {2147483647, 2147483647, 2147483647};
  EXPECT_EQ(CRoboterEngine::ZaehleFeldelemente(riesig), 1LL << 62);
  EXPECT_EQ(u.engine.DeklariereVariable("MRIESIG", Werttyp::RealFeld, nullptr, riesig), "");
  EXPECT_EQ(u.engine.Fehlertext(), "Feldgrösse falsch !");
}

}  // namespace

namespace {

TEST(Fuzz, ATranslatorWithoutEngineRefusesWithAMessage) {
  for (Dialekt d : {Dialekt::Melfa, Dialekt::Krl}) {
    std::unique_ptr<CRoboterTranslator> t(d == Dialekt::Melfa ? static_cast<CRoboterTranslator*>(new CRoboterMitsubishi)
                                                              : new CRoboterKuka);
    Anweisung a;
    for (const char* zeile : {"10 M1 = 1", "10 DLY 1", "10 MOV P1", "10 X = 1", "10 M_OVRD = 5"}) {
      if (!t->UebersetzeZeile(zeile, a)) {
        EXPECT_FALSE(t->Fehlertext().empty()) << zeile;
      }
    }
  }
}

}  // namespace
