#include "runtime/os/NetworkSockets.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QObject>
#include <QTimer>

namespace os {

namespace {

const NetworkModule* gProvided = nullptr;
QString gModuleFile;

struct LoadedModule {
    const NetworkModule* module = nullptr;
    QString failure;  ///< why there is no module
};

/// The module's file: beside the program in the build tree, in the modules' folder when installed.
QString moduleFile() {
    if (!gModuleFile.isEmpty()) return gModuleFile;
    const QDir program(QCoreApplication::applicationDirPath());
    const QString beside = program.filePath(QLatin1String(kNetworkModuleFile));
    if (QFileInfo::exists(beside)) return beside;
    return QDir::cleanPath(program.filePath(QStringLiteral(QB_MODULES_FROM_PROGRAM "/") + QLatin1String(kNetworkModuleFile)));
}

/// The module at `file`, loaded, when it belongs to this build; it then stays loaded. Anything
/// else is let go again, so that a later try loads the file anew.
LoadedModule load(const QString& file) {
    QLibrary library(file);
    if (!library.load()) return {nullptr, library.errorString()};
    using Build = const char* (*)();
    const auto build = reinterpret_cast<Build>(library.resolve(kNetworkModuleBuild));
    const QString itsBuild = build != nullptr ? QString::fromUtf8(build()) : QStringLiteral("none");
    if (itsBuild != QLatin1String(QB_BUILD_ID)) {
        library.unload();
        return {nullptr, QStringLiteral("The network module %1 belongs to another build of the program (build %2, "
                                        "this program's is %3): the program was updated while it ran, and sends "
                                        "mail again once it is restarted.")
                             .arg(file, itsBuild, QLatin1String(QB_BUILD_ID))};
    }
    using Entry = const NetworkModule* (*)();
    const auto entry = reinterpret_cast<Entry>(library.resolve(kNetworkModuleEntry));
    const NetworkModule* module = entry != nullptr ? entry() : nullptr;
    if (module == nullptr) {
        const QString reason = library.errorString();
        library.unload();
        return {nullptr, reason};
    }
    return {module, {}};
}

/// The module, loaded on the first call that finds it; until then each call tries again.
LoadedModule loadedModule() {
    if (gProvided != nullptr) return {gProvided, {}};
    static const NetworkModule* loaded = nullptr;
    if (loaded != nullptr) return {loaded, {}};
    LoadedModule tried = load(moduleFile());
    loaded = tried.module;
    return tried;
}

/// What stands in for a connection without the module: each one fails with the loader's reason.
class UnloadedStreamSocket : public QObject, public StreamSocket {
public:
    UnloadedStreamSocket(StreamEvents events, QString reason) : events_(std::move(events)), reason_(std::move(reason)) {}

    void dispose() override {
        events_ = {};
        deleteLater();
    }
    void connectToHost(const QString&, quint16, bool) override {
        QTimer::singleShot(0, this, [this] {
            if (events_.failed) events_.failed(SocketFailure::Other);
        });
    }
    void startEncryption() override {}
    bool isEncrypted() const override { return false; }
    bool isHandshaking() const override { return false; }
    SocketState state() const override { return SocketState::Unconnected; }
    QByteArray readAll() override { return {}; }
    void write(const QByteArray&) override {}
    qint64 bytesToWrite() const override { return 0; }
    QString errorString() const override { return reason_; }
    void abort() override {}

private:
    StreamEvents events_;
    QString reason_;
};

class UnloadedDatagramSocket final : public DatagramSocket {
public:
    void dispose() override { delete this; }
    bool connectTo(const QString&, quint16) override { return false; }
    bool send(const QByteArray&) override { return false; }
    std::optional<QByteArray> nextDatagram() override { return std::nullopt; }
};

}  // namespace

void provideNetworkModule(const NetworkModule* module) { gProvided = module; }

void useNetworkModuleFile(const QString& file) { gModuleFile = file; }

StreamSocketPtr newStreamSocket(StreamEvents events, qint64 readBufferBytes) {
    const LoadedModule loaded = loadedModule();
    if (loaded.module == nullptr) return StreamSocketPtr(new UnloadedStreamSocket(std::move(events), loaded.failure));
    return StreamSocketPtr(loaded.module->newStreamSocket(std::move(events), readBufferBytes));
}

DatagramSocketPtr newDatagramSocket(std::function<void()> readyRead) {
    const LoadedModule loaded = loadedModule();
    if (loaded.module == nullptr) return DatagramSocketPtr(new UnloadedDatagramSocket);
    return DatagramSocketPtr(loaded.module->newDatagramSocket(std::move(readyRead)));
}

}  // namespace os
