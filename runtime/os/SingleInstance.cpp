#include "runtime/os/SingleInstance.h"

#include "runtime/os/FileDescriptor.h"
#include "runtime/os/InstanceLock.h"
#include "runtime/os/InstanceRequest.h"
#include "runtime/os/RuntimeFolder.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <functional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace os {

namespace {

/// How often the running copy checks that it still listens: the socket stops taking
/// connections when it could not take one (too many open files).
constexpr int kListenCheckMs = 2000;
/// A later start sends its request at once: a connection that sends none within this time
/// only holds a descriptor.
constexpr int kRequestWaitMs = 1000;
/// Later starts come one by one; more connections at once are not later starts.
constexpr int kMaxClients = 4;
/// Connections the system keeps waiting until the running copy takes them.
constexpr int kBacklog = 16;
/// A later start that finds the lock held but no socket yet tries again this often: the
/// running copy listens right after it took the lock.
constexpr int kConnectRetryMs = 50;

/// Only a socket of the user's own is a running copy of the program.
bool isOwnSocket(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == ::geteuid();
}

/// The address of the socket at `path`; false when the path is too long for one.
bool addressOf(const QByteArray& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= qsizetype(sizeof address.sun_path)) return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    return true;
}

/// A socket listening at `path`, open to the user only; -1 when there can be none.
int listenAt(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address;
    if (!addressOf(name, address)) return -1;
    FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (socket.get() < 0) return -1;
    if (::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return -1;
    if (::chmod(name.constData(), S_IRUSR | S_IWUSR) != 0 || ::listen(socket.get(), kBacklog) != 0) {
        ::unlink(name.constData());
        return -1;
    }
    return socket.release();
}

/// Waits until `fd` is ready for `events`; false at the deadline or on a failure.
bool awaitReady(int fd, short events, const QDeadlineTimer& deadline) {
    pollfd waiting{fd, events, 0};
    for (;;) {
        const int ready = ::poll(&waiting, 1, int(std::max<qint64>(deadline.remainingTime(), 0)));
        if (ready > 0) return true;
        if (ready == 0 || errno != EINTR) return false;
    }
}

/// Sends the request and reads the answer on one connection; false when it was not answered.
bool requestOnce(const QString& path, const QByteArray& request, const QDeadlineTimer& deadline) {
    if (!isOwnSocket(path)) return false;
    sockaddr_un address;
    if (!addressOf(QFile::encodeName(path), address)) return false;
    const FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    // A running copy whose waiting connections are full refuses at once (EAGAIN): try again.
    if (socket.get() < 0 || ::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return false;
    for (qsizetype sent = 0; sent < request.size();) {
        const ssize_t written = ::send(socket.get(), request.constData() + sent, size_t(request.size() - sent), MSG_NOSIGNAL);
        if (written > 0) sent += written;
        else if (written < 0 && errno == EINTR) continue;
        else if (written < 0 && errno == EAGAIN && awaitReady(socket.get(), POLLOUT, deadline)) continue;
        else return false;
    }
    QByteArray answer;
    while (!answer.contains('\n') && answer.size() <= request::kAnswer.size()) {
        char chunk[64];
        const ssize_t got = ::recv(socket.get(), chunk, sizeof chunk, 0);
        if (got > 0) answer.append(chunk, got);
        else if (got < 0 && errno == EINTR) continue;
        else if (got < 0 && errno == EAGAIN && awaitReady(socket.get(), POLLIN, deadline)) continue;
        else return false;
    }
    return answer == request::kAnswer;
}

/// One connection of a later start: its request line is read as it comes, answered, and the
/// connection closed. It goes by itself when it is done or its time is up.
class Caller : public QObject {
public:
    using Request = std::function<void(const QStringList&)>;

    Caller(int fd, int requestWaitMs, QObject* parent, Request onRequest)
        : QObject(parent), socket_(fd), readable_(fd, QSocketNotifier::Read), onRequest_(std::move(onRequest)) {
        connect(&readable_, &QSocketNotifier::activated, this, [this] { read(); });
        QTimer::singleShot(requestWaitMs, this, [this] { drop(); });
    }

private:
    void read() {
        char chunk[1024];
        for (;;) {
            const ssize_t got = ::recv(socket_.get(), chunk, sizeof chunk, 0);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0 && errno == EAGAIN) return;
            if (got <= 0) return drop();  // the caller went, or the connection failed
            line_.append(chunk, got);
            const qsizetype end = line_.indexOf('\n');
            // One request a connection: whatever follows it is not read.
            if (end >= 0) return answer(line_.left(end + 1));
            if (line_.size() >= request::kMaxRequestBytes) return drop();
        }
    }

    void answer(const QByteArray& line) {
        const std::optional<QStringList> arguments = request::decode(line);
        if (arguments) {
            // A few bytes into the connection's empty buffer: the system takes them at once.
            ::send(socket_.get(), request::kAnswer.constData(), size_t(request::kAnswer.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
        }
        drop();
        if (arguments) onRequest_(*arguments);
    }

    /// Ends the connection at once (the caller sees it closed); the object goes afterwards.
    void drop() {
        readable_.setEnabled(false);
        ::shutdown(socket_.get(), SHUT_RDWR);
        deleteLater();
    }

    FileDescriptor socket_;  // closed after the notifier that watches it is gone
    QSocketNotifier readable_;
    Request onRequest_;
    QByteArray line_;
};

}  // namespace

SingleInstance::SingleInstance(const QString& name, QObject* parent)
    : QObject(parent), name_(name), requestWaitMs_(kRequestWaitMs) {
    const RuntimeFolder folder = privateRuntimeFolder(name);
    folder_ = folder.path;
    private_ = folder.usable;
}

SingleInstance::~SingleInstance() {
    stopListening();  // the socket goes before the lock is given up
    lock_.reset();
}

QString SingleInstance::socketPath() const { return QDir(folder_).filePath(name_ + QStringLiteral(".socket")); }

bool SingleInstance::isListening() const { return acceptable_ != nullptr && acceptable_->isEnabled(); }

bool SingleInstance::claim() {
    if (!private_) return false;
    auto lock = std::make_unique<InstanceLock>();
    const InstanceLock::Outcome taken = lock->take(QDir(folder_).filePath(name_ + QStringLiteral(".lock")));
    if (taken == InstanceLock::Outcome::Failed) private_ = false;
    if (taken != InstanceLock::Outcome::Taken) return false;
    lock_ = std::move(lock);
    listen();
    listenCheck_.setInterval(kListenCheckMs);
    connect(&listenCheck_, &QTimer::timeout, this, [this] {
        if (isListening()) return;
        if (acceptable_ != nullptr) acceptable_->setEnabled(true);  // descriptors may be free again
        else listen();
    });
    listenCheck_.start();
    return true;
}

void SingleInstance::listen() {
    stopListening();
    const QString socket = socketPath();
    // The lock is ours, and with it the socket's place: a socket there was left by a copy
    // that died; anything else there is not ours to remove.
    struct stat st {};
    if (::lstat(QFile::encodeName(socket).constData(), &st) == 0) {
        if (S_ISSOCK(st.st_mode)) ::unlink(QFile::encodeName(socket).constData());
        else moveAside(socket);
    }
    listening_ = listenAt(socket);
    if (listening_ < 0) return;  // tried again at the next check
    acceptable_ = std::make_unique<QSocketNotifier>(listening_, QSocketNotifier::Read);
    connect(acceptable_.get(), &QSocketNotifier::activated, this, &SingleInstance::acceptPending);
}

void SingleInstance::stopListening() {
    acceptable_.reset();
    if (listening_ < 0) return;
    ::close(listening_);
    listening_ = -1;
    ::unlink(QFile::encodeName(socketPath()).constData());
}

bool SingleInstance::askRunningCopyToShow(const QStringList& arguments, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    const QByteArray request = request::encode(arguments);
    while (!requestOnce(socketPath(), request, deadline)) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(kConnectRetryMs);
    }
    return true;
}

void SingleInstance::acceptPending() {
    for (;;) {
        const int client = ::accept4(listening_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (client >= 0) {
            if (clients_ >= kMaxClients) ::close(client);
            else serve(client);
            continue;
        }
        if (errno == EINTR || errno == ECONNABORTED) continue;
        // Out of descriptors, the connection waits in the queue: taking it again at once would
        // only fail again, so the socket rests until the next check.
        if (errno != EAGAIN) acceptable_->setEnabled(false);
        return;
    }
}

void SingleInstance::serve(int client) {
    ++clients_;
    auto* caller = new Caller(client, requestWaitMs_, this,
                              [this](const QStringList& arguments) { emit showRequested(arguments); });
    connect(caller, &QObject::destroyed, this, [this] { --clients_; });
}

}  // namespace os
