#pragma once
// One running copy of the program per user: the first start holds a lock file in the user's
// private runtime folder (os::privateRuntimeFolder) and listens beside it on a Unix socket; a
// later start finds the lock held and hands its arguments to the running copy, which shows its
// main window, then ends. The socket is a plain POSIX one, served from the event loop, so that
// the program at rest loads no network library.
//
// Contract:
// - claim() takes the lock (os::InstanceLock: free exactly when no process holds it) and
//   starts listening; false when another running copy holds it, or when there is no private
//   folder for it (hasPrivateFolder()). The lock is held until this object goes. A socket
//   that could not take a connection (too many open files) stops taking them and listens again
//   within a few seconds.
// - askRunningCopyToShow() (after a failed claim) sends the request with the arguments and
//   waits at most `timeoutMs` for the answer, also for a running copy that has only just
//   taken the lock; true when the running copy answered.
// - showRequested() is emitted in the running copy, from its event loop, for each request,
//   after it was answered: whatever the program does then keeps no later start waiting.
// - The socket serves a few connections at a time; a connection that sends no request within
//   a second (setRequestWaitMs()), or a longer line than a request, is closed. Nothing a
//   connection sends can hold up the program's event loop.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>

class QSocketNotifier;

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
    /// True while the running copy takes connections: not after a failed claim, nor for the
    /// few seconds after it could not take one.
    bool isListening() const;
    /// How long a connection may take to send its request before it is closed (a second); for
    /// the connections taken from now on. Tests lengthen it past their own life, so that a
    /// connection that was closed all the same was closed for another reason.
    void setRequestWaitMs(int ms) { requestWaitMs_ = ms; }

signals:
    void showRequested(const QStringList& arguments);

private:
    void acceptPending();
    void serve(int client);
    void listen();
    void stopListening();
    QString socketPath() const;

    QString folder_;
    bool private_ = false;
    QString name_;
    std::unique_ptr<InstanceLock> lock_;
    int listening_ = -1;                          ///< the socket's descriptor, or -1
    std::unique_ptr<QSocketNotifier> acceptable_;  ///< set while connections are taken
    QTimer listenCheck_;
    int clients_ = 0;
    int requestWaitMs_;
};

}  // namespace os
