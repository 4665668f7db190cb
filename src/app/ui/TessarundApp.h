#pragma once
// The application object: the three document templates of a station's
// windows, the main frame, the idle hook driving the frame pump, and the
// start-up steps against Qt.
#include <QElapsedTimer>
#include <QTimer>
#include <memory>

#include "app/App.h"
#include "platform/ui/WinApp.h"
#include "plclinks/LinkService.h"

class CMainFrame;
class ServiceTimerBackend;
class QtServiceSet;

class CTessarundApp : public CWinApp, public Startumgebung {
 public:
  CTessarundApp();
  ~CTessarundApp() override;

  bool InitInstance() override;
  int ExitInstance() override;
  bool OnIdle(long count) override;
  void ZeigeInfo() override;

  // Startumgebung
  void SetzeSplash(bool erlaubt) override;
  bool InitialisiereSockets() override { return true; }
  bool InitialisiereOLE() override { return true; }
  void LadeProfil(const std::string& schluessel, int letzteDateien) override;
  std::optional<std::uint32_t> Grafikversion() override;
  bool LadeWinSPS() override { return LinkService::LadeWinSPS(); }
  void RegistriereVorlagen() override;
  bool ErzeugeHauptrahmen() override;
  bool VerarbeiteShellBefehl() override { return true; }
  void OeffneSimulation(int station) override;
  void MinimiereSimulation(int station) override;
  void OeffneSPSEditor(int station) override;
  void MinimiereSPSEditor(int station) override;
  void SetzeMenuTexte() override;
  bool LadeIcon(const std::string& pfad) override;
  void SetzeTitel(const std::string& titel) override;
  void ZeigeMaximiert() override;
  bool PruefePLCSim() override { return LinkService::PruefePLCSim(); }
  void FuegeSchnittstelleHinzu(const std::string& name) override;
  void ZeigeSimulation(int station) override;

  CMainFrame* MainFrame() const;
  // The About box is skipped when the program runs without a user (tests).
  bool infoZeigen = true;
  // Tests keep the services they installed (message boxes, timers ...).
  bool meldungenAufBildschirm = true;
  std::vector<std::string> argumente;

 private:
  std::unique_ptr<ServiceTimerBackend> m_timers;
  std::unique_ptr<QtServiceSet> m_dienste;
  QTimer m_idle;
  QElapsedTimer m_seitAktualisierung;
};
