/*
 * Owns the child frames and tracks which one is active. AddChild takes a child in, RemoveChild
 * destroys it and picks a successor if it was active, and the active child gets the first chance
 * at a command. The idle pass queries a fresh CCmdUI for each sink, then lets the child frames
 * update their own bars.
 */
#include "platform/ui/MDIFrameWnd.h"

#include <algorithm>

#include "platform/ui/WinApp.h"

CMDIFrameWnd::CMDIFrameWnd() = default;

CMDIFrameWnd::~CMDIFrameWnd() {
  m_active = nullptr;
  // Children first: their views still point at documents of the templates.
  while (!m_children.empty()) {
    std::unique_ptr<CMDIChildWnd> child = std::move(m_children.back());
    m_children.pop_back();
    // With the link cut, a child that reaches DestroyFrame while dying can't call back into
    // RemoveChild.
    child->m_mdiFrame = nullptr;
    child.reset();
  }
}

bool CMDIFrameWnd::OnCmdMsg(int id, CCmdUI* ui) {
  if (m_active != nullptr && m_active->OnCmdMsg(id, ui)) return true;
  if (CFrameWnd::OnCmdMsg(id, ui)) return true;
  CWinApp* app = AfxGetApp();
  return app != nullptr && app->OnCmdMsg(id, ui);
}

CMDIChildWnd* CMDIFrameWnd::AddChild(std::unique_ptr<CMDIChildWnd> child) {
  CMDIChildWnd* raw = child.get();
  raw->m_mdiFrame = this;
  m_children.push_back(std::move(child));
  if (m_peerFactory != nullptr) raw->SetPeer(m_peerFactory->CreateChildPeer(*raw));
  SetActiveChild(raw);
  return raw;
}

// An unknown pointer is ignored. The child is held in a local until the end, so it is still alive
// during the callback but gone on return; callers must not touch it afterwards.
void CMDIFrameWnd::RemoveChild(CMDIChildWnd* child) {
  auto it = std::find_if(m_children.begin(), m_children.end(), [child](const auto& c) { return c.get() == child; });
  if (it == m_children.end()) return;
  std::unique_ptr<CMDIChildWnd> owned = std::move(*it);
  m_children.erase(it);
  if (m_active == child) {
    m_active = nullptr;
    // The latest child that isn't hidden takes over: with A, B and C, where C is removed and B is
    // hidden, that is A.
    for (auto rit = m_children.rbegin(); rit != m_children.rend(); ++rit)
      if ((*rit)->GetShowMode() != ShowMode::Hidden) {
        m_active = rit->get();
        break;
      }
    if (onActiveChildChanged) onActiveChildChanged();
  }
  owned->m_mdiFrame = nullptr;
}

void CMDIFrameWnd::SetActiveChild(CMDIChildWnd* child) {
  if (m_active == child) return;
  m_active = child;
  if (child != nullptr) child->OnActivate();
  if (onActiveChildChanged) onActiveChildChanged();
}

void CMDIFrameWnd::RemoveCmdUISink(CmdUISink* sink) {
  m_sinks.erase(std::remove(m_sinks.begin(), m_sinks.end(), sink), m_sinks.end());
}

CCmdUI CMDIFrameWnd::QueryCommandState(int id) {
  CCmdUI ui(id);
  UpdateCommand(ui);
  return ui;
}

void CMDIFrameWnd::OnUpdateCmdUI() {
  // A sink list can change while handlers run (a bar is rebuilt); walk a copy.
  std::vector<CmdUISink*> sinks = m_sinks;
  for (CmdUISink* sink : sinks) {
    CCmdUI ui = QueryCommandState(sink->CommandId());
    sink->Apply(ui);
  }
  // Every child frame updates its own bars, active or not; a handler may close one.
  std::vector<CMDIChildWnd*> kinder;
  for (const auto& c : m_children) kinder.push_back(c.get());
  for (CMDIChildWnd* kind : kinder) {
    // The copied pointer is only compared until the list confirms it, since that child may be gone
    // already.
    const bool da =
        std::any_of(m_children.begin(), m_children.end(), [kind](const auto& c) { return c.get() == kind; });
    if (da) kind->OnIdleUpdateCmdUI();
  }
}
