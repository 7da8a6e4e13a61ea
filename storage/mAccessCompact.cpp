#include "storage/mAccessCompact.h"

#include "core/ErrTrap.h"
#include "runtime/dao/DBEngine.h"
#include "runtime/vb/VbError.h"
#include "storage/DatabaseAvailability.h"
#include "storage/DatabaseIdentity.h"
#include "storage/FileWriteLock.h"
#include "storage/MaintenanceSteps.h"
#include "storage/StorageFiles.h"
#include "storage/StorageMessages.h"
#include "storage/UserMessages.h"
#include "texts/InterfaceTexts.h"

namespace mAccess {

namespace {
constexpr qsizetype kKeptAtEnd = 5;  // a dot and a four-letter extension
}

QString CompactionTempName(const QString& path) {
    if (path.size() < kKeptAtEnd) vb::Raise(vb::err::kInvalidProcedureCall);
    return path.left(path.size() - kKeptAtEnd) + QStringLiteral("_Temp") + path.right(kKeptAtEnd);
}

bool CompactDB(const QString& CompactingDBPathAndName, bool BackupBeforeCompactDB, bool EraseOld) {
    return ErrTrap::passOn(
        "mAccess.CompactDB(CompactingDBPathAndName,BackupBeforeCompactDB,EraseOld)",
        ErrTrap::args(CompactingDBPathAndName, BackupBeforeCompactDB, EraseOld), [&] {
        // Compaction writes a new file in place of the old one: through a link it compacts the
        // file the link reaches, and a file marked read-only or shared by another hard link is
        // left as it is (replacing it would drop the mark or part the links).
        const QString original = storage::files::resolvedFile(CompactingDBPathAndName);
        if (storage::files::regularFileExists(original) && !storage::files::replaceableFile(original))
            return true;
        try {
            storage::BusyPointer hourglass;
            const QString compacted = CompactionTempName(original);
            if (storage::files::fileOrFolderExists(compacted)) storage::files::removeFile(compacted);
            bool copied = false;
            {
                // Another program sharing the file commits nothing from before the copy is read
                // until the copy has taken the file's place: such a commit would go with the old
                // file.
                const storage::FileWriteLock noCommitsMeanwhile(original);
                dao::DBEngine::CompactDatabase(original, compacted, QString(), 0, dao::dbLangGeneral);
                copied = storage::files::regularFileExists(compacted);
                if (copied) {
                    // The compacted file is the same database: it takes the identity with it.
                    storage::HandOverIdentity(compacted, original);
                    storage::reach(storage::MaintenanceStep::CompactBeforeReplace);
                    storage::files::replaceFile(compacted, original);
                }
            }
            if (!copied) storage::userMessages().showMessage(lggF5Mess4, storage::UserMessages::Icon::Critical);
        } catch (const vb::VbError& error) {
            // Another program holds the file: a wait, for the caller's rule (nothing is lost).
            if (storage::unavailabilityOf(error.number(), true) == storage::Availability::Busy) throw;
            if (!storage::showClassifiedMessage(error.number(), lggF5Mess2)) throw;
            return false;
        }
        return true;
    });
}

}  // namespace mAccess
