#pragma once
// One DNS question and its answer over UDP: a random ID, a socket connected to the server asked
// (so datagrams from elsewhere never reach it), replies with another ID passed over, and a
// bounded wait. Event-driven: nothing blocks while the reply is awaited.

#include "runtime/os/DnsConfiguration.h"
#include "runtime/os/NetworkSockets.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>

namespace mail {

class DnsExchange : public QObject {
    Q_OBJECT
public:
    explicit DnsExchange(QObject* parent = nullptr);

    /// Sends the question for `domain` of `type` to `server`. Exactly one of replied() or
    /// failed() follows (failed() may come before this returns when nothing could be sent).
    void ask(const os::DnsServer& server, const QString& domain, quint16 type, int waitMs);
    /// Drops the exchange under way: no signal follows.
    void cancel();

signals:
    void replied(const QByteArray& reply);
    /// `description` is one of the lookup's failure texts.
    void failed(const QString& description);

private:
    void readReplies();
    void finish();

    os::DatagramSocketPtr socket_;
    QTimer timer_;
    quint16 id_ = 0;
};

}  // namespace mail
