#include "runtime/os/SpecialFolders.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace os {

QString XdgSpecialFolders::documents() const {
    // A desktop without a documents folder (none configured, or the configured one missing)
    // keeps the program's folder in the home folder instead of failing to make it.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
    return home();
}

QString XdgSpecialFolders::home() const { return QStandardPaths::writableLocation(QStandardPaths::HomeLocation); }

}  // namespace os
