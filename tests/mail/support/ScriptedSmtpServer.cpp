/*
 * Plays the server's side of a mail dialogue, line by line, with replies taken from a callable the
 * test can replace. Incoming bytes gather in a buffer and are cut at CR LF; a line goes to the
 * script or, after an accepted DATA, to the message until a lone dot. A reply may be followed by a
 * flood of data or by the switch to TLS. The buffer and the two state flags are shared and start
 * afresh with each accepted connection, so connections have to come one after the other. It all
 * runs on the event loop, which the test must keep turning.
 */
#include "tests/mail/support/ScriptedSmtpServer.h"

#include <QPointer>
#include <QTimer>

namespace mailtest {

/// Hands out its connections as TLS-capable sockets (unencrypted until STARTTLS).
class ScriptedSmtpServer::Listener : public QTcpServer {
public:
    using QTcpServer::QTcpServer;

protected:
    void incomingConnection(qintptr descriptor) override {
        auto* socket = new QSslSocket(this);
        // A socket that cannot take over the descriptor is dropped and never queued.
        if (!socket->setSocketDescriptor(descriptor)) return delete socket;
        addPendingConnection(socket);
    }
};

// The listener is a child of this object and is freed with it; server_ only refers to it.
ScriptedSmtpServer::ScriptedSmtpServer()
    : answer(&ScriptedSmtpServer::standardAnswer), server_(*new Listener(this)) {
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, &ScriptedSmtpServer::onConnection);
}

ScriptedSmtpServer::~ScriptedSmtpServer() = default;

QByteArray ScriptedSmtpServer::standardAnswer(const QByteArray& line) {
    const QByteArray command = line.left(4).toUpper();
    if (command == "HELO") return "250 test.example.com\r\n";
    if (command == "EHLO") return "250-test.example.com\r\n250 HELP\r\n";
    if (command == "MAIL" || command == "RCPT") return "250 OK\r\n";
    if (command == "DATA") return "354 End data with <CR><LF>.<CR><LF>\r\n";
    if (command == "QUIT") return "221 Bye\r\n";
    return "500 Unknown command\r\n";
}

ScriptedSmtpServer::Answer ScriptedSmtpServer::offeringTls(Answer next) {
    // next is captured by value, so the returned answer works after the caller's copy is gone.
    return [next](const QByteArray& line) -> QByteArray {
        if (line.startsWith("EHLO")) return "250-test.example.com\r\n250-STARTTLS\r\n250 AUTH LOGIN\r\n";
        if (line == "STARTTLS") return "220 2.0.0 Ready to start TLS\r\n";
        return next(line);
    };
}

void ScriptedSmtpServer::onConnection() {
    while (QTcpSocket* pending = server_.nextPendingConnection()) {
        // The cast holds because the listener queues nothing but QSslSocket objects.
        auto* socket = static_cast<QSslSocket*>(pending);
        ++connections;
        buffer_.clear();
        inData_ = false;
        flooding_ = false;
        connect(socket, &QSslSocket::readyRead, this, [this, socket] { onData(socket); });
        // Each time the connection has taken some bytes, a running flood is topped up from here.
        connect(socket, &QSslSocket::bytesWritten, this, [this, socket] { floodMore(socket); });
        // deleteLater, because the socket is still busy emitting this signal.
        connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        if (!greeting.isEmpty()) write(socket, greeting);
        if (closeAfterGreeting) {
            socket->flush();
            socket->disconnectFromHost();
        }
    }
}

void ScriptedSmtpServer::write(QSslSocket* socket, const QByteArray& bytes) {
    const QList<QByteArray> pieces = bytes.split('|');
    QPointer<QSslSocket> target(socket);
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i == 0) {
            socket->write(pieces[i]);
            continue;
        }
        // Delays count from this call, so the pieces go out at 0, 50 and 100 ms: "25|0 OK" arrives
        // as "25" and then "0 OK". With the socket as context, the timer is dropped when the
        // socket goes.
        QTimer::singleShot(int(50 * i), socket, [target, piece = pieces[i]] {
            if (target) target->write(piece);
        });
    }
}

void ScriptedSmtpServer::onData(QSslSocket* socket) {
    buffer_ += socket->readAll();
    qsizetype end;
    // One read may bring half a line or several. Whole lines are handled in turn, and the rest
    // waits in buffer_ for the next read.
    while ((end = buffer_.indexOf("\r\n")) >= 0) {
        const QByteArray line = buffer_.left(end);
        buffer_.remove(0, end + 2);
        if (inData_) {
            if (line == ".") {
                inData_ = false;
                write(socket, dataAnswer);
            } else {
                // Kept as sent: a line that arrives as "..x" is stored with both dots.
                messageLines << line;
            }
            continue;
        }
        received << line;
        if (socket->isEncrypted()) receivedEncrypted << line;
        const QByteArray reply = answer(line);
        // Both are needed: when the script refuses DATA, the following lines are still commands.
        if (line.toUpper() == "DATA" && reply.startsWith("354")) inData_ = true;
        if (!reply.isEmpty()) write(socket, reply);
        // flooding_ lets the flood start once per connection, even if the line comes again.
        if (flood && !flooding_ && line.startsWith(flood->after)) {
            flooding_ = true;
            socket->write(flood->head);
            floodMore(socket);
        }
        // Last, because the agreement itself must be written in clear before the handshake begins.
        startTlsAfter(socket, line, reply);
    }
}

void ScriptedSmtpServer::startTlsAfter(QSslSocket* socket, const QByteArray& line, const QByteArray& reply) {
    const bool agreed = (line == "STARTTLS" && reply.startsWith("220")) || (line == "STLS" && reply.startsWith("+OK"));
    // Without a certificate, the server agrees and then starts no handshake.
    if (!agreed || certificateFile.isEmpty()) return;
    buffer_.clear();  // nothing sent in clear counts after the agreement
    socket->flush();
    socket->setLocalCertificate(certificateFile);
    socket->setPrivateKey(keyFile, QSsl::Ec);  // the test CA's keys are elliptic-curve keys
    socket->startServerEncryption();
}

void ScriptedSmtpServer::floodMore(QSslSocket* socket) {
    // Written as the connection takes it: the server's own buffer stays small, so the memory the
    // test process uses tells what the client kept.
    if (!flooding_ || flood->chunk.isEmpty()) return;
    // Four chunks may wait at most: with chunks of 64 KB, writing pauses once 256 KB are queued.
    // The last chunk is written whole, so flooded can pass limit by less than one chunk; the head
    // is not counted.
    while (flooded < flood->limit && socket->bytesToWrite() < 4 * flood->chunk.size() &&
           socket->state() == QAbstractSocket::ConnectedState) {
        socket->write(flood->chunk);
        flooded += flood->chunk.size();
    }
}

}  // namespace mailtest
