// The runner as a process: sample programs of both dialects against the
// output files beside them; numbers compare to within 0.02, the rest exactly.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Ends in a slash because file names are appended directly.
const std::string Ordner = std::string(KORVANTA_FIXTURES) + "/robotlang/";

struct Ergebnis {
  std::string Ausgabe;
  // Stays -1 if the process cannot be started or does not exit normally, a value no test expects.
  int Status = -1;
};

Ergebnis Starte(const std::string& argumente) {
  // Changing the folder first lets the arguments name programs without a path. The quotes keep
  // paths with blanks in one piece.
  const std::string befehl = std::string("cd '") + Ordner + "' && '" + ROBOTERLAUF + "' " + argumente;
  Ergebnis e;
  FILE* f = popen(befehl.c_str(), "r");
  if (f == nullptr) return e;
  char puffer[4096];
  // Reads until the output ends, before pclose waits for the process; only standard output is
  // captured.
  for (std::size_t n; (n = std::fread(puffer, 1, sizeof puffer, f)) > 0;) e.Ausgabe.append(puffer, n);
  const int s = pclose(f);
  e.Status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
  return e;
}

// A missing file yields an empty text, so the comparison then fails on the text.
std::string Datei(const std::string& name) {
  std::ifstream f(Ordner + name, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// The text with its decimal numbers (digits, a point, digits) taken out, and the numbers.
void Zerlege(const std::string& t, std::string& text, std::vector<double>& zahlen) {
  auto ziffer = [&](std::size_t i) { return i < t.size() && t[i] >= '0' && t[i] <= '9'; };
  for (std::size_t i = 0; i < t.size();) {
    // A minus is taken into the number, so that -0.004 and 0.004 still compare as close. "M1 =
    // -4.50" becomes "M1 = #" and -4.5, while the 1 in M1 stays text.
    std::size_t j = t[i] == '-' ? i + 1 : i;
    const std::size_t anfang = j;
    while (ziffer(j)) ++j;
    if (j > anfang && j < t.size() && t[j] == '.' && ziffer(j + 1)) {
      ++j;
      while (ziffer(j)) ++j;
      zahlen.push_back(std::atof(t.substr(i, j - i).c_str()));
      text += '#';
      i = j;
    } else {
      // Digits that are no decimal number stay text.
      const std::size_t bis = j > i ? j : i + 1;
      text += t.substr(i, bis - i);
      // Advances by at least one character, so the loop ends for any input.
      i = bis;
    }
  }
}

// The texts must match before numbers are paired by position, and the counts are checked before
// indexing. It returns void because the ASSERT macros leave the function with a plain return.
void VergleicheMit(const Ergebnis& e, const std::string& erwartet) {
  std::string a, b;
  std::vector<double> x, y;
  Zerlege(e.Ausgabe, a, x);
  Zerlege(Datei(erwartet), b, y);
  ASSERT_EQ(a, b) << e.Ausgabe;
  ASSERT_EQ(x.size(), y.size());
  for (std::size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(x[i], y[i], 0.02) << "number " << i;
}

TEST(Roboterlauf, MelfaSampleOnTheCartesianRobot) {
  const Ergebnis e = Starte(
      "--punkt P1=100,0,200,0,0,0 --punkt P2=300,0,200,0,0,0 --punkt P3=100,200,200,0,0,0 "
      "--eingang 50:1=1 --eingang 70:1=0 --eingang 150:2=1 palette.mb4 ablegen.mb4");
  EXPECT_EQ(e.Status, 0);
  VergleicheMit(e, "palette.erwartet");
}

// Runs the same two programs as the test before, with other points, against an output file of its
// own.
TEST(Roboterlauf, MelfaSampleOnTheSixAxisKinematics) {
  const Ergebnis e = Starte(
      "--sechsachser --echt --punkt P1=0,30,60,0,30,0 --punkt P2=20,30,60,0,30,0 "
      "--punkt P3=0,20,70,0,30,0 --eingang 50:1=1 --eingang 70:1=0 palette.mb4 ablegen.mb4");
  EXPECT_EQ(e.Status, 0);
  VergleicheMit(e, "palette_sechsachser.erwartet");
}

TEST(Roboterlauf, KrlSample) {
  const Ergebnis e = Starte("--krl kreislauf.src melden.src");
  EXPECT_EQ(e.Status, 0);
  VergleicheMit(e, "kreislauf.erwartet");
}

// Fixes the exit codes: 0 for a normal end, 1 for a refused program, 2 for the tick limit, 3 for
// no program or a missing one.
TEST(Roboterlauf, RefusedProgramsAndTheTickLimit) {
  const Ergebnis falsch = Starte("falsch.mb4");
  EXPECT_EQ(falsch.Status, 1);
  // The runner prints line breaks inside a message as a backslash and an n, hence the doubled
  // backslashes.
  EXPECT_NE(falsch.Ausgabe.find("Meldung [Portal]: P1, Zeile 2:\\n\\n99: Sprungmarke / Zeilennummer nicht gefunden !"),
            std::string::npos)
      << falsch.Ausgabe;
  const Ergebnis endlos = Starte("--takte 9 endlos.mb4");
  EXPECT_EQ(endlos.Status, 2);
  EXPECT_NE(endlos.Ausgabe.find("Ende: Taktgrenze nach 9 Takten\nP1 M1 = 4.000000\n"), std::string::npos)
      << endlos.Ausgabe;
  EXPECT_EQ(Starte("").Status, 3);
  EXPECT_EQ(Starte("fehlt.mb4").Status, 3);
}

}  // namespace
