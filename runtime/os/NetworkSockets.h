#pragma once
// The network connections of the mail client: a TCP connection that can turn to TLS, and a UDP
// socket for DNS questions. Their implementation (runtime/network, over Qt Network) is a module,
// beside the program in the build tree and in <libdir>/quillaby when installed, loaded when the
// first connection is made, not at the start: Qt Network brings TLS, Kerberos and proxy
// libraries that a program at rest need not keep in memory.
//
// Contract:
// - newStreamSocket() and newDatagramSocket() load the module, which then stays loaded for the
//   program's life. A module of another build of the program (a package update may put a newer
//   one beside a program that runs for days) is refused: its entry points need not match this
//   program's. When it cannot be loaded or is refused, they give a socket that fails every
//   connection with the reason (a stream socket reports `failed` from the event loop; a datagram
//   socket's connectTo() is false), so a send ends as with any unreachable server; the next
//   connection, the next mail's, tries again.
// - Every event comes from the event loop. A socket is given back with its deleter: it stops
//   reporting and closes its connection at once, and goes once the event loop is back (an
//   owner may give it back from within one of its events).

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace os {

enum class SocketState { Unconnected, Connecting, Connected, Closing };

/// Why a stream connection failed: the peer closed it, or anything else (errorString()).
enum class SocketFailure { ClosedByPeer, Other };

struct StreamEvents {
    std::function<void()> connected;
    std::function<void()> readyRead;
    std::function<void()> encrypted;
    /// The certificate check's complaints, reported before the failure they cause.
    std::function<void(const QStringList& errors)> tlsErrors;
    std::function<void(qint64 bytes)> bytesWritten;
    std::function<void(SocketFailure failure)> failed;
    std::function<void()> disconnected;
};

class StreamSocket {
public:
    /// Stops every event, closes the connection and lets the socket go (see the contract).
    virtual void dispose() = 0;
    /// Connects to `host` (a name or an address); `encrypted` starts TLS at once, with the
    /// system's trust as it is now, checking the certificate against `host`.
    virtual void connectToHost(const QString& host, quint16 port, bool encrypted) = 0;
    /// Turns the connection to TLS (STARTTLS), with the system's trust as it is now.
    virtual void startEncryption() = 0;
    virtual bool isEncrypted() const = 0;
    /// True between the start of TLS and its end.
    virtual bool isHandshaking() const = 0;
    virtual SocketState state() const = 0;
    virtual QByteArray readAll() = 0;
    virtual void write(const QByteArray& bytes) = 0;
    virtual qint64 bytesToWrite() const = 0;
    virtual QString errorString() const = 0;
    virtual void abort() = 0;

protected:
    ~StreamSocket() = default;
};

class DatagramSocket {
public:
    virtual void dispose() = 0;
    /// Takes datagrams from the numeric `address` only; false when it cannot.
    virtual bool connectTo(const QString& address, quint16 port) = 0;
    virtual bool send(const QByteArray& datagram) = 0;
    /// The next datagram received, oldest first; nothing when none is waiting.
    virtual std::optional<QByteArray> nextDatagram() = 0;

protected:
    ~DatagramSocket() = default;
};

struct SocketDisposer {
    template <class Socket>
    void operator()(Socket* socket) const {
        socket->dispose();
    }
};
using StreamSocketPtr = std::unique_ptr<StreamSocket, SocketDisposer>;
using DatagramSocketPtr = std::unique_ptr<DatagramSocket, SocketDisposer>;

/// `readBufferBytes` bounds what the socket keeps of received data before readAll() takes it.
StreamSocketPtr newStreamSocket(StreamEvents events, qint64 readBufferBytes);
/// `readyRead` is called when datagrams are waiting.
DatagramSocketPtr newDatagramSocket(std::function<void()> readyRead);

/// What the module gives: its entry point, `kNetworkModuleEntry`, returns this table, and
/// `kNetworkModuleBuild` the id of the build it belongs to (a text made when the build was
/// configured).
struct NetworkModule {
    StreamSocket* (*newStreamSocket)(StreamEvents events, qint64 readBufferBytes);
    DatagramSocket* (*newDatagramSocket)(std::function<void()> readyRead);
};
inline constexpr char kNetworkModuleEntry[] = "quillaby_network_module";
inline constexpr char kNetworkModuleBuild[] = "quillaby_network_build";
inline constexpr char kNetworkModuleFile[] = "quillaby-network.so";

/// A module linked into the process (the tests, which run apart from the program's folder),
/// used instead of the file while it is set.
void provideNetworkModule(const NetworkModule* module);

/// The module's file where it is not the program's own (the tests); empty for the program's.
void useNetworkModuleFile(const QString& file);

}  // namespace os
