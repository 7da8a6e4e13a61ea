// Files that are not this program's, or that another program holds: connecting recognises a
// task database before it writes anything, refuses every other file without changing a byte,
// and writes nothing to a file that needs nothing. Passwords found in task rows move under the
// database's own keys in the secret store, never in the way of the start.

#include "StorageFixture.h"

#include "tests/support/FakeOsServices.h"
#include "tests/support/OtherConnection.h"
#include "runtime/os/Services.h"
#include "storage/DatabaseIdentity.h"
#include "storage/DeferredSecretWork.h"
#include "storage/TaskPasswords.h"
#include "storage/mAccessClear.h"

#include <QCoreApplication>

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>

namespace storagetest {
namespace {

QByteArray hashOf(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

using testsupport::OtherConnection;

/// Runs `sql` on the file through another program's connection.
void runElsewhere(const QString& file, const char* sql) {
    OtherConnection other(file);
    EXPECT_TRUE(other.run(sql)) << other.error().toStdString();
}

class HostileFileTest : public StorageTest {
protected:
    void makeForeign(const QString& name, const char* sql) {
        runElsewhere(path(name), sql);
    }
    /// A task database of the current layout, closed again.
    QString makeTaskDatabase(const QString& name) {
        connectNew(name);
        storage::closeConnection();
        return path(name);
    }
};

TEST_F(HostileFileTest, AFileThatIsNoTaskDatabaseIsRefusedAndLeftAsItWas) {
    makeForeign("three-tables.qlby",
                "CREATE TABLE Tasks (ID INTEGER PRIMARY KEY, What TEXT); INSERT INTO Tasks VALUES (1, 'x');"
                "CREATE TABLE TasksLog (ID INTEGER PRIMARY KEY); CREATE TABLE TasksShow (ID INTEGER PRIMARY KEY);");
    makeForeign("recursive-view.qlby",
                "CREATE TABLE TasksLog (ID INTEGER PRIMARY KEY); CREATE TABLE TasksShow (ID INTEGER PRIMARY KEY);"
                "CREATE VIEW Tasks AS WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) "
                "SELECT x AS ID FROM c;");
    QString lacksAccessMode = makeTaskDatabase("no-access-mode.qlby");
    runElsewhere(lacksAccessMode, "DROP TABLE AccessMode");
    {
        QFile oneByte(path("one-byte.qlby"));
        ASSERT_TRUE(oneByte.open(QIODevice::WriteOnly));
        oneByte.write("x");
    }
    for (const char* name : {"three-tables.qlby", "recursive-view.qlby", "no-access-mode.qlby", "one-byte.qlby"}) {
        SCOPED_TRACE(name);
        resetConnectionState();
        gDatabasePath = path(QString::fromLatin1(name));
        const QByteArray before = hashOf(gDatabasePath);
        QElapsedTimer elapsed;
        elapsed.start();
        EXPECT_FALSE(mLogin::LoginCnn(false));
        EXPECT_LT(elapsed.elapsed(), 1500);
        EXPECT_TRUE(gDatabaseDamaged);
        resetConnectionState();
        EXPECT_EQ(hashOf(path(QString::fromLatin1(name))), before);
        EXPECT_FALSE(QFile::exists(path(QString::fromLatin1(name)) + "-journal"));
    }
    EXPECT_TRUE(messages.messages.empty());
}

// Another program holds the write lock: a file that needs no upgrade connects at once,
// read-write, and is not written.
TEST_F(HostileFileTest, ACurrentFileConnectsWithoutWritingWhileAnotherHoldsTheWriteLock) {
    const QString file = makeTaskDatabase("held.qlby");
    OtherConnection holder(file);
    ASSERT_TRUE(holder.run("BEGIN IMMEDIATE; INSERT INTO WorkTime (LastTime) VALUES ('2024-01-01 00:00:00');"));
    const QByteArray before = hashOf(file);
    gDatabasePath = file;
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_TRUE(mLogin::LoginCnn(false));
    EXPECT_LT(elapsed.elapsed(), 1500);
    EXPECT_FALSE(gDatabaseReadOnly);
    EXPECT_TRUE(mAccess::DatabaseIsOk());
    EXPECT_EQ(hashOf(file), before);
    EXPECT_TRUE(holder.run("ROLLBACK"));
}

class TaskPasswordTest : public HostileFileTest {
protected:
    std::shared_ptr<testsupport::FakeSecretStore> secrets = std::make_shared<testsupport::FakeSecretStore>();
    os::ScopedService<os::SecretStore, &os::Services::setSecrets> installed{secrets};
};

TEST_F(TaskPasswordTest, PasswordsMoveUnderTheDatabasesOwnKeysAtConnect) {
    connectNew("passwords.qlby");
    const QString identity = storage::ReadDatabaseIdentity(gDatabase);
    ASSERT_FALSE(identity.isEmpty()) << "a writable connection gives the file its identity";
    const auto own = [&](qint32 task) { return storage::taskPasswordReference(identity, task); };
    const QString oldKey = QStringLiteral("Tasks/10/EmailPassword");
    secrets->secrets.insert(oldKey, "kept under the old key");
    secrets->secrets.insert(storage::taskPasswordKey(identity, 9), "already own");
    const struct {
        qint32 id;
        vb::Variant stored;
    } tasks[] = {
        {7, "hunter2"},
        {8, vb::Variant::Null()},
        {9, own(9)},
        {10, QStringLiteral("secret-store:") + oldKey},
        {11, "secret-store:Tasks/11/EmailPassword"},  // an old key whose secret is gone
    };
    for (const auto& task : tasks)
        gDatabase.Execute("INSERT INTO Tasks (ID, Type, EmailPassword) VALUES (?, 5, ?)", {task.id, task.stored});
    gDatabase.Execute("INSERT INTO TasksShow (TaskID, Type, EmailPassword) VALUES (7, 5, 'hunter2')");
    gDatabase.Execute("INSERT INTO TasksShow (TaskID, Type, EmailPassword) VALUES (3, 5, 'gone task')");
    gDatabase.Execute("INSERT INTO TasksShow (TaskID, Type, EmailPassword) VALUES (10, 5, ?)",
                      {QStringLiteral("secret-store:") + oldKey});
    storage::closeConnection();

    ASSERT_TRUE(mLogin::LoginCnn(false));
    testsupport::settleSecrets();  // the move waits for the secret store, then writes the rows
    EXPECT_EQ(storage::ReadDatabaseIdentity(gDatabase), identity) << "the identity stays with the file";
    const struct {
        qint32 task;
        const char* secret;
    } moved[] = {{7, "hunter2"}, {3, "gone task"}, {9, "already own"}, {10, "kept under the old key"}};
    for (const auto& m : moved) {
        SCOPED_TRACE(m.task);
        EXPECT_EQ(secrets->secrets.value(storage::taskPasswordKey(identity, m.task)), m.secret);
    }
    EXPECT_EQ(secrets->secrets.value(oldKey), "kept under the old key") << "another database may still name it";
    EXPECT_EQ(secrets->secrets.size(), 5);
    const struct {
        qint32 id;
        vb::Variant expected;
    } rows[] = {{7, own(7)}, {8, vb::Variant::Null()}, {9, own(9)}, {10, own(10)},
                {11, "secret-store:Tasks/11/EmailPassword"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        const vb::Variant stored = scalar("SELECT EmailPassword FROM Tasks WHERE ID = ?", {row.id});
        EXPECT_EQ(stored.isNull(), row.expected.isNull());
        if (!row.expected.isNull()) {
            EXPECT_EQ(stored.toString(), row.expected.toString());
        }
    }
    EXPECT_EQ(scalar("SELECT count(*) FROM TasksShow WHERE EmailPassword LIKE ?",
                     {QStringLiteral("secret-store:Databases/") + identity + QStringLiteral("/%")})
                  .toLong(),
              3);

    // Nothing left that can move: the next connection writes nothing.
    storage::closeConnection();
    const QByteArray before = hashOf(gDatabasePath);
    ASSERT_TRUE(mLogin::LoginCnn(false));
    storage::closeConnection();
    EXPECT_EQ(hashOf(gDatabasePath), before);
}

TEST_F(TaskPasswordTest, APasswordTheStoreRefusesStaysInItsRow) {
    connectNew("refused.qlby");
    const QString identity = storage::ReadDatabaseIdentity(gDatabase);
    gDatabase.Execute("INSERT INTO Tasks (ID, Type, EmailPassword) VALUES (7, 5, 'hunter2')");
    storage::closeConnection();
    secrets->available = false;
    ASSERT_TRUE(mLogin::LoginCnn(false));
    testsupport::settleSecrets();
    EXPECT_EQ(scalar("SELECT EmailPassword FROM Tasks WHERE ID = 7").toString(), "hunter2");
    secrets->available = true;
    storage::closeConnection();
    ASSERT_TRUE(mLogin::LoginCnn(false));
    testsupport::settleSecrets();
    EXPECT_EQ(scalar("SELECT EmailPassword FROM Tasks WHERE ID = 7").toString(),
              storage::taskPasswordReference(identity, 7));
}

// A row written before passwords moved to the secret store holds its password in clear: an
// error while the task's new password was stored wrote the old one into the report.
TEST_F(TaskPasswordTest, AnErrorReportShowsTheClearPasswordOfAnOldRowAsStars) {
    class FailingStore : public testsupport::FakeSecretStore {
    protected:
        void startWrite(const QString&, const QString&, Reply) override { throw vb::VbError(5, QStringLiteral("no store")); }
    };
    const os::ScopedService<os::SecretStore, &os::Services::setSecrets> failing{std::make_shared<FailingStore>()};
    const QString reference = storage::taskPasswordReference(QStringLiteral("db"), 7);
    const struct {
        vb::Variant current;
        const char* shown;
    } cases[] = {{QStringLiteral("hunter2"), "current=***"}, {reference, "secret-store:Databases/db/"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        QString report;
        try {
            storage::storeTaskPassword(QStringLiteral("db"), 7, c.current, QStringLiteral("new one"),
                                       [](const std::optional<QString>&) {});
        } catch (const vb::VbError& error) {
            report = QString::fromUtf8(error.what());
        }
        EXPECT_TRUE(report.contains(QLatin1String(c.shown))) << report.toStdString();
        EXPECT_FALSE(report.contains(QStringLiteral("hunter2")) || report.contains(QStringLiteral("new one")))
            << report.toStdString();
    }
}

TEST_F(TaskPasswordTest, WhileTheStartHoldsSecretWorkBackConnectingAsksTheStoreNothing) {
    connectNew("held.qlby");
    const QString identity = storage::ReadDatabaseIdentity(gDatabase);
    gDatabase.Execute("INSERT INTO Tasks (ID, Type, EmailPassword) VALUES (7, 5, 'hunter2')");
    storage::closeConnection();
    storage::HoldSecretWork();
    ASSERT_TRUE(mLogin::LoginCnn(true));
    EXPECT_TRUE(secrets->secrets.isEmpty());
    EXPECT_EQ(scalar("SELECT EmailPassword FROM Tasks WHERE ID = 7").toString(), "hunter2");
    storage::ReleaseSecretWork();
    EXPECT_TRUE(secrets->secrets.isEmpty()) << "it runs from the event loop";
    testsupport::settleSecrets();
    EXPECT_EQ(secrets->secrets.size(), 1);
    EXPECT_TRUE(storage::isSecretReference(scalar("SELECT EmailPassword FROM Tasks WHERE ID = 7").toString()));

    // Work for a connection that is no longer the one in use is dropped.
    gDatabase.Execute("UPDATE Tasks SET EmailPassword = 'again' WHERE ID = 7");
    storage::closeConnection();
    storage::HoldSecretWork();
    ASSERT_TRUE(mLogin::LoginCnn(false));
    storage::closeConnection();
    ASSERT_TRUE(mLogin::LoginCnn(false));
    storage::closeConnection();
    storage::ReleaseSecretWork();
    testsupport::settleSecrets();
    EXPECT_EQ(secrets->secrets.value(storage::taskPasswordKey(identity, 7)), "hunter2") << "neither connection is open any more";

    // The login reopened the file read-only (the read-only access mode) before the work ran.
    storage::HoldSecretWork();
    ASSERT_TRUE(mLogin::LoginCnn(false));
    gDatabase.Close();
    gDatabase = gWorkspace.OpenDatabase(gDatabasePath, false, true);
    storage::ReleaseSecretWork();
    testsupport::settleSecrets();
    EXPECT_EQ(scalar("SELECT EmailPassword FROM Tasks WHERE ID = 7").toString(), "again");
}

TEST_F(TaskPasswordTest, ACopiedDatabaseGetsItsOwnIdentityAndSecretsWhileAMovedOneKeepsItsOwn) {
    connectNew("live.qlby");
    const QString live = storage::ReadDatabaseIdentity(gDatabase);
    const QString liveKey = storage::taskPasswordKey(live, 7);
    secrets->secrets.insert(liveKey, "live secret");
    gDatabase.Execute("INSERT INTO Tasks (ID, Type, EmailPassword) VALUES (7, 5, ?)",
                      {storage::taskPasswordReference(live, 7)});
    storage::closeConnection();
    ASSERT_TRUE(QFile::copy(path("live.qlby"), path("backup.qlby")));

    gDatabasePath = path("backup.qlby");
    ASSERT_TRUE(mLogin::LoginCnn(false));
    testsupport::settleSecrets();
    const QString copy = storage::ReadDatabaseIdentity(gDatabase);
    EXPECT_NE(copy, live) << "a copy is a database of its own";
    EXPECT_EQ(storage::connectedDatabase().identity, copy);
    const vb::Variant copied = scalar("SELECT EmailPassword FROM Tasks WHERE ID = 7");
    EXPECT_EQ(copied.toString(), storage::taskPasswordReference(copy, 7));
    EXPECT_EQ(secrets->secretNamedBy(copied.toString()), "live secret") << "its secrets copied with it";
    // The copy changes its task's secret, then deletes the task: the secret of the file it was
    // copied from stays.
    std::optional<QString> changed;
    bool answered = false;
    storage::storeTaskPassword(copy, 7, copied, "backup secret", [&](const std::optional<QString>& reference) {
        changed = reference;
        answered = true;
    });
    ASSERT_TRUE(testsupport::turnUntil([&answered] { return answered; }));
    ASSERT_TRUE(changed.has_value());
    gDatabase.Execute("UPDATE Tasks SET EmailPassword = ? WHERE ID = 7", {*changed});
    storage::forgetUnreferencedPassword(gDatabase, copied);
    gDatabase.Execute("DELETE FROM Tasks");
    storage::forgetUnreferencedPassword(gDatabase, *changed);
    testsupport::settleSecrets();
    EXPECT_EQ(secrets->secrets.value(liveKey), "live secret");
    storage::closeConnection();

    struct Case {
        const char* what;
        const char* file;
    };
    const Case cases[] = {{"the file copied from, connected again", "live.qlby"}, {"the file copied from, moved", "moved.qlby"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (QString::fromLatin1(c.file) == "moved.qlby") {
            ASSERT_TRUE(QFile::rename(path("live.qlby"), path("moved.qlby")));
        }
        gDatabasePath = path(c.file);
        ASSERT_TRUE(mLogin::LoginCnn(false));
        testsupport::settleSecrets();
        EXPECT_EQ(storage::ReadDatabaseIdentity(gDatabase), live);
        EXPECT_EQ(secrets->secretNamedBy(scalar("SELECT EmailPassword FROM Tasks WHERE ID = 7").toString()),
                  "live secret");
        storage::closeConnection();
    }

    // Clearing the database forgets its secrets; the copy's are no business of its.
    gDatabasePath = path("moved.qlby");
    ASSERT_TRUE(mLogin::LoginCnn(false));
    secrets->secrets.insert(QStringLiteral("Databases/%1/Tasks/9/EmailPassword").arg(copy), "of the copy");
    mAccess::ClearAndCompactDB();
    testsupport::settleSecrets();
    EXPECT_FALSE(secrets->secrets.contains(liveKey));
    EXPECT_EQ(secrets->secrets.size(), 1);
}

}  // namespace
}  // namespace storagetest
