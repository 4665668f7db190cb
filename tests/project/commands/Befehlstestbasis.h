/*
 * SetUp gives each test a fresh temporary program folder, points the global application data at it
 * and swaps in the recording services; TearDown puts the previous services back and deletes the
 * folder. A test queues its answers in the deques of Testoberflaeche before it calls a command,
 * and each dialog the command opens takes the front entry. An empty queue acts as a cancelled
 * dialog. Afterwards the test reads what happened from the recorded calls, the globals and the
 * files on disk.
 */
#pragma once
// A projects folder of its own for every command test, the message boxes and
// file choosers recorded and answered from a script, and a window side of the
// commands that records what it was asked and answers the dialogs from a
// script.

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "model/Globals.h"
#include "platform/ini/Profile.h"
#include "platform/services/TestServices.h"
#include "project/Anbindung.h"
#include "project/Dateiauswahl.h"
#include "project/Projektdatei.h"

namespace fs = std::filesystem;

struct Testoberflaeche : projekt::Projektoberflaeche {
  // An entry of nullopt is a cancel in the middle of a script; an empty queue gives the same
  // result.
  std::deque<std::optional<std::string>> namen;
  // Station dialogs: what the user sets, false for cancel.
  std::deque<std::function<bool(int)>> parameter;
  std::deque<std::function<void(projekt::Dateiauswahl&)>> auswahlen;
  std::vector<std::string> protokoll;
  std::string titel;
  std::vector<std::string> auswahlTitel;

  std::optional<std::string> FrageProjektname() override {
    protokoll.push_back("Name");
    if (namen.empty()) return std::nullopt;
    auto n = namen.front();
    namen.pop_front();
    return n;
  }
  // The caption is recorded before the queue is looked at, so a dialog without a script still
  // leaves its title. The model is then handed back untouched.
  void WaehleProjektdatei(projekt::Dateiauswahl& a) override {
    auswahlTitel.push_back(a.Caption());
    if (auswahlen.empty()) return;
    // Copied and popped before it runs, so a callback that leads to another dialog finds the next
    // entry and not itself.
    auto f = auswahlen.front();
    auswahlen.pop_front();
    f(a);
  }
  bool ParametriereStation(int s) override {
    if (parameter.empty()) return false;
    auto f = parameter.front();
    parameter.pop_front();
    return f(s);
  }
  bool NeuesSPSDokument(int s, const std::string& datei) override {
    protokoll.push_back("NeuesSPS " + std::to_string(s));
    // The stream is a temporary and closes at the end of the statement, so the command finds the
    // complete file on return. A station named "S1: X" gives the bytes "SPS S1: X".
    std::ofstream(datei, std::ios::binary) << "SPS " << Stationstabelle[s].Stationname;
    return true;
  }
  void SchliesseSPSEditor(int s, bool frage) override {
    // The suffix tells a close with a question from one without: station 0 gives "SchliesseSPS 0
    // frage" or "SchliesseSPS 0".
    protokoll.push_back("SchliesseSPS " + std::to_string(s) + (frage ? " frage" : ""));
  }
  void SchliesseSimulation(int s) override { protokoll.push_back("SchliesseSim " + std::to_string(s)); }
  void OeffneSimulation(int s, bool m) override {
    protokoll.push_back("OeffneSim " + std::to_string(s) + (m ? " min" : ""));
  }
  void OeffneSPSEditor(int s, bool m) override {
    protokoll.push_back("OeffneSPS " + std::to_string(s) + (m ? " min" : ""));
  }
  // A hidden bar is stored as empty text, so it looks the same as a visible bar without text.
  void Interfacebalken(int s, const std::string& t, bool sichtbar) override { balken[s] = sichtbar ? t : ""; }
  void SetzeTitel(const std::string& t) override { titel = t; }
  std::string balken[MaxStationen];
};

// A file that cannot be opened gives an empty string, just like an empty file; use fs::exists to
// tell them apart.
inline std::string LiesBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every file below a folder with its bytes, by relative path.
inline std::map<std::string, std::string> Dateibestand(const fs::path& ordner) {
  std::map<std::string, std::string> b;
  std::error_code ec;
  // Errors end the walk instead of throwing, so a missing folder gives an empty map. Folders are
  // entered with a trailing "/" and no bytes, which makes an empty folder count in comparisons
  // too.
  for (fs::recursive_directory_iterator it(ordner, ec), e; !ec && it != e; it.increment(ec))
    if (it->is_regular_file())
      b[it->path().lexically_relative(ordner).string()] = LiesBytes(it->path());
    else if (it->is_directory())
      b[it->path().lexically_relative(ordner).string() + "/"] = "";
  return b;
}

// For comparisons where a save may rewrite contents but must not add or remove files.
inline std::set<std::string> Namen(const fs::path& ordner) {
  std::set<std::string> n;
  for (const auto& [pfad, inhalt] : Dateibestand(ordner)) n.insert(pfad);
  return n;
}

class Befehlstest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to come first, because the fields of Anwendungsdaten set below would be lost in a later
    // reset.
    ResetGlobals();
    projekt::ProjektLinks = projekt::Linkeinstellungen();
    projekt::Anbindung() = projekt::Anbindungen();
    projekt::Anbindung().Oberflaeche = &ui_;
    std::string vorlage = (fs::temp_directory_path() / "korvanta-befehle-XXXXXX").string();
    // mkdtemp overwrites the six X in place, which is why it gets the string's own writable
    // buffer.
    ASSERT_NE(mkdtemp(vorlage.data()), nullptr);
    programm_ = vorlage;
    fs::create_directories(Projekte());
    Anwendungsdaten.Programmordner = programm_.string();
    Anwendungsdaten.Projektordner = Projekte().string() + "/";
    Anwendungsdaten.Projektname = "Unknown";
    Anwendungsdaten.Interfacetypanzahl = FuelleInterfacetabelle(Anwendungsdaten.Interfacetabelle);
    boxenVorher_ = services::SetMessageBoxes(&boxen_);
    waehlerVorher_ = services::SetFileChooser(&waehler_);
  }
  void TearDown() override {
    // Checked here so that a mismatch noted by the recorder fails the test even when its body does
    // not look.
    EXPECT_TRUE(boxen_.Mismatches().empty());
    services::SetMessageBoxes(boxenVorher_);
    services::SetFileChooser(waehlerVorher_);
    projekt::Anbindung() = projekt::Anbindungen();
    // Flushed before the folder is removed, so whatever is still written lands in the folder that
    // is about to go.
    FlushAllProfiles();
    std::error_code ec;
    fs::remove_all(programm_, ec);
    ResetGlobals();
  }

  fs::path Projekte() const { return programm_ / "Projects"; }
  // An empty name gives the projects folder itself with a trailing slash.
  std::string Pfad(const std::string& name) const { return (Projekte() / name).string(); }
  std::vector<std::string> Texte() const {
    std::vector<std::string> t;
    for (const auto& c : boxen_.Calls()) t.push_back(c.text);
    return t;
  }

  fs::path programm_;
  Testoberflaeche ui_;
  RecordingMessageBoxes boxen_;
  RecordingFileChooser waehler_;
  IMessageBoxService* boxenVorher_ = nullptr;
  IFileChooser* waehlerVorher_ = nullptr;
};
