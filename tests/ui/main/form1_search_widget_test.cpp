// The search bar: showing and hiding it, finding rows forward and backward, filtering a list
// and showing its rows again, the filters' lives across tabs, modes and new rows.

#include "ListsFixture.h"

#include "ui/main/CommandTable.h"
#include "ui/main/MainWindowState.h"

#include "runtime/controls/OptionButtonArray.h"
#include "runtime/controls/Mnemonics.h"
#include "scheduler/TaskLists.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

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
