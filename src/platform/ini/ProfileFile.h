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
  // Names (trimmed, compared under the 1252 folding) to their first
  // position, by open addressing. A slot holds the name's hash and its
  // position + 1 (0 marks a free slot); the names themselves are read where
  // they stand, so looking one up folds and copies nothing.
  class Namensindex {
   public:
    void Clear();
    // The position of the first entry the name matches, or npos; gleich(p)
    // tells whether the entry at position p has the name.
    template <class Gleich>
    std::size_t Find(std::uint32_t hash, const Gleich& gleich) const;
    // Adds position p for the name unless an entry matches it already.
    template <class Gleich>
    void Add(std::uint32_t hash, std::size_t p, const Gleich& gleich);

   private:
    void Grow();
    std::vector<std::uint64_t> slots_;
    std::size_t count_ = 0;
  };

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

// Helpers shared with the tests: the trimming and key parsing of one line.
std::string_view TrimProfileSpace(std::string_view s);
// Splits a key line into trimmed key and raw value text; false for lines
// that hold no key (blank, comment, section header, no '=').
bool SplitKeyLine(std::string_view line, std::string_view& key, std::string_view& value);

}  // namespace ini
