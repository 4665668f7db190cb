#include "platform/ini/ProfileFile.h"

#include "platform/text/Windows1252.h"

namespace ini {

namespace {

bool IsProfileSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f' || c == '\x1A'; }

std::string Fold(std::string_view s) { return text::ToUpper1252(TrimProfileSpace(s)); }

// "[name]" -> name; false when the line is no section header.
bool SectionHeaderName(std::string_view line, std::string_view& name) {
  const std::string_view t = TrimProfileSpace(line);
  if (t.empty() || t.front() != '[') return false;
  const std::size_t close = t.find(']');
  if (close == std::string_view::npos) return false;
  name = TrimProfileSpace(t.substr(1, close - 1));
  return true;
}

// A NUL ends the value: every writer stops there, so the bytes after it
// would not survive a save.
std::string ValueOf(std::string_view raw) {
  std::string_view v = TrimProfileSpace(raw.substr(0, raw.find('\0')));
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
  return std::string(v);
}

bool IsBlank(std::string_view line) { return TrimProfileSpace(line).empty(); }

}  // namespace

std::string_view TrimProfileSpace(std::string_view s) {
  std::size_t b = 0;
  std::size_t e = s.size();
  while (b < e && IsProfileSpace(s[b])) ++b;
  while (e > b && IsProfileSpace(s[e - 1])) --e;
  return s.substr(b, e - b);
}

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
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    std::size_t nl = bytes.find('\n', pos);
    std::string_view line = nl == std::string_view::npos ? bytes.substr(pos) : bytes.substr(pos, nl - pos);
    pos = nl == std::string_view::npos ? bytes.size() : nl + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string_view name;
    if (SectionHeaderName(line, name)) {
      Section s;
      s.header = std::string(line);
      s.name = std::string(name);
      m_sections.push_back(std::move(s));
    } else if (m_sections.empty()) {
      m_preamble.emplace_back(line);
    } else {
      m_sections.back().lines.emplace_back(line);
    }
  }
  for (Section& s : m_sections) IndexKeys(s);
  IndexSections();
}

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
  s.keys.clear();
  for (std::size_t i = 0; i < s.lines.size(); ++i) {
    std::string_view key;
    std::string_view value;
    if (SplitKeyLine(s.lines[i], key, value)) s.keys.emplace(text::ToUpper1252(key), i);
  }
}

void ProfileFile::IndexSections() {
  m_sectionIndex.clear();
  for (std::size_t i = 0; i < m_sections.size(); ++i) m_sectionIndex.emplace(Fold(m_sections[i].name), i);
}

const ProfileFile::Section* ProfileFile::FindSection(std::string_view section) const {
  const auto it = m_sectionIndex.find(Fold(section));
  return it == m_sectionIndex.end() ? nullptr : &m_sections[it->second];
}

ProfileFile::Section* ProfileFile::FindSection(std::string_view section) {
  const auto it = m_sectionIndex.find(Fold(section));
  return it == m_sectionIndex.end() ? nullptr : &m_sections[it->second];
}

bool ProfileFile::HasSection(std::string_view section) const { return FindSection(section) != nullptr; }

bool ProfileFile::Find(std::string_view section, std::string_view key, std::string& value) const {
  const Section* s = FindSection(section);
  if (s == nullptr) return false;
  const auto it = s->keys.find(Fold(key));
  if (it == s->keys.end()) return false;
  std::string_view k;
  std::string_view raw;
  SplitKeyLine(s->lines[it->second], k, raw);
  value = ValueOf(raw);
  return true;
}

void ProfileFile::Set(std::string_view section, std::string_view key, std::string_view value) {
  const std::string_view trimmedKey = TrimProfileSpace(key);
  Section* s = FindSection(section);
  if (s == nullptr) {
    Section n;
    n.name = std::string(TrimProfileSpace(section));
    n.header = "[" + n.name + "]";
    m_sections.push_back(std::move(n));
    m_sectionIndex.emplace(Fold(section), m_sections.size() - 1);
    s = &m_sections.back();
  }
  const std::string folded = text::ToUpper1252(trimmedKey);
  const auto it = s->keys.find(folded);
  if (it != s->keys.end()) {
    // Keep the key as the file spells it.
    std::string_view k;
    std::string_view raw;
    SplitKeyLine(s->lines[it->second], k, raw);
    std::string line(k);
    line += '=';
    line += value;
    s->lines[it->second] = std::move(line);
    return;
  }
  std::size_t at = s->lines.size();
  while (at > 0 && IsBlank(s->lines[at - 1])) --at;
  std::string line(trimmedKey);
  line += '=';
  line += value;
  s->lines.insert(s->lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
  s->keys.emplace(folded, at);  // only blank lines moved, and they are not indexed
}

bool ProfileFile::DeleteKey(std::string_view section, std::string_view key) {
  Section* s = FindSection(section);
  if (s == nullptr) return false;
  const auto it = s->keys.find(Fold(key));
  if (it == s->keys.end()) return false;
  s->lines.erase(s->lines.begin() + static_cast<std::ptrdiff_t>(it->second));
  IndexKeys(*s);
  return true;
}

bool ProfileFile::DeleteSection(std::string_view section) {
  const auto it = m_sectionIndex.find(Fold(section));
  if (it == m_sectionIndex.end()) return false;
  m_sections.erase(m_sections.begin() + static_cast<std::ptrdiff_t>(it->second));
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
  for (const std::string& l : s->lines) {
    std::string_view key;
    std::string_view raw;
    if (SplitKeyLine(l, key, raw)) out.emplace_back(std::string(key), ValueOf(raw));
  }
  return out;
}

}  // namespace ini
