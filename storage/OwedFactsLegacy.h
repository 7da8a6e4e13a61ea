#pragma once
// The file in which earlier versions kept the owed facts ("owed-facts.json" in the state
// folder, written whole at each change): read once, its facts moved into the store
// (storage/OwedFactsStore.h), then removed. What it holds is checked as the store's rows are.

#include "storage/OwedFactCheck.h"

#include <QList>
#include <QString>

namespace storage {

struct LegacyFacts {
    /// A file was there (and is to be removed once its facts are kept elsewhere).
    bool found = false;
    /// Its facts, as it held them.
    QList<StoredFact> facts;
    /// It could not be read as facts and was renamed to this path (kept for whoever looks).
    QString setAsideTo;
    /// It is there and could not be read (its permissions, a disk error): left as it is.
    bool unreadable = false;
};

/// The file's name in the state folder.
extern const QString kLegacyFactsFileName;

/// Reads the file at `path`, a regular file of the user's own (a link or anything else there is
/// left alone: nothing found); a file that is not of facts is set aside.
LegacyFacts readLegacyFacts(const QString& path);

}  // namespace storage
