/*
 * Reads DNS servers and the DNS domain from a resolver file's text. read() loads the file and
 * leaves the line-by-line work to parse(), then fills in a missing domain from the host name. A
 * file that cannot be opened is no error: the server list is then empty.
 */
#include "runtime/os/DnsConfiguration.h"

#include <QFile>
#include <QRegularExpression>
#include <QSysInfo>
#include <arpa/inet.h>

namespace os {

namespace {

/// A numeric IPv4 or IPv6 address, the latter with or without a scope ("fe80::1%eth0").
bool isNumericAddress(const QString& text) {
    // inet_pton does not take a scope, so "fe80::1%eth0" is tested as "fe80::1"; the caller still
    // stores the full text.
    const QByteArray address = text.section(QLatin1Char('%'), 0, 0).toLatin1();
    unsigned char bytes[sizeof(in6_addr)];
    if (text.contains(QLatin1Char(':'))) return ::inet_pton(AF_INET6, address.constData(), bytes) == 1;
    return !text.contains(QLatin1Char('%')) && ::inet_pton(AF_INET, address.constData(), bytes) == 1;
}

}  // namespace

ResolvConfDnsConfiguration::ResolvConfDnsConfiguration(QString path) : path_(std::move(path)) {}

ResolverConfiguration ResolvConfDnsConfiguration::parse(const QString& text) {
    ResolverConfiguration config;
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';'))) continue;
        const QStringList words = line.split(blanks, Qt::SkipEmptyParts);
        // A keyword without a value is skipped, so a bare "search" does not clear a domain found
        // earlier.
        if (words.size() < 2) continue;
        const QString& keyword = words.at(0);
        if (keyword == QLatin1String("nameserver")) {
            // Only numeric addresses: the resolver itself accepts nothing else here.
            if (isNumericAddress(words.at(1))) config.servers.append({words.at(1), 53});
        } else if (keyword == QLatin1String("domain") || keyword == QLatin1String("search")) {
            config.domain = words.at(1);  // the last of the two kinds of line wins
        }
    }
    return config;
}

ResolverConfiguration ResolvConfDnsConfiguration::read() const {
    QFile file(path_);
    ResolverConfiguration config;
    if (file.open(QIODevice::ReadOnly)) config = parse(QString::fromUtf8(file.readAll()));
    if (config.domain.isEmpty()) {
        const QString host = QSysInfo::machineHostName();
        const qsizetype dot = host.indexOf(QLatin1Char('.'));
        // For "pc.example.org" the dot is at 2 and the domain is "example.org". A name without a
        // dot gives -1 and leaves the domain empty.
        if (dot > 0) config.domain = host.mid(dot + 1);
    }
    return config;
}

}  // namespace os
