/*
 * Ties each child frame to a sub-window in both directions. The peer carries title, show state and
 * geometry from the frame to the window, while the window reports close requests, state changes
 * and moves to the frame. Detach cuts that link before the window goes, so late Qt events find no
 * frame.
 */
#include "platform/ui/QtMdiPeers.h"

#include <QCloseEvent>
#include <QEvent>
#include <QLabel>
#include <QMoveEvent>
#include <QResizeEvent>
#include <algorithm>

#include "platform/ui/View.h"

namespace {

class SubWindow : public QMdiSubWindow {
 public:
  // Closing must not delete the window, since the peer still holds it and removes it in Detach.
  explicit SubWindow(CMDIChildWnd* frame) : m_frame(frame) { setAttribute(Qt::WA_DeleteOnClose, false); }
  void Detach() { m_frame = nullptr; }
  CMDIChildWnd* Frame() const { return m_frame; }

 protected:
  void closeEvent(QCloseEvent* e) override {
    // The frame decides (it may ask to save); it deletes this window.
    e->ignore();
    if (m_frame != nullptr) m_frame->OnClose();
  }
  void changeEvent(QEvent* e) override {
    QMdiSubWindow::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange && m_frame != nullptr) {
      if (isMinimized())
        m_frame->PeerShowChanged(ShowMode::Minimized);
      else if (isMaximized())
        m_frame->PeerShowChanged(ShowMode::Maximized);
      else
        m_frame->PeerShowChanged(ShowMode::Normal);
      m_frame->OnMove();
    }
  }
  void moveEvent(QMoveEvent* e) override {
    QMdiSubWindow::moveEvent(e);
    MeldeLage();
  }
  void resizeEvent(QResizeEvent* e) override {
    QMdiSubWindow::resizeEvent(e);
    MeldeLage();
  }
  // Reports a position and a size, not corners: a 700 by 600 window at (10, 20) gives 10, 20, 700,
  // 600. Sizes set before the window is first shown go unreported.
  void MeldeLage() {
    // Only the normal state has a place of its own to keep.
    if (m_frame == nullptr || isMinimized() || isMaximized() || !isVisible()) return;
    const QRect g = geometry();
    m_frame->PeerNormalGeometry(g.x(), g.y(), g.width(), g.height());
  }

 private:
  CMDIChildWnd* m_frame;
};

class SubWindowPeer : public WindowPeer {
 public:
  SubWindowPeer(QMdiArea* area, CMDIChildWnd& frame) : m_window(new SubWindow(&frame)) {
    QWidget* content = frame.CreateFrameWidget();
    if (content == nullptr) content = new QWidget;
    m_window->setWidget(content);
    m_window->resize(700, 600);
    area->addSubWindow(m_window);
    // Each peer hears every activation in the area and reacts only to its own window. The signal
    // carries null when no window is active; that matches none, so the main frame keeps its active
    // child. With the window as context, the connection ends when the window does.
    QObject::connect(area, &QMdiArea::subWindowActivated, m_window, [w = m_window.data()](QMdiSubWindow* active) {
      auto* sub = static_cast<SubWindow*>(w);
      if (active == w && sub->Frame() != nullptr) sub->Frame()->MDIActivate();
    });
  }
  ~SubWindowPeer() override { Detach(); }
  void SetTitle(const std::string& title) override {
    if (m_window) m_window->setWindowTitle(QString::fromStdString(title));
  }
  void Show(ShowMode mode) override {
    if (!m_window) return;
    switch (mode) {
      case ShowMode::Hidden:
        m_window->hide();
        break;
      case ShowMode::Normal:
        m_window->showNormal();
        // An area smaller than the window makes the placer push it off
        // the top-left corner, hiding its title and first controls.
        if (m_window->x() < 0 || m_window->y() < 0)
          m_window->move(std::max(0, m_window->x()), std::max(0, m_window->y()));
        break;
      case ShowMode::Minimized:
        m_window->showMinimized();
        break;
      case ShowMode::Maximized:
        m_window->showMaximized();
        break;
    }
  }
  void SetNormalGeometry(int x, int y, int breite, int hoehe) override {
    if (!m_window) return;
    if (m_window->isMaximized() || m_window->isMinimized()) m_window->showNormal();
    m_window->setGeometry(x, y, breite, hoehe);
  }
  void Detach() override {
    if (!m_window) return;
    // The frame link goes first, because removing the window can still raise events that would
    // reach a frame being destroyed.
    static_cast<SubWindow*>(m_window.data())->Detach();
    QMdiArea* area = m_window->mdiArea();
    if (area != nullptr) area->removeSubWindow(m_window);
    // This can run inside the window's own closeEvent, so deletion waits for the event loop.
    // Clearing the pointer makes a later Detach, such as the destructor's, do nothing.
    m_window->deleteLater();
    m_window = nullptr;
  }

 private:
  QPointer<QMdiSubWindow> m_window;
};

}  // namespace

QtMdiPeerFactory::QtMdiPeerFactory(QMdiArea* area) : m_area(area) {}

std::unique_ptr<WindowPeer> QtMdiPeerFactory::CreateChildPeer(CMDIChildWnd& child) {
  return std::make_unique<SubWindowPeer>(m_area, child);
}

// Gives null for null, for a sub-window of another class and for one already detached.
CMDIChildWnd* QtMdiPeerFactory::FrameOf(QMdiSubWindow* window) {
  auto* sub = dynamic_cast<SubWindow*>(window);
  return sub != nullptr ? sub->Frame() : nullptr;
}

void QActionSink::Apply(const CCmdUI& state) {
  if (!m_action) return;
  m_action->setEnabled(state.IsEnabled());
  // Any nonzero check value, 2 included, shows as checked.
  if (m_action->isCheckable()) m_action->setChecked(state.Check() != 0);
  if (state.Text()) m_action->setText(QString::fromStdString(*state.Text()));
}
