#pragma once
// A program folder of its own for every test: the global model reset, the
// interface types filled, messages recorded, and the fixture project
// "Anlage" copied into <program folder>/Projects on request.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "model/Globals.h"
#include "model/Meldung.h"
#include "platform/ini/Profile.h"
#include "platform/services/Services.h"
#include "platform/services/TestServices.h"
#include "project/Anbindung.h"
#include "project/Projektdatei.h"

namespace fs = std::filesystem;

inline std::string LiesBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void SchreibeBytes(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
  out.close();
  ForgetProfile(p);
}

class ProjektTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobals();
    std::string vorlage = (fs::temp_directory_path() / "korvanta-projekt-XXXXXX").string();
    ASSERT_NE(mkdtemp(vorlage.data()), nullptr);
    programm_ = vorlage;
    Anwendungsdaten.Programmordner = programm_.string();
    Anwendungsdaten.Interfacetypanzahl = FuelleInterfacetabelle(Anwendungsdaten.Interfacetabelle);
  }
  void TearDown() override {
    FlushAllProfiles();
    std::error_code ec;
    fs::remove_all(programm_, ec);
    ResetGlobals();
  }

  static fs::path Fixtures() { return fs::path(KORVANTA_FIXTURES) / "project"; }
  fs::path Projekte() const { return programm_ / "Projects"; }

  // Copies a fixture project folder into Projects and makes it the one to load.
  void BereiteProjektVor(const std::string& fixture = "Anlage", const std::string& name = "Anlage") {
    fs::create_directories(Projekte());
    fs::copy(Fixtures() / fixture, Projekte(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    WaehleProjekt(name);
  }
  void WaehleProjekt(const std::string& name) {
    Anwendungsdaten.Projektname = name;
    Anwendungsdaten.Projektordner = Projekte().string() + "/";
  }
  fs::path Datei(const std::string& name) const { return Projekte() / name; }

  // Every box shown since SetUp.
  const std::vector<RecordingMessageBoxes::Call>& Meldungen() const { return boxen_.Calls(); }

  fs::path programm_;
  RecordingMessageBoxes boxen_;
  ScopedService<IMessageBoxService> boxenAktiv_{&boxen_};
};
