// The index of the in-memory INI file against a plain linear search: random
// edits with names in every case and with Windows-1252 umlauts, duplicates
// in the file, deletions that move lines, and tables big enough to grow.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/ini/ProfileFile.h"
#include "platform/text/Windows1252.h"

namespace {

// The same semantics by walking every line, as the functions are described.
class Linear {
 public:
  // Replaces whatever was held before. Lines ahead of the first header go to the preamble, later
  // ones to the section opened last, and a header line is kept verbatim beside its trimmed name so
  // that Serialize gives it back unchanged.
  void Parse(const std::string& bytes) {
    sections_.clear();
    preamble_.clear();
    std::size_t pos = 0;
    while (pos < bytes.size()) {
      std::size_t nl = bytes.find('\n', pos);
      std::string line = bytes.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
      pos = nl == std::string::npos ? bytes.size() : nl + 1;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const std::string_view t = ini::TrimProfileSpace(line);
      const std::size_t close = t.find(']');
      // A '[' without a ']' is an ordinary line. "[ A ] x" opens section "A", and the " x"
      // survives only in the header text.
      if (!t.empty() && t.front() == '[' && close != std::string_view::npos) {
        sections_.push_back({line, std::string(ini::TrimProfileSpace(t.substr(1, close - 1))), {}});
      } else if (sections_.empty()) {
        preamble_.push_back(line);
      } else {
        sections_.back().lines.push_back(line);
      }
    }
  }
  // Each line gets CRLF, so LF input and a missing final break do not come back as they were.
  std::string Serialize() const {
    std::string out;
    for (const std::string& l : preamble_) out += l + "\r\n";
    for (const Section& s : sections_) {
      out += s.header + "\r\n";
      for (const std::string& l : s.lines) out += l + "\r\n";
    }
    return out;
  }
  // A miss leaves value as it was; the random test relies on that when it compares both results.
  bool Find(std::string_view section, std::string_view key, std::string& value) const {
    const Section* s = FindSection(section);
    if (s == nullptr) return false;
    const int i = FindKey(*s, key);
    if (i < 0) return false;
    std::string_view k, raw;
    ini::SplitKeyLine(s->lines[static_cast<std::size_t>(i)], k, raw);
    // The value ends at the first NUL, and only then is it trimmed; without a NUL, find gives npos
    // and substr takes all. One matching pair of quotes goes after that, so blanks inside quotes
    // stay, and a lone quote, being shorter than two characters, stays too.
    std::string_view v = ini::TrimProfileSpace(raw.substr(0, raw.find('\0')));
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
      v = v.substr(1, v.size() - 2);
    value = std::string(v);
    return true;
  }
  void Set(std::string_view section, std::string_view key, std::string_view value) {
    Section* s = const_cast<Section*>(FindSection(section));
    if (s == nullptr) {
      const std::string name(ini::TrimProfileSpace(section));
      sections_.push_back({"[" + name + "]", name, {}});
      // Taken after push_back, which may move the sections and leave older pointers dangling.
      s = &sections_.back();
    }
    const int i = FindKey(*s, key);
    if (i >= 0) {
      std::string_view k, raw;
      ini::SplitKeyLine(s->lines[static_cast<std::size_t>(i)], k, raw);
      // The key keeps the spelling in the file, not the asked one. k points into the line being
      // replaced, so the new text must be built in full before the assignment.
      s->lines[static_cast<std::size_t>(i)] = std::string(k) + "=" + std::string(value);
      return;
    }
    // A new key goes in front of the blank lines that close the section: with the lines x=1, ""
    // and "", at falls from 3 to 1.
    std::size_t at = s->lines.size();
    while (at > 0 && ini::TrimProfileSpace(s->lines[at - 1]).empty()) --at;
    s->lines.insert(s->lines.begin() + static_cast<std::ptrdiff_t>(at),
                    std::string(ini::TrimProfileSpace(key)) + "=" + std::string(value));
  }
  bool DeleteKey(std::string_view section, std::string_view key) {
    Section* s = const_cast<Section*>(FindSection(section));
    if (s == nullptr) return false;
    const int i = FindKey(*s, key);
    if (i < 0) return false;
    s->lines.erase(s->lines.begin() + i);
    return true;
  }
  bool DeleteSection(std::string_view section) {
    const Section* s = FindSection(section);
    if (s == nullptr) return false;
    // Only the first match goes, so a later section of the same name is found from then on. s
    // points into the vector, which makes the difference its index.
    sections_.erase(sections_.begin() + (s - sections_.data()));
    return true;
  }

 private:
  struct Section {
    std::string header, name;
    std::vector<std::string> lines;
  };
  static bool Gleich(std::string_view a, std::string_view b) {
    return text::ToUpper1252(ini::TrimProfileSpace(a)) == text::ToUpper1252(ini::TrimProfileSpace(b));
  }
  const Section* FindSection(std::string_view section) const {
    for (const Section& s : sections_)
      if (Gleich(s.name, section)) return &s;
    return nullptr;
  }
  static int FindKey(const Section& s, std::string_view key) {
    for (std::size_t i = 0; i < s.lines.size(); ++i) {
      std::string_view k, raw;
      if (ini::SplitKeyLine(s.lines[i], k, raw) && Gleich(k, key)) return static_cast<int>(i);
    }
    return -1;
  }
  std::vector<std::string> preamble_;
  std::vector<Section> sections_;
};

// A name from a small stock, in a random case, sometimes padded with blanks.
std::string Name(std::mt19937& z, const char* stamm, int vorrat) {
  std::string n = std::string(stamm) + "\xE4" + std::to_string(std::uniform_int_distribution<int>(0, vorrat - 1)(z));
  for (char& c : n) {
    const auto u = static_cast<unsigned char>(c);
    if (z() % 2) c = static_cast<char>(text::ToUpper1252(u));
  }
  if (z() % 8 == 0) n = " " + n + "\t";
  return n;
}

TEST(ProfileFileIndex, RandomEditsMatchTheLinearSearch) {
  std::mt19937 z(1252);
  // The literals break after \xC4 and \xE4 because a hex escape would swallow the digit that
  // follows. The text holds a duplicate key and a duplicate section, each in another case.
  const std::string anfang =
      "; kopf\r\n[Sekt\xC4"
      "1]\r\nSchl\xC4"
      "3=erst\r\nschl\xE4"
      "3=zweit\r\n\r\n[sekt\xE4"
      "1]\r\nschl\xE4"
      "5=x\r\n"
      "[Leer]\r\n  \r\n";
  ini::ProfileFile f;
  Linear l;
  f.Parse(anfang);
  l.Parse(anfang);
  ASSERT_EQ(f.Serialize(), l.Serialize());
  for (int schritt = 0; schritt < 20000; ++schritt) {
    const std::string s = Name(z, "Sekt", 6), k = Name(z, "Schl", 400);
    // Out of 100 draws about 55 are writes, 35 lookups, 9 key deletions and 1 a section deletion,
    // so a section can gather many of the 400 possible keys before it is dropped.
    const int was = static_cast<int>(z() % 100);
    if (was < 55) {
      const std::string wert = "w" + std::to_string(schritt);
      f.Set(s, k, wert);
      l.Set(s, k, wert);
    } else if (was < 90) {
      std::string a, b;
      const bool fa = f.Find(s, k, a), fb = l.Find(s, k, b);
      ASSERT_EQ(fa, fb) << "step " << schritt << " " << s << "/" << k;
      ASSERT_EQ(a, b) << "step " << schritt;
    } else if (was < 99) {
      ASSERT_EQ(f.DeleteKey(s, k), l.DeleteKey(s, k)) << "step " << schritt;
    } else {
      ASSERT_EQ(f.DeleteSection(s), l.DeleteSection(s)) << "step " << schritt;
    }
    // The full text is compared at steps 0, 997, 1994 and so on up to 19940; in between, only
    // lookups and the results of deletions can show a difference.
    if (schritt % 997 == 0) {
      ASSERT_EQ(f.Serialize(), l.Serialize()) << "step " << schritt;
      // Reading the text back gives the same index.
      ini::ProfileFile g;
      g.Parse(f.Serialize());
      for (int i = 0; i < 50; ++i) {
        const std::string s2 = Name(z, "Sekt", 6), k2 = Name(z, "Schl", 400);
        std::string a, b;
        ASSERT_EQ(g.Find(s2, k2, a), l.Find(s2, k2, b));
        ASSERT_EQ(a, b);
      }
    }
  }
  EXPECT_EQ(f.Serialize(), l.Serialize());
}

TEST(ProfileFileIndex, FirstOfDuplicatesWinsUntilItIsDeleted) {
  ini::ProfileFile f;
  f.Parse("[A]\r\nk=1\r\nK=2\r\n[a]\r\nk=3\r\n");
  std::string v;
  ASSERT_TRUE(f.Find("a", " K ", v));
  EXPECT_EQ(v, "1");
  f.Set("A", "k", "neu");
  ASSERT_TRUE(f.DeleteKey("A", "k"));
  ASSERT_TRUE(f.Find("A", "k", v));
  EXPECT_EQ(v, "2");
  // Case is ignored, so this removes [A], the first match, and leaves [a].
  ASSERT_TRUE(f.DeleteSection("a"));
  ASSERT_TRUE(f.Find("A", "k", v));
  EXPECT_EQ(v, "3");
  EXPECT_EQ(f.Serialize(), "[a]\r\nk=3\r\n");
}

}  // namespace
