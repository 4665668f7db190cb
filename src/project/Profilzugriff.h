#pragma once
// The profile calls the project files are read and written with, in one
// place. Values are Windows-1252 bytes; file names are local UTF-8 paths.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class ProfileBatch;
namespace ini {
class ProfileWriter;
}

namespace projekt {

// Buffer size of ordinary keys (at most 255 characters arrive).
inline constexpr std::size_t ProfilPuffer = 256;
// Record lines are read without the 511-character cut of the old readers,
// so that long member lists survive.
inline constexpr std::size_t SatzPuffer = 1u << 20;

std::string LeseProfil(const std::string& datei, std::string_view sektion, std::string_view schluessel,
                       std::string_view vorgabe, std::size_t puffer = ProfilPuffer);

// Writes the keys of one file in memory and puts the file on disk once, at
// Abschliessen(). A file that is written anew is first removed, so that it
// holds exactly the keys written; with no key written no file is made. The
// writers give it a temporary name and rename it into place themselves.
class Profilschreiber {
 public:
  explicit Profilschreiber(const std::string& datei);
  ~Profilschreiber();
  Profilschreiber(const Profilschreiber&) = delete;
  Profilschreiber& operator=(const Profilschreiber&) = delete;

  void Schreibe(std::string_view sektion, std::string_view schluessel, std::string_view wert);
  // False when any write or the file itself failed.
  bool Abschliessen();

 private:
  std::string datei_;
  std::unique_ptr<ini::ProfileWriter> inhalt_;
  bool offen_ = true;
  bool ok_ = true;
};

// Changes some keys of an existing file and puts it back whole: the file is
// copied to a temporary name, changed there and renamed into place at
// Abschliessen(), so the file on disk is the old one or the new one. A file
// that does not exist starts empty.
class Profilaenderung {
 public:
  explicit Profilaenderung(const std::string& datei);
  ~Profilaenderung();
  Profilaenderung(const Profilaenderung&) = delete;
  Profilaenderung& operator=(const Profilaenderung&) = delete;

  std::string Lese(std::string_view sektion, std::string_view schluessel, std::string_view vorgabe);
  void Schreibe(std::string_view sektion, std::string_view schluessel, std::string_view wert);
  void LoescheSektion(std::string_view sektion);
  void LoescheSchluessel(std::string_view sektion, std::string_view schluessel);
  // Every key and value of a section, in file order.
  std::vector<std::pair<std::string, std::string>> Sektion(std::string_view sektion);
  // False when a write, the commit or the rename failed; the old file stays then.
  bool Abschliessen();

 private:
  std::string datei_;
  std::string tmp_;
  std::unique_ptr<ProfileBatch> stapel_;
  bool ok_ = true;
};

// Forgets a cached copy of the file (after it was renamed, replaced or deleted).
void VergissProfil(const std::string& datei);

}  // namespace projekt
