/*
 * Plays a DNS server on loopback UDP for tests. Each query is recorded and handed to the script,
 * and the datagrams it returns go back to the sender; this needs a running event loop. Scripts
 * build a reply from replyHead() followed by as many records as it was told to announce.
 */
#include "tests/mail/support/DnsResponder.h"

#include <QNetworkDatagram>

namespace mailtest {
namespace {
void appendWord(QByteArray& bytes, quint16 value) {
    bytes += char(value >> 8);
    bytes += char(value & 0xFF);
}
}  // namespace

DnsResponder::DnsResponder() {
    // Port 0 lets the system pick a free port. The second socket exists to send replies from a
    // port the client never asked.
    socket_.bind(QHostAddress::LocalHost, 0);
    other_.bind(QHostAddress::LocalHost, 0);
    connect(&socket_, &QUdpSocket::readyRead, this, &DnsResponder::onQuery);
}

void DnsResponder::onQuery() {
    while (socket_.hasPendingDatagrams()) {
        const QNetworkDatagram query = socket_.receiveDatagram();
        queries << query.data();
        // Without a script the query is recorded but stays unanswered.
        if (!script) continue;
        for (const Datagram& reply : script(query.data())) {
            QUdpSocket& from = reply.fromOtherPort ? other_ : socket_;
            from.writeDatagram(reply.bytes, query.senderAddress(), quint16(query.senderPort()));
        }
    }
}

QString DnsResponder::questionName(const QByteArray& query) {
    QStringList labels;
    // The question follows the 12-byte header as length-prefixed labels: 3 "foo" 3 "com" 0 moves
    // from 12 to 16 to 20 and gives foo.com.
    int at = 12;
    while (at < query.size() && query.at(at) != 0) {
        const int length = quint8(query.at(at));
        labels << QString::fromLatin1(query.mid(at + 1, length));
        at += 1 + length;
    }
    return labels.join(QLatin1Char('.'));
}

quint16 DnsResponder::questionType(const QByteArray& query) {
    int at = 12;
    while (at < query.size() && query.at(at) != 0) at += 1 + quint8(query.at(at));
    return quint16((quint8(query.at(at + 1)) << 8) | quint8(query.at(at + 2)));
}

QByteArray DnsResponder::replyHead(const QByteArray& query, quint16 answers, int id) {
    QByteArray reply;
    // A negative id echoes the query's own; any other value lets a script send a mismatched reply.
    appendWord(reply, id < 0 ? quint16((quint8(query.at(0)) << 8) | quint8(query.at(1))) : quint16(id));
    appendWord(reply, 0x8180);
    appendWord(reply, 1);
    appendWord(reply, answers);
    appendWord(reply, 0);
    appendWord(reply, 0);
    reply += query.mid(12);  // the question as asked
    return reply;
}

QByteArray DnsResponder::record(quint16 type, const QByteArray& data) {
    // A compression pointer to offset 12, so records must follow a head that repeats the question
    // there.
    QByteArray bytes("\xC0\x0C", 2);  // the owner: the question's name
    appendWord(bytes, type);
    appendWord(bytes, 1);
    // The explicit length keeps the leading zero bytes; 0x0E10 is 3600 seconds.
    bytes += QByteArray("\0\0\x0E\x10", 4);  // TTL
    appendWord(bytes, quint16(data.size()));
    return bytes + data;
}

QByteArray DnsResponder::mxRecord(quint16 preference, const QByteArray& exchangeName) {
    QByteArray data;
    appendWord(data, preference);
    return record(15, data + exchangeName);
}

QByteArray DnsResponder::wireName(const QString& name) {
    QByteArray bytes;
    for (const QString& label : name.split(QLatin1Char('.'), Qt::SkipEmptyParts)) {
        bytes += char(label.size());
        bytes += label.toLatin1();
    }
    return bytes + '\0';
}

}  // namespace mailtest
