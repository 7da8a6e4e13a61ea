#pragma once
// "Now" of the program: local wall-clock time from the clock installed in the registry
// (runtime/registry/Registry.h), so tests control it: registry::Scoped<vb::Clock>.

#include "runtime/vb/VbDate.h"

namespace vb {

class Clock {
public:
    virtual ~Clock() = default;
    /// The local date and time, in whole seconds.
    virtual VbDate now() const = 0;
    /// The date and time in UTC, in whole seconds, for what copies of the program on other
    /// machines or in other time zones compare. A clock without a zone takes its own time.
    virtual VbDate utcNow() const { return now(); }
    /// A steady count of milliseconds for waits, time-outs and leases (never goes back). It goes
    /// on while the machine sleeps: a lease counted here ends on time for a copy of the program
    /// on another machine, whose own clock ran meanwhile.
    virtual qint64 monotonicMs() const = 0;
};

/// The clock in use (the system's local clock unless a test installed another).
const Clock& clock();

/// The language's Now and Date.
inline VbDate Now() { return clock().now(); }
inline VbDate Today() { return clock().now().datePart(); }

}  // namespace vb
