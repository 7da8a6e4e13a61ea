#include "runtime/os/SingleInstance.h"

#include "runtime/os/InstanceLock.h"
#include "runtime/os/InstanceRequest.h"
#include "runtime/os/RuntimeFolder.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <sys/stat.h>
#include <unistd.h>

namespace os {

namespace {

/// How often the running copy checks that it still listens: the socket stops listening for
/// good when it could not take a connection (too many open files).
constexpr int kListenCheckMs = 2000;
/// A later start sends its request at once: a connection that sends none within this time
/// only holds a descriptor.
constexpr int kRequestWaitMs = 1000;
/// Later starts come one by one; more connections at once are not later starts.
constexpr int kMaxClients = 4;
/// A later start that finds the lock held but no socket yet tries again this often: the
/// running copy listens right after it took the lock.
constexpr int kConnectRetryMs = 50;

/// Only a socket of the user's own is a running copy of the program.
bool isOwnSocket(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == ::geteuid();
}

void drop(QLocalSocket* client) {
    client->abort();
    client->deleteLater();
}

/// Sends the request and reads the answer on one connection; false when it was not answered.
bool requestOnce(const QString& path, const QByteArray& request, const QDeadlineTimer& deadline) {
    if (!isOwnSocket(path)) return false;
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(int(deadline.remainingTime()))) return false;
    socket.write(request);
    if (!socket.waitForBytesWritten(int(deadline.remainingTime()))) return false;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(int(deadline.remainingTime()))) return false;
    }
    return socket.readLine() == request::kAnswer;
}

}  // namespace

SingleInstance::SingleInstance(const QString& name, QObject* parent) : QObject(parent), name_(name) {
    const RuntimeFolder folder = privateRuntimeFolder(name);
    folder_ = folder.path;
    private_ = folder.usable;
}

SingleInstance::~SingleInstance() {
    delete server_;  // the socket goes before the lock is given up
    lock_.reset();
}

QString SingleInstance::socketPath() const { return QDir(folder_).filePath(name_ + QStringLiteral(".socket")); }

bool SingleInstance::claim() {
    if (!private_) return false;
    auto lock = std::make_unique<InstanceLock>();
    const InstanceLock::Outcome taken = lock->take(QDir(folder_).filePath(name_ + QStringLiteral(".lock")));
    if (taken == InstanceLock::Outcome::Failed) private_ = false;
    if (taken != InstanceLock::Outcome::Taken) return false;
    lock_ = std::move(lock);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::onConnection);
    listen();
    // A failed accept closes the server for good; it listens again once it can.
    listenCheck_.setInterval(kListenCheckMs);
    connect(&listenCheck_, &QTimer::timeout, this, [this] {
        if (!server_->isListening()) listen();
    });
    listenCheck_.start();
    return true;
}

void SingleInstance::listen() {
    const QString socket = socketPath();
    // The lock is ours, and with it the socket's place: a socket there was left by a copy
    // that died; anything else there is not ours to remove.
    struct stat st {};
    if (::lstat(QFile::encodeName(socket).constData(), &st) == 0) {
        if (S_ISSOCK(st.st_mode)) ::unlink(QFile::encodeName(socket).constData());
        else moveAside(socket);
    }
    server_->listen(socket);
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

void SingleInstance::onConnection() {
    while (QLocalSocket* client = server_->nextPendingConnection()) {
        if (clients_ >= kMaxClients) {
            drop(client);
            continue;
        }
        serve(client);
    }
}

void SingleInstance::serve(QLocalSocket* client) {
    ++clients_;
    connect(client, &QObject::destroyed, this, [this] { --clients_; });
    connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
    // Qt reads no more than this from the socket: a line without an end is not kept whole.
    client->setReadBufferSize(request::kMaxRequestBytes);
    QTimer::singleShot(kRequestWaitMs, client, [client] { drop(client); });
    connect(client, &QLocalSocket::readyRead, this, [this, client] {
        if (!client->canReadLine()) {
            if (client->bytesAvailable() >= request::kMaxRequestBytes) drop(client);
            return;
        }
        const std::optional<QStringList> arguments = request::decode(client->readLine());
        if (!arguments) {
            drop(client);
            return;
        }
        // One request a connection: whatever follows it is not read.
        disconnect(client, &QLocalSocket::readyRead, this, nullptr);
        client->write(request::kAnswer);
        client->disconnectFromServer();  // after the answer is written
        emit showRequested(*arguments);
    });
}

}  // namespace os
