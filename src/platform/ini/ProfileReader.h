#pragma once
// A profile file taken apart once for reading many keys of it: its lines
// stay in one text and are indexed where they stand, so a load of thousands
// of record lines makes no line objects. Reads as ProfileFile::Find does.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ini/Namensindex.h"

namespace ini {

class ProfileReader {
 public:
  ProfileReader() = default;
  // The index holds views of the text.
  ProfileReader(const ProfileReader&) = delete;
  ProfileReader& operator=(const ProfileReader&) = delete;

  // Replaces the content; LF or CRLF line ends.
  void Parse(std::string bytes);
  // Takes the file as the profile functions read it (ReadProfileBytes); an
  // absent or unreadable file holds no key. One reader that loads file after
  // file keeps its storage.
  void Load(const std::filesystem::path& file);
  // The value of the first matching key in the first matching section,
  // trimmed and with one pair of surrounding quotes removed, as a view into
  // the reader's text; false when there is none.
  bool Find(std::string_view section, std::string_view key, std::string_view& value) const;

 private:
  struct Entry {
    std::string_view key;  // trimmed
    std::string_view raw;  // the value text as it stands
    bool first = false;    // the first key of its name in its section
  };
  struct Section {
    std::string_view name;
    std::size_t first = 0;  // its key lines in entries_
    std::size_t end = 0;
    Namensindex keys;
  };

  void Index();

  std::string bytes_;
  std::vector<Entry> entries_;
  std::vector<Section> sections_;
  Namensindex sectionIndex_;
  // Loads read key after key of one section: it is found once.
  mutable std::string lastSection_;
  mutable std::size_t lastSectionAt_ = Namensindex::npos;
  // Loads read the keys in the order the file holds them: the entry after
  // the last one found is tried before the index.
  mutable std::size_t nextEntry_ = 0;
};

}  // namespace ini
