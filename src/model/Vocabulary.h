#pragma once
// The fixed vocabulary that the main frame fills once when it is created:
// materials, the built-in parts with their parameter labels, the special
// blocks offered to the STL editor and the robot editor kinds. Texts UTF-8.

#include <cstdint>
#include <string>

#include "model/Kapazitaeten.h"

struct Material {
  std::string Name;
  std::uint32_t Farbe = 0;  // alpha, red, green, blue from the top byte down
};

// Parts table: per group a name, a tree image and a part count; per part
// (index group * 32 + k) a name and a label count; per part 10 labels
// (index part * 10 + l).
struct TeiletabelleSatz {
  std::int32_t Gruppenanzahl = 0;
  std::string Gruppenname[MaxTeilegruppen];
  std::int32_t Gruppenbild[MaxTeilegruppen] = {};
  std::int32_t Teileanzahl[MaxTeilegruppen] = {};
  std::string Teilname[MaxTeilegruppen * TeileProGruppe];
  std::int32_t Labelanzahl[MaxTeilegruppen * TeileProGruppe] = {};
  std::string Label[MaxTeilegruppen * TeileProGruppe * LabelsProTeil];
};
inline int TeilIndex(int gruppe, int teil) { return gruppe * TeileProGruppe + teil; }
inline int LabelIndex(int gruppe, int teil, int label) { return TeilIndex(gruppe, teil) * LabelsProTeil + label; }

// A parameter label split at its marker: a "#" (fixed) anywhere wins over
// "$" (editable). The caption keeps everything before the marker, " :"
// included; a label without a marker is an editable caption with no value.
struct Teilelabel {
  std::string Beschriftung;
  std::string Vorgabe;
  bool Aenderbar = true;
  bool Gueltig = false;  // false when the label has neither marker
  double Zahl = 0.0;     // the value read with a decimal point, 0 when it is no number
};
Teilelabel ZerlegeTeilelabel(const std::string& label);

// Shape word of a body: family (parts-table group) in the high word,
// variant (index in the group) in the low word. Family 5 are the bodies
// loaded from mesh files; it has no row in the parts table.
inline constexpr std::int32_t Formwort(int gruppe, int teil) { return (gruppe << 16) + teil; }
inline constexpr int Formfamilie(std::uint32_t formwort) { return static_cast<int>(formwort >> 16); }
inline constexpr int Formvariante(std::uint32_t formwort) { return static_cast<int>(formwort & 0xFFFF); }
inline constexpr int FormfamilieMeshdatei = 5;
inline constexpr std::int32_t CadFormwort = Formwort(FormfamilieMeshdatei, 0);

// Colour word of a material from its bytes (alpha 255).
inline constexpr std::uint32_t Materialfarbe(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return 0xFF000000u | (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
}

// Density in kg/m³ by material index; -1 (mesh-file parts) and every other
// index outside the table weigh as steel.
double Materialdichte(int material);

void FuelleMaterialtabelle();
void FuelleTeiletabelle();
void FuelleSonderbausteintabelle();
void FuelleRobotereditorarten();
// All of the above and the interface-type table (with its row count).
void FuelleVokabular();
