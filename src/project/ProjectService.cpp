#include "project/ProjectService.h"

#include <cstdio>
#include <filesystem>
#include <utility>

#include "model/Globals.h"
#include "model/Pfade.h"
#include "model/Texturlisten.h"
#include "model/WireMaintenance.h"
#include "project/Anbindung.h"
#include "project/Fensterzustand.h"
#include "project/Projekt.h"
#include "project/Projektbefehle.h"
#include "project/Stationsverwaltung.h"
#include "project/Surfacedatei.h"

namespace ProjectService {

void LadeSurfaceDat() { projekt::LadeSurfaceDat(); }

bool SpeicherSurfaceDat() { return projekt::SpeicherSurfaceDat(); }

void ErmittleSystemtexturen() { projekt::ErmittleSystemtexturen(); }

int LadeProjekt() { return projekt::LadeProjekt(); }

int SpeicherProjekt(int frage) { return projekt::SpeicherProjekt(frage); }

void LadeFensterzustand() { projekt::LadeFensterzustand(); }

void SpeicherFensterzustand() { projekt::SpeicherFensterzustand(); }

void SchliesseProjekt(int speichern) { projekt::SchliesseProjekt(speichern); }

bool FuehreBefehlAus(int befehl) { return projekt::FuehreProjektbefehlAus(befehl); }

std::string Umnummeriert(const std::string& text, const char* vorsatz, int nummer) {
  return projekt::Umnummeriert(text, vorsatz, nummer);
}

namespace {

// The deletion's window hooks as the project commands' window side; the
// rest of it comes from the installed one.
class Loeschfenster final : public projekt::Projektoberflaeche {
 public:
  Loeschfenster(const Stationsfenster& f, projekt::Projektoberflaeche& rest) : f_(f), rest_(rest) {}
  void SchliesseSPSEditor(int s, bool frage) override {
    if (f_.SchliesseSPSEditor)
      f_.SchliesseSPSEditor(s);
    else
      rest_.SchliesseSPSEditor(s, frage);
  }
  void SchliesseSimulation(int s) override {
    if (f_.SchliesseSimulation)
      f_.SchliesseSimulation(s);
    else
      rest_.SchliesseSimulation(s);
  }
  void SchliesseRoboterEditor(int s, int r, bool frage) override { rest_.SchliesseRoboterEditor(s, r, frage); }
  bool NummeriereSPSEditor(int alt, int neu, const std::string& datei) override {
    return f_.NummeriereSPSEditor ? f_.NummeriereSPSEditor(alt, neu, datei)
                                  : rest_.NummeriereSPSEditor(alt, neu, datei);
  }
  void NummeriereSimulation(int alt, int neu) override {
    if (f_.NummeriereSimulation)
      f_.NummeriereSimulation(alt, neu);
    else
      rest_.NummeriereSimulation(alt, neu);
  }
  void NummeriereRoboterEditoren(int alt, int neu) override { rest_.NummeriereRoboterEditoren(alt, neu); }
  void Interfacebalken(int s, const std::string& titel, bool sichtbar) override {
    if (f_.Interfacebalken)
      f_.Interfacebalken(s, sichtbar ? "SPS-Interface von " + titel : titel, sichtbar);
    else
      rest_.Interfacebalken(s, titel, sichtbar);
  }
  void Roboterbalken(int s, const std::string& titel, bool sichtbar) override {
    rest_.Roboterbalken(s, titel, sichtbar);
  }
  void AktualisiereStationen() override {
    if (f_.AktualisiereStationen)
      f_.AktualisiereStationen();
    else
      rest_.AktualisiereStationen();
  }

 private:
  const Stationsfenster& f_;
  projekt::Projektoberflaeche& rest_;
};

}  // namespace

bool LoescheStation(int k, const Stationsfenster& fenster) {
  projekt::Anbindungen& a = projekt::Anbindung();
  projekt::Projektoberflaeche* vorher = a.Oberflaeche;
  Loeschfenster f(fenster, projekt::Oberflaeche());
  a.Oberflaeche = &f;
  const bool ok = projekt::LoescheStation(k, projekt::Dateifolge::NurProgramme);
  a.Oberflaeche = vorher;
  return ok;
}

}  // namespace ProjectService
