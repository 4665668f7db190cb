/*
 * Keeps a file's bytes unchanged in one string, loading and saving it whole. SaveModified is the
 * check to run before changes could be lost.
 */
#include "platform/ui/StationDoc.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/services/Services.h"
#include "platform/ui/WinApp.h"

bool StationDoc::OnOpenDocument(const std::string& path) {
  std::error_code ec;
  // Folders are turned away too, and ec keeps a bad path from throwing. A refused path leaves
  // Inhalt untouched.
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  Inhalt = text.str();
  SetModifiedFlag(false);
  return true;
}

bool StationDoc::OnSaveDocument(const std::string& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out << Inhalt;
  SetModifiedFlag(false);
  return static_cast<bool>(out);
}

bool StationDoc::SaveModified() {
  if (!IsModified() || Verwerfen != 0) return true;
  const int antwort = AfxMessageBox("Änderungen in " + GetTitle() + " speichern ?", MB::YesNoCancel);
  if (antwort == ID::Cancel) return false;
  // The save's result decides here, so a file that can't be opened for writing counts as a
  // refusal, like Cancel.
  if (antwort == ID::Yes) return OnSaveDocument(GetPathName());
  return true;
}
