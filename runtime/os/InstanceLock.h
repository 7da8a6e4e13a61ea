#pragma once
// The lock that lets one copy of a program run: an exclusive flock on a lock file in a private
// folder. The kernel holds it while the file is open and drops it when the process ends, however
// it ends, so a lock is free exactly when no process holds its flock, whatever the file says;
// the file itself is never removed, so no start can take away a lock another start has just made.
//
// Whatever lies at the lock path and is not a regular file of the user's own (a FIFO, a folder,
// a link, a device, a file of another user) is never opened: it is moved aside, beside it, and
// a warning names where it went. A lock file of the user's own that cannot be opened (its mode
// was changed) is never moved aside, as a running copy may still hold it: it gets back the
// mode the program gives it. Starting copies take turns for the instant of that look, so that
// none moves aside the lock another has just made.

#include <QString>
#include <memory>

namespace os {

class FileDescriptor;

class InstanceLock {
public:
    enum class Outcome {
        Taken,          ///< this object holds the lock until it goes
        HeldElsewhere,  ///< a running process holds it
        Failed,         ///< the lock file cannot be made or opened, or the folder's turn cannot be had
    };

    InstanceLock();
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    /// Takes the lock at `path` without waiting for it.
    Outcome take(const QString& path);

private:
    std::unique_ptr<FileDescriptor> held_;
};

/// Moves what lies at `path` to a name beside it (`<path>.moved-<time>`) and says so on the
/// error output; false when it could not be moved.
bool moveAside(const QString& path);

}  // namespace os
