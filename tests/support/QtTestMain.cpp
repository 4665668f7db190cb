// Test entry for programs that drive Qt widgets: one QApplication for all tests.
#include <gmock/gmock.h>

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
