#pragma once
// Child frames as QMdiSubWindows of a QMdiArea, and menu actions / tool-bar
// buttons as sinks of the update pass.
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include "platform/ui/MDIFrameWnd.h"

class QtMdiPeerFactory : public MdiPeerFactory {
 public:
  explicit QtMdiPeerFactory(QMdiArea* area);
  std::unique_ptr<WindowPeer> CreateChildPeer(CMDIChildWnd& child) override;
  // The child frame shown by a sub-window, nullptr when none.
  static CMDIChildWnd* FrameOf(QMdiSubWindow* window);

 private:
  QMdiArea* m_area;
};

// Shows a command's state on a QAction; its text only when the handler set one.
class QActionSink : public CmdUISink {
 public:
  QActionSink(int id, QAction* action) : m_id(id), m_action(action) {}
  int CommandId() const override { return m_id; }
  void Apply(const CCmdUI& state) override;

 private:
  int m_id;
  QPointer<QAction> m_action;
};
