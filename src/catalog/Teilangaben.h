#pragma once
// What "Teil parametrieren" decides without a window: the shape found at
// opening, the geometry fields from the parts table, the colour text, the
// material choice and the checks on OK. The dialog only shows these fields
// and calls these routines.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/Kapazitaeten.h"

inline constexpr const char* CadFarbtext = "Aus CAD-Files";

// Fields the caller fills before the dialog runs and reads back after OK.
struct TeilParametrierenAngaben {
  int Station = 0;
  std::string Teilname;
  std::string Gruppenname;
  std::string Basis = "Weltkoordinaten";
  std::string Bezeichnung;
  std::int32_t Formwort = 0;
  float Position[3] = {};
  float Orientierung[3] = {};
  float Drehpunkt[3] = {};
  int Parameteranzahl = 0;
  float Parameter[MaxFormparameter] = {};
  bool Vorgaben = true;     // fields show the table's values, else the current parameters
  std::uint32_t Farbe = 0;  // red, green, blue in the low three bytes; 0 takes the material's
  int Material = 0;
};

// One geometry field: its caption, its text and whether the user may edit it.
struct Geometriefeld {
  std::string Beschriftung;
  std::string Text;
  bool Aenderbar = true;
};

// Opening: shape word and parameter count from the names, the colour from
// the material when it is 0 (top byte cleared), and the geometry fields.
// A mesh-file part (shape family 5) has no fields.
std::vector<Geometriefeld> OeffneTeilangaben(TeilParametrierenAngaben& a);
inline bool IstCadTeil(const TeilParametrierenAngaben& a) { return (a.Formwort >> 16) == 5; }

// "RGB(r,g,b)" of a colour word.
std::string Farbtext(std::uint32_t farbe);
// The colour of a material without its top byte; 0 for -1 and beyond the table.
std::uint32_t Materialfarbwert(int material);
// Choosing a material by its name: material and colour follow it; false
// when the name is none of the table.
bool WaehleMaterial(TeilParametrierenAngaben& a, const std::string& name);

// The least absolute value a parameter of the shape may take: 1.00 for
// "Quader" and "Pyramide (n=4)", else 0.00.
float Parameterminimum(std::int32_t formwort);
// OK with the texts of the geometry fields and of the label. Returns the
// refusal ("Parameter müssen größer oder gleich 1.00 sein !") and the field
// it concerns; without one the parameters and the label are stored.
struct Teilpruefung {
  std::string Meldung;
  int Feld = -1;
};
std::optional<Teilpruefung> PruefeTeilangaben(TeilParametrierenAngaben& a, const std::vector<std::string>& felder,
                                              const std::string& bezeichnung);
