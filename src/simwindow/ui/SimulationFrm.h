#pragma once
// The frame of a station's scene window: the view tool bar "Ansicht
// ändern", the part tool bar "Position ändern", the producer tool bar
// "Erzeuger/Vernichter" and a status bar of four panes around the view; it
// keeps the window's placement for the station and its user view.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QToolBar>
#include <map>
#include <memory>

#include "platform/ui/StationDoc.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/ToolTipCtrl.h"
#include "simwindow/Erzeuger.h"
#include "simwindow/Navigation.h"
#include "simwindow/ui/Ansichtsanbindung.h"
#include "simwindow/ui/ErzeugerToolBar.h"
#include "simwindow/ui/KoerperToolBar.h"

class CSimulationView;

class CSimulationFrm : public StationFrame {
 public:
  static constexpr int Standardbreite = 700;
  static constexpr int Standardhoehe = 600;

  CSimulationFrm();
  ~CSimulationFrm() override;

  // OnCreate: the frame's window with its bars around the view.
  QWidget* CreateFrameWidget() override;
  // The first activation places the frame at the client origin with
  // 700 x 600 pixels and starts tracking its placement.
  void OnActivate() override;
  // A new scene window: the station's bodies start unmarked, the view takes
  // the station's camera and meshes, and the frame takes the placement the
  // window layout stored for the station, or the top-left corner at 700 x 600.
  void InitialisiereAnsicht(int station) override;
  // While tracking, every move and show-state change stores the placement.
  void OnMove() override;
  void OnIdleUpdateCmdUI() override;

  CSimulationView* View() const;
  int Station() const;

  // The status panes, the three mirrored view buttons and the part tool bar.
  void OnUpdateStatusleiste();
  void OnBenutzeransichtSpeichern();
  void OnBenutzeransicht();
  // Rebuilds the world meshes of the view's selection and the envelopes.
  void TransformiereAuswahl();
  // Rebuilds the reach envelopes of the robots mounted on the current element.
  void AktualisiereArbeitsraeume();

  // TB_PRESSBUTTON on the view tool bar.
  void DrueckeKnopf(int id, bool gedrueckt);
  bool KnopfGedrueckt(int id) const;
  QAction* Knopf(int id) const;
  // The producer combo box back to its one disabled entry "Keine Elemente".
  void ZeigeKeineErzeuger();
  // The producer commands 183 to 186 and their update handlers.
  void OnKlonErzeugen();
  void OnKlonVernichten();
  void OnErzeugerHinzufuegen();
  void OnErzeugerEntfernen();
  // The producer combo box as the commands see it.
  const Erzeugerfeld& Erzeugerliste() const { return m_erzeugerfeld; }
  // Part mode: the mouse steps the pose texts of the part tool bar.
  void BewegeTeilfelder(const Mauslesung& m, bool orbit, float richtung);

  // The tool tips of the three bars (view, part, producer), bound once the
  // bars are laid out.
  CToolTipCtrl& Tipps(int leiste) { return m_tips[leiste]; }
  void BindeTooltips();
  // The bars docked side by side at the top wrap into further rows where
  // the frame is too narrow for them, as docked bars do.
  void OrdneLeistenAn();

  // The view as the part tool bar and the structure tree see it; none without a view.
  Leistenansicht* Anbindung();
  CToolBar* Ansichtsleistenobjekt() const { return m_ansichtsleiste.get(); }
  CKoerperToolBar* Teileleistenobjekt() const { return m_teileleiste.get(); }
  CErzeugerToolBar* Erzeugerleistenobjekt() const { return m_erzeugerleiste.get(); }

  QMainWindow* Fenster() const { return m_fenster; }
  CStatusBar& Statusleiste() { return m_status; }
  QToolBar* Ansichtsleiste() const { return m_ansicht; }
  QToolBar* Teileleiste() const { return m_teile; }
  QToolBar* Erzeugerleiste() const { return m_erzeuger; }
  QComboBox* Erzeugerauswahl() const { return m_auswahl; }
  // Fields X, Y, Z, A, B, C of the part tool bar.
  QLineEdit* Feld(int i) const { return i >= 0 && i < 6 ? m_felder[i].data() : nullptr; }

  // 1 from the first activation on.
  int Lageverfolgung = 0;
  // Written by the producer commands' update handler.
  int ElementMarkiert = 0;

 private:
  void BaueLeisten();
  void RegistriereErzeuger();
  // ElementMarkiert by the marking rule of command 185.
  Erzeugermarkierung AktualisiereMarkierung();
  // The combo box's choice into the field, and the field into the combo box.
  void LeseErzeugerfeld();
  void ZeigeErzeugerfeld();

  QPointer<QMainWindow> m_fenster;
  CStatusBar m_status;
  QPointer<QToolBar> m_ansicht, m_teile, m_erzeuger;
  QPointer<QComboBox> m_auswahl;
  QPointer<QLineEdit> m_felder[6];
  std::map<int, QPointer<QAction>> m_knoepfe;
  std::unique_ptr<CToolBar> m_ansichtsleiste;
  std::unique_ptr<CKoerperToolBar> m_teileleiste;
  std::unique_ptr<CErzeugerToolBar> m_erzeugerleiste;
  std::unique_ptr<Ansichtsanbindung> m_anbindung;
  bool m_aktiviert = false;
  CToolTipCtrl m_tips[3];
  bool m_tipsGebunden = false;
  int m_leistenbreite = -1;
  Erzeugerfeld m_erzeugerfeld;
};
