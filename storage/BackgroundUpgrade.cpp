#include "storage/BackgroundUpgrade.h"

#include "runtime/dao/DBEngine.h"
#include "runtime/vb/Clock.h"
#include "storage/MaintenanceSteps.h"
#include "storage/mAccessUpgrade.h"

#include <QMetaObject>

#include <utility>

namespace storage {

BackgroundUpgrade::~BackgroundUpgrade() {
    if (running_) database_.Interrupt();
    if (thread_.joinable()) thread_.join();
}

bool BackgroundUpgrade::start(const QString& path) {
    if (running_) {
        if (path != path_) waiting_ = path;
        return false;
    }
    // Opened here: the engine's options and the workspace are the program thread's to touch.
    workspace_ = dao::DBEngine::CreateWorkspace(QString(), QStringLiteral("admin"), QString());
    database_ = workspace_.OpenDatabase(path, false, false);
    path_ = path;
    if (waiting_ == path) waiting_.clear();
    running_ = true;
    done_ = 0;
    outcomes_.remove(path);
    emit progressed(path_, 0, mAccess::UpgradeStepCount());
    // From here on only the thread uses the connection; what it tells comes back as queued calls,
    // the last of them its end, after which the thread only returns.
    thread_ = std::thread([this, workspace = workspace_, database = database_, now = vb::Now()] {
        Outcome outcome;
        try {
            outcome.creationTimeMissing = mAccess::RunUpgradeStepsOn(workspace, database, now, [this] {
                reach(MaintenanceStep::UpgradeStepDone);
                QMetaObject::invokeMethod(this, [this] { stepDone(); }, Qt::QueuedConnection);
            });
        } catch (const vb::VbError& error) {
            outcome.failure = error;
        }
        QMetaObject::invokeMethod(this, [this, outcome] { finish(outcome); }, Qt::QueuedConnection);
    });
    return true;
}

bool BackgroundUpgrade::runsFor(const QString& path) const { return running_ && path == path_; }

bool BackgroundUpgrade::waitsFor(const QString& path) const { return running_ && path == waiting_; }

std::optional<BackgroundUpgrade::Outcome> BackgroundUpgrade::takeOutcome(const QString& path) {
    if (runsFor(path)) return std::nullopt;
    const auto ended = outcomes_.constFind(path);
    if (ended == outcomes_.constEnd()) return std::nullopt;
    Outcome outcome = *ended;
    outcomes_.erase(ended);
    return outcome;
}

void BackgroundUpgrade::stepDone() {
    if (running_) emit progressed(path_, ++done_, mAccess::UpgradeStepCount());
}

void BackgroundUpgrade::finish(Outcome outcome) {
    // The thread asked for this as its last step: joining it waits for nothing but its return.
    if (thread_.joinable()) thread_.join();
    database_.Close();
    workspace_.Close();
    database_ = {};
    workspace_ = {};
    running_ = false;
    waiting_.clear();
    outcomes_.insert(path_, std::move(outcome));
    emit ended(path_);
}

BackgroundUpgrade& backgroundUpgrade() {
    static BackgroundUpgrade upgrade;
    return upgrade;
}

}  // namespace storage
