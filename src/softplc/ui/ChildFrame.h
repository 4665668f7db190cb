#pragma once
// The MDI child frame of a station's STL editor: the editor view on the left
// and the debug view on the right, a tool bar with "Parse Programm" and a
// status bar of two panes; it keeps the station's window placement.

#include <QPointer>
#include <memory>
#include <string>

#include "platform/ui/MDIChildWnd.h"

class CDebugView;
class CTessarundView;
class QAction;
class QLabel;
class QWidget;

class CChildFrame : public CMDIChildWnd {
 public:
  static constexpr int BefehlParseProgramm = 32863;
  static constexpr int Standardbreite = 700;
  static constexpr int Standardhoehe = 600;

  CChildFrame();
  ~CChildFrame() override;

  // The frame's client area around the editor control.
  QWidget* ErzeugeClient(QWidget* editor);
  CDebugView* Debugansicht() const { return m_debug.get(); }

  void SetzeStatustext(int pane, const std::string& text);
  const std::string& Statustext(int pane) const { return m_status[pane == 0 ? 0 : 1]; }
  // A disabled button also looks undetermined.
  void AktiviereSchaltflaeche(int befehl, bool aktiv);
  bool SchaltflaecheAktiv(int befehl) const;

  // Makes this the document's editor frame, puts it at the top left in its
  // standard size and starts keeping its placement.
  void ActivateFrame();
  // The station's stored placement, or the top left in the standard size.
  void RestorePlacement();
  // The window was moved or sized: its placement goes into the station's slot.
  void PlatzGeaendert(int links, int oben, int breite, int hoehe);

  void DestroyFrame() override;
  bool OnClose() override;

 private:
  // Lets the views go of the document and the controls.
  void Loese();
  int Station() const;
  CTessarundView* Editoransicht() const;
  std::unique_ptr<CDebugView> m_debug;
  std::string m_status[2];
  bool m_parseAktiv = true;
  bool m_platzVerfolgen = false;
  QPointer<QWidget> m_client;
  QPointer<QObject> m_waechter;
  QPointer<QAction> m_parse;
  QPointer<QLabel> m_pane[2];
};
