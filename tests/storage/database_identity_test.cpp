// Which file a database identity belongs to. Two files never share one: a file that may not be
// the one its identity was made for becomes a database of its own, with its tasks' secrets
// copied under its new identity, and nothing it forgets or clears removes a secret another file
// names. One file reached by another path stays the database it was.

#include "StorageFixture.h"

#include "runtime/os/Services.h"
#include "storage/DatabaseIdentity.h"
#include "storage/DatabaseMove.h"
#include "storage/TaskPasswords.h"
#include "storage/mAccessClear.h"
#include "storage/mAccessCompact.h"
#include "tests/support/FakeOsServices.h"
#include "tests/support/OtherConnection.h"

#include <QCoreApplication>
#include <QFile>
#include <functional>
#include <memory>
#include <unistd.h>

namespace storagetest {
namespace {

using testsupport::OtherConnection;

constexpr qint32 kTask = 7;

class IdentityTest : public StorageTest {
protected:
    std::shared_ptr<testsupport::FakeSecretStore> secrets = std::make_shared<testsupport::FakeSecretStore>();
    os::ScopedService<os::SecretStore, &os::Services::setSecrets> installed{secrets};

    /// live.qlby with a one-time e-mail task whose password is in the secret store (a file that
    /// needs no upgrade), closed again; its identity.
    QString makeLiveDatabase() {
        connectNew("live.qlby");
        const QString identity = storage::ReadDatabaseIdentity(gDatabase);
        secrets->secrets.insert(storage::taskPasswordKey(identity, kTask), "live secret");
        gDatabase.Execute("INSERT INTO Tasks (ID, Type, Interval, LastTime, EmailPassword) "
                          "VALUES (?, 5, 1, '2024-01-01 00:00:00', ?)",
                          {kTask, storage::taskPasswordReference(identity, kTask)});
        storage::closeConnection();
        return identity;
    }

    /// Connects the file at `name`, and lets the work deferred to the event loop run (the move
    /// of its passwords under its own identity).
    void connectFile(const QString& name) {
        storage::closeConnection();
        gDatabasePath = path(name);
        ASSERT_TRUE(mLogin::LoginCnn(false));
        testsupport::settleSecrets();  // the password move asks the secret store, which answers later
    }

    /// The task's EmailPassword in the connected file.
    static QString taskReference() {
        return scalar("SELECT EmailPassword FROM Tasks WHERE ID = ?", {kTask}).toString();
    }

    /// Deletes the task in the connected file as the program does: the row, then its secret
    /// once nothing names it.
    static void deleteTask() {
        const vb::Variant reference = scalar("SELECT EmailPassword FROM Tasks WHERE ID = ?", {kTask});
        gDatabase.Execute("DELETE FROM Tasks WHERE ID = ?", {kTask});
        storage::forgetUnreferencedPassword(gDatabase, reference);
    }
};

// Each case ends connected to a file that is not the one live.qlby's identity was made for
// (or is no longer at the path it was made at) and deletes or clears its task there.
TEST_F(IdentityTest, AnotherFileNeverUsesTheIdentityOfTheFileItCameFrom) {
    struct Case {
        const char* what;
        std::function<void()> connectOther;
        bool claimed;  ///< the connection could claim the file's identity
        bool clear;    ///< the database is cleared instead of the task deleted
    };
    const auto copyLive = [this] { ASSERT_TRUE(QFile::copy(path("live.qlby"), path("copy.qlby"))); };
    // Another program holds the copy's write lock while it is connected: its claim fails.
    const auto connectBusyCopy = [&] {
        copyLive();
        OtherConnection busy(path("copy.qlby"));
        ASSERT_TRUE(busy.run("BEGIN IMMEDIATE; INSERT INTO WorkTime (LastTime) VALUES ('2024-01-01 00:00:00')"));
        connectFile("copy.qlby");
        ASSERT_TRUE(busy.run("ROLLBACK"));
    };
    const Case cases[] = {
        {"a copy, the file it came from not reachable (a stick unplugged)",
         [&] {
             copyLive();
             ASSERT_TRUE(QFile::rename(path("live.qlby"), path("unplugged.qlby")));
             connectFile("copy.qlby");
             ASSERT_TRUE(QFile::rename(path("unplugged.qlby"), path("live.qlby")));
         },
         true, false},
        {"a copy, the file it came from busy in another program",
         [&] {
             copyLive();
             OtherConnection holder(path("live.qlby"));
             ASSERT_TRUE(holder.run("BEGIN EXCLUSIVE; INSERT INTO WorkTime (LastTime) VALUES ('2024-01-01 00:00:00')"));
             connectFile("copy.qlby");
         },
         true, false},
        {"moved to another file system, a backup still naming its secrets",
         [&] {
             ASSERT_TRUE(QFile::copy(path("live.qlby"), path("backup.qlby")));
             storage::MoveDatabaseFileByCopy(path("live.qlby"), path("moved.qlby"));
             connectFile("moved.qlby");
         },
         true, false},
        {"a copy whose claim found it busy, its task deleted", connectBusyCopy, false, false},
        {"a copy whose claim found it busy, cleared", connectBusyCopy, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetConnectionState();
        secrets->secrets.clear();
        for (const char* name : {"live.qlby", "copy.qlby", "backup.qlby", "moved.qlby"}) QFile::remove(path(name));
        const QString live = makeLiveDatabase();
        const QString liveKey = storage::taskPasswordKey(live, kTask);

        c.connectOther();
        const QString identity = storage::ReadDatabaseIdentity(gDatabase);
        if (c.claimed) {
            EXPECT_NE(identity.toStdString(), live.toStdString()) << "a database of its own";
            EXPECT_EQ(storage::ClaimedIdentity(gDatabase).toStdString(), identity.toStdString());
            EXPECT_EQ(taskReference().toStdString(), storage::taskPasswordReference(identity, kTask).toStdString())
                << "its secrets copied";
            EXPECT_EQ(secrets->secrets.value(storage::taskPasswordKey(identity, kTask)), "live secret");
        } else {
            EXPECT_TRUE(storage::ClaimedIdentity(gDatabase).isEmpty()) << "a failed claim is no claim";
        }
        if (c.clear) {
            mAccess::ClearAndCompactDB();
            EXPECT_EQ(count(QStringLiteral("Tasks")), 0);
        } else {
            deleteTask();
        }
        EXPECT_EQ(secrets->secrets.value(liveKey), "live secret") << "another file still names it";
    }
}

// One file reached by another path (a hard link, a bind mount, another letter case on a FAT
// stick) got a new identity, and its secrets copied, each time the path changed.
TEST_F(IdentityTest, OneFileByAnotherPathOrCompactedStaysTheDatabaseItWas) {
    struct Case {
        const char* what;
        std::function<void()> reachAgain;
        const char* name;
    };
    const Case cases[] = {
        {"a hard link",
         [this] {
             ASSERT_EQ(::link(QFile::encodeName(path("live.qlby")).constData(),
                              QFile::encodeName(path("alias.qlby")).constData()),
                       0);
         },
         "alias.qlby"},
        {"renamed within its file system",
         [this] { ASSERT_TRUE(QFile::rename(path("live.qlby"), path("alias.qlby"))); }, "alias.qlby"},
        {"compacted by the program (a new file renamed over it)",
         [this] { ASSERT_TRUE(mAccess::CompactDB(path("live.qlby"), false, false)); }, "live.qlby"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetConnectionState();
        secrets->secrets.clear();
        for (const char* name : {"live.qlby", "alias.qlby"}) QFile::remove(path(name));
        const QString live = makeLiveDatabase();
        c.reachAgain();
        for (const char* name : {c.name, "live.qlby", c.name}) {
            if (!QFile::exists(path(name))) continue;
            connectFile(name);
            EXPECT_EQ(storage::ReadDatabaseIdentity(gDatabase).toStdString(), live.toStdString()) << name;
            EXPECT_EQ(storage::ClaimedIdentity(gDatabase).toStdString(), live.toStdString()) << name;
        }
        EXPECT_EQ(taskReference().toStdString(), storage::taskPasswordReference(live, kTask).toStdString());
        EXPECT_EQ(secrets->secrets.size(), 1) << "no secret copied";
    }
}

}  // namespace
}  // namespace storagetest
