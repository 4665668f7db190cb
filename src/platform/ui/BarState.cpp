/*
 * Stores and restores the layout of a main window's dock bars through UserProfile. Saving writes
 * one section of plain numbers per named bar and then Qt's own state block for the whole window.
 * Loading goes the other way round: the block first, then the numbers of each bar, so where both
 * are present the numbers have the last word. Both sides must build section names with Abschnitt
 * and use the same keys.
 */
#include "platform/ui/BarState.h"

#include <QByteArray>
#include <QDockWidget>
#include <QMainWindow>
#include <vector>

#include "platform/ini/UserProfile.h"

namespace {

std::string Abschnitt(const std::string& prefix, const QDockWidget& bar) {
  return prefix + "-" + bar.objectName().toStdString();
}

// These numbers are stored in the profile, so they must stay in step with Bereich.
int Bereichszahl(Qt::DockWidgetArea a) {
  switch (a) {
    case Qt::LeftDockWidgetArea:
      return 1;
    case Qt::RightDockWidgetArea:
      return 2;
    case Qt::TopDockWidgetArea:
      return 3;
    case Qt::BottomDockWidgetArea:
      return 4;
    default:
      return 0;
  }
}

// Everything outside 1 to 3 gives the bottom area, also the 0 that Bereichszahl returns for a bar
// in none of the four areas.
Qt::DockWidgetArea Bereich(int n) {
  switch (n) {
    case 1:
      return Qt::LeftDockWidgetArea;
    case 2:
      return Qt::RightDockWidgetArea;
    case 3:
      return Qt::TopDockWidgetArea;
    default:
      return Qt::BottomDockWidgetArea;
  }
}

}  // namespace

void SaveBarState(const QMainWindow& window, const std::string& prefix) {
  for (QDockWidget* bar : window.findChildren<QDockWidget*>()) {
    // Bars without a name would all share one section, the prefix with a bare hyphen.
    if (bar->objectName().isEmpty()) continue;
    const std::string s = Abschnitt(prefix, *bar);
    // Qt reports a docked bar as not visible while the main window is hidden, so saving has to
    // happen while the window is still shown.
    UserProfile::WriteProfileInt(s.c_str(), "Sichtbar", bar->isVisible() ? 1 : 0);
    UserProfile::WriteProfileInt(s.c_str(), "Schwebend", bar->isFloating() ? 1 : 0);
    UserProfile::WriteProfileInt(s.c_str(), "Bereich", Bereichszahl(window.dockWidgetArea(bar)));
    const QRect g = bar->geometry();
    UserProfile::WriteProfileInt(s.c_str(), "X", g.x());
    UserProfile::WriteProfileInt(s.c_str(), "Y", g.y());
    UserProfile::WriteProfileInt(s.c_str(), "Breite", g.width());
    UserProfile::WriteProfileInt(s.c_str(), "Hoehe", g.height());
  }
  const QByteArray lage = window.saveState();
  UserProfile::WriteProfileBinary((prefix + "-Hauptrahmen").c_str(), "Anordnung",
                                  std::vector<unsigned char>(lage.begin(), lage.end()));
}

bool LoadBarState(QMainWindow& window, const std::string& prefix) {
  bool gefunden = false;
  std::vector<unsigned char> lage;
  if (UserProfile::GetProfileBinary((prefix + "-Hauptrahmen").c_str(), "Anordnung", lage)) {
    window.restoreState(QByteArray(reinterpret_cast<const char*>(lage.data()), static_cast<int>(lage.size())));
    gefunden = true;
  }
  for (QDockWidget* bar : window.findChildren<QDockWidget*>()) {
    if (bar->objectName().isEmpty()) continue;
    const std::string s = Abschnitt(prefix, *bar);
    // A saved value is 0 or 1, so -1 means nothing was saved for this bar.
    const int sichtbar = UserProfile::GetProfileInt(s.c_str(), "Sichtbar", -1);
    if (sichtbar < 0) continue;
    gefunden = true;
    const bool schwebend = UserProfile::GetProfileInt(s.c_str(), "Schwebend", 0) != 0;
    if (!schwebend) window.addDockWidget(Bereich(UserProfile::GetProfileInt(s.c_str(), "Bereich", 4)), bar);
    bar->setFloating(schwebend);
    const int b = UserProfile::GetProfileInt(s.c_str(), "Breite", 0);
    const int h = UserProfile::GetProfileInt(s.c_str(), "Hoehe", 0);
    // The main window's layout places docked bars, so geometry is set for floating ones only. A
    // missing width or height reads as 0 and leaves the geometry unchanged.
    if (schwebend && b > 0 && h > 0)
      bar->setGeometry(UserProfile::GetProfileInt(s.c_str(), "X", 0), UserProfile::GetProfileInt(s.c_str(), "Y", 0), b,
                       h);
    bar->setVisible(sichtbar != 0);
  }
  return gefunden;
}
