#pragma once
// Work that grows with what was owed (recording owed facts, acknowledging their rows, carrying
// out many reminders that came due at once) runs in slices: each slice one transaction, bounded
// by time, with a turn of the event loop between two, so that the window answers, another
// program gets at the file, and a request to end is heard within a second whatever is left.
// A slice always takes its first item, so that the work moves on however slow the machine.

#include <QElapsedTimer>
#include <QtGlobal>

#include <chrono>
#include <limits>

namespace core {

class WorkSlice {
public:
    /// What a slice takes at most before its commit: the window waits about this long.
    static constexpr std::chrono::milliseconds kTime{50};

    explicit WorkSlice(qsizetype maxItems = std::numeric_limits<qsizetype>::max(),
                       std::chrono::milliseconds time = kTime)
        : maxItems_(std::max<qsizetype>(maxItems, 1)), time_(time) {
        timer_.start();
    }

    /// All the work in one slice, however long it takes: for a caller that measures or checks
    /// the work itself rather than the window's wait.
    static WorkSlice whole() { return WorkSlice(std::numeric_limits<qsizetype>::max(), std::chrono::hours(24)); }

    /// Whether the slice takes another item: its first always, then while neither its items nor
    /// its time are spent.
    bool takesMore() const { return items_ == 0 || (items_ < maxItems_ && !timer_.hasExpired(time_.count())); }
    /// One item taken.
    void took() { ++items_; }
    qsizetype items() const { return items_; }

private:
    qsizetype maxItems_;
    std::chrono::milliseconds time_;
    qsizetype items_ = 0;
    QElapsedTimer timer_;
};

}  // namespace core
