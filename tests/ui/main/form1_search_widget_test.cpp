// The search bar: showing and hiding it, finding rows forward and backward, filtering a list
// and showing its rows again, the filters' lives across tabs, modes and new rows.

#include "ListsFixture.h"

#include "ui/main/ListRow.h"

#include "ui/main/CommandTable.h"
#include "ui/main/MainWindowState.h"
#include "ui/main/StoredPreviews.h"

#include "runtime/controls/OptionButtonArray.h"
#include "runtime/controls/Mnemonics.h"
#include "scheduler/TaskLists.h"
#include "tests/support/OtherConnection.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

#include <algorithm>

namespace maintest {
namespace {

const QColor kNotFound = QColor::fromRgb(255, 128, 128);

class SearchBar : public ListsTest {
protected:
    /// Repeating tasks with these notes, in this order (tags 1, 2, ...).
    Form1& loadWithTasks(const QStringList& notes) {
        for (const QString& note : notes) addTask(TaskRow::daily(QStringLiteral("8"), 0, at(0, 0)), note, at(10, 0));
        Form1& window = load();
        window.show();
        window.TabControl1->setCurrentIndex(2);
        return window;
    }
    void type(const QString& text) { gForm1->fdSearch->setText(text); }
    bool notFound() const { return gForm1->fdSearch->palette().color(QPalette::Base) == kNotFound; }
    QList<int> selected() const { return gForm1->repTasksRegular->selectedRows(); }
};

TEST_F(SearchBar, ItStartsHiddenInFilterModeAndTheToolbarCommandShowsAndHidesIt) {
    Form1& window = load();
    EXPECT_TRUE(window.SearchBar->isHidden());
    window.executeCommand(mainwindow::cmd::kSearch);
    EXPECT_FALSE(window.SearchBar->isHidden());
    EXPECT_TRUE(window.CommandBars1->isChecked(mainwindow::cmd::kSearch));
    EXPECT_TRUE(window.opSearch->value(1));
    EXPECT_FALSE(window.bnFilter->isHidden());
    EXPECT_FALSE(window.bnShowAll->isHidden());
    EXPECT_TRUE(window.bnSearchUp->isHidden());
    EXPECT_TRUE(window.bnSearchDown->isHidden());
    EXPECT_EQ(controls::withoutMnemonic(window.bnFilter->text()), QStringLiteral("Apply"));
    EXPECT_EQ(controls::withoutMnemonic(window.opSearch->button(0)->text()), QStringLiteral("Search"));
    window.opSearch->button(0)->click();
    EXPECT_FALSE(window.bnSearchUp->isHidden());
    EXPECT_TRUE(window.bnFilter->isHidden());
    window.executeCommand(mainwindow::cmd::kSearch);
    EXPECT_TRUE(window.SearchBar->isHidden());
    EXPECT_FALSE(window.CommandBars1->isChecked(mainwindow::cmd::kSearch));
    window.executeCommand(mainwindow::cmd::kSearch);
    EXPECT_FALSE(window.bnSearchUp->isHidden()) << "the mode outlasts the hidden bar";
}

TEST_F(SearchBar, FindingWrapsAroundAndExaminesTheStartingRowLast) {
    Form1& window = loadWithTasks({QStringLiteral("alpha"), QStringLiteral("beta ALPHA"), QStringLiteral("gamma")});
    window.executeCommand(mainwindow::cmd::kSearch);
    window.opSearch->setValue(0);
    type(QStringLiteral("alpha"));
    // No selection: going down the first row is examined last, going up the last row.
    window.bnSearchDown->click();
    EXPECT_EQ(selected(), QList<int>{1});
    EXPECT_EQ(window.repTasksRegular->focusedRow(), 1);
    window.bnSearchDown->click();
    EXPECT_EQ(selected(), QList<int>{0}) << "round to the top";
    window.bnSearchUp->click();
    EXPECT_EQ(selected(), QList<int>{1}) << "round to the bottom";
    EXPECT_FALSE(notFound());
    // The only match, selected: found again.
    type(QStringLiteral("gam"));
    window.bnSearchDown->click();
    window.bnSearchDown->click();
    EXPECT_EQ(selected(), QList<int>{2});
    EXPECT_FALSE(notFound());
    // Nothing found: the field turns red until the next find, and Enter finds too.
    type(QStringLiteral("delta"));
    window.fdSearch_KeyPress(13);
    EXPECT_TRUE(notFound());
    EXPECT_EQ(selected(), QList<int>{2});
    EXPECT_EQ(window.fdSearch->selectedText(), QStringLiteral("delta"));
    type(QString());
    window.bnSearchDown->click();
    EXPECT_FALSE(notFound()) << "an empty field only restores the colour";
    EXPECT_EQ(selected(), QList<int>{2});
}

TEST_F(SearchBar, FindingInAnEmptyListChangesNothing) {
    Form1& window = load();
    window.executeCommand(mainwindow::cmd::kSearch);
    window.opSearch->setValue(0);
    window.TabControl1->setCurrentIndex(1);
    type(QStringLiteral("x"));
    window.bnSearchDown->click();
    EXPECT_FALSE(notFound());
}

TEST_F(SearchBar, AFilterNarrowsItsListAndResetRestoresIt) {
    Form1& window = loadWithTasks({QStringLiteral("Pay rent"), QStringLiteral("Call mum"), QStringLiteral("pay taxes")});
    addTask(TaskRow::once(at(12, 0)), QStringLiteral("Pay the plumber"), at(10, 0));
    window.FillAll2();
    window.TabControl1->setCurrentIndex(2);
    window.executeCommand(mainwindow::cmd::kSearch);
    type(QStringLiteral("PAY"));
    window.bnFilter->click();
    EXPECT_EQ(shownTags(*window.repTasksRegular), (QList<qint32>{1, 3}));
    EXPECT_TRUE(gRegularFiltered);
    EXPECT_EQ(gRegularFilterText, QStringLiteral("PAY"));
    EXPECT_FALSE(gOnceFiltered);
    EXPECT_EQ(window.repTasksOnce->rowCount(), 1) << "the other lists keep their rows";
    // Switching tabs keeps the filter.
    window.TabControl1->setCurrentIndex(3);
    window.TabControl1->setCurrentIndex(2);
    EXPECT_EQ(shownTags(*window.repTasksRegular), (QList<qint32>{1, 3}));
    // Reset on another tab leaves this filter alone; on its own tab it shows every row again.
    window.TabControl1->setCurrentIndex(1);
    window.bnShowAll->click();
    EXPECT_TRUE(gRegularFiltered);
    window.TabControl1->setCurrentIndex(2);
    window.bnShowAll->click();
    EXPECT_EQ(shownTags(*window.repTasksRegular), (QList<qint32>{1, 2, 3}));
    EXPECT_FALSE(gRegularFiltered);
    EXPECT_EQ(gRegularFilterText, QString());
    EXPECT_EQ(window.fdSearch->text(), QStringLiteral("PAY")) << "the text stays";
    // An empty text hides exactly the rows without a preview.
    addTask(TaskRow::daily(QStringLiteral("9"), 0, at(0, 0)).set(QStringLiteral("AcionType"), qint16(0)), QString(), at(10, 0));
    window.FillAll2();
    window.TabControl1->setCurrentIndex(2);
    type(QString());
    window.fdSearch_KeyPress(13);
    EXPECT_EQ(shownTags(*window.repTasksRegular), (QList<qint32>{1, 2, 3}));
    EXPECT_TRUE(gRegularFiltered);
}

TEST_F(SearchBar, TheDueListShowsOnlyMessagesWhateverTheFilter) {
    const vb::VbDate nine = at(9, 0);
    addRow("TasksShow", occurrence(5, 1, nine, nine, nine).note(QStringLiteral("message one")));
    addRow("TasksShow", occurrence(5, 0, nine, nine, nine).set(QStringLiteral("SoundType"), qint16(1)));
    addRow("TasksShow", occurrence(5, 1, nine, nine, nine).note(QStringLiteral("message two")));
    Form1& window = load();
    window.TabControl1->setCurrentIndex(0);
    window.executeCommand(mainwindow::cmd::kSearch);
    type(QString());
    window.bnFilter->click();
    EXPECT_EQ(shownTags(*window.repTasksShow), (QList<qint32>{1, 3}));
    type(QStringLiteral("two"));
    window.bnFilter->click();
    EXPECT_EQ(shownTags(*window.repTasksShow), (QList<qint32>{3}));
    window.bnShowAll->click();
    EXPECT_EQ(shownTags(*window.repTasksShow), (QList<qint32>{1, 3}));
}

// The due list and the history match a row by the text its tooltip shows, which is the text the
// row's preview is made of in the file (from every action's fields, the default sound, Null and
// empty fields, text beyond ASCII), also for a row stored as the program never stores one (an
// action or a sound kind that is no whole number). The default sound's rows go by the sound that
// is the default now.
TEST_F(SearchBar, TheDueListAndTheHistoryMatchEachRowByTheTextOfItsTooltip) {
    const vb::VbDate nine = at(9, 0);
    const auto email = [&](const vb::Variant& subject, const vb::Variant& message) {
        return occurrence(5, 3, nine, nine, nine).set(QStringLiteral("EmailSubject"), subject).set(QStringLiteral("EmailMessage"), message);
    };
    const auto sound = [&](const vb::Variant& action, int kind, const vb::Variant& path) {
        return occurrence(5, 0, nine, nine, nine)
            .set(QStringLiteral("AcionType"), action)
            .set(QStringLiteral("SoundType"), qint16(kind))
            .set(QStringLiteral("SoundPath"), path);
    };
    const TaskRow rows[] = {
        occurrence(5, 1, nine, nine, nine).note(QStringLiteral("Call Anna")),
        occurrence(5, 1, nine, nine, nine),
        occurrence(5, 2, nine, nine, nine).set(QStringLiteral("TaskObjectPath"), QStringLiteral("/usr/bin/backup")),
        email(QStringLiteral("Rent"), QStringLiteral("Due on Friday")),
        email(vb::Variant::Null(), QStringLiteral("Only the message")),
        email(QString(), vb::Variant::Null()),
        email(QStringLiteral("Subject only"), vb::Variant::Null()),
        sound(qint16(5), 1, vb::Variant::Null()),
        sound(qint16(0), 2, QStringLiteral("/home/u/bell.wav")),
        sound(qint16(0), 2, vb::Variant::Null()),
        sound(vb::Variant::Null(), 1, vb::Variant::Null()),
        occurrence(5, 1, nine, nine, nine).note(QStringLiteral("Grüße aus Köln, \u212Aelvin")),
        email(QStringLiteral("Rounded to an e-mail"), QStringLiteral("from 2.6")),
        sound(qint16(0), 0, QStringLiteral("/odd/sound.wav")),
    };
    QList<qint32> dueIds;
    for (const TaskRow& row : rows) {
        dueIds.append(addRow("TasksShow", row));
        addRow("TasksLog", row);
    }
    // Stored as no version of the program stores them: an action of 2.6 (an e-mail, rounded),
    // a sound kind of 1.6 (the own sound), a note stored as bytes.
    const qint32 last = dueIds.last();
    for (const char* table : {"TasksShow", "TasksLog"}) {
        const QString name = QLatin1String(table);
        gDatabase.Execute(QStringLiteral("UPDATE %1 SET AcionType = ? WHERE ID = ?").arg(name), {vb::Variant(2.6), vb::Variant(last - 1)});
        gDatabase.Execute(QStringLiteral("UPDATE %1 SET SoundType = ? WHERE ID = ?").arg(name), {vb::Variant(1.6), vb::Variant(last)});
        gDatabase.Execute(QStringLiteral("UPDATE %1 SET Note = CAST(Note AS BLOB) WHERE ID = 1").arg(name));
    }
    Form1& window = load();
    window.TasksShowLog(0);
    window.executeCommand(mainwindow::cmd::kSearch);
    const QString texts[] = {QString(), QStringLiteral("a"), QStringLiteral("ANNA"), QStringLiteral("rent"),
                             QStringLiteral("\r\n"), QStringLiteral("/"), QStringLiteral("SOUND"), QStringLiteral("köln"),
                             QStringLiteral("KÖLN"), QStringLiteral("kelvin"), QStringLiteral("rounded"),
                             QStringLiteral("odd"), QStringLiteral("only")};
    for (controls::ReportList* list : {window.repTasksShow, window.repTasksLog}) {
        const mainwindow::OccurrenceEntries& entries = *occurrences(*list);
        window.TabControl1->setCurrentIndex(list == window.repTasksShow ? 0 : 3);
        const mainwindow::StoredPreviews inTheFile(list == window.repTasksLog);
        for (int entry = 0; entry < entries.count(); ++entry) {
            if (entries.isNeverShown(entry)) continue;
            EXPECT_EQ(entries.toolTipOf(entry), inTheFile.previewOf(idOf(*list, entry)))
                << list->objectName().toStdString() << " / " << idOf(*list, entry);
        }
        for (const QString& text : texts) {
            QList<qint32> expected;
            for (int entry = 0; entry < entries.count(); ++entry)
                if (!entries.isNeverShown(entry) && mainwindow::MatchesSearchText(entries.toolTipOf(entry), text))
                    expected.append(idOf(*list, entry));
            std::sort(expected.begin(), expected.end());
            type(text);
            window.bnFilter->click();
            QList<qint32> shown = shownTags(*list);
            std::sort(shown.begin(), shown.end());
            EXPECT_EQ(shown, expected) << list->objectName().toStdString() << " / " << text.toStdString();
        }
    }
    const mainwindow::OccurrenceEntries& history = window.historyEntries();
    EXPECT_EQ(history.toolTipOf(entryOf(*window.repTasksLog, last - 1)), QStringLiteral("Rounded to an e-mail\r\nfrom 2.6"));
    EXPECT_EQ(history.toolTipOf(entryOf(*window.repTasksLog, last)), QStringLiteral("/odd/sound.wav"));
    EXPECT_EQ(history.toolTipOf(entryOf(*window.repTasksLog, 8)), gDefaultSound);
    gDefaultSound = QStringLiteral("/home/u/chime.wav");
    EXPECT_EQ(history.toolTipOf(entryOf(*window.repTasksLog, 8)), gDefaultSound);
    type(QStringLiteral("chime"));
    window.bnFilter->click();
    // Row 11 is the default sound's too: its action is Null.
    EXPECT_EQ(shownTags(*window.repTasksLog), (QList<qint32>{8, 11}));
}

// The lists hold their rows' previews: while another program holds the file, the search bar
// filters the history and finds in it, and a row's tooltip shows its text, none of them waiting
// for the file (a wait of an hour is set, which would hold the test up). A row of the default
// sound that came while no default sound was set goes by the sound set since.
TEST_F(SearchBar, TheHistoryIsSearchedWhileAnotherProgramHoldsTheFile) {
    const vb::VbDate nine = at(9, 0);
    const qint32 anna = addRow("TasksLog", occurrence(5, 1, nine, nine, nine).note(QStringLiteral("Call Anna")));
    const qint32 plants = addRow("TasksLog", occurrence(5, 1, nine, nine, nine).note(QStringLiteral("Water the plants")));
    const qint32 rent = addRow("TasksLog", occurrence(5, 3, nine, nine, nine)
                                                .set(QStringLiteral("EmailSubject"), QStringLiteral("Rent"))
                                                .set(QStringLiteral("EmailMessage"), QStringLiteral("Due on Friday")));
    Form1& window = load();
    gDefaultSound.clear();
    scheduler::OccurrenceRow beep;
    beep.key = scheduler::OccurrenceKey::row(99);
    beep.task.Type = qint16(5);
    beep.task.AcionType = qint16(0);
    beep.task.SoundType = qint16(1);
    beep.EventTime = beep.ExecutedTime = at(10, 0);
    window.RunShowAndLog(beep, true);
    gDefaultSound = QStringLiteral("/home/u/chime.wav");
    window.TabControl1->setCurrentIndex(3);
    window.executeCommand(mainwindow::cmd::kSearch);
    gDatabase.SetBusyWait(60 * 60 * 1000);
    testsupport::OtherConnection other(db.path());
    ASSERT_TRUE(other.run("BEGIN EXCLUSIVE"));
    type(QStringLiteral("anna"));
    window.bnFilter->click();
    EXPECT_EQ(shownTags(*window.repTasksLog), QList<qint32>{anna});
    type(QStringLiteral("FRIDAY"));
    window.bnFilter->click();
    EXPECT_EQ(shownTags(*window.repTasksLog), QList<qint32>{rent});
    type(QStringLiteral("chime"));
    window.bnFilter->click();
    EXPECT_EQ(shownTags(*window.repTasksLog), QList<qint32>{99});
    window.bnShowAll->click();
    window.opSearch->setValue(0);
    type(QStringLiteral("plants"));
    window.bnSearchDown->click();
    EXPECT_EQ(window.repTasksLog->selectedRows(), QList<int>{window.repTasksLog->entryRow(entryOf(*window.repTasksLog, plants))});
    EXPECT_EQ(window.historyEntries().toolTipOf(entryOf(*window.repTasksLog, rent)), QStringLiteral("Rent\r\nDue on Friday"));
    EXPECT_EQ(window.historyEntries().toolTipOf(entryOf(*window.repTasksLog, 99)), gDefaultSound);
    EXPECT_FALSE(notFound());
}

TEST_F(SearchBar, HidingTheBarOrChoosingSearchRemovesEveryFilter) {
    Form1& window = loadWithTasks({QStringLiteral("one"), QStringLiteral("two")});
    addRow("TasksLog", occurrence(5, 1, at(9, 0), at(9, 0), at(9, 0)).note(QStringLiteral("logged")));
    window.FillAll2();
    window.executeCommand(mainwindow::cmd::kSearch);
    type(QStringLiteral("one"));
    for (const int tab : {2, 3}) {
        window.TabControl1->setCurrentIndex(tab);
        window.bnFilter->click();
    }
    EXPECT_EQ(window.repTasksLog->rowCount(), 0);
    EXPECT_EQ(window.repTasksRegular->rowCount(), 1);
    // New rows of a filtered list are hidden unless they match.
    scheduler::OccurrenceRow fired;
    fired.key = scheduler::OccurrenceKey::row(99);
    fired.task.Type = qint16(5);
    fired.task.AcionType = qint16(1);
    fired.task.Note = QStringLiteral("ONE more");
    fired.EventTime = fired.ExecutedTime = at(10, 0);
    window.RunShowAndLog(fired, true);
    fired.key = scheduler::OccurrenceKey::row(100);
    fired.task.Note = QStringLiteral("other");
    window.RunShowAndLog(fired, true);
    window.repTasksLog->populate();
    EXPECT_EQ(shownTags(*window.repTasksLog), QList<qint32>{99});
    window.executeCommand(mainwindow::cmd::kSearch);
    EXPECT_FALSE(gRegularFiltered || gLogFiltered);
    EXPECT_EQ(window.repTasksRegular->rowCount(), 2);
    EXPECT_EQ(window.repTasksLog->rowCount(), 3);
    // Shown again in Filter mode: nothing is filtered until Apply.
    window.executeCommand(mainwindow::cmd::kSearch);
    EXPECT_EQ(window.repTasksRegular->rowCount(), 2);
    window.TabControl1->setCurrentIndex(2);
    window.bnFilter->click();
    EXPECT_EQ(window.repTasksRegular->rowCount(), 1);
    window.opSearch->button(0)->click();
    EXPECT_FALSE(gRegularFiltered);
    EXPECT_EQ(window.repTasksRegular->rowCount(), 2);
    EXPECT_TRUE(reports->reports.isEmpty()) << qPrintable(reports->reports.join(QStringLiteral("\n")));
}

TEST_F(SearchBar, RowsHiddenByAFilterAreNotFound) {
    Form1& window = loadWithTasks({QStringLiteral("red apple"), QStringLiteral("green apple"), QStringLiteral("red car")});
    window.executeCommand(mainwindow::cmd::kSearch);
    type(QStringLiteral("apple"));
    window.bnFilter->click();
    // Find "red" among the shown rows only: the car is hidden. The filter goes with the mode
    // switch, so find through the operation itself.
    type(QStringLiteral("red"));
    window.SearchDown(QStringLiteral("repTasksRegular"));
    window.SearchDown(QStringLiteral("repTasksRegular"));
    EXPECT_EQ(idAt(*window.repTasksRegular, selected().first()), 1);
    EXPECT_FALSE(notFound());
}

}  // namespace
}  // namespace maintest
