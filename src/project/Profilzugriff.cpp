#include "project/Profilzugriff.h"

#include "platform/ini/Profile.h"

namespace projekt {

std::string LeseProfil(const std::string& datei, std::string_view sektion, std::string_view schluessel,
                       std::string_view vorgabe, std::size_t puffer) {
  const std::string s(sektion), k(schluessel), v(vorgabe);
  return GetPrivateProfileString(s.c_str(), k.c_str(), v.c_str(), puffer, datei);
}

Profilschreiber::Profilschreiber(const std::string& datei) : datei_(datei) {
  std::error_code ec;
  std::filesystem::remove(datei_, ec);
  ForgetProfile(datei_);
  stapel_ = std::make_unique<ProfileBatch>(datei_);
}

Profilschreiber::~Profilschreiber() = default;

void Profilschreiber::Schreibe(std::string_view sektion, std::string_view schluessel, std::string_view wert) {
  if (!ok_ || !stapel_) return;
  const std::string s(sektion), k(schluessel), v(wert);
  if (!WritePrivateProfileString(s.c_str(), k.c_str(), v.c_str(), datei_)) ok_ = false;
}

bool Profilschreiber::Abschliessen() {
  if (!stapel_) return ok_;
  if (ok_ && !stapel_->Commit()) ok_ = false;
  stapel_.reset();
  if (!ok_) ForgetProfile(datei_);
  return ok_;
}

void VergissProfil(const std::string& datei) { ForgetProfile(datei); }

}  // namespace projekt
