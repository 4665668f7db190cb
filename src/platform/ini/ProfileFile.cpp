/*
 * Holds an INI file as lines, split into a preamble and sections, and finds names through two
 * levels of index: section name to position in m_sections, key name to line position inside the
 * section. The free functions at the top decide how a single line, name or value reads, and the
 * class relies on them for parsing, lookup and update alike. Because the indexes hold positions
 * and not texts, every change that shifts sections or key lines has to rebuild the index
 * concerned.
 */
#include "platform/ini/ProfileFile.h"

#include <algorithm>
#include <cstring>

#include "platform/text/Windows1252.h"

namespace ini {

namespace {

// 0x1A is the old DOS end-of-file mark; as a blank it cannot stick to the last value. LF is
// missing because ForEachProfileLine has already split on it.
bool IsProfileSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f' || c == '\x1A'; }

// The 1252 case folding as a table: names are folded byte by byte while
// hashing and comparing, never copied.
struct Faltung {
  unsigned char gross[256];
  Faltung() {
    for (int c = 0; c < 256; ++c) gross[c] = text::ToUpper1252(static_cast<unsigned char>(c));
  }
};
// Built on the first call; C++ makes the initialization of a local static thread-safe.
const Faltung& Faltungstabelle() {
  static const Faltung f;
  return f;
}

// The trimmed key of a key line, or an empty view for a line that holds none.
bool SchluesselVon(std::string_view line, std::string_view& key) {
  std::string_view value;
  return SplitKeyLine(line, key, value);
}

bool IsBlank(std::string_view line) { return TrimProfileSpace(line).empty(); }

std::string ValueOf(std::string_view raw) { return std::string(ProfileValueOf(raw)); }

}  // namespace

// FNV-1a over the folded bytes, so names that ProfileNamesEqual calls equal hash alike. Blanks
// count, so callers trim first.
std::uint32_t ProfileNameHash(std::string_view name) {
  const unsigned char* g = Faltungstabelle().gross;
  std::uint32_t h = 2166136261u;
  for (char c : name) {
    h ^= g[static_cast<unsigned char>(c)];
    h *= 16777619u;
  }
  return h;
}

bool ProfileNamesEqual(std::string_view a, std::string_view b) {
  // Folding maps one byte to one byte, so names of different length cannot match.
  if (a.size() != b.size()) return false;
  // Names are mostly asked for as they are spelt.
  if (a == b) return true;
  const unsigned char* g = Faltungstabelle().gross;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (g[static_cast<unsigned char>(a[i])] != g[static_cast<unsigned char>(b[i])]) return false;
  return true;
}

bool SectionHeaderName(std::string_view line, std::string_view& name) {
  const std::string_view t = TrimProfileSpace(line);
  if (t.empty() || t.front() != '[') return false;
  // The first ']' ends the name and what follows is ignored: "[ Main ] x" gives "Main", and "[]"
  // is a header with an empty name.
  const std::size_t close = t.find(']');
  if (close == std::string_view::npos) return false;
  name = TrimProfileSpace(t.substr(1, close - 1));
  return true;
}

std::string_view ProfileValueOf(std::string_view raw) {
  // Trimming comes before the quotes go, so blanks inside quotes survive: '" a "' reads as ' a '.
  // The size test keeps a lone quote from counting as both ends of a pair.
  std::string_view v = TrimProfileSpace(raw.substr(0, raw.find('\0')));
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
  return v;
}

// Unlike a value read from the file, a default keeps its leading blanks, its quotes and a trailing
// tab; only spaces at the end go.
std::string_view ProfileDefaultOf(std::string_view d) {
  d = d.substr(0, d.find('\0'));
  while (!d.empty() && d.back() == ' ') d.remove_suffix(1);
  return d;
}

// With limit 3, "ab cd" is first cut to "ab " and then gives "ab". A value that fits is returned
// untouched, even with blanks at its end.
std::string_view CutProfileValue(std::string_view value, std::size_t limit) {
  if (value.size() <= limit) return value;
  std::size_t ende = limit;
  while (ende > 0 && IsProfileSpace(value[ende - 1])) --ende;
  return value.substr(0, ende);
}

std::string_view ProfileOneLine(std::string_view s, std::string& copy) {
  // NUL, CR and LF are below 14, which ordinary text hardly holds: eight
  // bytes at a time are passed over while none of them is that low.
  constexpr std::uint64_t eins = 0x0101010101010101u;
  constexpr std::uint64_t hoch = 0x8080808080808080u;
  std::size_t ende = 0;
  for (; ende + 8 <= s.size(); ende += 8) {
    std::uint64_t w;
    // memcpy because the text may start at any address, where a direct 64-bit read would need
    // alignment.
    std::memcpy(&w, s.data() + ende, sizeof w);
    // Nonzero when some byte is below 14: 0x0D - 14 wraps to 0xFF and sets the high bit, 'A' gives
    // 0x33 and does not. ~w drops bytes from 0x80 up, whose high bit says nothing. Only zero or
    // nonzero matters, so byte order plays no part.
    if (((w - eins * 14) & ~w & hoch) != 0) break;
  }
  bool umbruch = false;
  // Goes on bytewise from the block that stopped the fast loop, or over the last bytes short of
  // eight. A tab also stops the fast loop but passes through here unchanged.
  for (; ende < s.size(); ++ende) {
    const unsigned char c = static_cast<unsigned char>(s[ende]);
    if (c > '\r') continue;
    if (c == '\0') break;
    if (c == '\r' || c == '\n') umbruch = true;
  }
  s = s.substr(0, ende);
  if (!umbruch) return s;
  // From here the result views copy and no longer the input, so copy must live as long as the
  // result is used.
  copy.assign(s);
  for (char& c : copy)
    if (c == '\r' || c == '\n') c = ' ';
  return copy;
}

std::string_view TrimProfileSpace(std::string_view s) {
  std::size_t b = 0;
  std::size_t e = s.size();
  while (b < e && IsProfileSpace(s[b])) ++b;
  while (e > b && IsProfileSpace(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// Only the first '=' splits: "a=b=c" gives key "a" and value "b=c". A line "=x" counts as a key
// line with an empty key. Both results are views into line and stay unset when it returns false.
bool SplitKeyLine(std::string_view line, std::string_view& key, std::string_view& value) {
  const std::string_view t = TrimProfileSpace(line);
  if (t.empty() || t.front() == ';' || t.front() == '[') return false;
  const std::size_t eq = t.find('=');
  if (eq == std::string_view::npos) return false;
  key = TrimProfileSpace(t.substr(0, eq));
  value = t.substr(eq + 1);
  return true;
}

void ProfileFile::Parse(std::string_view bytes) {
  m_preamble.clear();
  m_sections.clear();
  ForEachProfileLine(bytes, [this](std::string_view line) {
    std::string_view name;
    if (SectionHeaderName(line, name)) {
      Section s;
      // The whole header line is kept, so text after the ']' is written back by Serialize.
      s.header = std::string(line);
      s.name = std::string(name);
      m_sections.push_back(std::move(s));
    } else if (m_sections.empty()) {
      // Lines before the first header are kept for writing back only; lookups do not reach them,
      // even if they look like key lines.
      m_preamble.emplace_back(line);
    } else {
      m_sections.back().lines.emplace_back(line);
    }
  });
  // Indexing waits until m_sections has stopped growing, as growth would move the sections the
  // callbacks refer to.
  for (Section& s : m_sections) IndexKeys(s);
  IndexSections();
}

// The first pass adds up the exact size, two bytes per line for CRLF, so the text is allocated
// once. The last line gets a CRLF even if the file had none.
std::string ProfileFile::Serialize() const {
  std::size_t total = 0;
  for (const std::string& l : m_preamble) total += l.size() + 2;
  for (const Section& s : m_sections) {
    total += s.header.size() + 2;
    for (const std::string& l : s.lines) total += l.size() + 2;
  }
  std::string out;
  out.reserve(total);
  auto put = [&out](const std::string& l) {
    out += l;
    out += "\r\n";
  };
  for (const std::string& l : m_preamble) put(l);
  for (const Section& s : m_sections) {
    put(s.header);
    for (const std::string& l : s.lines) put(l);
  }
  return out;
}

void ProfileFile::IndexKeys(Section& s) {
  s.keys.Clear();
  for (std::size_t i = 0; i < s.lines.size(); ++i) {
    std::string_view key;
    if (!SchluesselVon(s.lines[i], key)) continue;
    // The callback tells whether an indexed line p holds the same name, which is how a later
    // duplicate is recognized and the first line stays the one found.
    s.keys.Add(ProfileNameHash(key), i, [&s, key](std::size_t p) {
      std::string_view k;
      return SchluesselVon(s.lines[p], k) && ProfileNamesEqual(k, key);
    });
  }
}

void ProfileFile::IndexSections() {
  m_sectionIndex.Clear();
  for (std::size_t i = 0; i < m_sections.size(); ++i) {
    const std::string_view name = m_sections[i].name;
    m_sectionIndex.Add(ProfileNameHash(name), i,
                       [this, name](std::size_t p) { return ProfileNamesEqual(m_sections[p].name, name); });
  }
}

// The pointer holds only until m_sections grows or shrinks.
const ProfileFile::Section* ProfileFile::FindSection(std::string_view section) const {
  const std::string_view name = TrimProfileSpace(section);
  const std::size_t p = m_sectionIndex.Find(
      ProfileNameHash(name), [this, name](std::size_t i) { return ProfileNamesEqual(m_sections[i].name, name); });
  return p == std::string::npos ? nullptr : &m_sections[p];
}

ProfileFile::Section* ProfileFile::FindSection(std::string_view section) {
  // The cast is legal because this overload runs on a non-const object.
  return const_cast<Section*>(static_cast<const ProfileFile*>(this)->FindSection(section));
}

std::size_t ProfileFile::FindKey(const Section& s, std::string_view key) {
  const std::string_view name = TrimProfileSpace(key);
  return s.keys.Find(ProfileNameHash(name), [&s, name](std::size_t p) {
    std::string_view k;
    return SchluesselVon(s.lines[p], k) && ProfileNamesEqual(k, name);
  });
}

bool ProfileFile::HasSection(std::string_view section) const { return FindSection(section) != nullptr; }

bool ProfileFile::Find(std::string_view section, std::string_view key, std::string& value) const {
  const Section* s = FindSection(section);
  if (s == nullptr) return false;
  const std::size_t p = FindKey(*s, key);
  if (p == std::string::npos) return false;
  // The index gives only the line's position, so the line is split again for its value.
  std::string_view k;
  std::string_view raw;
  SplitKeyLine(s->lines[p], k, raw);
  value = ValueOf(raw);
  return true;
}

// Expects key and value to be free of line breaks already; ProfileWriter passes them through
// ProfileOneLine first.
void ProfileFile::Set(std::string_view section, std::string_view key, std::string_view value) {
  const std::string_view trimmedKey = TrimProfileSpace(key);
  Section* s = FindSection(section);
  if (s == nullptr) {
    Section n;
    n.name = std::string(TrimProfileSpace(section));
    n.header = "[" + n.name + "]";
    m_sections.push_back(std::move(n));
    // The name is viewed in its final place in the vector, since n has been moved from.
    const std::string_view name = m_sections.back().name;
    m_sectionIndex.Add(ProfileNameHash(name), m_sections.size() - 1,
                       [this, name](std::size_t p) { return ProfileNamesEqual(m_sections[p].name, name); });
    s = &m_sections.back();
  }
  const std::size_t p = FindKey(*s, trimmedKey);
  if (p != std::string::npos) {
    // Keep the key as the file spells it.
    std::string_view k;
    std::string_view raw;
    SplitKeyLine(s->lines[p], k, raw);
    // Built apart from the old line because k still views it. Blanks around '=' are not kept:
    // "Size = 5" set to 7 becomes "Size=7".
    std::string line;
    line.reserve(k.size() + 1 + value.size());
    line += k;
    line += '=';
    line += value;
    s->lines[p] = std::move(line);
    return;
  }
  // For the lines "a=1", "b=2", "", "" this gives 2, so the new key follows "b=2" and the blank
  // lines move down. A comment line is not blank, so the key goes after it.
  std::size_t at = s->lines.size();
  while (at > 0 && IsBlank(s->lines[at - 1])) --at;
  std::string line;
  line.reserve(trimmedKey.size() + 1 + value.size());
  line += trimmedKey;
  line += '=';
  line += value;
  s->lines.insert(s->lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
  // Only blank lines moved, and they are not indexed.
  s->keys.Add(ProfileNameHash(trimmedKey), at, [](std::size_t) { return false; });
}

bool ProfileFile::DeleteKey(std::string_view section, std::string_view key) {
  Section* s = FindSection(section);
  if (s == nullptr) return false;
  const std::size_t p = FindKey(*s, key);
  if (p == std::string::npos) return false;
  s->lines.erase(s->lines.begin() + static_cast<std::ptrdiff_t>(p));
  // Lines behind p moved up by one, so their stored positions are stale. A later duplicate now
  // becomes the first: after deleting from "a=1", "a=2", key a reads 2.
  IndexKeys(*s);
  return true;
}

bool ProfileFile::DeleteSection(std::string_view section) {
  const Section* s = FindSection(section);
  if (s == nullptr) return false;
  // The pointer's distance from the start of the vector is the section's position; its comments
  // and blank lines go with it.
  m_sections.erase(m_sections.begin() + (s - m_sections.data()));
  IndexSections();
  return true;
}

std::vector<std::string> ProfileFile::SectionNames() const {
  std::vector<std::string> names;
  names.reserve(m_sections.size());
  for (const Section& s : m_sections) names.push_back(s.name);
  return names;
}

std::vector<std::string> ProfileFile::Keys(std::string_view section) const {
  std::vector<std::string> keys;
  for (const auto& e : Entries(section)) keys.push_back(e.first);
  return keys;
}

std::vector<std::pair<std::string, std::string>> ProfileFile::Entries(std::string_view section) const {
  std::vector<std::pair<std::string, std::string>> out;
  const Section* s = FindSection(section);
  if (s == nullptr) return out;
  // Walks the lines instead of the index, so duplicate keys are listed too, in file order.
  for (const std::string& l : s->lines) {
    std::string_view key;
    std::string_view raw;
    if (SplitKeyLine(l, key, raw)) out.emplace_back(std::string(key), ValueOf(raw));
  }
  return out;
}

}  // namespace ini
