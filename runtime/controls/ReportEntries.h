#pragma once
// What a report list shows: entries numbered 0..count()-1, each shown or hidden, whose cells the
// list asks for when it draws them. The list holds only the numbers of the entries it shows, in
// its order; so a list of a million entries costs what the entries keep of their own, and a
// cell's text is made when the cell is drawn.
//
// A list shows its own records (ReportRecords) unless it is given other entries
// (ReportList::setEntries). Other entries tell the list what they change: an entry's number
// names it until the entries are removed (ReportList::removeAll), entries added at the end and
// changes of what is shown show at the next populate(), and an entry that goes at once leaves
// through ReportList::takeEntryOut.

#include "runtime/controls/ReportSortKey.h"

#include <QColor>
#include <QString>
#include <optional>
#include <vector>

namespace controls {

/// How one cell is drawn: the hook starts from the item's own bold and colour.
struct ReportCellStyle {
    bool bold = false;
    bool strikeOut = false;
    QColor textColor;  // invalid: the list's own colour
};

/// What one cell shows.
struct ReportCell {
    QString caption;
    int icon = -1;  ///< index into the list's icons; -1 for none
    bool hasCheckbox = false;
    bool checked = false;
    ReportCellStyle style;
};

class ReportEntries {
public:
    virtual ~ReportEntries() = default;

    virtual int count() const = 0;
    /// Whether the entry gets a row at the next populate().
    virtual bool isShown(int entry) const = 0;
    /// Shows or hides the entry from the next populate() on (entries may keep some hidden).
    virtual void setShown(int entry, bool shown) = 0;
    /// Every entry goes (ReportList::removeAll, which takes the rows out first).
    virtual void removeAll() = 0;
    /// The entry goes (ReportList::removeEntry, which takes its row out first); the numbers of
    /// the others may change, as the entries say.
    virtual void remove(int entry) = 0;
    /// What names the entry across a refill: the list's place (ReportList::place) is kept by it.
    virtual qint64 keyOf(int entry) const = 0;
    /// The first entry with the key; nothing when none has it. Entries of their own may find it
    /// faster than by looking at each.
    virtual std::optional<int> find(qint64 key) const;
    /// What the cell of item `itemIndex` shows (a cell without an item shows nothing). Called
    /// while the list draws: it must not throw nor change the entries.
    virtual ReportCell cellOf(int entry, int itemIndex) const = 0;
    /// The value the item sorts by (ReportSortKey.h).
    virtual ReportSortKey sortKeyOf(int entry, int itemIndex) const = 0;
    /// Puts `entries` in the order of item `itemIndex`'s values, ascending or descending; equal
    /// values keep their order. Entries of their own may sort faster than by sortKeyOf().
    virtual void sortByItem(std::vector<int>& entries, int itemIndex, bool ascending) const;
    /// The text the entry's row shows when the pointer rests on it; empty: none.
    virtual QString toolTipOf(int /*entry*/) const { return {}; }
    /// The user toggled the cell's check box; false when it has none (nothing changed).
    virtual bool toggleCheck(int /*entry*/, int /*itemIndex*/) { return false; }
};

}  // namespace controls
