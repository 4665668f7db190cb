#include "platform/ui/StatusBar.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMainWindow>
#include <algorithm>

namespace {

// A pane as wide as its first text where there is room; a narrow window may
// squeeze it, so a status bar never sets a window's minimum width.
class Statusfeld : public QLabel {
 public:
  using QLabel::QLabel;
  int Breite = 0;
  QSize sizeHint() const override { return {Breite, QLabel::sizeHint().height()}; }
  QSize minimumSizeHint() const override { return {std::min(Breite, 16), QLabel::minimumSizeHint().height()}; }
};

}  // namespace

bool CStatusBar::Create(QMainWindow* fenster, const std::vector<std::string>& anfangstexte) {
  if (fenster == nullptr) return false;
  m_bar = new QStatusBar(fenster);
  m_bar->setSizeGripEnabled(false);
  fenster->setStatusBar(m_bar);
  for (std::size_t i = 0; i < anfangstexte.size(); ++i) {
    auto* pane = new Statusfeld(m_bar);
    pane->setObjectName(QStringLiteral("Pane%1").arg(i));
    pane->setTextFormat(Qt::PlainText);
    pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    const QString text = QString::fromStdString(anfangstexte[i]);
    pane->setText(text);
    // The initial text, blanks and all, gives the pane its width.
    pane->Breite = QFontMetrics(pane->font()).horizontalAdvance(text) + 8;
    pane->setMaximumWidth(pane->Breite);
    if (i == 0)
      m_bar->addWidget(pane);
    else
      m_bar->addPermanentWidget(pane);
    m_panes.emplace_back(pane);
  }
  m_texte = anfangstexte;
  return true;
}

bool CStatusBar::SetPaneText(int pane, const std::string& text) {
  if (pane < 0 || pane >= PaneCount()) return false;
  const auto i = static_cast<std::size_t>(pane);
  if (m_texte[i] == text) return true;
  m_texte[i] = text;
  if (m_panes[i]) m_panes[i]->setText(QString::fromStdString(text));
  return true;
}

std::string CStatusBar::GetPaneText(int pane) const {
  if (pane < 0 || pane >= PaneCount()) return {};
  return m_texte[static_cast<std::size_t>(pane)];
}

int CStatusBar::PaneWidth(int pane) const {
  if (pane < 0 || pane >= PaneCount() || !m_panes[static_cast<std::size_t>(pane)]) return 0;
  return m_panes[static_cast<std::size_t>(pane)]->width();
}
