#pragma once
// The lookup of a domain's mail exchanger: asks the first DNS server of the resolver
// configuration for the domain's MX records, climbing to parent domains while a reply has no
// answer, and answers the exchanger of the lowest preference. An empty domain means the
// computer's own DNS domain (when the configuration names none: the first server's own name,
// asked from that server, without its first label). Each reply is awaited at most 5 seconds.

#include "mail/DnsExchange.h"
#include "mail/modMXQuery.h"

#include <QObject>

namespace mail {

class MxLookup : public QObject {
    Q_OBJECT
public:
    explicit MxLookup(QObject* parent = nullptr);

    /// Starts a lookup (dropping one under way). Exactly one of finished() or failed() follows.
    void start(const QString& domain);
    void cancel();
    /// Shortens the wait for each reply (tests).
    void setReplyWaitMs(int milliseconds) { replyWaitMs_ = milliseconds; }

signals:
    /// The exchanger's host name; empty when the replies named none.
    void finished(const QString& host);
    /// A failure of the lookup, with one of modMXQuery's texts.
    void failed(const QString& description);

private:
    void askForServerName();
    void continueWithInfo(const QString& serverHostName);
    void askFor(const QString& domain);
    void onReply(const QByteArray& reply);
    void onFailure(const QString& description);

    enum class Step { Idle, ServerName, Exchanger };
    DnsExchange exchange_;
    os::ResolverConfiguration config_;
    modMXQuery::DnsInfo info_;
    QString requested_;
    QString queryDomain_;
    Step step_ = Step::Idle;
    int replyWaitMs_ = modMXQuery::kReplyWaitMs;
};

}  // namespace mail
