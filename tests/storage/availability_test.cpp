// The one availability state of the task database: which errors are a wait and which are
// faults, and when the user is told.

#include "tests/storage/StorageFixture.h"

#include "runtime/dao/DaoErrors.h"
#include "runtime/os/UserInput.h"
#include "storage/DatabaseAvailability.h"
#include "texts/InterfaceTexts.h"
#include "tests/support/SecondFileSystem.h"

#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <optional>
#include <sqlite3.h>

namespace {

using storage::Availability;
using storage::DatabaseAvailability;
using storagetest::StorageTest;

/// Records the notices, as the main window would show them.
class RecordingNotices final : public QObject {
public:
    RecordingNotices() {
        storage::DatabaseAvailability& availability = storage::availability();
        connect(&availability, &DatabaseAvailability::noticeChanged, this, [this](const storage::AvailabilityNotice& notice) {
            shown << notice.status;
            texts << notice.text;
            desktopMessages += notice.desktopMessage && !notice.status.isEmpty() ? 1 : 0;
        });
        connect(&availability, &DatabaseAvailability::commandRefused, this, [this](const QString& text) { refused << text; });
        connect(&availability, &DatabaseAvailability::writableChanged, this, [this] { ++writableChanges; });
    }
    QStringList shown;  // the status words, "" when taken back
    QStringList texts;  // the whole texts
    QStringList refused;
    int writableChanges = 0;
    int desktopMessages = 0;  // the notices to be told beside the window as well
    void clear() {
        shown.clear();
        texts.clear();
        refused.clear();
        writableChanges = desktopMessages = 0;
    }
};

vb::VbDate at(int h, int m, int s = 0) { return vb::DateTimeSerial(2025, 1, 15, h, m, s); }

/// Another program holding the file's lock for its lifetime (a backup tool, the sqlite3 shell).
class LockHolder {
public:
    LockHolder(const QString& path, const char* begin) {
        sqlite3_open(path.toUtf8().constData(), &db_);
        sqlite3_exec(db_, begin, nullptr, nullptr, nullptr);
        sqlite3_exec(db_, "UPDATE Options SET FirstDayOfWeek = FirstDayOfWeek", nullptr, nullptr, nullptr);
    }
    ~LockHolder() {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

private:
    sqlite3* db_ = nullptr;
};

class AvailabilityTest : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        storage::availability().reset();
        notices_ = std::make_unique<RecordingNotices>();
    }
    void TearDown() override {
        storage::availability().reset();
        notices_.reset();
        StorageTest::TearDown();
    }

    RecordingNotices& notices() { return *notices_; }

private:
    std::unique_ptr<RecordingNotices> notices_;
};

TEST_F(AvailabilityTest, OnlyAnUnavailableFileIsAWaitEverythingElseIsAFault) {
    struct Case {
        qint32 number;
        bool connectionWritable;
        std::optional<Availability> state;
    };
    const Case cases[] = {
        {dao::err::kLocked, true, Availability::Busy},
        {dao::err::kOpenedExclusively, true, Availability::Busy},
        {dao::err::kReadOnly, true, Availability::NotWritable},
        // A connection opened read-only on purpose (read-only access) refuses writes: a fault.
        {dao::err::kReadOnly, false, std::nullopt},
        {dao::err::kCannotOpenFile, true, Availability::NotWritable},
        {dao::err::kCouldNotFindFile, true, Availability::NotWritable},
        {dao::err::kNotEnoughSpace, true, Availability::NotWritable},
        {dao::err::kDiskFull, true, Availability::NotWritable},
        {dao::err::kNoSpaceForTemporary, true, Availability::NotWritable},
        {dao::err::kUnrecognizedFormat, true, Availability::Damaged},
        {dao::err::kDiskOrNetworkError, true, Availability::Damaged},
        {dao::err::kTableNotFound, true, std::nullopt},
        {dao::err::kReserved, true, std::nullopt},
        {dao::err::kDuplicateValue, true, std::nullopt},
        {vb::err::kOverflow, true, std::nullopt},
        // A refused copy or rename of another file says nothing of the database's state.
        {vb::err::kPermissionDenied, true, std::nullopt},
        {vb::err::kPathFileAccessError, true, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(storage::unavailabilityOf(c.number, c.connectionWritable), c.state) << c.number;
}

TEST_F(AvailabilityTest, ABusyFileIsToldOnceWorkHasWaitedAMinuteAndTakenBackWhenFree) {
    DatabaseAvailability& state = storage::availability();
    state.note(Availability::Busy, at(9, 30));
    state.workWaitsAt(at(9, 30, 30));
    EXPECT_TRUE(notices().shown.isEmpty()) << "a short wait is not told";
    EXPECT_FALSE(state.mayTryAt(at(9, 30, 4))) << "a busy file rests a few seconds between tries";
    EXPECT_TRUE(state.mayTryAt(at(9, 30, 5)));
    state.note(Availability::Busy, at(9, 30, 40));
    state.workWaitsAt(at(9, 31));
    EXPECT_EQ(notices().shown, QStringList{lggStatusDatabaseBusy}) << "told once work has waited a minute";
    state.workWaitsAt(at(9, 35));
    EXPECT_EQ(notices().shown, QStringList{lggStatusDatabaseBusy});
    state.noteAvailable();
    EXPECT_EQ(notices().shown, (QStringList{lggStatusDatabaseBusy, QString()}));
    state.noteAvailable();
    EXPECT_EQ(notices().shown.size(), 2) << "nothing more to take back";
}

TEST_F(AvailabilityTest, AClockSetBackDuringABusyWaitStartsTheCountAgain) {
    DatabaseAvailability& state = storage::availability();
    state.note(Availability::Busy, at(10, 0));
    state.note(Availability::Busy, at(9, 0));
    state.workWaitsAt(at(9, 0, 59));
    EXPECT_TRUE(notices().shown.isEmpty());
    state.workWaitsAt(at(9, 1));
    EXPECT_EQ(notices().shown, QStringList{lggStatusDatabaseBusy});
}

TEST_F(AvailabilityTest, AFileThatCannotBeWrittenOrReadIsToldAtOnceAndOnce) {
    DatabaseAvailability& state = storage::availability();
    state.note(Availability::NotWritable, at(9, 0));
    state.note(Availability::NotWritable, at(9, 1));
    EXPECT_EQ(notices().shown, QStringList{lggStatusDatabaseNotWritable});
    EXPECT_EQ(notices().writableChanges, 1);
    state.note(Availability::Damaged, at(9, 2));
    EXPECT_EQ(notices().shown, (QStringList{lggStatusDatabaseNotWritable, lggStatusDatabaseDamaged}));
    EXPECT_EQ(notices().writableChanges, 2);
}

// The path that no longer holds the database: what is there now decides the words.
TEST_F(AvailabilityTest, AMissingDatabaseIsToldAsGoneAndAnotherFileThereAsNoTaskDatabase) {
    const struct {
        const char* what;
        bool fileThere;
        const QString* text;
    } cases[] = {
        {"deleted", false, &lggDatabaseNotThere},
        {"another kind of file in its place", true, &lggDatabaseNotTaskFile},
    };
    gDatabasePath = path(QStringLiteral("tasks.qlby"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        storage::availability().reset();
        notices().texts.clear();
        QFile::remove(gDatabasePath);
        if (c.fileThere) {
            QFile file(gDatabasePath);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("plain text");
        }
        storage::availability().note(Availability::Missing, at(9, 0));
        EXPECT_EQ(notices().texts, QStringList{c.text->arg(gDatabasePath)});
    }
}

TEST_F(AvailabilityTest, AUsersCommandThatMeetsTheStateIsToldToTryAgain) {
    gDatabasePath = QStringLiteral("/data/tasks.qlby");
    storage::DatabaseTrouble trouble;
    ErrTrap::CurrentError busy;
    busy.number = dao::err::kLocked;
    EXPECT_TRUE(trouble.takes(busy));
    EXPECT_TRUE(notices().refused.isEmpty()) << "in the background only the notices tell";
    const QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    {
        const os::EventDelivery delivery(nullptr, &key);
        EXPECT_TRUE(trouble.takes(busy));
    }
    EXPECT_EQ(notices().refused, QStringList{lggDatabaseBusyNow.arg(gDatabasePath)});
    ErrTrap::CurrentError fault;
    fault.number = dao::err::kTableNotFound;
    EXPECT_FALSE(trouble.takes(fault)) << "a fault is reported as one";
}

// A file found read-only by the user's own command is told once, by the refusal: the notice of
// the state keeps the window's status but is no second message. Found by background work, the
// notice is the message.
TEST_F(AvailabilityTest, AStateFirstMetByAUsersCommandIsToldByItsRefusalAlone) {
    gDatabasePath = QStringLiteral("/data/tasks.qlby");
    storage::DatabaseTrouble trouble;
    ErrTrap::CurrentError readOnly;
    readOnly.number = dao::err::kCannotOpenFile;
    const QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    const struct {
        const char* how;
        bool usersCommand;
        int refusals;
        int desktopMessages;
    } cases[] = {{"the user's command", true, 1, 0}, {"background work", false, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        storage::availability().reset();
        notices().clear();
        {
            std::optional<os::EventDelivery> delivery;
            if (c.usersCommand) delivery.emplace(nullptr, &key);
            EXPECT_TRUE(trouble.takes(readOnly));
        }
        EXPECT_EQ(notices().shown, QStringList{lggStatusDatabaseNotWritable}) << "the window shows the state";
        EXPECT_EQ(notices().refused.size(), c.refusals);
        EXPECT_EQ(notices().desktopMessages, c.desktopMessages);
    }
}

// A read the user waits for runs on one state of the file (no other program commits a change
// meanwhile), or another program that holds the file refuses it before any of it runs, after a
// moment's wait whatever the connection's own: the refusal is told in the window at once (no
// desktop message, no refusal to try again), and once work has waited a minute the wait is told
// as reminders that wait. A fault of the read goes on.
TEST_F(AvailabilityTest, AReadTheUserWaitsForRunsOnOneStateOfTheFileOrWaitsForTheFileHeld) {
    connectNew();
    DatabaseAvailability& state = storage::availability();
    constexpr qint32 kAnHour = 60 * 60 * 1000;
    const struct {
        const char* holder;
        bool runs;
    } cases[] = {{nullptr, true}, {"BEGIN IMMEDIATE", true}, {"BEGIN EXCLUSIVE", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.holder != nullptr ? c.holder : "nobody holds the file");
        state.reset();
        notices().clear();
        gDatabase.SetBusyWait(kAnHour);
        std::optional<LockHolder> holder;
        if (c.holder != nullptr) holder.emplace(gDatabasePath, c.holder);
        bool ran = false;
        EXPECT_EQ(storage::readUnlessHeld([&] {
                      ran = true;
                      sqlite3* other = nullptr;
                      sqlite3_open(gDatabasePath.toUtf8().constData(), &other);
                      EXPECT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_BUSY)
                          << "no other program takes the file from the read";
                      sqlite3_close(other);
                  }),
                  c.runs);
        EXPECT_EQ(ran, c.runs);
        EXPECT_TRUE(notices().refused.isEmpty());
        EXPECT_EQ(notices().desktopMessages, 0);
        if (c.runs) {
            EXPECT_TRUE(notices().shown.isEmpty());
            EXPECT_EQ(gDatabase.BusyWait(), kAnHour) << "the connection's wait is its own again";
            continue;
        }
        EXPECT_EQ(state.state(), Availability::Busy);
        EXPECT_EQ(notices().shown, QStringList{lggStatusDatabaseBusy});
        EXPECT_EQ(notices().texts, QStringList{lggDatabaseBusyRead.arg(gDatabasePath)});
        EXPECT_EQ(gDatabase.BusyWait(), DatabaseAvailability::kBusyWaitWhileBusyMs) << "the busy state's wait";
        state.workWaitsAt(vb::DateAdd(vb::Interval::Second, 30, vb::Now()));
        EXPECT_EQ(notices().shown.size(), 1);
        state.workWaitsAt(vb::DateAdd(vb::Interval::Second, 61, vb::Now()));
        EXPECT_EQ(notices().texts.value(1), lggDatabaseBusy.arg(gDatabasePath));
        EXPECT_EQ(notices().desktopMessages, 1);
    }
    EXPECT_THROW(storage::readUnlessHeld([] { vb::Raise(dao::err::kTableNotFound, QStringLiteral("Nope")); }),
                 vb::VbError);
}

TEST_F(AvailabilityTest, AFileHeldByAnotherProgramAtItsOpeningIsWaitedForNeverOpenedReadOnly) {
    connectNew();
    const QString file = gDatabasePath;
    storage::closeConnection();
    // Held for reading and writing (a copy being compacted): the program waits for it.
    {
        LockHolder holder(file, "BEGIN EXCLUSIVE");
        gDatabasePath = file;
        EXPECT_FALSE(mLogin::LoginCnn(true));
        EXPECT_EQ(storage::availability().state(), Availability::Busy);
        EXPECT_FALSE(gDatabaseOpen) << "nothing stays open, read-only least of all";
        EXPECT_FALSE(gDatabaseReadOnly);
        EXPECT_TRUE(messages.messages.empty()) << "nothing is shown: the program waits";
    }
    EXPECT_TRUE(mLogin::LoginCnn(true)) << "connected once the file is free";
    EXPECT_TRUE(storage::availability().isAvailable());
    EXPECT_FALSE(gDatabaseReadOnly);
    storage::closeConnection();
    // Held for writing only at that instant: connected writable, or waited for; never read-only.
    {
        LockHolder holder(file, "BEGIN IMMEDIATE");
        const bool connected = mLogin::LoginCnn(true);
        EXPECT_FALSE(gDatabaseReadOnly);
        if (connected) EXPECT_TRUE(gDatabase.Updatable());
        else EXPECT_EQ(storage::availability().state(), Availability::Busy);
    }
}

}  // namespace
