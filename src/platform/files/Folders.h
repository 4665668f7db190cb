#pragma once
// Folder and file operations for projects, catalogue folders and textures.
// Every operation reports failure; the optional error code tells why
// (std::errc::operation_not_permitted for a refused path).
//
// Names that come from files or from the user and become parts of a path
// must be plain base names (IsPlainBaseName); Windows-form relative paths
// from files are resolved with ResolveWindowsPath, which never climbs out of its
// base folder by its own parts. Paths here are UTF-8; convert 1252 texts from files first.

#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

namespace files {

// Creates the folder and its missing parents; true when it exists afterwards.
bool CreateFolder(const std::filesystem::path& folder, std::error_code* error = nullptr);

// Copies the files and subfolders of source into target (created as needed),
// replacing files of the same name. Symbolic links are copied as links, never
// followed. Refuses a target that is the source or lies inside it. Copies as
// much as it can and returns false when anything failed.
bool CopyTree(const std::filesystem::path& source, const std::filesystem::path& target,
              std::error_code* error = nullptr);

// Removes folder with everything in it, but only when it lies strictly below
// base (never base itself, never outside it, judged after resolving the
// symbolic links of its parent folders); a symbolic link is removed, never
// followed. An absent folder counts as removed.
bool RemoveTree(const std::filesystem::path& folder, const std::filesystem::path& base,
                std::error_code* error = nullptr);

// True when path lies strictly below base, after resolving links in both.
bool IsStrictlyBelow(const std::filesystem::path& path, const std::filesystem::path& base);

bool CopyFileTo(const std::filesystem::path& source, const std::filesystem::path& target, bool overwrite,
                std::error_code* error = nullptr);
// Removes one file (not a folder); an absent file counts as removed.
bool RemoveFile(const std::filesystem::path& file, std::error_code* error = nullptr);

// A name that stays one entry of one folder: not empty, not "." or "..", no
// '/' or '\\', no zero byte.
bool IsPlainBaseName(std::string_view name);

// The entry of folder whose name equals name ignoring case (files written on
// Windows name their files in any case). An exact match wins; among several
// case-insensitive matches the alphabetically first. Only plain base names
// are looked up.
std::optional<std::filesystem::path> FindNoCase(const std::filesystem::path& folder, std::string_view name);

// "\\Texture\\a.bmp" -> "Texture/a.bmp": backslashes become this system's
// separator, leading separators go. Empty parts and "." vanish. No
// validation; see ResolveWindowsPath.
std::filesystem::path WindowsRelativePath(std::string_view windowsPath);

// Resolves a Windows-form relative path below base, matching each part
// without regard to case. Parts that do not exist yet keep their spelling.
// Empty when the path has a "..", a drive letter ("C:"), or no parts.
std::optional<std::filesystem::path> ResolveWindowsPath(const std::filesystem::path& base,
                                                        std::string_view windowsPath);

}  // namespace files
