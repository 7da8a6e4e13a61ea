// The desktop's notification service over a real session bus: a private dbus-daemon started
// and ended by this test (tests/support/PrivateSessionBus.h), and a notification service of the
// test's own on it.

#include "runtime/os/DesktopNotifications.h"
#include "runtime/os/TrayIcon.h"
#include "tests/support/PrivateSessionBus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QVariantMap>
#include <gtest/gtest.h>
#include <csignal>

/// What a notification service was sent.
class NotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Call {
        QString application, icon, summary, body;
        int timeout;
    };
    QList<Call> calls;

public slots:
    uint Notify(const QString& application, uint, const QString& icon, const QString& summary, const QString& body,
                const QStringList&, const QVariantMap&, int timeout) {
        calls.append({application, icon, summary, body, timeout});
        return uint(calls.size());
    }
};

namespace {

/// How long a call on the bus waits for its answer (the bus library's default).
constexpr qint64 kBusCallTimeoutMs = 25000;

void waitFor(const std::function<bool()>& done) {
    QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

TEST(DBusNotifications, AMessageReachesTheServiceOnTheBusAndWithoutOneNothingIsSent) {
    testsupport::PrivateSessionBus bus;
    ASSERT_TRUE(bus.ready()) << bus.problem();
    os::DBusNotifications notifications;
    EXPECT_FALSE(notifications.notify(QStringLiteral("Quillaby"), QStringLiteral("nobody listens"), 1))
        << "no notification service on the bus yet";

    // The service answers on a connection of its own, as a desktop's would.
    QDBusConnection serverBus = QDBusConnection::connectToBus(bus.address(), QStringLiteral("notification-server"));
    ASSERT_TRUE(serverBus.isConnected());
    NotificationServer server;
    ASSERT_TRUE(serverBus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &server,
                                         QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(serverBus.registerService(QStringLiteral("org.freedesktop.Notifications")));

    const QString longText(300, QLatin1Char('x'));
    EXPECT_TRUE(notifications.notify(QStringLiteral("Backup"), longText, 2));
    waitFor([&] { return !server.calls.isEmpty(); });
    ASSERT_EQ(server.calls.size(), 1);
    EXPECT_EQ(server.calls[0].summary, QStringLiteral("Backup"));
    EXPECT_EQ(server.calls[0].body, longText.left(os::kBalloonTextLength)) << "cut as a balloon's text";
    EXPECT_EQ(server.calls[0].icon, QStringLiteral("dialog-warning"));
    EXPECT_EQ(server.calls[0].timeout, os::kBalloonMilliseconds);
    QDBusConnection::disconnectFromBus(QStringLiteral("notification-server"));
}

// A balloon is shown from the window's handlers: a bus that answers late (a busy or stalled
// daemon) must not hold them up once the service is known to be there. The bus goes on only
// after the message was handed over: a message that waited for any answer from it would get
// none, and be refused at the end of the bus's call time-out.
TEST(DBusNotifications, AMessageToAKnownServiceWaitsForNoAnswerFromTheBus) {
    testsupport::PrivateSessionBus bus;
    ASSERT_TRUE(bus.ready()) << bus.problem();
    QDBusConnection serverBus = QDBusConnection::connectToBus(bus.address(), QStringLiteral("notification-server"));
    NotificationServer server;
    ASSERT_TRUE(serverBus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &server,
                                         QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(serverBus.registerService(QStringLiteral("org.freedesktop.Notifications")));
    os::DBusNotifications notifications;
    ASSERT_TRUE(notifications.notify(QStringLiteral("Quillaby"), QStringLiteral("first"), 1));
    waitFor([&] { return server.calls.size() == 1; });

    ASSERT_EQ(::kill(static_cast<pid_t>(bus.processId()), SIGSTOP), 0);
    QElapsedTimer elapsed;
    elapsed.start();
    const bool handedOver = notifications.notify(QStringLiteral("Quillaby"), QStringLiteral("second"), 1);
    const qint64 milliseconds = elapsed.elapsed();
    ::kill(static_cast<pid_t>(bus.processId()), SIGCONT);
    EXPECT_TRUE(handedOver) << "the message waited for the stalled bus";
    // One that waited and went on all the same is told by the clock alone: it came back after
    // the call time-out, many times longer than a loaded machine takes to hand a message over.
    EXPECT_LT(milliseconds, kBusCallTimeoutMs / 2) << "the message waited for the stalled bus";
    waitFor([&] { return server.calls.size() == 2; });
    ASSERT_EQ(server.calls.size(), 2) << "delivered once the bus goes on";
    EXPECT_EQ(server.calls[1].body, QStringLiteral("second"));

    QDBusConnection::disconnectFromBus(QStringLiteral("notification-server"));
}

}  // namespace

#include "notifications_peer_test.moc"
