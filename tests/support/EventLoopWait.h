#pragma once
// Waits of the tests that let the event loop run until something holds.
//
// A bound of such a wait only ends a wait that failed: it is what the wait takes at most on a
// quiet machine times kLoaded, as a loaded one (CI beside other builds, twice as many tests as
// cores) may take several times as long; the process tests allow theirs as much. A test tells
// two behaviours apart by what it sees, never by how soon it saw it.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <functional>

namespace testsupport {

inline constexpr int kLoaded = 5;

/// Lets the event loop run until `done` holds (at most `timeoutMs`); whether it holds.
inline bool turnUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

}  // namespace testsupport
