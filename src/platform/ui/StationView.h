#pragma once
// A view that shows its station document's text, read only.
#include <QPlainTextEdit>
#include <QPointer>

#include "platform/ui/View.h"

class StationView : public CView {
 public:
  QWidget* CreateViewWidget() override;
  void OnUpdate() override;
  // The editor widget while it exists.
  QPlainTextEdit* Editor() const { return m_edit; }

 private:
  QPointer<QPlainTextEdit> m_edit;
};
