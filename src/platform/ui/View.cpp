/*
 * Removes a dying view from its document and forwards commands the view leaves unhandled.
 */
#include "platform/ui/View.h"

#include "platform/ui/Document.h"

CView::~CView() {
  if (m_document != nullptr) m_document->RemoveView(this);
}

bool CView::OnCmdMsg(int id, CCmdUI* ui) {
  if (HandleOwn(id, ui)) return true;
  return m_document != nullptr && m_document->OnCmdMsg(id, ui);
}
