/*
 * Loads Qt's German catalogue and installs it on the application, which also owns the translator
 * as its parent.
 */
#include "platform/ui/Uebersetzung.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool LadeQtUebersetzungen() {
  static QTranslator* uebersetzer = nullptr;
  if (uebersetzer != nullptr) return true;
  if (QCoreApplication::instance() == nullptr) return false;
  auto* t = new QTranslator(QCoreApplication::instance());
  if (!t->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete t;
    return false;
  }
  QCoreApplication::installTranslator(t);
  // Set only after success, so a failed call can be repeated later.
  uebersetzer = t;
  return true;
}
