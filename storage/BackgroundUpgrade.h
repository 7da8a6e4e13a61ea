#pragma once
// The upgrade of a large file of an older layout (a history of a million rows takes many
// seconds) runs on a thread of its own, on a connection of its own, while the program waits for
// the file as for one that another program holds: the windows stay responsive and a window shows
// how far the upgrade got (the progress and the end are signals, which the database session
// passes on). It runs once, to its end: no time bound stops it, and the program's own tries to
// connect meanwhile only find it still running. Its outcome is taken by the next connection: a
// failure then counts as that connection's own.
//
// One upgrade runs at a time: a second file that needs one while another runs waits its turn
// (the program waits for it as for a busy file, and starts its upgrade at a later try). The
// window's thread never waits for the upgrade's thread: the thread is joined only once it has
// said that it ended, which is the last thing it does.

#include "runtime/dao/Database.h"
#include "runtime/dao/Workspace.h"
#include "runtime/vb/VbError.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <optional>
#include <thread>

namespace storage {

class BackgroundUpgrade final : public QObject {
    Q_OBJECT

public:
    /// How an upgrade that ended went.
    struct Outcome {
        std::optional<vb::VbError> failure;  ///< the error that rolled it back
        bool creationTimeMissing = false;    ///< mAccess::ReportUpgradeSkips
    };

    BackgroundUpgrade() = default;
    /// Stops an upgrade that still runs (rolled back; the next writable connection runs it again)
    /// and waits for its thread: the program is ending.
    ~BackgroundUpgrade() override;
    BackgroundUpgrade(const BackgroundUpgrade&) = delete;
    BackgroundUpgrade& operator=(const BackgroundUpgrade&) = delete;

    /// Opens a connection of its own to `path` (here, on the calling thread) and runs the upgrade
    /// on it on a thread of its own. False, and nothing started, while the upgrade of another
    /// file runs: `path` waits its turn (waitsFor). Raises the errors of the opening.
    bool start(const QString& path);
    /// True while the upgrade of `path` runs.
    bool runsFor(const QString& path) const;
    /// True while the upgrade of `path` waits for another file's upgrade to end.
    bool waitsFor(const QString& path) const;
    /// The outcome of the upgrade of `path` once it ended, given once; nothing otherwise.
    std::optional<Outcome> takeOutcome(const QString& path);

signals:
    /// The upgrade of the file at `path` has done `done` of `steps` steps.
    void progressed(const QString& path, int done, int steps);
    /// It is over, whatever its outcome (takeOutcome tells it).
    void ended(const QString& path);

private:
    void stepDone();
    void finish(Outcome outcome);

    QString path_;
    QString waiting_;
    bool running_ = false;
    int done_ = 0;
    QHash<QString, Outcome> outcomes_;
    dao::Workspace workspace_;
    dao::Database database_;
    std::thread thread_;
};

/// The program's one background upgrade.
BackgroundUpgrade& backgroundUpgrade();

}  // namespace storage
