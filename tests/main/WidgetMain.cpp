#include <QApplication>
#include <gtest/gtest.h>

// Shared main of the widget test programs (run with QT_QPA_PLATFORM=offscreen or under Xvfb).
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
