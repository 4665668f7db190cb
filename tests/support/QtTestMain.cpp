// Test entry for programs that drive Qt widgets: one QApplication for all tests.
#include <QApplication>
#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
