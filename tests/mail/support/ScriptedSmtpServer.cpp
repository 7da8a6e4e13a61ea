#include "tests/mail/support/ScriptedSmtpServer.h"

#include <QPointer>
#include <QTimer>

namespace mailtest {

ScriptedSmtpServer::ScriptedSmtpServer() : answer(&ScriptedSmtpServer::standardAnswer) {
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, &ScriptedSmtpServer::onConnection);
}

QByteArray ScriptedSmtpServer::standardAnswer(const QByteArray& line) {
    const QByteArray command = line.left(4).toUpper();
    if (command == "HELO") return "250 test.example.com\r\n";
    if (command == "EHLO") return "250-test.example.com\r\n250 HELP\r\n";
    if (command == "MAIL" || command == "RCPT") return "250 OK\r\n";
    if (command == "DATA") return "354 End data with <CR><LF>.<CR><LF>\r\n";
    if (command == "QUIT") return "221 Bye\r\n";
    return "500 Unknown command\r\n";
}

void ScriptedSmtpServer::onConnection() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        ++connections;
        buffer_.clear();
        inData_ = false;
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onData(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        if (!greeting.isEmpty()) write(socket, greeting);
        if (closeAfterGreeting) {
            socket->flush();
            socket->disconnectFromHost();
        }
    }
}

void ScriptedSmtpServer::write(QTcpSocket* socket, const QByteArray& bytes) {
    const QList<QByteArray> pieces = bytes.split('|');
    QPointer<QTcpSocket> target(socket);
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i == 0) {
            socket->write(pieces[i]);
            continue;
        }
        QTimer::singleShot(int(50 * i), socket, [target, piece = pieces[i]] {
            if (target) target->write(piece);
        });
    }
}

void ScriptedSmtpServer::onData(QTcpSocket* socket) {
    buffer_ += socket->readAll();
    qsizetype end;
    while ((end = buffer_.indexOf("\r\n")) >= 0) {
        const QByteArray line = buffer_.left(end);
        buffer_.remove(0, end + 2);
        if (inData_) {
            if (line == ".") {
                inData_ = false;
                socket->write("250 Queued\r\n");
            } else {
                messageLines << line;
            }
            continue;
        }
        received << line;
        const QByteArray reply = answer(line);
        if (line.toUpper() == "DATA" && reply.startsWith("354")) inData_ = true;
        if (!reply.isEmpty()) write(socket, reply);
    }
}

}  // namespace mailtest
