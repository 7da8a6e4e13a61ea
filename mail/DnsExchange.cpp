#include "mail/DnsExchange.h"

#include "mail/modMXQuery.h"

#include <QNetworkDatagram>
#include <QRandomGenerator>

namespace mail {

DnsExchange::DnsExchange(QObject* parent) : QObject(parent) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] {
        finish();
        emit failed(modMXQuery::kProblemReceiving);
    });
}

void DnsExchange::ask(const os::DnsServer& server, const QString& domain, quint16 type, int waitMs) {
    cancel();
    const QHostAddress address(server.address);
    if (address.isNull()) {
        emit failed(modMXQuery::kProblemSending);
        return;
    }
    id_ = static_cast<quint16>(QRandomGenerator::system()->bounded(65536));
    socket_ = new QUdpSocket(this);
    connect(socket_, &QUdpSocket::readyRead, this, &DnsExchange::readReplies);
    // Connected: the system passes on only datagrams from the server asked.
    socket_->connectToHost(address, server.port);
    const QByteArray query = modMXQuery::BuildQuery(id_, domain, type);
    if (!socket_->waitForConnected(0) && socket_->state() != QAbstractSocket::ConnectedState) {
        finish();
        emit failed(modMXQuery::kProblemSending);
        return;
    }
    if (socket_->write(query) != query.size()) {
        finish();
        emit failed(modMXQuery::kProblemSending);
        return;
    }
    timer_.start(waitMs);
}

void DnsExchange::cancel() { finish(); }

void DnsExchange::readReplies() {
    while (socket_ && socket_->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket_->receiveDatagram();
        const QByteArray data = datagram.data();
        const auto header = modMXQuery::ReadReplyHeader(data);
        // Anything but the reply to this question is passed over; the wait goes on.
        if (!header || !header->isResponse || header->id != id_) continue;
        finish();
        emit replied(data);
        return;
    }
}

void DnsExchange::finish() {
    timer_.stop();
    if (socket_) {
        socket_->disconnect(this);
        socket_->abort();
        socket_->deleteLater();
        socket_ = nullptr;
    }
}

}  // namespace mail
