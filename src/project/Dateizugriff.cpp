#include "project/Dateizugriff.h"

#include <sys/stat.h>
#include <unistd.h>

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

bool SchreibeDatei(const std::string& pfad, const std::string& inhalt) {
  std::FILE* f = std::fopen(pfad.c_str(), "wb");
  if (f == nullptr) return false;
  const bool geschrieben = std::fwrite(inhalt.data(), 1, inhalt.size(), f) == inhalt.size();
  const bool geschlossen = std::fclose(f) == 0;
  if (geschrieben && geschlossen) return true;
  std::error_code ec;
  fs::remove(pfad, ec);
  return false;
}

bool SchreibeDateiSicher(const std::string& pfad, const std::string& inhalt) {
  // Not TemporaererName: a writer may hold that one while it copies the backup.
  const std::string tmp = pfad + ".~kopie";
  if (!SchreibeDatei(tmp, inhalt)) return false;
  std::error_code ec;
  fs::rename(tmp, pfad, ec);
  if (ec) {
    fs::remove(tmp, ec);
    return false;
  }
  return true;
}

namespace {

// The backup as a second name of the file: no byte is copied. A link is
// followed by a copy, which keeps what the link points to.
bool VerlinkeAlsBackup(const std::string& datei, const std::string& backup) {
  struct stat st;
  if (::lstat(datei.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  const std::string neu = backup + ".~link";
  ::unlink(neu.c_str());
  if (::link(datei.c_str(), neu.c_str()) != 0) return false;
  if (::rename(neu.c_str(), backup.c_str()) != 0) {
    ::unlink(neu.c_str());
    return false;
  }
  ForgetProfile(backup);
  return true;
}

}  // namespace

bool ErsetzeMitBackup(const std::string& tmp, const std::string& datei, const std::string& backup) {
  bool verlinkt = false;
  if (DateiVorhanden(datei)) {
    verlinkt = VerlinkeAlsBackup(datei, backup);
    if (!verlinkt) KopiereDatei(datei, backup);
  }
  if (BenenneDateiUm(tmp, datei)) return true;
  LoescheDatei(tmp);
  // The file stays; its backup must not share its bytes when it is written in place later.
  if (verlinkt) KopiereDatei(datei, backup);
  return false;
}

}  // namespace projekt
