#include "storage/StorageMessages.h"

#include "storage/ErrorClass.h"
#include "storage/UserMessages.h"
#include "texts/InterfaceTexts.h"

namespace storage {

QString freeSpaceMessage(const QString& lead) {
    return lead + QChar(13) + lggModMainMess3 + QLatin1Char(' ') +
           userMessages().freeSpaceText(QString());
}

bool showClassifiedMessage(qint32 errorNumber, const QString& diskSpaceLead) {
    switch (classifyError(errorNumber)) {
    case ErrorClass::UnrecognisedFormat:
        userMessages().showMessage(lggProMess7, UserMessages::Icon::Critical);
        return true;
    case ErrorClass::AccessDenied:
        userMessages().showMessage(lggAccessDenied, UserMessages::Icon::Critical);
        return true;
    case ErrorClass::DiskSpace:
        userMessages().showMessage(freeSpaceMessage(diskSpaceLead), UserMessages::Icon::Critical);
        return true;
    case ErrorClass::Other:
        break;
    }
    return false;
}

}  // namespace storage
