/*
 * Reads the bitmap names of two texture folders into lists held in Anwendungsdaten and adds single
 * names to the project list. A refill drops the old content, turns each file name into a
 * zero-filled fixed-size entry and sorts before storing. A new name comes in two calls:
 * ProjektTextureInsertName appends it with Vorgemerkt at 1, and ZaehleProjektTexture takes that
 * mark away.
 */
#include "model/Texturlisten.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "model/Globals.h"
#include "model/Pfade.h"
#include "model/Utilities.h"
#include "platform/text/Windows1252.h"

namespace fs = std::filesystem;

namespace projekt {

std::string Systemtexturordner() { return FindeVorhandenenPfad(Verbinde(Anwendungsdaten.Programmordner, "Texture")); }

std::string Projekttexturordner() { return FindeVorhandenenPfad(Projektpraefix() + "/Texture"); }

void FuelleTexturliste(Texturliste& liste, const std::string& ordner) {
  liste.Namen.clear();
  liste.Vorgemerkt = 0;
  std::vector<std::string> namen;
  std::error_code ec;
  for (fs::directory_iterator it(ordner, ec), ende; !ec && it != ende; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string name = it->path().filename().string();
    if (name.size() < 4 || !GleichOhneGrossKlein(name.substr(name.size() - 4), ".bmp")) continue;
    const std::string bytes = text::Utf8ToCp1252(name);
    // The length is tested after the conversion, because an umlaut takes two bytes in UTF-8 but
    // one here. Equal length is refused too, so a zero byte remains at the end of the entry.
    if (bytes.size() >= TexturnameLaenge) continue;
    namen.push_back(bytes);
  }
  std::sort(namen.begin(), namen.end(), [](const std::string& a, const std::string& b) {
    const int c = text::CompareNoCase1252(a, b);
    // Names that differ only in letter case fall back to byte order, so the sorted order does not
    // depend on the directory.
    return c != 0 ? c < 0 : a < b;
  });
  for (const std::string& n : namen) {
    Texturname eintrag{};
    std::memcpy(eintrag.data(), n.data(), n.size());
    liste.Namen.push_back(eintrag);
  }
}

void ErmittleSystemtexturen() { FuelleTexturliste(Anwendungsdaten.Systemtexturliste, Systemtexturordner()); }

void ErmittleProjektTexturen() { FuelleTexturliste(Anwendungsdaten.Projekttexturliste, Projekttexturordner()); }

int SucheProjektTexture(const std::string& name) { return SucheTexture(Anwendungsdaten.Projekttexturliste, name); }

void ProjektTextureInsertName(const std::string& name) {
  Texturliste& liste = Anwendungsdaten.Projekttexturliste;
  Texturname eintrag{};
  std::memcpy(eintrag.data(), name.data(), std::min(name.size(), eintrag.size() - 1));
  // A name entered before and never counted gives way to this one.
  liste.Namen.resize(static_cast<std::size_t>(liste.Anzahl()));
  liste.Vorgemerkt = 0;
  liste.Namen.push_back(eintrag);
  liste.Vorgemerkt = 1;
}

void ZaehleProjektTexture() {
  Texturliste& liste = Anwendungsdaten.Projekttexturliste;
  if (liste.Vorgemerkt > 0) --liste.Vorgemerkt;
}

}  // namespace projekt
