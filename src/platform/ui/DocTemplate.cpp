/*
 * Builds a document with its frame and view from three factories and owns the document until it
 * closes. OpenDocumentFile makes and loads the document first, so a failed load creates no window,
 * and then links view, frame and main frame. Closing starts at the document, which comes back
 * through RemoveDocument to be deleted.
 */
#include "platform/ui/DocTemplate.h"

#include <algorithm>

#include "platform/ui/Document.h"
#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/View.h"
#include "platform/ui/WinApp.h"

CDocTemplate::CDocTemplate(int resourceId, std::string docString, DocFactory doc, FrameFactory frame, ViewFactory view)
    : m_resourceId(resourceId),
      m_docString(std::move(docString)),
      m_docFactory(std::move(doc)),
      m_frameFactory(std::move(frame)),
      m_viewFactory(std::move(view)) {}

CDocTemplate::~CDocTemplate() { CloseAllDocuments(); }

CDocument* CDocTemplate::OpenDocumentFile(const std::string& path, bool makeVisible) {
  CMDIFrameWnd* main = AfxGetMainFrame();
  if (main == nullptr) return nullptr;
  std::unique_ptr<CDocument> doc = m_docFactory();
  doc->m_template = this;
  bool ok = path.empty() ? doc->OnNewDocument() : doc->OnOpenDocument(path);
  if (!ok) return nullptr;
  if (!path.empty()) doc->SetPathName(path);
  CDocument* raw = doc.get();
  m_documents.push_back(std::move(doc));

  std::unique_ptr<CMDIChildWnd> frame = m_frameFactory();
  std::unique_ptr<CView> view = m_viewFactory();
  CView* rawView = view.get();
  // The view must know its document before the title is updated, because the frame finds the
  // document through its view.
  raw->AddView(rawView);
  frame->SetView(std::move(view));
  CMDIChildWnd* child = main->AddChild(std::move(frame));
  child->OnUpdateFrameTitle();
  rawView->OnInitialUpdate();
  if (makeVisible && child->GetShowMode() == ShowMode::Hidden) child->ShowWindow(ShowMode::Normal);
  return raw;
}

void CDocTemplate::RemoveDocument(CDocument* doc) {
  auto it = std::find_if(m_documents.begin(), m_documents.end(), [doc](const auto& d) { return d.get() == doc; });
  if (it == m_documents.end()) return;
  // Holds the document past the erase, so its destructor runs at the end of the function, when the
  // list no longer contains it.
  std::unique_ptr<CDocument> owned = std::move(*it);
  m_documents.erase(it);
  owned->m_template = nullptr;
}

// The loop ends because OnCloseDocument takes the document out of the list; an override must do so
// too.
void CDocTemplate::CloseAllDocuments() {
  while (!m_documents.empty()) m_documents.back()->OnCloseDocument();
}
