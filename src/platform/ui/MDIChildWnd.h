#pragma once
// A child frame inside the main frame's MDI area; the main frame owns it.

#include "platform/ui/FrameWnd.h"

class CMDIFrameWnd;

class CMDIChildWnd : public CFrameWnd {
 public:
  CMDIFrameWnd* GetMDIFrame() const { return m_mdiFrame; }
  // Activating a child makes its view the first target of the main frame.
  virtual void OnActivate() {}
  void MDIActivate();
  void DestroyFrame() override;

 private:
  friend class CMDIFrameWnd;
  CMDIFrameWnd* m_mdiFrame = nullptr;
};
