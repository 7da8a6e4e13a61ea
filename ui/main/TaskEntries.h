#pragma once
// The one-time or the repeating list as the list keeps it: one compact entry per task (its ID,
// kind, icon, Active box, the texts no value can make again, and its dates), from which a
// cell's caption is made when the list draws it. The kind's name and the start and end dates
// are written then, in the language and the regional settings of that moment.
//
// A task has at most one entry. An entry's number stays until the entries are cleared: an
// entry that goes is only marked gone (its list takes its row out at once), so that the numbers
// of the others hold.

#include "ui/main/ListDateTexts.h"
#include "ui/main/ListRow.h"

#include "runtime/controls/ReportEntries.h"

#include <optional>
#include <vector>

namespace mainwindow {

class TaskEntries final : public controls::ReportEntries {
public:
    /// `once`: the one-time list, whose events sort by their time; the repeating list's sort by
    /// their text and show start and end dates.
    explicit TaskEntries(bool once) : once_(once) {}

    /// Puts in the row of a task (TaskRows.h), made with `dates`: its entry is rewritten where
    /// the task has one, else one is added. Returns the entry; a new one shows from the list's
    /// next populate().
    int write(const ListRow& row, ListDateTexts& dates);
    /// Adds the row of a task that has no entry yet (the fill, which reads each task once).
    int add(const ListRow& row, ListDateTexts& dates);
    /// The entry of the task, shown or hidden; nothing when the list has none.
    std::optional<int> findTask(qint32 taskId) const;
    qint32 taskIdAt(int entry) const;
    /// How many tasks the list holds, shown or hidden.
    int taskCount() const;

    bool isActive(int entry) const;
    /// The Active box and the value it sorts by.
    void setActive(int entry, bool active);
    void setNextOccurrence(int entry, const QString& caption, vb::VbDate date);

    /// What the search bar matches: the entry text.
    QString previewOf(int entry) const;
    /// For every entry, whether its preview matches the search bar's text (ListRow.h).
    std::vector<bool> matching(const QString& text) const;
    /// The entry as a row: every cell's caption, value, icon and check box, as it is drawn.
    ListRow rowAt(int entry) const;

    // controls::ReportEntries
    int count() const override { return int(kept_.size()); }
    bool isShown(int entry) const override;
    /// An entry that went stays hidden.
    void setShown(int entry, bool shown) override;
    void removeAll() override;
    /// The entry goes: it is no longer found nor shown. The numbers of the others stay.
    void remove(int entry) override;
    qint64 keyOf(int entry) const override;
    std::optional<int> find(qint64 key) const override;
    controls::ReportCell cellOf(int entry, int itemIndex) const override;
    controls::ReportSortKey sortKeyOf(int entry, int itemIndex) const override;
    /// The Active box toggles; the other cells have none.
    bool toggleCheck(int entry, int itemIndex) override;

private:
    /// An entry as it is kept: the texts that only the task's settings can make, the dates as
    /// serial seconds.
    struct Kept {
        QString schedule;  ///< the event's text
        QString reminder;  ///< when it reminds
        QString preview;   ///< the entry text
        QString next;      ///< the next occurrence's text, where it is not its date's own
        qint64 event = 0, reminderAt = 0, nextAt = 0, start = 0, end = 0;
        qint32 id = 0;
        qint16 type = -1;  ///< the kind; -1 when missing or unreadable
        quint16 bits = 0;
    };
    static Kept pack(const ListRow& row, ListDateTexts& dates);
    /// Keeps the next occurrence: its text only where it is not `dateText`, the date's own.
    static void keepNext(Kept& k, const QString& caption, qint64 seconds, const QString& dateText);
    const Kept& kept(int entry) const;
    Kept& kept(int entry);
    /// The cell as the fill made it.
    ListCell cell(const Kept& k, int itemIndex) const;
    QString dateText(qint64 seconds, qint16 style) const;

    const bool once_;
    std::vector<Kept> kept_;
    /// The start and end dates drawn lately.
    mutable ListDateTexts dates_;
};

}  // namespace mainwindow
