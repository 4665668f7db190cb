/*
 * Converts a robot's programs between the editor's separate texts and the single string in its
 * file. Loading decodes the length prefix, turns the bytes into UTF-8 and leaves the splitting to
 * a separate call. Saving goes the other way: it joins texts and names, compares the result with
 * the text stored last, and encodes and writes only on a difference.
 */
#include "robotops/Roboterprogrammdatei.h"

#include "model/Meldung.h"
#include "platform/text/Windows1252.h"
#include "project/Dateizugriff.h"

namespace {

void Haenge(std::string& s, std::uint64_t wert, int bytes) {
  for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((wert >> (8 * i)) & 0xFF));
}

// Reads a little-endian number of n bytes at pos; false past the end.
bool Lies(std::string_view d, std::size_t& pos, int n, std::uint64_t& wert) {
  // Testing pos first keeps the unsigned subtraction from wrapping. On failure pos stays where it
  // was.
  if (pos > d.size() || d.size() - pos < static_cast<std::size_t>(n)) return false;
  wert = 0;
  for (int i = 0; i < n; ++i) wert |= std::uint64_t(static_cast<unsigned char>(d[pos + i])) << (8 * i);
  pos += n;
  return true;
}

// The length after the first byte's 0xFF escape chain; breit tells the wide
// form (0xFF, 0xFFFE, then a length of its own).
bool LiesLaenge(std::string_view d, std::size_t& pos, std::uint64_t& laenge, bool& breit) {
  // Each all-ones value passes on to the next wider number: 1, 2, 4, then 8 bytes. The bytes FF 2C
  // 01 mean 300. After FFFE the reading starts over with one byte, and the length then counts
  // UTF-16 units.
  breit = false;
  std::uint64_t w;
  if (!Lies(d, pos, 1, w)) return false;
  if (w < 0xFF) return laenge = w, true;
  if (!Lies(d, pos, 2, w)) return false;
  if (w == 0xFFFE) {
    breit = true;
    if (!Lies(d, pos, 1, w)) return false;
    if (w < 0xFF) return laenge = w, true;
    if (!Lies(d, pos, 2, w)) return false;
  }
  if (w < 0xFFFF) return laenge = w, true;
  if (!Lies(d, pos, 4, w)) return false;
  if (w < 0xFFFFFFFFull) return laenge = w, true;
  return Lies(d, pos, 8, laenge);
}

std::string Utf16ZuCp1252(std::string_view d) {
  std::string aus;
  aus.reserve(d.size() / 2);
  const std::size_t n = d.size() / 2;
  auto einheit = [&](std::size_t i) {
    return char16_t(static_cast<unsigned char>(d[2 * i]) | (static_cast<unsigned char>(d[2 * i + 1]) << 8));
  };
  for (std::size_t i = 0; i < n; ++i) {
    char32_t cp = einheit(i);
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < n && einheit(i + 1) >= 0xDC00 && einheit(i + 1) < 0xE000) {
      // Joins a surrogate pair into one code point, so it yields one output byte: D83D DE00
      // becomes 1F600.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (einheit(i + 1) - 0xDC00);
      ++i;
    }
    const int b = text::CodePointToCp1252(cp);
    aus.push_back(b < 0 ? '?' : static_cast<char>(b));
  }
  return aus;
}

}  // namespace

std::string KodiereArchivtext(std::string_view bytes) {
  // The two-byte form ends below FFFE because that word marks wide text; 65534 bytes therefore
  // already take the four-byte form. A length of 300 is written as FF 2C 01.
  const std::uint64_t l = bytes.size();
  std::string s;
  if (l < 0xFF) {
    Haenge(s, l, 1);
  } else if (l < 0xFFFE) {
    Haenge(s, 0xFF, 1);
    Haenge(s, l, 2);
  } else if (l < 0xFFFFFFFFull) {
    Haenge(s, 0xFF, 1);
    Haenge(s, 0xFFFF, 2);
    Haenge(s, l, 4);
  } else {
    Haenge(s, 0xFF, 1);
    Haenge(s, 0xFFFF, 2);
    Haenge(s, 0xFFFFFFFFull, 4);
    Haenge(s, l, 8);
  }
  s.append(bytes);
  return s;
}

bool DekodiereArchivtext(std::string_view datei, std::string& bytes) {
  std::size_t pos = 0;
  std::uint64_t laenge = 0;
  bool breit = false;
  if (!LiesLaenge(datei, pos, laenge, breit)) return false;
  const std::uint64_t rest = datei.size() - pos;
  const std::uint64_t noetig = breit ? laenge * 2 : laenge;
  // The halved comparison comes first because laenge * 2 can wrap: a length of 2^63 would make
  // noetig 0 and pass the second test.
  if ((breit && laenge > rest / 2) || noetig > rest) return false;
  const std::string_view text = datei.substr(pos, static_cast<std::size_t>(noetig));
  bytes = breit ? Utf16ZuCp1252(text) : std::string(text);
  return true;
}

std::string EndeTextMarke(int p) { return "Marke von P" + std::to_string(p); }
std::string EndeNameMarke(int p) { return "Name von P" + std::to_string(p); }
std::string LeeresProgramm(int p, const std::string& robotername) {
  return "100 'P" + std::to_string(p) + ": " + robotername + "\n";
}
std::string Programmname(int p) { return "PRG" + std::to_string(p); }

// The names are cut out and not returned. From "AMarke von P1XName von P1B" program 1 gets "A", X
// is dropped and program 2 starts at "B".
Programmtexte TeileProgrammtext(std::string_view rest) {
  Programmtexte texte;
  for (int p = 1; p <= RoboterProgramme; ++p) {
    const std::string textmarke = EndeTextMarke(p);
    const std::size_t i = rest.find(textmarke);
    if (i == std::string_view::npos) {
      texte[p - 1] = std::string(rest);
      // Nothing is left for the programs after this one, so their texts come out empty.
      rest = {};
    } else {
      texte[p - 1] = std::string(rest.substr(0, i));
      rest.remove_prefix(i + textmarke.size());
    }
    const std::string namensmarke = EndeNameMarke(p);
    const std::size_t j = rest.find(namensmarke);
    if (j != std::string_view::npos) rest.remove_prefix(j + namensmarke.size());
  }
  return texte;
}

std::string FuegeProgrammtextZusammen(const Programmtexte& texte, const Programmtexte& namen,
                                      const std::string& robotername) {
  std::string s;
  for (int p = 1; p <= RoboterProgramme; ++p) {
    const std::string& t = texte[p - 1];
    // An empty program does not come back empty: the next load returns this placeholder line as
    // its text.
    s += t.empty() ? LeeresProgramm(p, robotername) : t;
    s += EndeTextMarke(p);
    s += namen[p - 1];
    s += EndeNameMarke(p);
  }
  return s;
}

bool LeseRoboterprogrammdatei(const std::string& pfad, std::string& text) {
  std::string datei, bytes;
  if (!projekt::LeseDatei(pfad, datei)) return false;
  // An empty file has no length byte and would fail to decode, yet it counts as a readable file
  // without text.
  if (datei.empty()) {
    text.clear();
    return true;
  }
  if (!DekodiereArchivtext(datei, bytes)) return false;
  text = text::Cp1252ToUtf8(bytes);
  return true;
}

bool SchreibeRoboterprogrammdatei(const std::string& pfad, const std::string& text) {
  // The conversion comes before the encoding because the prefix counts Windows-1252 bytes: "ü" is
  // one byte there, two in UTF-8.
  return projekt::SchreibeDateiSicher(pfad, KodiereArchivtext(text::Utf8ToCp1252(text)));
}

Sicherung SichereProgramme(const std::string& pfad, std::string& gespeicherterText, const Programmtexte& texte,
                           const Programmtexte& namen, const std::string& robotername) {
  const std::string neu = FuegeProgrammtextZusammen(texte, namen, robotername);
  if (neu == gespeicherterText) return Sicherung::Unveraendert;
  // A missing file ends the test before a write is tried, so saving does not create one.
  if (!projekt::DateiVorhanden(pfad) || !SchreibeRoboterprogrammdatei(pfad, neu)) {
    ZeigeMeldung(SchreibfehlerText(pfad), Meldungsart::Warnung, robotername);
    return Sicherung::Fehlgeschlagen;
  }
  gespeicherterText = neu;
  return Sicherung::Geschrieben;
}
