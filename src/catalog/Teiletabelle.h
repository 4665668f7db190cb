#pragma once
// Lookups in the built-in parts and materials tables that the main frame
// fills once (model/Vocabulary): shape words, label split, densities, mass.
#include <cstdint>
#include <string>

#include "model/Vocabulary.h"

// The shape word of the part with these names (exact, case-sensitive), the
// first match in table order; CadFormwort when no pair matches.
std::int32_t FormwortAusNamen(const std::string& teilname, const std::string& gruppenname);

// A filled row of the table; false for a slot beyond the counts.
bool IstTeil(int gruppe, int teil);

// The material's index by exact name, -1 when there is none.
int MaterialNachName(const std::string& name);
// Mass in kg of a body from the volume of its world bounding box in mm³.
double Koerpermasse(double volumenMm3, int material);
