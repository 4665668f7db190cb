#pragma once
// A document template: makes a document, its child frame and its view, and
// keeps the documents it made in the order they were made.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/CmdTarget.h"

class CDocument;
class CMDIChildWnd;
class CView;

class CDocTemplate : public CCmdTarget {
 public:
  using DocFactory = std::function<std::unique_ptr<CDocument>()>;
  using FrameFactory = std::function<std::unique_ptr<CMDIChildWnd>()>;
  using ViewFactory = std::function<std::unique_ptr<CView>()>;

  CDocTemplate(int resourceId, std::string docString, DocFactory doc, FrameFactory frame, ViewFactory view);
  ~CDocTemplate() override;

  int GetResourceId() const { return m_resourceId; }
  const std::string& GetDocString() const { return m_docString; }

  // path empty: a new document. Returns nullptr when the file cannot be
  // opened or no main frame is there to hold the window.
  CDocument* OpenDocumentFile(const std::string& path, bool makeVisible = true);

  const std::vector<std::unique_ptr<CDocument>>& Documents() const { return m_documents; }
  void RemoveDocument(CDocument* doc);
  // Closes every document (no questions asked).
  void CloseAllDocuments();

 private:
  int m_resourceId;
  std::string m_docString;
  DocFactory m_docFactory;
  FrameFactory m_frameFactory;
  ViewFactory m_viewFactory;
  std::vector<std::unique_ptr<CDocument>> m_documents;
};
