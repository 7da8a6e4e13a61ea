#pragma once
// "Now" of the program: local wall-clock time from an injectable clock, so tests control it.

#include "runtime/vb/VbDate.h"

#include <memory>

namespace vb {

class Clock {
public:
    virtual ~Clock() = default;
    /// The local date and time, in whole seconds.
    virtual VbDate now() const = 0;
    /// A steady count of milliseconds for waits and time-outs (never goes back).
    virtual qint64 monotonicMs() const = 0;
};

/// The clock in use (the system's local clock unless a test installed another).
const Clock& clock();
/// Installs a clock; nullptr restores the system clock. Returns the previous one.
std::shared_ptr<Clock> setClock(std::shared_ptr<Clock> clock);

/// The original's Now, Date and Time.
inline VbDate Now() { return clock().now(); }
inline VbDate Today() { return clock().now().datePart(); }

/// A clock that stands still until moved: for tests.
class ManualClock : public Clock {
public:
    explicit ManualClock(VbDate start) : now_(start) {}
    VbDate now() const override { return now_; }
    qint64 monotonicMs() const override { return monotonicMs_; }
    void set(VbDate t) { now_ = t; }
    void advanceSeconds(qint64 s) {
        now_ = VbDate::fromSerialSeconds(now_.serialSeconds() + s);
        monotonicMs_ += s * 1000;
    }
    void advanceMs(qint64 ms) { monotonicMs_ += ms; }

private:
    VbDate now_;
    qint64 monotonicMs_ = 0;
};

}  // namespace vb
