// Replacing a file with its backup kept, and the writer of new profile files.

#include <sys/stat.h>

#include <string>
#include <vector>

#include "ProjektTestbasis.h"
#include "project/Dateizugriff.h"
#include "project/Profilzugriff.h"

using namespace projekt;

namespace {

ino_t Inode(const fs::path& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}

class DateizugriffTest : public ProjektTest {
 protected:
  void SetUp() override {
    ProjektTest::SetUp();
    datei_ = fs::path(Programm()) / "a.sim";
    backup_ = fs::path(Programm()) / "Baka.sim";
    neu_ = fs::path(Programm()) / "a.sim.~neu";
  }
  std::string Programm() const { return Anwendungsdaten.Programmordner; }
  fs::path datei_, backup_, neu_;
};

TEST_F(DateizugriffTest, PreviousFileBecomesTheBackupAndNeverSharesTheNewBytes) {
  SchreibeBytes(datei_, "alt");
  SchreibeBytes(neu_, "neu");
  ASSERT_TRUE(ErsetzeMitBackup(neu_, datei_, backup_));
  EXPECT_EQ(LiesBytes(datei_), "neu");
  EXPECT_EQ(LiesBytes(backup_), "alt");
  EXPECT_FALSE(fs::exists(neu_));
  EXPECT_NE(Inode(datei_), Inode(backup_));
  // Writing the file in place afterwards leaves the backup alone.
  ASSERT_TRUE(WritePrivateProfileString("S", "k", "v", datei_));
  ASSERT_TRUE(KopiereDatei(datei_, datei_.string() + ".kopie"));
  EXPECT_EQ(LiesBytes(backup_), "alt");
  // A second save keeps the first save as the backup, replacing the older one.
  SchreibeBytes(neu_, "dritte");
  ASSERT_TRUE(ErsetzeMitBackup(neu_, datei_, backup_));
  EXPECT_EQ(LiesBytes(backup_), "neu\r\n[S]\r\nk=v\r\n");
  EXPECT_EQ(LiesBytes(datei_), "dritte");
}

TEST_F(DateizugriffTest, WithoutAPreviousFileNoBackupIsMade) {
  SchreibeBytes(neu_, "neu");
  ASSERT_TRUE(ErsetzeMitBackup(neu_, datei_, backup_));
  EXPECT_EQ(LiesBytes(datei_), "neu");
  EXPECT_FALSE(fs::exists(backup_));
}

TEST_F(DateizugriffTest, FailedReplaceKeepsTheFileAndABackupOfItsOwn) {
  SchreibeBytes(datei_, "alt");
  // No new file to rename: the replace fails after the backup was made.
  EXPECT_FALSE(ErsetzeMitBackup(neu_, datei_, backup_));
  EXPECT_EQ(LiesBytes(datei_), "alt");
  EXPECT_EQ(LiesBytes(backup_), "alt");
  EXPECT_NE(Inode(datei_), Inode(backup_));
}

TEST_F(DateizugriffTest, BackupThatCannotBeMadeFailsTheReplaceAndKeepsTheFile) {
  SchreibeBytes(datei_, "alt");
  SchreibeBytes(neu_, "neu");
  fs::create_directories(backup_ / "x");  // neither a link nor a copy can take this name
  EXPECT_FALSE(ErsetzeMitBackup(neu_, datei_, backup_));
  EXPECT_EQ(LiesBytes(datei_), "alt");
  EXPECT_FALSE(fs::exists(neu_));
  EXPECT_TRUE(fs::is_directory(backup_ / "x"));
  for (const char* rest : {".~link", ".~kopie"}) EXPECT_FALSE(fs::exists(backup_.string() + rest)) << rest;
}

// A save stopped between the backup link and the rename leaves the file and
// its backup as one file, and a link beside it.
TEST_F(DateizugriffTest, FileAndBackupThatAreOneFileAreParted) {
  SchreibeBytes(datei_, "alt");
  fs::create_hard_link(datei_, backup_);
  fs::create_hard_link(datei_, backup_.string() + ".~link");
  SchreibeBytes(neu_, "neu");
  ASSERT_TRUE(ErsetzeMitBackup(neu_, datei_, backup_));
  EXPECT_EQ(LiesBytes(datei_), "neu");
  EXPECT_EQ(LiesBytes(backup_), "alt");
  EXPECT_NE(Inode(datei_), Inode(backup_));
  EXPECT_FALSE(fs::exists(backup_.string() + ".~link"));
  // A replace that fails leaves no shared bytes behind either.
  fs::remove(backup_);
  fs::create_hard_link(datei_, backup_);
  EXPECT_FALSE(ErsetzeMitBackup(neu_, datei_, backup_));
  EXPECT_EQ(LiesBytes(backup_), "neu");
  EXPECT_NE(Inode(datei_), Inode(backup_));
}

TEST_F(DateizugriffTest, UnreadFileIsReplacedWithoutTakingTheBackupsPlace) {
  SchreibeBytes(datei_, "");
  SchreibeBytes(backup_, "gut");
  SchreibeBytes(neu_, "neu");
  ASSERT_TRUE(ErsetzeMitBackup(neu_, datei_, backup_, false));
  EXPECT_EQ(LiesBytes(datei_), "neu");
  EXPECT_EQ(LiesBytes(backup_), "gut");
}

TEST_F(DateizugriffTest, StepRefusedByTheCheckFailsAsAFullDiskWould) {
  std::vector<std::string> geschrieben;
  SetzeDateipruefung([&](Dateischritt schritt, const std::string& pfad) {
    if (schritt == Dateischritt::Schreiben) geschrieben.push_back(pfad);
    return schritt != Dateischritt::Schreiben;
  });
  EXPECT_FALSE(SchreibeDateiSicher(datei_.string(), "x"));
  EXPECT_FALSE(fs::exists(datei_));
  EXPECT_FALSE(fs::exists(datei_.string() + ".~kopie"));
  ASSERT_EQ(geschrieben.size(), 1u);
  EXPECT_EQ(geschrieben[0], datei_.string() + ".~kopie");
  SetzeDateipruefung(nullptr);
  EXPECT_TRUE(SchreibeDateiSicher(datei_.string(), "x"));
}

TEST_F(DateizugriffTest, LinkedFileIsBackedUpByContent) {
  const fs::path ziel = fs::path(Programm()) / "ziel.sim";
  SchreibeBytes(ziel, "ziel");
  fs::create_symlink(ziel, datei_);
  SchreibeBytes(neu_, "neu");
  ASSERT_TRUE(ErsetzeMitBackup(neu_, datei_, backup_));
  EXPECT_FALSE(fs::is_symlink(backup_));
  EXPECT_EQ(LiesBytes(backup_), "ziel");
  EXPECT_EQ(LiesBytes(ziel), "ziel");
  EXPECT_EQ(LiesBytes(datei_), "neu");
}

TEST_F(DateizugriffTest, ProfileWriterMakesNoFileWithoutAKeyAndReplacesAnOldOne) {
  SchreibeBytes(neu_, "[Alt]\r\nk=1\r\n");
  {
    Profilschreiber w(neu_.string());
    EXPECT_TRUE(w.Abschliessen());
  }
  EXPECT_FALSE(fs::exists(neu_));
  Profilschreiber w(neu_.string());
  w.Schreibe("S", "a", "1");
  w.Schreibe("T", "b", "2");
  w.Schreibe("S", "a", "3");  // back to a key written before
  ASSERT_TRUE(w.Abschliessen());
  EXPECT_TRUE(w.Abschliessen());
  EXPECT_EQ(LiesBytes(neu_), "[S]\r\na=3\r\n[T]\r\nb=2\r\n");
  EXPECT_EQ(LeseProfil(neu_.string(), "T", "b", ""), "2");
}

TEST_F(DateizugriffTest, ProfileWriterThatCannotWriteReportsIt) {
  fs::create_directories(neu_ / "x");  // a folder in the way
  Profilschreiber w(neu_.string());
  w.Schreibe("S", "a", "1");
  EXPECT_FALSE(w.Abschliessen());
}

}  // namespace
