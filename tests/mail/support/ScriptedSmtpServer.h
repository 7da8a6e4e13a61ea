#pragma once
// A scripted SMTP server inside the test, on 127.0.0.1 and a free port: it answers each line it
// receives as the test's script says, in the test's own event loop. For the dialogues a real
// server will not produce (a refusing greeting, replies split mid-line, a stalled login, a
// server that floods the connection).

#include <QByteArray>
#include <QList>
#include <QSslSocket>
#include <QStringList>
#include <QTcpServer>
#include <functional>
#include <optional>

namespace mailtest {

class ScriptedSmtpServer : public QObject {
    Q_OBJECT
public:
    /// Returns the bytes to send for a received line (without its line end); empty: send nothing.
    /// A "|" in the bytes splits them: each piece is written 50 ms after the one before, so the
    /// client receives them in separate reads.
    using Answer = std::function<QByteArray(const QByteArray& line)>;

    /// Once a line starting with `after` arrives: `head`, then `chunk` again and again, each
    /// written once the connection has taken the one before, until `limit` bytes were written
    /// or the client closed the connection.
    struct Flood {
        QByteArray after;
        QByteArray head;
        QByteArray chunk;
        qint64 limit = 64 * 1024 * 1024;
    };

    ScriptedSmtpServer();
    ~ScriptedSmtpServer() override;
    quint16 port() const { return server_.serverPort(); }

    /// Sent right after a connection is accepted (empty: nothing; the test may close instead).
    QByteArray greeting = "220 test.example.com ESMTP\r\n";
    /// Closes each connection right after accepting it (after the greeting, if any).
    bool closeAfterGreeting = false;
    /// Answers by script; the default answers a plain successful dialogue.
    Answer answer;
    /// The answer to the message's final ".".
    QByteArray dataAnswer = "250 Queued\r\n";
    std::optional<Flood> flood;
    /// Set: a positive answer to STARTTLS ("220") or STLS ("+OK") is followed by TLS with this
    /// certificate and key (PEM files).
    QString certificateFile, keyFile;
    /// Every line received, in order.
    QList<QByteArray> received;
    /// The lines received over TLS (the same lines, from the handshake on).
    QList<QByteArray> receivedEncrypted;
    /// The message lines received between DATA and ".".
    QList<QByteArray> messageLines;
    int connections = 0;
    /// Bytes of the flood written so far.
    qint64 flooded = 0;

    /// The answers of a successful dialogue without login.
    static QByteArray standardAnswer(const QByteArray& line);
    /// An answer that offers STARTTLS and AUTH LOGIN in its EHLO reply and agrees to STARTTLS;
    /// every other line is answered by `next`.
    static Answer offeringTls(Answer next = &ScriptedSmtpServer::standardAnswer);

private:
    class Listener;
    void onConnection();
    void write(QSslSocket* socket, const QByteArray& bytes);
    void onData(QSslSocket* socket);
    void startTlsAfter(QSslSocket* socket, const QByteArray& line, const QByteArray& reply);
    void floodMore(QSslSocket* socket);

    QTcpServer& server_;
    QByteArray buffer_;
    bool inData_ = false;
    bool flooding_ = false;
};

}  // namespace mailtest
