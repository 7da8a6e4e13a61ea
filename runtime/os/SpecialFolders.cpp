#include "runtime/os/SpecialFolders.h"

#include <QStandardPaths>

namespace os {

QString XdgSpecialFolders::documents() const {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty()) return documents;
    return QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
}

}  // namespace os
