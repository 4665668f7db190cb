/*
 * Turns a part's names and stored values into editable text fields and, on OK, the texts back into
 * numbers. OeffneTeilangaben must run first: it sets the shape word and the parameter count by
 * which PruefeTeilangaben later reads the fields. Field i, parameter i and table label i belong
 * together throughout. Colour and material are changed in the caller's structure at once, while
 * parameters and label wait for the check on OK.
 */
#include "catalog/Teilangaben.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "catalog/Komponentenangaben.h"
#include "catalog/Teiletabelle.h"
#include "model/Globals.h"
#include "model/Utilities.h"
#include "platform/text/CNumbers.h"

std::vector<Geometriefeld> OeffneTeilangaben(TeilParametrierenAngaben& a) {
  a.Formwort = FormwortAusNamen(a.Teilname, a.Gruppenname);
  if (a.Farbe == 0) a.Farbe = Materialfarbwert(a.Material);
  // Cleared after the test for 0, so 0xFF000000 counts as a chosen black, while a plain 0 has
  // already been replaced by the material's colour.
  a.Farbe &= 0x00FFFFFFu;
  std::vector<Geometriefeld> felder;
  if (IstCadTeil(a)) {
    a.Parameteranzahl = 0;
    return felder;
  }
  const int g = Formfamilie(static_cast<std::uint32_t>(a.Formwort));
  const int t = Formvariante(static_cast<std::uint32_t>(a.Formwort));
  // Capped at the size of Parameter, which is indexed with the same i below.
  a.Parameteranzahl = std::min(Teiletabelle.Labelanzahl[TeilIndex(g, t)], MaxFormparameter);
  for (int i = 0; i < a.Parameteranzahl; ++i) {
    const Teilelabel l = ZerlegeTeilelabel(Teiletabelle.Label[LabelIndex(g, t, i)]);
    Geometriefeld f;
    f.Beschriftung = l.Beschriftung;
    f.Aenderbar = l.Aenderbar;
    // A fixed field shows the table's text even when current parameters are asked for. The others
    // are rounded to two decimals, so 12.346 appears as 12.35 and comes back from OK as 12.35.
    if (!l.Aenderbar || a.Vorgaben)
      f.Text = l.Vorgabe;
    else
      f.Text = text::FormatC("%.2f", static_cast<double>(a.Parameter[i]));
    felder.push_back(f);
  }
  return felder;
}

std::string Farbtext(std::uint32_t farbe) {
  // Red is the highest of the three bytes: 0xFF8000 gives "RGB(255,128,0)".
  return text::FormatC("RGB(%d,%d,%d)", static_cast<int>((farbe >> 16) & 0xFF), static_cast<int>((farbe >> 8) & 0xFF),
                       static_cast<int>(farbe & 0xFF));
}

std::uint32_t Materialfarbwert(int material) {
  if (material < 0 || material >= AnzahlMaterialien) return 0;
  return Materialtabelle[material].Farbe & 0x00FFFFFFu;
}

bool WaehleMaterial(TeilParametrierenAngaben& a, const std::string& name) {
  const int m = MaterialNachName(name);
  if (m < 0) return false;
  a.Material = m;
  a.Farbe = Materialfarbwert(m);
  return true;
}

float Parameterminimum(std::int32_t formwort) { return (formwort == 0x00000 || formwort == 0x00002) ? 1.0f : 0.0f; }

std::optional<Teilpruefung> PruefeTeilangaben(TeilParametrierenAngaben& a, const std::vector<std::string>& felder,
                                              const std::string& bezeichnung) {
  const float minimum = Parameterminimum(a.Formwort);
  const bool mitUntergrenze = minimum > 0.0f;
  const int g = Formfamilie(static_cast<std::uint32_t>(a.Formwort));
  const int t = Formvariante(static_cast<std::uint32_t>(a.Formwort));
  // Values are collected here and copied after the loop, so a refusal at field 2 does not leave
  // fields 0 and 1 already stored.
  float werte[MaxFormparameter] = {};
  for (int i = 0; i < a.Parameteranzahl && i < MaxFormparameter; ++i) {
    // A list shorter than the parameter count is read as if the remaining fields were empty.
    std::string text = i < static_cast<int>(felder.size()) ? felder[i] : std::string();
    // A fixed parameter has the table's value whatever its field holds.
    if (IstTeil(g, t)) {
      const Teilelabel l = ZerlegeTeilelabel(Teiletabelle.Label[LabelIndex(g, t, i)]);
      if (!l.Aenderbar) text = l.Vorgabe;
    }
    const float wert = static_cast<float>(text::AtofC(NormiereZahlText(text)));
    // A box or a pyramid refuses every value below 1.00, negatives included:
    // their mesh builders take the values as lengths.
    if (mitUntergrenze && !(wert >= minimum))
      return Teilpruefung{
          text::FormatC("Parameter müssen größer oder gleich %.2f sein !", static_cast<double>(minimum)), i};
    werte[i] = wert;
  }
  for (int i = 0; i < a.Parameteranzahl && i < MaxFormparameter; ++i) a.Parameter[i] = werte[i];
  a.Bezeichnung = KuerzeText(bezeichnung);
  return std::nullopt;
}
