#pragma once
// A snippet run on the Cartesian stand-in robot through the run core: a
// manual clock advanced 25 ms a tick, moves that end after two frames,
// recorded message boxes; the executed line numbers and posted moves are
// kept for the tables.

#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/services/TestServices.h"
#include "robotlang/Bewegungsschritt.h"
#include "robotlang/Programmlauf.h"
#include "robotlang/Roboterkinematik.h"

struct Testlauf {
  explicit Testlauf(std::vector<std::vector<std::string>> programme, bool krl = false)
      : roboter(std::make_unique<Roboterdaten>()), uhr_(&uhr), boxen_(&boxen) {
    Roboterdaten& r = *roboter;
    BaueKartesischenRoboter(r, "Testportal");
    r.InternerEditorNr = krl ? 1 : 0;
    r.Teachpunkte.Anlegen(MaxTeachpunkte);
    lauf.Engine().SetzeKinematik(&kinematik);
    lauf.SetzeRoboter(roboter.get(), 0);
    for (std::size_t p = 0; p < programme.size(); ++p) lauf.SetzeProgramm(static_cast<int>(p), programme[p]);
    lauf.VorAnweisung = [this](int p, const Anweisung& a) {
      if (!blieb_ && a.Zeilennummer >= 0)
        zeilen.push_back((p ? std::to_string(p + 1) + ":" : "") + std::to_string(a.Zeilennummer));
    };
  }

  // Runs until the run is switched off or the limit; returns the ticks.
  int Starte(int grenze = 3000) {
    roboter->Programmlauf = 1;
    int t = 0;
    for (; t < grenze && roboter->Programmlauf; ++t) {
      for (const auto& [takt, nummer, wert] : eingaben)
        if (takt == t) {
          const int g = nummer / 8;
          roboter->DigiIn[g] =
              wert ? (roboter->DigiIn[g] | (1u << (nummer % 8))) : (roboter->DigiIn[g] & ~(1u << (nummer % 8)));
        }
      const std::int32_t vorher = roboter->Fahrauftrag;
      const std::uint32_t aus0 = roboter->DigiOut[0];
      const int p = lauf.AktuellesProgramm(), index = lauf.NaechsterIndex(p);
      const bool uebersetzt = lauf.Anweisungsanzahl(p) > 0;
      lauf.Takt();
      // A line that stays is listed once.
      blieb_ = uebersetzt && lauf.AktuellesProgramm() == p && lauf.NaechsterIndex(p) == index;
      for (int b = 0; b < 8; ++b)
        if (((aus0 ^ roboter->DigiOut[0]) >> b) & 1u)
          ausgaenge.push_back(std::to_string(b) + "=" + std::to_string((roboter->DigiOut[0] >> b) & 1u) + "@" +
                              std::to_string(t));
      if (vorher != 1 && roboter->Fahrauftrag == 1) {
        std::ostringstream s;
        s << roboter->Bewegungsart << "(" << roboter->Zielwerte[0] << "," << roboter->Zielwerte[1] << ","
          << roboter->Zielwerte[2] << ")";
        fahrten.push_back(s.str());
      }
      bewegung.Schritt(*roboter, 0);
      uhr.Advance(25);
    }
    return t;
  }
  std::string Zeilen() const {
    std::string s;
    for (const auto& z : zeilen) s += (s.empty() ? "" : " ") + z;
    return s;
  }
  std::string Fahrten() const {
    std::string s;
    for (const auto& f : fahrten) s += (s.empty() ? "" : " ") + f;
    return s;
  }
  // The value text of a variable of program p.
  std::string Wert(const std::string& name, int typ, const std::string& index = "", int p = 0) {
    CRoboterEngine& e = lauf.Engine();
    const std::uint16_t vorher = e.Programmbit();
    e.SetzeProgrammbit(static_cast<std::uint16_t>(1u << p));
    Anweisung a{};
    LeereAnweisung(a);
    FuegeItemAn(a, typ, name, index);
    std::string t = e.ErmittleVariablenText(a, 0);
    e.SetzeProgrammbit(vorher);
    return t;
  }
  std::string Meldungen() const {
    std::string s;
    for (const auto& c : boxen.Calls()) s += (s.empty() ? "" : " | ") + c.text;
    return s;
  }

  std::unique_ptr<Roboterdaten> roboter;
  ManualClock uhr;
  RecordingMessageBoxes boxen;
  ScopedService<IClock> uhr_;
  ScopedService<IMessageBoxService> boxen_;
  CKartesischeKinematik kinematik;
  CFesteBewegungsdauer bewegung{2};
  CProgrammlauf lauf;
  std::vector<std::string> zeilen;
  std::vector<std::string> fahrten;
  std::vector<std::string> ausgaenge;               // "bit=value@tick" of the first output group
  std::vector<std::tuple<int, int, int>> eingaben;  // tick, input number, value

 private:
  bool blieb_ = false;
};
