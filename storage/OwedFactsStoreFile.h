#pragma once
// The file of the owed facts' store (storage/OwedFactsStore.h) as it is found, made and set
// aside. Two copies of the program may start together on one state folder, and each may find
// what the other is doing at any moment:
// - a new store is made whole under a name of its own beside the store's and only then moved to
//   the store's name, unless a file stands there by then (another copy's, used instead): no
//   copy ever finds a store half made by this program;
// - an empty file, or a database without the store's tables, is a store being made where it
//   stands (as earlier versions made it): it is completed, never taken for damaged;
// - a file found damaged is set aside only while its name still holds that very file: a store
//   another copy put there meanwhile is put back;
// - nothing is removed but the files made under a name of their own.

#include "runtime/dao/FileId.h"

#include <QString>
#include <functional>
#include <optional>

namespace storage::owedstore {

/// What stands at the store's path, the link itself where one stands there.
enum class FileAt { Missing, Empty, Own, Foreign };

/// Looks at `path` without following a link. The user's own regular file is made private
/// again where another program opened it to others.
FileAt fileAt(const QString& path);

/// Makes a store at `path`: `make` fills the new file, made under a name of its own in the same
/// folder, which is then moved to `path` unless a file stands there. False when one did (another
/// copy's store, which is used instead); raises the engine's error when the file cannot be made
/// (what was made is removed).
bool makeInPlace(const QString& path, const std::function<void(const QString& madePath)>& make);

enum class SetAside {
    Done,     ///< the file is beside the path under `aside`
    Changed,  ///< the path held another file by then (another copy's doing): look again
    Failed,   ///< it could not be moved: left as it is
};

/// Moves the file `found` (which stood at `path` when it was found damaged) and its journal
/// aside, under a name that keeps every earlier one.
SetAside setAsideDamaged(const QString& path, const std::optional<dao::files::FileId>& found, QString& aside);

}  // namespace storage::owedstore
