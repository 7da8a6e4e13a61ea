#pragma once
// The database engine: workspaces, engine options, compaction and copies of whole files.

#include "runtime/dao/Database.h"
#include "runtime/dao/Workspace.h"
#include "runtime/vb/Variant.h"

#include <QString>

namespace dao {

class DBEngine {
public:
    DBEngine() = delete;

    /// A new workspace. The user and password are accepted (there are no engine users);
    /// `type` must be dbUseJet.
    static Workspace CreateWorkspace(const QString& name, const QString& user,
                                     const QString& password, int type = dbUseJet);
    /// The workspace that DBEngine::OpenDatabase and CreateDatabase use.
    static Workspace DefaultWorkspace();
    static Database OpenDatabase(const QString& path, bool exclusive = false, bool readOnly = false,
                                 const QString& connect = {});
    static Database CreateDatabase(const QString& path, const QString& locale = dbLangGeneral,
                                   int options = dbVersion40);

    /// Engine options: dbMaxBufferSize sets the page cache (kilobytes) of connections opened
    /// afterwards; dbMaxLocksPerFile and others are recorded only (SQLite needs no lock table).
    static void SetOption(int option, const vb::Variant& value);
    /// The last value set for an option (Empty when never set).
    static vb::Variant GetOption(int option);

    /// Writes a compacted copy of `source` to `destination` (which must not exist: 3204). The
    /// copy is made in a temporary file in the destination's folder and renamed onto the
    /// destination only when complete; the source is never changed. `source` must not be open
    /// in this process for writing. Connect strings and options are accepted and ignored.
    static void CompactDatabase(const QString& source, const QString& destination,
                                const QString& destinationLocale = {}, int options = 0,
                                const QString& sourceConnect = {});

    /// Copies the database file `source` to `destination` through SQLite's online backup: the
    /// copy is consistent while others use the source, lands in a temporary file first and
    /// replaces `destination` only when complete. Created 0600.
    static void CopyDatabase(const QString& source, const QString& destination);

    static QString Version() { return QStringLiteral("3.6"); }
    /// The storage engine underneath, for reports: "SQLite 3.40.1".
    static QString EngineVersion();
};

}  // namespace dao
