// The lists while another program holds the task database: a read the held file refuses keeps
// what the window shows and what the user chose, is told in the status bar (no box, no desktop
// message), and is done at the first tick that finds the file free.

#include "ListsFixture.h"

#include "ui/main/CommandTable.h"
#include "ui/main/HistoryFilter.h"
#include "ui/main/MainWindowState.h"

#include "runtime/controls/OptionButtonArray.h"
#include "scheduler/TaskLists.h"
#include "tests/support/OtherConnection.h"
#include "texts/InterfaceTexts.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>

#include <functional>
#include <string>

namespace maintest {
namespace {

using testsupport::OtherConnection;

constexpr int kLogTab = 3;
/// A wait for another program's lock that would hold the test up: no read the user waits for
/// may take it.
constexpr qint32 kAnHour = 60 * 60 * 1000;

struct HeldFileCase {
    const char* name;
    /// The history's rows: a few of today and of other days, or (`pastTheBound`) rows whose
    /// preview texts are too many to be held.
    bool pastTheBound = false;
    /// What the user does, and what another program writes while it holds the file.
    std::function<void(Form1&)> act;
    const char* otherProgramWrites = nullptr;
    /// What the window shows (HeldFile::shown) while the file is held, and once it is free.
    std::string whileHeld;
    std::string once;
};

void PrintTo(const HeldFileCase& c, std::ostream* os) { *os << c.name; }

class HeldFile : public ListsTest, public ::testing::WithParamInterface<HeldFileCase> {
protected:
    /// Two rows of today (IDs 1 and 2) and two of other days (3 and 4); each a task of its own.
    void addHistory() {
        const vb::VbDate days[] = {at(9, 0), at(9, 30), vb::DateAdd(vb::Interval::Day, -1, at(9, 0)),
                                   vb::DateAdd(vb::Interval::Day, -20, at(9, 0))};
        for (int row = 0; row < 4; ++row) {
            const vb::VbDate time = days[row];
            addRow("TasksLog", occurrence(5, 1, time, time, time).note(QStringLiteral("Note %1 end").arg(row + 1)));
        }
    }
    /// Forty rows of today whose notes ("Note <ID> end" and a megabyte more) are each another
    /// text: more than the list holds, so a search reads them from the file.
    void addHistoryPastTheBound() {
        OtherConnection other(db.path());
        ASSERT_TRUE(other.run("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40) "
                              "INSERT INTO TasksLog (TaskID, Type, Note, Missed, EventTime, ExecutedTime, PlannedTime, "
                              "PlannedOptions, AcionType, SoundType) SELECT 1, 5, 'Note ' || i || ' end ' || "
                              "hex(zeroblob(500000)), 0, '2025-01-15 09:00:00', '2025-01-15 09:00:00', "
                              "'2025-01-15 09:00:00', 0, 1, 0 FROM n"))
            << other.error().toStdString();
    }

    /// The lists' rows by ID, the history's filter, the search bar's text and the history's
    /// selected row, as the user sees them.
    static std::string shown(const Form1& window) {
        const auto ids = [](const controls::ReportList& list) {
            QStringList texts;
            for (const qint32 id : shownTags(list)) texts.append(QString::number(id));
            return texts.join(QLatin1Char(','));
        };
        const QList<int> selected = window.repTasksLog->selectedRows();
        return QStringLiteral("due %1 | tasks %2 | history %3 | mode %4 | box '%5' | selected %6")
            .arg(ids(*window.repTasksShow), ids(*window.repTasksRegular), ids(*window.repTasksLog))
            .arg(gHistoryShowMode)
            .arg(window.fdSearch->text())
            .arg(selected.isEmpty() ? QStringLiteral("none") : QString::number(idAt(*window.repTasksLog, selected.first())))
            .toStdString();
    }
};

// The user's read meets the file held: what shows stays (the history of today under "Show
// All", the lists a catch-up would build again, the rows a filter would narrow and the search
// bar's text that says what they are, the row a find would move from), the user's choice
// holds, and the status bar says the file is in use. A tick while the file is still held reads
// nothing; the first tick that finds it free reads what waited, with what the other program
// wrote meanwhile. A filter the user typed over while it waited is not done.
TEST_P(HeldFile, AReadTheHeldFileRefusesKeepsWhatIsShownAndIsDoneOnceTheFileIsFree) {
    const HeldFileCase& c = GetParam();
    addTask(TaskRow::daily(QStringLiteral("8"), 0, at(0, 0)), QStringLiteral("daily"), at(9, 0));
    addRow("TasksShow", occurrence(1, 1, at(9, 0), at(9, 0), vb::Variant::Null()).note(QStringLiteral("due")));
    if (c.pastTheBound) addHistoryPastTheBound();
    else addHistory();
    Form1& window = load();
    window.TasksShowLog(mainwindow::hfToday);
    window.TabControl1->setCurrentIndex(kLogTab);
    tickAt(at(10, 0, 21));

    gDatabase.SetBusyWait(kAnHour);
    OtherConnection other(db.path());
    ASSERT_TRUE(other.run("BEGIN EXCLUSIVE"));
    if (c.otherProgramWrites != nullptr) {
        ASSERT_TRUE(other.run(c.otherProgramWrites)) << other.error().toStdString();
    }
    clock.set(at(10, 0, 30));
    c.act(window);
    EXPECT_EQ(shown(window), c.whileHeld);
    EXPECT_EQ(notice(), lggStatusDatabaseBusy);
    EXPECT_EQ(noticeText(), QStringLiteral("<p>%1</p>").arg(lggDatabaseBusyRead.arg(db.path()).toHtmlEscaped()));
    tickAt(at(10, 0, 37));
    EXPECT_EQ(shown(window), c.whileHeld) << "nothing read while the file is still held";

    ASSERT_TRUE(other.run("COMMIT"));
    tickAt(at(10, 0, 43));
    EXPECT_EQ(shown(window), c.once);
    EXPECT_TRUE(notice().isEmpty()) << "the notice goes with the wait";
    tickAt(at(10, 0, 50));
    EXPECT_EQ(shown(window), c.once) << "read once";
    EXPECT_TRUE(boxes->shown.isEmpty()) << "a wait is no message";
    EXPECT_TRUE(tray->balloons.isEmpty()) << "the user looks at the window: no desktop message";
    EXPECT_TRUE(reports->reports.isEmpty()) << qPrintable(reports->reports.join(QStringLiteral("\n")));
}

void type(Form1& window, const QString& text) {
    window.fdSearch->clear();
    QTest::keyClicks(window.fdSearch, text);
}

void showSearchBar(Form1& window, int mode) {
    window.executeCommand(mainwindow::cmd::kSearch);
    window.opSearch->button(mode)->click();
}

/// What the window shows while every row past the bound is in the history, up to the search
/// bar's text.
const std::string kForty = [] {
    QStringList ids;
    for (int id = 1; id <= 40; ++id) ids.append(QString::number(id));
    return QStringLiteral("due 1 | tasks 1 | history %1 | mode 1 | box ").arg(ids.join(QLatin1Char(','))).toStdString();
}();

INSTANTIATE_TEST_SUITE_P(
    Reads, HeldFile,
    ::testing::Values(
        HeldFileCase{"ShowAll", false, [](Form1& window) { window.executeCommand(mainwindow::cmd::kLogFilterLast); },
                     "INSERT INTO TasksLog (TaskID, Type, Note, Missed, EventTime, ExecutedTime, AcionType, SoundType) "
                     "VALUES (1, 5, 'Note 5 end', 0, '2025-01-14 09:00:00', '2025-01-14 09:00:00', 1, 0)",
                     "due 1 | tasks 1 | history 1,2 | mode 0 | box '' | selected none",
                     "due 1 | tasks 1 | history 4,3,5,1,2 | mode 0 | box '' | selected none"},
        HeldFileCase{"ListsBuiltAgainAfterACatchUp", false,
                     [](Form1&) { emit session::databaseSession().listsToRebuild(false); },
                     "INSERT INTO TasksShow (TaskID, Type, Note, Missed, EventTime, ExecutedTime, AcionType, SoundType) "
                     "VALUES (2, 1, 'due too', 0, '2025-01-15 09:30:00', '2025-01-15 09:30:00', 1, 0);"
                     "INSERT INTO Tasks (Type, Line, StartTime, Interval, PlannedOptions, Minutes, Note, AcionType, "
                     "LastTime, Active, Done, Created) VALUES (1, '8', '2025-01-15 00:00:00', 1, 0, 0, 'daily too', 1, "
                     "'2025-01-15 09:00:00', 1, 0, '2099-01-01 00:00:00');"
                     "INSERT INTO TasksLog (TaskID, Type, Note, Missed, EventTime, ExecutedTime, AcionType, SoundType) "
                     "VALUES (1, 5, 'Note 5 end', 0, '2025-01-15 09:45:00', '2025-01-15 09:45:00', 1, 0)",
                     "due 1 | tasks 1 | history 1,2 | mode 1 | box '' | selected none",
                     "due 1,2 | tasks 1,2 | history 1,2,5 | mode 1 | box '' | selected none"},
        HeldFileCase{"FilterPastTheBound", true,
                     [](Form1& window) {
                         showSearchBar(window, 1);
                         type(window, QStringLiteral("Note 7 end"));
                         QTest::keyClick(window.fdSearch, Qt::Key_Return);
                     },
                     nullptr,
                     kForty + "'' | selected none",
                     "due 1 | tasks 1 | history 7 | mode 1 | box 'Note 7 end' | selected none"},
        HeldFileCase{"FilterTypedOverWhileItWaited", true,
                     [](Form1& window) {
                         showSearchBar(window, 1);
                         type(window, QStringLiteral("Note 7 end"));
                         window.bnFilter->click();
                         type(window, QStringLiteral("Note 8"));
                     },
                     nullptr,
                     kForty + "'Note 8' | selected none",
                     kForty + "'Note 8' | selected none"},
        HeldFileCase{"FindPastTheBound", true,
                     [](Form1& window) {
                         showSearchBar(window, 0);
                         type(window, QStringLiteral("Note 12 end"));
                         window.bnSearchDown->click();
                     },
                     nullptr,
                     kForty + "'Note 12 end' | selected none",
                     kForty + "'Note 12 end' | selected 12"}),
    [](const ::testing::TestParamInfo<HeldFileCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace maintest
