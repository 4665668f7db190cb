#pragma once
// The station's program document "SPS%d.udf" on disk: a compound file whose
// stream "Contents" holds the program as rich text. Loading and saving with
// German messages; a file is only ever replaced by a complete new one.

#include <string>

#include "softplc/StlTextModell.h"

inline constexpr const char* StlInhaltsstrom = "Contents";

struct StlLadebericht {
  bool Geladen = false;
  // Empty when there is nothing to say; a warning when the program was read
  // only as far as it went, the reason when nothing was loaded.
  std::string Meldung;
};

// The model is only changed when the file was read.
StlLadebericht LadeStlDokument(const std::string& pfad, StlTextModell& modell);
// Empty on success, otherwise the message; the previous file then stays.
std::string SpeichereStlDokument(const std::string& pfad, const StlTextModell& modell);

// The station index (0..15) of a program document of the project whose files
// begin with `projektpraefix` (folder and project name), or -1 when the path
// is not "<praefix>SPS<n>.udf" with n from 1 to 16.
int StationDesDokuments(const std::string& pfad, const std::string& projektpraefix);
