/*
 * Scans the catalogue folders into two global tables and hands out numbered names for component
 * files. The fill functions empty their table and read the system folder before the user folder,
 * so a group name found in both becomes one group with the system entries first. Indices are
 * positions from the last scan, so a refill can make an index kept by a caller point elsewhere.
 * Both scans and the renumbering take their lists from Katalogeintraege, whose sorting makes group
 * order, entry order and numbers repeatable.
 */
#include "catalog/Katalogtabellen.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <system_error>
#include <vector>

#include "model/Globals.h"
#include "model/Meldung.h"
#include "platform/ini/Profile.h"

namespace fs = std::filesystem;

KomponententabelleSatz Komponententabelle;
CadDateitabelleSatz CadDateitabelle;

namespace {

// Unlike FuelleKomponententabelle, this reset also puts NaechsteKomponentennummer back to 0.
const bool gemeldet = MeldeRuecksetzer([] {
  Komponententabelle = KomponententabelleSatz();
  CadDateitabelle = CadDateitabelleSatz();
});

bool EndetAufNocase(const std::string& name, const std::string& endung) {
  if (name.size() < endung.size()) return false;
  return std::equal(endung.begin(), endung.end(), name.end() - static_cast<std::ptrdiff_t>(endung.size()),
                    [](char a, char b) {
                      // Folds A to Z only, independent of the locale; bytes of UTF-8 umlauts must
                      // match exactly.
                      auto klein = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
                      return klein(a) == klein(b);
                    });
}

// prefix + n in eight lower-case hex digits + suffix. Appended piece by
// piece: gcc 12 warns (-Wrestrict) about "text" + std::string&& at -O2.
std::string Nummernname(std::string_view praefix, int n, std::string_view endung) {
  char hex[16];
  // The cast keeps the width at eight digits for negative numbers too: 26 gives 0000001a, -1 gives
  // ffffffff.
  std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(n));
  std::string name;
  name.reserve(praefix.size() + 8 + endung.size());
  name.append(praefix).append(hex).append(endung);
  return name;
}

void LiesKomponenten(const fs::path& ordner, const char* ordnername) {
  KomponententabelleSatz& t = Komponententabelle;
  for (const std::string& name : Katalogeintraege(ordner / ordnername, false, ".cmp")) {
    const fs::path datei = ordner / ordnername / name;
    // 64-byte buffers, as the files were written for.
    const std::string gruppe = GetProfileStringUtf8("Info", "Gruppe", "Unknown", datei, 64);
    const std::string bezeichnung = GetProfileStringUtf8("Info", "Bezeichnung", "Unknown", datei, 64);
    const std::string icon = GetProfileStringUtf8("Info", "Icon", "Unknown", datei, 64);
    // "Unknown" is the default for a missing key, so a file that really holds this text is left
    // out as well.
    if (gruppe == "Unknown" || bezeichnung == "Unknown" || icon == "Unknown") continue;
    int g = 0;
    while (g < t.Gruppenanzahl && t.Gruppenname[g] != gruppe) ++g;
    if (g < t.Gruppenanzahl) {
      if (t.Eintragsanzahl[g] >= MaxKatalogeintraege) {
        ZeigeMeldung("Zuviele Einträge in Kataloggruppe " + gruppe + " !", Meldungsart::Ok, KatalogTitel);
        continue;
      }
    } else {
      if (t.Gruppenanzahl >= MaxKataloggruppen) {
        ZeigeMeldung("Zuviele Einträge in Item Komponenten !", Meldungsart::Ok, KatalogTitel);
        continue;
      }
      g = t.Gruppenanzahl++;
      t.Gruppenname[g] = gruppe;
      // The file that opens the group decides its symbol; the Icon of later files must be present
      // but is otherwise ignored.
      t.Symbol[g] = KatalogsymbolAusText(icon);
    }
    const int e = t.Eintragsanzahl[g]++;
    t.Bezeichnung[g][e] = bezeichnung;
    t.Dateiname[g][e] = name;
    t.Ordner[g][e] = ordnername;
  }
}

void LiesCadDateien(const fs::path& ordner) {
  CadDateitabelleSatz& t = CadDateitabelle;
  for (const std::string& gruppenordner : Katalogeintraege(ordner, true, "")) {
    int g = 0;
    while (g < t.Gruppenanzahl && t.Gruppenname[g] != gruppenordner) ++g;
    if (g == t.Gruppenanzahl) {
      // Goes on instead of stopping, because a later folder may still belong to a group that is
      // already in the table.
      if (t.Gruppenanzahl >= MaxKataloggruppen) continue;
      ++t.Gruppenanzahl;
      t.Gruppenname[g] = gruppenordner;
      t.Symbol[g] = CadGruppensymbol;
    }
    for (const std::string& name : Katalogeintraege(ordner / gruppenordner, false, ".x")) {
      if (t.Eintragsanzahl[g] >= MaxKatalogeintraege) break;
      // Names are not compared, so a mesh present in both bases under the same group gets two
      // entries.
      t.Eintrag[g][t.Eintragsanzahl[g]++] = CadEintragsname(name);
    }
  }
}

}  // namespace

// The names of the folder's files (or folders) in name order, so a scan
// sees the same order on every file system.
std::vector<std::string> Katalogeintraege(const fs::path& ordner, bool ordnerGesucht, const std::string& endung) {
  std::vector<std::string> namen;
  std::error_code ec;
  fs::directory_iterator it(ordner, ec);
  // A missing or unreadable folder counts as empty, so the scans simply add nothing.
  if (ec) return namen;
  for (const fs::directory_entry& e : it) {
    std::error_code ec2;
    const bool istOrdner = e.is_directory(ec2);
    const bool istDatei = e.is_regular_file(ec2);
    const std::string name = e.path().filename().string();
    if (ordnerGesucht ? !istOrdner : !istDatei) continue;
    if (!endung.empty() && !EndetAufNocase(name, endung)) continue;
    namen.push_back(name);
  }
  std::sort(namen.begin(), namen.end());
  return namen;
}

int KatalogsymbolAusText(const std::string& text) {
  long wert = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    wert = wert * 10 + (c - '0');
    // Checking after each digit keeps wert below 1280, so long digit strings cannot overflow.
    // "15a" gives 15, "128" gives 0.
    if (wert >= AnzahlKatalogsymbole) return 0;
  }
  return static_cast<int>(wert);
}

std::string CadEintragsname(const std::string& dateiname) {
  if (EndetAufNocase(dateiname, ".x")) return dateiname.substr(0, dateiname.size() - 2);
  return dateiname;
}

void FuelleKomponententabelle(const fs::path& programmordner) {
  // The assignment below clears the whole record, so the counter has to be carried across it.
  const int naechste = Komponententabelle.NaechsteKomponentennummer;
  Komponententabelle = KomponententabelleSatz();
  Komponententabelle.NaechsteKomponentennummer = naechste;
  LiesKomponenten(programmordner, SystemKomponentenordner);
  LiesKomponenten(programmordner, BenutzerKomponentenordner);
}

void FuelleCadDateitabelle(const fs::path& programmordner) {
  CadDateitabelle = CadDateitabelleSatz();
  LiesCadDateien(programmordner / SystemCadOrdner);
  LiesCadDateien(programmordner / BenutzerCadOrdner);
}

int NummeriereKomponenten(const fs::path& ordner, const std::string& praefix) {
  // This ending does not itself end in ".cmp", so the two lists below never name the same file
  // twice.
  static const std::string zwischenendung = ".cmp.nummer";
  // Files left half-way by an interrupted run are numbered with the rest.
  std::vector<std::string> namen = Katalogeintraege(ordner, false, ".cmp");
  for (const std::string& rest : Katalogeintraege(ordner, false, zwischenendung)) namen.push_back(rest);
  std::vector<fs::path> zwischen;
  int n = 0;
  for (const std::string& name : namen) {
    fs::path ziel = ordner / Nummernname("~", n, zwischenendung);
    std::error_code ec;
    int versuch = 0;
    // A leftover may already bear the wanted name and then keeps it. If another file holds it, a
    // counter is added, as in "~00000003-1.cmp.nummer".
    while (fs::exists(ziel, ec) && ziel.filename() != name && versuch < 1000)
      ziel = ordner / Nummernname("~", n, std::string("-").append(std::to_string(++versuch)).append(zwischenendung));
    fs::rename(ordner / name, ziel, ec);
    // A file that could not be renamed stays in the list under its old name, so the second step
    // still tries to number it.
    zwischen.push_back(ec ? ordner / name : ziel);
    ++n;
  }
  for (int i = 0; i < n; ++i) {
    const fs::path ziel = ordner / Nummernname(praefix, i, ".cmp");
    std::error_code ec;
    // fs::rename may replace an existing file, so an occupied target is skipped. The file then
    // keeps its present name, and a later run picks it up again.
    if (zwischen[static_cast<std::size_t>(i)] == ziel || fs::exists(ziel, ec)) continue;
    fs::rename(zwischen[static_cast<std::size_t>(i)], ziel, ec);
  }
  return n;
}

std::string NaechsterKomponentenname() {
  // The folder is not consulted, so the counter must already lie beyond the numbers in use.
  return Nummernname("U", Komponententabelle.NaechsteKomponentennummer++, ".cmp");
}

fs::path Komponentendatei(const fs::path& programmordner, int gruppe, int eintrag) {
  const KomponententabelleSatz& t = Komponententabelle;
  // Indices outside the filled part of the table give an empty path.
  if (gruppe < 0 || gruppe >= t.Gruppenanzahl || eintrag < 0 || eintrag >= t.Eintragsanzahl[gruppe]) return {};
  return programmordner / t.Ordner[gruppe][eintrag] / t.Dateiname[gruppe][eintrag];
}
