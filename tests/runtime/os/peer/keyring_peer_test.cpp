// The secret store against a real keyring: a private session bus (dbus-daemon) with
// gnome-keyring-daemon on it, both started and ended by this test. Nothing leaves the machine:
// the bus is a socket in the test's own runtime folder.

#include "runtime/os/SecretStore.h"
#include "tests/support/FakeOsServices.h"
#include "tests/support/PrivateSessionBus.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

namespace {

using Status = os::SecretStore::Status;
using testsupport::readSecret;
using testsupport::removeSecret;
using testsupport::writeSecret;

/// A session bus with an unlocked keyring for the lifetime of the object.
class PrivateKeyring {
public:
    PrivateKeyring() {
        if (!bus_.ready()) {
            problem_ = bus_.problem();
            return;
        }
        if (QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon")).isEmpty()) {
            problem_ = "gnome-keyring-daemon is not installed";
            return;
        }
        QProcess keyring;
        keyring.start(QStringLiteral("gnome-keyring-daemon"),
                      {QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
        // The password of the new login keyring (an empty one would leave no keyring at all);
        // it exists only in this test's own home folder.
        keyring.write("peer-test");
        keyring.closeWriteChannel();
        if (!keyring.waitForFinished(30000) || keyring.exitCode() != 0) {
            problem_ = "gnome-keyring-daemon did not start";
            return;
        }
        if (!waitForDefaultCollection(QDeadlineTimer(60000))) {
            problem_ = "the keyring did not offer a default collection within a minute";
            return;
        }
        ready_ = true;
    }

    bool ready() const { return ready_; }
    const char* problem() const { return problem_; }

private:
    /// The daemon's parent can end before the service's name and the unlocked login keyring
    /// are on the bus (seen on a loaded machine): asks until the "default" alias names one.
    bool waitForDefaultCollection(QDeadlineTimer deadline) const {
        QDBusConnection connection = QDBusConnection::connectToBus(bus_.address(), QStringLiteral("keyring-probe"));
        bool offered = false;
        while (!offered && !deadline.hasExpired()) {
            QDBusInterface service(QStringLiteral("org.freedesktop.secrets"),
                                   QStringLiteral("/org/freedesktop/secrets"),
                                   QStringLiteral("org.freedesktop.Secret.Service"), connection);
            const QDBusReply<QDBusObjectPath> alias = service.call(QStringLiteral("ReadAlias"), QStringLiteral("default"));
            offered = alias.isValid() && alias.value().path() != QStringLiteral("/");
            if (!offered) QThread::msleep(100);
        }
        QDBusConnection::disconnectFromBus(QStringLiteral("keyring-probe"));
        return offered;
    }

    testsupport::PrivateSessionBus bus_;
    bool ready_ = false;
    const char* problem_ = "";
};

TEST(KeyringSecretStore, StoresReadsAndRemovesASecretInARealKeyring) {
    PrivateKeyring keyring;
    ASSERT_TRUE(keyring.ready()) << keyring.problem();
    os::KeyringSecretStore store(QStringLiteral("QuillabyPeerTest"));
    const QString secret = QStringLiteral("pässword with blanks & symbols \"'");
    ASSERT_EQ(writeSecret(store, QStringLiteral("Preferences/EmailPassword"), secret), Status::Ok);
    const os::SecretStore::Answer read = readSecret(store, QStringLiteral("Preferences/EmailPassword"));
    ASSERT_EQ(read.status, Status::Ok) << read.secret.toStdString();
    EXPECT_EQ(read.secret, secret);
    EXPECT_EQ(removeSecret(store, QStringLiteral("Preferences/EmailPassword")), Status::Ok);
    EXPECT_EQ(readSecret(store, QStringLiteral("Preferences/EmailPassword")).status, Status::NotFound);
    EXPECT_FALSE(store.keepsSecretsInFile());

    // The program's store uses the keyring while one answers, and leaves the file alone.
    auto defaultStore = os::makeDefaultSecretStore(QStringLiteral("QuillabyPeerTest"));
    ASSERT_EQ(writeSecret(*defaultStore, QStringLiteral("k"), QStringLiteral("v")), Status::Ok);
    EXPECT_FALSE(defaultStore->keepsSecretsInFile());
    EXPECT_EQ(removeSecret(*defaultStore, QStringLiteral("k")), Status::Ok);
}

TEST(KeyringSecretStore, WithoutAnyBusTheKeyringIsUnavailableAndTheFileTakesOver) {
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    os::KeyringSecretStore keyring(QStringLiteral("QuillabyPeerTest"));
    EXPECT_EQ(writeSecret(keyring, QStringLiteral("k"), QStringLiteral("v")), Status::Unavailable);
    auto store = os::makeDefaultSecretStore(QStringLiteral("QuillabyPeerTest"));
    ASSERT_EQ(writeSecret(*store, QStringLiteral("k"), QStringLiteral("v")), Status::Ok);
    EXPECT_TRUE(store->keepsSecretsInFile());
    const os::SecretStore::Answer read = readSecret(*store, QStringLiteral("k"));
    EXPECT_EQ(read.status, Status::Ok);
    EXPECT_EQ(read.secret, QStringLiteral("v"));
}

}  // namespace
