#pragma once
// Lookups in the built-in parts and materials tables that the main frame
// fills once (model/Vocabulary): shape words, label split, densities, mass.
#include <cstdint>
#include <string>

#include "model/Vocabulary.h"

// Family of the parts loaded from mesh files; it has no row in the table.
inline constexpr std::int32_t CadFormwort = 0x50000;

// Shape word of a built-in part: family (group) in the high word, variant
// (index in the group) in the low word.
inline constexpr std::int32_t Formwort(int gruppe, int teil) { return (gruppe << 16) + teil; }
inline constexpr int Formfamilie(std::int32_t formwort) { return formwort >> 16; }
inline constexpr int Formvariante(std::int32_t formwort) { return formwort & 0xFFFF; }

// The shape word of the part with these names (exact, case-sensitive), the
// first match in table order; CadFormwort when no pair matches.
std::int32_t FormwortAusNamen(const std::string& teilname, const std::string& gruppenname);

// A filled row of the table; false for a slot beyond the counts.
bool IstTeil(int gruppe, int teil);

// A parameter label split at its marker: a "#" anywhere wins over "$".
// The caption keeps everything before the marker, " :" included.
struct Teileparameter {
  std::string Beschriftung;
  std::string Wert;
  bool Fest = false;     // "#": the value is the only one allowed
  bool Gueltig = false;  // false when the label has no marker
  double Zahl = 0.0;     // the value text read with a decimal point, 0 when it is no number
};
Teileparameter ZerlegeParameterlabel(const std::string& label);

// Density in kg/m³ by material index; -1 (mesh-file parts) and every other
// index outside the table weigh as steel.
double Materialdichte(int material);
// The material's index by exact name, -1 when there is none.
int MaterialNachName(const std::string& name);
// Mass in kg of a body from the volume of its world bounding box in mm³.
double Koerpermasse(double volumenMm3, int material);
