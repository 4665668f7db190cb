/*
 * Keeps a frame's title, normal rectangle and show mode apart from any real window and passes them
 * on to a WindowPeer when one is attached. The frame owns its view and reaches the document only
 * through it. Commands go to the view first and then to the frame's own table. Closing either ends
 * the document, when this is its only view, or just takes this frame's view away.
 */
#include "platform/ui/FrameWnd.h"

#include "platform/ui/Document.h"
#include "platform/ui/View.h"

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd() {
  if (m_peer) m_peer->Detach();
  // The document holds a bare pointer to the view, so it must let go before m_view is destroyed.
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
  // From here on OnUpdateFrameTitle leaves the title alone.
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
  // An empty or reversed rectangle is refused and the old one stays. With the limits above, a
  // width is at most 65534.
  if (rechts <= links || unten <= oben) return false;
  m_normal = {links, oben, rechts, unten};
  if (m_peer) m_peer->SetNormalGeometry(links, oben, rechts - links, unten - oben);
  return true;
}

void CFrameWnd::SetPeer(std::unique_ptr<WindowPeer> peer) {
  if (m_peer) m_peer->Detach();
  m_peer = std::move(peer);
  if (m_peer) {
    // Brings the new peer up to what was set before it was attached. The place comes before
    // showing, so that the window does not first appear elsewhere.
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
    // This destroys the frame's view through DestroyFrame and deletes doc, so neither may be used
    // afterwards.
    doc->OnCloseDocument();
    return true;
  }
  DestroyFrame();
  return true;
}

// The frame object itself remains, without view or peer, and a repeated call finds nothing left to
// release.
void CFrameWnd::DestroyFrame() {
  if (m_view && m_view->GetDocument() != nullptr) m_view->GetDocument()->RemoveView(m_view.get());
  m_view.reset();
  if (m_peer) {
    m_peer->Detach();
    m_peer.reset();
  }
  m_show = ShowMode::Hidden;
}

bool CFrameWnd::SetWindowPlacement(const WINDOWPLACEMENT& lage) {
  const std::int32_t* r = lage.rcNormalPosition;
  // Comes first, so that a refused rectangle leaves the show mode as it was too.
  if (!SetNormalRect(r[0], r[1], r[2], r[3])) return false;
  switch (lage.showCmd) {
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE:
      ShowWindow(ShowMode::Minimized);
      break;
    case SW_SHOWMAXIMIZED:
      ShowWindow(ShowMode::Maximized);
      break;
    default:
      // A stored hidden state would lose the window: it opens normally.
      ShowWindow(ShowMode::Normal);
      break;
  }
  return true;
}

void CFrameWnd::GetWindowPlacement(WINDOWPLACEMENT& lage) const {
  lage = {};
  lage.length = static_cast<std::int32_t>(sizeof(WINDOWPLACEMENT));
  // A hidden frame is written as a normal one.
  lage.showCmd = m_show == ShowMode::Minimized   ? SW_SHOWMINIMIZED
                 : m_show == ShowMode::Maximized ? SW_SHOWMAXIMIZED
                                                 : SW_SHOWNORMAL;
  lage.ptMinPosition[0] = lage.ptMinPosition[1] = -1;
  lage.ptMaxPosition[0] = lage.ptMaxPosition[1] = -1;
  lage.rcNormalPosition[0] = m_normal.links;
  lage.rcNormalPosition[1] = m_normal.oben;
  lage.rcNormalPosition[2] = m_normal.rechts;
  lage.rcNormalPosition[3] = m_normal.unten;
}

// The peer reports position and size while the frame stores edges: 10, 20, 300, 200 becomes 10,
// 20, 310, 220. The peer is not called back, and OnMove runs whether or not the place was stored.
void CFrameWnd::PeerNormalGeometry(int x, int y, int breite, int hoehe) {
  // Only a frame that was given a place keeps following it; others stay
  // where the area puts them.
  if (breite > 0 && hoehe > 0 && m_normal.rechts > m_normal.links) m_normal = {x, y, x + breite, y + hoehe};
  OnMove();
}

// The widget comes from the view, so a frame without one gives null.
QWidget* CFrameWnd::CreateFrameWidget() { return m_view ? m_view->CreateViewWidget() : nullptr; }
