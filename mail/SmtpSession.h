#pragma once
// The SMTP dialogue of one client, event-driven on a socket of the user-interface thread: the
// optional POP3 login, the connection with its attempts, the greeting, HELO or EHLO, STARTTLS
// when the server offers it (EHLO only), AUTH LOGIN, the mail transaction and QUIT. Each step
// expects its own reply codes within its own time; nothing waits in a nested event loop.
//
// A job ends with exactly one of succeeded() or failed(), then, once the connection is closed
// (or kept, when persistent), finished().

#include "mail/MessageSource.h"
#include "mail/MxLookup.h"
#include "mail/SmtpReply.h"

#include <QSslSocket>
#include <QTimer>
#include <functional>
#include <memory>

namespace mail {

struct SmtpSettings {
    QString host;  // empty: the mail exchanger of the computer's own domain
    quint16 port = 25;
    QString heloDomain;
    bool useAuthentication = false;  // greet with EHLO, log in with AUTH LOGIN
    QString userName;
    QString password;
    int connectTimeoutS = 40;
    int messageTimeoutS = 60;
    int connectRetry = 4;
    bool usePop3 = false;
    QString pop3Host;
    quint16 pop3Port = 110;
    QString pop3UserName;
    QString pop3Password;
};

/// Fixed budgets of the dialogue (shorter in tests).
struct SmtpBudgets {
    int loginMs = 5000;  // each answer of the login exchange
    int quitMs = 2000;   // the reply to QUIT
};

struct SmtpJob {
    QString from;
    QStringList recipients;                // To, then Cc, then Bcc
    std::shared_ptr<MessageSource> message;  // null: only connect (and stay connected)
};

class SmtpSession : public QObject {
    Q_OBJECT
public:
    explicit SmtpSession(QObject* parent = nullptr);
    ~SmtpSession() override;

    void setBudgets(const SmtpBudgets& budgets) { budgets_ = budgets; }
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
        Idle, Exchanger, Pop3Connecting, Pop3, Connecting, Greeting, Hello, StartTls, Handshake,
        HelloAgain, Login, Ready, MailFrom, RcptTo, Data, Payload, FinalDot, Quit
    };

    void startConnection();
    void connectSmtp();
    void connectAttempt();
    void onConnected();
    void onReadyRead();
    void onSocketError(QAbstractSocket::SocketError error);
    void onDisconnected();
    void onTimeout();
    void onEncrypted();
    void handleReply(const SmtpReply& reply);
    void handlePop3Reply(const SmtpReply& reply);
    void handleHello(const SmtpReply& reply);
    void handleLogin(const SmtpReply& reply);
    void afterHello();
    void beginTransaction();
    void sendNextRecipient();
    void writePayload();
    void succeed();
    void fail(const QString& text);
    void closeThen(std::function<void()> then);
    void endClosing();
    void endJob();
    void sendLine(const QString& line);
    void sendRaw(const QByteArray& bytes);
    void expect(Phase phase, int milliseconds);

    /// The connection's socket, made on first use (socket()).
    QSslSocket& socket();
    QAbstractSocket::SocketState socketState() const;
    QSslSocket* socket_ = nullptr;
    SmtpReplyReader reader_;
    QTimer timer_;
    MxLookup exchangerLookup_;
    SmtpSettings settings_;
    SmtpJob job_;
    SmtpBudgets budgets_;
    Phase phase_ = Phase::Idle;
    bool persistent_ = false;
    bool jobRunning_ = false;
    bool outcomeGiven_ = false;
    bool loginOffered_ = false;
    int attempt_ = 0;
    int loginPrompts_ = 0;
    int pop3Step_ = 0;
    qsizetype nextRecipient_ = 0;
    qint64 payloadWritten_ = 0;
    int lastPercent_ = -1;
    bool payloadDone_ = false;
    QStringList tlsErrors_;
    std::function<void()> afterClose_;
};

}  // namespace mail
