/*
 * Checks the folder and file helpers against real files in temporary folders. Trees with links
 * that lead outside are copied and removed, and the tests then look at the result and at what had
 * to stay untouched. The tables cover path rules: which names are plain, how backslash paths map
 * and which paths are refused. Copying, removing and creating return false on failure and take an
 * optional error code.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../TempFolder.h"
#include "platform/files/Folders.h"

namespace fs = std::filesystem;
using namespace files;

namespace {

// Relative file names below root, sorted; links shown with a trailing "@".
std::vector<std::string> Listing(const fs::path& root) {
  std::vector<std::string> out;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    std::string rel = it->path().lexically_relative(root).string();
    // Links are asked for first because is_directory follows them: a link to a folder would
    // otherwise get a slash. The iterator does not descend into linked folders by default, so a
    // link stays one entry.
    if (it->is_symlink())
      rel += "@";
    else if (it->is_directory())
      rel += "/";
    out.push_back(rel);
  }
  std::sort(out.begin(), out.end());
  return out;
}

TEST(CreateFolder, MakesParentsAndAcceptsExisting) {
  TempFolder t;
  std::error_code ec;
  EXPECT_TRUE(CreateFolder(t / "a/b/c", &ec));
  EXPECT_FALSE(ec);
  EXPECT_TRUE(fs::is_directory(t / "a/b/c"));
  EXPECT_TRUE(CreateFolder(t / "a/b/c"));
}

TEST(CreateFolder, ReportsFailure) {
  TempFolder t;
  WriteBytes(t / "datei", "x");
  std::error_code ec;
  EXPECT_FALSE(CreateFolder(t / "datei" / "sub", &ec));
  EXPECT_TRUE(ec);
  EXPECT_FALSE(CreateFolder(t / "datei", &ec));  // exists, but no folder
  EXPECT_FALSE(CreateFolder(""));
}

class CopyTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    src = t / "src";
    fs::create_directories(src / "Texture" / "Leer");
    fs::create_directories(t / "draussen");
    WriteBytes(src / "Projekt.prj", "[PROJEKT]\r\n");
    WriteBytes(src / "Texture" / "Band.bmp", "BM");
    WriteBytes(t / "draussen" / "fremd.txt", "fremd");
    // The link sits in the source but leads out of it; a copy that followed it would pick up
    // fremd.txt.
    fs::create_directory_symlink(t / "draussen", src / "Verweis");
  }
  TempFolder t;
  fs::path src;
};

TEST_F(CopyTreeTest, CopiesFilesFoldersAndLinksAsLinks) {
  // ziel does not exist yet, so the copy has to make the parent as well.
  const fs::path dst = t / "ziel" / "Kopie";
  std::error_code ec;
  ASSERT_TRUE(CopyTree(src, dst, &ec)) << ec.message();
  // Leer proves that empty folders are copied too, and the "@" that the link was not turned into a
  // folder.
  EXPECT_EQ(Listing(dst),
            (std::vector<std::string>{"Projekt.prj", "Texture/", "Texture/Band.bmp", "Texture/Leer/", "Verweis@"}));
  EXPECT_EQ(ReadBytes(dst / "Texture" / "Band.bmp"), "BM");
  EXPECT_EQ(fs::read_symlink(dst / "Verweis"), t / "draussen");
}

TEST_F(CopyTreeTest, MergesIntoExistingTargetReplacingFiles) {
  const fs::path dst = t / "ziel";
  fs::create_directories(dst / "Texture");
  // Same name as a source file but other content, so a skipped file would show. Eigenes.txt has no
  // counterpart and must survive.
  WriteBytes(dst / "Projekt.prj", "alt");
  WriteBytes(dst / "Eigenes.txt", "bleibt");
  ASSERT_TRUE(CopyTree(src, dst));
  EXPECT_EQ(ReadBytes(dst / "Projekt.prj"), "[PROJEKT]\r\n");
  EXPECT_EQ(ReadBytes(dst / "Eigenes.txt"), "bleibt");
  ASSERT_TRUE(CopyTree(src, dst));  // again, over its own copy and link
  EXPECT_EQ(fs::read_symlink(dst / "Verweis"), t / "draussen");
}

TEST_F(CopyTreeTest, RefusesTargetInsideSource) {
  std::error_code ec;
  // A target inside the source would make the walk meet its own output, so it is refused before
  // the folder is created.
  EXPECT_FALSE(CopyTree(src, src / "Texture" / "Kopie", &ec));
  EXPECT_EQ(ec, std::errc::operation_not_permitted);
  EXPECT_FALSE(CopyTree(src, src, &ec));
  EXPECT_FALSE(CopyTree(src, t / "src" / "." / "x", &ec));
  EXPECT_FALSE(fs::exists(src / "Texture" / "Kopie"));
}

TEST_F(CopyTreeTest, ReportsFailure) {
  std::error_code ec;
  EXPECT_FALSE(CopyTree(t / "fehlt", t / "ziel", &ec));
  EXPECT_TRUE(ec);
  EXPECT_FALSE(CopyTree(src / "Projekt.prj", t / "ziel", &ec));  // not a folder
  WriteBytes(t / "datei", "x");
  EXPECT_FALSE(CopyTree(src, t / "datei" / "ziel", &ec));
  EXPECT_TRUE(ec);
  // A file where the copy needs a folder: the rest is still copied.
  fs::create_directories(t / "teil");
  WriteBytes(t / "teil" / "Texture", "im Weg");
  // false here means incomplete, not undone: what was copied stays in the target.
  EXPECT_FALSE(CopyTree(src, t / "teil", &ec));
  EXPECT_EQ(ReadBytes(t / "teil" / "Projekt.prj"), "[PROJEKT]\r\n");
}

struct RemoveCase {
  const char* name;
  const char* folder;  // relative to the temporary folder
  bool removed;        // result
  const char* gone;    // what no longer exists afterwards (or "")
};

class RemoveTreeTest : public ::testing::TestWithParam<RemoveCase> {
 protected:
  void SetUp() override {
    base = t / "Projects";
    fs::create_directories(base / "Band" / "Texture");
    WriteBytes(base / "Band" / "Texture" / "a.bmp", "BM");
    // A sibling whose name begins like the base; a plain string prefix test would take it for a
    // child.
    fs::create_directories(t / "Projects2" / "x");
    fs::create_directories(t / "draussen" / "wichtig");
    WriteBytes(t / "draussen" / "wichtig" / "daten.txt", "!");
    fs::create_directory_symlink(t / "draussen", base / "Verweis");
    // This link lies inside a folder that gets removed, so removal must delete the link and leave
    // draussen alone.
    fs::create_directory_symlink(t / "draussen", base / "Band" / "InnenVerweis");
  }
  TempFolder t;
  fs::path base;
};

TEST_P(RemoveTreeTest, RemovesOnlyStrictlyBelowBase) {
  const RemoveCase c = GetParam();
  std::error_code ec;
  EXPECT_EQ(RemoveTree(t.Path() / c.folder, base, &ec), c.removed) << c.folder;
  if (!c.removed) {
    EXPECT_EQ(ec, std::errc::operation_not_permitted);
  }
  if (*c.gone) {
    // symlink_status looks at the link itself; a plain exists would follow it and call a leftover
    // link gone if its target had vanished.
    EXPECT_FALSE(fs::exists(fs::symlink_status(t.Path() / c.gone))) << c.gone;
  }
  // Whatever happened, nothing outside the base is touched.
  EXPECT_EQ(ReadBytes(t / "draussen" / "wichtig" / "daten.txt"), "!");
  EXPECT_TRUE(fs::is_directory(t / "Projects2" / "x"));
  EXPECT_TRUE(fs::is_directory(base));
}

// True means the folder is not there afterwards, so Absent counts as success. Paths are judged by
// where they lead: Projects/Band/.. is the base again, and Projects/Verweis/wichtig ends up in
// draussen. A link as the last part is not followed: Projects/Verweis itself lies below the base
// and may go.
INSTANTIATE_TEST_SUITE_P(
    Table, RemoveTreeTest,
    ::testing::Values(RemoveCase{"Subfolder", "Projects/Band", true, "Projects/Band"},
                      RemoveCase{"TrailingSlash", "Projects/Band/", true, "Projects/Band"},
                      RemoveCase{"Deeper", "Projects/Band/Texture", true, "Projects/Band/Texture"},
                      RemoveCase{"InsideLinkIsRemovedNotFollowed", "Projects/Band", true, "Projects/Band"},
                      RemoveCase{"LinkItselfIsRemoved", "Projects/Verweis", true, "Projects/Verweis"},
                      RemoveCase{"Absent", "Projects/Fehlt", true, ""}, RemoveCase{"BaseItself", "Projects", false, ""},
                      RemoveCase{"BaseWithDot", "Projects/.", false, ""},
                      RemoveCase{"DotDotBackToBase", "Projects/Band/..", false, ""},
                      RemoveCase{"DotDotOutside", "Projects/../draussen", false, ""},
                      RemoveCase{"Outside", "draussen", false, ""},
                      RemoveCase{"SimilarPrefix", "Projects2/x", false, ""},
                      RemoveCase{"ThroughLinkOutside", "Projects/Verweis/wichtig", false, ""},
                      RemoveCase{"ParentOfBase", "", false, ""}),
    [](const ::testing::TestParamInfo<RemoveCase>& info) { return std::string(info.param.name); });

TEST(RemoveTree, RefusesWithoutValidBase) {
  TempFolder t;
  fs::create_directories(t / "a" / "b");
  std::error_code ec;
  // A missing base, an empty base and an empty path are each refused, although a/b exists and
  // could be deleted.
  EXPECT_FALSE(RemoveTree(t / "a" / "b", t / "fehlt", &ec));
  EXPECT_FALSE(RemoveTree(t / "a" / "b", "", &ec));
  EXPECT_FALSE(RemoveTree("", t.Path(), &ec));
  EXPECT_TRUE(fs::exists(t / "a" / "b"));
}

TEST(RemoveTree, RelativePathsAreJudgedFromTheCurrentFolder) {
  TempFolder t;
  fs::create_directories(t / "Projects" / "Alt");
  const auto old = fs::current_path();
  // The current folder belongs to the whole process, so it is put back below. The checks in
  // between are EXPECT, which carry on after a failure, so that line is still reached.
  fs::current_path(t.Path());
  EXPECT_TRUE(RemoveTree("Projects/Alt", "Projects"));
  EXPECT_FALSE(RemoveTree("Projects", "Projects"));
  fs::current_path(old);
  EXPECT_FALSE(fs::exists(t / "Projects" / "Alt"));
}

TEST(IsStrictlyBelow, Judges) {
  TempFolder t;
  fs::create_directories(t / "b" / "c");
  EXPECT_TRUE(IsStrictlyBelow(t / "b" / "c", t / "b"));
  EXPECT_TRUE(IsStrictlyBelow(t / "b" / "neu", t / "b"));
  EXPECT_FALSE(IsStrictlyBelow(t / "b", t / "b"));
  // Starts with b by its text, but leads to the parent.
  EXPECT_FALSE(IsStrictlyBelow(t / "b" / "..", t / "b"));
  EXPECT_FALSE(IsStrictlyBelow(t.Path(), t / "b"));
}

TEST(SingleFiles, CopyAndRemove) {
  TempFolder t;
  WriteBytes(t / "a.txt", "A");
  std::error_code ec;
  EXPECT_TRUE(CopyFileTo(t / "a.txt", t / "b.txt", false, &ec));
  // The third argument allows overwriting; without it an existing target fails with file_exists.
  EXPECT_FALSE(CopyFileTo(t / "a.txt", t / "b.txt", false, &ec));
  EXPECT_EQ(ec, std::errc::file_exists);
  WriteBytes(t / "a.txt", "A2");
  EXPECT_TRUE(CopyFileTo(t / "a.txt", t / "b.txt", true));
  EXPECT_EQ(ReadBytes(t / "b.txt"), "A2");
  EXPECT_FALSE(CopyFileTo(t / "fehlt", t / "c.txt", true, &ec));
  EXPECT_TRUE(RemoveFile(t / "b.txt"));
  EXPECT_FALSE(fs::exists(t / "b.txt"));
  // Already gone, which counts as success as it does in RemoveTree.
  EXPECT_TRUE(RemoveFile(t / "b.txt"));
  fs::create_directory(t / "ordner");
  // fs::remove would delete an empty folder; RemoveFile has to refuse it.
  EXPECT_FALSE(RemoveFile(t / "ordner", &ec));
  EXPECT_TRUE(fs::exists(t / "ordner"));
}

struct BaseNameCase {
  const char* name;
  bool plain;
};

class BaseName : public ::testing::TestWithParam<BaseNameCase> {};

TEST_P(BaseName, Judges) { EXPECT_EQ(IsPlainBaseName(GetParam().name), GetParam().plain) << GetParam().name; }

// Dots are refused only when they are the whole name, so ..x and a..b pass. Both kinds of slash
// are refused wherever they stand, because the Windows paths handled here use the backslash
// between folders.
INSTANTIATE_TEST_SUITE_P(Table, BaseName,
                         ::testing::Values(BaseNameCase{"Band.bmp", true}, BaseNameCase{"F\u00F6rder band.x", true},
                                           BaseNameCase{"..x", true}, BaseNameCase{"a..b", true},
                                           BaseNameCase{"", false}, BaseNameCase{".", false}, BaseNameCase{"..", false},
                                           BaseNameCase{"a/b", false}, BaseNameCase{"a\\b", false},
                                           BaseNameCase{"/etc", false}, BaseNameCase{"..\\..\\x", false},
                                           BaseNameCase{"x/", false}));

// The length is given because a view made from the bare literal would end at the zero and see only
// "a", a plain name. The table's const char* could not carry this case.
TEST(BaseName, ZeroByteIsRefused) { EXPECT_FALSE(IsPlainBaseName(std::string_view("a\0b", 3))); }

class NoCaseLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteBytes(t / "Band.BMP", "1");
    WriteBytes(t / "F\u00D6RDER.x", "2");
    // Three names that differ only in case need a file system that tells case apart; elsewhere
    // they would be one file.
    WriteBytes(t / "doppelt.txt", "3");
    WriteBytes(t / "DOPPELT.txt", "4");
    WriteBytes(t / "Doppelt.TXT", "5");
  }
  TempFolder t;
};

TEST_F(NoCaseLookup, FindsInAnyCase) {
  EXPECT_EQ(FindNoCase(t.Path(), "band.bmp"), t / "Band.BMP");
  EXPECT_EQ(FindNoCase(t.Path(), "Band.BMP"), t / "Band.BMP");
  // Case folding has to reach beyond ASCII here, and the result carries the spelling on disk, not
  // the one asked for.
  EXPECT_EQ(FindNoCase(t.Path(), "f\u00F6rder.X"), t / "F\u00D6RDER.x");
  EXPECT_EQ(FindNoCase(t.Path(), "fehlt.bmp"), std::nullopt);
  EXPECT_EQ(FindNoCase(t / "fehlt", "band.bmp"), std::nullopt);
}

TEST_F(NoCaseLookup, ExactWinsThenAlphabeticallyFirst) {
  EXPECT_EQ(FindNoCase(t.Path(), "Doppelt.TXT"), t / "Doppelt.TXT");
  // No exact match, so the smallest name by byte value wins: capitals sort before small letters,
  // giving DOPPELT.txt, Doppelt.TXT, doppelt.txt.
  EXPECT_EQ(FindNoCase(t.Path(), "dOPPELT.txt"), t / "DOPPELT.txt");
}

TEST_F(NoCaseLookup, OnlyBaseNames) {
  fs::create_directories(t / "sub");
  WriteBytes(t / "sub" / "a.txt", "x");
  // The file does exist, so nullopt comes from the name not being plain.
  EXPECT_EQ(FindNoCase(t.Path(), "sub/a.txt"), std::nullopt);
  EXPECT_EQ(FindNoCase(t / "sub", "../Band.BMP"), std::nullopt);
  EXPECT_EQ(FindNoCase(t.Path(), ".."), std::nullopt);
}

struct WinPathCase {
  const char* windows;
  const char* expected;
};

class WinPath : public ::testing::TestWithParam<WinPathCase> {};

// fs::path compares part by part and counts a trailing slash as an empty last part, so
// Projects/Band/ would not pass for Projects/Band.
TEST_P(WinPath, Maps) { EXPECT_EQ(WindowsRelativePath(GetParam().windows), fs::path(GetParam().expected)); }

INSTANTIATE_TEST_SUITE_P(Table, WinPath,
                         ::testing::Values(WinPathCase{"\\Texture\\a.bmp", "Texture/a.bmp"},
                                           WinPathCase{"Texture\\a.bmp", "Texture/a.bmp"},
                                           WinPathCase{"\\\\FilesX\\\\Motor.x", "FilesX/Motor.x"},
                                           WinPathCase{"\\Projects\\.\\Band\\", "Projects/Band"},
                                           WinPathCase{"Texture/a.bmp", "Texture/a.bmp"}, WinPathCase{"a.bmp", "a.bmp"},
                                           WinPathCase{"", ""}, WinPathCase{"\\", ""}));

TEST(ResolveWindowsPath, MatchesEveryPartWithoutCase) {
  TempFolder t;
  fs::create_directories(t / "texture");
  WriteBytes(t / "texture" / "band.bmp", "BM");
  // Each part is looked up on its own: Texture finds texture, then Band.BMP finds band.bmp inside
  // it.
  EXPECT_EQ(ResolveWindowsPath(t.Path(), "\\Texture\\Band.BMP"), t / "texture" / "band.bmp");
  // Parts that do not exist keep their spelling (a file about to be written).
  EXPECT_EQ(ResolveWindowsPath(t.Path(), "\\TEXTURE\\Neu\\x.bmp"), t / "texture" / "Neu" / "x.bmp");
}

struct EscapeCase {
  const char* windows;
};

class ResolveRefuses : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(ResolveRefuses, PathsLeavingTheBase) {
  TempFolder t;
  EXPECT_EQ(ResolveWindowsPath(t.Path(), GetParam().windows), std::nullopt) << GetParam().windows;
}

// The second path goes one down and two up, so it ends above the base. Drive letters are refused
// with or without a backslash after the colon. An empty path or one of separators alone leaves no
// part to resolve.
INSTANTIATE_TEST_SUITE_P(Table, ResolveRefuses,
                         ::testing::Values(EscapeCase{"..\\x.bmp"}, EscapeCase{"\\Texture\\..\\..\\x"},
                                           EscapeCase{"C:\\Windows\\x.dll"}, EscapeCase{"C:x"}, EscapeCase{""},
                                           EscapeCase{"\\\\"}));

}  // namespace
