#pragma once
// The upgrade of a large file of an older layout (a history of a million rows takes many
// seconds) runs on a thread of its own, on a connection of its own, while the program waits for
// the file as for one that another program holds: the windows stay responsive and a window shows
// how far the upgrade got. It runs once, to its end: no time bound stops it, and the program's
// own tries to connect meanwhile only find it still running. Its outcome is taken by the next
// connection: a failure then counts as that connection's own.

#include "runtime/dao/Database.h"
#include "runtime/dao/Workspace.h"
#include "runtime/vb/VbError.h"

#include <QObject>
#include <QString>

#include <optional>
#include <thread>

namespace storage {

/// Shows how far a long upgrade got; the program installs a window (a silent view until then).
class UpgradeProgressView {
public:
    virtual ~UpgradeProgressView() = default;
    /// The upgrade of the file at `path` has done `done` of `steps` steps.
    virtual void showUpgradeProgress(const QString& path, int done, int steps) = 0;
    /// It is over, whatever its outcome.
    virtual void upgradeEnded() = 0;
};

/// The view in use.
UpgradeProgressView& upgradeProgressView();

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
    /// and waits for its thread.
    ~BackgroundUpgrade() override;
    BackgroundUpgrade(const BackgroundUpgrade&) = delete;
    BackgroundUpgrade& operator=(const BackgroundUpgrade&) = delete;

    /// Opens a connection of its own to `path` (here, on the calling thread) and runs the upgrade
    /// on it on a thread of its own. Raises the errors of that opening.
    void start(const QString& path);
    /// True while the upgrade of `path` runs.
    bool runsFor(const QString& path) const;
    /// The outcome of the upgrade of `path` once it ended, given once; nothing otherwise.
    std::optional<Outcome> takeOutcome(const QString& path);

private:
    void stepDone();
    void finish(Outcome outcome);
    void join();

    QString path_;
    bool running_ = false;
    int done_ = 0;
    std::optional<Outcome> outcome_;
    dao::Workspace workspace_;
    dao::Database database_;
    std::thread thread_;
};

/// The program's one background upgrade.
BackgroundUpgrade& backgroundUpgrade();

}  // namespace storage
