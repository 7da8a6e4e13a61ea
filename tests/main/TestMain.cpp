#include "runtime/network/QtSockets.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

// Shared main of the test programs: a QCoreApplication exists for Qt services; widget tests
// make their own QApplication through their own main (see tests/support/WidgetMain.cpp).
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    os::provideNetworkModule(quillaby_network_module());
    return RUN_ALL_TESTS();
}
