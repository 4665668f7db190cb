#pragma once
// A small catalogue of our own in a program folder, for the upkeep tests:
// system and user component files (CRLF, Windows-1252), mesh groups in both
// bases, a mesh with its folder used by two components (one of them with two
// bodies on it), and a component using a mesh whose name begins with the
// same letters. Helpers read back files, keys and the tables.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "catalog/Katalogtabellen.h"
#include "platform/ini/Profile.h"
#include "platform/text/Windows1252.h"

namespace katalogtest {

namespace fs = std::filesystem;

// A body line: 18 fields, then the mesh's name (or, for a box, its rest).
inline std::string Meshkoerper(const std::string& mesh) {
  return "Napf##0#268435456#327680#0#30.00#20.00#30.00#180.00#0.00#0.00#0.00#0.00#0.00#-1#-4144960#0#" + mesh + "#";
}
inline std::string Quader() {
  return "Block##268435456#268435456#0#3#60.00#20.00#60.00#0.00#100.00#0.00#0.00#0.00#0.00#0.00#0.00#0.00#1#-"
         "4144960#0##";
}

inline void SchreibeBytes(const fs::path& datei, const std::string& bytes) {
  fs::create_directories(datei.parent_path());
  std::ofstream f(datei, std::ios::binary | std::ios::trunc);
  f << bytes;
}

inline std::string LiesBytes(const fs::path& datei) {
  std::ifstream f(datei, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// A component file with CRLF lines, its texts in Windows-1252.
inline void Komponente(const fs::path& datei, const std::string& gruppe, const std::string& bezeichnung, int icon,
                       const std::vector<std::string>& koerper) {
  std::string s = "[Info]\r\nGruppe=" + gruppe + "\r\nBezeichnung=" + bezeichnung + "\r\nKommentar=" + bezeichnung +
                  "\r\nIcon=" + std::to_string(icon) +
                  "\r\n[Koerperdaten]\r\nAnzahl=" + std::to_string(koerper.size()) + "\r\n";
  for (std::size_t k = 0; k < koerper.size(); ++k) s += "K" + std::to_string(k) + "=" + koerper[k] + "\r\n";
  s += "[Komponentendaten]\r\nAnzahl=1\r\nK0=" + bezeichnung + "#" + gruppe + "#" + bezeichnung + "#-1#-1#" +
       std::to_string(koerper.size()) + "#";
  for (std::size_t k = 0; k < koerper.size(); ++k) s += std::to_string(k) + "#";
  s += "0.00#0.00#0.00#0.00#0.00#0.00#0.00#0.00#0.00#0#\r\n[Eigenschaften]\r\nAnzahl=0\r\n[Texturen]\r\nAnzahl=0\r\n";
  SchreibeBytes(datei, text::Utf8ToCp1252(s));
}

inline std::string Meshtext(const std::string& name) {
  return "xof 0303txt 0032\nMesh " + name +
         " {\n 4;\n 0.0;0.0;0.0;,\n 10.0;0.0;0.0;,\n 10.0;10.0;0.0;,\n 0.0;10.0;0.0;;\n 2;\n 3;0,1,2;,\n "
         "3;0,2,3;;\n}\n";
}

inline void Mesh(const fs::path& datei, bool mitOrdner) {
  SchreibeBytes(datei, Meshtext(datei.stem().string()));
  if (mitOrdner) SchreibeBytes(datei.parent_path() / datei.stem() / "Textur.bmp", "BM" + datei.stem().string());
}

// The fixture catalogue below the program folder p.
inline void LegeKatalogAn(const fs::path& p) {
  Komponente(p / "Components" / "band.cmp", "Transportieren", "Förderband", 26, {Meshkoerper("Winkel")});
  Komponente(p / "Components" / "greifer.cmp", "Greifen", "Sauggreifer", 27, {Quader(), Meshkoerper("Saugnapf")});
  Komponente(p / "Components" / "pruefer.cmp", "Prüfen", "Höhenprüfer", 25, {Quader()});
  Komponente(p / "MyComponents" / "U00000000.cmp", "Greifen", "Doppelgreifer", 27,
             {Meshkoerper("Saugnapf"), Meshkoerper("Saugnapf")});
  Komponente(p / "MyComponents" / "U00000001.cmp", "Prüfen", "Tastkopf", 25, {Meshkoerper("SaugnapfGross")});
  Komponente(p / "MyComponents" / "U00000002.cmp", "Eigene Teile", "Halteblock", 3, {Quader()});
  Mesh(p / "FilesX" / "Greifen" / "Saugnapf.x", true);
  Mesh(p / "FilesX" / "Greifen" / "SaugnapfGross.x", false);
  Mesh(p / "FilesX" / "Halter" / "Winkel.x", true);
  Mesh(p / "MyFilesX" / "Greifen" / "Klaue.x", true);
  Mesh(p / "MyFilesX" / "Eigene" / "Bügel.x", false);
}

// The tables as text: groups with [symbol] and entries (with their files).
inline std::string Komponententext() {
  const KomponententabelleSatz& t = Komponententabelle;
  std::string s;
  for (int g = 0; g < t.Gruppenanzahl; ++g) {
    s += t.Gruppenname[g] + "[" + std::to_string(t.Symbol[g]) + "]:";
    for (int e = 0; e < t.Eintragsanzahl[g]; ++e)
      s += " " + t.Bezeichnung[g][e] + "=" + t.Ordner[g][e] + "/" + t.Dateiname[g][e];
    s += "; ";
  }
  return s;
}
inline std::string Cadtext() {
  const CadDateitabelleSatz& t = CadDateitabelle;
  std::string s;
  for (int g = 0; g < t.Gruppenanzahl; ++g) {
    s += t.Gruppenname[g] + ":";
    for (int e = 0; e < t.Eintragsanzahl[g]; ++e) s += " " + t.Eintrag[g][e];
    s += "; ";
  }
  return s;
}
// The same without the order of groups and entries.
inline std::string Geordnet(const std::string& text) {
  std::vector<std::string> gruppen;
  std::size_t a = 0;
  for (std::size_t b; (b = text.find("; ", a)) != std::string::npos; a = b + 2) {
    std::string g = text.substr(a, b - a);
    const std::size_t d = g.find(':');
    std::vector<std::string> eintraege;
    std::size_t x = d + 1;
    while (x < g.size()) {
      const std::size_t y = g.find(' ', x + 1);
      std::string e = g.substr(x + 1, y == std::string::npos ? std::string::npos : y - x - 1);
      eintraege.push_back(e);
      x = y == std::string::npos ? g.size() : y;
    }
    std::sort(eintraege.begin(), eintraege.end());
    std::string neu = g.substr(0, d + 1);
    for (const std::string& e : eintraege) neu += " " + e;
    gruppen.push_back(neu);
  }
  std::sort(gruppen.begin(), gruppen.end());
  std::string s;
  for (const std::string& g : gruppen) s += g + "; ";
  return s;
}

inline void Scanne(const fs::path& p) {
  FuelleCadDateitabelle(p);
  FuelleKomponententabelle(p);
}

// Every file and folder below p with its bytes ("/" for folders, "->" for
// links): what "nothing changed" compares.
inline std::map<std::string, std::string> Bestand(const fs::path& p) {
  std::map<std::string, std::string> b;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(p, ec), ende; !ec && it != ende; it.increment(ec)) {
    const std::string rel = fs::relative(it->path(), p).string();
    const fs::file_status st = fs::symlink_status(it->path());
    if (fs::is_symlink(st))
      b[rel] = "->" + fs::read_symlink(it->path()).string();
    else if (fs::is_directory(st))
      b[rel] = "/";
    else
      b[rel] = LiesBytes(it->path());
  }
  return b;
}

// An [Info] or body key of a component file as UTF-8 ("Unknown" when absent).
inline std::string Schluessel(const fs::path& datei, const char* sektion, const char* key) {
  ForgetProfile(datei);
  return text::Cp1252ToUtf8(GetPrivateProfileString(sektion, key, "Unknown", 4096, datei));
}

// Makes a folder or file unwritable, also for root (the immutable flag);
// false when this file system allows neither.
class Schreibschutz {
 public:
  explicit Schreibschutz(fs::path pfad) : m_pfad(std::move(pfad)) {
    if (Setze(true)) {
      m_art = 1;
    } else if (::chmod(m_pfad.c_str(), 0555) == 0) {
      m_art = 2;
    }
    if (m_art != 0 && !Geschuetzt()) Aufheben();
  }
  ~Schreibschutz() { Aufheben(); }
  bool Aktiv() const { return m_art != 0; }
  void Aufheben() {
    if (m_art == 1) Setze(false);
    if (m_art == 2) ::chmod(m_pfad.c_str(), 0755);
    m_art = 0;
  }

 private:
  bool Setze(bool an) {
    const int fd = ::open(m_pfad.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
      flags = an ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
      ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
  }
  bool Geschuetzt() const {
    std::error_code ec;
    if (!fs::is_directory(m_pfad, ec)) return true;
    const fs::path probe = m_pfad / ".probe";
    std::ofstream f(probe);
    if (!f) return true;
    f.close();
    fs::remove(probe, ec);
    return false;
  }

  fs::path m_pfad;
  int m_art = 0;
};

}  // namespace katalogtest
