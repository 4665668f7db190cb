/*
 * Splits UTF-8 text into code points and tests them against the permitted set, both while a name
 * is typed and once more on the finished name. Pruefe carries gueltig_ from one field change to
 * the next, so its answer depends on earlier calls since Oeffne; BeiOK works on that stored text
 * and not on what the field shows. PruefeProjektnamen uses no such state.
 */
#include "project/Projektname.h"

#include <vector>

#include "model/Meldung.h"
#include "model/Pfade.h"

namespace projekt {

namespace {

// The code points of a UTF-8 text; a broken sequence counts as U+FFFD.
std::vector<std::pair<char32_t, std::string>> Zeichen(const std::string& s) {
  std::vector<std::pair<char32_t, std::string>> z;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the sequence length; 0 marks a byte that cannot start one, such as a
    // stray continuation byte.
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    char32_t cp = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
    bool ok = n != 0 && i + n <= s.size();
    for (std::size_t k = 1; ok && k < n; ++k) {
      const auto f = static_cast<unsigned char>(s[i + k]);
      if ((f & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (f & 0x3F);
    }
    // Only one byte is consumed, so decoding picks up again at the next possible lead byte.
    if (!ok) {
      z.push_back({U'\uFFFD', s.substr(i, 1)});
      ++i;
      continue;
    }
    z.push_back({cp, s.substr(i, n)});
    i += n;
  }
  return z;
}

// Compares bytes, not code points: two different broken bytes share U+FFFD but stay distinct here.
std::string OhneZeichen(const std::string& s, const std::string& zeichen) {
  std::string r;
  for (const auto& [cp, bytes] : Zeichen(s))
    if (bytes != zeichen) r += bytes;
  return r;
}

}  // namespace

bool IstErlaubtesNamenszeichen(char32_t c) {
  return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9') || c == U'_' || c == U' ' ||
         c == U'\u00C4' || c == U'\u00D6' || c == U'\u00DC' || c == U'\u00E4' || c == U'\u00F6' || c == U'\u00FC';
}

Namensfeld::Pruefung Namensfeld::Pruefe(const std::string& text) {
  Pruefung p;
  const auto alle = Zeichen(text);
  if (alle.empty()) return p;
  const std::size_t laenge = alle.size();
  // The field is read into 31 characters; the length test uses the whole text.
  std::string gelesen;
  for (std::size_t i = 0; i < alle.size() && i < 31; ++i) gelesen += alle[i].second;
  for (std::size_t i = 0; i < alle.size() && i < 31; ++i) {
    if (IstErlaubtesNamenszeichen(alle[i].first)) {
      if (laenge > static_cast<std::size_t>(MaxProjektnamenlaenge)) {
        p.Meldung = ZuLangText;
        p.Wiederherstellen = true;
        return p;
      }
      // Stored before the later characters are checked. For "ab?" it briefly holds "ab?", then the
      // refusal of "?" strips it to "ab".
      gueltig_ = gelesen;
      continue;
    }
    p.Meldung = "Unerlaubtes Zeichen '" + alle[i].second + "' !";
    gueltig_ = OhneZeichen(gueltig_, alle[i].second);
    p.Wiederherstellen = true;
    return p;
  }
  return p;
}

bool Namensfeld::BeiOK(std::string& feldtext) const {
  if (gueltig_.find("Roboter") == std::string::npos) return false;
  std::string s = gueltig_;
  // The search resumes behind the five letters just written: "RoboterRoboter1" becomes
  // "RobotRobot1".
  for (std::size_t k = s.find("Roboter"); k != std::string::npos; k = s.find("Roboter", k + 5))
    s.replace(k, 7, "Robot");
  feldtext = s;
  return true;
}

bool PruefeProjektnamen(const std::string& name) {
  // True for an empty name as well as for one of blanks only.
  if (name.find_first_not_of(' ') == std::string::npos) {
    ZeigeMeldung(LeererNameText, Meldungsart::Warnung);
    return false;
  }
  const auto alle = Zeichen(name);
  bool ok = alle.size() <= static_cast<std::size_t>(MaxProjektnamenlaenge) && IstGueltigerProjektname(name);
  for (const auto& [cp, bytes] : alle) ok = ok && IstErlaubtesNamenszeichen(cp);
  if (!ok) ZeigeMeldung(UngueltigerNameText, Meldungsart::Warnung);
  return ok;
}

}  // namespace projekt
