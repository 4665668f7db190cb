#pragma once
// INI profile functions with the semantics of the Windows ones the program's
// files were written with:
//  - section and key names compare case-insensitively (Windows-1252 folding)
//    after trimming blanks; the first matching section and key win;
//  - values are trimmed and one pair of surrounding quotes ("..." or '...')
//    is removed; an absent key gives the default (its trailing blanks cut);
//  - results are cut to buffer size - 1 characters;
//  - a write updates the key's line in place, keeps every other line, its
//    order and its comments; a new key goes to the end of its section
//    (before the section's trailing blank lines), a new section to the end
//    of the file; lines are written with CRLF, read with LF or CRLF;
//  - texts are the file's bytes (Windows-1252 in the program's files),
//    passed through unchanged. Code that holds UTF-8 uses the *Utf8 helpers.
//
// Caching and the disk: every path has one cached file object (sections and
// keys indexed), reloaded when the file on disk changes. Outside a
// ProfileBatch each write goes to the disk before the function returns, as
// on Windows. Code that writes many keys (saving a project or a station)
// opens a ProfileBatch on the file: inside it writes stay in memory and the
// file is written once, by Commit() or when the batch ends, so thousands of
// writes cost linear time. Reads always see the batch's pending writes.
// Files are replaced atomically (temporary file, then rename), so a reader in
// another process sees the old or the new file, never half of one.
// All functions are thread-safe.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// --- Reading ---------------------------------------------------------------

// Windows form: copies at most size - 1 bytes and a terminating zero into
// buffer and returns the number of bytes copied (without the zero).
// section == nullptr lists the section names, key == nullptr the keys of the
// section, each zero-terminated with one more zero at the end (cut to fit,
// returning size - 2 then). defaultValue == nullptr means "".
std::uint32_t GetPrivateProfileString(const char* section, const char* key, const char* defaultValue, char* buffer,
                                      std::uint32_t size, const std::filesystem::path& file);

// The same value as a string of at most size - 1 bytes (size 0 gives "").
// A null section or key gives the default.
std::string GetPrivateProfileString(const char* section, const char* key, const char* defaultValue, std::size_t size,
                                    const std::filesystem::path& file);

// The same for names and default as they stand (each up to a NUL, as a C
// string would give it), without copying them into C strings.
std::string ReadProfileValue(std::string_view section, std::string_view key, std::string_view defaultValue,
                             std::size_t size, const std::filesystem::path& file);

// Absent key or empty value: the default; otherwise the value's leading
// decimal integer (leading blanks and a sign allowed), 0 when there is none.
int GetPrivateProfileInt(const char* section, const char* key, int defaultValue, const std::filesystem::path& file);

std::vector<std::string> GetPrivateProfileSectionNames(const std::filesystem::path& file);
std::vector<std::string> GetPrivateProfileKeys(const char* section, const std::filesystem::path& file);
// Key and value of every key line of the section, in file order.
std::vector<std::pair<std::string, std::string>> GetPrivateProfileSection(const char* section,
                                                                          const std::filesystem::path& file);
bool ProfileHasSection(const char* section, const std::filesystem::path& file);
bool ProfileHasKey(const char* section, const char* key, const std::filesystem::path& file);

// --- Writing ---------------------------------------------------------------

// key == nullptr removes the whole section, value == nullptr removes the key;
// all three null flushes the file (as FlushProfile). The file is created when
// absent; its folder is not. Line breaks in a key or value would break the
// file's structure and are written as blanks. False when the file cannot be
// written (outside a batch) or section is null.
bool WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const std::filesystem::path& file);
// Writes one key as WritePrivateProfileString does with section, key and
// value non-null (each up to a NUL, as a C string would give it).
bool WriteProfileValue(std::string_view section, std::string_view key, std::string_view value,
                       const std::filesystem::path& file);
bool WritePrivateProfileInt(const char* section, const char* key, int value, const std::filesystem::path& file);
bool DeleteProfileKey(const char* section, const char* key, const std::filesystem::path& file);
bool DeleteProfileSection(const char* section, const std::filesystem::path& file);

// --- UTF-8 callers ---------------------------------------------------------

// Names, default and result in UTF-8, converted from and to the file's
// Windows-1252 bytes; the size limit counts the file's bytes.
std::string GetProfileStringUtf8(const char* section, const char* key, const char* defaultValue,
                                 const std::filesystem::path& file, std::size_t size = SIZE_MAX);
bool WriteProfileStringUtf8(const char* section, const char* key, const char* value, const std::filesystem::path& file);

// --- Cache and disk --------------------------------------------------------

// Holds the writes to one file in memory until Commit() or the end of the
// outermost batch on that file. Batches on one file nest. The disk is looked
// at when the batch begins; while it lasts, reads take the file as it was
// then (a loop reading thousands of keys checks the file once, not per key).
class ProfileBatch {
 public:
  explicit ProfileBatch(const std::filesystem::path& file);
  ~ProfileBatch();
  ProfileBatch(const ProfileBatch&) = delete;
  ProfileBatch& operator=(const ProfileBatch&) = delete;

  // Writes the pending changes now; false when the file cannot be written.
  // After a failure the pending changes are dropped and the file reads as
  // the disk holds it. Check this: the destructor cannot report.
  bool Commit();

 private:
  std::string m_key;
};

// Writes pending changes of one file / of every file; false on a failure.
bool FlushProfile(const std::filesystem::path& file);
bool FlushAllProfiles();
// The file's bytes as the functions above read them, pending writes of a
// batch included, for a reader that takes a whole file apart at once (see
// ini::ProfileReader). False, with no bytes, when the file is absent or
// cannot be read: every key then reads as absent.
bool ReadProfileBytes(const std::filesystem::path& file, std::string& bytes);
// Drops the cached copy (pending writes included) so the next call reads the
// disk; for code that replaces or deletes INI files behind this layer's back
// while a batch is open. Outside batches changes on disk are noticed anyway.
void ForgetProfile(const std::filesystem::path& file);
