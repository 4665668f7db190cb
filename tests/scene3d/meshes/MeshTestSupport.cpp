/*
 * Keeps a recording message-box service installed between a test's set-up and tear-down, and turns
 * the recorded boxes into a list of tags, checking the caption, button and heading of each on the
 * way.
 */
#include "MeshTestSupport.h"

#include <memory>

#include "platform/services/TestServices.h"

namespace meshtest {
namespace {

struct Meldungen {
  RecordingMessageBoxes boxen;
  // Declared after boxen because it takes its address; it is therefore also destroyed first.
  ScopedService<IMessageBoxService> aktiv{&boxen};
};
std::unique_ptr<Meldungen> gMeldungen;

}  // namespace

void MeshFixture::InstalliereMeldungen() { gMeldungen = std::make_unique<Meldungen>(); }

void MeshFixture::EntferneMeldungen() { gMeldungen.reset(); }

// Every report must be the allocation-failure box; its tag follows the two line breaks.
std::vector<std::string> MeshFixture::Tags() const {
  static const std::string kKopf = "Benötigter Speicher nicht zugeteilt in:\n\n";
  std::vector<std::string> tags;
  for (const RecordingMessageBoxes::Call& m : gMeldungen->boxen.Calls()) {
    EXPECT_EQ(m.caption, "Fehlermeldung");
    EXPECT_EQ(m.Buttons(), MB::Ok);
    EXPECT_EQ(m.text.rfind(kKopf, 0), 0u) << m.text;
    tags.push_back(m.text.substr(kKopf.size()));
  }
  return tags;
}

}  // namespace meshtest
