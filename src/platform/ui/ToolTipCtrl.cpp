/*
 * Watches the mouse over a window through an event filter and drives QToolTip with two single-shot
 * timers: one waits before a tip shows, the other ends it. Each move is matched against the tool
 * rectangles; a tool goes from waiting (m_wartend) to shown (m_gezeigt), and Verberge resets both.
 * Create has to come before AddTool, since it clears the tools.
 */
#include "platform/ui/ToolTipCtrl.h"

#include <QEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QWidget>
#include <algorithm>

CToolTipCtrl::CToolTipCtrl() {
  m_verzoegerung.setSingleShot(true);
  m_dauer.setSingleShot(true);
  connect(&m_verzoegerung, &QTimer::timeout, this, [this] { Zeige(); });
  connect(&m_dauer, &QTimer::timeout, this, [this] { Verberge(); });
}

CToolTipCtrl::~CToolTipCtrl() { DestroyWindow(); }

// Only children present at this moment are filtered, so the window's controls have to exist first.
bool CToolTipCtrl::Create(QWidget* fenster) {
  if (fenster == nullptr) return false;
  DestroyWindow();
  m_fenster = fenster;
  m_fenster->setMouseTracking(true);
  m_fenster->installEventFilter(this);
  // Buttons and fields on the window get the mouse themselves.
  for (QWidget* kind : m_fenster->findChildren<QWidget*>()) {
    kind->setMouseTracking(true);
    kind->installEventFilter(this);
  }
  return true;
}

void CToolTipCtrl::DestroyWindow() {
  Verberge();
  if (m_fenster) {
    m_fenster->removeEventFilter(this);
    for (QWidget* kind : m_fenster->findChildren<QWidget*>()) kind->removeEventFilter(this);
  }
  m_fenster = nullptr;
  m_tools.clear();
}

// A repeated id replaces the old tool and moves to the end of the list, which matters where
// rectangles overlap: ToolBei returns the first match.
void CToolTipCtrl::AddTool(int id, const QRect& rechteck, const std::string& text) {
  DelTool(id);
  m_tools.push_back({id, rechteck, text});
}

void CToolTipCtrl::DelTool(int id) {
  if (m_gezeigt == id || m_wartend == id) Verberge();
  m_tools.erase(std::remove_if(m_tools.begin(), m_tools.end(), [id](const Tool& t) { return t.id == id; }),
                m_tools.end());
}

// The automatic delay has to be set first, as it overwrites the three others: 400 gives initial
// 400, auto-pop 4000 and reshow 80. Negative values become 0.
void CToolTipCtrl::SetDelayTime(int art, int ms) {
  switch (art) {
    case TTDT_AUTOMATIC:
      m_initial = std::max(0, ms);
      m_autopop = 10 * m_initial;
      m_reshow = m_initial / 5;
      break;
    case TTDT_RESHOW:
      m_reshow = std::max(0, ms);
      break;
    case TTDT_AUTOPOP:
      m_autopop = std::max(0, ms);
      break;
    case TTDT_INITIAL:
      m_initial = std::max(0, ms);
      break;
    default:
      break;
  }
}

int CToolTipCtrl::GetDelayTime(int art) const {
  switch (art) {
    case TTDT_RESHOW:
      return m_reshow;
    case TTDT_AUTOPOP:
      return m_autopop;
    default:
      return m_initial;
  }
}

const CToolTipCtrl::Tool* CToolTipCtrl::ToolBei(int x, int y) const {
  for (const Tool& t : m_tools)
    if (t.rechteck.contains(x, y)) return &t;
  return nullptr;
}

void CToolTipCtrl::RelayMouseMove(int x, int y) {
  m_position = QPoint(x, y);
  const Tool* t = ToolBei(x, y);
  const int id = t != nullptr ? t->id : -1;
  // Moving within a tool that is shown or waiting must not restart its delay.
  if (id == m_gezeigt && id != -1) return;
  if (id == m_wartend && id != -1) return;
  // Read before Verberge clears m_gezeigt.
  const bool warGezeigt = m_gezeigt != -1;
  Verberge();
  if (id == -1) return;
  m_wartend = id;
  // Moving from one tip to the next shows the next after the reshow delay.
  m_verzoegerung.start(warGezeigt ? m_reshow : m_initial);
}

void CToolTipCtrl::RelayLeave() { Verberge(); }

void CToolTipCtrl::Zeige() {
  // Only the id is kept while waiting, since a pointer into m_tools might not survive a change to
  // the vector.
  auto it = std::find_if(m_tools.begin(), m_tools.end(), [this](const Tool& t) { return t.id == m_wartend; });
  m_wartend = -1;
  if (it == m_tools.end() || !m_fenster) return;
  m_gezeigt = it->id;
  m_text = it->text;
  QString text = QString::fromStdString(m_text);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QToolTip::showText(m_fenster->mapToGlobal(m_position), text, m_fenster, it->rechteck, m_autopop);
  // QToolTip gets the same duration for the tip itself; this timer keeps m_gezeigt and m_text in
  // step with it.
  m_dauer.start(m_autopop);
}

void CToolTipCtrl::Verberge() {
  m_verzoegerung.stop();
  m_dauer.stop();
  m_wartend = -1;
  if (m_gezeigt != -1 && QToolTip::isVisible()) QToolTip::hideText();
  m_gezeigt = -1;
  m_text.clear();
}

bool CToolTipCtrl::eventFilter(QObject* objekt, QEvent* ereignis) {
  auto* w = qobject_cast<QWidget*>(objekt);
  if (w != nullptr && m_fenster && (w == m_fenster || m_fenster->isAncestorOf(w))) {
    if (ereignis->type() == QEvent::MouseMove) {
      // Children report positions in their own coordinates, while the tools are given in the
      // window's.
      const QPoint p = w->mapTo(m_fenster, static_cast<QMouseEvent*>(ereignis)->position().toPoint());
      RelayMouseMove(p.x(), p.y());
    } else if ((ereignis->type() == QEvent::Leave && w == m_fenster) || ereignis->type() == QEvent::MouseButtonPress) {
      // Leaving a child does not count, as the pointer may still be over the window; a press on
      // either hides the tip.
      RelayLeave();
    } else if (ereignis->type() == QEvent::ToolTip) {
      return true;  // this control decides when a tip shows
    }
  }
  return QObject::eventFilter(objekt, ereignis);
}
