#pragma once
// The program's own file-pick dialog without its window: the current folder,
// the rows of folders and matching files, navigation, and the action button
// of its three modes (delete a project, choose one file, rename a project).
// The window shows Zeilen() and calls the methods below; tests call them the
// same way. Folders are local paths ending in '/'; the root "/" stands where
// a drive root stood.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace projekt {

class Dateiauswahl {
 public:
  enum Modus { ProjektLoeschen = 0, DateiWaehlen = 1, ProjektUmbenennen = 2 };
  enum Dateiart { Bitmap = 0, MelfaProgramm = 1, KrlProgramm = 2 };
  // Item data of the first row.
  static constexpr int Hoeher = -1;
  static constexpr int Wurzel = -2;
  static constexpr int Verzeichnisattribut = 0x10;

  struct Zeile {
    std::string Anzeige;  // the recased name shown
    std::string Name;     // the real name on disk
    int Daten = 0;        // attributes, Hoeher or Wurzel
    bool IstOrdner() const { return (Daten & Verzeichnisattribut) != 0; }
  };

  int Mode = ProjektLoeschen;
  int FileKind = Bitmap;
  int PreviewLoaded = 0;

  // Called to show a file in the preview; true when it was a bitmap.
  std::function<bool(const std::string& pfad)> ZeigeVorschau;
  // Called when the preview shows its default picture again.
  std::function<void()> LeereVorschau;
  // The new-project dialog of the rename mode; nothing after cancel.
  std::function<std::optional<std::string>()> FrageName;

  void SetFolder(const std::string& ordner);
  // Opens the dialog's state: the caption, the start folder kept, the list filled.
  void Oeffne(const std::string& caption);

  const std::string& Caption() const { return caption_; }
  const std::string& Folder() const { return folder_; }
  const std::string& SelectedPath() const { return selected_; }
  const std::vector<Zeile>& Zeilen() const { return zeilen_; }
  // The one entry of the file-type combo, e.g. "Projektdatei (*.prj)".
  std::string Dateityp() const;
  // The search pattern of the file type: the text between its last "(" and last ")".
  std::string Suchmuster() const;
  std::string Aktionstext() const;  // "Löschen", "Laden", "Umbenennen"
  std::string Abbruchtext() const;  // "Fertig" or "Abbrechen"
  bool BitmapLoeschenSichtbar() const { return Mode == DateiWaehlen; }
  bool BitmapLoeschenAktiv() const { return bitmapLoeschenAktiv_; }
  int Auswahl() const { return auswahl_; }
  // The index of the row with this shown name, -1 when none.
  int FindeZeile(const std::string& anzeige) const;

  void RefreshList();
  // Selection change in the list (-1: nothing selected).
  void WaehleZeile(int zeile);
  // A double click; true when it changed the folder and refreshed the list
  // (a file entry does nothing).
  bool Doppelklick(int zeile);
  // The action button; true when the dialog ends.
  bool Aktion();
  void LoescheBitmap();
  // Cancel: the start folder comes back; ends the dialog.
  void Abbrechen();

  // A-Z to a-z, then the first letter and every letter after a blank upper case.
  static std::string CapitalizeWords(const std::string& name);
  // Byte order of the shown names, unsigned, a shorter prefix first.
  static void SortEntries(std::vector<Zeile>& zeilen);

 private:
  bool IstOffenesProjekt(const std::string& pfad) const;

  std::string caption_;
  std::string folder_ = "/";
  std::string start_;
  std::string selected_;
  std::vector<Zeile> zeilen_;
  int auswahl_ = -1;
  bool bitmapLoeschenAktiv_ = false;
};

// Asked before a project is deleted in the delete mode.
std::string LoeschFrage(const std::string& name);
inline constexpr const char* ProjektGeoeffnetText = "Bitte schliessen Sie zuerst das Projekt !";
inline constexpr const char* NameExistiertText = "Dieser Projektname existiert bereits !";
inline constexpr const char* BitmapBenutztText =
    "Bitmap wird noch im Projekt verwendet !\n\nKein L\xC3\xB6schen m\xC3\xB6glich !";

}  // namespace projekt
