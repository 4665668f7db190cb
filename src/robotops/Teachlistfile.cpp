/*
 * Carries a robot's teach points between the list in memory and the position file beside its
 * program file. Reading parses each line into a Gelesen, sends Cartesian values through the
 * inverse kinematics and stores a Teachpunkt, so the list holds joint values whichever form the
 * file used. Writing builds a MELFA file anew from the list, but reads a KRL file again and
 * replaces just the matching point lines in it. Files order a point X, Y, Z, A, B, C and the scene
 * X, Z, Y, A, C, B, so each direction swaps two pairs. While reading, the count and the points
 * change under the robot's Zugriff lock.
 */
#include "robotops/Teachlistfile.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string_view>
#include <vector>

#include "model/Meldung.h"
#include "model/Roboterdaten.h"
#include "platform/text/CNumbers.h"
#include "project/Dateizugriff.h"
#include "simulation/RobotKinematics.h"

namespace {

class Szenenkinematik final : public Teachkinematik {
 public:
  void Direkt(Roboterdaten& r, const float werte[8], float position[3], float orientierung[3]) override {
    DirekteKinematik(r, werte, position, orientierung, 0);
  }
  int Invers(Roboterdaten& r, float x, float y, float z, float werte[8]) override {
    return InverseKinematik(r, x, y, z, werte);
  }
};

const char* Endung(int art) { return art == ArtMelfa ? ".mb4" : ".src"; }
const char* Teachendung(int art) { return art == ArtMelfa ? ".pos" : ".dat"; }

// Index of the dot that starts the extension. A last dot in front of the last separator belongs to
// a folder: "a.b/prog" gives npos, "a.b/prog.src" gives 8.
std::size_t EndungsPosition(const std::string& pfad) {
  const std::size_t trenner = pfad.find_last_of("/\\");
  const std::size_t punkt = pfad.rfind('.');
  if (punkt == std::string::npos || (trenner != std::string::npos && punkt < trenner)) return std::string::npos;
  return punkt;
}

// The first slot of the kind, or -1.
int ErsterSlot(const Roboterdaten& r, int art) {
  for (int p = 0; p < RoboterProgramme; ++p)
    if (IstProgrammdatei(r.ExternerEditorFile[p], art)) return p;
  return -1;
}

// The result is a view into the caller's text and must not outlive it. strchr also finds the
// terminator of its set, so NUL bytes at either end are trimmed as well.
std::string_view Getrimmt(std::string_view s) {
  while (!s.empty() && std::strchr(" \t\r\n", s.front())) s.remove_prefix(1);
  while (!s.empty() && std::strchr(" \t\r\n", s.back())) s.remove_suffix(1);
  return s;
}

// The size test comes first because std::equal reads as many characters of s as vorn has.
bool BeginntMit(std::string_view s, std::string_view vorn) {
  return s.size() >= vorn.size() && std::equal(vorn.begin(), vorn.end(), s.begin(), [](char a, char b) {
           return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
         });
}

// The point's key text once leading blanks are skipped, or npos.
std::size_t HinterSchluessel(std::string_view zeile, std::string_view schluessel) {
  // The returned index counts from the start of the line, skipped blanks included, so callers can
  // use it on zeile directly. Blanks inside the key must match one for one.
  std::size_t i = 0;
  while (i < zeile.size() && (zeile[i] == ' ' || zeile[i] == '\t')) ++i;
  return BeginntMit(zeile.substr(i), schluessel) ? i + schluessel.size() : std::string_view::npos;
}

// groesse must be at least 1. The text is cut to groesse - 1 bytes and the rest is filled with
// zeros, so the field ends in a terminator and keeps nothing of a longer earlier text.
void Kopiere(char* ziel, std::size_t groesse, std::string_view text) {
  const std::size_t n = std::min(text.size(), groesse - 1);
  std::memcpy(ziel, text.data(), n);
  std::memset(ziel + n, 0, groesse - n);
}

// Comma-separated parts of a text.
std::vector<std::string_view> Teile(std::string_view s) {
  // The result has at least one part: an empty text gives one empty part, and "a,,b" gives three.
  // LiesMelfaZeile relies on this when it takes flags[0].
  std::vector<std::string_view> t;
  while (true) {
    const std::size_t k = s.find(',');
    t.push_back(s.substr(0, k));
    if (k == std::string_view::npos) break;
    s.remove_prefix(k + 1);
  }
  return t;
}

// A KRL status or turn value: decimal, or 'B0110' binary.
std::int64_t KrlGanzzahl(std::string_view v) {
  v = Getrimmt(v);
  if (v.size() >= 2 && v.front() == '\'' && (v[1] == 'B' || v[1] == 'b')) {
    // Each digit doubles the value and adds itself: 'B0110' runs 0, 1, 3, 6. Other characters are
    // passed over, which also disposes of the closing quote.
    std::int64_t w = 0;
    for (const char c : v.substr(2))
      if (c == '0' || c == '1') w = w * 2 + (c - '0');
    return w;
  }
  return text::AtoiC(v);
}

// One point as its line states it, before any conversion. Values the line does not give stay zero.
struct Gelesen {
  std::string name;
  std::string beschreibung;
  float werte[8] = {};  // X, Y, Z, A, B, C (file order), or joint values
  std::int64_t flg1 = 0, flg2 = 0;
  bool gelenk = false;
};

// The key of a KRL field ("X 10.0" -> "X"), compared without case.
bool IstFeld(std::string_view feld, std::string_view schluessel) {
  // The blank must follow the key at once, so "A" does not match "A1 5", and "X10" without a blank
  // is no field at all.
  const std::string_view f = Getrimmt(feld);
  const std::size_t blank = f.find_first_of(" \t");
  return blank != std::string_view::npos && blank == schluessel.size() && BeginntMit(f, schluessel);
}

const char* const KrlPositionsfelder[6] = {"X", "Y", "Z", "A", "B", "C"};
const char* const KrlAchsfelder[6] = {"A1", "A2", "A3", "A4", "A5", "A6"};

// The fields between "{" and "}" of a KRL value.
std::string_view KrlFelder(std::string_view zeile) {
  // A missing "{" takes the text from its start, a missing "}" takes it to its end.
  const std::size_t auf = zeile.find('{');
  if (auf != std::string_view::npos) zeile.remove_prefix(auf + 1);
  return zeile.substr(0, zeile.find('}'));
}

// "DECL E6POS XP1={X 10,Y 20,...,S 6,T 27,E1 0}" or, a joint point,
// "DECL E6AXIS XHOME={A1 0,A2 -90,...,A6 0,E1 0}".
bool LiesKrlZeile(std::string_view zeile, Gelesen& g) {
  // The X that ends both keys is a prefix of the variable name in the file, so XP1 is read as P1.
  // Lines of any other kind return false; gelenk is then already set, so g counts only after true.
  std::size_t a = HinterSchluessel(zeile, "DECL E6POS X");
  g.gelenk = a == std::string_view::npos;
  if (g.gelenk) a = HinterSchluessel(zeile, "DECL E6AXIS X");
  if (a == std::string_view::npos) return false;
  const std::size_t gleich = zeile.find('=', a);
  if (gleich == std::string_view::npos) return false;
  g.name = std::string(Getrimmt(zeile.substr(a, gleich - a)));
  const char* const* namen = g.gelenk ? KrlAchsfelder : KrlPositionsfelder;
  for (const std::string_view feld : Teile(KrlFelder(zeile.substr(gleich + 1)))) {
    const std::string_view f = Getrimmt(feld);
    // A field without a blank gives npos here; clipping it to the size yields an empty value,
    // where substr would otherwise throw.
    const std::string_view wert = f.substr(std::min(f.find_first_of(" \t"), f.size()));
    for (int i = 0; i < 6; ++i)
      if (IstFeld(f, namen[i])) g.werte[i] = float(text::AtofC(wert));
    if (g.gelenk) continue;
    if (IstFeld(f, "S")) g.flg1 = KrlGanzzahl(wert);
    if (IstFeld(f, "T")) g.flg2 = KrlGanzzahl(wert);
  }
  return true;
}

// "DEF POS P1=(x,y,z,a,b,c)(f1,f2)*//text" or "DEF JNT J1=(j1,...,j8)*//text".
bool LiesMelfaZeile(std::string_view zeile, Gelesen& g) {
  std::size_t a = HinterSchluessel(zeile, "DEF POS");
  g.gelenk = false;
  if (a == std::string_view::npos) {
    a = HinterSchluessel(zeile, "DEF JNT");
    if (a == std::string_view::npos) return false;
    g.gelenk = true;
  }
  std::string_view kopf = zeile.substr(a);
  // The description is cut off first, so that an "=" or a bracket in it cannot be taken for part
  // of the point.
  const std::size_t kommentar = kopf.find("*//");
  if (kommentar != std::string_view::npos) {
    std::string_view b = kopf.substr(kommentar + 3);
    while (!b.empty() && std::strchr(" \t\r\n", b.back())) b.remove_suffix(1);
    g.beschreibung = std::string(b);
    kopf = kopf.substr(0, kommentar);
  }
  const std::size_t gleich = kopf.find('=');
  g.name = std::string(Getrimmt(kopf.substr(0, gleich)));
  // A declaration without "=" still counts as a point, with all values zero.
  if (gleich == std::string_view::npos) return true;
  kopf.remove_prefix(gleich + 1);
  // The value group, then the flag group.
  std::string_view gruppen[2];
  // Each pass consumes one bracketed group. A group that is absent stays empty, and one without
  // ")" takes the rest of the line.
  for (auto& gruppe : gruppen) {
    const std::size_t auf = kopf.find('(');
    if (auf == std::string_view::npos) break;
    const std::size_t zu = kopf.find(')', auf);
    gruppe = kopf.substr(auf + 1, zu == std::string_view::npos ? std::string_view::npos : zu - auf - 1);
    kopf.remove_prefix(zu == std::string_view::npos ? kopf.size() : zu + 1);
  }
  const auto werte = Teile(gruppen[0]);
  const int n = g.gelenk ? 8 : 6;
  for (int i = 0; i < n && i < static_cast<int>(werte.size()); ++i) g.werte[i] = float(text::AtofC(werte[i]));
  const auto flags = Teile(gruppen[1]);
  g.flg1 = text::AtoiC(flags[0]);
  if (flags.size() > 1) g.flg2 = text::AtoiC(flags[1]);
  return true;
}

// Creates the list on first use. The smaller of its real size and MaxTeachpunkte bounds the index
// while reading.
int Kapazitaet(Roboterdaten& r) {
  if (!r.Teachpunkte.Vorhanden()) r.Teachpunkte.Anlegen(MaxTeachpunkte);
  return std::min(r.Teachpunkte.Groesse(), MaxTeachpunkte);
}

void Warne(const std::string& text) { ZeigeMeldung(text, Meldungsart::Warnung, ShellTitel); }

std::string Zahl3(float v) { return text::FormatFixed(v, 3); }

std::string SchreibeMelfa(Roboterdaten& r, Teachkinematik& k) {
  std::string aus;
  for (int i = 0; i < r.AnzahlTeachpunkte; ++i) {
    const Teachpunkt& t = r.Teachpunkte[i];
    // The first letter of the name alone decides the form: P1 is written as a Cartesian point, J1
    // as joint values. Koordinatensystem plays no part.
    if (t.Name[0] == 'P') {
      // The conversion overwrites its input, so it works on a copy and the list keeps its joint
      // values. It touches the first eight floats; the last two carry the flags to
      // FormatierePosition.
      float block[10] = {};
      std::copy(t.Werte, t.Werte + 8, block);
      GelenkwerteZuPunkt(r, block, k);
      block[8] = t.FLG1;
      block[9] = static_cast<float>(t.FLG2);
      aus += "DEF POS ";
      aus += t.Name;
      aus += '=';
      aus += FormatierePosition(block);
    } else {
      aus += "DEF JNT ";
      aus += t.Name;
      aus += "=(";
      for (int a = 0; a < 8; ++a) {
        if (a) aus += ',';
        aus += Zahl3(t.Werte[a]);
      }
      aus += ')';
    }
    aus += "*//";
    aus += t.Beschreibung;
    aus += "\r\n";
  }
  return aus;
}

// The new text of a KRL point line: the six values under their keys in
// front, every other field as it was.
std::string KrlZeile(const std::string& alt, const char* const namen[6], const float p[6]) {
  const std::size_t auf = alt.find('{');
  const std::size_t zu = alt.find('}', auf == std::string::npos ? 0 : auf);
  std::string aus = alt.substr(0, auf + 1);
  for (int i = 0; i < 6; ++i) {
    if (i) aus += ',';
    aus += namen[i];
    aus += ' ';
    aus += Zahl3(p[i]);
  }
  // Fields with one of the six keys are already written and are dropped here; empty ones are
  // skipped to avoid double commas. "{S 6,X 1}" thus becomes the six values followed by S 6.
  for (const std::string_view feld : Teile(KrlFelder(alt))) {
    const bool neu = std::any_of(namen, namen + 6, [&](const char* n) { return IstFeld(feld, n); });
    if (!neu && !Getrimmt(feld).empty()) {
      aus += ',';
      aus += feld;
    }
  }
  if (zu == std::string::npos) {
    const std::size_t ende = alt.find_last_not_of("\r\n");
    return aus + "}" + alt.substr(ende == std::string::npos ? 0 : ende + 1);
  }
  return aus + alt.substr(zu);
}

// A point's line after writing: joint points keep their line while their
// values are those it holds.
std::string NeueKrlZeile(Roboterdaten& r, const Teachpunkt& t, const std::string& alt, bool gelenk, Teachkinematik& k) {
  // The exact comparison works because an unedited point came from the same parser. Rewriting it
  // would round to three decimals, turning A1 0.12345 into 0.123.
  if (gelenk) {
    Gelesen g;
    LiesKrlZeile(alt, g);
    if (std::equal(t.Werte, t.Werte + 6, g.werte)) return alt;
    return KrlZeile(alt, KrlAchsfelder, t.Werte);
  }
  float p[8];
  std::copy(t.Werte, t.Werte + 8, p);
  GelenkwerteZuPunkt(r, p, k);
  // Scene order back to file order. The swap is its own inverse, so reading uses the same indices.
  // S and T are not among the six keys and stay as the old line has them.
  const float datei[6] = {p[0], p[2], p[1], p[3], p[5], p[4]};
  return KrlZeile(alt, KrlPositionsfelder, datei);
}

}  // namespace

// Because each line keeps its break, joining the lines gives back the text byte for byte. "a\nb"
// gives "a\n" and "b"; an empty text gives no lines.
std::vector<std::string> Dateizeilen(const std::string& inhalt) {
  std::vector<std::string> z;
  std::size_t a = 0;
  while (a < inhalt.size()) {
    std::size_t e = inhalt.find('\n', a);
    e = e == std::string::npos ? inhalt.size() : e + 1;
    z.push_back(inhalt.substr(a, e - a));
    a = e;
  }
  return z;
}

// Created at the first call and shared by all callers from then on; it holds no state of its own.
Teachkinematik& Robotkinematik() {
  static Szenenkinematik k;
  return k;
}

bool IstProgrammdatei(const std::string& pfad, int art) {
  const std::size_t p = EndungsPosition(pfad);
  return p != std::string::npos && pfad.compare(p, std::string::npos, Endung(art)) == 0;
}

// A path without the kind's program extension comes back unchanged; for KRL "prog.src" becomes
// "prog.dat".
std::string Teachlistpfad(const std::string& pfad, int art) {
  if (!IstProgrammdatei(pfad, art)) return pfad;
  return pfad.substr(0, EndungsPosition(pfad)) + Teachendung(art);
}

int PunktZuGelenkwerten(Roboterdaten& r, float werte[8], Teachkinematik& k) {
  float aus[8] = {};
  // The inverse expects the orientation in slots 3 to 5 in radians, so 90 degrees goes in as about
  // 1.571. The other slots start at zero.
  for (int i = 3; i < 6; ++i) aus[i] = static_cast<float>(werte[i] * GradZuRad);
  float matrix[4][4];
  {
    // The inverse runs with an identity TcpMatrix. The robot's own matrix is saved here and put
    // back afterwards, whether or not the point was reachable.
    std::lock_guard<Sperre> sperre(r.Zugriff);
    std::memcpy(matrix, r.TcpMatrix, sizeof matrix);
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) r.TcpMatrix[i][j] = i == j ? 1.0f : 0.0f;
  }
  const int ok = k.Invers(r, werte[0], werte[1], werte[2], aus);
  {
    std::lock_guard<Sperre> sperre(r.Zugriff);
    std::memcpy(r.TcpMatrix, matrix, sizeof matrix);
  }
  // An unreachable point leaves the caller's values as they were.
  if (ok) std::copy(aus, aus + 8, werte);
  return ok;
}

// Works in place: the joint values are copied to rad before werte receives the pose. Only the
// orientation is scaled back to degrees, the position is taken as the kinematics returns it.
void GelenkwerteZuPunkt(Roboterdaten& r, float werte[8], Teachkinematik& k) {
  float rad[8];
  for (int i = 0; i < 8; ++i) rad[i] = static_cast<float>(werte[i] * GradZuRad);
  float position[3] = {}, orientierung[3] = {};
  k.Direkt(r, rad, position, orientierung);
  for (int i = 0; i < 3; ++i) {
    werte[i] = position[i];
    werte[3 + i] = static_cast<float>(orientierung[i] * RadZuGrad);
  }
  werte[6] = werte[7] = 0.0f;
}

// Indices 2, 1 and 5, 4 undo the scene order: a block of 1, 2, 3, 4, 5, 6, 0, 0, 7, 0 prints as
// "(1.000,3.000,2.000,4.000,6.000,5.000)(7,0)". Slots 6 and 7 are not printed.
std::string FormatierePosition(const float b[10]) {
  return text::FormatC("(%.3f,%.3f,%.3f,%.3f,%.3f,%.3f)(%d,%d)", b[0], b[2], b[1], b[3], b[5], b[4],
                       static_cast<int>(b[8]), static_cast<int>(b[9]));
}

std::string LeseTeachlistfile(Roboterdaten& r, Teachkinematik& k) {
  const int art = r.ExternerEditorNr;
  if (art != ArtMelfa && art != ArtKrl) return "Interner Fehler";
  const int slot = ErsterSlot(r, art);
  // Without a program of this kind there is nothing to read, which is no error; the list stays as
  // it is.
  if (slot < 0) return "OK";
  const std::string pfad = Teachlistpfad(r.ExternerEditorFile[slot], art);
  std::string inhalt;
  // This test comes before the count is reset, so a file that cannot be read leaves the old list
  // in place. A conversion error further down keeps the points read up to then.
  if (!projekt::DateiVorhanden(pfad) || !projekt::LeseDatei(pfad, inhalt)) return pfad + NichtGeoeffnetText;
  const int platz = Kapazitaet(r);
  {
    std::lock_guard<Sperre> sperre(r.Zugriff);
    r.AnzahlTeachpunkte = 0;
  }
  for (const std::string& zeile : Dateizeilen(inhalt)) {
    // Points beyond the capacity are ignored and the result is still "OK".
    if (r.AnzahlTeachpunkte >= platz) break;
    Gelesen g;
    if (!(art == ArtKrl ? LiesKrlZeile(zeile, g) : LiesMelfaZeile(zeile, g))) continue;
    float werte[8] = {};
    if (g.gelenk) {
      std::copy(g.werte, g.werte + 8, werte);
    } else {
      // File order X, Y, Z, A, B, C to scene order.
      const float szene[6] = {g.werte[0], g.werte[2], g.werte[1], g.werte[3], g.werte[5], g.werte[4]};
      std::copy(szene, szene + 6, werte);
      if (!PunktZuGelenkwerten(r, werte, k)) return pfad + KonvertierfehlerText + g.name;
    }
    std::lock_guard<Sperre> sperre(r.Zugriff);
    Teachpunkt& t = r.Teachpunkte[r.AnzahlTeachpunkte];
    // Clears what an earlier list left in this slot before the new values go in.
    t = Teachpunkt();
    Kopiere(t.Name, sizeof t.Name, g.name);
    Kopiere(t.Beschreibung, sizeof t.Beschreibung, g.beschreibung);
    std::copy(werte, werte + 8, t.Werte);
    t.FLG1 = static_cast<std::uint8_t>(g.flg1);
    t.FLG2 = static_cast<std::int32_t>(g.flg2);
    t.Koordinatensystem = g.gelenk ? 0 : 1;
    // Raised last and under the same lock as the filling, so code that takes the lock never counts
    // a half-filled point.
    ++r.AnzahlTeachpunkte;
  }
  return "OK";
}

int SchreibeTeachlistfile(Roboterdaten& r, Teachkinematik& k) {
  const int art = r.ExternerEditorNr;
  if (art != ArtMelfa && art != ArtKrl) return 0;
  if (art == ArtMelfa) {
    const int slot = ErsterSlot(r, art);
    // Nothing to write counts as success.
    if (slot < 0) return 1;
    const std::string pfad = Teachlistpfad(r.ExternerEditorFile[slot], art);
    if (!projekt::SchreibeDateiSicher(pfad, SchreibeMelfa(r, k))) {
      Warne(pfad + NichtGeoeffnetText);
      return 0;
    }
    return 1;
  }
  // Unlike MELFA, where the first matching slot takes the whole list, each KRL program's file is
  // updated with all points. A failure at a later slot leaves the earlier files already written.
  for (int slot = 0; slot < RoboterProgramme; ++slot) {
    if (!IstProgrammdatei(r.ExternerEditorFile[slot], art)) continue;
    const std::string pfad = Teachlistpfad(r.ExternerEditorFile[slot], art);
    std::string inhalt;
    if (!projekt::DateiVorhanden(pfad) || !projekt::LeseDatei(pfad, inhalt)) {
      Warne(pfad + NichtGeoeffnetText);
      return 0;
    }
    std::vector<std::string> zeilen = Dateizeilen(inhalt);
    for (int i = 0; i < r.AnzahlTeachpunkte; ++i) {
      const Teachpunkt& t = r.Teachpunkte[i];
      Gelesen g;
      // The search stops at the first match, so g then describes the found line and its gelenk
      // selects the form to write. Of two lines with the same name the first is changed.
      auto zeile = std::find_if(zeilen.begin(), zeilen.end(),
                                [&](const std::string& z) { return LiesKrlZeile(z, g) && g.name == t.Name; });
      // Points are never added to a KRL file: one that it does not declare ends the writing before
      // this file is touched.
      if (zeile == zeilen.end()) {
        Warne(pfad + NichtGefundenerPunktText + t.Name);
        return 0;
      }
      *zeile = NeueKrlZeile(r, t, *zeile, g.gelenk, k);
    }
    std::string neu;
    for (const std::string& z : zeilen) neu += z;
    if (!projekt::SchreibeDateiSicher(pfad, neu)) {
      Warne(pfad + NichtGeoeffnetText);
      return 0;
    }
  }
  return 1;
}
