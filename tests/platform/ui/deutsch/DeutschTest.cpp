// Qt's own dialogs and window menus in German, and the wait cursor on Qt.
#include <gmock/gmock.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

#include "platform/ui/QtServices.h"
#include "platform/ui/Uebersetzung.h"

namespace {

// Drops the mark for the keyboard shortcut: "&Ja" becomes "Ja". The text is taken by value because
// remove changes it in place.
QString OhneKuerzel(QString text) { return text.remove(QLatin1Char('&')); }

TEST(Deutsch, MessageBoxButtonsSpeakGerman) {
  ASSERT_TRUE(LadeQtUebersetzungen());
  EXPECT_TRUE(LadeQtUebersetzungen());  // a second call changes nothing
  QMessageBox box;
  box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  EXPECT_EQ(OhneKuerzel(box.button(QMessageBox::Yes)->text()).toStdString(), "Ja");
  EXPECT_EQ(OhneKuerzel(box.button(QMessageBox::No)->text()).toStdString(), "Nein");
  EXPECT_EQ(OhneKuerzel(box.button(QMessageBox::Cancel)->text()).toStdString(), "Abbrechen");
}

TEST(Deutsch, MdiSystemMenuSpeaksGerman) {
  ASSERT_TRUE(LadeQtUebersetzungen());
  QMdiArea bereich;
  QMdiSubWindow* fenster = bereich.addSubWindow(new QWidget);
  // ASSERT rather than EXPECT, since the menu is dereferenced right after.
  ASSERT_NE(fenster->systemMenu(), nullptr);
  std::vector<std::string> eintraege;
  for (QAction* a : fenster->systemMenu()->actions())
    if (!a->isSeparator()) eintraege.push_back(OhneKuerzel(a->text()).toStdString());
  // A superset check, so further entries and their order do not matter.
  EXPECT_THAT(eintraege, testing::IsSupersetOf({"Wiederherstellen", "Verschieben", "Minimieren", "Maximieren"}));
}

TEST(QtCursor, WaitCursorUntilTheArrowComesBack) {
  QtCursor cursor;
  // An override cursor left by an earlier test would falsify the checks below, so the test stops
  // here in that case.
  ASSERT_EQ(QApplication::overrideCursor(), nullptr);
  cursor.Zeige(Cursorform::Warten);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  cursor.Zeige(Cursorform::Warten);  // no second layer that one arrow would leave behind
  cursor.Zeige(Cursorform::Pfeil);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  // A second arrow with nothing to take back must do no harm.
  cursor.Zeige(Cursorform::Pfeil);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  // The test ends with the wait cursor showing, which leaves its removal to the destructor.
  cursor.Zeige(Cursorform::Warten);
}  // going away takes its wait cursor with it

// Looks at what the test above left behind, so it depends on running after it in the same process.
TEST(QtCursor, GoneWithItsOwner) { EXPECT_EQ(QApplication::overrideCursor(), nullptr); }

}  // namespace
