// Preloaded into a copy of the program by a process case: stops the copy (SIGSTOP) right after
// a transaction on the task database has ended, once the case has armed it, so that the case
// finds the copy exactly there and can kill it. The database engine commits by deleting the
// rollback journal beside the file (unlink) and then lets go of the file's lock (fcntl on the
// whole file): the copy stops once both have happened, holding no lock.
//
//   QB_STOP_DATABASE  the path of the task database
//   QB_STOP_ARMED     a file: while it exists, the next commit stops the copy

#include <dlfcn.h>
#include <fcntl.h>
#include <climits>
#include <csignal>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

bool committed = false;

std::string database() {
    const char* path = std::getenv("QB_STOP_DATABASE");
    return path != nullptr ? path : std::string();
}

bool armed() {
    const char* armed = std::getenv("QB_STOP_ARMED");
    return armed != nullptr && ::access(armed, F_OK) == 0;
}

/// True when descriptor `fd` has the task database open.
bool opensDatabase(int fd) {
    char opened[PATH_MAX];
    char named[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    return ::realpath(link.c_str(), opened) != nullptr && ::realpath(database().c_str(), named) != nullptr &&
           std::strcmp(opened, named) == 0;
}

bool releasesWholeFile(int command, const struct flock* lock) {
    return (command == F_SETLK || command == F_SETLKW) && lock != nullptr && lock->l_type == F_UNLCK &&
           lock->l_start == 0 && lock->l_len == 0;
}

}  // namespace

extern "C" int unlink(const char* path) {
    using Unlink = int (*)(const char*);
    static const auto real = reinterpret_cast<Unlink>(::dlsym(RTLD_NEXT, "unlink"));
    const int result = real(path);
    if (result == 0 && !database().empty() && database() + "-journal" == path && armed()) committed = true;
    return result;
}

extern "C" int fcntl64(int fd, int command, ...) {
    using Fcntl = int (*)(int, int, ...);
    static const auto real = reinterpret_cast<Fcntl>(::dlsym(RTLD_NEXT, "fcntl64"));
    va_list arguments;
    va_start(arguments, command);
    void* argument = va_arg(arguments, void*);
    va_end(arguments);
    const int result = real(fd, command, argument);
    if (result == 0 && committed && releasesWholeFile(command, static_cast<const struct flock*>(argument)) &&
        opensDatabase(fd)) {
        committed = false;
        ::raise(SIGSTOP);
    }
    return result;
}
