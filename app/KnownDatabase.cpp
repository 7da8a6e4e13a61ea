/*
 * Stores a path and a database identity as two settings, then judges gDatabasePath against them.
 * KeepKnownDatabase writes the pair, and both queries first go through pathHeldKnownDatabase, so a
 * path other than the kept one gets no wait.
 */
#include "app/KnownDatabase.h"

#include "app/mRegSettings.h"
#include "runtime/vb/Settings.h"
#include "storage/DatabaseIdentity.h"
#include "storage/StorageFiles.h"
#include "storage/StorageState.h"

namespace mMain {

namespace {

const QString kSection = QStringLiteral("DatabaseLocation");
const QString kPathKey = QStringLiteral("KnownPath");
const QString kIdentityKey = QStringLiteral("KnownIdentity");

QString setting(const QString& key) { return vb::GetSetting(mRegSettings::kProgramTitle, kSection, key); }

void saveSetting(const QString& key, const QString& value) {
    if (setting(key) != value) vb::SaveSetting(mRegSettings::kProgramTitle, kSection, key, value);
}

bool pathHeldKnownDatabase() {
    // The paths are compared as exact strings: another spelling of the same location does not
    // count as known.
    return !gDatabasePath.isEmpty() && setting(kPathKey) == gDatabasePath && !setting(kIdentityKey).isEmpty();
}

}  // namespace

void KeepKnownDatabase() {
    const QString identity = storage::connectedDatabase().identity;
    // A file only ever opened read-only has no identity: it is known by nothing that would
    // tell it from another file at the same path.
    if (identity.isEmpty()) return;
    saveSetting(kPathKey, gDatabasePath);
    saveSetting(kIdentityKey, identity);
}

bool KnownDatabaseMissing() {
    return pathHeldKnownDatabase() && !storage::files::fileOrFolderExists(gDatabasePath);
}

std::optional<storage::Availability> KnownDatabaseWait() {
    if (!pathHeldKnownDatabase()) return std::nullopt;
    // Tested before the damage flag, so that an absent file is reported as Missing even while
    // gDatabaseDamaged is set.
    if (!storage::files::fileOrFolderExists(gDatabasePath)) return storage::Availability::Missing;
    if (gDatabaseDamaged) return storage::Availability::Damaged;
    // The file is there and not flagged as damaged, so waiting is not the answer.
    return std::nullopt;
}

}  // namespace mMain
