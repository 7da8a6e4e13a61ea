#include "storage/OwedFactsStoreFile.h"

#include "runtime/dao/DaoErrors.h"
#include "runtime/dao/FileAccess.h"
#include "runtime/vb/VbError.h"
#include "storage/OwedFactCheck.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace storage::owedstore {

namespace {

const QString kJournalSuffix = QStringLiteral("-journal");

bool isOwnRegularFile(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode) &&
           info.st_uid == ::geteuid();
}

/// A name beside `path` that no other copy uses: the file made there is this copy's alone.
QString ownNameBeside(const QString& path) {
    return path + QStringLiteral(".making-") + QUuid::createUuid().toString(QUuid::Id128);
}

void removeMade(const QString& madePath) {
    dao::files::removeFileQuietly(madePath + kJournalSuffix);
    dao::files::removeFileQuietly(madePath);
}

}  // namespace

FileAt fileAt(const QString& path) {
    struct stat info {};
    const QByteArray native = QFile::encodeName(path);
    if (::lstat(native.constData(), &info) != 0) return errno == ENOENT ? FileAt::Missing : FileAt::Foreign;
    if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) return FileAt::Foreign;
    // The user's own file, open to others by some other program: private again.
    constexpr mode_t kOthersMayUse = S_IRWXG | S_IRWXO;
    if ((info.st_mode & kOthersMayUse) != 0) ::chmod(native.constData(), S_IRUSR | S_IWUSR);
    return info.st_size == 0 ? FileAt::Empty : FileAt::Own;
}

bool makeInPlace(const QString& path, const std::function<void(const QString& madePath)>& make) {
    const QString made = ownNameBeside(path);
    try {
        make(made);
    } catch (...) {
        removeMade(made);
        throw;
    }
    const int error = dao::files::renameWithoutReplacing(made, path);
    if (error == 0) {
        dao::files::syncFolderQuietly(QFileInfo(path).absolutePath());
        return true;
    }
    removeMade(made);
    if (error == EEXIST) return false;
    vb::Raise(error == ENOSPC ? dao::err::kNotEnoughSpace : dao::err::kCannotOpenFile, path);
    return false;
}

SetAside setAsideDamaged(const QString& path, const std::optional<dao::files::FileId>& found, QString& aside) {
    if (!found) return SetAside::Changed;
    // Earlier files set aside keep their names; a second one within the same second gets another.
    const QString base = setAsideName(path);
    aside = base;
    int error = dao::files::renameWithoutReplacing(path, aside);
    for (int n = 2; error == EEXIST && n < 100; ++n) {
        aside = base + QLatin1Char('-') + QString::number(n);
        error = dao::files::renameWithoutReplacing(path, aside);
    }
    if (error == ENOENT) return SetAside::Changed;
    if (error != 0) return SetAside::Failed;
    if (dao::files::fileIdAt(aside) != found) {
        // Another copy set the damaged file aside first and put a new store in its place.
        dao::files::renameWithoutReplacing(aside, path);
        return SetAside::Changed;
    }
    // Its journal goes with it: played into the new store it would damage that too.
    const QString journal = path + kJournalSuffix;
    if (isOwnRegularFile(journal)) dao::files::renameWithoutReplacing(journal, aside + kJournalSuffix);
    return SetAside::Done;
}

}  // namespace storage::owedstore
