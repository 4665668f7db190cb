#pragma once
// A new profile file built from a run of writes, byte for byte as
// ProfileFile::Set would build it from an empty file, but in one text: a
// station file of thousands of keys gets no line object per key. A write
// that goes back to a section or key written before, or a name that would
// not read back as itself, hands what was written to a ProfileFile, which
// takes every further write. Its text keeps its storage for the next
// writer on the thread: saving a project writes file after file of the same
// size.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ini/Namensindex.h"

namespace ini {

class ProfileFile;

class ProfileWriter {
 public:
  ProfileWriter();
  ~ProfileWriter();
  ProfileWriter(const ProfileWriter&) = delete;
  ProfileWriter& operator=(const ProfileWriter&) = delete;

  // As WriteProfileValue: names and value up to a NUL, line breaks as blanks.
  void Set(std::string_view section, std::string_view key, std::string_view value);
  // True until the first write.
  bool Empty() const { return !written_; }
  // The file with CRLF after every line; valid until the next write.
  const std::string& Bytes();

 private:
  // The write through the ProfileFile, which from now on holds the file.
  void SetInFile(std::string_view section, std::string_view key, std::string_view value);
  // The key line in the section just written (or the hand-over).
  void WriteKey(std::string_view section, std::string_view key, std::string_view value);

  bool written_ = false;
  std::string bytes_;
  std::unique_ptr<ProfileFile> file_;
  std::string section_;     // trimmed name of the section written last
  std::string rawSection_;  // and as it was passed
  bool inSection_ = false;
  std::vector<std::string> sections_;
  Namensindex sectionIndex_;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> keys_;  // where the last section's keys stand in bytes_
  Namensindex keyIndex_;
  std::string copies_[3];
};

}  // namespace ini
