// Requests of later starts: one that comes while the start still waits for the user (the login
// window) is kept and taken once the main window is there, the latest one only; afterwards each
// is taken in its turn of the event loop.

#include "ui/main/LaterStart.h"

#include "runtime/os/SingleInstance.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <gtest/gtest.h>

namespace maintest {
namespace {

class LaterStartsTest : public ::testing::Test {
protected:
    void request(const QStringList& arguments) {
        emit instance.showRequested(arguments);
        QCoreApplication::processEvents();
    }

    os::SingleInstance instance{QStringLiteral("quillaby-later-starts-test")};
    QList<QStringList> taken;
    mainwindow::LaterStarts* laterStarts =
        new mainwindow::LaterStarts(instance, [this](const QStringList& arguments) { taken << arguments; });
};

TEST_F(LaterStartsTest, ARequestBeforeTheMainWindowIsKeptAndTakenOnceItIsThere) {
    QDialog login;
    login.setModal(true);
    login.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&login));
    request({QStringLiteral("/home/a/First.qlby")});
    request({QStringLiteral("/home/a/Second.qlby")});
    EXPECT_TRUE(taken.isEmpty()) << "nothing can show it yet";
    login.close();

    laterStarts->windowReady();
    EXPECT_TRUE(taken.isEmpty()) << "taken in its own turn, after the start";
    QCoreApplication::processEvents();
    EXPECT_EQ(taken, QList<QStringList>{{QStringLiteral("/home/a/Second.qlby")}});

    request({});
    request({QStringLiteral("/home/a/Third.qlby")});
    EXPECT_EQ(taken, (QList<QStringList>{{QStringLiteral("/home/a/Second.qlby")}, {}, {QStringLiteral("/home/a/Third.qlby")}}));
}

TEST_F(LaterStartsTest, WithoutARequestBeforeTheMainWindowNothingIsTaken) {
    laterStarts->windowReady();
    QCoreApplication::processEvents();
    EXPECT_TRUE(taken.isEmpty());
}

}  // namespace
}  // namespace maintest
