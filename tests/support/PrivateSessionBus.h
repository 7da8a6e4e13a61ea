#pragma once
// A session bus of the test's own (a dbus-daemon it starts and ends), named in
// DBUS_SESSION_BUS_ADDRESS for the rest of the test program. Nothing leaves the machine: the
// bus is a socket in the test's own runtime folder.

#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace testsupport {

class PrivateSessionBus {
public:
    PrivateSessionBus() {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()) {
            problem_ = "dbus-daemon is not installed";
            return;
        }
        bus_.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!bus_.waitForReadyRead(10000)) {
            problem_ = "the session bus did not start";
            return;
        }
        address_ = QString::fromUtf8(bus_.readLine().trimmed());
        qputenv("DBUS_SESSION_BUS_ADDRESS", address_.toUtf8());
    }
    ~PrivateSessionBus() {
        // Ending the bus ends the services on it, which leave with their bus.
        bus_.terminate();
        if (!bus_.waitForFinished(5000)) bus_.kill();
        bus_.waitForFinished(5000);
    }
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    bool ready() const { return !address_.isEmpty(); }
    const QString& address() const { return address_; }
    const char* problem() const { return problem_; }
    /// The bus daemon's process, for tests that stop it a while (a bus that answers late).
    qint64 processId() const { return bus_.processId(); }

private:
    QProcess bus_;
    QString address_;
    const char* problem_ = "";
};

}  // namespace testsupport
