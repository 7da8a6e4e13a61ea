#pragma once
// A DNS server inside the test, on 127.0.0.1 and a free UDP port, that answers each query with
// the datagrams the test makes for it (crafted replies: another ID, another sender, pointer
// loops, silence).

#include <QByteArray>
#include <QList>
#include <QUdpSocket>
#include <functional>
#include <memory>

namespace mailtest {

class DnsResponder : public QObject {
    Q_OBJECT
public:
    struct Datagram {
        QByteArray bytes;
        bool fromOtherPort = false;  // sent from another socket than the one asked
    };
    using Script = std::function<QList<Datagram>(const QByteArray& query)>;

    DnsResponder();
    quint16 port() const { return socket_.localPort(); }
    Script script;
    QList<QByteArray> queries;

    /// The question's name of a query (labels joined by ".").
    static QString questionName(const QByteArray& query);
    static quint16 questionType(const QByteArray& query);
    /// A reply header for the query: its ID (or `id`), QR and RD set, the question copied, and
    /// `answers` as ANCOUNT; the answer records are appended by the caller.
    static QByteArray replyHead(const QByteArray& query, quint16 answers, int id = -1);
    /// An MX record whose owner points at the question (offset 12).
    static QByteArray mxRecord(quint16 preference, const QByteArray& exchangeName);
    /// A record of another type with the given data.
    static QByteArray record(quint16 type, const QByteArray& data);
    /// The wire form of a name ("mx.example.com" -> 2mx7example3com0).
    static QByteArray wireName(const QString& name);

private:
    void onQuery();
    QUdpSocket socket_;
    QUdpSocket other_;
};

}  // namespace mailtest
