/*
 * Builds the window around a robot's program view and keeps tool bar, status bar and robot data in
 * step with it. The constructor maps the program commands to WaehleProgramm and sets their update
 * handlers, which run on each idle pass through OnIdleUpdateCmdUI. CreateFrameWidget makes the
 * widgets and must run before the tool bar or panes can show anything; the other methods check for
 * missing parts. View and robot are looked up afresh on each call rather than stored. Choices in
 * the link boxes go straight into the robot's data, with a note that they need an editor restart.
 */
#include "robotops/ui/RoboterFrm.h"

#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>
#include <algorithm>
#include <cstdio>

#include "model/Feldtext.h"
#include "model/Globals.h"
#include "model/Meldung.h"
#include "robotops/Verbindungswahl.h"
#include "robotops/ui/RoboterDoc.h"
#include "robotops/ui/RoboterView.h"

namespace {

// Pane 0's trailing blanks and pane 1's give the panes their widths.
const std::vector<std::string>& Panetexte() {
  static const std::vector<std::string> texte = {"Zeile ------ von ------",
                                                 "Keine Meldungen                                             "};
  return texte;
}

QIcon Editorsymbol() {
  QPixmap bild(16, 16);
  bild.fill(Qt::transparent);
  QPainter p(&bild);
  p.setPen(Qt::black);
  p.setBrush(Qt::white);
  p.drawRect(2, 1, 11, 14);
  p.setPen(QColor(0, 0, 160));
  for (int y = 4; y < 14; y += 3) p.drawLine(4, y, 11, y);
  return QIcon(bild);
}

}  // namespace

CRoboterFrm::CRoboterFrm() {
  // Command ids count from 0, WaehleProgramm from 1: id 32902 gives program 3.
  OnCommandRange(Roboterbefehl::ErstesProgramm, Roboterbefehl::LetztesProgramm,
                 [this](int id) { WaehleProgramm(id - Roboterbefehl::ErstesProgramm + 1); });
  for (int p = 0; p < RoboterProgramme; ++p) {
    const int id = Roboterbefehl::ErstesProgramm + p;
    OnUpdateCommandUI(id, [this, p, id](CCmdUI& ui) {
      RoboterView* v = View();
      if (m_leiste)
        if (QAction* a = m_leiste->Action(id)) {
          // The tip carries the program name from the view, or a general text while there is no
          // view. It is set only when it differs, since this runs on every idle pass.
          const QString tipp =
              QString::fromStdString(v != nullptr ? v->Namen()[static_cast<std::size_t>(p)] + " bearbeiten"
                                                  : CRoboterToolBar::Programmtipp(p + 1));
          if (a->toolTip() != tipp) a->setToolTip(tipp);
        }
      // During a program run the buttons are disabled, and returning here leaves their pressed
      // state as it was.
      if (Programmlaufmarke != 0) {
        ui.Enable(false);
        return;
      }
      ui.Enable(true);
      ui.SetCheck(v != nullptr && v->AktuellesProgramm() == p ? 1 : 0);
    });
  }
}

CRoboterFrm::~CRoboterFrm() = default;

RoboterView* CRoboterFrm::View() const { return dynamic_cast<RoboterView*>(GetActiveView()); }

Roboterdaten* CRoboterFrm::Roboter() const {
  RoboterView* v = View();
  return v != nullptr ? v->Roboter() : nullptr;
}

QWidget* CRoboterFrm::CreateFrameWidget() {
  m_fenster = new QMainWindow;
  // Qt::Widget makes the main window an ordinary child, so it can sit inside another window
  // instead of opening on its own.
  m_fenster->setWindowFlags(Qt::Widget);
  m_fenster->setObjectName(QStringLiteral("Roboterrahmen"));
  QWidget* inhalt = GetActiveView() != nullptr ? GetActiveView()->CreateViewWidget() : nullptr;
  if (inhalt == nullptr) inhalt = new QWidget;
  m_fenster->setCentralWidget(inhalt);
  m_status.Create(m_fenster, Panetexte());
  m_leiste = std::make_unique<CRoboterToolBar>(m_fenster);
  m_leiste->SetCommandTarget(this);
  m_fenster->addToolBar(Qt::TopToolBarArea, m_leiste->Widget());
  m_leiste->PressButton(Roboterbefehl::ErstesProgramm, true);
  QComboBox* verbindung = m_leiste->Verbindung();
  QComboBox* port = m_leiste->Port();
  // activated comes only from a user's choice, so filling the boxes in code raises no restart
  // message. With m_fenster as context the connections end with the window.
  QObject::connect(verbindung, qOverload<int>(&QComboBox::activated), m_fenster, [this] { OnVerbindungGewaehlt(); });
  QObject::connect(port, qOverload<int>(&QComboBox::activated), m_fenster, [this] { OnPortGewaehlt(); });
  if (QLineEdit* feld = port->lineEdit()) {
    // One character less than the array, which leaves room for the terminating zero.
    feld->setMaxLength(NetServerPortLaenge - 1);
    QObject::connect(feld, &QLineEdit::textEdited, m_fenster,
                     [this](const QString& text) { OnPortGeaendert(text.toStdString()); });
  }
  return m_fenster;
}

// Registers a tip for each button by its rectangle, so the bar must already be laid out;
// OnIdleUpdateCmdUI waits until it is visible. If Create fails, m_tipsGebunden stays false and the
// next idle pass tries again.
void CRoboterFrm::ErstelleTooltips() {
  if (!m_leiste || !m_tips.Create(m_leiste->Client())) return;
  for (int k = 0; k < m_leiste->GetCount(); ++k) {
    const int id = m_leiste->GetItemID(k);
    QAction* a = m_leiste->Action(id);
    if (a != nullptr && !a->toolTip().isEmpty())
      m_tips.AddTool(id, m_leiste->GetItemRect(k), a->toolTip().toStdString());
  }
  m_tips.SetDelayTime(TTDT_AUTOMATIC, 1);
  m_tips.SetDelayTime(TTDT_AUTOPOP, 10000);
  m_tipsGebunden = true;
}

void CRoboterFrm::OnActivate() {
  if (auto* doc = dynamic_cast<CRoboterDoc*>(GetActiveDocument())) doc->Rahmen = this;
  SetNormalRect(0, 0, Breite, Hoehe);
  if (m_fenster) {
    m_fenster->setWindowIcon(Editorsymbol());
    if (auto* huelle = qobject_cast<QMdiSubWindow*>(m_fenster->parentWidget()))
      huelle->setWindowIcon(m_fenster->windowIcon());
  }
}

void CRoboterFrm::OnIdleUpdateCmdUI() {
  if (!m_tipsGebunden && m_leiste && m_leiste->Widget()->isVisible()) ErstelleTooltips();
  if (m_leiste) m_leiste->OnUpdateCmdUI(*this);
}

void CRoboterFrm::DestroyFrame() {
  // The view is told first, while it can still be reached as the active view.
  if (RoboterView* v = View()) v->OnDestroy();
  StationFrame::DestroyFrame();
}

void CRoboterFrm::WaehleProgramm(int programm) {
  if (programm < 1 || programm > RoboterProgramme || !m_leiste) return;
  // Pressed even if the program is already shown, so a second click on its button cannot leave it
  // released.
  m_leiste->PressButton(Roboterbefehl::ErstesProgramm + programm - 1, true);
  RoboterView* v = View();
  if (v == nullptr || v->AktuellesProgramm() == programm - 1) return;
  for (int p = 1; p <= RoboterProgramme; ++p)
    if (p != programm) m_leiste->PressButton(Roboterbefehl::ErstesProgramm + p - 1, false);
  v->ZeigeProgramm(programm - 1);
  // The line display still belongs to the previous program, so it goes back to blanks.
  SetzeStatustext(0, ZeileLeer);
}

void CRoboterFrm::OnVerbindungGewaehlt() {
  Roboterdaten* r = Roboter();
  if (r == nullptr || r->ExternerEditorAktiv == 0 || !m_leiste) return;
  QComboBox* port = m_leiste->Port();
  const std::string text = m_leiste->Verbindung()->currentText().toStdString();
  {
    // Clearing and refilling would otherwise send the port box's change signals for half-built
    // contents.
    const QSignalBlocker sperre(port);
    port->clear();
    if (text != SeriellText) {
      if (Anwendungsdaten.Netzwerkrechneranzahl > 0) {
        port->addItem(QString::fromStdString(Feldtext(r->NetServerPort)));
        port->setCurrentIndex(0);
      }
      r->NetServerSelected = 1;
    } else {
      const int n = std::clamp(Anwendungsdaten.ComPortanzahl, 0, MaxComPorts);
      for (int i = 0; i < n; ++i) port->addItem(QString::fromStdString(Anwendungsdaten.ComPorts[i]));
      // findText gives -1 if the stored port is not in the list; the box then shows no selection.
      port->setCurrentIndex(port->findText(QString::fromStdString(Feldtext(r->COM))));
      r->NetServerSelected = 0;
    }
  }
  ZeigeMeldung(Neustarthinweis, Meldungsart::Warnung, ShellTitel);
}

void CRoboterFrm::OnPortGewaehlt() { ZeigeMeldung(Neustarthinweis, Meldungsart::Warnung, ShellTitel); }

void CRoboterFrm::OnPortGeaendert(const std::string& text) {
  Roboterdaten* r = Roboter();
  if (r == nullptr) return;
  // Longer text is cut to the field and still ends with a zero.
  std::snprintf(r->NetServerPort, sizeof r->NetServerPort, "%s", text.c_str());
}

void CRoboterFrm::SetzeStatustext(int pane, const std::string& text) {
  if (m_status.Bar() != nullptr) m_status.SetPaneText(pane, text);
}
