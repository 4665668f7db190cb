#pragma once
// A save of a 16-station project killed at random points in a child
// process: afterwards every file is its old or its new version, the project
// file is never a newer version than a station file it names, the folder
// loads whole, and the next save leaves no temporary file. Shared by the
// test (a few dozen trials) and the benchmark program (as many as asked).

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "model/Globals.h"
#include "platform/ini/Profile.h"
#include "platform/services/Services.h"
#include "platform/services/TestServices.h"
#include "project/Dateizugriff.h"
#include "project/Projekt.h"

namespace speicherabbruch {

namespace fs = std::filesystem;

struct Ergebnis {
  int versuche = 0;
  int alt = 0;                       // killed before any file took its place
  int neu = 0;                       // every file in place (or the save had ended)
  int gemischt = 0;                  // some stations new, the project file still old
  double speichernMs = 0;            // one whole save, for the kill times
  std::vector<std::string> befunde;  // what was wrong, per trial
};

using Dateien = std::map<std::string, std::string>;

inline std::string Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline Dateien Lies(const fs::path& ordner) {
  Dateien out;
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(ordner, ec))
    if (e.is_regular_file()) out[fs::relative(e.path(), ordner).string()] = Bytes(e.path());
  return out;
}

inline void Stelle(const fs::path& ordner, const Dateien& dateien) {
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(ordner, ec)) ForgetProfile(e.path());
  fs::remove_all(ordner, ec);
  fs::create_directories(ordner);
  for (const auto& [name, bytes] : dateien) {
    fs::create_directories((ordner / name).parent_path());
    std::ofstream(ordner / name, std::ios::binary) << bytes;
    ForgetProfile(ordner / name);
  }
}

inline bool IstTemporaer(const std::string& name) {
  for (const char* e : {".~neu", ".~kopie", ".~link", ".~aend"})
    if (name.size() > std::string(e).size() && name.ends_with(e)) return true;
  return false;
}

inline void Waehle(const fs::path& programm) {
  ResetGlobals();
  Anwendungsdaten.Programmordner = programm.string();
  Anwendungsdaten.Interfacetypanzahl = FuelleInterfacetabelle(Anwendungsdaten.Interfacetabelle);
  Anwendungsdaten.Projektname = "Abbruch";
  Anwendungsdaten.Projektordner = (programm / "Projects").string() + "/";
}

inline void Baue(const fs::path& programm, int koerper) {
  Waehle(programm);
  fs::create_directories(programm / "Projects");
  Anwendungsdaten.Stationsanzahl = MaxStationen;
  for (int s = 0; s < MaxStationen; ++s) {
    BereiteNeueStationVor(s);
    LegeSzenenfelderAn(s);
    Stationsdaten& st = Stationstabelle[s];
    st.Koerperanzahl = koerper;
    for (int i = 0; i < koerper; ++i) {
      std::snprintf(st.Koerperliste[i].Name, ElementnameLaenge, "K%d.%d", s, i);
      st.Koerperliste[i].Basis = i > 0 ? i - 1 : -1;
    }
  }
}

inline void Aendere(int fassung) {
  Anwendungsdaten.MausLinearX = static_cast<float>(fassung);
  for (int s = 0; s < MaxStationen; ++s)
    for (int i = 0; i < Stationstabelle[s].Koerperanzahl; ++i)
      Stationstabelle[s].Koerperliste[i].Position[0] = static_cast<float>(fassung * 10 + s);
}

// In a child: the folder loads with every station read whole, and a save
// afterwards leaves no temporary file. Empty when all holds.
inline std::string PruefeLadenUndSpeichern(const fs::path& programm) {
  int rohr[2];
  if (pipe(rohr) != 0) return "pipe";
  const pid_t kind = fork();
  if (kind == 0) {
    close(rohr[0]);
    RecordingMessageBoxes boxen;
    ScopedService<IMessageBoxService> aktiv(&boxen);
    std::string befund;
    Waehle(programm);
    if (projekt::LadeProjekt() != 1) befund += "laedt nicht; ";
    for (const auto& c : boxen.Calls()) befund += "Meldung beim Laden: " + c.text + "; ";
    if (projekt::SpeicherProjekt(0) != 1) befund += "Speichern danach scheitert; ";
    for (const auto& e : fs::directory_iterator(programm / "Projects"))
      if (IstTemporaer(e.path().filename().string())) befund += "bleibt liegen: " + e.path().filename().string() + "; ";
    if (!befund.empty() && write(rohr[1], befund.data(), befund.size()) < 0) _exit(3);
    _exit(0);
  }
  close(rohr[1]);
  std::string befund;
  char puffer[512];
  for (ssize_t n; (n = read(rohr[0], puffer, sizeof puffer)) > 0;) befund.append(puffer, static_cast<std::size_t>(n));
  close(rohr[0]);
  int status = 0;
  waitpid(kind, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) befund += "Pruefprozess endete mit " + std::to_string(status);
  return befund;
}

// Runs the trials in programm (a folder of its own); stations of `koerper`
// bodies. Each trial kills the save after a random time; with schrittweise
// trial v stops it right before the v-th step it takes on disk instead, one
// trial for every step (versuche is then ignored).
inline Ergebnis Pruefe(const fs::path& programm, int versuche, unsigned saat, int koerper = 60,
                       bool schrittweise = false) {
  Ergebnis r;
  const fs::path projekte = programm / "Projects";
  Baue(programm, koerper);
  // A step is a step with or without the disk: the step-by-step trials go faster without.
  projekt::SetzeSpuelen(!schrittweise);
  Aendere(1);
  projekt::SpeicherProjekt(0);
  Aendere(2);
  projekt::SpeicherProjekt(0);  // now every file has a backup
  FlushAllProfiles();
  const Dateien alt = Lies(projekte);
  Aendere(3);

  // The save in a child; it tells how long the save took, or stops at a step.
  auto starte = [](int halt, int* rohr) {
    const pid_t kind = fork();
    if (kind == 0) {
      std::atomic<int> schritt{0};
      if (halt >= 0)
        projekt::SetzeDateipruefung([&](projekt::Dateischritt, const std::string&) {
          if (schritt++ == halt) _exit(9);
          return true;
        });
      const auto anfang = std::chrono::steady_clock::now();
      projekt::SpeicherProjekt(0);
      const long long us =
          std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - anfang).count();
      if (rohr != nullptr && write(rohr[1], &us, sizeof us) != sizeof us) _exit(3);
      _exit(0);
    }
    return kind;
  };
  int rohr[2];
  if (pipe(rohr) != 0) return r;
  int status = 0;
  waitpid(starte(-1, rohr), &status, 0);
  long long dauer = 0;
  if (read(rohr[0], &dauer, sizeof dauer) != sizeof dauer) dauer = 100000;
  close(rohr[0]);
  close(rohr[1]);
  r.speichernMs = static_cast<double>(dauer) / 1000.0;
  const Dateien neu = Lies(projekte);
  const std::string prj = "Abbruch.prj";

  int schritte = 0;
  if (schrittweise) {
    // The steps of one whole save, counted here on the saved folder put back.
    Stelle(projekte, alt);
    std::atomic<int> n{0};
    projekt::SetzeDateipruefung([&](projekt::Dateischritt, const std::string&) {
      ++n;
      return true;
    });
    projekt::SpeicherProjekt(0);
    projekt::SetzeDateipruefung(nullptr);
    schritte = n;
    versuche = schritte;
  }

  std::mt19937 zufall(saat);
  std::uniform_int_distribution<long long> wann(0, dauer * 11 / 10 + 1);
  for (int v = 0; v < versuche; ++v) {
    Stelle(projekte, alt);
    if (schrittweise) {
      waitpid(starte(v, nullptr), &status, 0);
    } else {
      const pid_t kind = starte(-1, nullptr);
      std::this_thread::sleep_for(std::chrono::microseconds(wann(zufall)));
      kill(kind, SIGKILL);
      waitpid(kind, &status, 0);
    }
    ++r.versuche;

    std::string befund;
    const Dateien jetzt = Lies(projekte);
    int neue = 0, alte = 0;
    for (const auto& [name, bytes] : jetzt) {
      if (IstTemporaer(name)) continue;
      const auto a = alt.find(name), n = neu.find(name);
      const bool istAlt = a != alt.end() && a->second == bytes, istNeu = n != neu.end() && n->second == bytes;
      if (!istAlt && !istNeu) befund += name + " ist weder alt noch neu; ";
      if (name.find("BakStation") == std::string::npos && name.find("Station") != std::string::npos && istNeu &&
          !istAlt)
        ++neue;
      if (name.find("BakStation") == std::string::npos && name.find("Station") != std::string::npos && istAlt &&
          !istNeu)
        ++alte;
    }
    for (const auto& [name, bytes] : alt)
      if (!jetzt.count(name) && neu.count(name)) befund += name + " fehlt; ";
    const auto p = jetzt.find(prj);
    const bool prjNeu = p != jetzt.end() && p->second == neu.at(prj);
    if (prjNeu && alte > 0) befund += "Projektdatei neuer als " + std::to_string(alte) + " Stationen; ";
    if (prjNeu && alte == 0)
      ++r.neu;
    else if (neue == 0)
      ++r.alt;
    else
      ++r.gemischt;
    befund += PruefeLadenUndSpeichern(programm);
    if (!befund.empty()) r.befunde.push_back("Versuch " + std::to_string(v) + ": " + befund);
  }
  return r;
}

}  // namespace speicherabbruch
