#pragma once
// A view shows its document inside a frame; commands go to the view first,
// then to its document.

#include "platform/ui/CmdTarget.h"

class CDocument;
class CFrameWnd;
class QWidget;

class CView : public CCmdTarget {
 public:
  ~CView() override;

  bool OnCmdMsg(int id, CCmdUI* ui) override;

  CDocument* GetDocument() const { return m_document; }
  CFrameWnd* GetParentFrame() const { return m_frame; }

  // Called once the view sits in its frame and document.
  virtual void OnInitialUpdate() {}
  // The document changed; the view shows it anew.
  virtual void OnUpdate() {}
  // The widget that shows the view on screen, or nullptr without a screen.
  virtual QWidget* CreateViewWidget() { return nullptr; }

 private:
  friend class CDocTemplate;
  friend class CDocument;
  friend class CFrameWnd;
  CDocument* m_document = nullptr;
  CFrameWnd* m_frame = nullptr;
};
