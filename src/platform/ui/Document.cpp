/*
 * Holds a document's path, title, modified flag and the list of its views, which it points to but
 * does not own. Document and view refer to each other, so AddView, RemoveView and the destructor
 * keep both sides in step. Closing destroys the frames first and the document last.
 */
#include "platform/ui/Document.h"

#include <algorithm>
#include <filesystem>

#include "platform/ui/DocTemplate.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/View.h"
#include "platform/ui/WinApp.h"

CDocument::~CDocument() {
  for (CView* view : m_views) view->m_document = nullptr;
}

bool CDocument::OnCmdMsg(int id, CCmdUI* ui) {
  if (HandleOwn(id, ui)) return true;
  return m_template != nullptr && m_template->OnCmdMsg(id, ui);
}

bool CDocument::OnOpenDocument(const std::string& path) {
  std::error_code ec;
  // Only checks that a regular file is there; nothing is read. With ec an access error counts as
  // no file instead of throwing.
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  m_modified = false;
  return true;
}

bool CDocument::OnSaveDocument(const std::string& path) {
  m_modified = false;
  return !path.empty();
}

void CDocument::SetPathName(const std::string& path, bool addToRecent) {
  m_path = path;
  if (addToRecent && AfxGetApp() != nullptr) AfxGetApp()->AddToRecentFileList(path);
}

void CDocument::SetTitle(const std::string& title) {
  m_title = title;
  for (CView* view : m_views)
    if (view->GetParentFrame() != nullptr) view->GetParentFrame()->OnUpdateFrameTitle();
}

void CDocument::UpdateAllViews() {
  // A view may go while it updates; walk a copy.
  const std::vector<CView*> views = m_views;
  // The pointer is looked up in the current list before it is used; views added during the pass
  // are not told.
  for (CView* view : views)
    if (std::find(m_views.begin(), m_views.end(), view) != m_views.end()) view->OnUpdate();
}

void CDocument::AddView(CView* view) {
  if (std::find(m_views.begin(), m_views.end(), view) == m_views.end()) m_views.push_back(view);
  view->m_document = this;
}

void CDocument::RemoveView(CView* view) {
  m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
  view->m_document = nullptr;
}

void CDocument::OnCloseDocument() {
  // Stops a second close that starts while the frames are being destroyed.
  if (m_closing) return;
  m_closing = true;
  // Frames own their views; destroying a frame removes its view from us.
  while (!m_views.empty()) {
    // Each turn must take the front view off the list, or the loop would not end.
    CView* view = m_views.front();
    CFrameWnd* frame = view->GetParentFrame();
    if (frame != nullptr)
      frame->DestroyFrame();
    else
      RemoveView(view);
  }
  // No member may be touched after this branch, and the caller must not use the document again.
  if (m_template != nullptr)
    m_template->RemoveDocument(this);  // deletes this
  else
    delete this;
}
