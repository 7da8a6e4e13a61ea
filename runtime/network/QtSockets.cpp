/*
 * Puts Qt's TCP/TLS and UDP sockets behind the program's own socket interfaces and hands out their
 * two factories through one C function. Each wrapper turns Qt's signals into the callbacks it was
 * given and passes calls on to the Qt socket it holds. The factories create wrappers without a
 * parent, so the holder must end each one with dispose, whose deletion is finished by the event
 * loop.
 */
#include "runtime/network/QtSockets.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QSslConfiguration>
#include <QSslError>
#include <QSslSocket>
#include <QUdpSocket>

namespace {

os::SocketState stateOf(QAbstractSocket::SocketState state) {
    switch (state) {
    case QAbstractSocket::UnconnectedState: return os::SocketState::Unconnected;
    case QAbstractSocket::ConnectedState: return os::SocketState::Connected;
    case QAbstractSocket::ClosingState: return os::SocketState::Closing;
    // Host lookup counts as connecting too, so the caller sees one state from the start of a
    // connection until it stands.
    default: return os::SocketState::Connecting;
    }
}

/// Calls `event` with `arguments` when the owner set it.
template <class Event, class... Arguments>
void report(const Event& event, Arguments&&... arguments) {
    // An empty std::function throws when called, so callbacks left unset are skipped here.
    if (event) event(std::forward<Arguments>(arguments)...);
}

class TlsStreamSocket : public QObject, public os::StreamSocket {
public:
    TlsStreamSocket(os::StreamEvents events, qint64 readBufferBytes) : events_(std::move(events)) {
        // Once this many bytes wait unread, Qt stops taking more from the system, which slows the
        // sender; 0 means no limit. The caller has to keep reading for data to flow.
        socket_.setReadBufferSize(readBufferBytes);
        connect(&socket_, &QSslSocket::connected, this, [this] { report(events_.connected); });
        connect(&socket_, &QSslSocket::readyRead, this, [this] { report(events_.readyRead); });
        connect(&socket_, &QSslSocket::encrypted, this, [this] { report(events_.encrypted); });
        // Only reports the errors. Nothing here calls ignoreSslErrors, so Qt then gives up the
        // handshake, and the failure also arrives through the failed callback as Other.
        connect(&socket_, &QSslSocket::sslErrors, this, [this](const QList<QSslError>& errors) {
            QStringList texts;
            for (const QSslError& error : errors) texts << error.errorString();
            report(events_.tlsErrors, texts);
        });
        connect(&socket_, &QSslSocket::bytesWritten, this, [this](qint64 bytes) { report(events_.bytesWritten, bytes); });
        connect(&socket_, &QSslSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
            report(events_.failed, error == QAbstractSocket::RemoteHostClosedError ? os::SocketFailure::ClosedByPeer
                                                                                   : os::SocketFailure::Other);
        });
        connect(&socket_, &QSslSocket::disconnected, this, [this] { report(events_.disconnected); });
    }

    void dispose() override {
        // Cut the signals first: abort on an open connection emits disconnected at once, which
        // would call back into an owner that has let go.
        socket_.disconnect(this);
        socket_.abort();
        // Deferred, so dispose may be called from inside one of this socket's own callbacks.
        deleteLater();
    }
    void connectToHost(const QString& host, quint16 port, bool encrypted) override {
        if (!encrypted) return socket_.connectToHost(host, port);
        // Reads the default configuration at the time of the call, so certificates or protocols
        // the program has set since this socket was constructed apply.
        socket_.setSslConfiguration(QSslConfiguration::defaultConfiguration());
        socket_.connectToHostEncrypted(host, port);
    }
    // Upgrades a connection made without encryption, so the socket must already be connected; the
    // encrypted callback tells when the handshake is done.
    void startEncryption() override {
        socket_.setSslConfiguration(QSslConfiguration::defaultConfiguration());
        socket_.startClientEncryption();
    }
    bool isEncrypted() const override { return socket_.isEncrypted(); }
    // True only between the start of TLS and its completion: a plain socket fails the first test,
    // an encrypted one the second.
    bool isHandshaking() const override { return socket_.mode() != QSslSocket::UnencryptedMode && !socket_.isEncrypted(); }
    os::SocketState state() const override { return stateOf(socket_.state()); }
    QByteArray readAll() override { return socket_.readAll(); }
    void write(const QByteArray& bytes) override { socket_.write(bytes); }
    qint64 bytesToWrite() const override { return socket_.bytesToWrite(); }
    QString errorString() const override { return socket_.errorString(); }
    void abort() override { socket_.abort(); }

private:
    QSslSocket socket_;
    os::StreamEvents events_;
};

class UdpDatagramSocket : public QObject, public os::DatagramSocket {
public:
    explicit UdpDatagramSocket(std::function<void()> readyRead) : readyRead_(std::move(readyRead)) {
        connect(&socket_, &QUdpSocket::readyRead, this, [this] { report(readyRead_); });
    }

    void dispose() override {
        socket_.disconnect(this);
        socket_.abort();
        deleteLater();
    }
    bool connectTo(const QString& address, quint16 port) override {
        // Parses a numeric address and looks up no names, so a host name gives a null address and
        // false.
        const QHostAddress host(address);
        if (host.isNull()) return false;
        // Connected: the system passes on only datagrams from that address.
        socket_.connectToHost(host, port);
        // A timeout of 0 keeps this from blocking; the state is checked as well, so a socket that
        // is already connected counts.
        return socket_.waitForConnected(0) || socket_.state() == QAbstractSocket::ConnectedState;
    }
    // True means the system took the whole datagram, not that it arrived; an error gives -1, which
    // matches no size.
    bool send(const QByteArray& datagram) override { return socket_.write(datagram) == datagram.size(); }
    // Call it until it returns nothing: Qt does not signal readyRead again while a datagram is
    // left waiting. An empty datagram still comes back as a value, distinct from none.
    std::optional<QByteArray> nextDatagram() override {
        if (!socket_.hasPendingDatagrams()) return std::nullopt;
        return socket_.receiveDatagram().data();
    }

private:
    QUdpSocket socket_;
    std::function<void()> readyRead_;
};

os::StreamSocket* newStreamSocket(os::StreamEvents events, qint64 readBufferBytes) {
    return new TlsStreamSocket(std::move(events), readBufferBytes);
}

os::DatagramSocket* newDatagramSocket(std::function<void()> readyRead) {
    return new UdpDatagramSocket(std::move(readyRead));
}

}  // namespace

extern "C" const os::NetworkModule* quillaby_network_module() {
    // Static, so the returned pointer stays valid after the call for as long as the module is
    // loaded.
    static const os::NetworkModule module{&newStreamSocket, &newDatagramSocket};
    return &module;
}

extern "C" const char* quillaby_network_build() { return QB_BUILD_ID; }
