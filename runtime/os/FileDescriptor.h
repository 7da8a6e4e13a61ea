#pragma once
// A POSIX file or socket descriptor owned by a scope: closed on every way out.

#include <unistd.h>

namespace os {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    /// Closes now and gives close()'s result, which reports a late write error.
    int close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }
    /// Hands the descriptor over to a new owner.
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

}  // namespace os
