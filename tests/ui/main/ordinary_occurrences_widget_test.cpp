// The fill takes a due or history row from its stored columns only where the row is ordinary,
// and then gives it exactly the entry that reading the whole row gives, with nothing odd to
// note: rows stored in every way the program stores them and in ways it does not, in both
// tables, without a filter and under filters that match and do not match their previews. The
// preview it reads from the columns is the one the whole row makes.

#include "ListsFixture.h"

#include "ui/main/ListRow.h"
#include "ui/main/OccurrenceRows.h"
#include "ui/main/OrdinaryOccurrences.h"

#include "runtime/dao/Recordset.h"

namespace maintest {
namespace {

/// Everything an entry holds, as text: two entries are the same where their texts are.
QString describe(const std::optional<mainwindow::OccurrenceEntry>& entry) {
    if (!entry) return QStringLiteral("none");
    const auto date = [](const std::optional<vb::VbDate>& d) { return d ? d->toStorageText() : QStringLiteral("-"); };
    return QStringLiteral("id %1 type %2 icon %3 event %4 executed %5 planned %6 plan %7 never %8 shown %9")
        .arg(entry->key.id)
        .arg(entry->type ? QString::number(*entry->type) : QStringLiteral("-"))
        .arg(entry->icon)
        .arg(date(entry->eventTime), date(entry->executedTime), date(entry->plannedTime))
        .arg(int(entry->startupPlan))
        .arg(entry->neverShown)
        .arg(entry->shown);
}

/// How a row is stored: an assignment laid over an ordinary message row, and whether the
/// history row is still ordinary then.
struct StoredCase {
    const char* what;
    const char* set;
    bool ordinaryInHistory;
};

const StoredCase kCases[] = {
    {"a message as the program stores it", "Note = 'Call Anna'", true},
    {"no planned time", "PlannedTime = NULL", true},
    {"a plan for the next start", "PlannedOptions = 3, PlannedTime = NULL", true},
    {"a time without seconds and a date alone", "EventTime = '2025-01-15 09:30', PlannedTime = '2025-01-15'", true},
    {"a note beyond ASCII", "Note = 'Größe für Anna'", true},
    {"an empty note", "Note = ''", true},
    {"a note written as a number, which the column keeps as text", "Note = 5", true},
    {"a program run", "AcionType = 2, TaskActionIsRun = 1, TaskObjectPath = '/usr/bin/anna'", true},
    {"a folder shown", "AcionType = 2, TaskActionIsRun = 0, TaskObjectPath = '/home/anna'", true},
    {"an e-mail", "AcionType = 3, EmailSubject = 'Report', EmailMessage = 'For Anna'", true},
    {"an e-mail with a subject alone", "AcionType = 3, EmailSubject = 'Anna', EmailMessage = NULL", true},
    {"an e-mail with a message alone", "AcionType = 3, EmailSubject = '', EmailMessage = 'Anna'", true},
    {"the default sound", "AcionType = 0, SoundType = 1", true},
    {"a sound of its own", "AcionType = 0, SoundType = 2, SoundPath = '/snd/anna.wav'", true},
    {"an unknown action without a sound", "AcionType = 9, SoundType = NULL", true},
    // Odd rows: each is read whole, which notes what is odd or leaves the row out.
    {"no kind", "Type = NULL", false},
    {"a kind past the Integer range", "Type = 40000", false},
    {"a kind stored as text", "Type = 'once'", false},
    {"no action", "AcionType = NULL", false},
    {"an action stored as a real", "AcionType = 1.5", false},
    {"a plan stored as text", "PlannedOptions = 'next'", false},
    {"no note", "Note = NULL", false},
    {"no event time", "EventTime = NULL", false},
    {"a time stored as a number", "ExecutedTime = 45000.5", false},
    {"a time of another form", "ExecutedTime = 'tomorrow'", false},
    {"a day no month has", "PlannedTime = '2025-02-30 09:00:00'", false},
    {"a run flag stored as text", "AcionType = 2, TaskActionIsRun = 'yes', TaskObjectPath = '/x'", false},
    {"a path stored as a blob", "AcionType = 2, TaskObjectPath = x'2f78'", false},
    {"an e-mail without subject and message", "AcionType = 3, EmailSubject = NULL, EmailMessage = NULL", false},
    {"an empty subject and no message", "AcionType = 3, EmailSubject = '', EmailMessage = NULL", false},
    {"a sound of its own without its file", "AcionType = 0, SoundType = 2, SoundPath = NULL", false},
    {"a sound type past the Integer range", "AcionType = 0, SoundType = 70000", false},
};

class OrdinaryOccurrences : public ListsTest {
protected:
    /// The row as the case stores it in `table`, read by the ordinary reader and then whole.
    void compare(const char* table, const StoredCase& stored, const mainwindow::ListFilter& filter) {
        const bool log = QLatin1String(table) == QLatin1String("TasksLog");
        // Values another program may have written where the program's own checks do not hold.
        db.database().Execute(QStringLiteral("PRAGMA ignore_check_constraints = ON"));
        const vb::VbDate nine = at(9, 30);
        const qint32 id = addRow(table, occurrence(5, 1, nine, at(9, 31), nine).note(QStringLiteral("x")));
        db.database().Execute(QStringLiteral("UPDATE %1 SET %2 WHERE ID = ?").arg(QLatin1String(table), QLatin1String(stored.set)),
                              {vb::Variant(id)});
        dao::Recordset rows = db.database().OpenRecordset(QStringLiteral("SELECT ") + mainwindow::kOccurrenceColumns +
                                                              QStringLiteral(" FROM ") + QLatin1String(table) +
                                                              QStringLiteral(" WHERE ID = ?"),
                                                          dao::dbOpenForwardOnly, {vb::Variant(id)});
        mainwindow::OrdinaryOccurrenceReader reader(rows, log, filter);
        const std::optional<mainwindow::OrdinaryOccurrence> ordinary = reader.read();
        const QString ordinaryPreview = !ordinary                       ? QString()
                                        : ordinary->preview.defaultSound ? gDefaultSound
                                                                         : QString::fromUtf8(ordinary->preview.utf8);

        mainwindow::OccurrenceFields fields;
        mainwindow::OccurrenceReader(rows).readInto(fields);
        rows.Close();
        mainwindow::ForgetLeftOutRows();
        mainwindow::OddRows odd;
        std::optional<mainwindow::OccurrenceEntry> whole = mainwindow::OccurrenceEntryOf(fields, log, odd);
        const QString wholePreview = mainwindow::OccurrencePreviewOf(fields, log, &odd);
        if (whole) whole->shown = mainwindow::PassesFilter(wholePreview, filter);

        const std::string where = std::string(table) + ", " + stored.what + ", filter " +
                                  (filter.on ? filter.text.toStdString() : std::string("off"));
        if (log) {
            EXPECT_EQ(ordinary.has_value(), stored.ordinaryInHistory) << where;
        }
        if (!ordinary) return;
        EXPECT_EQ(odd.count(), 0) << where << ": an ordinary row has nothing odd";
        EXPECT_EQ(describe(ordinary->entry).toStdString(), describe(whole).toStdString()) << where;
        EXPECT_EQ(ordinaryPreview, wholePreview) << where;
    }
};

TEST_F(OrdinaryOccurrences, AnOrdinaryRowGetsTheEntryOfTheWholeRowAndAnOddOneIsReadWhole) {
    const mainwindow::ListFilter filters[] = {
        {false, QString()},
        {true, QStringLiteral("anna")},
        {true, QStringLiteral("GRÖSSE")},
        {true, QStringLiteral("größe")},
        {true, QStringLiteral("t\r\nf")},  // across an e-mail's subject and message
        {true, QStringLiteral("sound_01")},  // the default sound's file
        {true, QStringLiteral("nowhere")},
        {true, QString()},  // the empty text matches every preview that is not empty
    };
    for (const char* table : {"TasksLog", "TasksShow"})
        for (const StoredCase& stored : kCases)
            for (const mainwindow::ListFilter& filter : filters) compare(table, stored, filter);
}

}  // namespace
}  // namespace maintest
