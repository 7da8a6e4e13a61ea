#pragma once
// One running copy of the program per user: the first start holds a lock file in the user's
// private runtime folder (os::privateRuntimeFolder) and listens beside it; a later start finds
// the lock held and hands its arguments to the running copy, which shows its main window,
// then ends.
//
// Contract:
// - claim() takes the lock (os::InstanceLock: free exactly when no process holds it) and
//   starts listening; false when another running copy holds it, or when there is no private
//   folder for it (hasPrivateFolder()). The lock is held until this object goes. A listening
//   socket that closed after a failure (too many open files) listens again within a few
//   seconds.
// - askRunningCopyToShow() (after a failed claim) sends the request with the arguments and
//   waits at most `timeoutMs` for the answer, also for a running copy that has only just
//   taken the lock; true when the running copy answered.
// - showRequested() is emitted in the running copy, from its event loop, for each request,
//   after it was answered: whatever the program does then keeps no later start waiting.
// - The socket serves a few connections at a time; a connection that sends no request within
//   a second, or a longer line than a request, is closed. Nothing a connection sends can hold
//   up the program's event loop.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>

class QLocalServer;
class QLocalSocket;

namespace os {

class InstanceLock;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    /// `name` names the lock and the socket (the program's executable name).
    explicit SingleInstance(const QString& name, QObject* parent = nullptr);
    ~SingleInstance() override;

    bool claim();
    /// The default bound allows for a running copy still starting on a loaded machine, which
    /// answers only once its start is done (that took over 10 s beside other builds).
    bool askRunningCopyToShow(const QStringList& arguments = {}, int timeoutMs = 60000);
    /// The folder of the lock and the socket: the user's private runtime folder, or, when
    /// there is none, the one that was refused.
    QString folder() const { return folder_; }
    /// False when there is no private folder, or no lock file can be made in it.
    bool hasPrivateFolder() const { return private_; }

signals:
    void showRequested(const QStringList& arguments);

private:
    void onConnection();
    void serve(QLocalSocket* client);
    void listen();
    QString socketPath() const;

    QString folder_;
    bool private_ = false;
    QString name_;
    std::unique_ptr<InstanceLock> lock_;
    QLocalServer* server_ = nullptr;  ///< a child of this object
    QTimer listenCheck_;
    int clients_ = 0;
};

}  // namespace os
