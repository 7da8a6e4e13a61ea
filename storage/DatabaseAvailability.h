#pragma once
// Whether the task database can be used now: one state for the whole program, and the one
// rule for every read and write of it. Other programs share the file (a second copy, a backup
// or sync tool, the sqlite3 shell), and file systems go read-only, fill up or go away for a
// while. None of that is a program error, and none of it loses a reminder:
//
//   Busy         another program holds the file's lock. Work that meets it waits and is tried
//                again at later ticks (every few seconds); a start connects once it is free.
//   NotWritable  the file, its folder or its file system cannot be written, or the disk is
//                full. The program goes on reading the file: reminders still come at their
//                minutes, and what is carried out is kept as owed facts (storage/OwedFacts.h),
//                recorded in the file as soon as it can be written. The user's writes are
//                refused meanwhile, as for a file opened read-only.
//   Damaged      the file no longer reads as a database (damaged in place, or its disk fails).
//                Nothing is recorded until it reads again (looked at each minute) or another
//                file is taken into use.
//   Missing      the path no longer holds the task database (the file watch looks each
//                minute, storage/DatabaseFileWatch.h).
//
// How work meets the rule: a piece of background work that must be done later runs through
// attempt(), which answers false when the database was unavailable and notes the state, so the
// caller keeps the work for a later tick. Any other read or write lets the error reach its
// top-level handler, where the error framework hands it here (ErrTrap::PassingTrouble,
// installed by the program) instead of reporting a program error; a user's command is then told
// plainly to try again. The user learns of the state through its signals once it matters, and
// again when it is over.

#include "core/ErrTrap.h"
#include "runtime/vb/VbDate.h"
#include "runtime/vb/VbError.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace storage {

enum class Availability { Available, Busy, NotWritable, Damaged, Missing };

/// The unavailability that an error of the database layer says, or nothing when the error says
/// nothing of it (a fault of the program, or of the data). A write refused because the program
/// opened the file read-only on purpose (the read-only access mode) is such a fault, not a file
/// that cannot be written.
std::optional<Availability> unavailabilityOf(qint32 errorNumber, bool connectionWritable);

/// What the user is told of the database's state (the database session passes it on to the
/// main window, which shows it).
struct AvailabilityNotice {
    Availability state = Availability::Available;
    /// A few words for the status bar; empty when the notice is taken back.
    QString status;
    /// The whole text: the status bar's tooltip and the desktop message (shown once).
    QString text;
    /// False when a user's command met the state first: its refusal says why at once, so the
    /// notice shows in the window alone and sends no desktop message besides.
    bool desktopMessage = true;
};

class DatabaseAvailability final : public QObject {
    Q_OBJECT

public:
    /// How long the database may stay busy while work waits before the user is told.
    static constexpr qint64 kTellBusyAfterSeconds = 60;
    /// How long work rests after finding the database busy: each try waits for the lock a
    /// moment (the connection's busy wait), and the window stays responsive in between.
    static constexpr qint64 kRetryAfterSeconds = 5;
    /// How long a statement waits for the lock: a moment while the database is known to be
    /// busy, so that a try never holds the window for long; the usual wait otherwise.
    static constexpr qint32 kBusyWaitWhileBusyMs = 250;
    static constexpr qint32 kBusyWaitMs = 2000;

    Availability state() const { return state_; }
    bool isAvailable() const { return state_ == Availability::Available; }

    /// Runs `work`; false when the database was unavailable: the state is noted, and nothing of
    /// the work stays (its transaction rolled back). Any other error goes on.
    template <class F>
    bool attempt(F&& work) {
        try {
            work();
        } catch (const vb::VbError& error) {
            if (!noteError(error)) throw;
            return false;
        }
        return true;
    }

    /// Notes what `error` says of the database; false when it says nothing of its availability.
    bool noteError(const vb::VbError& error) { return noteError(error.number()); }
    bool noteError(qint32 errorNumber);
    /// Notes the state `state` met at `now` (`reason` completes the text of NotWritable).
    void note(Availability state, vb::VbDate now, const QString& reason = {});
    /// The database was used successfully: the state is over.
    void noteAvailable();

    /// Whether waiting work may be tried at `now`: a file that is busy, missing or damaged rests
    /// a few seconds between tries.
    bool mayTryAt(vb::VbDate now) const;
    /// Work of a due minute waits at `now`: the moment a long busy wait is told.
    void workWaitsAt(vb::VbDate now);
    /// The state matters at once (nothing can be done until it ends, as when the start waits
    /// for the file): it is told now, unless it was told already.
    void tellNow();
    /// A user's command met the unavailable database: it is told at once, in plain words.
    void refuseCommand();
    /// A user's command met the error `errorNumber`: the state it says is noted and the command
    /// refused, and the user learns of it once, by the refusal. False when the error says
    /// nothing of the database's availability (nothing noted, nothing refused).
    bool refuseCommandThatMet(qint32 errorNumber);

    /// A read the user waits for (the rows of a list, a search) met the file that another
    /// program holds: the state is noted and told in the window at once, without a desktop
    /// message (the user looks at the window, and nothing is lost: the read is done again once
    /// the file is free). Work that goes on waiting for a minute is told as ever.
    void readRefused(vb::VbDate now);
    /// Whether a read that waited may be tried again: the file is neither held, nor damaged,
    /// nor gone.
    bool mayRead() const { return state_ == Availability::Available || state_ == Availability::NotWritable; }

    /// The start or another connection begins: nothing of an earlier file's state stays.
    void reset();

signals:
    /// The notice of the state, or its end (an empty status).
    void noticeChanged(const storage::AvailabilityNotice& notice);
    /// A user's command met the unavailable database: `text` says so and what to do, at once.
    void commandRefused(const QString& text);
    /// Whether the database can be written changed (the commands that write follow it).
    void writableChanged();

private:
    void tell();
    void setBusyWait(qint32 milliseconds) const;
    QString fullText() const;
    QString statusText() const;

    Availability state_ = Availability::Available;
    vb::VbDate since_;
    vb::VbDate lastTry_;
    QString reason_;
    bool told_ = false;
    /// A user's command is being refused: what it tells of the state needs no desktop message.
    bool refusing_ = false;
    /// The busy file was told because a read the user waited for met it, not yet because work
    /// waited a minute.
    bool toldForARead_ = false;
};

/// The program's one availability state of the task database.
DatabaseAvailability& availability();

/// Whether the task database can be written now: the one answer for the commands that write and
/// for the work that writes behind them. False for a connection that opened read-only and for a
/// file that turned unwritable since (the availability state says so before anything else).
bool databaseWritableNow();

/// Runs `step`, the first use of a file just opened (the login, the preferences' writes); true
/// when another program took the file since its opening (a backup or sync tool that starts with
/// the session): the connection is closed and the state is Busy, so that the file is waited for
/// like one that was busy from the start. Other errors go on.
bool takenSinceOpened(const std::function<void()>& step);

/// Runs `read`, a read of the task database that the user waits for, on one state of the file
/// (dao::ReadSnapshot), waiting a moment at most for another program's lock
/// (DatabaseAvailability::kBusyWaitWhileBusyMs) instead of the usual wait: the window is never
/// held for long. False when the file stayed held: nothing of `read` ran and the wait is told
/// (DatabaseAvailability::readRefused); the caller reads again once the file may be read
/// (mayRead). Other errors go on.
bool readUnlessHeld(const std::function<void()>& read);

/// Reads the connected database's schema once: raises the error of a file that is still busy
/// or unreadable (a short look at whether the state is over).
void LookAtDatabase();

/// A write to the connected database that changes nothing: raises the error of a file that
/// still cannot be written.
void ProbeWrite();

/// The error framework's taker of the task database's troubles (the program installs it): an
/// error that says the database is unavailable notes the state instead of being reported, and
/// a user's command that met it is told at once to try again.
class DatabaseTrouble final : public ErrTrap::PassingTrouble {
public:
    bool takes(const ErrTrap::CurrentError& error) override;
};

}  // namespace storage
