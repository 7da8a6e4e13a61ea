#pragma once
// Makes a file unwritable even for the superuser (the file system's immutable flag), for the
// tests of read-only connections; the flag is lifted again when the guard ends.

#include <QFile>
#include <QString>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace storagetest {

class ImmutableFile {
public:
    explicit ImmutableFile(QString path) : path_(std::move(path)) { active_ = setFlag(true); }
    ~ImmutableFile() {
        if (active_) setFlag(false);
    }
    ImmutableFile(const ImmutableFile&) = delete;
    ImmutableFile& operator=(const ImmutableFile&) = delete;

    /// False where the file system or the user's rights do not allow the flag.
    bool active() const { return active_; }
    void release() {
        if (active_) setFlag(false);
        active_ = false;
    }

private:
    bool setFlag(bool on) {
        const int fd = ::open(QFile::encodeName(path_).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    QString path_;
    bool active_ = false;
};

}  // namespace storagetest
