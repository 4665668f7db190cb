// Quitting with a changed STL program asks once: "Nein" writes nothing at
// all, "Ja" saves the program and the project.
#include <QTest>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "ProgrammTestSupport.h"
#include "app/ui/MainFrame.h"
#include "app/ui/StationWindows.h"
#include "model/Meldung.h"
#include "project/Projekt.h"
#include "resources/CommandIds.h"
#include "softplc/ui/TessarundDoc.h"
#include "softplc/ui/TessarundView.h"

namespace {

namespace fs = std::filesystem;

// Starts the program on a demo folder, types into the STL editor, quits and compares the folder's
// files from before and after. Dateien takes both snapshots, mapping each relative path to the
// file's full bytes, so new, missing and changed files can all be told apart. The four parameter
// cases combine two ways of quitting with the two answers.
std::map<std::string, std::string> Dateien(const fs::path& ordner) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(ordner)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    out[fs::relative(e.path(), ordner).string()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return out;
}

struct Fall {
  bool perMenue;  // Datei > Beenden, else the window's close
  int antwort;
};

class BeendenMitGeaendertemProgramm : public AufDemoordner, public testing::WithParamInterface<Fall> {};

TEST_P(BeendenMitGeaendertemProgramm, AnswerDecidesWhetherAnythingIsWritten) {
  const Fall fall = GetParam();
  ASSERT_TRUE(Starte());
  auto* doc = dynamic_cast<CTessarundDoc*>(StationWindows::FindeSPSDokument(0));
  ASSERT_NE(doc, nullptr);
  auto* view = dynamic_cast<CTessarundView*>(doc->GetFirstView());
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->Feld(), nullptr);
  // Taken after the start and before typing, so files that the start itself creates, such as the
  // lock, do not count as new.
  const auto vorher = Dateien(Ordner());
  QTest::keyClicks(view->Feld(), "NOP 0");
  ASSERT_TRUE(doc->IsModified());
  // Drops boxes shown during the start; the count of one below then covers quitting alone. With
  // AnswerAlways a repeated question would also be answered and show up as a second call.
  boxen.ForgetCalls();
  boxen.AnswerAlways(fall.antwort);
  if (fall.perMenue)
    app->MainFrame()->ExecuteCommand(Cmd::Beenden);
  else
    app->MainFrame()->Fenster()->close();
  EXPECT_FALSE(app->MainFrame()->Fenster()->isVisible());
  ASSERT_EQ(boxen.Calls().size(), 1u) << boxen.Calls().back().text;
  EXPECT_EQ(boxen.Calls()[0].text, projekt::SpeicherFrage);
  const auto nachher = Dateien(Ordner());
  if (fall.antwort == Antwort::Nein) {
    // Not the program, not its backup, not the project, the stations or Surface.dat.
    for (const auto& [name, bytes] : nachher) {
      ASSERT_TRUE(vorher.count(name)) << name << " is new";
      // Comparing inside EXPECT_TRUE keeps whole file contents out of the failure message.
      EXPECT_TRUE(bytes == vorher.at(name)) << name << " changed";
    }
    // Only the running program's lock goes with the project.
    for (const auto& [name, bytes] : vorher)
      if (name != "Projects/Demo.lock") {
        EXPECT_TRUE(nachher.count(name)) << name << " is gone";
      }
    return;
  }
  const std::string programm = "Projects/DemoSPS1.udf";
  ASSERT_TRUE(nachher.count(programm));
  EXPECT_TRUE(nachher.at(programm) != vorher.at(programm));
  ASSERT_TRUE(nachher.count("Projects/DemoBakSPS1.udf"));
  // The backup must match the newly saved program, not the earlier one: together with the check
  // above, the typed line has to be in both files.
  EXPECT_TRUE(nachher.at("Projects/DemoBakSPS1.udf") == nachher.at(programm));
  EXPECT_TRUE(nachher.count("Projects/DemoBak.bak"));
  EXPECT_TRUE(nachher.count("Projects/DemoBakStation1.sim"));
}

INSTANTIATE_TEST_SUITE_P(Beenden, BeendenMitGeaendertemProgramm,
                         testing::Values(Fall{false, Antwort::Nein}, Fall{true, Antwort::Nein},
                                         Fall{false, Antwort::Ja}, Fall{true, Antwort::Ja}),
                         [](const testing::TestParamInfo<Fall>& i) {
                           // Test names must be unique and made of letters, digits or underscores;
                           // Fall{true, Antwort::Nein} becomes "MenueNein".
                           return std::string(i.param.perMenue ? "Menue" : "Fenster") +
                                  (i.param.antwort == Antwort::Nein ? "Nein" : "Ja");
                         });

}  // namespace
