#include "runtime/network/QtSockets.h"
#include "runtime/os/UserInput.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

/// Marks every event it delivers as the program's application does, so that a handler knows
/// in a test as in the program whether it runs on the user's input.
class MarkingApplication final : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        const os::EventDelivery delivery(receiver, event);
        return QApplication::notify(receiver, event);
    }
};

}  // namespace

// Shared main of the widget test programs (run with QT_QPA_PLATFORM=offscreen or under Xvfb).
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    MarkingApplication app(argc, argv);
    os::provideNetworkModule(quillaby_network_module());
    return RUN_ALL_TESTS();
}
