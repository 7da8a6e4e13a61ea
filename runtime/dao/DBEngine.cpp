/*
 * Front door of the engine: calls that open or create a database go to one default workspace built
 * on first use, and whole-file copies and compaction go straight to the backup helpers without a
 * workspace. Engine options sit in a process-wide table that a connection reads once, while it is
 * being configured.
 */
#include "runtime/dao/DBEngine.h"

#include <sqlite3.h>

#include "runtime/dao/DaoErrors.h"
#include "runtime/dao/DaoState.h"
#include "runtime/dao/OnlineBackup.h"

#include <QHash>

namespace dao {
namespace {

// A function-local static exists from its first call, so code running during static initialization
// can already use it.
QHash<int, vb::Variant>& options() {
    static QHash<int, vb::Variant> values;
    return values;
}

Workspace& defaultWorkspace() {
    static Workspace workspace = DBEngine::CreateWorkspace(QStringLiteral("#Default Workspace#"),
                                                           QStringLiteral("admin"), QString());
    return workspace;
}

}  // namespace

Workspace DBEngine::CreateWorkspace(const QString& name, const QString& user, const QString& /*password*/,
                                    int type) {
    // Checked before any state is made, so a refused type leaves nothing behind.
    if (type != dbUseJet)
        raise(err::kInvalidArgument, QStringLiteral("workspace type %1").arg(type));
    auto state = std::make_shared<detail::WorkspaceState>();
    state->name = name;
    state->user = user;
    return Workspace(std::move(state));
}

Workspace DBEngine::DefaultWorkspace() { return defaultWorkspace(); }

Database DBEngine::OpenDatabase(const QString& path, bool exclusive, bool readOnly, const QString& connect) {
    return defaultWorkspace().OpenDatabase(path, exclusive, readOnly, connect);
}

Database DBEngine::CreateDatabase(const QString& path, const QString& locale, int options) {
    return defaultWorkspace().CreateDatabase(path, locale, options);
}

void DBEngine::SetOption(int option, const vb::Variant& value) { options().insert(option, value); }

// An unset option yields an Empty Variant without adding an entry; Connection::configure then
// leaves the cache size alone. A stored 32 becomes max(64, 32), so cache_size = -64.
vb::Variant DBEngine::GetOption(int option) { return options().value(option); }

void DBEngine::CompactDatabase(const QString& source, const QString& destination, const QString& /*locale*/,
                               int /*options*/, const QString& /*sourceConnect*/) {
    detail::compactDatabaseFile(source, destination);
}

void DBEngine::CopyDatabase(const QString& source, const QString& destination) {
    detail::copyDatabaseFile(source, destination);
}

QString DBEngine::EngineVersion() {
    // Asks the library loaded at run time, which can differ from the header compiled against.
    return QStringLiteral("SQLite ") + QString::fromLatin1(sqlite3_libversion());
}

}  // namespace dao
