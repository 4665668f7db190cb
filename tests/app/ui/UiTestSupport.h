#pragma once
// Screenshots of the widgets under test, written only when the folder is
// named in KORVANTA_SHOT_DIR (kept out of the repository).
#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QWidget>
#include <cstdlib>

#include "app/ui/MainFrame.h"
#include "platform/ui/Document.h"
#include "platform/ui/QtMdiPeers.h"
#include "platform/ui/View.h"

inline void SpeichereBild(QWidget* w, const char* name) {
  const char* ordner = std::getenv("KORVANTA_SHOT_DIR");
  if (ordner == nullptr || w == nullptr) return;
  QApplication::processEvents();
  w->grab().save(QDir(QString::fromLocal8Bit(ordner)).filePath(QString::fromLatin1(name)));
}

// The MDI sub-window that shows a document's first view.
inline QMdiSubWindow* Unterfenster(CMainFrame* frame, CDocument* doc) {
  CFrameWnd* rahmen =
      doc != nullptr && doc->GetFirstView() != nullptr ? doc->GetFirstView()->GetParentFrame() : nullptr;
  for (QMdiSubWindow* w : frame->MdiArea()->subWindowList())
    if (QtMdiPeerFactory::FrameOf(w) == rahmen) return w;
  return nullptr;
}
