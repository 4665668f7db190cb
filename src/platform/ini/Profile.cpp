/*
 * Serves INI profile files from a process-wide cache, so that a run of reads parses the file once.
 * A path becomes a cache key in KeyOf, Access finds or reloads the entry by comparing disk stamps,
 * and the parsed data answers the lookup. A change goes into the same data and then through
 * Changed, which writes the whole file at once or leaves it pending while a ProfileBatch is open.
 * One mutex guards the entries, and public functions that call other public functions do so before
 * taking it, because it is not recursive.
 */
#include "platform/ini/Profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>

#include "platform/ini/ProfileFile.h"
#include "platform/text/CNumbers.h"
#include "platform/text/Windows1252.h"

namespace {

namespace fs = std::filesystem;

// What the file on disk looked like when it was last read or written.
struct Stamp {
  // Stays false for a missing path and for anything that is not a regular file; the other fields
  // then stay zero, so two such stamps compare equal.
  bool exists = false;
  dev_t dev = 0;
  // Replacing a file by rename gives the path another inode, so the change shows even when size
  // and time happen to match.
  ino_t ino = 0;
  off_t size = 0;
  long long mtimeNs = 0;

  bool operator==(const Stamp&) const = default;
};

Stamp StampOf(const std::string& path) {
  Stamp s;
  struct stat st;
  if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    s.exists = true;
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    s.size = st.st_size;
    // Seconds and nanoseconds are joined into one number: 2 s and 5 ns give 2000000005.
    s.mtimeNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  }
  return s;
}

struct CachedFile {
  ini::ProfileFile data;
  bool loaded = false;
  bool unreadable = false;  // exists but could not be read: never overwrite it
  // The data holds changes that are not on disk yet. While this is set, Access does not look at
  // the disk, so the next flush overwrites whatever another program wrote meanwhile.
  bool dirty = false;
  // Number of open ProfileBatch objects on this file; they may nest.
  int batchDepth = 0;
  Stamp stamp;
};

// Guards the map, the entries in it and the remembered entry inside Access.
std::mutex g_mutex;
std::unordered_map<std::string, std::unique_ptr<CachedFile>> g_files;

// The cache key of a path: absolute and normal. Loops read one file key
// after key, so the last absolute path is remembered. The result stays valid
// until the next call on this thread.
const std::string& KeyOf(const fs::path& file) {
  // Being per thread, these strings let KeyOf run with or without g_mutex held.
  thread_local std::string lastIn;
  thread_local std::string lastKey;
  thread_local std::string relative;
  // A relative path is worked out anew on each call, because its meaning changes with the working
  // directory.
  if (file.is_absolute() && file.native() == lastIn) return lastKey;
  std::error_code ec;
  fs::path abs = fs::absolute(file, ec);
  if (ec) abs = file;
  std::string key = abs.lexically_normal().string();
  if (!file.is_absolute()) {
    // Kept apart from lastKey, so a relative path in between does not spoil the remembered
    // absolute pair.
    relative = std::move(key);
    return relative;
  }
  lastIn = file.native();
  lastKey = std::move(key);
  return lastKey;
}

// Straight into the buffer, sized by the file; a file that grows meanwhile
// is read to its end.
bool ReadWholeFile(const std::string& path, std::string& out) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  std::size_t size = ::fstat(fd, &st) == 0 && st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
  // The spare byte leaves room for the read that reports the end. For a file of 100 bytes the
  // buffer has 101: the first read can fill 100, the next returns 0, and nothing had to grow.
  out.resize(size + 1);
  std::size_t done = 0;
  for (;;) {
    if (done == out.size()) out.resize(out.size() * 2 + 4096);
    const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      out.resize(done);
      // Zero means the end was reached; a negative result is a read error, and out then holds just
      // the part read so far.
      return n == 0;
    }
    done += static_cast<std::size_t>(n);
  }
}

// A write may take fewer bytes than asked, so the loop goes on from where the last one stopped.
bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Writes to a temporary file next to the target and renames it over, so a
// reader never sees a half-written file.
bool ReplaceFile(const std::string& link, const std::string& bytes) {
  // A linked file is written where the link points; the link stays.
  std::string path = link;
  struct stat lst;
  if (::lstat(link.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
    // A link whose target does not exist cannot be resolved, and the write fails without touching
    // the link.
    char* real = ::realpath(link.c_str(), nullptr);
    if (real == nullptr) return false;
    path = real;
    std::free(real);
  }
  // The temporary file must lie in the target's directory because rename does not work across file
  // systems. The process id keeps two programs apart; threads of one program are kept apart by
  // g_mutex, which the callers hold.
  const std::string tmp = path + ".~" + std::to_string(::getpid());
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes);
  // Some file systems report a failed write only on close, so its result counts before the old
  // file is replaced.
  if (::close(fd) != 0) ok = false;
  if (ok) {
    struct stat st;
    // The new file takes over the permissions of the one it replaces; without an old file, the
    // mode from open and the umask stands.
    if (::stat(path.c_str(), &st) == 0) ::chmod(tmp.c_str(), st.st_mode & 07777);
    ok = ::rename(tmp.c_str(), path.c_str()) == 0;
  }
  if (!ok) ::unlink(tmp.c_str());
  return ok;
}

// The cached file for a path, reloaded when the disk changed under it and no
// write is pending. Inside a batch the disk is looked at once, when the batch
// begins, not again for every key. Call with g_mutex held.
CachedFile& Access(const std::string& key) {
  // Entries are never removed, so the last one found stays where it is.
  static const std::string* lastKey = nullptr;
  static CachedFile* last = nullptr;
  if (lastKey == nullptr || *lastKey != key) {
    const auto it = g_files.try_emplace(key).first;
    if (!it->second) it->second = std::make_unique<CachedFile>();
    lastKey = &it->first;
    last = it->second.get();
  }
  CachedFile& f = *last;
  // A dirty entry must not be reloaded, or its pending changes would be lost.
  if (f.dirty || (f.batchDepth > 0 && f.loaded)) return f;
  // The stamp is taken before reading. If the file changes during the read, the stored stamp is
  // the older one and the next check outside a batch can notice the difference.
  const Stamp now = StampOf(key);
  if (f.loaded && now == f.stamp) return f;
  std::string bytes;
  f.unreadable = now.exists && !ReadWholeFile(key, bytes);
  // A missing or unreadable file is parsed as empty text, so lookups find nothing. The unreadable
  // flag tells the writers that this emptiness is not the real content.
  f.data.Parse(f.unreadable ? std::string() : bytes);
  f.stamp = now;
  f.loaded = true;
  return f;
}

// Call with g_mutex held. True also when there was nothing to write.
bool Flush(const std::string& key, CachedFile& f) {
  if (!f.dirty) return true;
  const bool ok = ReplaceFile(key, f.data.Serialize());
  // Cleared on failure too: the pending changes are then given up, and the next access starts
  // again from the disk.
  f.dirty = false;
  if (ok) {
    // Without the new stamp, the program's own write would look like a foreign change and be
    // parsed again.
    f.stamp = StampOf(key);
  } else {
    f.loaded = false;  // read the disk again next time
  }
  return ok;
}

// After a change: write through unless a batch holds the writes.
bool Changed(const std::string& key, CachedFile& f) {
  f.dirty = true;
  // Inside a batch, true means accepted, not written; a failed write shows up later, in the result
  // of Commit or a flush.
  return f.batchDepth > 0 ? true : Flush(key, f);
}

std::string DefaultOf(std::string_view d) { return std::string(ini::ProfileDefaultOf(d)); }
std::string DefaultOf(const char* defaultValue) {
  return DefaultOf(std::string_view(defaultValue ? defaultValue : ""));
}

// Zero-separated list with a double zero, cut to fit as Windows does.
std::uint32_t CopyList(const std::vector<std::string>& items, char* buffer, std::uint32_t size) {
  // Two zeros are the least a list needs, so a smaller buffer gets an empty string at most.
  if (size < 2) {
    if (size == 1) buffer[0] = '\0';
    return 0;
  }
  std::uint32_t pos = 0;
  for (const std::string& item : items) {
    // With size 8 and the items abc and defg, abc and its zero fill 0 to 3. Then 5 > 8 - 1 - 4, so
    // two bytes of defg go to 4 and 5, zeros to 6 and 7, and the result is 6.
    if (item.size() + 1 > size - 1 - pos) {  // one byte stays for the final zero
      const std::uint32_t end = size - 2;
      std::uint32_t n = 0;
      // When pos is already past end, the subtraction would wrap around, so n stays 0.
      if (end > pos) n = static_cast<std::uint32_t>(std::min<std::size_t>(item.size(), end - pos));
      std::memcpy(buffer + pos, item.data(), n);
      buffer[pos + n] = '\0';
      buffer[size - 2] = '\0';
      buffer[size - 1] = '\0';
      return size - 2;
    }
    std::memcpy(buffer + pos, item.data(), item.size());
    pos += static_cast<std::uint32_t>(item.size());
    buffer[pos++] = '\0';
  }
  buffer[pos] = '\0';
  // An empty list still gets its double zero, though the returned length is 0.
  if (items.empty() && pos + 1 < size) buffer[pos + 1] = '\0';
  return pos;
}

std::string Lookup(std::string_view section, std::string_view key, std::string_view defaultValue,
                   const fs::path& file) {
  // The names as a C string would give them: up to a NUL.
  section = section.substr(0, section.find('\0'));
  key = key.substr(0, key.find('\0'));
  std::string value;
  {
    std::lock_guard lock(g_mutex);
    // A key that is found returns its value even if that is empty; the default is for keys that
    // are not found.
    if (Access(KeyOf(file)).data.Find(section, key, value)) return value;
  }
  return DefaultOf(defaultValue);
}

std::string Lookup(const char* section, const char* key, const char* defaultValue, const fs::path& file) {
  if (section == nullptr || key == nullptr) return DefaultOf(defaultValue);
  return Lookup(std::string_view(section), std::string_view(key), std::string_view(defaultValue ? defaultValue : ""),
                file);
}

void CutToFit(std::string& value, std::size_t limit) { value.resize(ini::CutProfileValue(value, limit).size()); }

}  // namespace

std::uint32_t GetPrivateProfileString(const char* section, const char* key, const char* defaultValue, char* buffer,
                                      std::uint32_t size, const fs::path& file) {
  if (buffer == nullptr || size == 0) return 0;
  // A null section asks for the section names, a null key for the keys of the section, both as
  // zero-separated lists.
  if (section == nullptr) return CopyList(GetPrivateProfileSectionNames(file), buffer, size);
  if (key == nullptr) return CopyList(GetPrivateProfileKeys(section, file), buffer, size);
  std::string value = Lookup(section, key, defaultValue, file);
  // One byte is kept for the closing zero, which the returned length does not count.
  CutToFit(value, size - 1);
  const std::size_t n = value.size();
  std::memcpy(buffer, value.data(), n);
  buffer[n] = '\0';
  return static_cast<std::uint32_t>(n);
}

// Here size still counts the closing zero of a buffer, so at most size - 1 bytes come back. Null
// names give the default, not a list.
std::string GetPrivateProfileString(const char* section, const char* key, const char* defaultValue, std::size_t size,
                                    const fs::path& file) {
  if (size == 0) return {};
  std::string value = Lookup(section, key, defaultValue, file);
  CutToFit(value, size - 1);
  return value;
}

std::string ReadProfileValue(std::string_view section, std::string_view key, std::string_view defaultValue,
                             std::size_t size, const fs::path& file) {
  if (size == 0) return {};
  std::string value = Lookup(section, key, defaultValue, file);
  CutToFit(value, size - 1);
  return value;
}

int GetPrivateProfileInt(const char* section, const char* key, int defaultValue, const fs::path& file) {
  if (section == nullptr || key == nullptr) return defaultValue;
  const std::string value = Lookup(section, key, "", file);
  // The empty default makes a missing key and an empty value look alike; both give defaultValue.
  if (value.empty()) return defaultValue;
  return text::StrtolC(value, 10);
}

std::vector<std::string> GetPrivateProfileSectionNames(const fs::path& file) {
  const std::string k = KeyOf(file);
  std::lock_guard lock(g_mutex);
  return Access(k).data.SectionNames();
}

std::vector<std::string> GetPrivateProfileKeys(const char* section, const fs::path& file) {
  if (section == nullptr) return {};
  const std::string k = KeyOf(file);
  std::lock_guard lock(g_mutex);
  return Access(k).data.Keys(section);
}

std::vector<std::pair<std::string, std::string>> GetPrivateProfileSection(const char* section, const fs::path& file) {
  if (section == nullptr) return {};
  const std::string k = KeyOf(file);
  std::lock_guard lock(g_mutex);
  return Access(k).data.Entries(section);
}

bool ProfileHasSection(const char* section, const fs::path& file) {
  if (section == nullptr) return false;
  const std::string k = KeyOf(file);
  std::lock_guard lock(g_mutex);
  return Access(k).data.HasSection(section);
}

bool ProfileHasKey(const char* section, const char* key, const fs::path& file) {
  if (section == nullptr || key == nullptr) return false;
  const std::string k = KeyOf(file);
  std::lock_guard lock(g_mutex);
  // Find needs somewhere to put the value; here just its result matters.
  std::string value;
  return Access(k).data.Find(section, key, value);
}

bool WritePrivateProfileString(const char* section, const char* key, const char* value, const fs::path& file) {
  // All three null is the request to write out pending changes; a null section with anything else
  // is refused.
  if (section == nullptr) return key == nullptr && value == nullptr ? FlushProfile(file) : false;
  // Must come before the lock, since WriteProfileValue takes the same mutex.
  if (key != nullptr && value != nullptr) return WriteProfileValue(section, key, value, file);
  const std::string k = KeyOf(file);
  std::lock_guard lock(g_mutex);
  CachedFile& f = Access(k);
  // Writing now would replace content that could not be read with a nearly empty file.
  if (f.unreadable) return false;
  // A null key deletes the whole section, whatever value is. Deleting something that is not there
  // succeeds without a write.
  if (key == nullptr) return f.data.DeleteSection(section) ? Changed(k, f) : true;
  return f.data.DeleteKey(section, key) ? Changed(k, f) : true;
}

bool WriteProfileValue(std::string_view section, std::string_view key, std::string_view value, const fs::path& file) {
  // Working space for the cleaned names and value; it has to live as long as the views below.
  std::string s, k, v;
  const std::string_view ss = ini::ProfileOneLine(section, s), kk = ini::ProfileOneLine(key, k),
                         vv = ini::ProfileOneLine(value, v);
  std::lock_guard lock(g_mutex);
  // The reference is enough, as KeyOf is not called again on this thread before Changed is done.
  const std::string& pfad = KeyOf(file);
  CachedFile& f = Access(pfad);
  if (f.unreadable) return false;
  f.data.Set(ss, kk, vv);
  return Changed(pfad, f);
}

bool WritePrivateProfileInt(const char* section, const char* key, int value, const fs::path& file) {
  return WritePrivateProfileString(section, key, text::FormatInt(value).c_str(), file);
}

bool DeleteProfileKey(const char* section, const char* key, const fs::path& file) {
  // A null key passed on would delete the whole section.
  if (key == nullptr) return false;
  return WritePrivateProfileString(section, key, nullptr, file);
}

bool DeleteProfileSection(const char* section, const fs::path& file) {
  // A null section passed on would flush the file and report success.
  if (section == nullptr) return false;
  return WritePrivateProfileString(section, nullptr, nullptr, file);
}

std::string GetProfileStringUtf8(const char* section, const char* key, const char* defaultValue, const fs::path& file,
                                 std::size_t size) {
  if (section == nullptr || key == nullptr) return DefaultOf(defaultValue);
  const std::string s = text::Utf8ToCp1252(section);
  const std::string k = text::Utf8ToCp1252(key);
  const std::string d = text::Utf8ToCp1252(defaultValue ? defaultValue : "");
  // The size limit applies to the 1252 bytes, before the conversion. With size 4, three letters ä
  // fit, yet come back as six bytes of UTF-8.
  return text::Cp1252ToUtf8(GetPrivateProfileString(s.c_str(), k.c_str(), d.c_str(), size, file));
}

bool WriteProfileStringUtf8(const char* section, const char* key, const char* value, const fs::path& file) {
  const std::string s = section ? text::Utf8ToCp1252(section) : std::string();
  const std::string k = key ? text::Utf8ToCp1252(key) : std::string();
  const std::string v = value ? text::Utf8ToCp1252(value) : std::string();
  // Null pointers are passed on as null, not as empty strings, because they select deletion or
  // flushing.
  return WritePrivateProfileString(section ? s.c_str() : nullptr, key ? k.c_str() : nullptr,
                                   value ? v.c_str() : nullptr, file);
}

ProfileBatch::ProfileBatch(const fs::path& file) : m_key(KeyOf(file)) {
  std::lock_guard lock(g_mutex);
  // Access loads the file if needed, and the batch then works on that state.
  ++Access(m_key).batchDepth;
}

ProfileBatch::~ProfileBatch() {
  std::lock_guard lock(g_mutex);
  const auto it = g_files.find(m_key);
  if (it == g_files.end()) return;
  CachedFile& f = *it->second;
  // Inner batches leave the writing to the last one to end. The result is lost here, so a caller
  // who must know about a failure uses Commit first.
  if (--f.batchDepth == 0) Flush(m_key, f);
}

bool ProfileBatch::Commit() {
  std::lock_guard lock(g_mutex);
  const auto it = g_files.find(m_key);
  // Writes at once even in nested batches and leaves the depth alone, so later changes are held
  // back again.
  return it == g_files.end() || Flush(m_key, *it->second);
}

bool FlushProfile(const fs::path& file) {
  const std::string k = KeyOf(file);
  std::lock_guard lock(g_mutex);
  // Looks in the map directly instead of through Access: a file not in the cache has nothing
  // pending and need not be loaded.
  const auto it = g_files.find(k);
  return it == g_files.end() || Flush(k, *it->second);
}

bool FlushAllProfiles() {
  std::lock_guard lock(g_mutex);
  bool ok = true;
  for (auto& [k, f] : g_files)
    if (!Flush(k, *f)) ok = false;
  return ok;
}

bool ReadProfileBytes(const fs::path& file, std::string& bytes) {
  bytes.clear();
  std::lock_guard lock(g_mutex);
  const std::string& key = KeyOf(file);
  const auto it = g_files.find(key);
  // Pending changes win over the disk, so the caller sees what a flush would write; otherwise the
  // bytes come unparsed from the file.
  if (it != g_files.end() && it->second->dirty) {
    bytes = it->second->data.Serialize();
    return true;
  }
  if (!StampOf(key).exists) return false;
  if (ReadWholeFile(key, bytes)) return true;
  bytes.clear();
  return false;
}

void ForgetProfile(const fs::path& file) {
  const std::string k = KeyOf(file);
  std::lock_guard lock(g_mutex);
  const auto it = g_files.find(k);
  if (it == g_files.end()) return;
  CachedFile& f = *it->second;
  // Pending changes are dropped unwritten. The entry itself stays, because Access remembers its
  // address and an open batch still counts on its depth.
  f.dirty = false;
  f.loaded = false;
}
