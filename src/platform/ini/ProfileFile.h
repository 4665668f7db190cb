#pragma once
// One INI file held in memory as its lines, with an index of sections and
// keys, so lookups and updates cost O(1) on average however large the file.
// Bytes are kept as they stand (Windows-1252 in the program's files); names
// compare case-insensitively under the 1252 case folding, after trimming.
// The profile functions of Profile.h are built on this class; use it
// directly only for a file that no other code reaches through a path.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ini/Namensindex.h"

namespace ini {

class ProfileFile {
 public:
  // Replaces the content; LF or CRLF line ends.
  void Parse(std::string_view bytes);
  // The content with CRLF after every line.
  std::string Serialize() const;

  bool HasSection(std::string_view section) const;
  // The value of the first matching key in the first matching section,
  // trimmed and with one pair of surrounding quotes removed; false when
  // there is none.
  bool Find(std::string_view section, std::string_view key, std::string& value) const;

  // Updates the first matching key in place, or adds it at the end of the
  // section (before its trailing blank lines), or adds the section at the
  // end of the file.
  void Set(std::string_view section, std::string_view key, std::string_view value);
  // Remove the first matching key / section; false when there was none.
  bool DeleteKey(std::string_view section, std::string_view key);
  bool DeleteSection(std::string_view section);

  // In file order, trimmed, duplicates as they stand.
  std::vector<std::string> SectionNames() const;
  // Key names of the first matching section, in file order.
  std::vector<std::string> Keys(std::string_view section) const;
  // Key and value (as Find gives it) of every key line of the section.
  std::vector<std::pair<std::string, std::string>> Entries(std::string_view section) const;

  bool Empty() const { return m_preamble.empty() && m_sections.empty(); }

 private:
  struct Section {
    std::string header;  // the header line as it stands
    std::string name;    // trimmed name
    std::vector<std::string> lines;
    Namensindex keys;  // key -> first line
  };

  const Section* FindSection(std::string_view section) const;
  Section* FindSection(std::string_view section);
  // Position of the first line of the section holding the (trimmed) key, or npos.
  static std::size_t FindKey(const Section& s, std::string_view key);
  static void IndexKeys(Section& s);
  void IndexSections();

  std::vector<std::string> m_preamble;  // lines before the first section
  std::vector<Section> m_sections;
  Namensindex m_sectionIndex;  // name -> first section
};

// The reading of one line, shared by the readers and writers of profiles.
std::string_view TrimProfileSpace(std::string_view s);
// Splits a key line into trimmed key and raw value text; false for lines
// that hold no key (blank, comment, section header, no '=').
bool SplitKeyLine(std::string_view line, std::string_view& key, std::string_view& value);
// "[name]" -> trimmed name; false when the line is no section header.
bool SectionHeaderName(std::string_view line, std::string_view& name);
// The value a raw value text reads as: up to a NUL (no writer keeps what
// follows one), trimmed, one pair of surrounding quotes removed.
std::string_view ProfileValueOf(std::string_view raw);
// A default as the profile functions give it: up to a NUL, its trailing
// blanks cut.
std::string_view ProfileDefaultOf(std::string_view d);
// A value cut to limit bytes loses the blanks the cut left at its end: the
// next read would trim them, so a text written back would not read as itself.
std::string_view CutProfileValue(std::string_view value, std::size_t limit);
// A name or value as a C string would give it (up to a NUL), with line
// breaks as blanks, which would break the file's structure; the copy is made
// only where there is a break to replace.
std::string_view ProfileOneLine(std::string_view s, std::string& copy);

// Calls f(line) for every line of bytes, its LF or CRLF cut off.
template <class F>
void ForEachProfileLine(std::string_view bytes, F&& f) {
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const std::size_t nl = bytes.find('\n', pos);
    std::string_view line = nl == std::string_view::npos ? bytes.substr(pos) : bytes.substr(pos, nl - pos);
    pos = nl == std::string_view::npos ? bytes.size() : nl + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    f(line);
  }
}

}  // namespace ini
