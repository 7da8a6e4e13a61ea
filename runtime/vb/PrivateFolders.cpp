#include "runtime/vb/PrivateFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>

namespace vb {

int makePrivateFolders(const QString& path) {
    QString level;
    for (const QString& name : QDir::cleanPath(QDir(path).absolutePath()).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        level += QLatin1Char('/') + name;
        if (QFileInfo(level).isDir()) continue;
        // Another program may make the same level between the test and the call.
        if (::mkdir(QFile::encodeName(level).constData(), S_IRWXU) != 0 && errno != EEXIST) return errno;
    }
    return 0;
}

}  // namespace vb
