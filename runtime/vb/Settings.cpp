#include "runtime/vb/Settings.h"

#include "runtime/vb/PrivateFolders.h"
#include "runtime/vb/VbError.h"

#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <memory>
#include <unistd.h>

namespace vb {
namespace {

constexpr QFileDevice::Permissions kPrivateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

void requireName(const QString& name) {
    if (name.isEmpty()) Raise(err::kInvalidProcedureCall);
}

QString configRoot() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

/// Creates the private folder and an empty 0600 file before the first write, so the file is
/// never readable by others, not even for a moment. Later rewrites keep its permissions.
void preparePrivateFile(const QString& appName) {
    const QString folder = configRoot() + QLatin1Char('/') + appName;
    if (makePrivateFolders(folder) != 0)
        Raise(err::kPathFileAccessError, QStringLiteral("Cannot create the settings folder"));
    QFile file(settingsFilePath(appName));
    if (!file.exists()) file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kPrivateFile);
}

std::unique_ptr<QSettings> openStore(const QString& appName) {
    return std::make_unique<QSettings>(settingsFilePath(appName), QSettings::IniFormat);
}

/// The stored spelling of `wanted` among `names`, compared without regard to case; `wanted`
/// itself when none matches.
QString storedSpelling(const QStringList& names, const QString& wanted) {
    for (const QString& name : names)
        if (name.compare(wanted, Qt::CaseInsensitive) == 0) return name;
    return wanted;
}

/// Enters the group of `section` (levels separated by "\"), following stored spellings.
/// Returns false when a level does not exist (the store is then left at the top).
bool enterSection(QSettings& store, const QString& section) {
    const QStringList levels = QString(section).replace(QLatin1Char('\\'), QLatin1Char('/'))
                                   .split(QLatin1Char('/'), Qt::SkipEmptyParts);
    bool exists = true;
    for (const QString& level : levels) {
        const QString stored = storedSpelling(store.childGroups(), level);
        exists = exists && store.childGroups().contains(stored);
        store.beginGroup(stored);
    }
    return exists && !levels.isEmpty();
}

QString asText(const QVariant& value) {
    if (value.metaType().id() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

/// A name beside `path` that no other write of this or another copy of the program uses.
QByteArray sideName(const QString& path, const char* what) {
    static int count = 0;
    return QFile::encodeName(path) + '.' + what + '-' + QByteArray::number(::getpid()) + '-' +
           QByteArray::number(++count);
}

/// The settings file as it was, under a second name beside it (a hard link: it needs no room
/// on a full disk), for putting back when a write fails; gone with this object otherwise.
class KeptFile {
public:
    explicit KeptFile(const QString& path)
        : path_(QFile::encodeName(path)), kept_(sideName(path, "kept")),
          keeping_(::link(path_.constData(), kept_.constData()) == 0) {}
    // Also after putBack(): a file that was never replaced is the kept one itself, which a
    // rename onto its own other name leaves under both names.
    ~KeptFile() {
        if (keeping_) ::unlink(kept_.constData());
    }
    KeptFile(const KeptFile&) = delete;
    KeptFile& operator=(const KeptFile&) = delete;

    void putBack() {
        if (keeping_) ::rename(kept_.constData(), path_.constData());
    }

private:
    QByteArray path_;
    QByteArray kept_;
    bool keeping_;
};

/// Whether the file on the disk holds every setting of the store. The file is read afresh
/// under a second name: QSettings answers for the first from its memory.
bool writtenWhole(const QString& path) {
    const QByteArray fresh = sideName(path, "check");
    if (::link(QFile::encodeName(path).constData(), fresh.constData()) != 0) return true;
    bool whole = true;
    {
        const QSettings memory(path, QSettings::IniFormat);
        const QSettings disk(QFile::decodeName(fresh), QSettings::IniFormat);
        const QStringList keys = memory.allKeys();
        whole = disk.allKeys().size() == keys.size();
        for (const QString& key : keys) whole = whole && disk.value(key) == memory.value(key);
    }
    ::unlink(fresh.constData());
    return whole;
}

void writeThrough(QSettings& store, const QString& appName) {
    const QString path = settingsFilePath(appName);
    KeptFile before(path);
    store.sync();
    // A FormatError only says that lines of a hand-edited file could not be read; the file was
    // written all the same. Only a file that could not be written is a failure. On a full disk
    // QSettings can also put a file cut short in place and say nothing: the file is read back,
    // and the one it replaced goes back.
    if (store.status() == QSettings::AccessError || !writtenWhole(path)) {
        before.putBack();
        Raise(err::kPathFileAccessError, QStringLiteral("Cannot write the settings file"));
    }
    QFile::setPermissions(path, kPrivateFile);
}

}  // namespace

QString settingsFilePath(const QString& appName) {
    return configRoot() + QLatin1Char('/') + appName + QLatin1Char('/') + appName +
           QStringLiteral(".conf");
}

QString GetSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue) {
    requireName(appName);
    requireName(section);
    requireName(key);
    if (!QFile::exists(settingsFilePath(appName))) return defaultValue;
    auto store = openStore(appName);
    if (!enterSection(*store, section)) return defaultValue;
    const QString stored = storedSpelling(store->childKeys(), key);
    if (!store->contains(stored)) return defaultValue;
    return asText(store->value(stored));
}

void SaveSetting(const QString& appName, const QString& section, const QString& key,
                 const QString& setting) {
    requireName(appName);
    requireName(section);
    requireName(key);
    preparePrivateFile(appName);
    auto store = openStore(appName);
    enterSection(*store, section);
    store->setValue(storedSpelling(store->childKeys(), key), setting);
    writeThrough(*store, appName);
}

void DeleteSetting(const QString& appName, const QString& section, const QString& key) {
    requireName(appName);
    requireName(section);
    if (!QFile::exists(settingsFilePath(appName))) Raise(err::kInvalidProcedureCall);
    auto store = openStore(appName);
    if (!enterSection(*store, section)) Raise(err::kInvalidProcedureCall);
    if (key.isEmpty()) {
        store->remove(QString());  // inside the group: removes the group and all below it
    } else {
        const QString stored = storedSpelling(store->childKeys(), key);
        if (!store->contains(stored)) Raise(err::kInvalidProcedureCall);
        store->remove(stored);
    }
    writeThrough(*store, appName);
}

}  // namespace vb
