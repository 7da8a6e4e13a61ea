#include "storage/BackgroundUpgrade.h"

#include "runtime/dao/DBEngine.h"
#include "runtime/registry/Registry.h"
#include "runtime/vb/Clock.h"
#include "storage/mAccessUpgrade.h"

#include <QMetaObject>

#include <utility>

namespace storage {

namespace {

class SilentProgress final : public UpgradeProgressView {
public:
    void showUpgradeProgress(const QString&, int, int) override {}
    void upgradeEnded() override {}
};

}  // namespace

UpgradeProgressView& upgradeProgressView() {
    if (UpgradeProgressView* installed = registry::find<UpgradeProgressView>()) return *installed;
    static SilentProgress silent;
    return silent;
}

BackgroundUpgrade::~BackgroundUpgrade() {
    if (running_) database_.Interrupt();
    join();
}

void BackgroundUpgrade::start(const QString& path) {
    join();
    // Opened here: the engine's options and the workspace are the program thread's to touch.
    workspace_ = dao::DBEngine::CreateWorkspace(QString(), QStringLiteral("admin"), QString());
    database_ = workspace_.OpenDatabase(path, false, false);
    path_ = path;
    running_ = true;
    done_ = 0;
    outcome_.reset();
    upgradeProgressView().showUpgradeProgress(path_, 0, mAccess::UpgradeStepCount());
    // From here on only the thread uses the connection; what it tells comes back as queued calls.
    thread_ = std::thread([this, workspace = workspace_, database = database_, now = vb::Now()] {
        Outcome outcome;
        try {
            outcome.creationTimeMissing = mAccess::RunUpgradeStepsOn(workspace, database, now, [this] {
                QMetaObject::invokeMethod(this, [this] { stepDone(); }, Qt::QueuedConnection);
            });
        } catch (const vb::VbError& error) {
            outcome.failure = error;
        }
        QMetaObject::invokeMethod(this, [this, outcome] { finish(outcome); }, Qt::QueuedConnection);
    });
}

bool BackgroundUpgrade::runsFor(const QString& path) const { return running_ && path == path_; }

std::optional<BackgroundUpgrade::Outcome> BackgroundUpgrade::takeOutcome(const QString& path) {
    if (running_ || path != path_ || !outcome_) return std::nullopt;
    return std::exchange(outcome_, std::nullopt);
}

void BackgroundUpgrade::stepDone() {
    if (running_) upgradeProgressView().showUpgradeProgress(path_, ++done_, mAccess::UpgradeStepCount());
}

void BackgroundUpgrade::finish(Outcome outcome) {
    join();
    database_.Close();
    workspace_.Close();
    database_ = {};
    workspace_ = {};
    running_ = false;
    outcome_ = std::move(outcome);
    upgradeProgressView().upgradeEnded();
}

void BackgroundUpgrade::join() {
    if (thread_.joinable()) thread_.join();
}

BackgroundUpgrade& backgroundUpgrade() {
    static BackgroundUpgrade upgrade;
    return upgrade;
}

}  // namespace storage
