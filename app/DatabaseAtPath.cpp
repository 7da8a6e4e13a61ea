#include "app/DatabaseAtPath.h"

namespace session {

DatabaseAtPath CompareDatabaseAtPath(const storage::ConnectedDatabase& now, const QString& before, const QString& own) {
    if (!own.isEmpty() && now.identity == own) return DatabaseAtPath::OwnBack;
    if (now.identity == before) return DatabaseAtPath::Same;
    // A copy carries the identity of the file it was made from until its first writable
    // connection gives it one of its own; a copy of the user's own database is one as well.
    const bool copy = !now.formerIdentity.isEmpty() && (now.formerIdentity == before || now.formerIdentity == own);
    // A file in use that never had an identity (only ever read) and one that has none either
    // cannot be told apart: nothing says they are different databases.
    const bool neitherKnown = before.isEmpty() && now.carriedNone;
    return copy || neitherKnown ? DatabaseAtPath::Copy : DatabaseAtPath::Different;
}

}  // namespace session
