#include "project/Dateizugriff.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "model/Globals.h"
#include "platform/ini/Profile.h"

namespace fs = std::filesystem;

namespace projekt {

namespace {

std::atomic<bool> spuelen{true};
Dateipruefung pruefung;
const bool gemeldet = MeldeRuecksetzer([] {
  spuelen = true;
  pruefung = nullptr;
});

bool Erlaubt(Dateischritt schritt, const std::string& pfad) { return !pruefung || pruefung(schritt, pfad); }

bool SchreibeAlles(int fd, const std::string& inhalt) {
  std::size_t fertig = 0;
  while (fertig < inhalt.size()) {
    const ssize_t n = ::write(fd, inhalt.data() + fertig, inhalt.size() - fertig);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    fertig += static_cast<std::size_t>(n);
  }
  return true;
}

bool Spule(const std::string& pfad, int art) {
  if (!spuelen) return true;
  const int fd = ::open(pfad.c_str(), art | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  return (::close(fd) == 0) && ok;
}

}  // namespace

void SetzeSpuelen(bool an) { spuelen = an; }
bool Spuelen() { return spuelen; }
void SetzeDateipruefung(Dateipruefung p) { pruefung = std::move(p); }

bool SpuleDatei(const std::string& pfad) { return Spule(pfad, O_RDONLY); }
bool SpuleOrdner(const std::string& ordner) { return Spule(ordner.empty() ? "." : ordner, O_RDONLY | O_DIRECTORY); }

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
  if (Erlaubt(Dateischritt::Loeschen, pfad)) fs::remove(pfad, ec);
  ForgetProfile(pfad);
  return !fs::exists(fs::symlink_status(pfad, ec));
}

bool BenenneDateiUm(const std::string& alt, const std::string& neu) {
  std::error_code ec;
  if (Erlaubt(Dateischritt::Umbenennen, neu))
    fs::rename(alt, neu, ec);
  else
    ec = std::make_error_code(std::errc::no_space_on_device);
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

bool DieselbeDatei(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return ::lstat(a.c_str(), &sa) == 0 && ::lstat(b.c_str(), &sb) == 0 && S_ISREG(sa.st_mode) &&
         sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

std::string TemporaererName(const std::string& pfad) { return pfad + ".~neu"; }

bool SchreibeDatei(const std::string& pfad, const std::string& inhalt) {
  if (!Erlaubt(Dateischritt::Schreiben, pfad)) return false;
  const int fd = ::open(pfad.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok = SchreibeAlles(fd, inhalt);
  // On the disk before anyone renames it into place.
  if (ok && spuelen) ok = ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok) return true;
  ::unlink(pfad.c_str());
  return false;
}

bool SchreibeDateiSicher(const std::string& pfad, const std::string& inhalt) {
  // Not TemporaererName: a writer may hold that one while it copies the backup.
  const std::string tmp = pfad + ".~kopie";
  if (!SchreibeDatei(tmp, inhalt)) return false;
  if (!BenenneDateiUm(tmp, pfad)) {
    std::error_code ec;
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
  if (!Erlaubt(Dateischritt::Verlinken, neu) || ::link(datei.c_str(), neu.c_str()) != 0) return false;
  if (!Erlaubt(Dateischritt::Umbenennen, backup) || ::rename(neu.c_str(), backup.c_str()) != 0) {
    ::unlink(neu.c_str());
    return false;
  }
  ForgetProfile(backup);
  return true;
}

}  // namespace

bool ErsetzeMitBackup(const std::string& tmp, const std::string& datei, const std::string& backup, bool sichern) {
  // A rename onto the name of the same file does nothing: a link left by a
  // stopped save would stay for good.
  ::unlink((backup + ".~link").c_str());
  bool verlinkt = false;
  if (sichern && DateiVorhanden(datei)) {
    verlinkt = DieselbeDatei(datei, backup) || VerlinkeAlsBackup(datei, backup);
    if (!verlinkt && !KopiereDatei(datei, backup)) {
      // Without the backup the previous version would be kept nowhere.
      LoescheDatei(tmp);
      return false;
    }
  }
  if (BenenneDateiUm(tmp, datei)) return true;
  LoescheDatei(tmp);
  // The file stays; its backup must not share its bytes when it is written in place later.
  if (verlinkt) KopiereDatei(datei, backup);
  return false;
}

}  // namespace projekt
