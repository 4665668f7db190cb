#pragma once
// The robot operating panel of a station without its window: it shows one
// of the station's robots at a time and holds what its controls show (the
// bar in ui/ draws this and hands the user's actions to the handlers). The
// panel works on the station's robot records in the model's robot table.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/Roboterdaten.h"

// Control ids of the panel.
namespace Roboterfeld {
inline constexpr int Roboter = 2000;
inline constexpr int Koordinatensystem = 2001;
inline constexpr int Greifer = 2004;
inline constexpr int Delta = 2005;
inline constexpr int Teachliste = 2006;
inline constexpr int Editor = 2007;
inline constexpr int Workspace = 2008;
inline constexpr int Ausfuehren = 2009;
inline constexpr int Override = 2020;
inline constexpr int Werkzeug = 1023;
inline constexpr int Achsfeld = 2030;  // + row
}  // namespace Roboterfeld

struct Roboterkombi {
  std::vector<std::string> eintraege;
  int auswahl = -1;
  bool aktiv = true;
  std::string Text() const {
    return auswahl >= 0 && auswahl < static_cast<int>(eintraege.size()) ? eintraege[auswahl] : std::string();
  }
};

struct Roboterkasten {
  bool gesetzt = false;
  bool aktiv = true;
};

struct Roboterzeile {
  std::string beschriftung;
  std::string text;  // the value edit
  std::string grenzen;
};

// One group of LEDs: its label and the tooltip of the label.
struct Robotergruppe {
  std::string beschriftung;
  std::string tooltip;
};

// What the controls show after a build.
struct Roboterbedienbild {
  bool aufgebaut = false;
  std::string stationsname;
  bool homeVerknuepft = false;  // the link picture stands in place of Home
  Roboterkasten teachliste, editor, workspace, ausfuehren, greifer;
  Roboterkombi roboter, override_, koordinaten, delta, werkzeug;
  std::string zeilenstatus = "Programm angehalten";
  std::vector<Roboterzeile> zeilen;
  bool felderAktiv = true;                                // the value edits
  bool jogAktiv = true;                                   // the jog pictures (else their inactive form)
  std::vector<std::string> kopfEingaenge, kopfAusgaenge;  // bit numbers every four bits
  std::vector<Robotergruppe> eingaenge, ausgaenge;
  std::string tooltipEingaenge, tooltipAusgaenge;
  std::string verbindungstext = "nicht verbunden";
};

class CRobotDlg {
 public:
  explicit CRobotDlg(int station = 0);
  ~CRobotDlg();
  CRobotDlg(const CRobotDlg&) = delete;
  CRobotDlg& operator=(const CRobotDlg&) = delete;

  int Station() const { return station_; }
  Roboterdaten* Roboter();  // the station's eight records
  int Roboteranzahl() const;
  int AktuellerRoboter() const;
  void SetzeAktuellenRoboter(int index);
  Roboterdaten& Gezeigt();

  // Caption of the bar: the first robot's name, or "Unknown" (no build).
  std::string Titel = "Unknown";
  bool Sichtbar = false;  // the bar is shown
  float Override = 100.0f;
  int Neuaufbau = 0;
  int SchreibtFelder = 0;
  int WorkspaceAnzeigen[MaxRoboter] = {};
  int TeachlisteOffen[MaxRoboter] = {};
  int EditorOffen[MaxRoboter] = {};
  int PlusGehalten[MaxRoboter] = {};
  int MinusGehalten[MaxRoboter] = {};
  std::string Fokustext;
  Roboterbedienbild Bild;

  // Called after every build and after the panel wrote its rows or LEDs.
  std::function<void()> Neu_aufgebaut;
  std::function<void()> Werte_geaendert;

  void InitialisiereRoboter();
  void WaehleRoboter(const Roboterdaten* vorher);
  int BaueAuf();

  // Selection handlers.
  void OnRoboter(const std::string& name);
  void OnKoordinatensystem(const std::string& text);
  void OnWerkzeug(int index);
  void OnOverride(int index);
  void OnWorkspace(bool ein);
  void OnGreifer(bool ein);
  void OnTeachliste(bool ein);
  void OnEditor(bool ein);
  void OnAusfuehren(bool ein);
  void OnRoboterbild();  // release on the robot picture: parameter dialog
  void OnReconnect();

  // Axis entry and jogging.
  void SetzeAchswerte(const float werte[8], int schreiben);
  void AchsfeldFokus(int zeile);
  // The user changed the text of a row's edit (EN_CHANGE).
  void TippeAchsfeld(int zeile, const std::string& text);
  void AchsfeldGeaendert(int zeile);
  void PruefeAchsfeld(int zeile);
  void DrueckeJog(int zeile, bool plus);
  // Button up (innen: over the picture that was pressed) and loss of the
  // mouse grab: every hold counter goes back to 0.
  void LasseJogLos(int zeile, bool plus, bool innen);
  void GriffVerloren();
  void Schritt(int zeile, bool plus, bool gehalten);
  void Verfahre();
  void FahreHome();
  void ErmittleKonfiguration(Roboterdaten& r);

  // I/O and commands.
  void KlickeAusgangsLED(int gruppe, int bit);
  void SetzeBefehlszustand(int roboter, const std::string& name, int zustand);
  int LeseBefehlszustand(int roboter, const std::string& name) const;
  void SchalteProgrammlauf(bool ein, bool kasten);
  // The program's HCLOSE 1 / HOPEN 1 ticks or clears "Greifer schliessen".
  void SetzeGreiferbox(bool gesetzt);
  void SetzeZurueck();
  void ZeigeEinAusgaenge();
  void SchliesseTeachliste(int roboter);

  // Joint value of axis i of a robot of this station, null without element.
  float* Gelenkwert(Roboterdaten& r, int achse);
  bool Verknuepft(const Roboterdaten& r) const;  // OfficeLite or RT ToolBox
  bool ErsterVerknuepft() const;

 private:
  void SchreibeZeile(int zeile, float wert);
  void NullAC(const Roboterdaten& r);
  void AktualisiereWeltdaten(Elementverweis element);
  bool Kartesisch() const;
  void Melde() const {
    if (Werte_geaendert) Werte_geaendert();
  }
  int station_;
};

// The sixteen panels, one per station.
CRobotDlg& theRobotDlg(int station);

namespace robotops {
// Station of a robot record inside the robot table, -1 outside it.
int StationVon(const Roboterdaten& r);
}  // namespace robotops
