#pragma once
// Holds the background upgrade's thread after each of its steps (storage/BackgroundUpgrade.h)
// until the gate opens, so that a test can look at what the program's thread does meanwhile.

#include "tests/storage/MaintenanceStepHook.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace storagetest {

/// The gate opens when it goes, or after a minute, so that a fault shows as a failed expectation
/// and never as a hung test.
class UpgradeGate {
public:
    UpgradeGate() {
        setStepHook([this](storage::MaintenanceStep step) {
            if (step != storage::MaintenanceStep::UpgradeStepDone) return;
            std::unique_lock lock(mutex_);
            ++held_;
            changed_.notify_all();
            changed_.wait_for(lock, std::chrono::minutes(1), [this] { return open_; });
        });
    }
    ~UpgradeGate() {
        open();
        setStepHook({});
    }
    /// Waits until the upgrade's thread is held in a step.
    bool waitUntilHeld() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::minutes(1), [this] { return held_ > 0; });
    }
    bool isClosed() {
        std::lock_guard lock(mutex_);
        return !open_;
    }
    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int held_ = 0;
    bool open_ = false;
};

}  // namespace storagetest
