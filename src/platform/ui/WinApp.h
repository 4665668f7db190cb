#pragma once
// The application object: its document templates in their fixed order, the
// main frame and the idle hook. One instance at a time.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/CmdTarget.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/MDIFrameWnd.h"

class CWinApp : public CCmdTarget {
 public:
  CWinApp();
  ~CWinApp() override;

  void AddDocTemplate(std::unique_ptr<CDocTemplate> tmpl);
  const std::vector<std::unique_ptr<CDocTemplate>>& DocTemplates() const { return m_templates; }
  // Template by registration order (0 first); nullptr when out of range.
  CDocTemplate* GetDocTemplate(std::size_t index) const;

  void SetMainFrame(std::unique_ptr<CMDIFrameWnd> frame);
  CMDIFrameWnd* GetMainFrame() const { return m_mainFrame.get(); }
  // Destroys the main frame, then every document.
  void DestroyMainFrame();

  virtual bool InitInstance() { return true; }
  virtual int ExitInstance() { return 0; }
  // count 0: the first idle call after messages; runs the update pass.
  // Returns true while more idle work is wanted.
  virtual bool OnIdle(long count);

  // The caption of the application's message boxes.
  std::string m_pszAppName;

 private:
  std::vector<std::unique_ptr<CDocTemplate>> m_templates;
  std::unique_ptr<CMDIFrameWnd> m_mainFrame;
};

CWinApp* AfxGetApp();
// A message box captioned with the application's name; returns the answer.
int AfxMessageBox(const std::string& text, int type);
CMDIFrameWnd* AfxGetMainFrame();
