#pragma once
// One running copy of the program per user: the first start holds a lock file in the user's
// runtime folder and listens beside it; a later start finds the lock held and asks the running
// copy to show its main window, then ends.
//
// Contract:
// - claim() takes the lock (a lock left by a copy that died, or one that names no owner, is
//   taken over) and starts listening; false when another running copy holds it. The lock is
//   held until this object goes. A listening socket that closed after a failure (too many
//   open files) listens again within a few seconds.
// - askRunningCopyToShow() (after a failed claim) sends the request and waits at most
//   `timeoutMs` for the answer; true when the running copy answered.
// - showRequested() is emitted in the running copy, from its event loop, for each request.

#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>

class QLocalServer;
class QLockFile;

namespace os {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    /// `name` names the lock and the socket (the program's executable name).
    explicit SingleInstance(const QString& name, QObject* parent = nullptr);
    ~SingleInstance() override;

    bool claim();
    bool askRunningCopyToShow(int timeoutMs = 2000);
    /// The folder of the lock and the socket: the user's runtime folder.
    QString folder() const { return folder_; }
    /// The running copy listens for the requests of later starts.
    bool isListening() const;

signals:
    void showRequested();

private:
    void onConnection();
    void listen();

    QString folder_;
    QString name_;
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<QLocalServer> server_;
    QTimer listenCheck_;
};

}  // namespace os
