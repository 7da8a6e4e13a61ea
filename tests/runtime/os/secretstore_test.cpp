// The secret store's file and the keyring-or-file combination (no keyring in unit tests).

#include "runtime/os/SecretStore.h"
#include "tests/support/FakeOsServices.h"
#include "tests/support/TempDir.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using Status = os::SecretStore::Status;

TEST(FileSecretStore, KeepsAnyTextAndNothingReadableByOthers) {
    testsupport::TempDir dir;
    const QString path = dir.file(QStringLiteral("conf/Quillaby/secrets.conf"));
    os::FileSecretStore store(path);
    const QStringList secrets = {QStringLiteral("pa ss=word;#[x]"), QStringLiteral("ünï\ncode\"'\\"),
                                 QString()};
    const QStringList keys = {QStringLiteral("Preferences/EmailPassword"), QStringLiteral("task 12"),
                              QStringLiteral("[odd]=key")};
    for (int i = 0; i < secrets.size(); ++i) ASSERT_EQ(store.write(keys[i], secrets[i]), Status::Ok);
    for (int i = 0; i < secrets.size(); ++i) {
        QString read = QStringLiteral("unchanged");
        EXPECT_EQ(store.read(keys[i], read), Status::Ok);
        EXPECT_EQ(read, secrets[i]);
    }
    EXPECT_EQ(QFileInfo(path).permissions() & 0x0077, 0);
    EXPECT_EQ(QFileInfo(QFileInfo(path).absolutePath()).permissions() & 0x0077, 0);
    QFile raw(path);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_FALSE(raw.readAll().contains("pa ss")) << "values are not written as typed";
}

TEST(FileSecretStore, MissingAndRemovedKeys) {
    testsupport::TempDir dir;
    os::FileSecretStore store(dir.file(QStringLiteral("secrets.conf")));
    QString read;
    EXPECT_EQ(store.read(QStringLiteral("k"), read), Status::NotFound) << "no file yet";
    EXPECT_EQ(store.remove(QStringLiteral("k")), Status::Ok);
    ASSERT_EQ(store.write(QStringLiteral("k"), QStringLiteral("v")), Status::Ok);
    EXPECT_EQ(store.remove(QStringLiteral("k")), Status::Ok);
    EXPECT_EQ(store.read(QStringLiteral("k"), read), Status::NotFound);
}

struct Stores {
    testsupport::TempDir dir;
    testsupport::FakeSecretStore* keyring = new testsupport::FakeSecretStore;
    os::FileSecretStore* file = new os::FileSecretStore(dir.file(QStringLiteral("secrets.conf")));
    os::FallbackSecretStore store{std::unique_ptr<os::SecretStore>(keyring), std::unique_ptr<os::SecretStore>(file)};
};

TEST(FallbackSecretStore, UsesTheFileOnlyWhileNoKeyringAnswers) {
    Stores s;
    s.keyring->available = false;
    ASSERT_EQ(s.store.write(QStringLiteral("k"), QStringLiteral("first")), Status::Ok);
    EXPECT_TRUE(s.store.keepsSecretsInFile());
    QString read;
    EXPECT_EQ(s.store.read(QStringLiteral("k"), read), Status::Ok);
    EXPECT_EQ(read, QStringLiteral("first"));

    s.keyring->available = true;  // the keyring is back: the secret moves there
    EXPECT_EQ(s.store.read(QStringLiteral("k"), read), Status::Ok) << "still found in the file";
    ASSERT_EQ(s.store.write(QStringLiteral("k"), QStringLiteral("second")), Status::Ok);
    EXPECT_FALSE(s.store.keepsSecretsInFile());
    EXPECT_EQ(s.keyring->secrets.value(QStringLiteral("k")), QStringLiteral("second"));
    EXPECT_EQ(s.file->read(QStringLiteral("k"), read), Status::NotFound) << "no stale copy in the file";
}

TEST(FallbackSecretStore, NotFoundAndRemovalReachBothStores) {
    Stores s;
    QString read;
    EXPECT_EQ(s.store.read(QStringLiteral("none"), read), Status::NotFound);
    s.keyring->available = false;
    ASSERT_EQ(s.store.write(QStringLiteral("k"), QStringLiteral("v")), Status::Ok);
    s.keyring->available = true;
    s.keyring->secrets.insert(QStringLiteral("k"), QStringLiteral("v"));
    EXPECT_EQ(s.store.remove(QStringLiteral("k")), Status::Ok);
    EXPECT_EQ(s.store.read(QStringLiteral("k"), read), Status::NotFound);
    EXPECT_TRUE(s.keyring->secrets.isEmpty());
}

}  // namespace
