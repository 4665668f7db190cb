/*
 * Lists one folder's subfolders and matching files as rows and carries out the current mode's
 * action on the selected one. Oeffne remembers the start folder and fills the rows through
 * RefreshList; WaehleZeile sets the selection that Aktion and LoescheBitmap read, and Doppelklick
 * moves between folders. A refresh rebuilds the rows and drops the selection, so row indices don't
 * outlive it. Mode and FileKind have to be set before Oeffne, because they decide the search
 * pattern.
 */
#include "project/Dateiauswahl.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "model/Globals.h"
#include "model/Meldung.h"
#include "model/Pfade.h"
#include "model/Texturlisten.h"
#include "model/Utilities.h"
#include "platform/text/Windows1252.h"
#include "project/Dateizugriff.h"
#include "project/Projektdateisatz.h"
#include "project/Projektname.h"

namespace fs = std::filesystem;

namespace projekt {

namespace {

// Changes ASCII letters only and keeps the length; the bytes of UTF-8 umlauts pass through, so "ä"
// and "Ä" stay different.
std::string Gross(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// "*.prj" against a name, letter case of the extension ignored.
bool PasstMuster(const std::string& name, const std::string& muster) {
  if (muster == "*" || muster == "*.*") return true;
  if (muster.size() < 2 || muster[0] != '*') return Gross(name) == Gross(muster);
  // "*.prj" gives the ending ".PRJ", so "Halle.Prj" matches. The star counts as a wildcard only in
  // first place.
  const std::string endung = Gross(muster.substr(1));
  return name.size() >= endung.size() && Gross(name.substr(name.size() - endung.size())) == endung;
}

void Warnung(const std::string& text) { ZeigeMeldung(text, Meldungsart::Warnung); }

}  // namespace

std::string LoeschFrage(const std::string& name) {
  return "Soll das Projekt " + name + " mit allen seinen Dateien gel\xC3\xB6scht werden ?";
}

std::string Dateiauswahl::CapitalizeWords(const std::string& name) {
  std::string s = name;
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  // Runs on the lower-cased copy: "HALLE_2 nord" becomes "Halle_2 Nord", since only a blank starts
  // a new word.
  for (std::size_t i = 0; i < s.size(); ++i)
    if ((i == 0 || s[i - 1] == ' ') && s[i] >= 'a' && s[i] <= 'z') s[i] = static_cast<char>(s[i] - 'a' + 'A');
  return s;
}

void Dateiauswahl::SortEntries(std::vector<Zeile>& zeilen) {
  const auto kleiner = [](const Zeile& a, const Zeile& b) {
    // Unsigned, so that UTF-8 umlauts (first byte 0xC3) sort after "Z" (0x5A); as signed chars
    // they would come first.
    const auto* x = reinterpret_cast<const unsigned char*>(a.Anzeige.data());
    const auto* y = reinterpret_cast<const unsigned char*>(b.Anzeige.data());
    return std::lexicographical_compare(x, x + a.Anzeige.size(), y, y + b.Anzeige.size());
  };
  // Equal names keep their order, as the neighbour swaps did.
  std::stable_sort(zeilen.begin(), zeilen.end(), kleiner);
}

// The rest of the class relies on the trailing '/': paths are built as folder_ + name, and going
// up cuts off the last character.
void Dateiauswahl::SetFolder(const std::string& ordner) { folder_ = MitTrenner(ordner.empty() ? "/" : ordner); }

void Dateiauswahl::Oeffne(const std::string& caption) {
  caption_ = caption;
  selected_.clear();
  PreviewLoaded = 0;
  start_ = folder_;
  bitmapLoeschenAktiv_ = false;
  RefreshList();
}

std::string Dateiauswahl::Dateityp() const {
  if (Mode != DateiWaehlen) return "Projektdatei (*.prj)";
  switch (FileKind) {
    case MelfaProgramm:
      return "Melfa Basic IV (*.mb4)";
    case KrlProgramm:
      return "Kuka KRL (*.src)";
    default:
      return "Bitmap (*.bmp)";
  }
}

std::string Dateiauswahl::Suchmuster() const {
  const std::string typ = Dateityp();
  // For "Melfa Basic IV (*.mb4)" the brackets stand at 15 and 21, which gives the five characters
  // "*.mb4".
  const std::size_t auf = typ.rfind('('), zu = typ.rfind(')');
  if (auf == std::string::npos || zu == std::string::npos || zu <= auf) return "*";
  return typ.substr(auf + 1, zu - auf - 1);
}

std::string Dateiauswahl::Aktionstext() const {
  switch (Mode) {
    case DateiWaehlen:
      return "Laden";
    case ProjektUmbenennen:
      return "Umbenennen";
    default:
      return "L\xC3\xB6schen";
  }
}

std::string Dateiauswahl::Abbruchtext() const { return Mode == DateiWaehlen ? "Abbrechen" : "Fertig"; }

int Dateiauswahl::FindeZeile(const std::string& anzeige) const {
  for (std::size_t i = 0; i < zeilen_.size(); ++i)
    if (zeilen_[i].Anzeige == anzeige) return static_cast<int>(i);
  return -1;
}

void Dateiauswahl::RefreshList() {
  zeilen_.clear();
  auswahl_ = -1;
  // Hoeher (-1) and Wurzel (-2) both have the bit 0x10 set, so IstOrdner is true for this row and
  // the file actions pass it over.
  zeilen_.push_back(folder_ == "/" ? Zeile{"[Wurzel]", "", Wurzel}
                                   : Zeile{"[Ein Verzeichnis h\xC3\xB6her]", "", Hoeher});
  std::vector<Zeile> ordner, dateien;
  const std::string muster = Suchmuster();
  // A folder that can't be read sets ec instead of throwing; the list then holds just the
  // navigation row.
  std::error_code ec;
  for (fs::directory_iterator it(folder_, ec), ende; !ec && it != ende; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // Kept apart from ec, so that an entry whose type can't be read doesn't end the loop; it is
    // then judged by its name like a file.
    std::error_code ec2;
    if (it->is_directory(ec2)) {
      if (!name.empty() && name[0] != '.') ordner.push_back({CapitalizeWords(name), name, Verzeichnisattribut});
    } else if (PasstMuster(name, muster)) {
      // The value lacks the bit of Verzeichnisattribut, which makes IstOrdner false.
      dateien.push_back({CapitalizeWords(name), name, 0x20});
    }
  }
  // Sorted separately, so that folders stay ahead of files whatever their names.
  SortEntries(ordner);
  SortEntries(dateien);
  zeilen_.insert(zeilen_.end(), ordner.begin(), ordner.end());
  zeilen_.insert(zeilen_.end(), dateien.begin(), dateien.end());
}

void Dateiauswahl::WaehleZeile(int zeile) {
  auswahl_ = zeile >= 0 && zeile < static_cast<int>(zeilen_.size()) ? zeile : -1;
  if (auswahl_ < 0) return;
  const Zeile& z = zeilen_[static_cast<std::size_t>(auswahl_)];
  if (z.IstOrdner()) {
    if (LeereVorschau) LeereVorschau();
    bitmapLoeschenAktiv_ = false;
    PreviewLoaded = 0;
    return;
  }
  if (ZeigeVorschau && ZeigeVorschau(folder_ + z.Name)) PreviewLoaded = 1;
  const std::string textur = Anwendungsdaten.Projektordner + Anwendungsdaten.Projektname + "/Texture/";
  // Deleting a bitmap is offered only while the list shows the project's own texture folder,
  // compared without regard to ASCII letter case.
  bitmapLoeschenAktiv_ = Gross(folder_) == Gross(MitTrenner(textur));
}

bool Dateiauswahl::Doppelklick(int zeile) {
  if (zeile < 0 || zeile >= static_cast<int>(zeilen_.size())) return false;
  const Zeile z = zeilen_[static_cast<std::size_t>(zeile)];
  if (!z.IstOrdner()) return false;
  if (z.Daten == Hoeher) {
    // "/daten/halle/" loses its last '/', the next one is found at 6, and "/daten/" remains. From
    // "/daten/" the result is "/".
    std::string f = folder_.substr(0, folder_.size() - 1);
    const std::size_t k = f.find_last_of('/');
    folder_ = k == std::string::npos ? "/" : f.substr(0, k + 1);
  } else if (z.Daten != Wurzel) {
    folder_ += z.Name + "/";
  }
  // The root row leaves folder_ unchanged, so a double click on it just reads the folder again.
  RefreshList();
  return true;
}

bool Dateiauswahl::IstOffenesProjekt(const std::string& pfad) const {
  if (!Anwendungsdaten.ProjektGeladen()) return false;
  const std::string offen = Projektpraefix() + Projektdateiendung;
  if (pfad == offen) return true;
  std::error_code ec;
  // Links or another spelling can lead to the same file, so the disk is asked when the strings
  // differ. On an error equivalent returns false.
  return DateiVorhanden(pfad) && fs::equivalent(pfad, FindeVorhandenenPfad(offen), ec);
}

bool Dateiauswahl::Aktion() {
  const bool datei = auswahl_ >= 0 && !zeilen_[static_cast<std::size_t>(auswahl_)].IstOrdner();
  // Without a file row this is the bare folder, ending in '/'. DateiWaehlen ends the dialog with
  // it all the same.
  selected_ = datei ? folder_ + zeilen_[static_cast<std::size_t>(auswahl_)].Name : folder_;
  if (Mode == DateiWaehlen) return true;
  // Only a chosen project file is ever deleted or renamed.
  if (!datei) return false;
  if (IstOffenesProjekt(selected_)) {
    Warnung(ProjektGeoeffnetText);
    Abbrechen();
    return true;
  }
  // Gross keeps the length, so the position also holds in selected_: "/p/Halle.Prj" yields the
  // prefix "/p/Halle".
  const std::size_t prj = Gross(selected_).find(".PRJ");
  const std::string praefix = selected_.substr(0, prj);
  if (Mode == ProjektLoeschen) {
    // One click on the wrong row must not take a project with it.
    if (ZeigeMeldung(LoeschFrage(TrennePraefix(praefix).second), Meldungsart::Warnung | Meldungsart::JaNein) !=
        Antwort::Ja)
      return false;
    LoescheGewaehltesProjekt(praefix);
    // The deleted project must leave the rows; returning false then keeps the dialog open for the
    // next one.
    RefreshList();
    return false;
  }
  if (!FrageName) return false;
  const std::optional<std::string> name = FrageName();
  if (!name) return false;
  if (!PruefeProjektnamen(*name)) return false;
  const std::string neu = folder_ + *name;
  if (DateiVorhanden(FindeVorhandenenPfad(neu + Projektdateiendung))) {
    Warnung(NameExistiertText);
    return false;
  }
  BenenneProjektUm(praefix, neu);
  RefreshList();
  return false;
}

void Dateiauswahl::LoescheBitmap() {
  if (auswahl_ < 0 || zeilen_[static_cast<std::size_t>(auswahl_)].IstOrdner()) return;
  const std::string name = zeilen_[static_cast<std::size_t>(auswahl_)].Name;
  // The texture lists are searched with Windows-1252 bytes, while the path on disk keeps the UTF-8
  // name.
  const std::string bytes = text::Utf8ToCp1252(name);
  if (IstTextureBenutzt(bytes) != 0) {
    Warnung(BitmapBenutztText);
    return;
  }
  LoescheDatei(folder_ + name);
  const int i = SucheProjektTexture(bytes);
  // The slot is emptied rather than removed, so the textures after it keep their indices.
  if (i >= 0 && i < Anwendungsdaten.Projekttexturliste.Anzahl())
    Anwendungsdaten.Projekttexturliste.Namen[static_cast<std::size_t>(i)][0] = '\0';
  RefreshList();
  if (LeereVorschau) LeereVorschau();
  bitmapLoeschenAktiv_ = false;
  PreviewLoaded = 0;
}

void Dateiauswahl::Abbrechen() {
  folder_ = start_;
  // The other two modes keep SelectedPath, even when Aktion calls this for an open project.
  if (Mode == DateiWaehlen) {
    PreviewLoaded = 0;
    selected_.clear();
  }
}

}  // namespace projekt
