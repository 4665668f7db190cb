#pragma once
// The user's own settings under the profile key (recent files, the docking
// bars' sizes), which on Windows live in the registry. Here they are one INI
// file per key: <config>/Korvanta/<key>.ini, where <config> is
// $XDG_CONFIG_HOME when it is an absolute path, else ~/.config. Tests point
// the folder elsewhere with SetFolderOverride.
//
// Unlike the program's established files this file is ours alone, so its
// texts are UTF-8 in and out. Writes go through Profile.h (straight to the
// disk; open a ProfileBatch on FilePath() to write many at once). The
// folder is created on the first write.

#include <filesystem>
#include <string>
#include <vector>

class UserProfile {
 public:
  // The profile key, "Pelmarok" unless set otherwise.
  static void SetKey(const std::string& key);
  static std::string Key();

  // Empty path: back to the XDG folder.
  static void SetFolderOverride(const std::filesystem::path& folder);
  static std::filesystem::path Folder();
  static std::filesystem::path FilePath();

  static std::string GetProfileString(const char* section, const char* entry, const char* defaultValue = "");
  static int GetProfileInt(const char* section, const char* entry, int defaultValue);
  // Binary values as hex text; false when absent or not valid hex.
  static bool GetProfileBinary(const char* section, const char* entry, std::vector<unsigned char>& data);

  // value == nullptr removes the entry, entry == nullptr the section.
  static bool WriteProfileString(const char* section, const char* entry, const char* value);
  static bool WriteProfileInt(const char* section, const char* entry, int value);
  static bool WriteProfileBinary(const char* section, const char* entry, const std::vector<unsigned char>& data);
};
