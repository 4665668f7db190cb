// The progress window with its owner.
#include <gmock/gmock.h>

#include <QMainWindow>
#include <QTest>

#include "UiTestSupport.h"
#include "app/ui/ProgressDlg.h"

namespace {

// Opens a modeless progress window over a real main window and expects it to lock that owner while
// it exists, then give back the owner's former state instead of simply enabling it.
TEST(ProgressDialog, DisablesItsOwnerShowsPercentAndReportsCancel) {
  QMainWindow owner;
  owner.show();
  CProgressDlg dlg;
  dlg.caption = "Parsing ...";
  ASSERT_TRUE(dlg.CreateModeless(&owner));
  EXPECT_FALSE(owner.isEnabled());
  EXPECT_EQ(dlg.windowTitle().toStdString(), "Parsing ...");
  EXPECT_EQ(dlg.prozent->text().toStdString(), " 0 %");
  // No range is set beforehand, so a step counts ten percent here and three of them give 30.
  for (int i = 0; i < 3; ++i) dlg.Step();
  EXPECT_EQ(dlg.prozent->text().toStdString(), "30%");
  EXPECT_EQ(dlg.balken->value(), 30);
  SpeichereBild(&dlg, "fortschritt.png");
  QTest::mouseClick(dlg.abbrechen, Qt::LeftButton);
  QTest::mouseClick(dlg.abbrechen, Qt::LeftButton);
  // Asking consumes the request: two clicks still yield one true, then false.
  EXPECT_TRUE(dlg.IsCancelled());
  EXPECT_FALSE(dlg.IsCancelled());
  EXPECT_TRUE(dlg.isVisible());  // stays until its user destroys it
  dlg.DestroyWindow();
  EXPECT_TRUE(owner.isEnabled());
}

TEST(ProgressDialog, OwnerAlreadyDisabledStaysDisabled) {
  QMainWindow owner;
  owner.setEnabled(false);
  {
    CProgressDlg dlg;
    ASSERT_TRUE(dlg.CreateModeless(&owner));
  }
  EXPECT_FALSE(owner.isEnabled());
}

}  // namespace
