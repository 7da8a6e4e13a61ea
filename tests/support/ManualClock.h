#pragma once
// A clock that stands still until moved, installed in the registry for a test's scope.

#include "runtime/registry/Registry.h"
#include "runtime/vb/Clock.h"

namespace testsupport {

class ManualClock : public vb::Clock {
public:
    explicit ManualClock(vb::VbDate start) : now_(start) {}
    vb::VbDate now() const override { return now_; }
    qint64 monotonicMs() const override { return monotonicMs_; }
    void set(vb::VbDate t) { now_ = t; }
    void advanceSeconds(qint64 s) {
        now_ = vb::VbDate::fromSerialSeconds(now_.serialSeconds() + s);
        monotonicMs_ += s * 1000;
    }
    void advanceMs(qint64 ms) { monotonicMs_ += ms; }

private:
    vb::VbDate now_;
    qint64 monotonicMs_ = 0;
};

}  // namespace testsupport
