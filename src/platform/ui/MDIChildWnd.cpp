/*
 * Passes a child's activation and destruction on to the main frame it is linked to.
 */
#include "platform/ui/MDIChildWnd.h"

#include "platform/ui/MDIFrameWnd.h"

void CMDIChildWnd::MDIActivate() {
  if (m_mdiFrame != nullptr) m_mdiFrame->SetActiveChild(this);
}

void CMDIChildWnd::DestroyFrame() {
  CFrameWnd::DestroyFrame();
  if (m_mdiFrame != nullptr) m_mdiFrame->RemoveChild(this);  // deletes this
}
