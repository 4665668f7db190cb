#pragma once
// The main frame of the MDI interface: owns the child frames, routes
// commands to the active child first, then to itself, then to the
// application, and runs the idle-time update pass over its command items.

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/FrameWnd.h"
#include "platform/ui/MDIChildWnd.h"

class CWinApp;

// A menu item or tool-bar button that shows the state of one command.
class CmdUISink {
 public:
  virtual ~CmdUISink() = default;
  virtual int CommandId() const = 0;
  virtual void Apply(const CCmdUI& state) = 0;
};

// Makes the on-screen peers of new child frames.
class MdiPeerFactory {
 public:
  virtual ~MdiPeerFactory() = default;
  virtual std::unique_ptr<WindowPeer> CreateChildPeer(CMDIChildWnd& child) = 0;
};

class CMDIFrameWnd : public CFrameWnd {
 public:
  CMDIFrameWnd();
  ~CMDIFrameWnd() override;

  bool OnCmdMsg(int id, CCmdUI* ui) override;

  // Takes the child, gives it a peer when a factory is set, activates it.
  CMDIChildWnd* AddChild(std::unique_ptr<CMDIChildWnd> child);
  void RemoveChild(CMDIChildWnd* child);
  const std::vector<std::unique_ptr<CMDIChildWnd>>& Children() const { return m_children; }

  CMDIChildWnd* MDIGetActive() const { return m_active; }
  void SetActiveChild(CMDIChildWnd* child);

  void SetPeerFactory(MdiPeerFactory* factory) { m_peerFactory = factory; }

  // Update pass: every registered item gets its command's state.
  void AddCmdUISink(CmdUISink* sink) { m_sinks.push_back(sink); }
  void RemoveCmdUISink(CmdUISink* sink);
  void OnUpdateCmdUI();
  // The state of one command as the update pass would show it.
  CCmdUI QueryCommandState(int id);

  // Called after the active child changed (menu captions follow it).
  std::function<void()> onActiveChildChanged;

 private:
  std::vector<std::unique_ptr<CMDIChildWnd>> m_children;
  CMDIChildWnd* m_active = nullptr;
  MdiPeerFactory* m_peerFactory = nullptr;
  std::vector<CmdUISink*> m_sinks;
};
