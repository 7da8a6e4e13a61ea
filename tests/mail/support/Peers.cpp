/*
 * Starts outside programs and reports their failure as a problem text instead of an assertion, so
 * a test asks for readiness before it uses a port. The SMTP peer names its port on standard output
 * and leaves its records in a temporary directory, which is read again on each request. The DNS
 * peer is given a port chosen beforehand and is probed until it replies. Certificates come from
 * three chained openssl runs, and a guard object swaps the process-wide TLS trust for as long as
 * it lives.
 */
#include "tests/mail/support/Peers.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QNetworkDatagram>
#include <QSslCertificate>
#include <QThread>
#include <QUdpSocket>
#include <algorithm>

namespace mailtest {
namespace {
/// The Debian package's Python, which has aiosmtpd (a python3 earlier on PATH may not).
const QString kPython = QStringLiteral("/usr/bin/python3");
}

quint16 freeUdpPort() {
    QUdpSocket probe;
    // Port 0 lets the system choose. The probe closes on return, which leaves the port open for
    // the peer to bind.
    probe.bind(QHostAddress::LocalHost, 0);
    return probe.localPort();
}

SmtpPeer::SmtpPeer(const Options& options) {
    QStringList arguments{QString::fromUtf8(QB_SOURCE_DIR "/tests/mail/peers/smtp_peer.py"),
                          QStringLiteral("--out"), out_.path()};
    // The test is for null, not for empty: a user set to "" still turns the login on.
    if (!options.user.isNull()) arguments << QStringLiteral("--user") << options.user << QStringLiteral("--password") << options.password;
    if (!options.cert.isEmpty()) arguments << QStringLiteral("--cert") << options.cert << QStringLiteral("--key") << options.key;
    if (options.implicitTls) arguments << QStringLiteral("--implicit-tls");
    if (options.refuseRecipients) arguments << QStringLiteral("--refuse-rcpt");
    if (options.refuseData) arguments << QStringLiteral("--refuse-data");
    if (options.hideAuth) arguments << QStringLiteral("--hide-auth");
    // Python's error output goes straight to the test's own, while standard output stays readable
    // here for the READY line.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(kPython, arguments);
    // Also false when the process could not start or has ended. port_ then stays 0, which ready()
    // takes as not ready.
    if (!process_.waitForReadyRead(15000)) {
        problem_ = QStringLiteral("aiosmtpd did not start");
        return;
    }
    const QByteArray line = process_.readLine().trimmed();
    if (!line.startsWith("READY ")) {
        problem_ = QStringLiteral("aiosmtpd said: ") + QString::fromUtf8(line);
        return;
    }
    // "READY 40123" loses its first six characters and gives 40123; text that is no number gives
    // 0, again not ready.
    port_ = quint16(line.mid(6).toUInt());
}

SmtpPeer::~SmtpPeer() {
    process_.closeWriteChannel();  // the peer ends when its input closes
    // The wait after kill() makes sure that the process is gone before its output directory is
    // removed with the members.
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

QList<QJsonObject> SmtpPeer::messages() const {
    QList<QJsonObject> records;
    QStringList names = QDir(out_.path()).entryList({QStringLiteral("*.json")}, QDir::Files);
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    for (const QString& name : names) {
        QFile file(out_.file(name));
        // A file that cannot be opened adds no record; one that holds no valid JSON object adds an
        // empty object.
        if (file.open(QIODevice::ReadOnly)) records << QJsonDocument::fromJson(file.readAll()).object();
    }
    return records;
}

QList<SmtpPeer::Command> SmtpPeer::commands() const {
    QList<Command> commands;
    QFile file(out_.file(QStringLiteral("commands.jsonl")));
    // As long as the file does not exist, the answer is an empty list and not an error.
    if (!file.open(QIODevice::ReadOnly)) return commands;
    // The file holds one JSON object per line, so it is parsed line by line and not as one
    // document.
    while (!file.atEnd()) {
        const QJsonObject entry = QJsonDocument::fromJson(file.readLine()).object();
        commands << Command{entry[QStringLiteral("command")].toString(), entry[QStringLiteral("tls")].toBool()};
    }
    return commands;
}

QStringList SmtpPeer::commandNames() const {
    QStringList names;
    // An EHLO before the handshake reads "EHLO", the one after it "EHLO (TLS)", so a test can
    // compare the whole order at once.
    for (const Command& command : commands()) names << command.name + (command.encrypted ? QStringLiteral(" (TLS)") : QString());
    return names;
}

TrustedCa::TrustedCa(const QString& caFile) : previous_(QSslConfiguration::defaultConfiguration()) {
    QSslConfiguration config = previous_;
    // This replaces the list instead of adding to it, so certificates from the system's
    // authorities fail too. Connections that already exist keep their own configuration.
    config.setCaCertificates(QSslCertificate::fromPath(caFile));
    QSslConfiguration::setDefaultConfiguration(config);
}

// Puts back the saved configuration whole. Guards that overlap must therefore end in reverse
// order.
TrustedCa::~TrustedCa() { QSslConfiguration::setDefaultConfiguration(previous_); }

DnsmasqPeer::DnsmasqPeer(const QStringList& extraArguments) {
    port_ = freeUdpPort();
    // In the foreground, the process started here is the server itself, so terminate() reaches it.
    // The empty configuration and the --no options keep the machine's DNS settings out of the
    // answers.
    QStringList arguments{QStringLiteral("--keep-in-foreground"), QStringLiteral("--conf-file=/dev/null"),
                          QStringLiteral("--no-resolv"), QStringLiteral("--no-hosts"), QStringLiteral("--no-poll"),
                          QStringLiteral("--bind-interfaces"), QStringLiteral("--listen-address=127.0.0.1"),
                          QStringLiteral("--pid-file="),
                          QStringLiteral("--user=root"), QStringLiteral("--log-facility=/dev/null"),
                          QStringLiteral("--port=%1").arg(port_)};
    process_.setProcessChannelMode(QProcess::ForwardedChannels);
    process_.start(QStringLiteral("/usr/sbin/dnsmasq"), arguments + extraArguments);
    // Started means only that the program runs, not that it listens yet; the probe below finds
    // that out.
    if (!process_.waitForStarted(5000)) {
        problem_ = QStringLiteral("dnsmasq did not start");
        return;
    }
    // Ready once it answers on its port (a refusal before it listens is no answer).
    const QByteArray query("\x12\x34\x01\x00\x00\x01\x00\x00\x00\x00\x00\x00\x05probe\x04test\x00\x00\x01\x00\x01", 28);
    // Each round takes a fresh socket, so an error left by an earlier attempt cannot spoil the
    // next. With 100 ms of waiting and 20 ms of sleep, 100 rounds last about 12 s at most; the
    // loop ends sooner if dnsmasq exits.
    for (int i = 0; i < 100 && !ready_ && process_.state() == QProcess::Running; ++i) {
        QUdpSocket probe;
        probe.bind(QHostAddress::LocalHost, 0);
        probe.writeDatagram(query, QHostAddress::LocalHost, port_);
        // A DNS header has 12 bytes. Any reply of that size counts, whatever its result code, so
        // the name asked for need not be configured.
        if (probe.waitForReadyRead(100) && probe.hasPendingDatagrams()) ready_ = probe.receiveDatagram().data().size() >= 12;
        if (!ready_) QThread::msleep(20);
    }
    if (!ready_) problem_ = QStringLiteral("dnsmasq did not answer");
}

DnsmasqPeer::~DnsmasqPeer() {
    process_.terminate();
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

TestCertificates::TestCertificates() {
    const QString ca = dir_.file(QStringLiteral("ca.key"));
    const QString csr = dir_.file(QStringLiteral("server.csr"));
    const QString ext = dir_.file(QStringLiteral("server.ext"));
    QFile extensions(ext);
    if (!extensions.open(QIODevice::WriteOnly)) return;
    // A client compares the host it dialled with these names, so both the address and localhost
    // have to be listed.
    extensions.write("subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n"
                     "keyUsage=digitalSignature,keyEncipherment\nextendedKeyUsage=serverAuth\n");
    // Closing writes the buffered text to disk before openssl reads the file.
    extensions.close();
    // Elliptic-curve keys: made in milliseconds, where RSA keys take a good part of a second.
    const QStringList newKey{"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
    // The order matters: the CA first, then the server's key and request, then the certificate
    // signed from both. && stops at the first failure, whose text stays in problem_.
    ready_ = run(QStringList{"req", "-x509"} + newKey +
                 QStringList{"-days", "2", "-subj", "/CN=Quillaby Test CA", "-keyout", ca, "-out", caFile()}) &&
             run(QStringList{"req"} + newKey + QStringList{"-subj", "/CN=localhost", "-keyout", keyFile(), "-out", csr}) &&
             run({"x509", "-req", "-in", csr, "-CA", caFile(), "-CAkey", ca, "-CAcreateserial", "-days", "2",
                  "-extfile", ext, "-out", certFile()});
}

bool TestCertificates::run(const QStringList& arguments) {
    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"), arguments);
    // Also false when openssl cannot be started or takes over 30 s. With the channels merged,
    // readAll() below includes its error messages.
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) {
        problem_ = QStringLiteral("openssl failed: ") + QString::fromUtf8(openssl.readAll());
        return false;
    }
    return true;
}

}  // namespace mailtest
