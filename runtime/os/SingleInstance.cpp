#include "runtime/os/SingleInstance.h"

#include "runtime/os/FileDescriptor.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>

namespace os {

namespace {

const QByteArray kShowRequest = QByteArrayLiteral("show\n");
const QByteArray kShowAnswer = QByteArrayLiteral("shown\n");

/// How often the running copy checks that it still listens: the socket stops listening for
/// good when it could not take a connection (too many open files).
constexpr int kListenCheckMs = 2000;

/// A lock file that names no owner (empty, cut short, garbage, unreadable) belongs to nobody:
/// a copy died between creating and writing it, or the file was damaged since. It is removed,
/// unless a live copy holds it: the lock's owner keeps an exclusive flock on the file from the
/// moment it creates it, also in the instant before it has written its name into it.
/// A lock that names its owner is left to QLockFile, which takes it over when that process
/// is gone.
void removeOwnerlessLock(const QString& path) {
    qint64 pid = 0;
    QString host;
    QString program;
    if (!QFile::exists(path) || QLockFile(path).getLockInfo(&pid, &host, &program)) return;
    const QByteArray name = QFile::encodeName(path);
    const FileDescriptor file(::open(name.constData(), O_WRONLY | O_CLOEXEC));
    if (file.get() < 0) {
        // Our own copy always writes a lock file it can read back: one we may not even open
        // was not made by a copy that runs.
        if (errno == EACCES) ::unlink(name.constData());
        return;
    }
    if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) return;  // a live copy holds it
    ::unlink(name.constData());
}

QString runtimeFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    QDir().mkpath(folder);
    return folder;
}

}  // namespace

SingleInstance::SingleInstance(const QString& name, QObject* parent)
    : QObject(parent), folder_(runtimeFolder()), name_(name) {}

SingleInstance::~SingleInstance() {
    server_.reset();
    if (lock_) lock_->unlock();
}

bool SingleInstance::claim() {
    const QString lockPath = QDir(folder_).filePath(name_ + QStringLiteral(".lock"));
    removeOwnerlessLock(lockPath);
    lock_ = std::make_unique<QLockFile>(lockPath);
    // A lock is stale only when its process is gone, never by its age.
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(0)) {
        lock_.reset();
        return false;
    }
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_.get(), &QLocalServer::newConnection, this, &SingleInstance::onConnection);
    listen();
    // A failed accept closes the server for good; it listens again once it can.
    listenCheck_.setInterval(kListenCheckMs);
    connect(&listenCheck_, &QTimer::timeout, this, [this] {
        if (!server_->isListening()) listen();
    });
    listenCheck_.start();
    return true;
}

bool SingleInstance::isListening() const { return server_ && server_->isListening(); }

void SingleInstance::listen() {
    const QString socket = QDir(folder_).filePath(name_ + QStringLiteral(".socket"));
    QLocalServer::removeServer(socket);  // ours: a socket left by a dead copy goes
    server_->listen(socket);
}

bool SingleInstance::askRunningCopyToShow(int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(QDir(folder_).filePath(name_ + QStringLiteral(".socket")));
    if (!socket.waitForConnected(timeoutMs)) return false;
    socket.write(kShowRequest);
    if (!socket.waitForBytesWritten(timeoutMs)) return false;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(timeoutMs)) return false;
    }
    return socket.readLine() == kShowAnswer;
}

void SingleInstance::onConnection() {
    while (QLocalSocket* client = server_->nextPendingConnection()) {
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        connect(client, &QLocalSocket::readyRead, this, [this, client] {
            if (!client->canReadLine()) return;
            if (client->readLine() != kShowRequest) {
                client->disconnectFromServer();
                return;
            }
            emit showRequested();
            client->write(kShowAnswer);
            client->flush();
        });
    }
}

}  // namespace os
