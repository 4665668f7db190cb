/*
 * Writes, deletes and reads entries through the profile functions and checks the exact bytes they
 * leave on disk. The fixture gives each test a file name in its own temporary folder, and a table
 * of edits runs through one shared test body. Other tests look at what lies between memory and
 * disk: a write goes to the file at once unless a ProfileBatch is open on it, and then stays
 * pending until a commit, a flush or the end of the outer batch. The last ones use a symbolic link
 * and forked child processes.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "../TempFolder.h"
#include "platform/ini/Profile.h"

namespace {

// SetUp only names the file; a test that needs it to exist writes it first. Disk goes through
// ReadBytes instead of the profile functions, so a pending or cached value cannot pass for a saved
// one.
class ProfileWrite : public ::testing::Test {
 protected:
  void SetUp() override { file = folder / "Test.prj"; }
  std::string Disk() const { return ReadBytes(file); }
  TempFolder folder;
  std::filesystem::path file;
};

// before and after are whole file contents, compared byte for byte. name becomes part of the
// test's name, so it must be unique and may hold no blanks or punctuation.
struct EditCase {
  const char* name;
  const char* before;
  const char* section;
  const char* key;    // nullptr deletes the section
  const char* value;  // nullptr deletes the key
  const char* after;
};

class ProfileEdit : public ProfileWrite, public ::testing::WithParamInterface<EditCase> {};

TEST_P(ProfileEdit, GivesTheFile) {
  const EditCase c = GetParam();
  WriteBytes(file, c.before);
  EXPECT_TRUE(WritePrivateProfileString(c.section, c.key, c.value, file));
  EXPECT_EQ(Disk(), c.after);
}

// A replaced line is rebuilt as key=value with the key as the file spells it: "  Y = 2  " set
// through "y" becomes "Y=neu". Each CR and each LF inside a value turns into one blank, so a value
// cannot start a line or a section of its own.
INSTANTIATE_TEST_SUITE_P(
    Table, ProfileEdit,
    ::testing::Values(
        EditCase{"InPlaceKeepsOtherLines", "; Kopf\r\n[A]\r\nx=1\r\n; Mitte\r\n  Y = 2  \r\nz=3\r\n[B]\r\ny=9\r\n", "a",
                 "y", "neu", "; Kopf\r\n[A]\r\nx=1\r\n; Mitte\r\nY=neu\r\nz=3\r\n[B]\r\ny=9\r\n"},
        EditCase{"FirstOfTwoKeysIsUpdated", "[A]\r\nk=1\r\nK=2\r\n", "A", "k", "7", "[A]\r\nk=7\r\nK=2\r\n"},
        EditCase{"FirstOfTwoSectionsIsUpdated", "[A]\r\n[B]\r\n[a]\r\nk=1\r\n", "A", "k", "2",
                 "[A]\r\nk=2\r\n[B]\r\n[a]\r\nk=1\r\n"},
        EditCase{"NewKeyBeforeTrailingBlankLines", "[A]\r\nx=1\r\n\r\n\r\n[B]\r\ny=2\r\n", "A", "n", "5",
                 "[A]\r\nx=1\r\nn=5\r\n\r\n\r\n[B]\r\ny=2\r\n"},
        EditCase{"NewKeyInLastSection", "[A]\r\nx=1\r\n[B]\r\ny=2\r\n", "B", "n", "5",
                 "[A]\r\nx=1\r\n[B]\r\ny=2\r\nn=5\r\n"},
        EditCase{"NewKeyInEmptySection", "[A]\r\n[B]\r\n", "A", "n", "5", "[A]\r\nn=5\r\n[B]\r\n"},
        EditCase{"NewSectionAtTheEnd", "[A]\r\nx=1\r\n\r\n", "Neu", "k", "v", "[A]\r\nx=1\r\n\r\n[Neu]\r\nk=v\r\n"},
        EditCase{"NewSectionAfterPreamble", "; nur Kommentar\r\n", "S", "k", "v", "; nur Kommentar\r\n[S]\r\nk=v\r\n"},
        EditCase{"LfBecomesCrLf", "[A]\nx=1\ny=2", "A", "x", "3", "[A]\r\nx=3\r\ny=2\r\n"},
        EditCase{"Windows1252KeptByteForByte", "[A]\r\nName=F\xF6rderband\r\nk=1\r\n", "A", "k", "\xC4",
                 "[A]\r\nName=F\xF6rderband\r\nk=\xC4\r\n"},
        EditCase{"UmlautKeyMatchesAnyCase", "[A]\r\nGR\xD6SSE=1\r\n", "a", "gr\xF6sse", "2", "[A]\r\nGR\xD6SSE=2\r\n"},
        EditCase{"EmptyValue", "[A]\r\nx=1\r\n", "A", "x", "", "[A]\r\nx=\r\n"},
        EditCase{"ValueWrittenAsGiven", "[A]\r\n", "A", "x", " \"q\" ", "[A]\r\nx= \"q\" \r\n"},
        EditCase{"LineBreaksInValueBecomeBlanks", "[A]\r\n", "A", "x", "a\r\n[B]\r\nb=1", "[A]\r\nx=a  [B]  b=1\r\n"},
        EditCase{"DeleteKey", "[A]\r\nx=1\r\ny=2\r\nX=3\r\n", "A", "X", nullptr, "[A]\r\ny=2\r\nX=3\r\n"},
        EditCase{"DeleteAbsentKey", "[A]\r\nx=1\r\n", "A", "q", nullptr, "[A]\r\nx=1\r\n"},
        EditCase{"DeleteSection", "[A]\r\nx=1\r\n[B]\r\ny=2\r\n[C]\r\n", "b", nullptr, nullptr,
                 "[A]\r\nx=1\r\n[C]\r\n"},
        EditCase{"DeleteAbsentSection", "[A]\r\n", "Q", nullptr, nullptr, "[A]\r\n"}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

TEST_F(ProfileWrite, CreatesAbsentFile) {
  EXPECT_TRUE(WritePrivateProfileString("PROJEKT", "Name", "Band", file));
  EXPECT_EQ(Disk(), "[PROJEKT]\r\nName=Band\r\n");
}

TEST_F(ProfileWrite, MissingFolderFails) {
  // The parent folder is not created for the caller. The read afterwards must give the default, so
  // the failed write may not stay in memory.
  const auto bad = folder / "fehlt" / "x.ini";
  EXPECT_FALSE(WritePrivateProfileString("A", "k", "v", bad));
  EXPECT_FALSE(std::filesystem::exists(bad));
  EXPECT_EQ(GetPrivateProfileString("A", "k", "leer", 16, bad), "leer");  // no phantom value
}

TEST_F(ProfileWrite, NullSectionFails) {
  EXPECT_FALSE(WritePrivateProfileString(nullptr, "k", "v", file));
  EXPECT_TRUE(WritePrivateProfileString(nullptr, nullptr, nullptr, file));  // a flush
}

TEST_F(ProfileWrite, ReadBackAfterWrites) {
  EXPECT_TRUE(WritePrivateProfileInt("S", "n", -12, file));
  EXPECT_TRUE(WritePrivateProfileString("S", "t", "'quoted'", file));
  EXPECT_EQ(GetPrivateProfileInt("s", "N", 0, file), -12);
  EXPECT_EQ(GetPrivateProfileString("S", "t", "", 64, file), "quoted");
  EXPECT_TRUE(DeleteProfileKey("S", "n", file));
  EXPECT_EQ(GetPrivateProfileInt("S", "n", 5, file), 5);
  EXPECT_TRUE(DeleteProfileSection("S", file));
  EXPECT_EQ(Disk(), "");
}

// A save that puts a new file in the old one's place has to carry the mode over; 0640 would
// otherwise give way to the default for new files.
TEST_F(ProfileWrite, KeepsFilePermissions) {
  WriteBytes(file, "[A]\r\n");
  ::chmod(file.c_str(), 0640);
  EXPECT_TRUE(WritePrivateProfileString("A", "k", "v", file));
  struct stat st;
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(ProfileWrite, ChangeOnDiskIsNoticed) {
  EXPECT_TRUE(WritePrivateProfileString("A", "k", "1", file));
  EXPECT_EQ(GetPrivateProfileString("A", "k", "", 16, file), "1");
  // The new text is 20 bytes against 10, so the change shows in the size even if both writes get
  // the same time stamp.
  WriteBytes(file, "[A]\r\nk=anders lang\r\n");  // another program rewrites it
  EXPECT_EQ(GetPrivateProfileString("A", "k", "", 64, file), "anders lang");
  std::filesystem::remove(file);
  EXPECT_EQ(GetPrivateProfileString("A", "k", "weg", 64, file), "weg");
}

// Nothing is on disk before the commit, so the "1" can only come from the pending write, found
// under the other path. The folder sub does not exist, so the ".." has to be resolved without
// opening it. The working folder belongs to the whole process and is set back before the test
// ends.
TEST_F(ProfileWrite, RelativeAndAbsolutePathShareOneCache) {
  const auto old = std::filesystem::current_path();
  std::filesystem::current_path(folder.Path());
  ProfileBatch batch("rel.ini");
  EXPECT_TRUE(WritePrivateProfileString("A", "k", "1", "rel.ini"));
  EXPECT_EQ(GetPrivateProfileString("A", "k", "", 16, folder.Path() / "sub" / ".." / "rel.ini"), "1");
  EXPECT_TRUE(batch.Commit());
  std::filesystem::current_path(old);
  EXPECT_EQ(ReadBytes(folder / "rel.ini"), "[A]\r\nk=1\r\n");
}

TEST_F(ProfileWrite, BatchLooksAtTheDiskOnceWhenItBegins) {
  WriteBytes(file, "[A]\r\nk=1\r\n");
  EXPECT_EQ(GetPrivateProfileString("A", "k", "", 16, file), "1");
  WriteBytes(file, "[A]\r\nk=zwei\r\n");  // changed before the batch: seen
  {
    ProfileBatch batch(file);
    EXPECT_EQ(GetPrivateProfileString("A", "k", "", 16, file), "zwei");
    WriteBytes(file, "[A]\r\nk=drei und mehr\r\n");  // changed during the batch: not looked at
    EXPECT_EQ(GetPrivateProfileString("A", "k", "", 16, file), "zwei");
    // The key exists but "zwei" has no leading number, which gives 0 and not the default 7.
    EXPECT_EQ(GetPrivateProfileInt("A", "k", 7, file), 0);
  }
  EXPECT_EQ(Disk(), "[A]\r\nk=drei und mehr\r\n");  // a batch without writes writes nothing
  EXPECT_EQ(GetPrivateProfileString("A", "k", "", 64, file), "drei und mehr");
}

// Batches on one file nest: the end of the inner one writes nothing while the outer is open.
// Commit writes what is pending but leaves the batch open, so the next write is pending again.
TEST_F(ProfileWrite, BatchHoldsWritesUntilCommit) {
  WriteBytes(file, "[A]\r\nx=0\r\n");
  {
    ProfileBatch batch(file);
    EXPECT_TRUE(WritePrivateProfileString("A", "x", "1", file));
    EXPECT_TRUE(WritePrivateProfileString("B", "y", "2", file));
    EXPECT_EQ(GetPrivateProfileString("A", "x", "", 16, file), "1");  // reads see pending writes
    EXPECT_EQ(Disk(), "[A]\r\nx=0\r\n");
    {
      ProfileBatch inner(file);
      EXPECT_TRUE(WritePrivateProfileString("B", "z", "3", file));
    }
    EXPECT_EQ(Disk(), "[A]\r\nx=0\r\n");  // the outer batch still holds them
    EXPECT_TRUE(batch.Commit());
    EXPECT_EQ(Disk(), "[A]\r\nx=1\r\n[B]\r\ny=2\r\nz=3\r\n");
    EXPECT_TRUE(WritePrivateProfileString("A", "x", "4", file));
  }
  EXPECT_EQ(Disk(), "[A]\r\nx=4\r\n[B]\r\ny=2\r\nz=3\r\n");  // written when the batch ended
  EXPECT_TRUE(WritePrivateProfileString("A", "x", "5", file));
  EXPECT_EQ(Disk(), "[A]\r\nx=5\r\n[B]\r\ny=2\r\nz=3\r\n");  // write-through again
}

TEST_F(ProfileWrite, FlushProfileWritesPendingBatch) {
  ProfileBatch batch(file);
  EXPECT_TRUE(WritePrivateProfileString("A", "x", "1", file));
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_TRUE(FlushProfile(file));
  EXPECT_EQ(Disk(), "[A]\r\nx=1\r\n");
  EXPECT_TRUE(WritePrivateProfileString("A", "x", "2", file));
  EXPECT_TRUE(FlushAllProfiles());
  EXPECT_EQ(Disk(), "[A]\r\nx=2\r\n");
}

TEST_F(ProfileWrite, FailedCommitReportsAndDropsPendingWrites) {
  const auto sub = folder / "sub";
  std::filesystem::create_directory(sub);
  const auto f = sub / "x.ini";
  ProfileBatch batch(f);
  // True means only that the change was taken into memory; the missing folder shows at the commit.
  EXPECT_TRUE(WritePrivateProfileString("A", "x", "1", f));
  std::filesystem::remove_all(sub);
  EXPECT_FALSE(batch.Commit());
  EXPECT_EQ(GetPrivateProfileString("A", "x", "weg", 16, f), "weg");
}

TEST_F(ProfileWrite, ForgetDropsPendingWrites) {
  WriteBytes(file, "[A]\r\nx=0\r\n");
  ProfileBatch batch(file);
  EXPECT_TRUE(WritePrivateProfileString("A", "x", "1", file));
  // Drops the pending x=1, so the next read gives the file's own value and the commit has nothing
  // to write, which counts as success.
  ForgetProfile(file);
  EXPECT_EQ(GetPrivateProfileString("A", "x", "", 16, file), "0");
  EXPECT_TRUE(batch.Commit());
  EXPECT_EQ(Disk(), "[A]\r\nx=0\r\n");
}

TEST_F(ProfileWrite, NoTemporaryFileIsLeft) {
  EXPECT_TRUE(WritePrivateProfileString("A", "x", "1", file));
  int count = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder.Path())) ++count;
  EXPECT_EQ(count, 1);
}

TEST_F(ProfileWrite, Utf8Helpers) {
  EXPECT_TRUE(WriteProfileStringUtf8("Stati\u00F6n", "Gr\u00F6\u00DFe", "F\u00F6rderband \u20AC", file));
  // U+20AC is the single byte 0x80 in Windows-1252. The literal breaks after \xDF because the 'e'
  // would count as another hex digit.
  EXPECT_EQ(Disk(),
            "[Stati\xF6n]\r\nGr\xF6\xDF"
            "e=F\xF6rderband \x80\r\n");
  EXPECT_EQ(GetProfileStringUtf8("STATI\u00D6N", "GR\u00D6\u00DFE", "", file), "F\u00F6rderband \u20AC");
  // Size 3 leaves room for two Windows-1252 bytes and the terminator, F and \xF6. The limit does
  // not count UTF-8 bytes, so the two-byte letter stays whole.
  EXPECT_EQ(GetProfileStringUtf8("STATI\u00D6N", "GR\u00D6\u00DFE", "", file, 3), "F\u00F6");
  EXPECT_EQ(GetProfileStringUtf8("X", "Y", "\u00C4nderung", file), "\u00C4nderung");
  EXPECT_TRUE(WriteProfileStringUtf8("Stati\u00F6n", "Gr\u00F6\u00DFe", nullptr, file));
  EXPECT_EQ(Disk(), "[Stati\xF6n]\r\n");
}

}  // namespace

namespace {

// Renaming a new file onto the link's own path would replace the link with a plain file and leave
// the target at x=1.
TEST(ProfileLinks, WritingThroughALinkKeepsTheLink) {
  TempFolder folder;
  const auto target = folder / "echt.ini";
  const auto link = folder / "verweis.ini";
  WriteBytes(target, "[A]\r\nx=1\r\n");
  std::filesystem::create_symlink(target, link);
  EXPECT_TRUE(WritePrivateProfileString("A", "x", "2", link));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadBytes(target), "[A]\r\nx=2\r\n");
}

// Root reads every file, so the check runs in a child process that gives up
// root first; the folder is open to that user, so nothing but the reader's
// own care keeps the file from being replaced.
TEST(ProfileUnreadable, IsNeverOverwritten) {
  TempFolder folder;
  const auto file = folder / "gesperrt.ini";
  WriteBytes(file, "[A]\r\nx=1\r\n");
  ::chmod(file.c_str(), 0);
  const bool root = ::geteuid() == 0;
  if (root) ::chmod(folder.Path().c_str(), 0777);
  const pid_t kind = ::fork();
  ASSERT_NE(kind, -1);
  // The group has to go first, since after setuid the process may no longer change it.
  if (kind == 0) {
    // No gtest in the child: the exit code tells what went wrong.
    if (root && (::setgid(65534) != 0 || ::setuid(65534) != 0 || ::geteuid() == 0)) ::_exit(10);
    // Bit 1 stands for a read that did not give the default, bit 2 for a write that claimed
    // success, so one exit code can report both.
    int fehler = 0;
    if (GetPrivateProfileString("A", "x", "def", 16, file) != "def") fehler |= 1;
    if (WritePrivateProfileString("A", "y", "2", file)) fehler |= 2;
    ::_exit(fehler);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(kind, &status, 0), kind);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 10) << "could not give up root";
  EXPECT_EQ(WEXITSTATUS(status) & 1, 0) << "the unreadable file was read";
  EXPECT_EQ(WEXITSTATUS(status) & 2, 0) << "the write was reported as done";
  ::chmod(file.c_str(), 0600);
  EXPECT_EQ(ReadBytes(file), "[A]\r\nx=1\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1) << "a file was left behind";
}

}  // namespace

namespace {

// Another process with its own cache writes the file between two reads.
TEST(ProfileProcesses, WritesOfAnotherProcessAreSeen) {
  TempFolder folder;
  const auto file = folder / "geteilt.ini";
  EXPECT_TRUE(WritePrivateProfileString("A", "x", "vorher", file));
  EXPECT_EQ(GetPrivateProfileString("A", "x", "", 32, file), "vorher");
  // The read above fills this process's cache, and fork gives the child a copy of it. What the
  // child writes changes only its own copy and the file, so the new values below have to come from
  // disk.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child must not return from the test: _exit ends it without running the destructor of
  // folder, which the parent still uses.
  if (child == 0) {
    const bool ok =
        WritePrivateProfileString("A", "x", "vom Kind", file) && WritePrivateProfileString("B", "neu", "1", file);
    ::_exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(GetPrivateProfileString("A", "x", "", 32, file), "vom Kind");
  EXPECT_EQ(GetPrivateProfileInt("B", "neu", 0, file), 1);
}

}  // namespace
