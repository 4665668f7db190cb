/*
 * Deletes, copies, restores and renames the set of files that make up one project. A project is
 * addressed by a prefix, folder plus project name, and each file is that prefix with a suffix
 * appended. The suffixes come from lists built for a station count, which is read from the project
 * file itself, so the count has to be taken before that file is deleted or after it is restored.
 * Copying and deleting also handle the directory named by the bare prefix. Renaming chains them:
 * copy, compare, then delete.
 */
#include "project/Projektdateisatz.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "model/Globals.h"
#include "model/Pfade.h"
#include "model/Utilities.h"
#include "platform/text/CNumbers.h"
#include "project/Anbindung.h"
#include "project/Dateizugriff.h"
#include "project/IniSatzformat.h"
#include "project/Profilzugriff.h"

namespace fs = std::filesystem;

namespace projekt {

namespace {

const char* const FesteDateien[6] = {BarStateName,      "WindowState.win",    ".prj",
                                     "BakBarState.bar", "BakWindowState.win", ProjektBackupName};

// Station s counts from 1 here, robots from 0. Each station adds its current files and then the
// same names with the backup prefix, so copying and deleting treat backups like current files.
void Stationsnamen(std::vector<std::string>& liste, int s) {
  liste.push_back(SpsdateiName(s));
  liste.push_back(StationsdateiName(s));
  for (int r = 0; r < MaxRoboter; ++r) liste.push_back(RoboterdateiName(s, r));
  liste.push_back(std::string(BackupVorsatz) + SpsdateiName(s));
  liste.push_back(std::string(BackupVorsatz) + StationsdateiName(s));
  for (int r = 0; r < MaxRoboter; ++r) liste.push_back(std::string(BackupVorsatz) + RoboterdateiName(s, r));
}

// Compares in one direction: everything below a must exist in b with equal content, while extra
// entries in b go unnoticed.
bool BaeumeGleich(const std::string& a, const std::string& b) {
  std::error_code ec;
  if (!fs::is_directory(a, ec)) return true;  // nothing to compare
  for (fs::recursive_directory_iterator it(a, ec), ende; !ec && it != ende; it.increment(ec)) {
    const fs::path rel = it->path().lexically_relative(a);
    // The path relative to a, put below b, is the counterpart: a/x/y is compared with b/x/y.
    const std::string gegen = (fs::path(b) / rel).string();
    if (it->is_directory(ec)) {
      if (!fs::is_directory(gegen, ec)) return false;
    } else if (!DateienGleich(it->path().string(), gegen)) {
      return false;
    }
  }
  // A read error ends the loop early and counts as a difference, so a rename does not delete a
  // source it could not compare fully.
  return !ec;
}

// The name without its temporary ending, or empty when it has none.
std::string OhneTemporaereEndung(const std::string& name) {
  // The size test demands at least one character before the ending, so a file named just ".~neu"
  // is not taken as temporary.
  for (const char* endung : {".~neu", ".~kopie", ".~link", ".~aend"}) {
    const std::string e = endung;
    if (name.size() > e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0)
      return name.substr(0, name.size() - e.size());
  }
  const std::size_t punkt = name.rfind('.');
  if (punkt == std::string::npos || punkt == 0) return {};
  const std::string endung = name.substr(punkt + 1);
  // Accepts a tilde followed by digits only: "P.prj.~12" gives "P.prj", while "P.prj.~" and
  // "P.prj.~1a" do not match here.
  if (endung.size() > 1 && endung[0] == '~' &&
      std::all_of(endung.begin() + 1, endung.end(), [](unsigned char c) { return c >= '0' && c <= '9'; }))
    return name.substr(0, punkt);
  // mkstemp's six letters behind a program document.
  const std::string vorn = name.substr(0, punkt);
  if (endung.size() == 6 && vorn.size() > 4 && GleichOhneGrossKlein(vorn.substr(vorn.size() - 4), ".udf") &&
      std::all_of(endung.begin(), endung.end(), [](unsigned char c) { return std::isalnum(c) != 0; }))
    return vorn;
  return {};
}

}  // namespace

// Strips the temporary ending from each file in the project's folder and deletes the file only if
// the remainder is the project name plus a listed suffix. The list covers MaxStationen, so
// leftovers of stations the project no longer has are found too.
void EntferneTemporaereDateien(const std::string& praefix) {
  const auto [ordner, name] = TrennePraefix(praefix);
  if (!IstGueltigerProjektname(name)) return;
  std::vector<std::string> namen = Loeschliste(MaxStationen);
  std::error_code ec;
  for (fs::directory_iterator it(ordner.empty() ? "." : ordner, ec), ende; !ec && it != ende; it.increment(ec)) {
    const std::string datei = it->path().filename().string();
    std::string basis = OhneTemporaereEndung(datei);
    // A temporary name of a temporary name (a document written under ".~neu").
    for (int runde = 0; runde < 2 && !basis.empty(); ++runde) {
      if (basis.size() > name.size() && GleichOhneGrossKlein(basis.substr(0, name.size()), name)) {
        // The rest must match a whole suffix. For project "P", "P2.prj.~neu" leaves "2.prj" and is
        // kept; "P.prj.~neu.~link" leaves ".prj.~neu" in the first round and matches as ".prj" in
        // the second.
        const std::string rest = basis.substr(name.size());
        const bool eigene = std::any_of(namen.begin(), namen.end(),
                                        [&](const std::string& n) { return GleichOhneGrossKlein(n, rest); });
        if (eigene) {
          std::error_code st;
          // symlink_status does not follow links, so a link is judged as itself and directories
          // are left alone.
          if (fs::is_regular_file(fs::symlink_status(it->path(), st)) ||
              fs::is_symlink(fs::symlink_status(it->path(), st)))
            LoescheDatei(it->path().string());
          break;
        }
      }
      basis = OhneTemporaereEndung(basis);
    }
  }
}

// The folder keeps its trailing slash, so both parts joined give the prefix again: "/a/P" becomes
// "/a/" and "P". Without a slash the folder is empty.
std::pair<std::string, std::string> TrennePraefix(const std::string& praefix) {
  const std::size_t k = praefix.find_last_of('/');
  if (k == std::string::npos) return {"", praefix};
  return {praefix.substr(0, k + 1), praefix.substr(k + 1)};
}

// Returns -1 when the project file or its station key is missing, which callers can tell from a
// stored 0. Other values are clamped to 0 to MaxStationen, which bounds the lists built from them.
int StationenDesProjekts(const std::string& praefix) {
  const std::string datei = FindeVorhandenenPfad(praefix + Projektdateiendung);
  if (!DateiVorhanden(datei)) return -1;
  const std::string wert = LeseProfil(datei, "PROJEKT", "Stationen", FehltWert);
  if (IstFehlend(wert)) return -1;
  return std::clamp(text::AtoiC(wert), 0, MaxStationen);
}

std::vector<std::string> Loeschliste(int stationen) {
  std::vector<std::string> liste;
  for (int s = 1; s <= stationen; ++s) Stationsnamen(liste, s);
  liste.insert(liste.end(), std::begin(FesteDateien), std::end(FesteDateien));
  return liste;
}

// Copying visits the same files in the same order.
std::vector<std::string> Kopierliste(int stationen) { return Loeschliste(stationen); }

// Pairs of backup suffix and target suffix. The fixed pairs come first whatever the count, and
// RestauriereBackup relies on that to skip them by index.
std::vector<std::pair<std::string, std::string>> Wiederherstellliste(int stationen) {
  std::vector<std::pair<std::string, std::string>> liste;
  liste.emplace_back(ProjektBackupName, Projektdateiendung);
  liste.emplace_back("BakBarState.bar", BarStateName);
  liste.emplace_back("BakWindowState.win", WindowStateName);
  for (int s = 1; s <= stationen; ++s)
    liste.emplace_back(std::string(BackupVorsatz) + StationsdateiName(s), StationsdateiName(s));
  for (int s = 1; s <= stationen; ++s)
    liste.emplace_back(std::string(BackupVorsatz) + SpsdateiName(s), SpsdateiName(s));
  return liste;
}

void LoescheProjektdateien(const std::string& ordner, const std::string& name) {
  if (ordner.empty() || !IstGueltigerProjektname(name)) return;
  const std::string praefix = MitTrenner(ordner) + name;
  // Read before the loop, because the project file is itself on the list. An unreadable count
  // becomes 0, and then only the fixed files and the directory are removed.
  const int stationen = std::max(0, StationenDesProjekts(praefix));
  for (const std::string& datei : Loeschliste(stationen)) LoescheDatei(FindeVorhandenenPfad(praefix + datei));
  // The directory goes only when it lies strictly below the project folder.
  LoescheVerzeichnis(FindeVorhandenenPfad(praefix), ordner);
}

void LoescheGewaehltesProjekt(const std::string& praefix) {
  const auto [ordner, name] = TrennePraefix(praefix);
  LoescheProjektdateien(ordner, name);
}

void KopiereProjektdateien(const std::string& alt, const std::string& neu) {
  if (alt.empty() || neu.empty() || alt == neu) return;
  const int stationen = std::max(0, StationenDesProjekts(alt));
  const bool offen = alt == Projektpraefix();
  Dokumentdienst* dienst = Anbindung().Dokumente;
  for (const std::string& datei : Kopierliste(stationen)) {
    const std::string quelle = FindeVorhandenenPfad(alt + datei);
    if (DateiVorhanden(quelle)) KopiereDatei(quelle, neu + datei);
    // An open robot editor of the copied project is saved under the new name from now on.
    if (offen && dienst && datei.rfind("Roboter", 0) == 0) {
      int s = 0, r = 0;
      // File names count stations from 1, documents from 0: "Roboter3_1.sdf" belongs to the
      // document with Station() 2 and Roboter() 1.
      if (std::sscanf(datei.c_str(), "Roboter%d_%d.sdf", &s, &r) == 2)
        for (Programmdokument* d : dienst->RoboterDokumente())
          if (d->Station() == s - 1 && d->Roboter() == r) d->SetzePfad(neu + datei);
    }
  }
  const std::string ordner = FindeVorhandenenPfad(alt);
  if (OrdnerVorhanden(ordner)) KopiereVerzeichnis(ordner, neu);
}

void RestauriereBackup() {
  const std::string praefix = Projektpraefix();
  if (!IstGueltigerProjektname(Anwendungsdaten.Projektname)) return;
  const auto feste = Wiederherstellliste(0);
  for (const auto& [von, nach] : feste) {
    const std::string quelle = FindeVorhandenenPfad(praefix + von);
    if (DateiVorhanden(quelle)) KopiereDatei(quelle, FindeVorhandenenPfad(praefix + nach));
  }
  // Read only now, so the count comes from the project file just restored and decides which
  // station backups follow.
  const int stationen = StationenDesProjekts(praefix);
  if (stationen <= 0) return;
  const auto liste = Wiederherstellliste(stationen);
  for (std::size_t i = feste.size(); i < liste.size(); ++i) {
    const std::string quelle = FindeVorhandenenPfad(praefix + liste[i].first);
    if (DateiVorhanden(quelle)) KopiereDatei(quelle, FindeVorhandenenPfad(praefix + liste[i].second));
  }
}

// The old files are deleted only after every existing one has compared equal to its copy. On a
// failed comparison the old project stays complete, and the copies already made stay as well.
bool BenenneProjektUm(const std::string& alt, const std::string& neu) {
  const auto [altOrdner, altName] = TrennePraefix(alt);
  const auto [neuOrdner, neuName] = TrennePraefix(neu);
  if (altOrdner.empty() || neuOrdner.empty() || !IstGueltigerProjektname(altName) || !IstGueltigerProjektname(neuName))
    return false;
  // Names differing only in case are refused, since on a file system that ignores case both would
  // be the same files and the final delete would remove them. The open project is refused too.
  if (GleichOhneGrossKlein(alt, neu) || alt == Projektpraefix()) return false;
  KopiereProjektdateien(alt, neu);
  const int stationen = std::max(0, StationenDesProjekts(alt));
  for (const std::string& datei : Kopierliste(stationen)) {
    const std::string quelle = FindeVorhandenenPfad(alt + datei);
    if (DateiVorhanden(quelle) && !DateienGleich(quelle, neu + datei)) return false;
  }
  if (!BaeumeGleich(FindeVorhandenenPfad(alt), neu)) return false;
  LoescheGewaehltesProjekt(alt);
  return true;
}

}  // namespace projekt
