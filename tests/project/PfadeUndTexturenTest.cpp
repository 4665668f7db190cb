/*
 * Checks how names and paths stored in Windows form are matched to files on a case-sensitive disk,
 * which project names are accepted, where the backup mark goes in a file name, and how the texture
 * lists are built. The path and texture tests create files in the program folder that ProjektTest
 * sets up and compare the spelling found there; the name tests work on plain strings.
 */
#include "ProjektTestbasis.h"
#include "model/Pfade.h"
#include "model/Texturlisten.h"

using namespace projekt;

class PfadeTest : public ProjektTest {};

TEST_F(PfadeTest, NamesInAnotherCaseAreFound) {
  SchreibeBytes(programm_ / "Projects" / "Anlage" / "TEXTURE" / "Holz.BMP", "x");
  const std::string gesucht = programm_.string() + "/projects/anlage/Texture/holz.bmp";
  // Each level is matched on its own, and the result carries the spelling on disk.
  EXPECT_EQ(FindeVorhandenenPfad(gesucht), (programm_ / "Projects" / "Anlage" / "TEXTURE" / "Holz.BMP").string());
  const std::string fehlt = programm_.string() + "/projects/nichts.bmp";
  // Without a match the path comes back as it was asked for, so the caller can still create it.
  EXPECT_EQ(FindeVorhandenenPfad(fehlt), fehlt);
  SchreibeBytes(programm_ / "F\xC3\x96rder.prj", "x");
  // Matching has to cover the UTF-8 umlauts too, here small against capital O umlaut.
  EXPECT_EQ(FindeVorhandenenPfad(programm_.string() + "/f\xC3\xB6rder.PRJ"),
            (programm_ / "F\xC3\x96rder.prj").string());
}

TEST_F(PfadeTest, WindowsFoldersAreMappedBelowTheProgramFolder) {
  fs::create_directories(programm_ / "Projects" / "Kunde");
  const std::string p = programm_.string();
  EXPECT_EQ(LokalerOrdner("C:\\Korvanta\\Projects\\", p), p + "/Projects/");
  // Everything before the known folder is dropped, and the rest takes the spelling on disk.
  EXPECT_EQ(LokalerOrdner("D:\\Daten\\projects\\kunde\\", p), p + "/Projects/Kunde/");
  EXPECT_EQ(LokalerOrdner("\\Projects\\", p), p + "/Projects/");
  // Drive and ".." parts vanish; no known folder remains to map.
  EXPECT_EQ(LokalerOrdner("C:\\..\\..\\etc\\", p), "/etc/");
  EXPECT_EQ(LokalerOrdner("/lokal/bleibt/", p), "/lokal/bleibt/");
  EXPECT_EQ(LokalerOrdner("E:\\Nirgends\\", p), "/Nirgends/");
}

TEST_F(PfadeTest, WindowsFilePathsFindTheirFile) {
  SchreibeBytes(programm_ / "Roboter" / "prog1.MB4", "x");
  const std::string p = programm_.string();
  EXPECT_EQ(LokalerDateipfad("C:\\Korvanta\\ROBOTER\\Prog1.mb4", p), p + "/Roboter/prog1.MB4");
  EXPECT_EQ(LokalerDateipfad("/schon/lokal.mb4", p), "/schon/lokal.mb4");
  EXPECT_EQ(LokalerDateipfad("C:\\", p), "/");
}

TEST(Projektname, OnlyPlainNamesAreProjectNames) {
  for (const char* gut : {"Anlage", "F\xC3\xB6rderband 2", "a.b"}) EXPECT_TRUE(IstGueltigerProjektname(gut)) << gut;
  for (const char* schlecht : {"", ".", "..", "Unknown", "a/b", "a\\b", "C:x", "a\nb"})
    EXPECT_FALSE(IstGueltigerProjektname(schlecht)) << schlecht;
}

TEST(Backupname, BakGoesBeforeTheFixedPart) {
  // The last "Station" counts, as the project name may contain the word itself.
  EXPECT_EQ(MitBackupVorsatz("/p/StationAStation1.sim", "Station"), "/p/StationABakStation1.sim");
  EXPECT_EQ(MitBackupVorsatz("/p/ANLAGESTATION1.SIM", "Station"), "/p/ANLAGEBakSTATION1.SIM");
  // Folders are not searched; a name without the fixed part gets "Bak" in front.
  EXPECT_EQ(MitBackupVorsatz("/Station/x.sim", "Station"), "/Station/Bakx.sim");
}

class TexturlistenTest : public ProjektTest {};

TEST_F(TexturlistenTest, BitmapsOfTheFoldersInNameOrder) {
  for (const char* n : {"stahl.bmp", "Holz.BMP", "liesmich.txt", "Alu.bmp"})
    SchreibeBytes(programm_ / "texture" / n, "x");
  // A name of 74 characters is left out of the list, as is the folder below despite its ending.
  SchreibeBytes(programm_ / "texture" / (std::string(70, 'L') + ".bmp"), "x");
  fs::create_directories(programm_ / "texture" / "Ordner.bmp");
  ErmittleSystemtexturen();
  const auto& liste = Anwendungsdaten.Systemtexturliste;
  ASSERT_EQ(liste.Anzahl(), 3);
  EXPECT_STREQ(liste.Namen[0].data(), "Alu.bmp");
  EXPECT_STREQ(liste.Namen[1].data(), "Holz.BMP");
  EXPECT_STREQ(liste.Namen[2].data(), "stahl.bmp");

  BereiteProjektVor();
  ErmittleProjektTexturen();
  ASSERT_EQ(Anwendungsdaten.Projekttexturliste.Anzahl(), 2);
  EXPECT_EQ(SucheProjektTexture("STAHL.BMP"), 1);
  EXPECT_EQ(SucheProjektTexture(""), -1);
  EXPECT_EQ(SucheProjektTexture("Kupfer.bmp"), -1);
  // Another project replaces the whole project list; the system list stays.
  WaehleProjekt("Leer");
  ErmittleProjektTexturen();
  EXPECT_EQ(Anwendungsdaten.Projekttexturliste.Anzahl(), 0);
  EXPECT_EQ(Anwendungsdaten.Systemtexturliste.Anzahl(), 3);
}
