#pragma once
// A folder on another file system than the test's temporary folders, for moves across file
// systems: a tmpfs of its own, mounted in a private mount namespace of the test process (this
// needs root, as CI and this machine have), else /dev/shm when that is another file system.
// Without either, path() is empty and how() says why.

#include <QString>

namespace testsupport {

class SecondFileSystem {
public:
    /// `sizeBytes` 0: room enough for any test database; a small size makes copies run out of
    /// space. `near` is a folder whose file system the new one must differ from.
    explicit SecondFileSystem(const QString& near, qint64 sizeBytes = 0);
    ~SecondFileSystem();
    SecondFileSystem(const SecondFileSystem&) = delete;
    SecondFileSystem& operator=(const SecondFileSystem&) = delete;

    /// An empty folder on the other file system, or the empty text.
    QString path() const { return path_; }
    /// "tmpfs" (mounted here), "/dev/shm", or why there is none.
    QString how() const { return how_; }
    /// True when this is a tmpfs mounted for the test (a size was honoured).
    bool ownMount() const { return mounted_; }

private:
    QString path_;
    QString how_;
    bool mounted_ = false;
};

/// True when the two paths lie on different file systems.
bool onDifferentFileSystems(const QString& first, const QString& second);

/// A folder made read-only for a while, as a file system remounted read-only or a share that
/// drops write access would make it: the folder is bind-mounted read-only over itself in a
/// private mount namespace of the test process (root only). Files opened before stay open;
/// what is opened or made through the path afterwards cannot be written. Without root,
/// active() is false and why() says so.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool active() const { return active_; }
    QString why() const { return why_; }
    /// Writable again (the bind mount goes).
    void release();

private:
    QString folder_;
    QString why_;
    bool active_ = false;
};

}  // namespace testsupport
