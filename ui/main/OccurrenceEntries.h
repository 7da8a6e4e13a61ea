#pragma once
// The due reminders or the history as their list keeps them: one compact entry per row (what it
// stands for, its kind, icon and times, whether it is shown), from which a cell's text is made
// when the list draws it. A million history rows so cost 32 bytes each, and a row is found by
// what it stands for in constant time.
//
// An entry's number stays until the entries are cleared: an entry that goes is only marked gone
// (its list takes its row out at once), so that the numbers of the others hold.
//
// The preview text (what the search bar matches and the row's tooltip shows) of a row of the
// database is held once for all the rows that carry it (PreviewTexts): a search over a million
// rows reads no row again, nor does a tooltip. Once the texts held pass their bound they are given
// up and read when they are needed (OccurrencePreviews). An owed occurrence has no row to read it
// from and keeps its own.

#include "ui/main/ListDateTexts.h"
#include "ui/main/PreviewTexts.h"

#include "runtime/controls/ReportEntries.h"
#include "scheduler/TaskLists.h"

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <optional>
#include <vector>

namespace mainwindow {

/// One row of the due list or the history, as it is added.
struct OccurrenceEntry {
    /// When the row's plan is a start of the program rather than a time.
    enum class StartupPlan : quint8 { None, NextStart, EachStart };

    scheduler::OccurrenceKey key;
    std::optional<qint16> type;  ///< the kind (TaskType); nothing when it is missing
    qint16 icon = 0;             ///< the action's icon (ListTexts.h)
    std::optional<vb::VbDate> eventTime, executedTime, plannedTime;
    StartupPlan startupPlan = StartupPlan::None;
    /// A due reminder other than a message: carried out without the user, never shown.
    bool neverShown = false;
    /// Whether the list shows it (the list's filter).
    bool shown = true;
};

/// A row's preview as the database stores it: its UTF-8 text (empty for the empty preview), or
/// the name of the default sound, whichever it is when the preview is needed.
struct StoredPreview {
    QByteArrayView utf8;
    bool defaultSound = false;
};

/// Where the preview texts of the database's rows not held come from.
class OccurrencePreviews {
public:
    virtual ~OccurrencePreviews() = default;
    /// The preview of the row; empty when it cannot be read.
    virtual QString previewOf(qint32 rowId) const = 0;
    /// The preview for the row's tooltip, which may be left empty rather than keep the window
    /// waiting.
    virtual QString toolTipOf(qint32 rowId) const { return previewOf(rowId); }
    /// The IDs of the list's rows whose preview matches the search bar's text, ascending.
    virtual std::vector<qint32> rowsMatching(const QString& text) const = 0;
};

class OccurrenceEntries final : public controls::ReportEntries {
public:
    /// `textBound`: the bytes the held preview texts may take (PreviewTexts).
    explicit OccurrenceEntries(std::unique_ptr<OccurrencePreviews> previews,
                               qsizetype textBound = PreviewTexts::kDefaultBound);

    void reserve(int count);
    /// Adds an entry with its preview text and returns its number: an owed occurrence keeps it,
    /// a row's is held.
    int add(const OccurrenceEntry& entry, const QString& preview);
    /// Adds the entry of a database row with its preview as stored.
    int add(const OccurrenceEntry& entry, const StoredPreview& preview);
    /// Puts the entries in the order ExecutedTime, then row ID (as the table's index orders
    /// them); only while no list shows them.
    void sortByExecutedTime();

    /// The entry of the row that stands for `key`; nothing when there is none.
    std::optional<int> find(const scheduler::OccurrenceKey& key) const;
    scheduler::OccurrenceKey keyAt(int entry) const;
    bool isGone(int entry) const;
    /// A due reminder other than a message, carried out without the user.
    bool isNeverShown(int entry) const;
    /// The entry goes: it is no longer found nor shown (through its list, which takes its row
    /// out: ReportList::removeEntry). The numbers of the others stay.
    void remove(int entry) override;
    /// The keys of the entries held, in entry order.
    QList<scheduler::OccurrenceKey> keys() const;
    /// The IDs of the database rows held, in entry order.
    QList<qint32> rowIds() const;

    /// The preview text: held, or read; empty for a due reminder that is never shown.
    QString previewOf(int entry) const;
    /// For every entry, whether its preview matches the search bar's text (ListRow.h). Kept
    /// until the text or the entries change: the finds that follow a filter or a first find
    /// look at it again.
    const std::vector<bool>& matching(const QString& text) const;
    /// Whether matching(text) reads the database: the texts were given up, and that text is not
    /// the one matched last.
    bool matchingReads(const QString& text) const {
        return texts_.givenUp() && previews_ && !(matched_ && matched_->text == text);
    }

    // controls::ReportEntries
    int count() const override { return int(packed_.size()); }
    bool isShown(int entry) const override;
    /// A due reminder that is never shown, and an entry that went, stay hidden.
    void setShown(int entry, bool shown) override;
    /// Forgets every entry; a list that shows them has no rows first (ReportList::removeAll()).
    void removeAll() override;
    qint64 keyOf(int entry) const override;
    std::optional<int> find(qint64 key) const override;
    /// The key the list knows a row by (keyOf).
    static qint64 listKey(const scheduler::OccurrenceKey& key);
    controls::ReportCell cellOf(int entry, int itemIndex) const override;
    controls::ReportSortKey sortKeyOf(int entry, int itemIndex) const override;
    void sortByItem(std::vector<int>& entries, int itemIndex, bool ascending) const override;
    QString toolTipOf(int entry) const override;

private:
    /// An entry as it is kept (32 bytes). The event's and the plan's serial seconds are split in
    /// their low 32 bits and the 8 above: a date of the years 0..9999 needs 39.
    struct Packed {
        qint64 executed = 0;  ///< serial seconds
        quint32 eventLow = 0, plannedLow = 0;
        qint32 id = 0;  ///< the row's ID, or the owed one's index
        PreviewTexts::Ref text = PreviewTexts::kEmpty;
        qint16 type = 0;
        quint16 bits = 0;
        qint8 eventHigh = 0, plannedHigh = 0;
    };
    static Packed pack(const OccurrenceEntry& entry, qint32 id, PreviewTexts::Ref text);
    int add(const Packed& packed);
    const Packed& packed(int entry) const;
    /// The entry's preview text where it is held; nothing where it is read from the database.
    std::optional<QString> heldPreviewOf(const Packed& p) const;
    QString dateText(qint64 seconds) const;
    void indexAll() const;

    std::unique_ptr<OccurrencePreviews> previews_;
    std::vector<Packed> packed_;
    /// The preview texts of the database's rows.
    PreviewTexts texts_;
    /// The owed occurrences' fact IDs and preview texts, by their index.
    std::vector<qint64> owedFacts_;
    std::vector<QString> owedPreviews_;
    /// The entries by what they stand for; made when first asked for.
    mutable QHash<scheduler::OccurrenceKey, int> byKey_;
    mutable bool indexed_ = false;
    /// The date texts drawn lately; made anew once the list has drawn many.
    mutable ListDateTexts dates_;
    /// What matching() found last, and for which text; forgotten when the entries change.
    struct Matches {
        QString text;
        std::vector<bool> entries;
    };
    mutable std::optional<Matches> matched_;
};

}  // namespace mainwindow
