// The docking bars' state kept in the user profile under the bars' names.
#include <gmock/gmock.h>

#include <QDockWidget>
#include <QMainWindow>
#include <QTemporaryDir>

#include "platform/ini/Profile.h"
#include "platform/ini/UserProfile.h"
#include "platform/ui/BarState.h"

namespace {

struct Balken : testing::Test {
  void SetUp() override {
    ASSERT_TRUE(ordner.isValid());
    // Sends the profile to the temporary folder, so the tests neither read nor change the user's
    // own settings.
    UserProfile::SetFolderOverride(ordner.path().toStdString());
  }
  void TearDown() override {
    // Must come before the override is lifted, while FilePath is still asked for with the
    // temporary folder in force.
    ForgetProfile(UserProfile::FilePath());
    UserProfile::SetFolderOverride({});
  }
  static QDockWidget* Neu(QMainWindow& w, const char* name, Qt::DockWidgetArea a) {
    auto* d = new QDockWidget(QString::fromLatin1(name), &w);
    // The object name is the part after the dash in sections such as "Balken-Interface1".
    d->setObjectName(QString::fromLatin1(name));
    d->setWidget(new QWidget);
    w.addDockWidget(a, d);
    return d;
  }
  QTemporaryDir ordner;
};

TEST_F(Balken, SavedVisibilityAndPlaceComeBack) {
  {
    QMainWindow w;
    w.setCentralWidget(new QWidget);
    Neu(w, "Katalog", Qt::LeftDockWidgetArea)->hide();
    QDockWidget* b = Neu(w, "Interface1", Qt::BottomDockWidgetArea);
    w.show();
    // Moves the bar away from where the second window will create it, so the later check fails
    // unless loading really moves it.
    w.addDockWidget(Qt::RightDockWidgetArea, b);
    SaveBarState(w, "Balken");
  }
  // 2 is the value of Qt::RightDockWidgetArea.
  EXPECT_EQ(UserProfile::GetProfileInt("Balken-Interface1", "Bereich", 0), 2);
  EXPECT_EQ(UserProfile::GetProfileInt("Balken-Katalog", "Sichtbar", -1), 0);

  // A fresh window with both bars visible and in their starting places; the differences checked
  // below come from LoadBarState.
  QMainWindow w;
  w.setCentralWidget(new QWidget);
  QDockWidget* k = Neu(w, "Katalog", Qt::LeftDockWidgetArea);
  QDockWidget* b = Neu(w, "Interface1", Qt::BottomDockWidgetArea);
  w.show();
  EXPECT_TRUE(LoadBarState(w, "Balken"));
  EXPECT_TRUE(k->isHidden());
  EXPECT_EQ(w.dockWidgetArea(b), Qt::RightDockWidgetArea);
  EXPECT_TRUE(b->isVisible());
}

TEST_F(Balken, NothingSavedLeavesTheBarsAlone) {
  QMainWindow w;
  QDockWidget* k = Neu(w, "Katalog", Qt::LeftDockWidgetArea);
  w.show();
  EXPECT_FALSE(LoadBarState(w, "Balken"));
  EXPECT_TRUE(k->isVisible());
}

}  // namespace
