// Deciding the access to a task database: the login check of the start-up and of a database
// switch, the stored passwords as the AccessMode row holds them, and the connection that
// follows the access mode (read-only access is refused writes by storage itself).

#include "app/AccessConnection.h"
#include "app/AccessLogin.h"
#include "app/AccessMode.h"
#include "app/mMainAccess.h"
#include "runtime/os/Services.h"
#include "runtime/vb/VbError.h"
#include "storage/TaskPasswords.h"
#include "tests/support/FakeOsServices.h"
#include "tests/storage/ImmutableFile.h"
#include "tests/support/access/AccessFixture.h"

#include <functional>

using dbaccess::AccessOutcome;
using dbaccess::LoginAnswer;
using dbaccess::StoredPassword;

namespace {

/// Stands in for the login window: runs what the test says while "the window waits".
class ScriptedPrompt final : public dbaccess::LoginPrompt {
public:
    std::function<void()> whileWaiting = [] {};
    int shown = 0;
    void showLogin() override {
        ++shown;
        whileWaiting();
    }
};

void acceptAs(bool readOnly) {
    gAccessReadOnly = readOnly;
    gLoginAccepted = true;
}

/// A write the scheduler or a command could make.
qint32 errorOfAWrite() {
    try {
        gDatabase.Execute(QStringLiteral("UPDATE Options SET FirstDayOfWeek = 2"));
    } catch (const vb::VbError& error) {
        return error.number();
    }
    return 0;
}

}  // namespace

class AccessLoginTest : public accesstest::AccessTest {};

TEST_F(AccessLoginTest, NeedPasswordAsksForTheLoginOnlyWhenTheStartUpModeHasAPassword) {
    const QString secret = accesstest::verifierOf(QStringLiteral("Secret"));
    const struct {
        const char* name;
        vb::Variant full, readOnly, defaultIsFull;
        bool needed;
        bool accessReadOnly;  // gAccessReadOnly afterwards (it starts True when a login is needed)
    } cases[] = {
        {"no passwords, full access", null(), null(), true, false, false},
        {"no passwords, read-only access", null(), null(), false, false, true},
        {"full access has a password", secret, null(), true, true, true},
        {"read-only access has none", secret, null(), false, false, true},
        {"read-only access has one", null(), secret, false, true, true},
        {"full access has none", null(), secret, true, false, false},
        {"a malformed value needs the login", accesstest::kReversibleForm, null(), true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setRow(c.full, c.readOnly, c.defaultIsFull);
        gAccessReadOnly = true;
        EXPECT_EQ(mMain::NeedPassword(false, false), c.needed);
        EXPECT_EQ(gAccessReadOnly, c.accessReadOnly);
    }
    // From a menu the mode is named: read-only access without a password needs none.
    setRow(secret, null(), true);
    EXPECT_FALSE(mMain::NeedPassword(true, false));
    EXPECT_TRUE(gAccessReadOnly);
    EXPECT_TRUE(mMain::NeedPassword(true, true));
}

TEST_F(AccessLoginTest, NeedPasswordPassesOnARowThatCannotBeRead) {
    deleteRow();
    EXPECT_THROW(mMain::NeedPassword(false, false), vb::VbError);
}

TEST_F(AccessLoginTest, AStoredValueThatIsNoVerifierLocksItsMode) {
    const struct {
        const char* name;
        vb::Variant value;
        StoredPassword::State state;
    } cases[] = {
        {"Null", null(), StoredPassword::State::None},
        {"verifier", accesstest::verifierOf(QStringLiteral("Secret")), StoredPassword::State::Verifier},
        {"the reversible form", accesstest::kReversibleForm, StoredPassword::State::Unusable},
        {"a password in clear", QStringLiteral("Secret"), StoredPassword::State::Unusable},
        {"a number", vb::Variant(qint32(42)), StoredPassword::State::Unusable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setRow(c.value, null(), true);
        const StoredPassword stored = dbaccess::ReadAccessMode(gDatabase).full;
        EXPECT_EQ(stored.state, c.state);
        if (c.state == StoredPassword::State::Unusable) {
            // Not even the text itself, or an empty entry, opens a locked mode.
            EXPECT_EQ(dbaccess::CheckEntry(stored, QString()), LoginAnswer::ModeLocked);
            EXPECT_EQ(dbaccess::CheckEntry(stored, stored.value.toString()), LoginAnswer::ModeLocked);
        }
    }
    // Settings that were never read lock both modes.
    const dbaccess::AccessSettings unread;
    EXPECT_EQ(dbaccess::CheckEntry(unread.full, QString()), LoginAnswer::ModeLocked);
    EXPECT_EQ(dbaccess::CheckEntry(unread.readOnly, QString()), LoginAnswer::ModeLocked);
    // A mode without a password accepts exactly the empty entry.
    EXPECT_EQ(dbaccess::CheckEntry(StoredPassword::none(), QString()), LoginAnswer::Accepted);
    EXPECT_EQ(dbaccess::CheckEntry(StoredPassword::none(), QStringLiteral(" ")), LoginAnswer::WrongPassword);
}

TEST_F(AccessLoginTest, WithoutPasswordsTheAccessIsDecidedWithoutTheLogin) {
    ScriptedPrompt prompt;
    setRow(null(), null(), true);
    EXPECT_EQ(dbaccess::EstablishAccess(prompt), AccessOutcome::Full);
    EXPECT_EQ(prompt.shown, 0);
    EXPECT_TRUE(gDatabase.Updatable());
    EXPECT_FALSE(gNotConnected);
    EXPECT_EQ(errorOfAWrite(), 0);

    // The start-up mode read-only access, without a password: storage refuses writes too.
    setRow(null(), null(), false);
    EXPECT_EQ(dbaccess::EstablishAccess(prompt), AccessOutcome::ReadOnly);
    EXPECT_EQ(prompt.shown, 0);
    EXPECT_TRUE(gAccessReadOnly);
    EXPECT_FALSE(gDatabase.Updatable());
    EXPECT_EQ(errorOfAWrite(), 3027);
}

TEST_F(AccessLoginTest, NothingWritesAProtectedDatabaseWhileTheLoginWaits) {
    setRow(accesstest::verifierOf(QStringLiteral("Secret")), null(), true);
    ScriptedPrompt prompt;
    qint32 writeWhileWaiting = 0;
    bool notConnectedWhileWaiting = false;
    prompt.whileWaiting = [&] {
        notConnectedWhileWaiting = gNotConnected;
        writeWhileWaiting = errorOfAWrite();
        acceptAs(false);
    };
    EXPECT_EQ(dbaccess::EstablishAccess(prompt), AccessOutcome::Full);
    EXPECT_EQ(prompt.shown, 1);
    EXPECT_TRUE(notConnectedWhileWaiting);
    EXPECT_EQ(writeWhileWaiting, 3027);
    // Full access given: writable again, and connected as before.
    EXPECT_FALSE(gNotConnected);
    EXPECT_FALSE(gAccessReadOnly);
    EXPECT_EQ(errorOfAWrite(), 0);
}

TEST_F(AccessLoginTest, ReadOnlyAccessChosenAtTheLoginKeepsTheDatabaseReadOnly) {
    setRow(accesstest::verifierOf(QStringLiteral("Secret")), null(), true);
    ScriptedPrompt prompt;
    prompt.whileWaiting = [] { acceptAs(true); };
    EXPECT_EQ(dbaccess::EstablishAccess(prompt), AccessOutcome::ReadOnly);
    EXPECT_FALSE(gDatabase.Updatable());
    EXPECT_EQ(errorOfAWrite(), 3027);
    EXPECT_FALSE(gDatabaseReadOnly);  // the file itself could be written: no read-only warning
}

TEST_F(AccessLoginTest, ACancelledLoginLeavesTheDatabaseClosedToWrites) {
    setRow(accesstest::verifierOf(QStringLiteral("Secret")), null(), true);
    // An earlier database's accepted login does not count for this one.
    gLoginAccepted = true;
    ScriptedPrompt prompt;  // closes without accepting anything
    EXPECT_EQ(dbaccess::EstablishAccess(prompt), AccessOutcome::Refused);
    EXPECT_FALSE(gLoginAccepted);
    EXPECT_TRUE(gNotConnected);
    EXPECT_EQ(errorOfAWrite(), 3027);
}

// Read-only access at the start, without a login (its mode has no password), left the user no
// way to full access in the running program.
TEST_F(AccessLoginTest, FromReadOnlyAccessTheLoginForFullAccessLeadsThere) {
    const QString secret = accesstest::verifierOf(QStringLiteral("Secret"));
    enum Login { NotShown, Cancelled, AcceptedFull, AcceptedReadOnly };
    const struct {
        const char* name;
        vb::Variant full;
        Login login;
        AccessOutcome outcome;
    } cases[] = {
        {"the full-access password given", secret, AcceptedFull, AccessOutcome::Full},
        {"the login cancelled", secret, Cancelled, AccessOutcome::ReadOnly},
        {"read-only access chosen again", secret, AcceptedReadOnly, AccessOutcome::ReadOnly},
        {"full access without a password", null(), NotShown, AccessOutcome::Full},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dbaccess::ConnectForAccess(false);
        setRow(c.full, null(), false);
        ScriptedPrompt startUp;
        ASSERT_EQ(dbaccess::EstablishAccess(startUp), AccessOutcome::ReadOnly);
        ASSERT_EQ(startUp.shown, 0);
        ScriptedPrompt prompt;
        prompt.whileWaiting = [&] {
            if (c.login == AcceptedFull || c.login == AcceptedReadOnly) acceptAs(c.login == AcceptedReadOnly);
        };
        EXPECT_EQ(dbaccess::RaiseToFullAccess(prompt), c.outcome);
        EXPECT_EQ(prompt.shown, c.login == NotShown ? 0 : 1);
        const bool full = c.outcome == AccessOutcome::Full;
        EXPECT_EQ(gAccessReadOnly, !full);
        EXPECT_EQ(errorOfAWrite(), full ? 0 : 3027) << "storage follows the access mode";
    }
    // With full access in force nothing is asked.
    ScriptedPrompt prompt;
    EXPECT_EQ(dbaccess::RaiseToFullAccess(prompt), AccessOutcome::Full);
    EXPECT_EQ(prompt.shown, 0);
}

TEST_F(AccessLoginTest, AnUnreadableRowIsReportedAndRefused) {
    deleteRow();
    ScriptedPrompt prompt;
    prompt.whileWaiting = [] { acceptAs(false); };
    EXPECT_EQ(dbaccess::EstablishAccess(prompt), AccessOutcome::Refused);
    EXPECT_EQ(prompt.shown, 0);
    EXPECT_EQ(reports->windowsShown, 1);
    EXPECT_TRUE(gNotConnected);
    EXPECT_EQ(errorOfAWrite(), 3027);
}

TEST_F(AccessLoginTest, FullAccessOnAFileThatCanNoLongerBeWrittenStaysReadOnly) {
    dbaccess::ConnectForAccess(true);
    storagetest::ImmutableFile immutable(gDatabasePath);
    if (!immutable.active()) GTEST_SKIP() << "the file system refuses the immutable flag here";
    dbaccess::ConnectForAccess(false);
    EXPECT_TRUE(gDatabaseOpen);
    EXPECT_TRUE(gDatabaseReadOnly);
    EXPECT_FALSE(gDatabase.Updatable());
    immutable.release();
}

// A file that opened only read-only stayed read-only for good once it could be written again.
TEST_F(AccessLoginTest, AFileThatOpenedOnlyReadOnlyIsConnectedWritableOnceItCanBeWritten) {
    const struct {
        const char* name;
        bool stillUnwritable;
        bool accessReadOnly;
        bool writable;
    } cases[] = {
        {"the file can be written again", false, false, true},
        {"the file still cannot be written", true, false, false},
        {"read-only access is in force", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gAccessReadOnly = false;
        dbaccess::ConnectForAccess(true);
        storagetest::ImmutableFile immutable(gDatabasePath);
        if (!immutable.active()) GTEST_SKIP() << "the file system refuses the immutable flag here";
        dbaccess::ConnectForAccess(false);
        ASSERT_TRUE(gDatabaseReadOnly);
        if (!c.stillUnwritable) immutable.release();
        gAccessReadOnly = c.accessReadOnly;
        EXPECT_EQ(dbaccess::ConnectWritableAgain(), c.writable);
        EXPECT_TRUE(gDatabaseOpen);
        EXPECT_EQ(gDatabase.Updatable(), c.writable);
        EXPECT_EQ(errorOfAWrite(), c.writable ? 0 : 3027);
        EXPECT_EQ(gDatabaseReadOnly, c.stillUnwritable || c.accessReadOnly) << "marked as opening only read-only until a writable open succeeds";
        immutable.release();
        gDatabaseReadOnly = false;
    }
}

TEST_F(AccessLoginTest, FullAccessGainedAfterAReadOnlyStartMovesClearTextPasswordsIntoTheSecretStore) {
    const auto secrets = std::make_shared<testsupport::FakeSecretStore>();
    const os::ScopedService<os::SecretStore, &os::Services::setSecrets> installed{secrets};
    gDatabase.Execute(QStringLiteral("INSERT INTO Tasks (ID, Type, EmailPassword) VALUES (7, 5, 'hunter2')"));
    const auto stored = [] {
        dao::Recordset row = gDatabase.OpenRecordset(QStringLiteral("SELECT EmailPassword FROM Tasks WHERE ID = 7"),
                                                     dao::dbOpenSnapshot);
        return row.Value("EmailPassword").toString();
    };
    dbaccess::ConnectForAccess(true);
    EXPECT_EQ(stored(), QStringLiteral("hunter2")) << "read-only access writes nothing";
    dbaccess::ConnectForAccess(false);
    testsupport::settleSecrets();  // the move waits for the secret store, then writes the rows
    EXPECT_TRUE(storage::isSecretReference(stored()));
    EXPECT_EQ(secrets->secretNamedBy(stored()), QStringLiteral("hunter2"));
    EXPECT_EQ(secrets->secrets.size(), 1);
}

TEST_F(AccessLoginTest, ConnectingForAccessNeedsAConnectedDatabase) {
    storage::closeConnection();
    try {
        dbaccess::ConnectForAccess(true);
        FAIL() << "no error";
    } catch (const vb::VbError& error) {
        EXPECT_EQ(error.number(), 3420);
    }
}

// The minute's tick connects the file again (another file renamed over it, a file that came
// back) while the program is in read-only access; the file's start-up mode has a password, so
// the login waits for the user's next key or click. Nothing writes the file meanwhile.
TEST_F(AccessLoginTest, AConnectionOfTheTickInReadOnlyAccessWritesNothingWhileTheLoginWaits) {
    const auto secrets = std::make_shared<testsupport::FakeSecretStore>();
    const os::ScopedService<os::SecretStore, &os::Services::setSecrets> installed{secrets};
    gDatabase.Execute(QStringLiteral("INSERT INTO Tasks (ID, Type, EmailPassword) VALUES (7, 5, 'hunter2')"));
    setRow(accesstest::verifierOf(QStringLiteral("Secret")), accesstest::verifierOf(QStringLiteral("Secret")), false);
    gAccessReadOnly = true;
    dbaccess::ConnectForAccess(true);
    storage::closeConnection();  // the file was let go

    ASSERT_TRUE(mLogin::LoginCnn(true));  // as the database session connects it from a tick
    ASSERT_TRUE(mMain::LoginNeedsPassword());  // Form1::loginFromTick: the login waits
    testsupport::settleSecrets();

    dao::Recordset row = gDatabase.OpenRecordset(QStringLiteral("SELECT EmailPassword FROM Tasks WHERE ID = 7"),
                                                 dao::dbOpenSnapshot);
    EXPECT_EQ(row.Value("EmailPassword").toString(), QStringLiteral("hunter2"))
        << "read-only access: the rows were rewritten before anyone logged in";
    row.Close();
    EXPECT_TRUE(gAccessReadOnly);
}
