#include "storage/DatabaseAvailability.h"

#include "runtime/dao/BusyWait.h"
#include "runtime/dao/DaoErrors.h"
#include "runtime/dao/ReadSnapshot.h"
#include "runtime/dao/Recordset.h"
#include "runtime/os/UserInput.h"
#include "runtime/vb/Clock.h"
#include "storage/BackgroundUpgrade.h"
#include "storage/StorageFiles.h"
#include "storage/ErrorClass.h"
#include "storage/StorageState.h"
#include "storage/WriteAccess.h"
#include "texts/InterfaceTexts.h"

#include <QScopeGuard>

namespace storage {

namespace {

/// The file is busy because it is being brought up to date, or waits for its turn to be.
bool upgrading() {
    return backgroundUpgrade().runsFor(gDatabasePath) || backgroundUpgrade().waitsFor(gDatabasePath);
}

}  // namespace

std::optional<Availability> unavailabilityOf(qint32 errorNumber, bool connectionWritable) {
    switch (classifyError(errorNumber)) {
    case ErrorClass::Busy:
        return Availability::Busy;
    case ErrorClass::NotWritable:
        // A connection opened read-only on purpose refuses every write: that is no file that
        // cannot be written, but a write that should not have been tried.
        if (errorNumber == dao::err::kReadOnly && !connectionWritable) return std::nullopt;
        return Availability::NotWritable;
    case ErrorClass::DiskSpace:
        return Availability::NotWritable;
    case ErrorClass::UnrecognisedFormat:
    case ErrorClass::Damaged:
        return Availability::Damaged;
    case ErrorClass::FileAccessDenied:  // another file's operation: nothing of the database
    case ErrorClass::Other:
        break;
    }
    return std::nullopt;
}

bool DatabaseAvailability::noteError(qint32 errorNumber) {
    const bool writable = gDatabaseOpen && !gDatabase.isNothing() && gDatabase.isOpen() && gDatabase.Updatable();
    const std::optional<Availability> state = unavailabilityOf(errorNumber, writable);
    if (!state) return false;
    note(*state, vb::Now());
    return true;
}

void DatabaseAvailability::note(Availability state, vb::VbDate now, const QString& reason) {
    if (state == Availability::Available) {
        noteAvailable();
        return;
    }
    lastTry_ = now;
    // A clock set back during the wait starts the count again.
    if (state != state_ || now < since_) {
        const bool writableBefore = state_ != Availability::NotWritable;
        state_ = state;
        since_ = now;
        reason_ = reason.isEmpty() && state == Availability::NotWritable ? NotWritableReasonText(gDatabasePath) : reason;
        told_ = toldForARead_ = false;
        setBusyWait(state_ == Availability::Busy ? kBusyWaitWhileBusyMs : kBusyWaitMs);
        if (writableBefore != (state_ != Availability::NotWritable)) emit writableChanged();
    } else if (!reason.isEmpty()) {
        reason_ = reason;
    }
    // Busy is told only once work has waited for a while (workWaitsAt); the others at once.
    if (state_ != Availability::Busy && !told_) tell();
}

void DatabaseAvailability::noteAvailable() {
    if (state_ == Availability::Available) return;
    const bool wasNotWritable = state_ == Availability::NotWritable;
    const bool wasTold = told_;
    state_ = Availability::Available;
    reason_.clear();
    told_ = toldForARead_ = false;
    setBusyWait(kBusyWaitMs);
    if (wasTold) emit noticeChanged({});
    if (wasNotWritable) emit writableChanged();
}

bool DatabaseAvailability::mayTryAt(vb::VbDate now) const {
    // Only a file that cannot be written is worked around at once; the others are waited for.
    if (state_ == Availability::Available || state_ == Availability::NotWritable) return true;
    return now < lastTry_ || now.serialSeconds() - lastTry_.serialSeconds() >= kRetryAfterSeconds;
}

void DatabaseAvailability::workWaitsAt(vb::VbDate now) {
    // A wait told for a read is told again once work has waited a minute: reminders wait now.
    if (state_ != Availability::Busy || (told_ && !toldForARead_)) return;
    if (now.serialSeconds() - since_.serialSeconds() < kTellBusyAfterSeconds) return;
    toldForARead_ = false;
    tell();
}

void DatabaseAvailability::tellNow() {
    if (state_ != Availability::Available && !told_) tell();
}

void DatabaseAvailability::refuseCommand() {
    if (state_ == Availability::Available) return;
    QString text;
    switch (state_) {
    case Availability::Busy: text = lggDatabaseBusyNow.arg(gDatabasePath); break;
    case Availability::NotWritable: text = lggDatabaseNotWritableNow.arg(gDatabasePath, reason_); break;
    default: text = fullText(); break;
    }
    emit commandRefused(text);
}

bool DatabaseAvailability::refuseCommandThatMet(qint32 errorNumber) {
    {
        refusing_ = true;
        const auto refused = qScopeGuard([this] { refusing_ = false; });
        if (!noteError(errorNumber)) return false;
    }
    refuseCommand();
    return true;
}

void DatabaseAvailability::readRefused(vb::VbDate now) {
    note(Availability::Busy, now);
    if (told_) return;
    refusing_ = toldForARead_ = true;
    const auto refused = qScopeGuard([this] { refusing_ = false; });
    tell();
}

void DatabaseAvailability::reset() {
    noteAvailable();
    since_ = lastTry_ = {};
}

void DatabaseAvailability::tell() {
    told_ = true;
    AvailabilityNotice notice;
    notice.state = state_;
    notice.status = statusText();
    notice.text = fullText();
    notice.desktopMessage = !refusing_;
    emit noticeChanged(notice);
}

void DatabaseAvailability::setBusyWait(qint32 milliseconds) const {
    if (gDatabaseOpen && !gDatabase.isNothing() && gDatabase.isOpen()) gDatabase.SetBusyWait(milliseconds);
}

QString DatabaseAvailability::fullText() const {
    switch (state_) {
    case Availability::Busy:
        if (upgrading()) return lggDatabaseUpgrading.arg(gDatabasePath);
        if (!gDatabaseOpen) return lggDatabaseBusyAtStart.arg(gDatabasePath);
        return (toldForARead_ ? lggDatabaseBusyRead : lggDatabaseBusy).arg(gDatabasePath);
    case Availability::NotWritable: return lggDatabaseNotWritable.arg(gDatabasePath, reason_);
    case Availability::Damaged: return lggDatabaseDamaged.arg(gDatabasePath);
    case Availability::Missing:
        // A file deleted or moved away is no file of another kind.
        return (storage::files::fileOrFolderExists(gDatabasePath) ? lggDatabaseNotTaskFile : lggDatabaseNotThere)
            .arg(gDatabasePath);
    case Availability::Available: break;
    }
    return {};
}

QString DatabaseAvailability::statusText() const {
    switch (state_) {
    case Availability::Busy:
        return upgrading() ? lggStatusDatabaseUpgrading : lggStatusDatabaseBusy;
    case Availability::NotWritable: return lggStatusDatabaseNotWritable;
    case Availability::Damaged: return lggStatusDatabaseDamaged;
    case Availability::Missing: return lggStatusDatabaseMissing;
    case Availability::Available: break;
    }
    return {};
}

bool databaseWritableNow() {
    return !gDatabaseReadOnly && availability().state() != Availability::NotWritable;
}

bool takenSinceOpened(const std::function<void()>& step) {
    try {
        step();
    } catch (const vb::VbError& error) {
        if (unavailabilityOf(error.number(), true) != Availability::Busy) throw;
        availability().note(Availability::Busy, vb::Now());
    }
    // A step that reports its own errors (the login) has noted the state itself.
    if (availability().state() != Availability::Busy) return false;
    closeConnection();
    return true;
}

bool readUnlessHeld(const std::function<void()>& read) {
    bool held = false;
    {
        const dao::BusyWaitFor moment(gDatabase, DatabaseAvailability::kBusyWaitWhileBusyMs);
        std::optional<dao::ReadSnapshot> snapshot;
        try {
            snapshot.emplace(gDatabase);
        } catch (const vb::VbError& error) {
            if (classifyError(error.number()) != ErrorClass::Busy) throw;
            held = true;
        }
        if (snapshot) read();
    }
    // Told once the connection's wait is its own again: the state sets the wait it asks for.
    if (held) availability().readRefused(vb::Now());
    return !held;
}

void LookAtDatabase() {
    dao::Recordset look = gDatabase.OpenRecordset(QStringLiteral("SELECT count(*) FROM sqlite_master"), dao::dbOpenSnapshot);
    look.Close();
}

void ProbeWrite() {
    gDatabase.Execute(QStringLiteral("UPDATE Options SET FirstDayOfWeek = FirstDayOfWeek"));
}

bool DatabaseTrouble::takes(const ErrTrap::CurrentError& error) {
    if (os::handlingUserInput()) return availability().refuseCommandThatMet(error.number);
    return availability().noteError(error.number);
}

DatabaseAvailability& availability() {
    static DatabaseAvailability state;
    return state;
}

}  // namespace storage
