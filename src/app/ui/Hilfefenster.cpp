/*
 * Shows help pages in one reused browser window: later calls load another page and bring it
 * forward.
 */
#include "app/ui/Hilfefenster.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {
// Closing the window deletes it through WA_DeleteOnClose; the QPointer then turns null by itself,
// and the next Zeige builds a new one.
QPointer<QTextBrowser> fenster;
}

bool Hilfefenster::Zeige(const QString& ordner, const QString& seite, QWidget* parent) {
  const QString datei = QDir(ordner).filePath(seite);
  if (!QFileInfo::exists(datei)) return false;
  if (!fenster) {
    fenster = new QTextBrowser(parent);
    fenster->setWindowFlag(Qt::Window);
    fenster->setAttribute(Qt::WA_DeleteOnClose);
    fenster->setObjectName(QStringLiteral("Hilfe"));
    fenster->setWindowTitle(QStringLiteral("Simulation Korvanta - Hilfe"));
    fenster->setOpenLinks(true);
    fenster->setOpenExternalLinks(false);
    fenster->resize(820, 640);
  }
  fenster->setSearchPaths({ordner});
  fenster->setSource(QUrl::fromLocalFile(datei));
  fenster->show();
  fenster->raise();
  fenster->activateWindow();
  return true;
}

QTextBrowser* Hilfefenster::Aktuell() { return fenster; }
