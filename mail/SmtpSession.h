#pragma once
// The SMTP dialogue of one client, event-driven on a socket of the user-interface thread: the
// optional POP3 login, the connection with its attempts, the greeting, EHLO (HELO only where
// EHLO is refused), STARTTLS whenever the server offers it, AUTH LOGIN, the mail transaction and
// QUIT. On the implicit-TLS port the connection is encrypted from its first byte. Credentials
// never travel over an unencrypted connection. Each step expects its own reply codes within its
// own time, and the whole send has a bound of its own; nothing waits in a nested event loop.
//
// The dialogue is in strict lock-step: each command waits for its own reply before the next is
// sent, so a reply that came before its command was sent (one read holding the replies to
// commands not yet written) ends the send as a protocol error. Replies are bounded in size.
//
// A job ends with exactly one of succeeded() or failed(), then, once the connection is closed
// (or kept, when persistent), finished().

#include "mail/MxLookup.h"
#include "mail/SmtpConstants.h"
#include "mail/SmtpReply.h"
#include "mail/SmtpSettings.h"
#include "runtime/os/NetworkSockets.h"

#include <QTimer>
#include <functional>

namespace mail {

class SmtpSession : public QObject {
    Q_OBJECT
public:
    explicit SmtpSession(QObject* parent = nullptr);
    ~SmtpSession() override;

    /// Keeps the connection after a successful job (for the next one).
    void setPersistent(bool persistent) { persistent_ = persistent; }
    bool isConnected() const;

    /// Runs a job; a connection kept from an earlier job is used again.
    void run(const SmtpSettings& settings, const SmtpJob& job);
    /// Closes the connection (QUIT first when connected); finished() follows when a job runs.
    void close();
    /// Drops the connection at once, without signals (shutdown).
    void abort();

signals:
    void status(const QString& text);
    void progress(int percent);
    /// The MX lookup found the server to use.
    void exchangerFound(const QString& host);
    void succeeded();
    /// The first cause of the failure (one text); the connection is closed after it.
    void failed(const QString& text);
    void finished();

private:
    enum class Phase {
        Idle, Exchanger, Pop3Connecting, Pop3, Pop3Handshake, Connecting, Greeting, Hello, HelloFallback,
        StartTls, Handshake, HelloAgain, Login, Ready, MailFrom, RcptTo, Data, Payload, FinalDot, Quit
    };
    /// The POP3 reply awaited: to the greeting, or to the command named.
    enum class Pop3Step { Greeting, StartTls, UserName, Password, Quit };

    void startConnection();
    void startSendClock();
    void connectSmtp();
    void connectAttempt();
    void onConnected();
    void onReadyRead();
    void onSocketError(os::SocketFailure failure);
    void onDisconnected();
    void onTimeout();
    void onEncrypted();
    void handleReply(const SmtpReply& reply);
    void handlePop3Reply(const SmtpReply& reply);
    void handleHello(const SmtpReply& reply);
    void handleLogin(const SmtpReply& reply);
    void sendPop3(Pop3Step awaited, const QString& line);
    void startEncryption();
    bool isHandshaking() const;
    void afterHello();
    void beginTransaction();
    void sendNextRecipient();
    void writePayload();
    void succeed();
    void fail(const QString& text);
    void failOutOfStep(const QString& text);
    void closeThen(std::function<void()> then);
    void endClosing();
    void endJob();
    void sendLine(const QString& line);
    void sendRaw(const QByteArray& bytes);
    void expect(Phase phase, int milliseconds);
    void advanceTo(Phase phase);

    /// The connection's socket, made on first use (socket()).
    os::StreamSocket& socket();
    os::SocketState socketState() const;
    void onBytesWritten(qint64 bytes);
    os::StreamSocketPtr socket_;
    SmtpReplyReader reader_;
    QTimer timer_;      // the bound of the step under way
    QTimer sendClock_;  // the bound of the whole send
    MxLookup exchangerLookup_;
    SmtpSettings settings_;
    SmtpJob job_;
    SmtpConstants constants_;  // as installed when the job began
    Phase phase_ = Phase::Idle;
    int steps_ = 0;  // counts the steps begun: a reply belongs to the step under way when it was read
    bool persistent_ = false;
    bool jobRunning_ = false;
    bool outcomeGiven_ = false;
    bool loginOffered_ = false;
    int attempt_ = 0;
    int loginPrompts_ = 0;
    Pop3Step pop3Step_ = Pop3Step::Greeting;
    qsizetype nextRecipient_ = 0;
    qint64 payloadWritten_ = 0;
    int lastPercent_ = -1;
    bool payloadDone_ = false;
    QStringList tlsErrors_;
    std::function<void()> afterClose_;
};

}  // namespace mail
