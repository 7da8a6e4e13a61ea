// What the task database that another file brought to the path is told as: the same database
// says nothing, a copy of the one in use (or of the user's own) is another copy, anything else a
// different database, and the user's own file back ends what was said.

#include "app/DatabaseAtPath.h"

#include <gtest/gtest.h>

namespace {

using session::DatabaseAtPath;

TEST(DatabaseAtPath, AFileIsTheSameACopyADifferentDatabaseOrTheUsersOwnBack) {
    const struct {
        const char* file;
        const char* identity;
        const char* formerIdentity;
        const char* before;
        const char* own;
        bool carriedNone;
        DatabaseAtPath told;
    } cases[] = {
        {"the same file again", "mine", "", "mine", "", false, DatabaseAtPath::Same},
        {"a copy of it, given an identity of its own", "copy-1", "mine", "mine", "", false, DatabaseAtPath::Copy},
        {"another database renamed over it", "theirs", "", "mine", "", false, DatabaseAtPath::Different},
        {"a copy of another database", "copy-2", "theirs", "mine", "", false, DatabaseAtPath::Different},
        {"a file that carried no identity", "new-1", "", "mine", "", true, DatabaseAtPath::Different},
        {"another database after one never written", "theirs", "", "", "", false, DatabaseAtPath::Different},
        {"neither ever had an identity", "new-2", "", "", "", true, DatabaseAtPath::Copy},
        {"the user's own file back after another", "mine", "", "theirs", "mine", false, DatabaseAtPath::OwnBack},
        {"a copy of the user's own after another", "copy-3", "mine", "theirs", "mine", false, DatabaseAtPath::Copy},
        {"a third database after another", "third", "", "theirs", "mine", false, DatabaseAtPath::Different},
        {"the other one, still", "theirs", "", "theirs", "mine", false, DatabaseAtPath::Same},
    };
    for (const auto& c : cases) {
        storage::ConnectedDatabase now;
        now.identity = QString::fromLatin1(c.identity);
        now.formerIdentity = QString::fromLatin1(c.formerIdentity);
        now.carriedNone = c.carriedNone;
        EXPECT_EQ(session::CompareDatabaseAtPath(now, QString::fromLatin1(c.before), QString::fromLatin1(c.own)), c.told)
            << c.file;
    }
}

}  // namespace
