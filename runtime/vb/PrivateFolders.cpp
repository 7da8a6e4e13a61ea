/*
 * Walks the absolute path from the root down, making each missing level with mkdir, so that a
 * parent is in place before its child.
 */
#include "runtime/vb/PrivateFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <sys/stat.h>

namespace vb {

int makePrivateFolders(const QString& path, Parents parents) {
    const QStringList names =
        QDir::cleanPath(QDir(path).absolutePath()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString level;
    for (qsizetype i = 0; i < names.size(); ++i) {
        level += QLatin1Char('/') + names[i];
        if (QFileInfo(level).isDir()) continue;
        if (parents == Parents::MustExist && i + 1 < names.size()) return ENOENT;
        // Another program may make the same level between the test and the call.
        if (::mkdir(QFile::encodeName(level).constData(), S_IRWXU) != 0 && errno != EEXIST) return errno;
        // EEXIST was let through above, so this tells a folder made meanwhile from a file of that
        // name.
        if (!QFileInfo(level).isDir()) return ENOTDIR;
    }
    return 0;
}

}  // namespace vb
