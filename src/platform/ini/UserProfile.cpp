/*
 * Settings are kept as text in one INI file, whose path is built anew for each access from the key
 * and the folder. Both live in globals behind one mutex, so a changed key or folder counts from
 * the next access on. Reads hand the path to the private-profile functions. Writes pass through
 * WriteProfileString, which creates the folder first; integers and binary data are turned into
 * text before they get there.
 */
#include "platform/ini/UserProfile.h"

#include <cstdlib>
#include <mutex>

#include "platform/ini/Profile.h"
#include "platform/text/CNumbers.h"

namespace fs = std::filesystem;

namespace {

std::mutex g_mutex;
std::string g_key = "Pelmarok";
fs::path g_override;

// Creates the folder before a write; the profile functions never create folders.
bool EnsureFolder() {
  std::error_code ec;
  fs::create_directories(UserProfile::Folder(), ec);
  return !ec;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

void UserProfile::SetKey(const std::string& key) {
  std::lock_guard lock(g_mutex);
  g_key = key;
}

std::string UserProfile::Key() {
  std::lock_guard lock(g_mutex);
  return g_key;
}

void UserProfile::SetFolderOverride(const fs::path& folder) {
  std::lock_guard lock(g_mutex);
  g_override = folder;
}

fs::path UserProfile::Folder() {
  {
    // The lock ends with this block. The mutex is not recursive, so neither Folder nor Key may be
    // called while it is held.
    std::lock_guard lock(g_mutex);
    if (!g_override.empty()) return g_override;
  }
  fs::path config;
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg != nullptr && fs::path(xdg).is_absolute()) {
    config = xdg;
  } else {
    // With HOME unset or empty the result is relative: "./.config/Korvanta" under the working
    // directory.
    const char* home = std::getenv("HOME");
    config = fs::path(home != nullptr && *home != '\0' ? home : ".") / ".config";
  }
  return config / "Korvanta";
}

fs::path UserProfile::FilePath() { return Folder() / (Key() + ".ini"); }

std::string UserProfile::GetProfileString(const char* section, const char* entry, const char* defaultValue) {
  return ::GetPrivateProfileString(section, entry, defaultValue, SIZE_MAX, FilePath());
}

int UserProfile::GetProfileInt(const char* section, const char* entry, int defaultValue) {
  return ::GetPrivateProfileInt(section, entry, defaultValue, FilePath());
}

bool UserProfile::GetProfileBinary(const char* section, const char* entry, std::vector<unsigned char>& data) {
  // An absent entry and an empty one would both read as "", so presence is asked first: absent
  // gives false, empty gives true with no bytes.
  if (!ProfileHasKey(section, entry, FilePath())) return false;
  const std::string hex = GetProfileString(section, entry, "");
  if (hex.size() % 2 != 0) return false;
  // Decoded into a local vector, so data keeps its old content when a later digit is bad. "1F"
  // gives 1 * 16 + 15 = 31.
  std::vector<unsigned char> out;
  out.reserve(hex.size() / 2);
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int hi = HexDigit(hex[i]);
    const int lo = HexDigit(hex[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out.push_back(static_cast<unsigned char>(hi * 16 + lo));
  }
  data = std::move(out);
  return true;
}

bool UserProfile::WriteProfileString(const char* section, const char* entry, const char* value) {
  if (!EnsureFolder()) return false;
  return ::WritePrivateProfileString(section, entry, value, FilePath());
}

bool UserProfile::WriteProfileInt(const char* section, const char* entry, int value) {
  return WriteProfileString(section, entry, text::FormatInt(value).c_str());
}

bool UserProfile::WriteProfileBinary(const char* section, const char* entry, const std::vector<unsigned char>& data) {
  static const char digits[] = "0123456789ABCDEF";
  std::string hex;
  hex.reserve(data.size() * 2);
  for (unsigned char b : data) {
    hex.push_back(digits[b >> 4]);
    hex.push_back(digits[b & 15]);
  }
  return WriteProfileString(section, entry, hex.c_str());
}
