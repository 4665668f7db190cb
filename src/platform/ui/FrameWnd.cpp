#include "platform/ui/FrameWnd.h"

#include "platform/ui/Document.h"
#include "platform/ui/View.h"

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd()
{
    if (m_peer)
        m_peer->Detach();
    if (m_view && m_view->GetDocument() != nullptr)
        m_view->GetDocument()->RemoveView(m_view.get());
}

bool CFrameWnd::OnCmdMsg(int id, CCmdUI* ui)
{
    if (m_view && m_view->OnCmdMsg(id, ui))
        return true;
    return HandleOwn(id, ui);
}

CDocument* CFrameWnd::GetActiveDocument() const
{
    return m_view ? m_view->GetDocument() : nullptr;
}

void CFrameWnd::SetView(std::unique_ptr<CView> view)
{
    m_view = std::move(view);
    if (m_view)
        m_view->m_frame = this;
}

void CFrameWnd::SetWindowText(const std::string& title)
{
    m_title = title;
    m_ownTitle = true;
    if (m_peer)
        m_peer->SetTitle(title);
}

void CFrameWnd::OnUpdateFrameTitle()
{
    if (m_ownTitle)
        return;
    CDocument* doc = GetActiveDocument();
    if (doc == nullptr)
        return;
    m_title = doc->GetTitle();
    if (m_peer)
        m_peer->SetTitle(m_title);
}

void CFrameWnd::ShowWindow(ShowMode mode)
{
    m_show = mode;
    if (m_peer)
        m_peer->Show(mode);
}

void CFrameWnd::SetPeer(std::unique_ptr<WindowPeer> peer)
{
    if (m_peer)
        m_peer->Detach();
    m_peer = std::move(peer);
    if (m_peer) {
        m_peer->SetTitle(m_title);
        if (m_show != ShowMode::Hidden)
            m_peer->Show(m_show);
    }
}

bool CFrameWnd::OnClose()
{
    CDocument* doc = GetActiveDocument();
    if (doc != nullptr && doc->GetViews().size() == 1) {
        if (doc->IsModified() && !doc->SaveModified())
            return false;
        doc->OnCloseDocument();
        return true;
    }
    DestroyFrame();
    return true;
}

void CFrameWnd::DestroyFrame()
{
    if (m_view && m_view->GetDocument() != nullptr)
        m_view->GetDocument()->RemoveView(m_view.get());
    m_view.reset();
    if (m_peer) {
        m_peer->Detach();
        m_peer.reset();
    }
    m_show = ShowMode::Hidden;
}
