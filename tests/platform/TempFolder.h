/*
 * Gives tests a private folder on disk and two helpers that read and write whole files byte for
 * byte, without line-end translation. Paths taken from a TempFolder are usable while that object
 * lives.
 */
#pragma once
// A fresh folder below the system's temporary folder, removed with its
// content when the test ends.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

class TempFolder {
 public:
  TempFolder() {
    std::string templ = (std::filesystem::temp_directory_path() / "korvanta-test-XXXXXX").string();
    // mkdtemp replaces the X characters in this buffer, so templ afterwards holds the real name.
    if (mkdtemp(templ.data()) == nullptr) throw std::runtime_error("mkdtemp");
    m_path = templ;
  }
  ~TempFolder() {
    // Errors go into ec, since a destructor must not throw; permissions come first in case a test
    // withdrew them.
    std::error_code ec;
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(m_path, ec);
  }
  // A copy would delete the same folder.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return m_path; }
  std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

 private:
  std::filesystem::path m_path;
};

inline std::string ReadBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}
