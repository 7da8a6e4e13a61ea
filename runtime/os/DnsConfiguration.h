#pragma once
// The computer's DNS servers and DNS domain, as the system's resolver configuration gives them.
// The mail client's MX lookup asks only the servers named here; tests install a configuration
// that names a server of their own on loopback.

#include <QList>
#include <QString>

namespace os {

struct DnsServer {
    QString address;  // a numeric IPv4 or IPv6 address
    quint16 port = 53;
};

struct ResolverConfiguration {
    QList<DnsServer> servers;  // in the order of the configuration
    QString domain;            // the computer's DNS domain; empty when none is known
};

class DnsConfiguration {
public:
    virtual ~DnsConfiguration() = default;
    /// Read anew at each call, so a changed network is seen by the next lookup.
    virtual ResolverConfiguration read() const = 0;
};

/// The resolver configuration file (/etc/resolv.conf): its "nameserver" lines in order, and
/// the domain of the last "domain" or "search" line (the first domain a "search" line names);
/// without either, the domain part of the host's own name.
class ResolvConfDnsConfiguration : public DnsConfiguration {
public:
    explicit ResolvConfDnsConfiguration(QString path = QStringLiteral("/etc/resolv.conf"));
    ResolverConfiguration read() const override;
    /// The configuration that a file's text gives (without the host-name fallback).
    static ResolverConfiguration parse(const QString& text);

private:
    QString path_;
};

}  // namespace os
