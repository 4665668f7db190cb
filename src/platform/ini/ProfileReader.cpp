/*
 * Takes a whole INI text apart once and then answers many lookups with views into it. Index
 * records sections and key lines in file order, each section owning one run of entries_, and then
 * builds the name indexes. Find first tries the last section and the next entry, and updates these
 * guesses although const, so threads sharing a reader need a lock. Its views end with the next
 * Parse or Load.
 */
#include "platform/ini/ProfileReader.h"

#include "platform/ini/Profile.h"
#include "platform/ini/ProfileFile.h"

namespace ini {

void ProfileReader::Parse(std::string bytes) {
  bytes_ = std::move(bytes);
  Index();
}

void ProfileReader::Load(const std::filesystem::path& file) {
  ReadProfileBytes(file, bytes_);
  Index();
}

void ProfileReader::Index() {
  // A position kept from the old text would point into the wrong sections.
  lastSectionAt_ = Namensindex::npos;
  nextEntry_ = 0;
  entries_.clear();
  sections_.clear();
  sectionIndex_.Clear();
  ForEachProfileLine(bytes_, [this](std::string_view line) {
    std::string_view name;
    if (SectionHeaderName(line, name)) {
      Section s;
      s.name = name;
      s.first = s.end = entries_.size();
      sections_.push_back(std::move(s));
      return;
    }
    Entry e;
    if (sections_.empty() || !SplitKeyLine(line, e.key, e.raw)) return;
    entries_.push_back(e);
    sections_.back().end = entries_.size();
  });
  for (std::size_t i = 0; i < sections_.size(); ++i) {
    Section& s = sections_[i];
    sectionIndex_.Add(ProfileNameHash(s.name), i,
                      [this, &s](std::size_t p) { return ProfileNamesEqual(sections_[p].name, s.name); });
    s.keys.Reserve(s.end - s.first);
    // Positions are stored relative to the section: with first at 10, entry 12 is stored as 2 and
    // Find adds the 10 again.
    for (std::size_t k = s.first; k < s.end; ++k) {
      const std::string_view key = entries_[k].key;
      entries_[k].first = s.keys.Add(ProfileNameHash(key), k - s.first, [this, &s, key](std::size_t p) {
        return ProfileNamesEqual(entries_[s.first + p].key, key);
      });
    }
  }
}

bool ProfileReader::Find(std::string_view section, std::string_view key, std::string_view& value) const {
  std::size_t p = lastSectionAt_;
  if (p == Namensindex::npos || section != lastSection_) {
    const std::string_view name = TrimProfileSpace(section);
    p = sectionIndex_.Find(ProfileNameHash(name),
                           [this, name](std::size_t i) { return ProfileNamesEqual(sections_[i].name, name); });
    // A miss is remembered too, as npos, but is looked up again next time.
    lastSection_.assign(section);
    lastSectionAt_ = p;
  }
  if (p == Namensindex::npos) return false;
  const Section& s = sections_[p];
  const std::string_view k = TrimProfileSpace(key);
  // May lie in another section or past the end, so the range is tested before the entry is
  // touched.
  std::size_t e = nextEntry_;
  // Only the first key of a name is what the index would give.
  if (e < s.first || e >= s.end || !entries_[e].first || !ProfileNamesEqual(entries_[e].key, k)) {
    e = s.keys.Find(ProfileNameHash(k),
                    [this, &s, k](std::size_t i) { return ProfileNamesEqual(entries_[s.first + i].key, k); });
    if (e == Namensindex::npos) return false;
    e += s.first;
  }
  nextEntry_ = e + 1;
  value = ProfileValueOf(entries_[e].raw);
  return true;
}

}  // namespace ini
