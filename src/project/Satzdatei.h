#pragma once
// A station or component file read whole for its many record lines: the
// disk is asked once and the keys are indexed where they stand, so a load of
// thousands of lines copies none of them. Reads as LeseProfil, LeseSatz and
// LeseAnzahl read the same file (pending writes included).

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/ini/ProfileReader.h"
#include "project/Profilzugriff.h"

namespace projekt {

class Satzdatei {
 public:
  Satzdatei() = default;
  explicit Satzdatei(const std::string& datei) { Lies(datei); }
  // Takes the next file; one Satzdatei for file after file keeps its storage.
  void Lies(const std::string& datei);

  // As LeseProfil: the value cut to puffer - 1 bytes, or the default.
  std::string Wert(std::string_view sektion, std::string_view schluessel, std::string_view vorgabe,
                   std::size_t puffer = ProfilPuffer) const;
  // As LeseSatz: the record line, or "Unknown" when it is missing; a view
  // into the file's text, valid while the Satzdatei lives.
  std::string_view Satz(std::string_view sektion, std::string_view schluessel) const;
  // As LeseAnzahl.
  bool Anzahl(std::string_view sektion, long long& anzahl) const;

 private:
  ini::ProfileReader leser_;
};

}  // namespace projekt
