/*
 * Creates the read-only editor and fills it at once; each later update replaces its whole text
 * with the document's.
 */
#include "platform/ui/StationView.h"

#include "platform/ui/StationDoc.h"

QWidget* StationView::CreateViewWidget() {
  m_edit = new QPlainTextEdit;
  m_edit->setReadOnly(true);
  OnUpdate();
  return m_edit;
}

void StationView::OnUpdate() {
  auto* doc = dynamic_cast<StationDoc*>(GetDocument());
  if (m_edit && doc != nullptr) m_edit->setPlainText(QString::fromStdString(doc->Inhalt));
}
