/*
 * Creates, copies and removes folders and files, and turns Windows-form paths into paths on disk.
 * The operations that take an error code end in Ok, Fail or Refuse, which fill it when the caller
 * passed one. CopyTree and RemoveTree bring their paths into resolved form, compare them part by
 * part with Below, and change the disk only after that test. ResolveWindowsPath splits with
 * WindowsRelativePath, checks each part with IsPlainBaseName and looks it up with FindNoCase. No
 * state is kept between calls.
 */
#include "platform/files/Folders.h"

#include <string>
#include <vector>

#include "platform/text/Windows1252.h"

namespace fs = std::filesystem;

namespace files {

namespace {

bool Fail(std::error_code* error, std::error_code ec) {
  if (error) *error = ec;
  return false;
}

bool Refuse(std::error_code* error) { return Fail(error, std::make_error_code(std::errc::operation_not_permitted)); }

bool Ok(std::error_code* error) {
  if (error) error->clear();
  return true;
}

// Resolves the links of every existing part; the rest is kept lexically.
fs::path Resolved(const fs::path& p) {
  std::error_code ec;
  fs::path abs = fs::absolute(p, ec);
  if (ec) return p.lexically_normal();
  fs::path r = fs::weakly_canonical(abs, ec);
  return ec ? abs.lexically_normal() : r;
}

// True when every part of base starts path and path has more parts.
bool Below(const fs::path& path, const fs::path& base) {
  // Whole parts are compared, not characters: /p/a lies below /p because "a" is left over, /pa
  // does not because "pa" differs from "p", and /p is not below itself because nothing is left.
  auto p = path.begin();
  for (auto b = base.begin(); b != base.end(); ++b, ++p) {
    if (b->empty()) continue;  // trailing separator of base
    if (p == path.end() || *p != *b) return false;
  }
  for (; p != path.end(); ++p)
    if (!p->empty()) return true;
  return false;
}

bool CopyInto(const fs::path& source, const fs::path& target, std::error_code& first) {
  bool ok = true;
  // first is shared by the whole recursion and keeps the earliest error; ok is local and reaches
  // the caller as the return value.
  auto note = [&](std::error_code ec) {
    if (!first) first = ec;
    ok = false;
  };
  std::error_code ec;
  fs::create_directories(target, ec);
  if (ec || !fs::is_directory(target)) {
    note(ec ? ec : std::make_error_code(std::errc::not_a_directory));
    return false;
  }
  fs::directory_iterator it(source, ec);
  if (ec) {
    note(ec);
    return false;
  }
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    const fs::path from = it->path();
    const fs::path to = target / from.filename();
    const fs::file_status st = fs::symlink_status(from, ec);
    if (ec) {
      note(ec);
      continue;
    }
    if (fs::is_symlink(st)) {
      // copy_symlink fails when the name is taken, so an old link or file goes first. A folder of
      // that name stays, and the copy then reports the error.
      std::error_code rm;
      if (fs::is_symlink(fs::symlink_status(to, rm)) || fs::is_regular_file(fs::symlink_status(to, rm)))
        fs::remove(to, rm);
      fs::copy_symlink(from, to, ec);
      if (ec) note(ec);
    } else if (fs::is_directory(st)) {
      if (!CopyInto(from, to, first)) ok = false;
    } else if (fs::is_regular_file(st)) {
      fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
      if (ec) note(ec);
    }
    // Sockets, pipes and devices are no part of a project.
  }
  // A failed increment turns the iterator into the end iterator, so a listing cut short leaves the
  // loop normally and shows up only in ec.
  if (ec) note(ec);
  return ok;
}

}  // namespace

bool CreateFolder(const fs::path& folder, std::error_code* error) {
  if (folder.empty()) return Fail(error, std::make_error_code(std::errc::invalid_argument));
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return Fail(error, ec);
  if (!fs::is_directory(folder, ec)) return Fail(error, std::make_error_code(std::errc::not_a_directory));
  return Ok(error);
}

bool CopyTree(const fs::path& source, const fs::path& target, std::error_code* error) {
  std::error_code ec;
  if (!fs::is_directory(source, ec)) return Fail(error, ec ? ec : std::make_error_code(std::errc::not_a_directory));
  const fs::path src = Resolved(source);
  const fs::path dst = Resolved(target);
  // A target inside the source would make the walk meet its own output. Resolved paths are
  // compared so that a link leading back into the source is caught too.
  if (src == dst || Below(dst, src)) return Refuse(error);
  std::error_code first;
  if (!CopyInto(source, target, first)) return Fail(error, first);
  return Ok(error);
}

bool IsStrictlyBelow(const fs::path& path, const fs::path& base) { return Below(Resolved(path), Resolved(base)); }

bool RemoveTree(const fs::path& folder, const fs::path& base, std::error_code* error) {
  std::error_code ec;
  if (folder.empty() || base.empty()) return Refuse(error);
  if (!fs::is_directory(base, ec)) return Refuse(error);
  fs::path norm = fs::absolute(folder, ec).lexically_normal();
  if (ec) return Fail(error, ec);
  if (!norm.has_filename()) norm = norm.parent_path();  // "a/b/" -> "a/b"
  // The last part is split off before resolving: if it is a link, resolving it would make the
  // linked folder the target and remove_all would empty that one. For the root folder the leaf is
  // empty, which is refused below.
  const fs::path leaf = norm.filename();
  if (leaf.empty() || leaf == "." || leaf == "..") return Refuse(error);
  // Links in the parents are resolved; the last part itself is not followed.
  const fs::path target = Resolved(norm.parent_path()) / leaf;
  if (!Below(target, Resolved(base))) return Refuse(error);
  const fs::file_status st = fs::symlink_status(target, ec);
  if (!fs::exists(st)) return Ok(error);
  fs::remove_all(target, ec);
  if (ec) return Fail(error, ec);
  return Ok(error);
}

bool CopyFileTo(const fs::path& source, const fs::path& target, bool overwrite, std::error_code* error) {
  std::error_code ec;
  if (!fs::is_regular_file(source, ec))
    return Fail(error, ec ? ec : std::make_error_code(std::errc::no_such_file_or_directory));
  const bool copied =
      fs::copy_file(source, target, overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none, ec);
  if (ec) return Fail(error, ec);
  if (!copied) return Fail(error, std::make_error_code(std::errc::file_exists));
  return Ok(error);
}

bool RemoveFile(const fs::path& file, std::error_code* error) {
  std::error_code ec;
  const fs::file_status st = fs::symlink_status(file, ec);
  if (!fs::exists(st)) return Ok(error);
  // Checked here because fs::remove would also delete an empty folder.
  if (fs::is_directory(st)) return Fail(error, std::make_error_code(std::errc::is_a_directory));
  fs::remove(file, ec);
  if (ec) return Fail(error, ec);
  return Ok(error);
}

bool IsPlainBaseName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // A string_view can hold a zero byte, which would end the name early once it goes to the system
  // as a C string.
  for (char c : name)
    if (c == '/' || c == '\\' || c == '\0') return false;
  return true;
}

std::optional<fs::path> FindNoCase(const fs::path& folder, std::string_view name) {
  if (!IsPlainBaseName(name)) return std::nullopt;
  std::error_code ec;
  const fs::path exact = folder / std::string(name);
  if (fs::exists(fs::symlink_status(exact, ec))) return exact;
  std::optional<fs::path> best;
  fs::directory_iterator it(folder, ec);
  if (ec) return std::nullopt;
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (!text::EqualsNoCaseUtf8(entry, name)) continue;
    // Directory order is not defined, so the lowest name by bytes is kept to get the same answer
    // each time: "A.BMP" wins over "a.bmp".
    if (!best || entry < best->filename().string()) best = it->path();
  }
  return best;
}

fs::path WindowsRelativePath(std::string_view windowsPath) {
  fs::path out;
  std::size_t pos = 0;
  // The test is <= so that the end of the text closes the last part: for "a\b" pos goes 0, 2, 4
  // and the loop stops above size 3. An empty text yields one empty part, which is skipped.
  while (pos <= windowsPath.size()) {
    std::size_t sep = windowsPath.find_first_of("\\/", pos);
    if (sep == std::string_view::npos) sep = windowsPath.size();
    const std::string_view part = windowsPath.substr(pos, sep - pos);
    if (!part.empty() && part != ".") out /= std::string(part);
    pos = sep + 1;
  }
  return out;
}

std::optional<fs::path> ResolveWindowsPath(const fs::path& base, std::string_view windowsPath) {
  const fs::path rel = WindowsRelativePath(windowsPath);
  if (rel.empty()) return std::nullopt;
  fs::path out = base;
  bool exists = true;
  for (const fs::path& part : rel) {
    const std::string p = part.string();
    if (!IsPlainBaseName(p) || p.find(':') != std::string::npos) return std::nullopt;
    // After the first part that is not found nothing below it can exist, so the remaining parts
    // are checked and appended without a lookup.
    if (exists) {
      if (const auto found = FindNoCase(out, p)) {
        out = *found;
        continue;
      }
      exists = false;
    }
    out /= p;
  }
  return out;
}

}  // namespace files
