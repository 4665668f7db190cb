/*
 * Reads profile files key by key and changes them in two ways: a new file is collected in memory
 * and written in one go, while an existing one is edited in a temporary copy that is then renamed
 * over it. Both writers deliver their result in Abschliessen() and then drop the cached copy of
 * the file, so that the next read does not get the old contents.
 */
#include "project/Profilzugriff.h"

#include "platform/ini/Profile.h"
#include "platform/ini/ProfileWriter.h"
#include "project/Dateizugriff.h"

namespace projekt {

namespace {

// Loads read key after key from one file: its path is made once.
const std::filesystem::path& PfadVon(const std::string& datei) {
  // Each thread keeps its own last name and path, so no lock is needed. The returned reference
  // holds until the same thread asks for another file.
  thread_local std::string letzte;
  thread_local std::filesystem::path pfad;
  if (datei != letzte || pfad.empty()) {
    letzte = datei;
    pfad = datei;
  }
  return pfad;
}

}  // namespace

std::string LeseProfil(const std::string& datei, std::string_view sektion, std::string_view schluessel,
                       std::string_view vorgabe, std::size_t puffer) {
  return ReadProfileValue(sektion, schluessel, vorgabe, puffer, PfadVon(datei));
}

Profilschreiber::Profilschreiber(const std::string& datei)
    : datei_(datei), inhalt_(std::make_unique<ini::ProfileWriter>()) {
  LoescheDatei(datei_);
}

Profilschreiber::~Profilschreiber() = default;

void Profilschreiber::Schreibe(std::string_view sektion, std::string_view schluessel, std::string_view wert) {
  // Keys that arrive after Abschliessen() are dropped silently.
  if (offen_) inhalt_->Set(sektion, schluessel, wert);
}

bool Profilschreiber::Abschliessen() {
  // A second call writes nothing and repeats the first result. Without any key the result is true
  // and no file is made.
  if (!offen_) return ok_;
  offen_ = false;
  ok_ = inhalt_->Empty() || SchreibeDatei(datei_, inhalt_->Bytes());
  VergissProfil(datei_);
  return ok_;
}

Profilaenderung::Profilaenderung(const std::string& datei) : datei_(datei), tmp_(datei + ".~aend") {
  std::error_code ec;
  std::filesystem::remove(tmp_, ec);
  if (std::filesystem::is_regular_file(datei_, ec)) std::filesystem::copy_file(datei_, tmp_, ec);
  if (ec) ok_ = false;
  // An earlier change may have left cached contents under this same temporary name; they have to
  // go before the batch starts on the new copy.
  ForgetProfile(tmp_);
  stapel_ = std::make_unique<ProfileBatch>(tmp_);
}

Profilaenderung::~Profilaenderung() {
  // Abschliessen() releases the batch, so one still held here means the change was abandoned: the
  // working copy is removed and the original stays untouched.
  if (stapel_) {
    stapel_.reset();
    std::error_code ec;
    std::filesystem::remove(tmp_, ec);
    ForgetProfile(tmp_);
  }
}

std::string Profilaenderung::Lese(std::string_view sektion, std::string_view schluessel, std::string_view vorgabe) {
  return LeseProfil(tmp_, sektion, schluessel, vorgabe);
}

void Profilaenderung::Schreibe(std::string_view sektion, std::string_view schluessel, std::string_view wert) {
  // A failed write is remembered, and Abschliessen() then discards the whole change.
  if (!WriteProfileValue(sektion, schluessel, wert, tmp_)) ok_ = false;
}

void Profilaenderung::LoescheSektion(std::string_view sektion) {
  const std::string s(sektion);
  DeleteProfileSection(s.c_str(), tmp_);
}

void Profilaenderung::LoescheSchluessel(std::string_view sektion, std::string_view schluessel) {
  const std::string s(sektion), k(schluessel);
  DeleteProfileKey(s.c_str(), k.c_str(), tmp_);
}

std::vector<std::pair<std::string, std::string>> Profilaenderung::Sektion(std::string_view sektion) {
  const std::string s(sektion);
  return GetPrivateProfileSection(s.c_str(), tmp_);
}

bool Profilaenderung::Abschliessen() {
  // The batch is committed and released before the rename, so that the complete copy takes the old
  // file's place. If any step fails, the copy is deleted. A second call returns false, even after
  // a success.
  if (!stapel_) return false;
  if (ok_ && !stapel_->Commit()) ok_ = false;
  stapel_.reset();
  std::error_code ec;
  if (ok_) std::filesystem::rename(tmp_, datei_, ec);
  if (!ok_ || ec) {
    std::filesystem::remove(tmp_, ec);
    ok_ = false;
  }
  ForgetProfile(tmp_);
  ForgetProfile(datei_);
  return ok_;
}

void VergissProfil(const std::string& datei) { ForgetProfile(datei); }

}  // namespace projekt
