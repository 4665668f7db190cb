/*
 * Reads and rewrites the fields of parameter lines and finds a line by its name. The field readers
 * rest on two steps: UeberspringeFelder moves past the leading fields and ErstesFeld takes the
 * next one. Where the description lies depends on the count in field 1, so that count has to agree
 * with the values in the line. SchreibeParameter rebuilds the entire line from its old fields and
 * the new values.
 */
#include "robotops/Parameterzeile.h"

#include <cstring>

#include "platform/text/CNumbers.h"

namespace {

// Beyond the end of a line every field is empty; more values than a
// 255-character line can hold are never asked for.
constexpr int MaxGeleseneWerte = ParameterzeileLaenge;

// With "A#B#C#" and 1 the rest is "B#C#". Asking for more fields than there are stops at the last
// piece, which holds no "#" and so reads as empty in ErstesFeld; a negative number skips nothing.
std::string_view UeberspringeFelder(std::string_view zeile, long anzahl) {
  for (long i = 0; i < anzahl; ++i) {
    const std::size_t p = zeile.find('#');
    if (p == std::string_view::npos) break;
    zeile.remove_prefix(p + 1);
  }
  return zeile;
}

std::string ErstesFeld(std::string_view rest) {
  const std::size_t p = rest.find('#');
  return p == std::string_view::npos ? std::string() : std::string(rest.substr(0, p));
}

std::string Feldnummer(std::string_view zeile, long nummer) { return ErstesFeld(UeberspringeFelder(zeile, nummer)); }

// The buffer of the first line named so, or null.
const Parameterzeilenpuffer* FindeZeile(const Roboterdaten& r, std::string_view name) {
  for (int g = 0; g < 5; ++g) {
    const Parametergruppe& gruppe = *Parameterliste(r, g);
    const int n = gruppe.Anzahl < gruppe.Zeilen.Groesse() ? gruppe.Anzahl : gruppe.Zeilen.Groesse();
    for (int i = 0; i < n; ++i)
      if (LeseParameterName(Parametertext(gruppe.Zeilen[i])) == name) return &gruppe.Zeilen[i];
  }
  return nullptr;
}

}  // namespace

const Parametergruppe* Parameterliste(const Roboterdaten& r, int gruppe) {
  switch (gruppe) {
    case 0:
      return &r.Bewegungsparameter;
    case 1:
      return &r.Signalparameter;
    case 2:
      return &r.Betriebsparameter;
    case 3:
      return &r.Befehlsparameter;
    case 4:
      return &r.Kommunikationsparameter;
    default:
      return nullptr;
  }
}

std::string_view Parametertext(const Parameterzeilenpuffer& puffer) {
  // A buffer filled to its last byte has no closing zero, so the search for one ends at the buffer
  // size.
  return std::string_view(puffer.data(), strnlen(puffer.data(), puffer.size()));
}

std::string LeseParameterTyp(std::string_view zeile) { return Feldnummer(zeile, 0); }
int LeseParameterAnzahl(std::string_view zeile) { return text::AtoiC(Feldnummer(zeile, 1)); }
std::string LeseParameterZugriff(std::string_view zeile) { return Feldnummer(zeile, 2); }
std::string LeseParameterName(std::string_view zeile) { return Feldnummer(zeile, 3); }

std::string LeseParameterWerte(std::string_view zeile) {
  int n = LeseParameterAnzahl(zeile);
  if (n > MaxGeleseneWerte) n = MaxGeleseneWerte;
  std::string werte;
  std::string_view rest = UeberspringeFelder(zeile, 4);
  for (int i = 0; i < n; ++i) {
    werte += ErstesFeld(rest);
    // The separator is added even when the line has run out of values, so missing ones appear as
    // empty values and the number of separators still matches n.
    werte += '#';
    rest = UeberspringeFelder(rest, 1);
  }
  return werte;
}

std::string LeseParameterText(std::string_view zeile) {
  // Four fields precede the values: with n = 3 the values are fields 4 to 6 and the description is
  // field 7.
  const long nummer = static_cast<long>(LeseParameterAnzahl(zeile)) + 4;
  return Feldnummer(zeile, nummer < 0 ? 0 : nummer);
}

std::string LeseParameter(const Roboterdaten& roboter, std::string_view name) {
  const Parameterzeilenpuffer* z = FindeZeile(roboter, name);
  return z ? std::string(Parametertext(*z)) : std::string("ERROR");
}

void SchreibeParameter(Roboterdaten& roboter, std::string_view name, std::string_view werte) {
  auto* z = const_cast<Parameterzeilenpuffer*>(FindeZeile(roboter, name));
  if (z == nullptr) return;
  const std::string alt(Parametertext(*z));
  std::string neu = LeseParameterTyp(alt) + "#" + text::FormatC("%d", LeseParameterAnzahl(alt)) + "#" +
                    LeseParameterZugriff(alt) + "#" + std::string(name) + "#" + std::string(werte) +
                    LeseParameterText(alt) + "#";
  if (neu.size() > static_cast<std::size_t>(ParameterzeileLaenge - 1)) neu.resize(ParameterzeileLaenge - 1);
  // Parametertext reads up to the first zero, so without this clearing the tail of a longer old
  // line would follow the new text.
  std::memset(z->data(), 0, z->size());
  std::memcpy(z->data(), neu.data(), neu.size());
}
