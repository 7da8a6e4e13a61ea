#pragma once
// A session bus of the test's own (a dbus-daemon it starts and ends), named in
// DBUS_SESSION_BUS_ADDRESS for the rest of the test program. Nothing leaves the machine: the
// bus is a socket in a folder of the test's own.
//
// The bus reads a configuration of its own, not the machine's session configuration: that one
// names the machine's service folders, and a bus that reads them starts whatever service the
// machine has installed for a name (a notification daemon for the notifications' name) when a
// message is sent to it. The only service folder here is an empty one of the test's own, so a
// name is on this bus only while the test's own code holds it.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

class PrivateSessionBus {
public:
    PrivateSessionBus() {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()) {
            problem_ = "dbus-daemon is not installed";
            return;
        }
        const QString configFile = writeConfiguration();
        if (configFile.isEmpty()) {
            problem_ = "the session bus's configuration could not be written";
            return;
        }
        bus_.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + configFile,
                                                   QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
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
    /// Writes the bus's configuration into the bus's folder; its path, or empty on failure.
    QString writeConfiguration() const {
        if (!folder_.isValid()) return {};
        const QDir folder(folder_.path());
        if (!folder.mkpath(QStringLiteral("services"))) return {};
        QFile config(folder.filePath(QStringLiteral("session.conf")));
        if (!config.open(QIODevice::WriteOnly)) return {};
        const QString text = QStringLiteral(
            "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
            " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
            "<busconfig>\n"
            "  <type>session</type>\n"
            "  <listen>unix:dir=%1</listen>\n"
            "  <auth>EXTERNAL</auth>\n"
            "  <servicedir>%2</servicedir>\n"
            "  <policy context=\"default\">\n"
            "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
            "    <allow eavesdrop=\"true\"/>\n"
            "    <allow own=\"*\"/>\n"
            "  </policy>\n"
            "</busconfig>\n")
            .arg(folder.path().toHtmlEscaped(), folder.filePath(QStringLiteral("services")).toHtmlEscaped());
        if (config.write(text.toUtf8()) < 0 || !config.flush()) return {};
        return config.fileName();
    }

    /// The bus's socket, its configuration and its (empty) service folder; in the test's runtime
    /// folder where it has one.
    QTemporaryDir folder_{runtimeFolder() + QStringLiteral("/session-bus-XXXXXX")};
    QProcess bus_;
    QString address_;
    const char* problem_ = "";

    static QString runtimeFolder() {
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        return runtime.isEmpty() || !QDir(runtime).exists() ? QDir::tempPath() : runtime;
    }
};

}  // namespace testsupport
