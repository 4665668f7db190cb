// One station file that cannot be read costs no other station, its backup
// stands in for it, and no save writes over a file that was not read.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ProjektTestbasis.h"
#include "project/Dateizugriff.h"
#include "project/Projekt.h"
#include "project/Stationsdatei.h"

using namespace projekt;

namespace {

// Damages one station file of a full project in five ways, with and without its backup, and checks
// what loading and saving then make of it. The tables behind Stationstabelle and Anwendungsdaten
// are global, so Neustart empties them between phases and LadeProjekt has to take its data from
// disk. BaueProjekt fills the tables, SetzeFassung stamps a version number into the positions, and
// Fassung reads it back, which shows from which file a station came. A project must be saved twice
// before the damage: the second save is what turns version 1 into the backup.
enum class Schaden { Abgeschnitten, Leer, ZuViele, Ordner, Fehlt };

const char* Name(Schaden s) {
  switch (s) {
    case Schaden::Abgeschnitten:
      return "abgeschnitten";
    case Schaden::Leer:
      return "leer";
    case Schaden::ZuViele:
      return "zu viele";
    case Schaden::Ordner:
      return "Ordner";
    case Schaden::Fehlt:
      return "fehlt";
  }
  return "";
}

// The search text "Anzahl=3" in the ZuViele case spells this number out, so both must change
// together.
constexpr int kKoerper = 3;

class UnlesbareStationTest : public ProjektTest {
 protected:
  // Stands for a program start: the globals are reset first, then the folder, interface table and
  // project name are set again, because the reset would wipe them. Recorded message boxes are
  // dropped too, so Meldungen() counts from here.
  void Neustart() {
    ResetGlobals();
    Anwendungsdaten.Programmordner = programm_.string();
    Anwendungsdaten.Interfacetypanzahl = FuelleInterfacetabelle(Anwendungsdaten.Interfacetabelle);
    WaehleProjekt("Gross");
    boxen_.ForgetCalls();
    // What is read and written counts here, not how fast it reaches the disk.
    SetzeSpuelen(false);
  }
  // Every station with its own bodies; the version shows in their positions.
  void BaueProjekt() {
    Neustart();
    std::error_code ec;
    // The error code overload does not throw, so leftovers of the previous round go without a
    // failure ending the test.
    fs::remove_all(Projekte(), ec);
    fs::create_directories(Projekte());
    Anwendungsdaten.Stationsanzahl = MaxStationen;
    for (int s = 0; s < MaxStationen; ++s) {
      BereiteNeueStationVor(s);
      ASSERT_EQ(LegeSzenenfelderAn(s), 0);
      Stationstabelle[s].Koerperanzahl = kKoerper;
      for (int i = 0; i < kKoerper; ++i)
        std::snprintf(Stationstabelle[s].Koerperliste[i].Name, ElementnameLaenge, "K%d.%d", s, i);
    }
  }
  // Only the first coordinate of each body carries the version; names and counts stay as
  // BaueProjekt set them.
  void SetzeFassung(int fassung) {
    for (int s = 0; s < MaxStationen; ++s)
      for (int i = 0; i < kKoerper; ++i) Stationstabelle[s].Koerperliste[i].Position[0] = static_cast<float>(fassung);
  }
  // Gives the version, or a value below 1 that tells what is wrong: the negated body count when it
  // is not 3 (0 for an empty station, -1 for one body), or -100 when the first body belongs to
  // another station.
  static int Fassung(int s) {
    const Stationsdaten& st = Stationstabelle[s];
    if (st.Koerperanzahl != kKoerper) return -st.Koerperanzahl;
    char name[ElementnameLaenge];
    std::snprintf(name, sizeof name, "K%d.0", s);
    if (std::strcmp(st.Koerperliste[0].Name, name) != 0) return -100;
    return static_cast<int>(st.Koerperliste[0].Position[0]);
  }
  // Indices count from 0 and file names from 1: s = 7 gives GrossStation8.sim.
  fs::path Station(int s) const { return Datei("GrossStation" + std::to_string(s + 1) + ".sim"); }
  fs::path Backup(int s) const { return Datei("GrossBakStation" + std::to_string(s + 1) + ".sim"); }
};

TEST_F(UnlesbareStationTest, OneUnreadableStationFileNeverCostsAnotherStation) {
  for (const Schaden schaden :
       {Schaden::Abgeschnitten, Schaden::Leer, Schaden::ZuViele, Schaden::Ordner, Schaden::Fehlt})
    for (const int k : {0, 7, MaxStationen - 1})
      for (const bool sicherung : {true, false}) {
        SCOPED_TRACE(std::string(Name(schaden)) + " an Station " + std::to_string(k + 1) +
                     (sicherung ? " mit Sicherung" : " ohne Sicherung"));
        BaueProjekt();
        SetzeFassung(1);
        ASSERT_EQ(SpeicherProjekt(0), 1);
        // After this save the station files hold version 2 and the backups version 1.
        SetzeFassung(2);
        ASSERT_EQ(SpeicherProjekt(0), 1);
        std::vector<std::string> fassung2(MaxStationen);
        for (int s = 0; s < MaxStationen; ++s) fassung2[s] = LiesBytes(Station(s));
        // Read before the backup may be removed, to compare with it after the later saves.
        const std::string fassung1 = LiesBytes(Backup(k));
        if (!sicherung) fs::remove(Backup(k));

        const std::string gut = fassung2[k];
        switch (schaden) {
          case Schaden::Abgeschnitten:  // what a crash in the middle of writing leaves
            // The cut falls just before the second body, so K0 is the one body left; this is where
            // the expected -1 below comes from.
            SchreibeBytes(Station(k), gut.substr(0, gut.find("K1=")));
            break;
          case Schaden::Leer:  // what a power cut after an unflushed write leaves
            SchreibeBytes(Station(k), "");
            break;
          case Schaden::ZuViele: {
            std::string t = gut;
            // The section name is part of the search so that an Anzahl line of another section is
            // not hit.
            const std::string anzahl = "[Koerperdaten]\r\nAnzahl=3";
            ASSERT_NE(t.find(anzahl), std::string::npos);
            t.replace(t.find(anzahl), anzahl.size(), "[Koerperdaten]\r\nAnzahl=4097");
            SchreibeBytes(Station(k), t);
            break;
          }
          case Schaden::Ordner:
            // The file has to go before a folder can take its path. The inner folder keeps it from
            // being empty, so a plain remove cannot clear it away.
            fs::remove(Station(k));
            fs::create_directories(Station(k) / "drin");
            break;
          case Schaden::Fehlt:
            fs::remove(Station(k));
            break;
        }
        const bool ordner = schaden == Schaden::Ordner;
        // A folder has no bytes to compare; its case is checked through the inner folder instead.
        const std::string beschaedigt = ordner ? "" : LiesBytes(Station(k));

        Neustart();
        ASSERT_EQ(LadeProjekt(), 1);
        ASSERT_EQ(Meldungen().size(), 1u);
        const std::string& text = Meldungen()[0].text;
        EXPECT_NE(text.find(Station(k).string()), std::string::npos) << text;
        // The following station's file must not be named: for k = 0 that is Station2.sim.
        EXPECT_EQ(text.find("Station" + std::to_string(k + 2) + ".sim"), std::string::npos) << text;
        if (sicherung) {
          EXPECT_NE(text.find("aus der Sicherung\n" + Backup(k).string()), std::string::npos) << text;
        }
        for (int s = 0; s < MaxStationen; ++s)
          if (s != k) {
            EXPECT_EQ(Fassung(s), 2) << s;
          }
        // With a backup version 1 comes back. Without one, the cut file still yields one body (-1)
        // and the other kinds of damage leave an empty station (0).
        const int erwartet = sicherung ? 1 : schaden == Schaden::Abgeschnitten ? -1 : 0;
        EXPECT_EQ(Fassung(k), erwartet);
        // Protection applies to a file that exists but gave no data and had no backup. A missing
        // file has no content to lose, so its station may be saved normally.
        const bool geschuetzt = !sicherung && schaden != Schaden::Fehlt;
        EXPECT_EQ(StationsLadestand(k) == Ladestand::NichtGeladen, geschuetzt);

        // Saved twice: the second save would also have replaced the backups.
        for (int mal = 0; mal < 2; ++mal) {
          // Messages of the load or of the previous save would otherwise be counted again.
          boxen_.ForgetCalls();
          if (sicherung && ordner) {
            // The folder stays: that station's file and, after it, the project file are not written.
            EXPECT_EQ(SpeicherProjekt(0), 0);
            ASSERT_EQ(Meldungen().size(), 2u);
            EXPECT_NE(Meldungen()[0].text.find(Station(k).string()), std::string::npos);
            EXPECT_NE(Meldungen()[1].text.find("Gross.prj"), std::string::npos);
          } else {
            EXPECT_EQ(SpeicherProjekt(0), 1);
            EXPECT_TRUE(Meldungen().empty()) << Meldungen()[0].text;
          }
        }
        // Loading and saving an unchanged station must give the same bytes, even after two saves.
        for (int s = 0; s < MaxStationen; ++s) {
          if (s != k) {
            EXPECT_EQ(LiesBytes(Station(s)), fassung2[s]) << s;
          }
        }
        if (sicherung) {
          // The backup still holds version 1, and below the station file has been rewritten from
          // the data loaded out of it.
          EXPECT_EQ(LiesBytes(Backup(k)), fassung1);
          if (ordner) {
            EXPECT_TRUE(fs::is_directory(Station(k)));
          } else {
            EXPECT_EQ(LiesBytes(Station(k)), fassung1);
          }
        } else if (schaden == Schaden::Fehlt) {
          // Nothing was there to protect, so the save creates the file, here with an empty
          // station.
          EXPECT_TRUE(fs::is_regular_file(Station(k)));
        } else {
          // Not read, not changed: the file stays exactly as it was, and no backup takes its place.
          if (ordner) {
            EXPECT_TRUE(fs::is_directory(Station(k) / "drin"));
          } else {
            EXPECT_EQ(LiesBytes(Station(k)), beschaedigt);
          }
          EXPECT_FALSE(fs::exists(Backup(k)));
        }

        Neustart();
        ASSERT_EQ(LadeProjekt(), 1);
        // The message returns only where the damage is still on disk: a protected file, or the
        // folder that blocked the write. In the other cases the saves have put a readable file
        // there.
        const bool wieder = geschuetzt || (sicherung && ordner);
        EXPECT_EQ(Meldungen().size(), wieder ? 1u : 0u);
        for (int s = 0; s < MaxStationen; ++s) {
          if (s != k) {
            EXPECT_EQ(Fassung(s), 2) << s;
          }
        }
        EXPECT_EQ(Fassung(k), erwartet);
      }
}

// A station that was not read is written again once the user changes it.
TEST_F(UnlesbareStationTest, ChangedStationIsWrittenOverItsUnreadFile) {
  BaueProjekt();
  SetzeFassung(2);
  ASSERT_EQ(SpeicherProjekt(0), 1);
  SchreibeBytes(Station(4), "");
  // Without the backup the fifth station has no source left and ends up as NichtGeladen.
  fs::remove(Backup(4));
  Neustart();
  ASSERT_EQ(LadeProjekt(), 1);
  ASSERT_EQ(StationsLadestand(4), Ladestand::NichtGeladen);
  ASSERT_EQ(SpeicherProjekt(0), 1);
  // Saving without a change leaves the empty file alone, although the save reports success.
  EXPECT_EQ(LiesBytes(Station(4)), "");
  // Just the table is changed, no flag is set: the save has to notice the difference by itself.
  Stationstabelle[4].ViewportX = 5.0f;
  ASSERT_EQ(SpeicherProjekt(0), 1);
  EXPECT_NE(LiesBytes(Station(4)).find("ViewportX=5"), std::string::npos);
  // The empty file it replaced is kept as the backup: nothing better was there.
  EXPECT_TRUE(fs::exists(Backup(4)));
  // Once written, the station counts as loaded and is no longer held back from saving.
  EXPECT_EQ(StationsLadestand(4), Ladestand::Geladen);
}

}  // namespace
