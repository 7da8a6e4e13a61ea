#pragma once
// A scripted SMTP server inside the test, on 127.0.0.1 and a free port: it answers each line it
// receives as the test's script says, in the test's own event loop. For the dialogues a real
// server will not produce (a refusing greeting, replies split mid-line, a stalled login).

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>

namespace mailtest {

class ScriptedSmtpServer : public QObject {
    Q_OBJECT
public:
    /// Returns the bytes to send for a received line (without its line end); empty: send nothing.
    /// A "|" in the bytes splits them: each piece is written 50 ms after the one before, so the
    /// client receives them in separate reads.
    using Answer = std::function<QByteArray(const QByteArray& line)>;

    ScriptedSmtpServer();
    quint16 port() const { return server_.serverPort(); }

    /// Sent right after a connection is accepted (empty: nothing; the test may close instead).
    QByteArray greeting = "220 test.example.com ESMTP\r\n";
    /// Closes each connection right after accepting it (after the greeting, if any).
    bool closeAfterGreeting = false;
    /// Answers by script; the default answers a plain successful dialogue.
    Answer answer;
    /// Every line received, in order.
    QList<QByteArray> received;
    /// The message lines received between DATA and ".".
    QList<QByteArray> messageLines;
    int connections = 0;

    /// The answers of a successful dialogue without login.
    static QByteArray standardAnswer(const QByteArray& line);

private:
    void onConnection();
    void write(QTcpSocket* socket, const QByteArray& bytes);
    void onData(QTcpSocket* socket);

    QTcpServer server_;
    QByteArray buffer_;
    bool inData_ = false;
};

}  // namespace mailtest
