#pragma once
// The main frame's side of the project commands: the windows, bars and
// dialogs the project and station commands open, close, renumber and ask.
#include "project/Anbindung.h"

class CMainFrame;

class Projektfenster final : public projekt::Projektoberflaeche {
 public:
  explicit Projektfenster(CMainFrame& frame) : m_frame(frame) {}

  std::optional<std::string> FrageProjektname() override;
  void WaehleProjektdatei(projekt::Dateiauswahl& auswahl) override;
  bool ParametriereStation(int station) override;

  void SchliesseSimulation(int station) override;
  void SchliesseSPSEditor(int station, bool frage) override;
  void SchliesseRoboterEditor(int station, int roboter, bool frage) override;
  void OeffneSimulation(int station, bool minimiert) override;
  void OeffneSPSEditor(int station, bool minimiert) override;
  void ZeigeSimulation(int station) override;
  bool NeuesSPSDokument(int station, const std::string& datei) override;
  bool NummeriereSPSEditor(int alt, int neu, const std::string& datei) override;
  void NummeriereSimulation(int alt, int neu) override;
  void NummeriereRoboterEditoren(int alt, int neu) override;

  void Interfacebalken(int station, const std::string& titel, bool sichtbar) override;
  void Roboterbalken(int station, const std::string& titel, bool sichtbar) override;
  void VerbergeKatalogUndStruktur() override;
  void AktualisiereStationen() override;
  void NachProjektwechsel() override;

  void SetzeTitel(const std::string& titel) override;
  void StoppeLinks(int standardschnittstelle) override;
  void SetzeSimulationZurueck(bool neuAufbauen) override;

 private:
  CMainFrame& m_frame;
};

// "Dialoge wählen ...": the station-windows dialog on the windows' state;
// after OK every station's bars and windows follow the choice.
void FuehreFensterwahlAus(CMainFrame& frame);
