#pragma once
// The main window: menus, the tool bar with the link combo box, the status
// bar, the docking bars and the MDI area of the station windows.
#include <QComboBox>
#include <QDockWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QToolBar>
#include <map>
#include <memory>
#include <vector>

#include "app/Hauptrahmenstart.h"
#include "app/ui/Dokumentanbindung.h"
#include "app/ui/Leistenanbindung.h"
#include "app/ui/MdiClient.h"
#include "app/ui/Projektfenster.h"
#include "model/Kapazitaeten.h"
#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/QtMdiPeers.h"

class CMainFrame;

class MainWindow : public QMainWindow {
 public:
  explicit MainWindow(CMainFrame& frame);

 protected:
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  CMainFrame& m_frame;
};

class CMainFrame : public CMDIFrameWnd {
 public:
  CMainFrame();
  ~CMainFrame() override;

  // OnCreate: builds bars, loads the installation file and the last
  // project. False when the frame cannot be created.
  bool Create();
  void OnTimer(int id) override;
  // Close request of the window: closes the project first.
  bool OnCloseMain();
  void OnSize(int breite, int hoehe);
  // Keeps the window rectangle (left, top, right, bottom) in Hauptfensterrahmen.
  void OnMove();

  // Captions of the menu bar's popups by its item count.
  void SetzeMenuTexte();
  // Link combo box of the tool bar.
  void FuegeSchnittstelleHinzu(const std::string& name);
  std::vector<std::string> Schnittstellen() const;
  void SetzeBasistitel(const std::string& titel) { m_basistitel = titel; }
  const std::string& Basistitel() const { return m_basistitel; }

  // Period of the OPC exchange timer in ms: the project's, which the PLC
  // links read.
  int OPC_Refresh() const;

  // Deletes station k with its windows and files; timer 3 runs it for the
  // station that the deletion dialog marked.
  bool LoescheStation(int k);
  // "Station löschen ...": the dialog marks stations, timer 3 deletes them.
  void OnStationLoeschen();
  // Captions and contents of the I/O monitor bars and robot panels after
  // the stations changed; the slots behind the last station are hidden.
  void AktualisiereStationsbalken();

  MainWindow* Fenster() const { return m_window.get(); }
  QMdiArea* MdiArea() const { return m_mdi; }
  CMdiClient* MdiClient() const { return m_client.get(); }
  QComboBox* Schnittstellenauswahl() const { return m_combo; }
  QAction* Aktion(int id) const;
  QDockWidget* Katalogbalken() const { return m_katalog; }
  QDockWidget* Strukturbalken() const { return m_struktur; }
  QDockWidget* Werkzeugbalken() const { return m_werkzeuge; }
  QDockWidget* Interfacebalken(int station) const { return m_interface[station]; }
  QDockWidget* Roboterbalken(int station) const { return m_roboter[station]; }
  // Top-level captions of the menu bar as shown.
  std::vector<std::string> Menuleiste() const;

 private:
  void RegistriereBefehle();
  void BaueWerkzeugleiste();
  void BaueMenues();
  QAction* NeueAktion(int id, const QString& text, bool checkbar = false);
  void HalteAufBildschirm();
  QDockWidget* NeuerBalken(const QString& titel, int id, int breite, int hoehe, Qt::DockWidgetArea bereich);
  bool SzenenfensterOffen() const;
  // The help page of the active station window, the main window's without one.
  QString HilfeseiteDesFensters() const;
  void ZeigeHilfe(const QString& seite);

  std::unique_ptr<MainWindow> m_window;
  QMdiArea* m_mdi = nullptr;
  std::unique_ptr<CMdiClient> m_client;
  QToolBar* m_toolbar = nullptr;
  QComboBox* m_combo = nullptr;
  QDockWidget* m_katalog = nullptr;
  QDockWidget* m_struktur = nullptr;
  QDockWidget* m_werkzeuge = nullptr;
  QDockWidget* m_interface[MaxStationen] = {};
  QDockWidget* m_roboter[MaxStationen] = {};
  std::map<int, QAction*> m_actions;
  std::vector<std::unique_ptr<QActionSink>> m_sinks;
  std::unique_ptr<QtMdiPeerFactory> m_peers;
  std::unique_ptr<Dokumentanbindung> m_dokumente;
  std::unique_ptr<Leistenanbindung> m_leisten;
  std::unique_ptr<Projektfenster> m_projektfenster;
  std::string m_basistitel;
  bool m_stationsmenue = false;
};

CMainFrame* TheMainFrame();
