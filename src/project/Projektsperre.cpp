#include "project/Projektsperre.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "model/Globals.h"
#include "model/Meldung.h"
#include "model/Pfade.h"
#include "platform/text/CNumbers.h"
#include "project/Dateizugriff.h"

namespace projekt {

namespace {

// The lock this program holds, as its path.
std::string& GehalteneSperre() {
  static std::string pfad;
  return pfad;
}

// Start time of a process in clock ticks since boot ("" when it does not
// run): with the id it tells a running holder from a reused process id.
std::string Startzeit(long pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string zeile;
  if (!std::getline(in, zeile)) return {};
  // The name in parentheses may hold blanks; the fields after it are plain.
  const std::size_t ende = zeile.rfind(')');
  if (ende == std::string::npos) return {};
  std::istringstream felder(zeile.substr(ende + 1));
  std::string feld;
  // Field 22 (starttime) is the 20th after the name.
  for (int i = 0; i < 20 && felder >> feld; ++i) {
  }
  return felder ? feld : std::string();
}

std::string EigenerInhalt() {
  const long pid = static_cast<long>(::getpid());
  return std::to_string(pid) + " " + Startzeit(pid) + "\n";
}

// True when the lock file names a program that still runs (not this one).
bool VonAnderemGehalten(const std::string& inhalt) {
  std::istringstream in(inhalt);
  long pid = 0;
  std::string start;
  if (!(in >> pid >> start) || pid <= 0) return false;  // unreadable: stale
  if (pid == static_cast<long>(::getpid())) return false;
  if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return false;
  return Startzeit(pid) == start;
}

// Creates the lock file only when there is none yet.
bool LegeNeuAn(const std::string& pfad, const std::string& inhalt) {
  const int fd = ::open(pfad.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool ok = ::write(fd, inhalt.data(), inhalt.size()) == static_cast<ssize_t>(inhalt.size());
  ::close(fd);
  if (!ok) ::unlink(pfad.c_str());
  return ok;
}

void GibFrei(const std::string& pfad) {
  std::string inhalt;
  if (LeseDatei(pfad, inhalt) && inhalt == EigenerInhalt()) LoescheDatei(pfad);
}

void BeimBeenden() {
  if (!GehalteneSperre().empty()) GibFrei(GehalteneSperre());
}

}  // namespace

std::string Sperrdateipfad() { return Projektpraefix() + ".lock"; }

std::string GesperrtesProjekt() { return GehalteneSperre(); }

std::string SperrText(const std::string& projektname) {
  return "Das Projekt \"" + projektname +
         "\" ist bereits in einem anderen laufenden Programm ge\xC3\xB6"
         "ffnet.\nEs wird hier nicht ge\xC3\xB6"
         "ffnet, damit die beiden Programme nicht gegenseitig ihre Speicherungen \xC3\xBC"
         "berschreiben.";
}

bool SperreProjekt() {
  if (!Anwendungsdaten.ProjektGeladen()) return false;
  const std::string pfad = Sperrdateipfad();
  if (pfad == GehalteneSperre()) return true;
  const std::string eigen = EigenerInhalt();
  bool genommen = LegeNeuAn(pfad, eigen);
  if (!genommen) {
    std::string inhalt;
    const bool vorhanden = LeseDatei(pfad, inhalt);
    if (vorhanden && VonAnderemGehalten(inhalt)) {
      ZeigeMeldung(SperrText(Anwendungsdaten.Projektname), Meldungsart::Ok | Meldungsart::Warnung);
      return false;
    }
    // A stale lock (its program ended without giving it up) is taken over;
    // reading it back tells which of two programs doing so at once won.
    genommen = SchreibeDateiSicher(pfad, eigen) && LeseDatei(pfad, inhalt) && inhalt == eigen;
  }
  // A folder that takes no file (read-only media) leaves the project unlocked
  // rather than unopenable.
  if (!genommen) return true;
  static const bool angemeldet = std::atexit(BeimBeenden) == 0;
  (void)angemeldet;
  if (!GehalteneSperre().empty()) GibFrei(GehalteneSperre());
  GehalteneSperre() = pfad;
  return true;
}

void GibProjektFrei() {
  if (GehalteneSperre().empty()) return;
  GibFrei(GehalteneSperre());
  GehalteneSperre().clear();
}

}  // namespace projekt
