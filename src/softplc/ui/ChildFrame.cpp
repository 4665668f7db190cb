#include "softplc/ui/ChildFrame.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "model/Globals.h"
#include "softplc/ui/DebugView.h"
#include "softplc/ui/TessarundDoc.h"
#include "softplc/ui/TessarundView.h"

namespace {

// Reports moves and sizes of the sub-window that holds the frame's client.
class Platzwaechter : public QObject {
 public:
  Platzwaechter(QObject* parent, CChildFrame* frame) : QObject(parent), m_frame(frame) {}
  void Trenne() { m_frame = nullptr; }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (m_frame != nullptr && (e->type() == QEvent::Move || e->type() == QEvent::Resize)) {
      auto* w = static_cast<QWidget*>(o);
      if (!w->isMinimized() && !w->isMaximized()) m_frame->PlatzGeaendert(w->x(), w->y(), w->width(), w->height());
    }
    return false;
  }

 private:
  CChildFrame* m_frame;
};

}  // namespace

CChildFrame::CChildFrame() : m_debug(std::make_unique<CDebugView>()) {
  m_status[0] = "Zeile ------ von ------";
  m_status[1] = "Keine Meldungen";
}

CChildFrame::~CChildFrame() { Loese(); }

void CChildFrame::DestroyFrame() {
  Loese();
  CMDIChildWnd::DestroyFrame();
}

bool CChildFrame::OnClose() {
  // The debug view is the document's second view; closing this frame
  // closes the document all the same.
  auto* doc = dynamic_cast<CTessarundDoc*>(GetActiveDocument());
  if (doc == nullptr) return CMDIChildWnd::OnClose();
  if (doc->IsModified() && !doc->SaveModified()) return false;
  doc->OnCloseDocument();
  return true;
}

void CChildFrame::Loese() {
  // The views let go of the document's model and their controls while the
  // document is still theirs.
  if (m_waechter) static_cast<Platzwaechter*>(m_waechter.data())->Trenne();
  if (CTessarundView* v = Editoransicht()) v->Trenne();
  if (auto* doc = dynamic_cast<CTessarundDoc*>(GetActiveDocument()); doc != nullptr && doc->Editorrahmen == this)
    doc->Editorrahmen = nullptr;
  if (m_debug && m_debug->GetDocument() != nullptr) m_debug->GetDocument()->RemoveView(m_debug.get());
}

CTessarundView* CChildFrame::Editoransicht() const { return dynamic_cast<CTessarundView*>(GetActiveView()); }

int CChildFrame::Station() const {
  auto* doc = dynamic_cast<CTessarundDoc*>(GetActiveDocument());
  return doc != nullptr ? doc->Station : -1;
}

QWidget* CChildFrame::ErzeugeClient(QWidget* editor) {
  auto* client = new QWidget;
  client->setObjectName(QStringLiteral("SpsEditorRahmen"));
  auto* spalte = new QVBoxLayout(client);
  spalte->setContentsMargins(0, 0, 0, 0);
  spalte->setSpacing(0);

  auto* leiste = new QToolBar(client);
  leiste->setObjectName(QStringLiteral("SpsEditorLeiste"));
  leiste->setIconSize(QSize(16, 15));
  m_parse = leiste->addAction(QStringLiteral("Parse"));
  m_parse->setToolTip(QStringLiteral("Parse Programm"));
  m_parse->setObjectName(QStringLiteral("ParseProgramm"));
  m_parse->setEnabled(m_parseAktiv);
  QObject::connect(m_parse, &QAction::triggered, client, [this] { ExecuteCommand(BefehlParseProgramm); });
  spalte->addWidget(leiste);

  auto* teiler = new QSplitter(Qt::Horizontal, client);
  teiler->setObjectName(QStringLiteral("SpsEditorTeiler"));
  teiler->addWidget(editor);
  teiler->addWidget(m_debug->CreateViewWidget());
  teiler->setSizes({600, 100});
  teiler->setStretchFactor(0, 1);
  spalte->addWidget(teiler, 1);

  auto* status = new QStatusBar(client);
  status->setSizeGripEnabled(false);
  for (int i = 0; i < 2; ++i) {
    m_pane[i] = new QLabel(QString::fromStdString(m_status[i]), status);
    m_pane[i]->setObjectName(i == 0 ? QStringLiteral("Pane0") : QStringLiteral("Pane1"));
    m_pane[i]->setMinimumWidth(i == 0 ? 170 : 260);
    status->addWidget(m_pane[i], i);
  }
  spalte->addWidget(status);
  m_client = client;
  return client;
}

void CChildFrame::SetzeStatustext(int pane, const std::string& text) {
  const int i = pane == 0 ? 0 : 1;
  m_status[i] = text;
  if (m_pane[i]) m_pane[i]->setText(QString::fromStdString(text));
}

void CChildFrame::AktiviereSchaltflaeche(int befehl, bool aktiv) {
  if (befehl != BefehlParseProgramm) return;
  m_parseAktiv = aktiv;
  if (m_parse) m_parse->setEnabled(aktiv);
}

bool CChildFrame::SchaltflaecheAktiv(int befehl) const { return befehl == BefehlParseProgramm && m_parseAktiv; }

void CChildFrame::ActivateFrame() {
  if (auto* doc = dynamic_cast<CTessarundDoc*>(GetActiveDocument())) doc->Editorrahmen = this;
  SetNormalRect(0, 0, Standardbreite, Standardhoehe);
  if (m_client && !m_waechter)
    if (QWidget* sub = m_client->parentWidget()) {
      m_waechter = new Platzwaechter(sub, this);
      sub->installEventFilter(m_waechter);
    }
  ShowWindow(ShowMode::Normal);
  m_platzVerfolgen = true;
}

void CChildFrame::RestorePlacement() {
  const int s = Station();
  if (StationGueltig(s) && Anwendungsdaten.Editorfensterlage[s].length != 0) {
    const std::int32_t* r = Anwendungsdaten.Editorfensterlage[s].rcNormalPosition;
    if (SetNormalRect(r[0], r[1], r[2], r[3])) return;
  }
  SetNormalRect(0, 0, Standardbreite, Standardhoehe);
}

void CChildFrame::PlatzGeaendert(int links, int oben, int breite, int hoehe) {
  const int s = Station();
  if (!m_platzVerfolgen || !StationGueltig(s)) return;
  Fensterlage& lage = Anwendungsdaten.Editorfensterlage[s];
  lage = {};
  lage.length = static_cast<std::int32_t>(sizeof(Fensterlage));
  lage.showCmd = 1;
  lage.rcNormalPosition[0] = links;
  lage.rcNormalPosition[1] = oben;
  lage.rcNormalPosition[2] = links + breite;
  lage.rcNormalPosition[3] = oben + hoehe;
}
