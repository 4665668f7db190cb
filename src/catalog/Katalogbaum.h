#pragma once
// What the catalogue tree decides without a window. Its items carry no data:
// everything is found again by the texts along an item's path.
#include <cstdint>
#include <string>
#include <vector>

inline constexpr const char* WurzelTeile = "Teile";
inline constexpr const char* WurzelKomponenten = "Komponenten";
inline constexpr const char* WurzelCadFiles = "CAD-Files";
// The file name that stands for a mesh-file entry.
inline constexpr const char* CadDateimarke = "DirectX";

// Kind of an item: -1 none, 0 built-in part, 1 component group or entry,
// 2 mesh-file group or entry. pfad holds the texts from the root down to
// the item; alsGruppe and alsEintrag ask the group and the entry question.
int ErmittleEintragsart(const std::vector<std::string>& pfad, bool hatKinder, bool alsGruppe, bool alsEintrag);

// The component file of the first entry with this group name and label;
// CadDateimarke for a mesh-file entry; "" for a built-in part.
std::string ErmittleDateiname(const std::string& gruppe, const std::string& eintrag);

// The one body a built-in part or a mesh file is previewed (and inserted) as.
struct Vorschauteil {
  std::int32_t Formwort = -1;  // -1: no part of that name
  int Material = 0;
  std::vector<float> Parameter;
};
Vorschauteil ErmittleVorschauteil(const std::string& gruppe, const std::string& eintrag, const std::string& dateiname);

// Enabled items of the context menu for a selected item, by command.
struct Kontextmenue {
  bool Oeffnet = false;
  bool Umbenennen = false;      // 32842
  bool SymbolAendern = false;   // 32843
  bool Entfernen = false;       // 32844
  bool Verschieben = false;     // 32845
  bool CadImportieren = false;  // 32849
};
Kontextmenue ErmittleKontextmenue(int artAlsGruppe, int artAlsEintrag);

// Only entries of kinds 1 and 2 are dragged.
inline bool IstZiehbar(int artAlsEintrag) { return artAlsEintrag == 1 || artAlsEintrag == 2; }
// A drop goes into a group of the dragged kind other than the dragged item.
inline bool IstAblageziel(int gezogeneArt, int zielAlsGruppe, bool zielIstGezogenes) {
  return IstZiehbar(gezogeneArt) && zielAlsGruppe == gezogeneArt && !zielIstGezogenes;
}

// The mesh-file group holding an entry of that name, the last one of the
// table; -1 when none.
int CadGruppeVon(const std::string& name);
