// The secret store against a real keyring: a private session bus (dbus-daemon) with
// gnome-keyring-daemon on it, both started and ended by this test. Nothing leaves the machine:
// the bus is a socket in the test's own runtime folder.

#include "runtime/os/SecretStore.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

namespace {

using Status = os::SecretStore::Status;

/// A session bus with an unlocked keyring for the lifetime of the object.
class PrivateKeyring {
public:
    PrivateKeyring() {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon")).isEmpty()) {
            problem_ = "dbus-daemon or gnome-keyring-daemon is not installed";
            return;
        }
        bus_.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!bus_.waitForReadyRead(10000)) {
            problem_ = "the session bus did not start";
            return;
        }
        const QByteArray address = bus_.readLine().trimmed();
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        QProcess keyring;
        keyring.start(QStringLiteral("gnome-keyring-daemon"),
                      {QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
        // The password of the new login keyring (an empty one would leave no keyring at all);
        // it exists only in this test's own home folder.
        keyring.write("peer-test");
        keyring.closeWriteChannel();
        if (!keyring.waitForFinished(15000) || keyring.exitCode() != 0) {
            problem_ = "gnome-keyring-daemon did not start";
            return;
        }
        ready_ = true;
    }
    ~PrivateKeyring() {
        // Ending the bus ends the keyring daemon, which leaves with its bus.
        bus_.terminate();
        if (!bus_.waitForFinished(5000)) bus_.kill();
        bus_.waitForFinished(5000);
    }
    PrivateKeyring(const PrivateKeyring&) = delete;
    PrivateKeyring& operator=(const PrivateKeyring&) = delete;

    bool ready() const { return ready_; }
    const char* problem() const { return problem_; }

private:
    QProcess bus_;
    bool ready_ = false;
    const char* problem_ = "";
};

TEST(KeyringSecretStore, StoresReadsAndRemovesASecretInARealKeyring) {
    PrivateKeyring keyring;
    ASSERT_TRUE(keyring.ready()) << keyring.problem();
    os::KeyringSecretStore store(QStringLiteral("QuillabyPeerTest"));
    const QString secret = QStringLiteral("pässword with blanks & symbols \"'");
    ASSERT_EQ(store.write(QStringLiteral("Preferences/EmailPassword"), secret), Status::Ok);
    QString read;
    ASSERT_EQ(store.read(QStringLiteral("Preferences/EmailPassword"), read), Status::Ok);
    EXPECT_EQ(read, secret);
    EXPECT_EQ(store.remove(QStringLiteral("Preferences/EmailPassword")), Status::Ok);
    EXPECT_EQ(store.read(QStringLiteral("Preferences/EmailPassword"), read), Status::NotFound);
    EXPECT_FALSE(store.keepsSecretsInFile());

    // The program's store uses the keyring while one answers, and leaves the file alone.
    auto defaultStore = os::makeDefaultSecretStore(QStringLiteral("QuillabyPeerTest"));
    ASSERT_EQ(defaultStore->write(QStringLiteral("k"), QStringLiteral("v")), Status::Ok);
    EXPECT_FALSE(defaultStore->keepsSecretsInFile());
    EXPECT_EQ(defaultStore->remove(QStringLiteral("k")), Status::Ok);
}

TEST(KeyringSecretStore, WithoutAnyBusTheKeyringIsUnavailableAndTheFileTakesOver) {
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    os::KeyringSecretStore keyring(QStringLiteral("QuillabyPeerTest"));
    EXPECT_EQ(keyring.write(QStringLiteral("k"), QStringLiteral("v")), Status::Unavailable);
    auto store = os::makeDefaultSecretStore(QStringLiteral("QuillabyPeerTest"));
    ASSERT_EQ(store->write(QStringLiteral("k"), QStringLiteral("v")), Status::Ok);
    EXPECT_TRUE(store->keepsSecretsInFile());
    QString read;
    EXPECT_EQ(store->read(QStringLiteral("k"), read), Status::Ok);
    EXPECT_EQ(read, QStringLiteral("v"));
}

}  // namespace
