#pragma once
// Real servers for the peer tests, started and ended by the tests on 127.0.0.1: aiosmtpd (the
// Debian package's Python) as the SMTP server, dnsmasq as the DNS server, and a test CA with a
// server certificate made by the openssl command for STARTTLS.

#include "tests/support/TempDir.h"

#include <QJsonObject>
#include <QProcess>
#include <QSslConfiguration>
#include <QStringList>

namespace mailtest {

/// aiosmtpd on a free port of 127.0.0.1; every accepted message becomes a JSON record.
class SmtpPeer {
public:
    struct Options {
        QString user, password;    // set: AUTH LOGIN with these credentials
        QString cert, key;         // set: STARTTLS with this certificate (login only after it)
        bool implicitTls = false;  // with cert: TLS from the first byte instead of STARTTLS
        bool refuseRecipients = false;
        bool refuseData = false;
        bool hideAuth = false;     // no AUTH in the EHLO reply
        static Options login(const QString& user, const QString& password) {
            Options options;
            options.user = user;
            options.password = password;
            return options;
        }
    };
    explicit SmtpPeer(const Options& options);
    SmtpPeer() : SmtpPeer(Options{}) {}
    ~SmtpPeer();
    SmtpPeer(const SmtpPeer&) = delete;
    SmtpPeer& operator=(const SmtpPeer&) = delete;

    bool ready() const { return port_ != 0; }
    QString problem() const { return problem_; }
    quint16 port() const { return port_; }
    /// The records of the messages accepted so far, in order.
    QList<QJsonObject> messages() const;
    /// A command the server received, and whether the connection was encrypted then.
    struct Command {
        QString name;
        bool encrypted = false;
    };
    /// The commands received so far, in order.
    QList<Command> commands() const;
    /// The names of commands(), each with " (TLS)" after it when it came encrypted.
    QStringList commandNames() const;

private:
    testsupport::TempDir out_;
    QProcess process_;
    quint16 port_ = 0;
    QString problem_;
};

/// dnsmasq on a free UDP port of 127.0.0.1, answering only from its command line (no hosts
/// file, no upstream servers).
class DnsmasqPeer {
public:
    explicit DnsmasqPeer(const QStringList& extraArguments);
    ~DnsmasqPeer();
    DnsmasqPeer(const DnsmasqPeer&) = delete;
    DnsmasqPeer& operator=(const DnsmasqPeer&) = delete;
    bool ready() const { return ready_; }
    QString problem() const { return problem_; }
    quint16 port() const { return port_; }

private:
    QProcess process_;
    quint16 port_ = 0;
    bool ready_ = false;
    QString problem_;
};

/// A certificate authority and a server certificate for 127.0.0.1 and localhost, made now.
class TestCertificates {
public:
    TestCertificates();
    bool ready() const { return ready_; }
    QString problem() const { return problem_; }
    QString caFile() const { return dir_.file(QStringLiteral("ca.pem")); }
    QString certFile() const { return dir_.file(QStringLiteral("server.pem")); }
    QString keyFile() const { return dir_.file(QStringLiteral("server.key")); }

private:
    bool run(const QStringList& arguments);
    testsupport::TempDir dir_;
    bool ready_ = false;
    QString problem_;
};

/// Trusts a test CA (in place of the system's) while alive.
class TrustedCa {
public:
    explicit TrustedCa(const QString& caFile);
    ~TrustedCa();
    TrustedCa(const TrustedCa&) = delete;
    TrustedCa& operator=(const TrustedCa&) = delete;

private:
    QSslConfiguration previous_;
};

/// A free port of 127.0.0.1 for UDP (the peer binds it right after).
quint16 freeUdpPort();

}  // namespace mailtest
