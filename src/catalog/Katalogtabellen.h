#pragma once
// The component and mesh-file catalogues: two global tables rebuilt from the
// catalogue folders below the program folder, and the renumbering of the
// user component files. Texts UTF-8.
#include <filesystem>
#include <string>
#include <vector>

inline constexpr int MaxKataloggruppen = 32;
inline constexpr int MaxKatalogeintraege = 64;
inline constexpr int AnzahlKatalogsymbole = 128;
inline constexpr int CadGruppensymbol = 14;

inline constexpr const char* SystemKomponentenordner = "Components";
inline constexpr const char* BenutzerKomponentenordner = "MyComponents";
inline constexpr const char* SystemCadOrdner = "FilesX";
inline constexpr const char* BenutzerCadOrdner = "MyFilesX";
// Caption of the catalogue's scan messages.
inline constexpr const char* KatalogTitel = "Korvanta";

struct KomponententabelleSatz {
  int NaechsteKomponentennummer = 0;
  int Gruppenanzahl = 0;
  int Symbol[MaxKataloggruppen] = {};
  std::string Gruppenname[MaxKataloggruppen];
  int Eintragsanzahl[MaxKataloggruppen] = {};
  std::string Bezeichnung[MaxKataloggruppen][MaxKatalogeintraege];
  std::string Dateiname[MaxKataloggruppen][MaxKatalogeintraege];
  // The catalogue folder the file was found in (SystemKomponentenordner or
  // BenutzerKomponentenordner), so a file is read from where it lies.
  std::string Ordner[MaxKataloggruppen][MaxKatalogeintraege];
};

struct CadDateitabelleSatz {
  int Gruppenanzahl = 0;
  int Symbol[MaxKataloggruppen] = {};
  std::string Gruppenname[MaxKataloggruppen];
  int Eintragsanzahl[MaxKataloggruppen] = {};
  std::string Eintrag[MaxKataloggruppen][MaxKatalogeintraege];
};

extern KomponententabelleSatz Komponententabelle;
extern CadDateitabelleSatz CadDateitabelle;

// Rebuilds the components table from programmordner/Components, then
// programmordner/MyComponents. Files lacking Gruppe, Bezeichnung or Icon are
// left out; a full group or a full table is reported per file and the scan
// goes on. Keeps NaechsteKomponentennummer.
void FuelleKomponententabelle(const std::filesystem::path& programmordner);
// Rebuilds the mesh-file table from the group folders of FilesX, then MyFilesX.
// Folders and files beyond the capacity are left out.
void FuelleCadDateitabelle(const std::filesystem::path& programmordner);

// Renames the "*.cmp" files of the folder to prefix + eight lower-case hex
// digits + ".cmp", numbered from 0 in name order; returns how many files it
// went through. Renames in two steps so no file keeps its old name for want
// of a free number.
int NummeriereKomponenten(const std::filesystem::path& ordner, const std::string& praefix);

// "U" + eight lower-case hex digits + ".cmp" of the next user component, and
// counts the number on.
std::string NaechsterKomponentenname();

// The names of the folder's files (or, with ordnerGesucht, its folders) whose
// names end in endung (any case; "" for all), in name order as the scans
// see them.
std::vector<std::string> Katalogeintraege(const std::filesystem::path& ordner, bool ordnerGesucht,
                                          const std::string& endung);

// The file of an entry, in the folder it was found in.
std::filesystem::path Komponentendatei(const std::filesystem::path& programmordner, int gruppe, int eintrag);

// The symbol an Icon text stands for: its leading decimal digits, 0 when
// there are none or the value is no catalogue symbol.
int KatalogsymbolAusText(const std::string& text);
// A mesh file's entry name: the name without a final ".x" in any case.
std::string CadEintragsname(const std::string& dateiname);
