/*
 * Gives file tests a folder of their own and short calls to read, write and locate files. The
 * folder exists as long as its object, so paths built from it must not be used afterwards.
 */
#pragma once
// A scratch folder removed after the test, and whole-file helpers.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class Testordner {
 public:
  Testordner() {
    std::string muster = (std::filesystem::temp_directory_path() / "robotopsXXXXXX").string();
    // mkdtemp writes the final name into the pattern, which therefore has to be modifiable.
    pfad_ = mkdtemp(muster.data());
  }
  ~Testordner() {
    // Collects errors, so the destructor does not throw.
    std::error_code ec;
    std::filesystem::remove_all(pfad_, ec);
  }
  std::string operator/(const std::string& name) const { return pfad_ + "/" + name; }
  const std::string& Pfad() const { return pfad_; }

 private:
  std::string pfad_;
};

inline std::string Dateiinhalt(const std::string& pfad) {
  std::ifstream f(pfad, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

inline void SchreibeInhalt(const std::string& pfad, const std::string& inhalt) {
  std::ofstream f(pfad, std::ios::binary | std::ios::trunc);
  f << inhalt;
}

inline std::string Fixture(const std::string& name) { return std::string(KORVANTA_FIXTURES) + "/robotlang/" + name; }
