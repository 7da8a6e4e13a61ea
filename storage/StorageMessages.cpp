/*
 * Turns storage failures into user texts: an error number goes through classifyError to a critical
 * message, while an unusable path is judged by what the disk holds there now.
 */
#include "storage/StorageMessages.h"

#include "storage/ErrorClass.h"
#include "storage/UserMessages.h"
#include "texts/InterfaceTexts.h"

#include <QFileInfo>

namespace storage {

QString freeSpaceMessage(const QString& lead) {
    return lead + QChar(13) + lggModMainMess3 + QLatin1Char(' ') +
           userMessages().freeSpaceText(QString());
}

QString UnusableDatabaseMessage(const QString& path, bool damaged) {
    const QString paragraph = QStringLiteral("\r\n\r\n");
    // exists() follows links, so a link whose target is gone counts as missing; the isSymLink()
    // test keeps such a link out of the not-found text.
    const QFileInfo file(path);
    // The text of a missing file says already what to do.
    if (!file.exists() && !file.isSymLink()) return lggDatabaseNotFound + paragraph + path;
    QString problem = lggDatabaseNoAccess;
    // The folder test comes first, so a folder is called a folder even when `damaged` is true.
    if (file.isDir()) problem = lggDatabaseIsFolder;
    else if (damaged) problem = lggDatabaseNotReminders;
    return problem + paragraph + path + paragraph + lggChooseOtherDatabase;
}

bool showClassifiedMessage(qint32 errorNumber, const QString& diskSpaceLead) {
    switch (classifyError(errorNumber)) {
    case ErrorClass::UnrecognisedFormat:
        userMessages().showMessage(lggProMess7, UserMessages::Icon::Critical);
        return true;
    case ErrorClass::Busy:
    case ErrorClass::NotWritable:
    case ErrorClass::FileAccessDenied:
        userMessages().showMessage(lggAccessDenied, UserMessages::Icon::Critical);
        return true;
    case ErrorClass::DiskSpace:
        userMessages().showMessage(freeSpaceMessage(diskSpaceLead), UserMessages::Icon::Critical);
        return true;
    // Both classes end in False, so a damaged file is not announced here.
    case ErrorClass::Damaged:
    case ErrorClass::Other:
        break;
    }
    return false;
}

}  // namespace storage
