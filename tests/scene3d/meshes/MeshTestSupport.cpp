#include "MeshTestSupport.h"

#include "app/Meldung.h"

namespace meshtest {
namespace {

struct Meldung {
  std::string text, titel;
};
std::vector<Meldung> gMeldungen;

}  // namespace

void MeshFixture::InstalliereMeldungen() {
  gMeldungen.clear();
  SetzeMeldungsausgabe([](const std::string& text, const std::string& titel, int) {
    gMeldungen.push_back({text, titel});
    return 1;
  });
}

void MeshFixture::EntferneMeldungen() {
  SetzeMeldungsausgabe(nullptr);
  gMeldungen.clear();
}

// Every report must be the allocation-failure box; its tag follows the two line breaks.
std::vector<std::string> MeshFixture::Tags() const {
  static const std::string kKopf = "Benötigter Speicher nicht zugeteilt in:\n\n";
  std::vector<std::string> tags;
  for (const Meldung& m : gMeldungen) {
    EXPECT_EQ(m.titel, "Fehlermeldung");
    EXPECT_EQ(m.text.rfind(kKopf, 0), 0u) << m.text;
    tags.push_back(m.text.substr(kKopf.size()));
  }
  return tags;
}

}  // namespace meshtest
