#pragma once
// The frame around a robot's program editor: its tool bar (commands of the
// view, one button per program, the controller link's two boxes) and the
// status bar whose two panes the view writes.
#include <QMainWindow>
#include <QPointer>
#include <memory>
#include <string>

#include "platform/ui/StationDoc.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/ToolTipCtrl.h"
#include "robotops/ui/RoboterToolBar.h"

class RoboterView;
struct Roboterdaten;

class CRoboterFrm : public StationFrame {
 public:
  static constexpr int Breite = 700;
  static constexpr int Hoehe = 600;
  static constexpr const char* ZeileLeer = "Zeile ----- von -----";
  static constexpr const char* Neustarthinweis = "Änderungen werden erst nach\nNeustart des Robotereditors wirksam !";

  CRoboterFrm();
  ~CRoboterFrm() override;

  QWidget* CreateFrameWidget() override;
  // Every activation: the document learns its frame, and the frame goes
  // back to 700 x 600 at the top left.
  void OnActivate() override;
  void OnIdleUpdateCmdUI() override;
  // Saves the programs before the view goes.
  void DestroyFrame() override;

  // Commands 32900 .. 32907: program n (1..8) shown.
  void WaehleProgramm(int programm);
  void OnVerbindungGewaehlt();
  void OnPortGewaehlt();
  void OnPortGeaendert(const std::string& text);
  void SetzeStatustext(int pane, const std::string& text);
  void ErstelleTooltips();

  RoboterView* View() const;
  CStatusBar& Statusleiste() { return m_status; }
  CRoboterToolBar* Leiste() const { return m_leiste.get(); }
  QMainWindow* Fenster() const { return m_fenster; }
  CToolTipCtrl& Tipps() { return m_tips; }

  // 1 while a program run is switched on for this robot.
  int Programmlaufmarke = 0;

 private:
  Roboterdaten* Roboter() const;

  QPointer<QMainWindow> m_fenster;
  CStatusBar m_status;
  std::unique_ptr<CRoboterToolBar> m_leiste;
  CToolTipCtrl m_tips;
  bool m_tipsGebunden = false;
};
