#include "project/Dateizugriff.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/ini/Profile.h"

namespace fs = std::filesystem;

namespace projekt {

bool DateiVorhanden(const std::string& pfad) {
  std::error_code ec;
  return !pfad.empty() && fs::is_regular_file(pfad, ec);
}

bool OrdnerVorhanden(const std::string& pfad) {
  std::error_code ec;
  return !pfad.empty() && fs::is_directory(pfad, ec);
}

bool KopiereDatei(const std::string& quelle, const std::string& ziel) {
  if (!DateiVorhanden(quelle)) return false;
  std::string inhalt;
  if (!LeseDatei(quelle, inhalt)) return false;
  const bool ok = SchreibeDateiSicher(ziel, inhalt);
  ForgetProfile(ziel);
  return ok;
}

bool LoescheDatei(const std::string& pfad) {
  std::error_code ec;
  fs::remove(pfad, ec);
  ForgetProfile(pfad);
  return !fs::exists(fs::symlink_status(pfad, ec));
}

bool BenenneDateiUm(const std::string& alt, const std::string& neu) {
  std::error_code ec;
  fs::rename(alt, neu, ec);
  ForgetProfile(alt);
  ForgetProfile(neu);
  return !ec;
}

bool ErzeugeOrdner(const std::string& pfad) {
  std::error_code ec;
  fs::create_directories(pfad, ec);
  return fs::is_directory(pfad, ec);
}

bool LeseDatei(const std::string& pfad, std::string& inhalt) {
  std::ifstream in(pfad, std::ios::binary);
  if (!in) return false;
  // In blocks: the backups of a save copy every file of the project.
  inhalt.clear();
  char block[65536];
  while (in.read(block, sizeof block) || in.gcount() > 0) inhalt.append(block, static_cast<std::size_t>(in.gcount()));
  return !in.bad();
}

bool DateienGleich(const std::string& a, const std::string& b) {
  std::string x, y;
  return DateiVorhanden(a) && DateiVorhanden(b) && LeseDatei(a, x) && LeseDatei(b, y) && x == y;
}

std::string TemporaererName(const std::string& pfad) { return pfad + ".~neu"; }

bool SchreibeDateiSicher(const std::string& pfad, const std::string& inhalt) {
  // Not TemporaererName: a writer may hold that one while it copies the backup.
  const std::string tmp = pfad + ".~kopie";
  {
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (f == nullptr) return false;
    const bool geschrieben = std::fwrite(inhalt.data(), 1, inhalt.size(), f) == inhalt.size();
    const bool geschlossen = std::fclose(f) == 0;
    if (!geschrieben || !geschlossen) {
      std::error_code ec;
      fs::remove(tmp, ec);
      return false;
    }
  }
  std::error_code ec;
  fs::rename(tmp, pfad, ec);
  if (ec) {
    fs::remove(tmp, ec);
    return false;
  }
  return true;
}

}  // namespace projekt
