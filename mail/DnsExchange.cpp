/*
 * Sends one DNS query at a time over a connected UDP socket and reports the outcome by a signal.
 * ask() drops any earlier exchange, opens a new socket and starts the timer once the query is
 * sent; then readReplies() or the time-out ends the wait. Each outcome runs finish() before its
 * signal, so a slot can call ask() again at once.
 */
#include "mail/DnsExchange.h"

#include "mail/modMXQuery.h"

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
    // The upper limit is excluded, so the ID covers 0 to 65535.
    id_ = static_cast<quint16>(QRandomGenerator::system()->bounded(65536));
    socket_ = os::newDatagramSocket([this] { readReplies(); });
    if (!socket_->connectTo(server.address, server.port)) {
        finish();
        emit failed(modMXQuery::kProblemSending);
        return;
    }
    const QByteArray query = modMXQuery::BuildQuery(id_, domain, type);
    if (!socket_->send(query)) {
        finish();
        emit failed(modMXQuery::kProblemSending);
        return;
    }
    timer_.start(waitMs);
}

void DnsExchange::cancel() { finish(); }

void DnsExchange::readReplies() {
    while (socket_) {
        const std::optional<QByteArray> data = socket_->nextDatagram();
        if (!data) return;
        const auto header = modMXQuery::ReadReplyHeader(*data);
        // Anything but the reply to this question is passed over; the wait goes on.
        if (!header || !header->isResponse || header->id != id_) continue;
        finish();
        // The reply is held in a local, so it outlives the socket that finish() has just released.
        emit replied(*data);
        return;
    }
}

void DnsExchange::finish() {
    timer_.stop();
    socket_.reset();  // it reports nothing more, also when this runs within its own report
}

}  // namespace mail
