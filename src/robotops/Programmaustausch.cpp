/*
 * Carries robot programs between the editors, the shared buffer record and program files.
 * BedienePuffer looks at the two request flags and calls LadeAusPuffer or LiesInPuffer, which hold
 * the record's lock while they touch its lines; the teach points are converted afterwards under
 * the robot's own lock. LadeExterneProgramme works apart from the buffer: it reads the files,
 * converts them to UTF-8 and passes KRL text through KrlProgramm, which drops folded lines and
 * adds line numbers.
 */
#include "robotops/Programmaustausch.h"

#include <algorithm>
#include <mutex>
#include <string_view>

#include "model/Roboterdaten.h"
#include "platform/text/CNumbers.h"
#include "platform/text/Windows1252.h"
#include "project/Dateizugriff.h"

namespace {

// Lines without their line breaks, as the editor counts them (a text ending
// in a line break has an empty last line).
std::vector<std::string> Editorzeilen(const std::string& text) {
  std::vector<std::string> z;
  std::size_t a = 0;
  while (true) {
    const std::size_t e = text.find('\n', a);
    std::string zeile = text.substr(a, e == std::string::npos ? std::string::npos : e - a);
    if (!zeile.empty() && zeile.back() == '\r') zeile.pop_back();
    z.push_back(std::move(zeile));
    // An empty text still gives one empty line, so LiesInPuffer reports a count of 1 for an empty
    // editor.
    if (e == std::string::npos) break;
    a = e + 1;
  }
  return z;
}

std::string Pufferzeile(std::string z) {
  z.erase(std::remove(z.begin(), z.end(), '\t'), z.end());
  const std::size_t a = z.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  z = z.substr(a, z.find_last_not_of(' ') - a + 1);
  if (z.size() > MaxPufferzeilenlaenge) {
    // The limit counts bytes. If a two-byte character lies at 254 and 255, z[255] is its second
    // byte, n steps back to 254 and the entire character is dropped.
    std::size_t n = MaxPufferzeilenlaenge;
    while (n > 0 && (static_cast<unsigned char>(z[n]) & 0xC0) == 0x80) --n;  // not inside a character
    z.resize(n);
  }
  return z;
}

bool LeseText(const std::string& pfad, std::string& inhalt) {
  return projekt::DateiVorhanden(pfad) && projekt::LeseDatei(pfad, inhalt);
}

// Depth and number belong to the caller and run on from file to file: if the first program keeps
// three lines as 100, 110 and 120, the next one starts at 130.
std::string KrlProgramm(const std::string& inhalt, int& tiefe, int& nummer) {
  std::string aus;
  for (std::string zeile : Dateizeilen(inhalt)) {
    if (tiefe > 0) {
      if (zeile.find(";FOLD") != std::string::npos) ++tiefe;
      if (zeile.find(";ENDFOLD") != std::string::npos) --tiefe;
      continue;
    }
    if (zeile.find(";FOLD") != std::string::npos) {
      // The marker goes before the cut, since its own semicolon would otherwise end the line
      // there: ";FOLD PTP P1;%{PE}" becomes " PTP P1". The lines inside the fold, its end line
      // included, are then skipped.
      for (std::size_t i; (i = zeile.find(";FOLD")) != std::string::npos;) zeile.erase(i, 5);
      zeile = zeile.substr(0, zeile.find(';'));
      tiefe = 1;
    }
    if (!zeile.empty() && zeile[0] == '&') continue;
    aus += std::to_string(nummer) + " " + zeile;
    // The cut of a fold line also removes its line break, so it is put back here.
    if (zeile.empty() || zeile.back() != '\n') aus += '\n';
    nummer += 10;
  }
  return aus;
}

}  // namespace

void LadeAusPuffer(RoboterprogrammpufferSatz& satz, Programmtexte& editoren) {
  std::lock_guard<Sperre> sperre(satz.Zugriff);
  for (int p = 0; p < RoboterProgramme; ++p) {
    const int n = std::clamp(text::AtoiC(satz.Zeilenanzahl[p]), 0, ZeilenProProgramm);
    std::string text;
    // Program p owns the fixed block starting at p * ZeilenProProgramm, however few lines it uses.
    for (int i = 0; i < n; ++i) text += satz.Zeilen[p * ZeilenProProgramm + i] + "\n";
    editoren[p] = std::move(text);
  }
}

void LiesInPuffer(RoboterprogrammpufferSatz& satz, const Programmtexte& editoren, const Programmtexte& namen,
                  Roboterdaten& r, const std::tm& jetzt, Teachkinematik& k) {
  {
    std::lock_guard<Sperre> sperre(satz.Zugriff);
    for (int p = 0; p < RoboterProgramme; ++p) {
      const std::vector<std::string> zeilen = Editorzeilen(editoren[p]);
      // Only the first n lines of the block are overwritten; older lines may remain behind them,
      // and Zeilenanzahl tells where the program ends.
      const int n = std::min<int>(static_cast<int>(zeilen.size()), ZeilenProProgramm);
      long long groesse = 0;
      for (int i = 0; i < n; ++i) {
        std::string& ziel = satz.Zeilen[p * ZeilenProProgramm + i];
        ziel = Pufferzeile(zeilen[i]);
        groesse += static_cast<long long>(ziel.size());
      }
      satz.Programmname[p] = namen[p];
      satz.Zeilenanzahl[p] = text::FormatInt(n);
      satz.Teachpunktanzahl[p] = text::FormatInt(r.AnzahlTeachpunkte);
      satz.Programmgroesse[p] = text::FormatInt(groesse);
      satz.Programmzeit[p] = text::FormatC("%02d:%02d:%02d", jetzt.tm_hour, jetzt.tm_min, jetzt.tm_sec);
      satz.Programmdatum[p] =
          text::FormatC("%02d-%02d-%02d", jetzt.tm_year + 1900 - 2000, jetzt.tm_mon + 1, jetzt.tm_mday);
    }
  }
  const int achsen = std::clamp<int>(r.Achsanzahl, 0, 8);
  for (int i = 0; i < r.AnzahlTeachpunkte && i < r.Teachpunkte.Groesse(); ++i) {
    float werte[8] = {};
    std::copy(r.Teachpunkte[i].Werte, r.Teachpunkte[i].Werte + achsen, werte);
    // The array carries joint values in and the point out. The conversion runs before the robot's
    // lock is taken, which is then held just for storing one point.
    GelenkwerteZuPunkt(r, werte, k);
    std::lock_guard<Sperre> sperre(r.Zugriff);
    Teachpunkt& t = r.Teachpunkte[i];
    std::copy(werte, werte + 8, t.KartesischePosition);
    t.KartesischePosition[8] = t.FLG1;
    t.KartesischePosition[9] = static_cast<float>(t.FLG2);
  }
}

bool BedienePuffer(RoboterprogrammpufferSatz& satz, Programmtexte& editoren, const Programmtexte& namen,
                   Roboterdaten& r, const std::tm& jetzt, Teachkinematik& k) {
  bool bedient = false;
  // With both flags set, the read request below sees the texts this load has just put into the
  // editors.
  if (satz.EditorenLaden != 0) {
    LadeAusPuffer(satz, editoren);
    satz.EditorenLaden = 0;
    bedient = true;
  }
  if (satz.EditorenLesen != 0) {
    LiesInPuffer(satz, editoren, namen, r, jetzt, k);
    satz.EditorenLesen = 0;
    bedient = true;
  }
  return bedient;
}

std::string LadeExterneProgramme(const Roboterdaten& r, Programmtexte& editoren) {
  const int art = r.ExternerEditorNr;
  if (art != ArtMelfa && art != ArtKrl) return "Interner Fehler";
  int tiefe = 0, nummer = 100;
  for (int p = 0; p < RoboterProgramme; ++p) {
    const std::string pfad = r.ExternerEditorFile[p];
    if (!IstProgrammdatei(pfad, art)) continue;
    std::string inhalt;
    // Programs loaded before the unreadable file keep their new texts; the later slots are not
    // tried.
    if (!LeseText(pfad, inhalt)) return pfad;
    inhalt = text::Cp1252ToUtf8(inhalt);
    editoren[p] = art == ArtMelfa ? inhalt : KrlProgramm(inhalt, tiefe, nummer);
  }
  return "OK";
}
