#include "platform/ui/FrameWnd.h"

#include "platform/ui/Document.h"
#include "platform/ui/View.h"

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd() {
  if (m_peer) m_peer->Detach();
  if (m_view && m_view->GetDocument() != nullptr) m_view->GetDocument()->RemoveView(m_view.get());
}

bool CFrameWnd::OnCmdMsg(int id, CCmdUI* ui) {
  if (m_view && m_view->OnCmdMsg(id, ui)) return true;
  return HandleOwn(id, ui);
}

CDocument* CFrameWnd::GetActiveDocument() const { return m_view ? m_view->GetDocument() : nullptr; }

void CFrameWnd::SetView(std::unique_ptr<CView> view) {
  m_view = std::move(view);
  if (m_view) m_view->m_frame = this;
}

void CFrameWnd::SetWindowText(const std::string& title) {
  m_title = title;
  m_ownTitle = true;
  if (m_peer) m_peer->SetTitle(title);
}

void CFrameWnd::OnUpdateFrameTitle() {
  if (m_ownTitle) return;
  CDocument* doc = GetActiveDocument();
  if (doc == nullptr) return;
  m_title = doc->GetTitle();
  if (m_peer) m_peer->SetTitle(m_title);
}

void CFrameWnd::ShowWindow(ShowMode mode) {
  m_show = mode;
  if (m_peer) m_peer->Show(mode);
}

bool CFrameWnd::SetNormalRect(int links, int oben, int rechts, int unten) {
  // Placements come from files: keep to the screen coordinate range so the
  // size cannot overflow.
  constexpr int grenze = 32767;
  for (int v : {links, oben, rechts, unten})
    if (v < -grenze || v > grenze) return false;
  if (rechts <= links || unten <= oben) return false;
  m_normal = {links, oben, rechts, unten};
  if (m_peer) m_peer->SetNormalGeometry(links, oben, rechts - links, unten - oben);
  return true;
}

void CFrameWnd::SetPeer(std::unique_ptr<WindowPeer> peer) {
  if (m_peer) m_peer->Detach();
  m_peer = std::move(peer);
  if (m_peer) {
    m_peer->SetTitle(m_title);
    if (m_normal.rechts > m_normal.links)
      m_peer->SetNormalGeometry(m_normal.links, m_normal.oben, m_normal.rechts - m_normal.links,
                                m_normal.unten - m_normal.oben);
    if (m_show != ShowMode::Hidden) m_peer->Show(m_show);
  }
}

bool CFrameWnd::OnClose() {
  CDocument* doc = GetActiveDocument();
  if (doc != nullptr && doc->GetViews().size() == 1) {
    if (doc->IsModified() && !doc->SaveModified()) return false;
    doc->OnCloseDocument();
    return true;
  }
  DestroyFrame();
  return true;
}

void CFrameWnd::DestroyFrame() {
  if (m_view && m_view->GetDocument() != nullptr) m_view->GetDocument()->RemoveView(m_view.get());
  m_view.reset();
  if (m_peer) {
    m_peer->Detach();
    m_peer.reset();
  }
  m_show = ShowMode::Hidden;
}
