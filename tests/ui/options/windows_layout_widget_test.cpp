// Nothing is cut off at the windows' default sizes: every label, button, tab, list header, cell
// of the lists, drop-down list and date box of the main window, the task editor (every kind of
// schedule, both pages) and the options window (every page) is at least as wide as its text, in
// English with a 12-hour clock and in German with a 24-hour clock, light and dark, at 1x and
// 1.5x, also when the language changes while the windows are open; the editor stays on screen.

#include "WindowsInRegionFixture.h"

#include "tests/support/CutTexts.h"

#include "ui/options/RelabelOpenWindows.h"

#include "runtime/controls/CommandBar.h"
#include "runtime/controls/OptionButtonArray.h"
#include "runtime/controls/ReportList.h"
#include "runtime/controls/VbComboBox.h"
#include "runtime/os/LocaleInfo.h"
#include "texts/mLanguageEng.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

namespace optionstest {
namespace {

using schedtest::TaskRow;

struct Case {
    Region region;
    Look look;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.region.name << ' ' << c.look.name; }

class WindowsLayoutTest : public WindowsInRegionTest, public ::testing::WithParamInterface<Case> {
protected:
    WindowsLayoutTest() {
        useLook(GetParam().look);
        useRegion(GetParam().region);
    }

    /// Rows of each list with wide texts: a due reminder and its history, a one-time task,
    /// repeating tasks with and without an end.
    void addTasks() {
        const vb::VbDate wednesday = vb::DateTimeSerial(2025, 9, 24, 23, 58, 0);
        const TaskRow due = maintest::occurrence(5, 1, wednesday, wednesday, wednesday).note(QStringLiteral("Due"));
        db.addTo(QStringLiteral("TasksShow"), due);
        db.addTo(QStringLiteral("TasksLog"), due);
        addTask(TaskRow::once(vb::DateTimeSerial(2025, 12, 24, 18, 30, 0)), QStringLiteral("Once"));
        addTask(TaskRow::weekly(QStringLiteral("3"), 23, 58, vb::DateTimeSerial(2025, 1, 1, 0, 0, 0)), QStringLiteral("Weekly"));
        addTask(TaskRow::monthlyOnDays(QStringLiteral("28"), 23, 58, vb::DateTimeSerial(2025, 9, 1, 0, 0, 0))
                    .end(vb::DateTimeSerial(2028, 9, 30, 0, 0, 0)),
                QStringLiteral("Monthly"));
    }

    /// What is cut on each page of the window's tabs (the page named first).
    static QStringList cutOnEveryPage(QWidget& window, QTabWidget& tabs) {
        return onEveryPage(*tabs.tabBar(), [&window] { return testsupport::cutTexts(window); });
    }

    /// What is cut in the editor, for every kind of schedule on both pages; the editor stays
    /// within the work area.
    QStringList cutInTheEditor(Form2& editor) {
        QStringList found;
        for (int kind = 0; kind < editor.cmbType->listCount(); ++kind) {
            editor.cmbType->setListIndex(kind);
            editor.opPlanned->button(2)->click();  // the specified time's date box and clock
            for (const QString& line : cutOnEveryPage(editor, *editor.TabControl1))
                found << editor.cmbType->list(kind) + QStringLiteral(" / ") + line;
            if (!screens->areas.front().workArea.contains(editor.frameGeometry()))
                found << editor.cmbType->list(kind) + QStringLiteral(": the editor lies past the work area");
        }
        found.removeDuplicates();
        return found;
    }
};

/// The main window at the looks whose screen holds its lists whole: on a smaller screen its lists
/// scroll sideways and shorten the schedule's text, as they are made to.
using MainWindowLayoutTest = WindowsLayoutTest;

TEST_P(MainWindowLayoutTest, TheMainWindowShowsEveryTextWhole) {
    addTasks();
    Form1& window = load();
    window.TasksShowLog(0);  // the whole history
    window.show();
    QStringList found;
    for (int tab = 0; tab < window.TabControl1->count(); ++tab) {
        window.TabControl1->setCurrentIndex(tab);
        window.Timer1_Timer();  // the status bar's clock
        settle();
        EXPECT_GT(window.listOfTab(tab)->rowCount(), 0) << "tab " << tab << " has rows to measure";
        for (const QString& line : testsupport::cutTexts(window)) found << window.TabControl1->tabText(tab) + QStringLiteral(": ") + line;
        const QTreeView* view = window.listOfTab(tab)->view();
        EXPECT_LE(view->header()->length(), view->viewport()->width()) << "tab " << tab << ": no column lies past the edge";
    }
    EXPECT_TRUE(found.isEmpty()) << lines(found);
}

TEST_P(MainWindowLayoutTest, ANarrowMainWindowKeepsEveryToolbarCommandWithinReach) {
    Form1& window = load();
    window.show();
    window.resize(480, window.height());
    settle();
    QToolBar* bar = window.Toolbar->toolBar();
    const auto* overflow = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
    ASSERT_NE(overflow, nullptr);
    EXPECT_TRUE(overflow->isVisible()) << "the commands that do not fit are behind the overflow button";
    for (QAction* action : bar->actions()) {
        const QWidget* button = bar->widgetForAction(action);
        if (action->isSeparator() || !action->isVisible() || button == nullptr || !button->isVisible()) continue;
        EXPECT_LE(button->geometry().right(), overflow->geometry().left()) << action->text().toStdString() << " is whole";
    }
}

TEST_P(WindowsLayoutTest, TheTaskEditorShowsEveryTextWholeForEveryKind) {
    addTasks();
    const QStringList found = cutInTheEditor(openEditor());
    EXPECT_TRUE(found.isEmpty()) << lines(found);
}

TEST_P(WindowsLayoutTest, TheOptionsWindowShowsEveryTextWholeOnEveryPage) {
    Form4& window = open();
    window.show();

    const QStringList found = cutOnEveryPage(window, *window.TabControl1);
    EXPECT_TRUE(found.isEmpty()) << lines(found);
}

TEST_P(WindowsLayoutTest, TheEditorAndTheOptionsWindowFitTheirTextsAfterASwitchOfLanguage) {
    // The windows open in the other language first, then take this one while open (over the
    // main window, whose lists keep the widths they were given).
    const Region& region = GetParam().region;
    useRegion(std::string(region.name) == kGerman.name ? kEnglish : kGerman);
    addTasks();
    load().show();
    Form2& editor = openEditor();
    Form4& options = open();
    options.show();
    settle();
    useRegion(region);
    options::RelabelOpenWindows();
    settle();
    QStringList found;
    for (const QString& line : cutInTheEditor(editor)) found << QStringLiteral("editor: ") + line;
    for (const QString& line : cutOnEveryPage(options, *options.TabControl1)) found << QStringLiteral("options: ") + line;
    EXPECT_TRUE(found.isEmpty()) << lines(found);
}

/// English with a 12-hour clock and German with a 24-hour clock in each of the looks.
std::vector<Case> casesOf(std::initializer_list<Look> looks) {
    std::vector<Case> cases;
    for (const Region& region : {kEnglish, kGerman})
        for (const Look& look : looks) cases.push_back({region, look});
    return cases;
}

std::string nameOf(const ::testing::TestParamInfo<Case>& info) {
    return std::string(info.param.region.name) + info.param.look.name;
}

const Look kLight1024{"Light1024", false, 1.0, {1024, 768}};
const Look kDark1280{"Dark1280", true, 1.0, {1280, 800}};

/// Light at 1024 x 768, light and dark on 1280 x 800 at 1x and 1.5x.
INSTANTIATE_TEST_SUITE_P(RegionsAndLooks, WindowsLayoutTest,
                         ::testing::ValuesIn(casesOf({kLight1024, kDark1280, Look{"Light1280At150", false, 1.5, {1280, 800}},
                                                      Look{"Dark1280At150", true, 1.5, {1280, 800}}})),
                         nameOf);
INSTANTIATE_TEST_SUITE_P(RegionsAndLooks, MainWindowLayoutTest, ::testing::ValuesIn(casesOf({kLight1024, kDark1280})), nameOf);

}  // namespace
}  // namespace optionstest
