// roboterlauf: runs robot program files as PRG1, PRG2, ... on a simulated
// 25 ms clock and writes what happens to standard output.
//
//   roboterlauf [--krl] [--sechsachser] [--takte N] [--fahrtakte N | --echt]
//               [--eingang TAKT:NUMMER=WERT]... [--punkt NAME=W1,W2,...]... DATEI...
//
// Exit status: 0 the run ended, 1 the programs were refused, 2 the tick
// limit was reached, 3 wrong arguments or an unreadable file.
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "Laufprotokoll.h"
#include "model/Globals.h"
#include "platform/text/CNumbers.h"
#include "robotlang/Bewegungsschritt.h"
#include "robotlang/Roboterkinematik.h"

namespace {

struct Eingabe {
  long long Takt;
  int Nummer;
  int Wert;
};

int Fehler(const std::string& text) {
  std::cerr << "roboterlauf: " << text << "\n";
  return 3;
}

void SetzeEingang(Roboterdaten& r, int nummer, int wert) {
  for (int g = 0; g < r.AnzahlDigiIn; ++g) {
    const int a = r.AdrDigiIn[g];
    if (nummer >= a && nummer < a + BitsProGruppe(r.TypDigiIn)) {
      const std::uint32_t m = 1u << (nummer - a);
      r.DigiIn[g] = wert ? (r.DigiIn[g] | m) : (r.DigiIn[g] & ~m);
      return;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  bool krl = false, sechsachser = false, echt = false;
  long long takte = 10000;
  int fahrtakte = 4;
  std::vector<Eingabe> eingaben;
  std::vector<std::pair<std::string, std::vector<float>>> punkte;
  std::vector<std::string> dateien;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto wert = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
    if (a == "--krl") {
      krl = true;
    } else if (a == "--sechsachser") {
      sechsachser = true;
    } else if (a == "--echt") {
      echt = true;
    } else if (a == "--takte") {
      takte = text::AtoiC(wert());
    } else if (a == "--fahrtakte") {
      fahrtakte = static_cast<int>(text::AtoiC(wert()));
    } else if (a == "--eingang") {
      const std::string w = wert();
      const std::size_t d = w.find(':'), g = w.find('=');
      if (d == std::string::npos || g == std::string::npos || g < d) return Fehler("--eingang TAKT:NUMMER=WERT");
      eingaben.push_back({text::AtoiC(w.substr(0, d)), static_cast<int>(text::AtoiC(w.substr(d + 1, g - d - 1))),
                          static_cast<int>(text::AtoiC(w.substr(g + 1)))});
    } else if (a == "--punkt") {
      const std::string w = wert();
      const std::size_t g = w.find('=');
      if (g == std::string::npos || g == 0 || g >= TeachpunktnameLaenge) return Fehler("--punkt NAME=W1,W2,...");
      std::vector<float> v;
      for (std::size_t p = g + 1; p <= w.size();) {
        const std::size_t q = std::min(w.find(',', p), w.size());
        v.push_back(static_cast<float>(text::AtofC(w.substr(p, q - p))));
        p = q + 1;
      }
      punkte.emplace_back(w.substr(0, g), v);
    } else if (!a.empty() && a[0] == '-') {
      return Fehler("unbekannte Option " + a);
    } else {
      dateien.push_back(a);
    }
  }
  if (dateien.empty() || dateien.size() > RoboterProgramme) return Fehler("1 bis 8 Programmdateien erwartet");

  auto roboter = std::make_unique<Roboterdaten>();
  if (sechsachser)
    roboterlauf::BaueSechsachser(*roboter);
  else
    BaueKartesischenRoboter(*roboter, "Portal");
  roboter->InternerEditorNr = krl ? 1 : 0;
  roboter->Teachpunkte.Anlegen(MaxTeachpunkte);
  for (const auto& [name, werte] : punkte) {
    if (roboter->AnzahlTeachpunkte >= MaxTeachpunkte) break;
    Teachpunkt& t = roboter->Teachpunkte[roboter->AnzahlTeachpunkte++];
    std::strncpy(t.Name, name.c_str(), sizeof t.Name - 1);
    for (std::size_t k = 0; k < werte.size() && k < 8; ++k) t.Werte[k] = werte[k];
  }

  roboterlauf::CTaktuhr uhr;
  roboterlauf::CProtokollmeldungen meldungen(std::cout);
  ScopedService<IClock> mitUhr(&uhr);
  ScopedService<IMessageBoxService> mitMeldungen(&meldungen);

  CKartesischeKinematik kartesisch;
  CProgrammlauf lauf;
  lauf.Engine().SetzeKinematik(sechsachser ? nullptr : &kartesisch);
  lauf.SetzeRoboter(roboter.get(), 0);
  for (std::size_t p = 0; p < dateien.size(); ++p) {
    std::ifstream f(dateien[p], std::ios::binary);
    if (!f) return Fehler("Datei nicht lesbar: " + dateien[p]);
    std::vector<std::string> zeilen;
    for (std::string z; std::getline(f, z);) {
      if (!z.empty() && z.back() == '\r') z.pop_back();
      zeilen.push_back(z);
    }
    lauf.SetzeProgramm(static_cast<int>(p), zeilen);
  }
  std::unique_ptr<IBewegungsschritt> bewegung;
  if (echt)
    bewegung = std::make_unique<CSimulationsbewegung>(20.0f, 5.0f);
  else
    bewegung = std::make_unique<CFesteBewegungsdauer>(fahrtakte);

  lauf.VorAnweisung = [&](int programm, const Anweisung& a) {
    if (a.Laufzustand != 0 || a.Quelltext[0] == '\0') return;
    std::cout << text::FormatC("T%05lld P%d: ", static_cast<long long>(uhr.Takt), programm + 1)
              << std::string(a.Quelltext, strnlen(a.Quelltext, sizeof a.Quelltext)) << "\n";
  };
  roboter->Programmlauf = 1;
  int status = 2;
  for (uhr.Takt = 0; uhr.Takt < takte; ++uhr.Takt) {
    for (const Eingabe& e : eingaben)
      if (e.Takt == uhr.Takt) {
        SetzeEingang(*roboter, e.Nummer, e.Wert);
        std::cout << "  Eingang " << e.Nummer << " = " << e.Wert << "\n";
      }
    std::uint32_t vorher[MaxRoboterIOGruppen];
    std::memcpy(vorher, roboter->DigiOut, sizeof vorher);
    const std::int32_t auftrag = roboter->Fahrauftrag;
    lauf.Takt();
    if (auftrag != 1 && roboter->Fahrauftrag == 1) roboterlauf::MeldeFahrt(std::cout, *roboter);
    roboterlauf::MeldeAusgaenge(std::cout, *roboter, vorher);
    if (roboter->Programmlauf == 0) {
      status = lauf.Fehlerzeile() != -1 ? 1 : 0;
      break;
    }
    // The scene's frame between two ticks of the run.
    bewegung->Schritt(*roboter, 0);
  }
  std::cout << (status == 0   ? "Ende: beendet"
                : status == 1 ? "Ende: abgelehnt"
                              : "Ende: Taktgrenze")
            << " nach " << uhr.Takt << " Takten\n";
  roboterlauf::SchreibeVariablen(std::cout, lauf);
  return status;
}
