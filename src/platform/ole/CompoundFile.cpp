/*
 * Converts between the bytes of a compound file and a flat map from stream path to content, with
 * libgsf doing the format work. Opening checks the size and the root directory entry, then walks
 * the storages recursively into a fresh map that replaces the old one on success. Saving goes the
 * other way: the paths are split into a tree of storages, the tree is written to a memory sink,
 * and the finished bytes go to disk through a temporary file. The file-based calls are thin layers
 * over the byte-based ones.
 */
#include "platform/ole/CompoundFile.h"

#include <fcntl.h>
#include <gsf/gsf.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>

namespace {

// Has to run before the first libgsf call, so both OpenBytes and SaveBytes start with it;
// call_once makes repeated and concurrent calls harmless.
void InitGsf() {
  static std::once_flag once;
  std::call_once(once, [] {
    gsf_init();
    // Damaged files are expected input; their findings are our results,
    // not the library's console output.
    for (const char* domain : {"libgsf:msole", "libgsf"})
      g_log_set_handler(
          domain, static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING),
          [](const gchar*, GLogLevelFlags, const gchar*, gpointer) {}, nullptr);
  });
}

// Deleter for GsfPtr. Each pointer gives back one reference, so an early return releases what was
// opened up to then.
struct Unref {
  void operator()(gpointer p) const {
    if (p != nullptr) g_object_unref(p);
  }
};
template <class T>
using GsfPtr = std::unique_ptr<T, Unref>;

void Forget(GError* error) {
  if (error != nullptr) g_error_free(error);
}

// Reads every stream below `dir` into `out`, names prefixed with `prefix`.
CompoundFile::Result ReadStorage(GsfInfile* dir, const std::string& prefix, std::map<std::string, std::string>& out,
                                 int depth) {
  // Storages nest only a few levels in any sane file; a deeper (or looping)
  // tree is damage.
  if (depth > 32) return CompoundFile::Result::NotCompound;
  const int n = gsf_infile_num_children(dir);
  for (int i = 0; i < n; ++i) {
    const char* name = gsf_infile_name_by_index(dir, i);
    GsfPtr<GsfInput> child(gsf_infile_child_by_index(dir, i));
    if (name == nullptr || !child) return CompoundFile::Result::NotCompound;
    const std::string path = prefix + name;
    // The type alone does not tell a storage from a stream, as libgsf can hand out streams as
    // GsfInfile too. The child count decides: it is negative for something that cannot have
    // children, and 0 for an empty storage, which leaves no trace in the map.
    if (GSF_IS_INFILE(child.get()) && gsf_infile_num_children(GSF_INFILE(child.get())) >= 0) {
      CompoundFile::Result r = ReadStorage(GSF_INFILE(child.get()), path + "/", out, depth + 1);
      if (r != CompoundFile::Result::Ok) return r;
      continue;
    }
    // The size comes from the file's own directory and may be nonsense, so it is checked before
    // memory is allocated for it.
    const gsf_off_t size = gsf_input_size(child.get());
    if (size < 0) return CompoundFile::Result::ReadError;
    if (static_cast<std::size_t>(size) > CompoundFile::MaxStreamBytes) return CompoundFile::Result::TooLarge;
    std::string data(static_cast<std::size_t>(size), '\0');
    if (size > 0 &&
        gsf_input_read(child.get(), static_cast<std::size_t>(size), reinterpret_cast<guint8*>(data.data())) == nullptr)
      return CompoundFile::Result::ReadError;
    // Two entries with the same path end up as one; the later one wins.
    out[path] = std::move(data);
  }
  return CompoundFile::Result::Ok;
}

// The streams as a tree of storages, for writing.
struct Node {
  // The streams point into the m_streams of the CompoundFile being saved, so the contents are not
  // copied. The tree must not outlive that map or a change to it.
  std::map<std::string, Node> storages;
  std::map<std::string, const std::string*> streams;
};

bool WriteStorage(GsfOutfile* dir, const Node& node) {
  for (const auto& [name, data] : node.streams) {
    GsfPtr<GsfOutput> s(gsf_outfile_new_child(dir, name.c_str(), FALSE));
    if (!s) return false;
    // An empty stream needs no write; creating and closing the child is enough to make it exist.
    bool ok = data->empty() || gsf_output_write(s.get(), data->size(), reinterpret_cast<const guint8*>(data->data()));
    // The close stands left of && so that it runs after a failed write too. The same order is used
    // for storages below.
    ok = gsf_output_close(s.get()) && ok;
    if (!ok) return false;
  }
  for (const auto& [name, sub] : node.storages) {
    GsfPtr<GsfOutput> s(gsf_outfile_new_child(dir, name.c_str(), TRUE));
    if (!s) return false;
    // The children have to be written while their storage is still open, hence between its
    // creation and its close.
    bool ok = WriteStorage(GSF_OUTFILE(s.get()), sub);
    ok = gsf_output_close(s.get()) && ok;
    if (!ok) return false;
  }
  return true;
}

// Gives at least one part and keeps empty ones: "a/b" gives "a" and "b", "a/" gives "a" and "",
// and "" gives one empty part. ValidPart then refuses the empty ones.
std::vector<std::string> SplitPath(const std::string& name) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t slash = name.find('/', start);
    parts.push_back(name.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) return parts;
    start = slash + 1;
  }
}

// A directory entry has 64 bytes for the name in UTF-16, which is 31 units and a terminator. The
// length here counts bytes, so a name with multi-byte characters reaches the limit with fewer
// characters.
bool ValidPart(const std::string& part) {
  if (part.empty() || part.size() > 31) return false;
  for (char c : part)
    if (c == '/' || c == '\\' || c == ':' || c == '!' || c == '\0') return false;
  return true;
}

// Little-endian read without a bounds check: the caller must know that at + 4 lies within b. The
// casts to unsigned char keep bytes from 0x80 up from being sign-extended over the higher ones.
std::uint32_t Le32(const std::string& b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
std::uint16_t Le16(const std::string& b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

// The header and the root directory entry, looked at before libgsf sees the
// file: libgsf reads the root's siblings as entries of no storage and never
// frees them. Only what is plainly wrong is refused (the root has no
// siblings, a name of at most 64 bytes, a child inside the directory); the
// rest is left to libgsf, which also takes a root not marked as one.
bool RootEntryUsable(const std::string& b) {
  constexpr std::size_t header = 512, entry = 128;
  constexpr std::uint32_t noStream = 0xFFFFFFFFu, endOfChain = 0xFFFFFFFEu, lastRegular = 0xFFFFFFFAu;
  static const unsigned char signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  if (b.size() < header || std::memcmp(b.data(), signature, sizeof signature) != 0) return true;  // libgsf decides
  const unsigned shift = Le16(b, 0x1E);
  // 512-byte or 4096-byte sectors; any other shift is left to libgsf, and the arithmetic below is
  // not tried with it.
  if (shift != 9 && shift != 12) return true;
  const std::size_t sectorSize = std::size_t{1} << shift;
  const std::uint32_t firstDir = Le32(b, 0x30);
  if (firstDir > lastRegular) return false;
  // Sector 0 starts one sector size into the file, so sector n starts at (n + 1) * sectorSize.
  // With 512-byte sectors, directory sector 1 lies at 1024.
  const std::size_t root = (static_cast<std::size_t>(firstDir) + 1) * sectorSize;
  if (root + entry > b.size()) return false;

  // The directory's length: its sector chain, as far as the header's own
  // table of FAT sectors reaches; else all the file could hold.
  const std::size_t sectors = (b.size() - header + sectorSize - 1) / sectorSize;
  // Upper bound, used when the chain cannot be followed to its end. A started sector counts as
  // whole: 1300 bytes after the header are 3 sectors of 512, which hold 12 entries.
  std::size_t entries = sectors * (sectorSize / entry);
  const std::size_t perFatSector = sectorSize / 4;
  std::size_t chain = 0;
  for (std::uint32_t s = firstDir; s != endOfChain;) {
    // A chain longer than the file has sectors must loop, so the count also ends the walk on a
    // cyclic chain.
    if (s > lastRegular || ++chain > sectors) return false;
    // Each FAT sector holds the successors of perFatSector sectors. With 512-byte sectors that is
    // 128, so the successor of sector 130 is entry 2 of FAT sector 1.
    const std::size_t fatIndex = s / perFatSector;
    // The header's table has 109 slots from 0x4C on, which end exactly at byte 512.
    if (fatIndex >= 109) {
      chain = 0;  // beyond the header's table: no cheap answer
      break;
    }
    const std::uint32_t fatSector = Le32(b, 0x4C + 4 * fatIndex);
    if (fatSector > lastRegular) return false;
    const std::size_t at = (static_cast<std::size_t>(fatSector) + 1) * sectorSize + 4 * (s % perFatSector);
    if (at + 4 > b.size()) return false;
    s = Le32(b, at);
  }
  if (chain > 0) entries = chain * (sectorSize / entry);

  // The whole root entry was checked to lie in the file, so these fixed offsets need no further
  // check: name length at 64, the two siblings at 68 and 72, the child at 76.
  if (Le16(b, root + 64) > 64) return false;
  if (Le32(b, root + 68) != noStream || Le32(b, root + 72) != noStream) return false;
  const std::uint32_t child = Le32(b, root + 76);
  return child == noStream || child < entries;
}

}  // namespace

bool CompoundFile::ValidName(const std::string& name) {
  for (const std::string& part : SplitPath(name))
    if (!ValidPart(part)) return false;
  return true;
}

// Takes any name and size; a name that cannot be stored or too much data shows up when saving.
void CompoundFile::SetStream(const std::string& name, std::string data) { m_streams[name] = std::move(data); }

// The pointer leads into the map. It ends with Clear or a successful open, and shows the new
// content after SetStream with the same name.
const std::string* CompoundFile::Stream(const std::string& name) const {
  auto it = m_streams.find(name);
  return it != m_streams.end() ? &it->second : nullptr;
}

std::vector<std::string> CompoundFile::StreamNames() const {
  std::vector<std::string> names;
  for (const auto& [name, data] : m_streams) names.push_back(name);
  return names;
}

CompoundFile::Result CompoundFile::Open(const std::string& path) {
  // A folder opens as a stream here, with a nonsense size: it is no file to read.
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return Result::NotFound;
  // Opened at the end, so that tellg gives the size before anything is read.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return Result::NotFound;
  const std::streamoff size = in.tellg();
  if (size < 0) return Result::ReadError;
  if (static_cast<std::uint64_t>(size) > MaxFileBytes) return Result::TooLarge;
  std::string bytes(static_cast<std::size_t>(size), '\0');
  in.seekg(0);
  if (!in.read(bytes.data(), size)) return Result::ReadError;
  return OpenBytes(bytes);
}

CompoundFile::Result CompoundFile::OpenBytes(const std::string& bytes) {
  InitGsf();
  if (bytes.size() > MaxFileBytes) return Result::TooLarge;
  if (!RootEntryUsable(bytes)) return Result::NotCompound;
  // FALSE leaves the memory with the caller: libgsf reads straight from bytes, which must stay
  // unchanged until input and infile are gone.
  GsfPtr<GsfInput> input(
      gsf_input_memory_new(reinterpret_cast<const guint8*>(bytes.data()), static_cast<gsf_off_t>(bytes.size()), FALSE));
  if (!input) return Result::ReadError;
  GError* error = nullptr;
  GsfPtr<GsfInfile> infile(gsf_infile_msole_new(input.get(), &error));
  Forget(error);
  if (!infile) return Result::NotCompound;
  std::map<std::string, std::string> streams;
  Result r = ReadStorage(infile.get(), "", streams, 0);
  if (r != Result::Ok) return r;
  // Only a complete read replaces what this object held.
  m_streams = std::move(streams);
  return Result::Ok;
}

CompoundFile::Result CompoundFile::SaveBytes(std::string& bytes) const {
  InitGsf();
  Node root;
  for (const auto& [name, data] : m_streams) {
    if (!ValidName(name)) return Result::BadName;
    std::vector<std::string> parts = SplitPath(name);
    Node* node = &root;
    // The parts before the last are storages, made on first use. "a/b/c" walks from the root to a
    // and b and puts stream c there.
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) node = &node->storages[parts[i]];
    if (data.size() > MaxStreamBytes) return Result::TooLarge;
    node->streams[parts.back()] = &data;
  }
  GsfPtr<GsfOutput> sink(gsf_output_memory_new());
  if (!sink) return Result::WriteError;
  bool ok = false;
  {
    // The inner block releases the compound writer before the sink is read. The directory and the
    // allocation tables are complete after its close, so bytes taken earlier would not be a whole
    // file.
    GsfPtr<GsfOutfile> ole(gsf_outfile_msole_new(sink.get()));
    if (!ole) return Result::WriteError;
    ok = WriteStorage(ole.get(), root);
    ok = gsf_output_close(GSF_OUTPUT(ole.get())) && ok;
  }
  if (!gsf_output_is_closed(sink.get())) gsf_output_close(sink.get());
  if (!ok) return Result::WriteError;
  const guint8* data = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink.get()));
  const gsf_off_t size = gsf_output_size(sink.get());
  if (data == nullptr || size <= 0) return Result::WriteError;
  bytes.assign(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size));
  return Result::Ok;
}

// The bytes are built completely before the disk is touched, so BadName and TooLarge leave no
// temporary file.
CompoundFile::Result CompoundFile::Save(const std::string& path) const {
  std::string bytes;
  Result r = SaveBytes(bytes);
  if (r != Result::Ok) return r;
  // In the target's own folder, because rename replaces a file in one step only within one file
  // system.
  std::string temp = path + ".XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) return Result::WriteError;
  bool ok = true;
  std::size_t done = 0;
  while (ok && done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A partial write moves on by what was taken. A result of 0 counts as failure, or the loop
    // could turn forever.
    ok = n > 0;
    if (ok) done += static_cast<std::size_t>(n);
  }
  // Flushed before the rename, so that a crash cannot leave the new name on data that never
  // reached the disk.
  ok = ok && ::fsync(fd) == 0;
  // mkstemp makes the file private; a program document is an ordinary file.
  ok = ok && ::fchmod(fd, 0644) == 0;
  ok = (::close(fd) == 0) && ok;
  ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return Result::WriteError;
  }
  return Result::Ok;
}
