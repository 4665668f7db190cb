/*
 * Looks up values in one ini file held by leser_. Wert and Satz put a default in place of a
 * missing key, and Anzahl builds on Wert to read a section's count.
 */
#include "project/Satzdatei.h"

#include "platform/ini/ProfileFile.h"
#include "platform/text/CNumbers.h"
#include "project/IniSatzformat.h"

namespace projekt {

void Satzdatei::Lies(const std::string& datei) { leser_.Load(datei); }

std::string Satzdatei::Wert(std::string_view sektion, std::string_view schluessel, std::string_view vorgabe,
                            std::size_t puffer) const {
  // Leaves before puffer - 1, which would wrap to a huge unsigned length at 0.
  if (puffer == 0) return {};
  std::string_view wert;
  if (!leser_.Find(sektion, schluessel, wert)) wert = ini::ProfileDefaultOf(vorgabe);
  return std::string(ini::CutProfileValue(wert, puffer - 1));
}

std::string_view Satzdatei::Satz(std::string_view sektion, std::string_view schluessel) const {
  std::string_view wert;
  if (!leser_.Find(sektion, schluessel, wert)) return FehltWert;
  return ini::CutProfileValue(wert, SatzPuffer - 1);
}

bool Satzdatei::Anzahl(std::string_view sektion, long long& anzahl) const {
  const std::string wert = Wert(sektion, AnzahlSchluessel, FehltWert);
  // On a missing count the caller's anzahl stays untouched.
  if (IstFehlend(wert)) return false;
  anzahl = text::AtoiC(wert);
  return true;
}

}  // namespace projekt
