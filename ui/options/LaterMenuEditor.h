#pragma once
// The remind-later menu editor without widgets: the table of every choice, reading and
// writing the remind-later list ("10001|10022|0|..."), and the list operations of the
// editor's buttons on rows that carry their own selection.

#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace options {

/// One row of either list: the caption shown, the choice's command ID (0 a separator) and
/// whether the row is selected.
struct LaterMenuRow {
    qint32 id = 0;
    QString caption;
    bool selected = false;
    bool isSeparator() const { return id == 0; }
    bool operator==(const LaterMenuRow&) const = default;
};
using LaterMenuRows = QList<LaterMenuRow>;

/// The 76 rows of every choice and separator, in their fixed order, captioned in the
/// interface language in force.
LaterMenuRows AllLaterMenuChoices();

/// The rows of a remind-later list: each item that is exactly the decimal text of a choice ID
/// or "0" gives a row, in list order and as often as it occurs; every other item (empty,
/// leading zeros or blanks, 10018, text) gives none.
LaterMenuRows LaterMenuRowsOf(const QString& items);

/// The remind-later list of the rows (IDs joined by "|"); nothing for no rows, since an empty
/// menu is never stored.
std::optional<QString> LaterMenuItemsOf(const LaterMenuRows& rows);

/// Moves row `index` one place up (MoveOneSelectedUp): False at the top row, True otherwise
/// (also for an index below 0, which moves nothing). The moved row ends selected.
bool MoveOneSelectedUp(LaterMenuRows& rows, int index);
/// The mirror of MoveOneSelectedUp: False at the bottom row.
bool MoveOneSelectedDown(LaterMenuRows& rows, int index);
/// Up: every selected row one place up, blocks of selected rows together; nothing at all
/// when the top row is selected.
void MoveSelectedUp(LaterMenuRows& rows);
/// Down: the mirror of Up; nothing at all when the bottom row is selected.
void MoveSelectedDown(LaterMenuRows& rows);
/// Remove: every selected row goes; the others keep their order.
void RemoveSelected(LaterMenuRows& rows);
/// Add: the selected rows of `choices` are appended to `active` in the order of `choices`,
/// unselected; afterwards no row of `choices` is selected.
void AddSelected(LaterMenuRows& choices, LaterMenuRows& active);

}  // namespace options
