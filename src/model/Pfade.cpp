/*
 * Builds the names of project files and maps stored folder and file texts, possibly in Windows
 * form, to paths on this system. LokalerDateipfad splits off the name and leaves the folder to
 * LokalerOrdner; both use FindeVorhandenenPfad, which corrects letter case by scanning
 * directories. Comparisons go through Falte, which keeps the byte length. The mapping functions
 * return a path even when nothing exists there, so callers must still expect opening it to fail.
 */
#include "model/Pfade.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "model/Globals.h"
#include "platform/files/Folders.h"
#include "platform/text/CNumbers.h"

namespace fs = std::filesystem;

namespace projekt {

namespace {
std::string Falte(std::string_view s);
}

std::string StationsdateiName(int stationsnummer) { return text::FormatC("Station%d.sim", stationsnummer); }
std::string SpsdateiName(int stationsnummer) { return text::FormatC("SPS%d.udf", stationsnummer); }
std::string RoboterdateiName(int stationsnummer, int roboter) {
  return text::FormatC("Roboter%d_%d.sdf", stationsnummer, roboter);
}

std::string MitBackupVorsatz(const std::string& pfad, std::string_view festerTeil) {
  const std::size_t dateianfang = pfad.find_last_of('/') == std::string::npos ? 0 : pfad.find_last_of('/') + 1;
  // Falte never changes the length, so a position found in the folded text also fits the original.
  // A hit before the file name lies in a folder and is ignored.
  const std::size_t k = Falte(pfad).rfind(Falte(festerTeil));
  if (k == std::string::npos || k < dateianfang)
    return pfad.substr(0, dateianfang) + BackupVorsatz + pfad.substr(dateianfang);
  return pfad.substr(0, k) + BackupVorsatz + pfad.substr(k);
}

std::string Projektpraefix() { return MitTrenner(Anwendungsdaten.Projektordner) + Anwendungsdaten.Projektname; }

std::string MitTrenner(std::string_view ordner) {
  std::string s(ordner);
  if (!s.empty() && s.back() != '/') s += '/';
  return s;
}

// Leading separators of the part are dropped, so "/p/" and "\Texture" give "/p/Texture" and not a
// path starting at the root.
std::string Verbinde(std::string_view ordner, std::string_view teil) {
  while (!teil.empty() && (teil.front() == '/' || teil.front() == '\\')) teil.remove_prefix(1);
  if (ordner.empty()) return std::string(teil);
  return MitTrenner(ordner) + std::string(teil);
}

namespace {

// Folds ASCII letters and the two-byte UTF-8 forms of Latin-1 capitals.
std::string Falte(std::string_view s) {
  std::string r;
  r.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 'A' && c <= 'Z') {
      r += static_cast<char>(c + 32);
    } else if (c == 0xC3 && i + 1 < s.size()) {
      unsigned char d = static_cast<unsigned char>(s[i + 1]);
      // The lower-case letter lies 0x20 above its capital in the second byte: C3 84 (Ä) becomes C3
      // A4 (ä). 0x97 is the multiplication sign, which would otherwise turn into the division
      // sign.
      if (d >= 0x80 && d <= 0x9E && d != 0x97) d = static_cast<unsigned char>(d + 0x20);
      r += static_cast<char>(c);
      r += static_cast<char>(d);
      ++i;
    } else {
      r += static_cast<char>(c);
    }
  }
  return r;
}

bool Existiert(const fs::path& p) {
  std::error_code ec;
  // The link itself is examined, not its target, so a dangling link counts as existing; an error
  // counts as not existing.
  return fs::exists(fs::symlink_status(p, ec)) && !ec;
}

}  // namespace

bool GleichOhneGrossKlein(std::string_view a, std::string_view b) { return Falte(a) == Falte(b); }

std::string FindeVorhandenenPfad(const std::string& pfad) {
  if (pfad.empty()) return pfad;
  const fs::path p(pfad);
  if (Existiert(p)) return pfad;
  fs::path aktuell = p.root_path();
  bool erster = true;
  // Goes down one component at a time and scans a directory only where the exact name is missing.
  // If several entries differ only in case, the first one the scan delivers wins.
  for (const auto& teil : p.relative_path()) {
    const std::string name = teil.string();
    if (name.empty()) continue;
    fs::path naechster = (erster && aktuell.empty()) ? fs::path(name) : aktuell / name;
    erster = false;
    if (!Existiert(naechster)) {
      std::error_code ec;
      const fs::path suchordner = aktuell.empty() ? fs::path(".") : aktuell;
      bool gefunden = false;
      for (fs::directory_iterator it(suchordner, ec), ende; !ec && it != ende; it.increment(ec)) {
        const std::string kandidat = it->path().filename().string();
        if (GleichOhneGrossKlein(kandidat, name)) {
          naechster = aktuell.empty() ? fs::path(kandidat) : aktuell / kandidat;
          gefunden = true;
          break;
        }
      }
      // One component without a match gives back the whole input, never a half-corrected path.
      if (!gefunden) return pfad;
    }
    aktuell = naechster;
  }
  std::string ergebnis = aktuell.string();
  // The empty last component of "a/b/" was skipped in the loop, so the separator is put back here.
  if (!pfad.empty() && pfad.back() == '/' && (ergebnis.empty() || ergebnis.back() != '/')) ergebnis += '/';
  return ergebnis;
}

bool IstWindowsPfad(std::string_view t) {
  if (t.size() >= 2 && ((t[0] >= 'A' && t[0] <= 'Z') || (t[0] >= 'a' && t[0] <= 'z')) && t[1] == ':') return true;
  return t.find('\\') != std::string_view::npos;
}

std::string LokalerOrdner(std::string_view text, const std::string& programmordner) {
  if (!IstWindowsPfad(text)) return std::string(text);
  const bool endetMitTrenner = !text.empty() && (text.back() == '\\' || text.back() == '/');
  std::string_view rest = text;
  if (rest.size() >= 2 && rest[1] == ':') rest.remove_prefix(2);
  std::vector<std::string> teile;
  std::string teil;
  for (char c : rest) {
    if (c == '\\' || c == '/') {
      // Empty pieces come from doubled or leading separators; they and "." add nothing to the
      // path.
      if (!teil.empty() && teil != ".") teile.push_back(teil);
      teil.clear();
    } else {
      teil += c;
    }
  }
  if (!teil.empty() && teil != ".") teile.push_back(teil);
  // ".." in a stored folder text is not followed.
  std::vector<std::string> sauber;
  for (auto& t : teile)
    if (t != "..") sauber.push_back(t);

  auto baue = [&](const std::string& basis, std::size_t ab) {
    std::string s = basis;
    for (std::size_t i = ab; i < sauber.size(); ++i) s = Verbinde(s, sauber[i]);
    return s;
  };
  auto abschluss = [&](std::string s) {
    if (endetMitTrenner) s = MitTrenner(s);
    return s;
  };

  // The path without its drive is tried from the root first, so an existing folder there wins over
  // one below the program folder.
  std::string direkt = FindeVorhandenenPfad(baue("/", 0));
  std::error_code ec;
  if (fs::is_directory(direkt, ec)) return abschluss(direkt);
  if (!programmordner.empty()) {
    // Each round drops one more leading component, so the longest tail comes first:
    // Korvanta/Projects, then Projects. The loop ends before the empty tail, so the program folder
    // itself is never the answer.
    for (std::size_t ab = 0; ab < sauber.size(); ++ab) {
      std::string kandidat = FindeVorhandenenPfad(baue(programmordner, ab));
      if (fs::is_directory(kandidat, ec)) return abschluss(kandidat);
    }
  }
  return abschluss(baue("/", 0));
}

std::string LokalerDateipfad(std::string_view text, const std::string& programmordner) {
  if (!IstWindowsPfad(text)) return std::string(text);
  const std::size_t k = text.find_last_of("\\/");
  // Without a separator only the drive test can have matched, so two characters are there to
  // remove.
  if (k == std::string_view::npos) return std::string(text.substr(2));  // "C:Name"
  const std::string ordner = LokalerOrdner(text.substr(0, k + 1), programmordner);
  return FindeVorhandenenPfad(MitTrenner(ordner) + std::string(text.substr(k + 1)));
}

bool IstReinerDateiname(std::string_view name) {
  if (!files::IsPlainBaseName(name)) return false;
  for (char c : name) {
    // Where char is signed, UTF-8 bytes from 0x80 up would be negative and count as control
    // characters without this cast.
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || c == ':' || u < 0x20) return false;
  }
  return true;
}

bool IstGueltigerProjektname(std::string_view name) {
  if (!IstReinerDateiname(name)) return false;
  return name != "Unknown";
}

}  // namespace projekt
