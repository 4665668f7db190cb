#pragma once
// The property page of the property dialog without its window: the lists of
// the chosen category and kind, the values of the chosen property, the
// proposed texts and which controls may be edited. The window shows this
// state and writes the user's entries back into it before every action.

#include <string>
#include <string_view>
#include <vector>

#include "catalog/Eigenschaftsvokabular.h"
#include "model/Kapazitaeten.h"
#include "model/SceneRecords.h"

inline constexpr int MaxEigenschaftenJeKategorie = 6;
inline constexpr int Seitenzeilen = 4;

// One combo box of the page.
struct Seitenliste {
  bool Vorhanden = false;   // created for the chosen category
  bool Editierbar = false;  // the limit boxes take a typed number
  bool Aktiv = true;
  bool Regel = true;  // what the kind or trigger allows; Aktiv adds the free rule
  std::vector<std::string> Eintraege;
  std::vector<Stationselementverweis> Partner;  // partner list: the element each entry names
  int Auswahl = -1;
  std::string Text;  // edit text of an editable box

  void Leere();
  void Fuelle(std::vector<std::string> eintraege, int auswahl = 0);
  // Selects the entry of that text; false (selection kept) when there is none.
  bool Waehle(std::string_view text);
  void WaehleIndex(int i);
  // The text the box shows: the edit text of an editable box, else the selected entry.
  std::string Gezeigt() const;
  Stationselementverweis GewaehlterPartner() const;
};

struct Eigenschaftsseite {
  int Kategorie = 0;         // category of the page shown
  int Kategorieauswahl = 0;  // selection of the category list, -1 none (page of category 5)
  std::string Zeilentitel[Seitenzeilen];
  Seitenliste Art;  // 120
  Seitenliste Liste123, Liste124, Liste125, Liste126;
  bool TaktenVorhanden = false, Takten = false, TaktenAktiv = true;
  bool Grenzhinweis = false;  // "[neg,pos]"
  std::string Bezeichnung, BMK, Kommentar;
  bool FelderAktiv = true;
  bool SchaltSichtbar = false;
  std::string Schaltweg;
  bool Transl = true;
  bool GeschwSichtbar = false, GeschwAktiv = true, GeschwRegel = true;
  int Geschw = 10;
  std::string Geschwtext = "100.00 %";
  bool Frei = false, FreiAktiv = false, KeineKollision = false;
  bool UebernehmenAktiv = true, LoeschenAktiv = true;
  bool Fuehrung[4] = {};  // whether +X 0°, -X 0°, +X 90°, -X 90° may be offered
  // The property list.
  std::vector<Listenspalte> Spalten;
  std::vector<std::vector<std::string>> Zeilen;
  std::vector<int> Zeileneigenschaft;  // property index of each row
  int Zeilenauswahl = -1;
};

// What the dialog edits: station, element, property and the page.
struct Eigenschaftszustand {
  int Station = 0;
  Elementverweis Element = KeinVerweis;
  int Eigenschaftsindex = -1;
  Eigenschaftsseite Seite;
};

// ---- the edited element ---------------------------------------------------------------
int AnzahlEigenschaften(const Eigenschaftszustand& z);
Eigenschaft* EigenschaftBei(Eigenschaftszustand& z, int index);
bool ElementVorhanden(const Eigenschaftszustand& z);
std::uint32_t* ElementFlags(const Eigenschaftszustand& z);
Elementverweis ElementMutter(const Eigenschaftszustand& z);
// Kinds used by the element's properties of a category, leaving out one index.
std::uint32_t BenutzteArten(Eigenschaftszustand& z, int kategorie, int ohneIndex);

// ---- the page ---------------------------------------------------------------------------
// Builds the page of a category (-1: the first property's category, else the
// category list's selection); 0, or -1 when the page could not be built.
int BaueSeiteAuf(Eigenschaftszustand& z, int kategorie);
// The kind list of the page's category.
void FuelleArten(Eigenschaftszustand& z);
void FuelleEigenschaftsliste(Eigenschaftszustand& z);
// The property the row stands for; the empty row stands for the count.
int ErmittleEigenschaftsindex(const Eigenschaftszustand& z, int zeile);
// A row was chosen (-1: none, then the last row is chosen).
void WaehleZeile(Eigenschaftszustand& z, int zeile);
void ZeigeEigenschaft(Eigenschaftszustand& z);
void OnSelchangeArt(Eigenschaftszustand& z);
void OnSelchangeAusloesung(Eigenschaftszustand& z);
void SperreEingaben(Eigenschaftszustand& z);
// Category 4: the partner list for the kind chosen in list 120.
void FuellePartnerliste(Eigenschaftszustand& z);

// ---- layout -------------------------------------------------------------------------------
// The page's metrics in client pixels, from s = screen pixels per inch /
// "LogPixelX" (a LogPixelX of 0 or less counts as s = 1): h = v = 1 when s is
// exactly 1, else h = s + 0.08 and v = s - 0.02; every value truncated.
struct Seitenmasse {
  double H = 1.0, V = 1.0;
  int TitelLinks = 278, ZeileOben = 342, TitelBreite = 113, TitelHoehe = 13;
  int DoppelpunktLinks = 398, DoppelpunktBreite = 13, DoppelpunktHoehe = 13;
  int ListeLinks = 413, ListeOben = 338, ListeBreite = 264, Zeilenhoehe = 20;
  int Aufklapptiefe = 160;  // a drop-down list opens 8 row heights deep
  // Top of row k (0..3) of the captions and of the lists.
  int TitelOben(int k) const { return ZeileOben + k * (Zeilenhoehe + 4); }
  int ListenOben(int k) const { return ListeOben + k * (Zeilenhoehe + 4); }
  // Any other template position in dialog pixels, scaled the same way.
  int X(int x) const { return static_cast<int>(x * H); }
  int Y(int y) const { return static_cast<int>(y * V); }
};
Seitenmasse BerechneSeitenmasse(double bildpunkteJeZoll, float logPixelX);
// The rows' metrics for the font they are shown in: the caption column as
// wide as the widest caption of the page and the captions as high as a line
// of the font, never smaller than the template's; where the column widens, the
// colons and lists move right by as much and the lists keep their right edge.
Seitenmasse ZeilenFuerSchrift(const Seitenmasse& m, int breitesterTitel, int zeilenhoehe);
