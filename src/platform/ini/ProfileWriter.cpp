#include "platform/ini/ProfileWriter.h"

#include "platform/ini/ProfileFile.h"

namespace ini {

namespace {

// False for a key that would read back as another key, as a comment or as a
// header.
bool KeyReadsBackAsItself(std::string_view key) {
  return !key.empty() && key.front() != ';' && key.front() != '[' && key.find('=') == std::string_view::npos;
}

thread_local std::string vorrat;  // the storage of the last writer's text

}  // namespace

ProfileWriter::ProfileWriter() {
  bytes_.swap(vorrat);
  bytes_.clear();
}

ProfileWriter::~ProfileWriter() {
  if (bytes_.capacity() > vorrat.capacity()) vorrat.swap(bytes_);
}

void ProfileWriter::SetInFile(std::string_view section, std::string_view key, std::string_view value) {
  if (!file_) {
    // What was written so far reads back as itself, so the file parses to
    // the state Set would have built.
    file_ = std::make_unique<ProfileFile>();
    file_->Parse(bytes_);
    bytes_.clear();
  }
  file_->Set(section, ProfileOneLine(key, copies_[1]), ProfileOneLine(value, copies_[2]));
}

void ProfileWriter::Set(std::string_view section, std::string_view key, std::string_view value) {
  written_ = true;
  // A file is written section after section: the section of the last write
  // is taken as it was made then.
  if (!file_ && inSection_ && section == rawSection_) {
    WriteKey(section_, key, value);
    return;
  }
  rawSection_.assign(section);
  const std::string_view s = TrimProfileSpace(ProfileOneLine(section, copies_[0]));
  if (file_ || s.find(']') != std::string_view::npos) {
    SetInFile(s, key, value);
    return;
  }
  if (!inSection_ || !ProfileNamesEqual(s, section_)) {
    const std::uint32_t h = ProfileNameHash(s);
    if (!sectionIndex_.Add(h, sections_.size(),
                           [this, s](std::size_t p) { return ProfileNamesEqual(sections_[p], s); })) {
      SetInFile(s, key, value);
      return;
    }
    sections_.emplace_back(s);
    section_.assign(s);
    inSection_ = true;
    keys_.clear();
    keyIndex_.Clear();
    bytes_ += '[';
    bytes_ += s;
    bytes_ += "]\r\n";
  }
  WriteKey(s, key, value);
}

void ProfileWriter::WriteKey(std::string_view s, std::string_view key, std::string_view value) {
  const std::string_view k = TrimProfileSpace(ProfileOneLine(key, copies_[1]));
  const bool neu = KeyReadsBackAsItself(k) && keyIndex_.Add(ProfileNameHash(k), keys_.size(), [this, k](std::size_t p) {
    return ProfileNamesEqual(std::string_view(bytes_).substr(keys_[p].first, keys_[p].second), k);
  });
  if (!neu) {
    SetInFile(s, key, value);
    return;
  }
  const std::string_view v = ProfileOneLine(value, copies_[2]);
  keys_.emplace_back(static_cast<std::uint32_t>(bytes_.size()), static_cast<std::uint32_t>(k.size()));
  bytes_.reserve(bytes_.size() + k.size() + v.size() + 3);
  bytes_ += k;
  bytes_ += '=';
  bytes_ += v;
  bytes_ += "\r\n";
}

const std::string& ProfileWriter::Bytes() {
  if (file_) bytes_ = file_->Serialize();
  return bytes_;
}

}  // namespace ini
