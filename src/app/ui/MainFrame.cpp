/*
 * Builds the main window with its menus, tool bar, docking bars and MDI area, and routes commands
 * to the services that do the work. The constructor just registers the commands; Create builds the
 * widgets and lends them to the project files, the PLC links and the scene windows through
 * interfaces and hooks, which the destructor takes back before the window goes. Switches such as
 * edit mode or wire frame live in the shared Zustandsflags: commands change them, and update
 * handlers turn the state into enabled and checked menu entries. Timers carry out what other
 * windows request through these flags.
 */
#include "app/ui/MainFrame.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMoveEvent>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QUrl>
#include <algorithm>

#include "app/Befehlszustaende.h"
#include "app/Hauptrahmenstart.h"
#include "app/SimulationReset.h"
#include "app/Subsysteme.h"
#include "app/ui/AnpassenDlg.h"
#include "app/ui/Fenstervorlagen.h"
#include "app/ui/Fremdbefehle.h"
#include "app/ui/Fremddialoge.h"
#include "app/ui/Hilfefenster.h"
#include "app/ui/Linkanbindung.h"
#include "app/ui/Projektfenster.h"
#include "app/ui/SplashWnd.h"
#include "app/ui/StationLoeschenDlg.h"
#include "app/ui/StationWindows.h"
#include "app/ui/Symbole.h"
#include "app/ui/WireDlg.h"
#include "model/Globals.h"
#include "model/Meldung.h"
#include "model/Modellschleifen.h"
#include "platform/ui/BarState.h"
#include "platform/ui/StationDoc.h"
#include "platform/ui/View.h"
#include "project/ProjectService.h"
#include "project/Projektdatei.h"
#include "project/Stationsverwaltung.h"
#include "resources/CommandIds.h"
#include "resources/Statustexte.h"
#include "simwindow/Fensterhaken.h"
#include "simwindow/SceneWindowService.h"

namespace {

// Set by the constructor and cleared by the destructor if it still names that frame, so
// TheMainFrame() gives null when no frame exists.
CMainFrame* g_mainFrame = nullptr;

int& Flag(int index) { return Anwendungsdaten.Zustandsflags[index]; }

void Umschalten(int index) { Flag(index) = Flag(index) != 0 ? 0 : 1; }

// Puts -1, no marked face, into each body of the station. The station index is not checked here,
// so callers must pass a valid slot.
void LoescheFlaechenmarke(int station) {
  Stationsdaten& st = Stationstabelle[station];
  for (int k = 0; k < Koerperzahl(st); ++k) st.Koerperliste[k].Teilmarkierung = -1;
}

}  // namespace

CMainFrame* TheMainFrame() { return g_mainFrame; }

MainWindow::MainWindow(CMainFrame& frame) : m_frame(frame) {}

void MainWindow::closeEvent(QCloseEvent* e) {
  if (m_frame.OnCloseMain())
    e->accept();
  else
    e->ignore();
}

void MainWindow::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  m_frame.OnSize(width(), height());
}

void MainWindow::moveEvent(QMoveEvent* e) {
  QMainWindow::moveEvent(e);
  m_frame.OnMove();
}

// Minimising is reported as size 0 x 0, which OnSize takes as the sign to stop the scenes;
// restoring reports the real size and lets them go on.
void MainWindow::changeEvent(QEvent* e) {
  QMainWindow::changeEvent(e);
  if (e->type() == QEvent::WindowStateChange) m_frame.OnSize(isMinimized() ? 0 : width(), isMinimized() ? 0 : height());
}

// Registering needs no window yet: the handlers look up m_window, m_combo and the bars when they
// run, not when they are registered.
CMainFrame::CMainFrame() {
  g_mainFrame = this;
  RegistriereBefehle();
}

// The order matters. The link connection goes first because it works on the combo box inside the
// window. The project bindings are raw pointers into this frame and are cleared just where they
// still point to its own objects, so a binding installed by someone else in the meantime stays.
CMainFrame::~CMainFrame() {
  EntferneLinkanbindung();
  projekt::Anbindungen& bindung = projekt::Anbindung();
  if (bindung.Leisten == m_leisten.get()) bindung.Leisten = nullptr;
  if (bindung.Dokumente == m_dokumente.get()) bindung.Dokumente = nullptr;
  if (bindung.Oberflaeche == m_projektfenster.get()) bindung.Oberflaeche = nullptr;
  KillTimer(2);
  KillTimer(3);
  Szenenfensterhaken& szene = Fensterhaken();
  // These hooks capture this frame; left in place, a scene window calling one later would reach a
  // destroyed object.
  szene.KatalogSichtbar = nullptr;
  szene.VerbergeSzenenbalken = nullptr;
  szene.ZeigeMesspalette = nullptr;
  szene.SetzeHaupttitel = nullptr;
  szene.SetzeMenuTexte = nullptr;
  // The sub-windows go with the window; the children's peers let go first.
  for (const auto& child : Children()) child->SetPeer(nullptr);
  SetPeerFactory(nullptr);
  // The sinks were made for actions that the window owns, so they are dropped while those actions
  // still exist.
  m_sinks.clear();
  m_window.reset();
  if (g_mainFrame == this) g_mainFrame = nullptr;
}

int CMainFrame::OPC_Refresh() const { return projekt::ProjektLinks.OPCRefresh; }

QAction* CMainFrame::Aktion(int id) const {
  auto it = m_actions.find(id);
  return it == m_actions.end() ? nullptr : it->second;
}

// There is one action per command id, shared by tool bar and menus. A second call changes the text
// alone and ignores checkbar, so the first caller decides whether the action can be checked.
// Pause, for example, becomes checkable through the tool bar. Since the actions belong to the
// window and not to a menu, they survive each rebuilding of the menus.
QAction* CMainFrame::NeueAktion(int id, const QString& text, bool checkbar) {
  if (QAction* a = Aktion(id)) {
    a->setText(text);
    return a;
  }
  auto* a = new QAction(text, m_window.get());
  a->setCheckable(checkbar);
  a->setIcon(Befehlssymbol(id));
  a->setStatusTip(QString::fromUtf8(Statuszeilentext(id)));
  QObject::connect(a, &QAction::triggered, m_window.get(), [this, id, a] {
    // Qt has already flipped a checkable action when triggered arrives, so this flips it back.
    // With the wire frame off, a click gives checked, then unchecked here; the command sets the
    // flag and the update pass checks the entry again. If a command changes nothing, the mark
    // stays right too.
    if (a->isCheckable()) a->setChecked(!a->isChecked());  // the update pass decides the state
    ExecuteCommand(id);
    OnUpdateCmdUI();
  });
  m_actions[id] = a;
  // The sink is held through a pointer so that its address, which is registered on the next line,
  // stays valid when the vector grows.
  m_sinks.push_back(std::make_unique<QActionSink>(id, a));
  AddCmdUISink(m_sinks.back().get());
  return a;
}

QDockWidget* CMainFrame::NeuerBalken(const QString& titel, int id, int breite, int hoehe, Qt::DockWidgetArea bereich) {
  auto* bar = new QDockWidget(titel, m_window.get());
  // Qt matches docking bars in a saved window state by object name, so the id must be unique and
  // must stay the same between runs; 125 gives "Balken125". A changed id loses the place saved for
  // that bar.
  bar->setObjectName(QStringLiteral("Balken%1").arg(id));
  auto* inhalt = new QWidget;
  // The placeholder may shrink to half the wished size, 280 x 100 to 140 x 50 for example. The
  // limit belongs to this placeholder and not to content that Create puts in its place.
  inhalt->setMinimumSize(breite / 2, hoehe / 2);
  bar->setWidget(inhalt);
  bar->resize(breite, hoehe);
  m_window->addDockWidget(bereich, bar);
  return bar;
}

// Shrinks the window and moves it back when it is larger than the usable screen in width or
// height. A window that fits is left where it is, even if it sticks out over an edge; maximised
// and full-screen windows are left alone as well.
void CMainFrame::HalteAufBildschirm() {
  if (!m_window || m_window->isMaximized() || m_window->isFullScreen() || m_window->screen() == nullptr) return;
  const QRect bildschirm = m_window->screen()->availableGeometry();
  QRect g = m_window->frameGeometry();
  if (g.width() <= bildschirm.width() && g.height() <= bildschirm.height()) return;
  // resize() counts without the window frame, while frameGeometry() includes it, so the difference
  // is taken off the limit. With a usable screen of 1920 x 1040 and a frame adding 16 x 39, the
  // window gets at most 1904 x 1001.
  const QSize rahmen = g.size() - m_window->size();
  m_window->resize(std::min(m_window->width(), bildschirm.width() - rahmen.width()),
                   std::min(m_window->height(), bildschirm.height() - rahmen.height()));
  g = m_window->frameGeometry();
  // QRect::right() is left + width - 1, hence the + 1: on a screen from 0 to 1919 a frame 1000
  // wide may start at 920 at most. The inner max covers a frame that is still wider than the
  // screen; without it the upper limit would fall below the lower one, which std::clamp does not
  // allow.
  m_window->move(std::clamp(g.x(), bildschirm.left(), std::max(bildschirm.left(), bildschirm.right() - g.width() + 1)),
                 std::clamp(g.y(), bildschirm.top(), std::max(bildschirm.top(), bildschirm.bottom() - g.height() + 1)));
}

// Looks through all MaxStationen slots and not just the stations in use, so a view in a higher
// slot counts too.
bool CMainFrame::SzenenfensterOffen() const {
  for (int i = 0; i < MaxStationen; ++i)
    if (!Szenenfenster().Ansichten(i).empty()) return true;
  return false;
}

void CMainFrame::RegistriereBefehle() {
  // Taken anew at each update, because bars and scenes come and go without telling this frame. A
  // bar that has not been built counts as not visible.
  auto lage = [this] {
    Rahmenlage l;
    l.szenenfensterOffen = SzenenfensterOffen();
    l.katalogSichtbar = m_katalog != nullptr && m_katalog->isVisible();
    l.strukturSichtbar = m_struktur != nullptr && m_struktur->isVisible();
    return l;
  };
  const int tabelle[] = {Cmd::SimulationEditieren, Cmd::Anhalten,
                         Cmd::AnhaltenKnopf,       Cmd::Starten,
                         Cmd::StartenKnopf,        Cmd::ProjektUmbenennen,
                         Cmd::ProjektSchliessen,   Cmd::Recent1,
                         Cmd::ProjektSpeichern,    Cmd::ProjektSpeichernUnter,
                         Cmd::ProjektLoeschen,     Cmd::NeuesProjekt,
                         Cmd::ProjektOeffnen,      Cmd::ProjektHinzufuegen,
                         Cmd::DateiSpeichern,      Cmd::StationLoeschen,
                         Cmd::StationEinfuegen,    Cmd::Pause,
                         Cmd::Zuruecksetzen,       Cmd::Sonderbausteine,
                         Cmd::DialogeWaehlen,      Cmd::Verdrahtung,
                         Cmd::FlaechenMarkieren,   Cmd::TeileUndKomponenten,
                         Cmd::Strukturansicht,     Cmd::Drahtmodell};
  for (int id : tabelle) {
    OnUpdateCommandUI(id, [this, id, lage](CCmdUI& ui) {
      // Updating the start command also hands the chosen entry of the combo box to the links, so a
      // new choice takes effect without a handler on the box itself. While its list is open
      // nothing is passed on, as the user is still choosing.
      if (id == Cmd::Starten || id == Cmd::StartenKnopf) {
        if (m_combo != nullptr && !m_combo->view()->isVisible())
          Links().SetzeStandardSchnittstelle(m_combo->currentIndex());
      }
      Befehlszustand z = BefehlszustandFuer(id, lage());
      ui.Enable(z.aktiv);
      ui.SetCheck(z.haken);
    });
  }

  // Commands whose dialogs other ui libraries supply.
  for (int id : {Cmd::Kollision, Cmd::Sonderbausteine})
    OnCommand(id, [this, id] {
      // Looked up when the command runs, so a dialog may be registered after this frame was
      // constructed. An id without an entry, or with an empty function, does nothing.
      auto it = Fremdbefehle().find(id);
      if (it != Fremdbefehle().end() && it->second) it->second(m_window.get());
    });
  // Leaving edit mode also hides the catalogue; entering it does not bring the catalogue back.
  OnCommand(Cmd::SimulationEditieren, [this] {
    Umschalten(Zustand::SimulationEditieren);
    if (Flag(Zustand::SimulationEditieren) == 0 && m_katalog != nullptr) m_katalog->hide();
  });
  // Works through the open views, so a station without a scene view keeps its marks. With several
  // views on one station the marks are cleared repeatedly, which gives the same result.
  OnCommand(Cmd::FlaechenMarkieren, [] {
    Umschalten(Zustand::FlaechenMarkieren);
    const bool ein = Flag(Zustand::FlaechenMarkieren) != 0;
    for (int i = 0; i < MaxStationen; ++i)
      for (SzenenAnsicht* a : Szenenfenster().Ansichten(i)) {
        // On: start from an empty selection. Off: the marked face goes.
        if (ein)
          a->LoescheAuswahl();
        else
          LoescheFlaechenmarke(i);
      }
  });
  OnCommand(Cmd::Drahtmodell, [] { Umschalten(Zustand::Drahtmodell); });
  OnCommand(Cmd::TeileUndKomponenten, [this] {
    if (m_katalog != nullptr) m_katalog->setVisible(!m_katalog->isVisible());
  });
  OnCommand(Cmd::Strukturansicht, [this] {
    if (m_struktur != nullptr) m_struktur->setVisible(!m_struktur->isVisible());
  });
  OnCommand(Cmd::Pause, [] { SchaltePause(); });
  OnCommand(Cmd::Anpassen, [this] { FuehreAnpassenAus(m_window.get()); });
  OnCommand(Cmd::Verdrahtung, [this] { FuehreVerdrahtungAus(m_window.get()); });
  OnCommand(Cmd::DialogeWaehlen, [this] { FuehreFensterwahlAus(*this); });
  OnCommand(Cmd::OpcDcom, [this] {
    if (Fremddialoge().BearbeiteOPCEinstellungen) Fremddialoge().BearbeiteOPCEinstellungen(m_window.get());
  });
  OnCommand(Cmd::Zuruecksetzen, [] { OnSimulationZuruecksetzen(); });
  auto anhalten = [] { Links().OnAnhalten(); };
  OnCommand(Cmd::Anhalten, anhalten);
  OnCommand(Cmd::AnhaltenKnopf, anhalten);
  auto starten = [] { Links().OnStarten(); };
  OnCommand(Cmd::Starten, starten);
  OnCommand(Cmd::StartenKnopf, starten);
  OnCommand(Cmd::StationLoeschen, [this] { OnStationLoeschen(); });
  // One hook serves all of these and tells them apart by the id. While it is empty, the size check
  // is all that happens.
  for (int id : {Cmd::NeuesProjekt, Cmd::ProjektOeffnen, Cmd::ProjektSchliessen, Cmd::ProjektSpeichern,
                 Cmd::ProjektSpeichernUnter, Cmd::ProjektUmbenennen, Cmd::ProjektLoeschen, Cmd::ProjektHinzufuegen,
                 Cmd::StationEinfuegen, Cmd::Recent1, Cmd::DateiSpeichern})
    OnCommand(id, [this, id] {
      if (Projektdateien().FuehreBefehlAus) Projektdateien().FuehreBefehlAus(id);
      // Windows that came and went never leave the frame wider or taller than its screen.
      HalteAufBildschirm();
    });
  // Closing goes through the window's closeEvent, so the menu entry saves the bars and closes the
  // project on the same path as the window's own close button.
  OnCommand(Cmd::Beenden, [this] {
    if (m_window) m_window->close();
  });
  // The tool bar and the status bar have no flag of their own: their visibility is the state,
  // which the command reverses and the update handler reads.
  OnCommand(Cmd::Symbolleiste, [this] {
    if (m_toolbar != nullptr) m_toolbar->setVisible(!m_toolbar->isVisible());
  });
  OnUpdateCommandUI(Cmd::Symbolleiste, [this](CCmdUI& ui) { ui.SetCheck(m_toolbar && m_toolbar->isVisible()); });
  OnCommand(Cmd::Statusleiste, [this] {
    if (m_window) m_window->statusBar()->setVisible(!m_window->statusBar()->isVisible());
  });
  OnUpdateCommandUI(Cmd::Statusleiste,
                    [this](CCmdUI& ui) { ui.SetCheck(m_window && m_window->statusBar()->isVisible()); });
  OnCommand(Cmd::Ueberlappend, [this] {
    if (m_client) m_client->Ueberlappend();
  });
  OnCommand(Cmd::Nebeneinander, [this] {
    if (m_client) m_client->Nebeneinander();
  });
  OnCommand(Cmd::SymboleAnordnen, [this] {
    if (m_client) m_client->SymboleAnordnen();
  });
  OnCommand(Cmd::Hilfethemen, [this] { ZeigeHilfe(QStringLiteral("index.html")); });
  OnCommand(Cmd::Kontexthilfe, [this] { ZeigeHilfe(HilfeseiteDesFensters()); });
}

// Goes from the active child to its view and document. If a link of this chain is missing, or the
// document is not a StationDoc, the start page is used.
QString CMainFrame::HilfeseiteDesFensters() const {
  CMDIChildWnd* aktiv = MDIGetActive();
  CView* v = aktiv != nullptr ? aktiv->GetActiveView() : nullptr;
  auto* doc = v != nullptr ? dynamic_cast<StationDoc*>(v->GetDocument()) : nullptr;
  if (doc == nullptr) return QStringLiteral("index.html");
  switch (doc->Art()) {
    case Fensterart::Simulation:
      return QStringLiteral("szene.html");
    case Fensterart::SpsEditor:
      return QStringLiteral("stl-editor.html");
    case Fensterart::RoboterEditor:
      return QStringLiteral("roboter-editor.html");
  }
  return QStringLiteral("index.html");
}

// Zeige returns false when the page does not exist, and the message then names the full path. With
// the program folder "C:/Sim" and "szene.html" this is "C:/Sim/Hilfe/szene.html".
void CMainFrame::ZeigeHilfe(const QString& seite) {
  const QString ordner = QString::fromStdString(Anwendungsdaten.Programmordner + "/Hilfe");
  if (Hilfefenster::Zeige(ordner, seite, m_window.get())) return;
  ZeigeMeldung("Die Hilfedatei\n" + QDir(ordner).filePath(seite).toStdString() + "\nist nicht vorhanden !",
               Meldungsart::Warnung);
}

// Has to run before BaueMenues, since the first call for an id fixes whether its action is
// checkable: the menus ask for some of the same commands without that wish. It also creates
// m_combo, which the link connection and the interface list need.
void CMainFrame::BaueWerkzeugleiste() {
  m_toolbar = m_window->addToolBar(QStringLiteral("Symbolleiste"));
  // As with the docking bars, a saved window state finds the tool bar by this name.
  m_toolbar->setObjectName(QStringLiteral("Symbolleiste"));
  m_toolbar->setMovable(true);
  m_toolbar->setFixedHeight(30);
  auto knopf = [&](int id, const QString& text, const QString& tipp, bool check) {
    QAction* a = NeueAktion(id, text, check);
    // With no tip given, Qt derives the tool tip from the action's text.
    if (!tipp.isEmpty()) a->setToolTip(tipp);
    m_toolbar->addAction(a);
    return a;
  };
  knopf(Cmd::ProjektSpeichern, QStringLiteral("Projekt speichern"), {}, false);
  m_toolbar->addSeparator();
  knopf(Cmd::Ausschneiden, QStringLiteral("Ausschneiden"), {}, false);
  knopf(Cmd::Kopieren, QStringLiteral("Kopieren"), {}, false);
  knopf(Cmd::Einfuegen, QStringLiteral("Einfügen"), {}, false);
  m_toolbar->addSeparator();
  knopf(Cmd::Drucken, QStringLiteral("Drucken"), {}, false);
  m_toolbar->addSeparator();
  knopf(Cmd::Info, QStringLiteral("Info"), {}, false);
  knopf(Cmd::Kontexthilfe, QStringLiteral("Hilfe"), {}, false);
  m_toolbar->addSeparator();
  knopf(Cmd::StartenKnopf, QStringLiteral("Starten"), QStringLiteral("Startet SPS-Programm."), false);
  knopf(Cmd::AnhaltenKnopf, QStringLiteral("Anhalten"), QStringLiteral("Stopt SPS-Programm"), false);
  m_toolbar->addSeparator();
  knopf(Cmd::Zuruecksetzen, QStringLiteral("Simulation zurücksetzen"), QStringLiteral("Setzt alle Simulationen zurück"),
        false);
  knopf(Cmd::Pause, QStringLiteral("Pause"), QStringLiteral("Hält alle Simulationen an"), true);
  knopf(Cmd::Drahtmodell, QStringLiteral("Drahtmodell"), QStringLiteral("Simulationen als Drahtmodell"), true);
  m_toolbar->addSeparator();
  auto* steckersymbol = new QLabel;
  steckersymbol->setObjectName(QStringLiteral("Schnittstellensymbol"));
  steckersymbol->setPixmap(Schnittstellensymbol().pixmap(m_toolbar->iconSize()));
  steckersymbol->setToolTip(QStringLiteral("Verbindung zur Steuerung"));
  m_toolbar->addWidget(steckersymbol);
  m_combo = new QComboBox;
  m_combo->setObjectName(QStringLiteral("Schnittstellenauswahl"));
  m_combo->setFixedWidth(300);
  m_combo->setMaxVisibleItems(12);
  m_toolbar->addWidget(m_combo);
  m_toolbar->addSeparator();
  knopf(Cmd::SimulationEditieren, QStringLiteral("Simulation editieren"), QStringLiteral("Simulation editieren"), true);
}

// Builds one of two menu bars, depending on m_stationsmenue. Without a child window there are five
// menus; with one, "Bearbeiten" and "Fenster" join them and make seven. SetzeMenuTexte recognises
// the form by this number and relies on the order, so a menu added, removed or moved here must be
// carried over there.
void CMainFrame::BaueMenues() {
  QMenuBar* bar = m_window->menuBar();
  bar->clear();
  const bool station = m_stationsmenue;
  QMenu* datei = bar->addMenu(QStringLiteral("&Datei"));
  datei->addAction(NeueAktion(Cmd::NeuesProjekt, QStringLiteral("Neues Projekt ...")));
  datei->addAction(NeueAktion(Cmd::ProjektOeffnen, QStringLiteral("Projekt öffnen ...")));
  datei->addAction(NeueAktion(Cmd::ProjektSchliessen, QStringLiteral("Projekt schliessen")));
  datei->addAction(NeueAktion(Cmd::ProjektSpeichern, QStringLiteral("Projekt speichern")));
  datei->addAction(NeueAktion(Cmd::ProjektSpeichernUnter, QStringLiteral("Projekt speichern unter ...")));
  datei->addAction(NeueAktion(Cmd::ProjektUmbenennen, QStringLiteral("Projekt umbenennen ...")));
  datei->addAction(NeueAktion(Cmd::ProjektLoeschen, QStringLiteral("Projekt löschen ...")));
  datei->addAction(NeueAktion(Cmd::ProjektHinzufuegen, QStringLiteral("Projekt hinzufügen ...")));
  datei->addSeparator();
  datei->addAction(NeueAktion(Cmd::StationEinfuegen, QStringLiteral("Station einfügen ...")));
  datei->addAction(NeueAktion(Cmd::StationLoeschen, QStringLiteral("Station löschen ...")));
  datei->addSeparator();
  if (station) {
    // The part after the tab is text for the shortcut column of the menu; it does not bind the
    // key.
    datei->addAction(NeueAktion(Cmd::Drucken, QStringLiteral("&Drucken...\tStrg+P")));
    datei->addAction(NeueAktion(Cmd::Seitenansicht, QStringLiteral("Sei&tenansicht")));
  }
  datei->addAction(NeueAktion(Cmd::DruckerEinrichtung, QStringLiteral("Drucker&einrichtung...")));
  if (station) {
    datei->addSeparator();
    datei->addAction(NeueAktion(Cmd::NachrichtSenden, QStringLiteral("Na&chricht senden...")));
  }
  datei->addSeparator();
  datei->addAction(NeueAktion(Cmd::Recent1, QStringLiteral("Zuletzt geöffnetes Projekt")));
  datei->addSeparator();
  datei->addAction(NeueAktion(Cmd::Beenden, QStringLiteral("&Beenden")));

  if (station) {
    QMenu* bearbeiten = bar->addMenu(QStringLiteral("&Bearbeiten"));
    bearbeiten->addAction(NeueAktion(Cmd::Rueckgaengig, QStringLiteral("&Rückgängig\tStrg+Z")));
    bearbeiten->addSeparator();
    bearbeiten->addAction(NeueAktion(Cmd::Ausschneiden, QStringLiteral("&Ausschneiden\tStrg+X")));
    bearbeiten->addAction(NeueAktion(Cmd::Kopieren, QStringLiteral("&Kopieren\tStrg+C")));
    bearbeiten->addAction(NeueAktion(Cmd::Einfuegen, QStringLiteral("E&infügen\tStrg+V")));
    bearbeiten->addAction(NeueAktion(Cmd::InhalteEinfuegen, QStringLiteral("In&halte einfügen...")));
    bearbeiten->addAction(NeueAktion(Cmd::AllesMarkieren, QStringLiteral("Alles &markieren\tStrg+A")));
    bearbeiten->addSeparator();
    bearbeiten->addAction(NeueAktion(Cmd::Suchen, QStringLiteral("&Suchen...\tStrg+F")));
    bearbeiten->addAction(NeueAktion(Cmd::Weitersuchen, QStringLiteral("&Weitersuchen\tF3")));
    bearbeiten->addAction(NeueAktion(Cmd::Ersetzen, QStringLiteral("&Ersetzen\tStrg+H")));
  }
  QMenu* ausfuehren = bar->addMenu(QStringLiteral("A&usführen"));
  ausfuehren->addAction(NeueAktion(Cmd::Starten, QStringLiteral("Starten")));
  if (station) {
    ausfuehren->addAction(NeueAktion(Cmd::Anhalten, QStringLiteral("Anhalten")));
    ausfuehren->addAction(NeueAktion(Cmd::Zuruecksetzen, QStringLiteral("Simulation zurücksetzen")));
  }
  QMenu* ansicht = bar->addMenu(QStringLiteral("&Ansicht"));
  ansicht->addAction(NeueAktion(Cmd::Symbolleiste, QStringLiteral("&Symbolleiste"), true));
  ansicht->addAction(NeueAktion(Cmd::Statusleiste, QStringLiteral("S&tatusleiste"), true));
  ansicht->addSeparator();
  ansicht->addAction(NeueAktion(Cmd::TeileUndKomponenten, QStringLiteral("Teile und Komponenten"), true));
  ansicht->addAction(NeueAktion(Cmd::Strukturansicht, QStringLiteral("Strukturansicht Simulation"), true));
  ansicht->addSeparator();
  ansicht->addAction(NeueAktion(Cmd::DialogeWaehlen, QStringLiteral("Dialoge wählen ...")));
  ansicht->addAction(NeueAktion(Cmd::Verdrahtung, QStringLiteral("Verdrahtung ...")));
  ansicht->addAction(NeueAktion(Cmd::Sonderbausteine, QStringLiteral("Sonderbausteine ...")));
  ansicht->addSeparator();
  ansicht->addAction(NeueAktion(Cmd::UebergabestellenAnzeigen, QStringLiteral("Übergabestellen anzeigen")));
  ansicht->addAction(NeueAktion(Cmd::UebergabestellenBearbeiten, QStringLiteral("Übergabestellen bearbeiten")));
  if (!station) ansicht->addAction(NeueAktion(Cmd::FlaechenMarkieren, QStringLiteral("Körperflächen markieren"), true));
  if (station) {
    QMenu* fenster = bar->addMenu(QStringLiteral("&Fenster"));
    fenster->addAction(NeueAktion(Cmd::Ueberlappend, QStringLiteral("Über&lappend")));
    fenster->addAction(NeueAktion(Cmd::Nebeneinander, QStringLiteral("&Nebeneinander")));
    fenster->addAction(NeueAktion(Cmd::SymboleAnordnen, QStringLiteral("&Symbole anordnen")));
    // Below the commands the open windows, the active one checked, so a covered window can be found.
    QObject::connect(fenster, &QMenu::aboutToShow, fenster, [this, fenster] {
      // Entries of the last opening are removed first, or the list would grow each time. Window
      // entries are known by their data, where index 0 counts as valid too, and the separator by
      // its property; the fixed commands carry neither and stay. actions() returns a copy of the
      // list, so deleting during the loop is possible.
      for (QAction* a : fenster->actions())
        if (a->data().isValid() || (a->isSeparator() && a->property("Fensterliste").toBool())) delete a;
      if (!m_mdi) return;
      const QList<QMdiSubWindow*> offen = m_mdi->subWindowList();
      if (offen.isEmpty()) return;
      fenster->addSeparator()->setProperty("Fensterliste", true);
      for (int i = 0; i < offen.size(); ++i) {
        QMdiSubWindow* w = offen[i];
        // Numbers start at 1 and serve as access keys: the second window, titled "Station A",
        // appears as "&2 Station A".
        QAction* a = fenster->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(w->windowTitle()));
        a->setData(i);
        a->setCheckable(true);
        a->setChecked(w == m_mdi->activeSubWindow());
        // The sub-window is the context of the connection, so Qt cuts it when that window is
        // destroyed and the entry cannot reach a dead pointer.
        QObject::connect(a, &QAction::triggered, w, [this, w] {
          if (w->isMinimized()) w->showNormal();
          m_mdi->setActiveSubWindow(w);
        });
      }
    });
  }
  QMenu* extras = bar->addMenu(QStringLiteral("E&xtras"));
  extras->addAction(NeueAktion(Cmd::Anpassen, QStringLiteral("&Anpassen ...")));
  extras->addAction(NeueAktion(Cmd::OpcDcom, QStringLiteral("&OPC DCOM ...")));
  extras->addAction(NeueAktion(Cmd::Kollision, QStringLiteral("&Kollision ...")));
  QMenu* hilfe = bar->addMenu(QStringLiteral("&?"));
  hilfe->addAction(NeueAktion(Cmd::Hilfethemen, QStringLiteral("&Hilfethemen")));
  hilfe->addSeparator();
  hilfe->addAction(NeueAktion(Cmd::Info, QStringLiteral("Inf&o über Simulation Korvanta ...")));
  SetzeMenuTexte();
}

// Writes the texts by position into a bar of five or seven menus; with another number it changes
// nothing. It runs at the end of BaueMenues and whenever a scene window asks for it through its
// hook.
void CMainFrame::SetzeMenuTexte() {
  if (!m_window) return;
  QList<QAction*> items = m_window->menuBar()->actions();
  static const char* fuenf[] = {"&Datei", "A&usführen", "&Ansicht", "E&xtras", "?"};
  static const char* sieben[] = {"&Datei", "&Bearbeiten", "A&usführen", "&Ansicht", "&Fenster", "E&xtras", "?"};
  if (items.size() == 5)
    for (int i = 0; i < 5; ++i) items[i]->setText(QString::fromUtf8(fuenf[i]));
  else if (items.size() == 7)
    for (int i = 0; i < 7; ++i) items[i]->setText(QString::fromUtf8(sieben[i]));
  m_window->menuBar()->update();
}

// Returns the texts as they are set, with their & marks, from left to right; empty before the
// window exists.
std::vector<std::string> CMainFrame::Menuleiste() const {
  std::vector<std::string> r;
  if (m_window)
    for (QAction* a : m_window->menuBar()->actions()) r.push_back(a->text().toStdString());
  return r;
}

// New entries go to the end, so existing indexes keep their meaning; the links receive the chosen
// interface as such an index. Before the tool bar is built the name is dropped.
void CMainFrame::FuegeSchnittstelleHinzu(const std::string& name) {
  if (m_combo != nullptr) m_combo->addItem(QString::fromStdString(name));
}

std::vector<std::string> CMainFrame::Schnittstellen() const {
  std::vector<std::string> r;
  if (m_combo != nullptr)
    for (int i = 0; i < m_combo->count(); ++i) r.push_back(m_combo->itemText(i).toStdString());
  return r;
}

// The steps build on each other: window, MDI area, tool bar, bars, saved layout, menus, hooks.
// Content factories for the bars are asked once during this call, so they have to be registered
// before it; a later registration does not fill a bar that is already built.
bool CMainFrame::Create() {
  m_window = std::make_unique<MainWindow>(*this);
  m_window->setObjectName(QStringLiteral("Hauptrahmen"));
  m_dokumente = std::make_unique<Dokumentanbindung>();
  m_leisten = std::make_unique<Leistenanbindung>(*m_window);
  // The frame keeps ownership and lends plain pointers; they are valid until the destructor
  // withdraws them.
  projekt::Anbindung().Dokumente = m_dokumente.get();
  projekt::Anbindung().Leisten = m_leisten.get();
  m_mdi = new QMdiArea;
  m_window->setCentralWidget(m_mdi);
  m_client = std::make_unique<CMdiClient>(m_mdi);
  m_client->SetzeBitmap(MdiHintergrundRessource);
  m_peers = std::make_unique<QtMdiPeerFactory>(m_mdi);
  SetPeerFactory(m_peers.get());
  // The menus are rebuilt when the first child window appears or the last one goes. Changing
  // between two children leaves station equal to m_stationsmenue and costs nothing.
  onActiveChildChanged = [this] {
    const bool station = MDIGetActive() != nullptr;
    if (station != m_stationsmenue) {
      m_stationsmenue = station;
      BaueMenues();
    }
  };

  BaueWerkzeugleiste();
  InstalliereLinkanbindung(m_combo);
  CSplashWnd::Show(m_window.get());
  // This first entry gets index 0 in the box, matching the standard interface 0 set below.
  m_combo->addItem(QStringLiteral("SoftSPS"));
  m_combo->setCurrentIndex(0);
  Anwendungsdaten.SetzeStandardschnittstelle(0);

  QStatusBar* status = m_window->statusBar();
  status->showMessage(QString::fromUtf8(Bereittext));
  // A highlighted entry without a prompt, or none at all, leaves "Bereit".
  QObject::connect(status, &QStatusBar::messageChanged, status, [status](const QString& text) {
    // showMessage sends messageChanged once more, this time with text, so the handler ends there
    // and does not call itself in a circle.
    if (text.isEmpty()) status->showMessage(QString::fromUtf8(Bereittext));
  });
  for (const char* anzeige : {"UF", "NUM", "RF"}) {
    auto* l = new QLabel(QString::fromLatin1(anzeige));
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    status->addPermanentWidget(l);
  }

  // The result is used three times: for the window title here, for the titles of the station bars,
  // and for the window layout further down.
  Hauptrahmenstart start = ErzeugeHauptrahmenDaten(QDir::currentPath().toStdString());
  m_window->setWindowTitle(QString::fromStdString(start.fenstertext));

  m_window->setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks | QMainWindow::AllowTabbedDocks);
  m_katalog = NeuerBalken(QStringLiteral("Teile und Komponenten"), 125, 280, 100, Qt::LeftDockWidgetArea);
  if (Katalogleisteninhalt()) m_katalog->setWidget(Katalogleisteninhalt()(m_katalog));
  m_struktur = NeuerBalken(QStringLiteral("Aufbau der Stationen"), 126, 280, 100, Qt::LeftDockWidgetArea);
  if (Vorlagen().Strukturinhalt) m_struktur->setWidget(Vorlagen().Strukturinhalt());
  m_werkzeuge = NeuerBalken(QStringLiteral("Werkzeuge"), 127, 310, 320, Qt::RightDockWidgetArea);
  if (Vorlagen().Werkzeuginhalt) m_werkzeuge->setWidget(Vorlagen().Werkzeuginhalt());
  // The tray floats only.
  m_werkzeuge->setFloating(true);
  m_werkzeuge->setAllowedAreas(Qt::NoDockWidgetArea);
  // Bars are made once for all slots, so adding a station later needs a new title and no new bar.
  // Interface bars take the ids from 128 and robot bars those from 144: slot 3 gets 131 and 147.
  // More than 16 slots would make the two ranges overlap and give two bars the same object name.
  for (int i = 0; i < MaxStationen; ++i) {
    m_interface[i] =
        NeuerBalken(QString::fromStdString(start.interfacebalken[i]), 128 + i, 280, 100, Qt::BottomDockWidgetArea);
    if (Vorlagen().Interfaceinhalt) m_interface[i]->setWidget(Vorlagen().Interfaceinhalt(i, m_interface[i]));
    m_roboter[i] =
        NeuerBalken(QString::fromStdString(start.roboterbalken[i]), 144 + i, 280, 100, Qt::BottomDockWidgetArea);
    if (Vorlagen().Roboterinhalt) m_roboter[i]->setWidget(Vorlagen().Roboterinhalt(i, m_roboter[i]));
    // Slot 0 is the anchor of both tab groups, so the others join it and there is nothing to do
    // for slot 0 itself.
    if (i > 0) {
      m_window->tabifyDockWidget(m_interface[0], m_interface[i]);
      m_window->tabifyDockWidget(m_roboter[0], m_roboter[i]);
    }
  }
  // The project commands reach the windows and bars from now on.
  m_projektfenster = std::make_unique<Projektfenster>(*this);
  projekt::Anbindung().Oberflaeche = m_projektfenster.get();
  // Sizes and places of the bars from the user's profile; what is shown
  // follows the project's layout.
  LoadBarState(*m_window, "Balken");
  // The station bars are hidden before the layout is loaded, so that old visibility from the
  // profile does not show through. The three general bars are hidden after it and therefore start
  // closed whatever was loaded.
  for (int i = 0; i < MaxStationen; ++i) {
    m_interface[i]->hide();
    m_roboter[i]->hide();
  }
  LadeFensterlayout(start);
  m_katalog->hide();
  m_struktur->hide();
  m_werkzeuge->hide();

  BaueMenues();
  // What the scene windows ask of the main frame's bars and title.
  Szenenfensterhaken& szene = Fensterhaken();
  szene.KatalogSichtbar = [this] { return m_katalog != nullptr && m_katalog->isVisible(); };
  szene.VerbergeSzenenbalken = [this] {
    for (QDockWidget* bar : {m_katalog, m_struktur, m_werkzeuge})
      if (bar != nullptr) bar->hide();
  };
  szene.ZeigeMesspalette = [this](bool zeigen) {
    if (m_werkzeuge == nullptr) return;
    m_werkzeuge->setVisible(zeigen);
    // The palette is laid out for 310 x 320 and drawn at once.
    if (zeigen) {
      m_werkzeuge->resize(310, 320);
      m_werkzeuge->repaint();
    }
  };
  szene.SetzeHaupttitel = [this](const std::string& titel) {
    if (m_window) m_window->setWindowTitle(QString::fromStdString(titel));
  };
  szene.SetzeMenuTexte = [this] { SetzeMenuTexte(); };
  SetTimer(2, 25);
  m_toolbar->show();
  status->show();
  return true;
}

// Both timers act on flags that other windows set. Timer 2 can hide the tray but does not show it;
// that is done by the ZeigeMesspalette hook. The call with 3 also comes directly from the deletion
// dialog and is harmless when no station is marked.
void CMainFrame::OnTimer(int id) {
  if (id == 2) {
    if (Flag(Zustand::WerkzeugeAnzeigen) == 0 && m_werkzeuge != nullptr && m_werkzeuge->isVisible())
      m_werkzeuge->hide();
  } else if (id == 3) {
    // The deletion dialog marks a station; it goes while the dialog stays open.
    const int station = Flag(Zustand::ZuLoeschendeStation);
    if (station != -1) {
      LoescheStation(station);
      // Reset whatever LoescheStation returned, so a deletion that failed is not tried again at
      // each tick.
      Flag(Zustand::ZuLoeschendeStation) = -1;
    }
  }
}

void CMainFrame::OnStationLoeschen() {
  // A mark left from earlier would otherwise delete a station at the first tick, before the user
  // has chosen one.
  Flag(Zustand::ZuLoeschendeStation) = -1;
  SetTimer(3, 100);
  CStationLoeschenDlg dlg([this] { OnTimer(3); }, m_window.get());
  dlg.DoModal();
  // A press just before "Beenden" still deletes what the list showed gone.
  OnTimer(3);
  KillTimer(3);
}

// On failure the bars stay untouched. On success all of them are refreshed and not just slot k,
// because the stations behind it now have other indexes.
bool CMainFrame::LoescheStation(int k) {
  // Windows, bars and files of the station go, later stations move down,
  // through the project commands' window side.
  if (!projekt::LoescheStation(k)) return false;
  AktualisiereStationsbalken();
  return true;
}

// Brings titles, contents and visibility of the station bars in line with the station table. After
// a deletion from four to three stations, slots 0 to 2 are filled anew and slot 3 becomes
// "Unknown" and disappears.
void CMainFrame::AktualisiereStationsbalken() {
  // The count is limited because it divides arrays of fixed size: -1 becomes 0 and a count above
  // MaxStationen becomes MaxStationen.
  const int n = std::clamp(Anwendungsdaten.Stationsanzahl, 0, MaxStationen);
  for (int i = 0; i < MaxStationen; ++i) {
    if (m_interface[i] == nullptr || m_roboter[i] == nullptr) continue;
    if (i < n) {
      const QString name = QString::fromStdString(Stationstabelle[i].Stationname);
      m_interface[i]->setWindowTitle(QStringLiteral("SPS-Interface von ") + name);
      m_roboter[i]->setWindowTitle(QStringLiteral("Roboter-Interface von ") + name);
      Links().LeseStationsdaten(i);
      Links().ErzeugeTooltips(i);  // the bar is laid out for the station anew
      Roboter().AktualisiereRoboterDlg(i);
      // Hides the bar of a station without robots; a hidden bar of a station that has robots is
      // not opened here.
      if (Roboter().Roboteranzahl(i) == 0) m_roboter[i]->hide();
    } else {
      // A slot behind the last station shows nothing any more.
      m_interface[i]->setWindowTitle(QStringLiteral("Unknown"));
      m_roboter[i]->setWindowTitle(QStringLiteral("Unknown"));
      m_interface[i]->hide();
      m_roboter[i]->hide();
    }
  }
}

bool CMainFrame::OnCloseMain() {
  // Saved before the project closes, so that changes to the bars during closing do not get into
  // the user's profile.
  if (m_window) SaveBarState(*m_window, "Balken");
  // Closing the project asks about unsaved changes once; "Nein" writes nothing.
  if (Projektdateien().SchliesseProjekt) Projektdateien().SchliesseProjekt(1);
  return true;
}

// Keeps the outer rectangle, window frame included, as left, top, right and bottom. Right and
// bottom lie one past the last pixel, unlike QRect::right(): x 100 with width 800 is stored as 100
// and 900.
void CMainFrame::OnMove() {
  if (!m_window) return;
  const QRect r = m_window->frameGeometry();
  std::int32_t* rahmen = Anwendungsdaten.Hauptfensterrahmen;
  rahmen[0] = r.left();
  rahmen[1] = r.top();
  rahmen[2] = r.left() + r.width();
  rahmen[3] = r.top() + r.height();
}

// Only 0 in both directions counts as minimised; 0 x 300 would still be ready. Each open scene
// view gets the same answer for being ready and for being allowed to refresh, so both stop and
// resume together.
void CMainFrame::OnSize(int breite, int hoehe) {
  const bool bereit = !(breite == 0 && hoehe == 0);
  for (int i = 0; i < MaxStationen; ++i)
    for (SzenenAnsicht* a : Szenenfenster().Ansichten(i)) {
      a->SetzeSzenenbereit(bereit);
      a->SetzeAktualisierungsfreigabe(bereit);
    }
}
