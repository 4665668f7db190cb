#pragma once
// The program's help: the German HTML pages of the program folder's "Hilfe"
// folder, one per window, shown in a window of our own.
#include <QPointer>
#include <QString>
#include <QTextBrowser>

class Hilfefenster {
 public:
  // Shows the page (e.g. "index.html") of the folder; false when the page
  // does not exist (nothing shown).
  static bool Zeige(const QString& ordner, const QString& seite, QWidget* parent);
  // The open help window, or null.
  static QTextBrowser* Aktuell();
};
