#pragma once
// The task row that the editor's settings make: which field of Tasks gets which value on Save,
// and the values of the task's entry in the main window's one-time or repeating list.

#include "ui/editor/EditorSettings.h"

#include "runtime/vb/Variant.h"
#include "runtime/vb/VbDate.h"
#include "scheduler/TaskRecord.h"

#include <QList>
#include <QString>

namespace editor {

/// One field of the row and the value it gets.
struct RowField {
    QString name;
    vb::Variant value;
};
using RowFields = QList<RowField>;

struct SaveContext {
    /// The kind to store: the kind list's index.
    int mode = 0;
    /// An edited postponed task keeps its chain of postponements (BasedID, PreviousID); a new
    /// task, a copy, a reactivated history entry and every other kind clear it.
    bool keepPostponementChain = false;
    /// The moment of saving: LastTime.
    vb::VbDate now;
};

/// Every field the save writes, in the order it writes them. Not among them: ID, Done,
/// Created, ErrorMessage, the password (it goes to the secret store), and SoundPath unless the
/// task's own sound is chosen. Times are whole minutes.
RowFields RowFieldsOf(const ScheduleSettings& schedule, const ActionSettings& action, const SaveContext& context);

/// The icon of the task's list entry: 0 sound, 1 message, 2 run, 3 show in the file manager,
/// 4 e-mail.
qint16 ListIcon(const scheduler::TaskRecord& row);
/// The entry text: the message, the object's path, the e-mail's subject and message, or for a
/// task that only plays a sound the sound's file.
QString EntryText(const ActionSettings& action, const scheduler::TaskRecord& row);

}  // namespace editor
