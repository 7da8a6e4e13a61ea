// Nothing is cut off at the windows' default sizes: every label, button, tab, list header, cell
// of the lists, drop-down list and date box of the main window (every tab, with its search bar),
// the task editor (every kind of schedule, both pages) and the options window (every page) is at
// least as wide as its text, in English with a 12-hour clock and in German with a 24-hour clock,
// under the program's own style and the desktop's Adwaita styles, light and dark, at 1x and
// 1.5x, also when the language changes while the windows are open; the windows stay on screen.
// The editor and the options window keep one size rule while the user switches kinds and pages
// in one open window: within the work area, never narrower than their pages' contents (they
// scroll up and down only), and the editor never narrower than it was and as wide for every
// kind, new or stored. The cases of those two windows also run on a real X server with a window
// manager (see CMakeLists.txt), where the desktop's frame and the style's scroll bars take their
// real room, as do the main window's at 1.5x, whose lists hold the longest schedules.

#include "WindowsInRegionFixture.h"

#include "tests/support/AccessKeys.h"
#include "tests/support/CutTexts.h"
#include "tests/support/ManualClock.h"

#include "ui/options/AccessWindows.h"
#include "ui/options/Form10.h"
#include "ui/options/RelabelOpenWindows.h"
#include "ui/main/CommandTable.h"
#include "ui/reminders/PopupGeometry.h"
#include "ui/reminders/ReminderHandler.h"
#include "ui/reminders/mPopup.h"

#include "runtime/controls/CommandBar.h"
#include "runtime/controls/DesktopPopups.h"
#include "runtime/controls/OptionButtonArray.h"
#include "runtime/controls/ReportColumn.h"
#include "runtime/controls/ReportList.h"
#include "runtime/controls/ScrollingPages.h"
#include "runtime/controls/VbComboBox.h"
#include "runtime/os/LocaleInfo.h"
#include "scheduler/TaskRecord.h"
#include "texts/mLanguageEng.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLocale>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <vector>

namespace optionstest {
namespace {

using schedtest::TaskRow;

struct Case {
    Region region;
    Look look;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.region.name << ' ' << c.look.name; }

/// The program's own reminder handling, which shows the popups and the remind-later menu.
struct RealReminders {
    std::shared_ptr<reminders::ReminderHandler> handler = std::make_shared<reminders::ReminderHandler>();
    registry::Scoped<mainwindow::ReminderHandling> installed{handler};
};

class WindowsLayoutTest : public WindowsInRegionTest, public ::testing::WithParamInterface<Case> {
protected:
    WindowsLayoutTest() {
        useLook(GetParam().look);
        if (!IsSkipped()) useRegion(GetParam().region);
    }

    /// The clocks of the windows stand still, so that no ticking time changes a width midway.
    testsupport::ManualClock clock{vb::DateTimeSerial(2025, 9, 24, 23, 58, 0)};
    registry::Scoped<vb::Clock> clockInstalled{clock};

    /// Seven reminders due now, shown by `handling` in the lower right corner over the loaded main
    /// window: as many popups as the work area holds, up to five; the others wait.
    Form1& showSevenDuePopups(const RealReminders& handling) {
        const vb::VbDate now = vb::DateTimeSerial(2025, 9, 24, 23, 58, 0);
        for (int i = 0; i < 7; ++i)
            db.addTo(QStringLiteral("TasksShow"), maintest::occurrence(5, 1, now, now, now).note(QStringLiteral("Due %1").arg(i)));
        gPopupPosition = reminders::LowerRight;
        gPopupAnimation = 0;  // each shown whole at once
        Form1& window = load();
        window.show();
        handling.handler->UpdatePopups();  // as the tick does
        settle();
        return window;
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
        // The longest schedules: every few hours until an end, several times a day.
        addTask(TaskRow::hourly(QStringLiteral("15"), vb::DateTimeSerial(2024, 1, 1, 0, 0, 0))
                    .set(QStringLiteral("Interval"), qint16(3))
                    .end(vb::DateTimeSerial(2028, 9, 30, 0, 0, 0)),
                QStringLiteral("Hourly"));
        addTask(TaskRow::daily(QStringLiteral("6|9|12|15|18|21"), 30, vb::DateTimeSerial(2024, 1, 1, 0, 0, 0)),
                QStringLiteral("Daily"));
    }

    /// What is cut on each page of the window's tabs (the page named first), and where the
    /// window breaks its size rule on that page.
    QStringList cutOnEveryPage(QWidget& window, QTabWidget& tabs) {
        return onEveryPage(*tabs.tabBar(), [this, &window] { return testsupport::cutTexts(window) + sizeRuleBroken(window); });
    }

    /// Where a window with scrolling pages breaks its size rule: it lies past the work area (once
    /// the desktop framed it), or its pages are wider than it shows them (behind a sideways
    /// scroll bar).
    QStringList sizeRuleBroken(const QWidget& window) {
        QStringList found;
        const std::optional<QRect> frame = frameToJudge(window);
        if (frame && !screens->areas.front().workArea.contains(*frame))
            found << QStringLiteral("the window (%1 x %2 at %3, %4) lies past the work area")
                         .arg(frame->width())
                         .arg(frame->height())
                         .arg(frame->x())
                         .arg(frame->y());
        const auto* area = window.findChild<controls::ScrollingPages*>();
        if (area == nullptr) return found << QStringLiteral("the window has no scrolling pages");
        if (area->horizontalScrollBar()->isVisible() || area->widget()->width() > area->viewport()->width())
            found << QStringLiteral("the pages need %1 px and show in %2: they scroll sideways")
                         .arg(area->widget()->width())
                         .arg(area->viewport()->width());
        return found;
    }

    /// The drop-down lists and date boxes shown lower than they need: some styles (Adwaita)
    /// draw such a box as bare text, without its frame and arrow.
    static QStringList squeezedBoxes(const QWidget& window) {
        QStringList found;
        for (const QWidget* box : window.findChildren<QWidget*>()) {
            if (!box->isVisible() || (qobject_cast<const QComboBox*>(box) == nullptr && qobject_cast<const QAbstractSpinBox*>(box) == nullptr))
                continue;
            const int needed = box->minimumSizeHint().height();
            // A date box is named by the picker that holds it.
            const QString name = box->objectName().isEmpty() ? box->parentWidget()->objectName() : box->objectName();
            if (box->height() < needed) found << QStringLiteral("%1 is %2 px high, it needs %3").arg(name).arg(box->height()).arg(needed);
        }
        return found;
    }

    /// What is cut in the editor, for every kind of schedule on both pages, chosen one after
    /// the other in the open editor; the editor keeps its size rule and never narrows.
    QStringList cutInTheEditor(Form2& editor) {
        QStringList found;
        int widest = editor.width();
        for (int kind = 0; kind < editor.cmbType->listCount(); ++kind) {
            editor.cmbType->setListIndex(kind);
            editor.opPlanned->button(2)->click();  // the specified time's date box and clock
            const QString name = editor.cmbType->list(kind);
            for (const QString& line : cutOnEveryPage(editor, *editor.TabControl1)) found << name + QStringLiteral(" / ") + line;
            for (const QString& line : onEveryPage(*editor.TabControl1->tabBar(), [&editor] { return squeezedBoxes(editor); }))
                found << name + QStringLiteral(" / ") + line;
            if (editor.width() < widest)
                found << name + QStringLiteral(": the editor narrowed from %1 to %2 px").arg(widest).arg(editor.width());
            widest = std::max(widest, editor.width());
        }
        found.removeDuplicates();
        return found;
    }

    /// What is cut in the main window on each of its tabs, a list's columns wider than the list
    /// included; the window stays within the work area. Where the window is as wide as the work
    /// area allows, the schedule and reminder texts may end in "...", as their columns are made to
    /// (a window the desktop never framed is taken to be: how wide it lies was not judged).
    QStringList cutInTheMainWindow(Form1& window) {
        const QRect workArea = screens->areas.front().workArea;
        const std::optional<QRect> frame = frameToJudge(window);
        const bool asWideAsItMayBe = !frame || frame->width() >= workArea.width();
        QStringList found;
        for (int tab = 0; tab < window.TabControl1->count(); ++tab) {
            window.TabControl1->setCurrentIndex(tab);
            window.Timer1_Timer();  // the status bar's clock
            settle();
            const QString page = window.TabControl1->tabText(tab) + QStringLiteral(": ");
            const controls::ReportList& list = *window.listOfTab(tab);
            if (list.rowCount() == 0) found << page + QStringLiteral("no rows to measure");
            const QStringList shortened = asWideAsItMayBe ? shortenedTexts(list) : QStringList();
            for (const QString& line : testsupport::cutTexts(window)) {
                const auto byDesign = std::find_if(shortened.begin(), shortened.end(), [&line](const QString& text) {
                    return line.contains(QLatin1Char('"') + text + QLatin1Char('"'));
                });
                if (byDesign == shortened.end()) found << page + line;
                else if (!showsWholeInItsTooltip(list, *byDesign))
                    found << page + line + QStringLiteral(", and its tooltip does not show it whole");
            }
            const QTreeView* view = list.view();
            if (view->header()->length() > view->viewport()->width())
                found << page + QStringLiteral("the columns need %1 px, the list has %2")
                                    .arg(view->header()->length())
                                    .arg(view->viewport()->width());
        }
        // The window as the placement sees it (where its frame begins, its own size): the
        // offscreen platform adds a frame of its own once a window is shown, which no placement
        // can know beforehand.
        if (!workArea.contains(QRect(window.pos(), window.size())))
            found << QStringLiteral("the main window (%1 x %2 at %3, %4) lies past the work area")
                         .arg(window.width())
                         .arg(window.height())
                         .arg(window.x())
                         .arg(window.y());
        return found;
    }

    /// Whether the cell or header of a shortening column that shows `text` has it whole as its
    /// tooltip.
    static bool showsWholeInItsTooltip(const controls::ReportList& list, const QString& text) {
        const QAbstractItemModel* model = list.view()->model();
        for (int position = 0; position < list.columnCount(); ++position) {
            if (!list.column(position).shortensValues()) continue;
            if (list.column(position).caption() == text)
                return model->headerData(position, Qt::Horizontal, Qt::ToolTipRole).toString() == text;
            for (int row = 0; row < model->rowCount(); ++row) {
                const QModelIndex cell = model->index(row, position);
                if (cell.data().toString().trimmed() == text) return cell.data(Qt::ToolTipRole).toString() == cell.data().toString();
            }
        }
        return false;
    }

    /// The texts of the headers and cells of a list's columns that are made to shorten their texts.
    static QStringList shortenedTexts(const controls::ReportList& list) {
        QStringList texts;
        const QAbstractItemModel* model = list.view()->model();
        for (int position = 0; position < list.columnCount(); ++position) {
            if (!list.column(position).shortensValues()) continue;
            texts << list.column(position).caption();
            for (int row = 0; row < model->rowCount(); ++row) texts << model->index(row, position).data().toString().trimmed();
        }
        return texts;
    }
};

TEST_P(WindowsLayoutTest, TheMainWindowShowsEveryTextWholeOnEveryTabWithItsSearchBar) {
    addTasks();
    Form1& window = load();
    window.TasksShowLog(0);  // the whole history
    window.show();
    window.ChangeSearch();
    ASSERT_TRUE(window.SearchBar->isVisible());
    const QStringList found = cutInTheMainWindow(window);
    EXPECT_TRUE(found.isEmpty()) << lines(found);
}

TEST_P(WindowsLayoutTest, ANarrowMainWindowKeepsEveryToolbarCommandWithinReach) {
    Form1& window = load();
    window.show();
    window.resize(480, window.height());
    settle();
    QToolBar* bar = window.Toolbar->toolBar();
    auto* overflow = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
    ASSERT_NE(overflow, nullptr);
    EXPECT_TRUE(overflow->isVisible()) << "the commands that do not fit are behind the overflow button";
    QStringList hidden;
    for (QAction* action : bar->actions()) {
        const QWidget* button = bar->widgetForAction(action);
        if (action->isSeparator() || !action->isVisible() || button == nullptr) continue;
        if (!button->isVisible()) {
            hidden << action->text();
            continue;
        }
        EXPECT_LE(button->geometry().right(), overflow->geometry().left()) << action->text().toStdString() << " is whole";
    }
    // The arrow opens a menu of exactly those commands below itself; the bar stays one row and
    // lies over nothing (the tabs below it stay in view).
    const int barHeight = bar->height();
    QTest::mouseClick(overflow, Qt::LeftButton);
    settle();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "the overflow arrow opens a menu";
    QStringList listed;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator()) listed << action->text();
    EXPECT_EQ(listed, hidden);
    EXPECT_GE(menu->geometry().top(), overflow->mapToGlobal(QPoint(0, overflow->height())).y()) << "below the arrow";
    menu->close();
    settle();
    EXPECT_EQ(bar->height(), barHeight) << "the bar unfolded over the window";
    EXPECT_FALSE(overflow->isChecked());
}

TEST_P(WindowsLayoutTest, TheTaskEditorShowsEveryTextWholeForEveryKind) {
    addTasks();
    Form2& editor = openEditor();
    // Pages taller than the screen scroll up and down only: the window makes room for the bar.
    const auto* pages = editor.findChild<controls::ScrollingPages*>();
    ASSERT_NE(pages, nullptr);
    EXPECT_FALSE(pages->horizontalScrollBar()->isVisible()) << "a new editor's pages scroll sideways";
    // A new editor is as wide as its kind needs: fitted anew (as after a change of language),
    // it keeps its width, but for a pixel that an X desktop at 1.5x may round. (Its height may
    // differ there: the first fit knows only the frame of the main window, the next its own.)
    const int opened = editor.width();
    options::RelabelOpenWindows();
    settle();
    EXPECT_NEAR(editor.width(), opened, 1) << "a new editor fits parts it does not show";
    const QStringList found = cutInTheEditor(editor);
    EXPECT_TRUE(found.isEmpty()) << lines(found);
}

// The editor's width is decided as it opens: the widest that any kind needs in this look and
// scale. A new task's editor keeps it through every change of kind, and a stored task of each
// kind opens at it (under Adwaita the hourly and yearly parts are wider than the others).
TEST_P(WindowsLayoutTest, TheEditorKeepsOneWidthWhateverTheKind) {
    const vb::VbDate start = vb::DateTimeSerial(2025, 1, 1, 0, 0, 0);
    // What the editor reads besides the schedule.
    const auto stored = [this](TaskRow row) {
        return addTask(row.lead(0, 20)
                           .set(QStringLiteral("AcionType"), qint16(1))
                           .set(QStringLiteral("SoundType"), qint16(1))
                           .set(QStringLiteral("EmailDefaultSettings"), true),
                       QStringLiteral("Stored"));
    };
    const QList<qint32> tasks{stored(TaskRow::hourly(QStringLiteral("15"), start)),
                              stored(TaskRow::daily(QStringLiteral("6|18"), 30, start)),
                              stored(TaskRow::weekly(QStringLiteral("3"), 9, 0, start)),
                              stored(TaskRow::monthlyOnDays(QStringLiteral("28"), 9, 0, start)),
                              stored(TaskRow::yearly(QStringLiteral("3"), 12, 9, 30, start)),
                              stored(TaskRow::once(vb::DateTimeSerial(2025, 12, 24, 18, 30, 0)))};
    // Each order in a new task's editor: what a change shows and hides depends on the kind it
    // comes from (the hourly clocks and the yearly lists go and come in both directions).
    const std::vector<std::vector<int>> orders{
        {scheduler::ttDaily, scheduler::ttHourly, scheduler::ttYearly, scheduler::ttWeekly, scheduler::ttMonthly,
         scheduler::ttOnce},
        {scheduler::ttYearly, scheduler::ttHourly, scheduler::ttOnce, scheduler::ttYearly, scheduler::ttDaily}};
    int opened = 0;
    QStringList found;
    for (const std::vector<int>& order : orders) {
        Form2& editor = openEditor();
        if (opened == 0) opened = editor.width();
        QString made;
        for (const int kind : order) {
            editor.cmbType->setListIndex(kind);
            settle();
            made += (made.isEmpty() ? QString() : QStringLiteral(", ")) + editor.cmbType->list(kind);
            if (editor.width() != opened)
                found << QStringLiteral("a new task's editor, made %1: %2 px").arg(made).arg(editor.width());
        }
        delete editor_.data();
    }
    for (const qint32 id : tasks) {
        editor_ = new Form2(gForm1);
        editor_->pID = id;
        editor_->Show();
        settle();
        if (!editor_->isVisible()) found << QStringLiteral("task %1 did not open: %2").arg(id).arg(reports->reports.join(QLatin1Char('\n')));
        else if (editor_->width() != opened)
            found << QStringLiteral("a stored %1 task opens at %2 px").arg(editor_->cmbType->text()).arg(editor_->width());
        delete editor_.data();
    }
    EXPECT_TRUE(found.isEmpty()) << "a new editor opens at " << opened << " px\n" << lines(found);
}

/// How `field` shows in the scrolled `pages`, where it does not show as it should: whole where
/// it fits, else from its top as far as the view goes; its caret, where it has one, in view.
QString unshownPart(const controls::ScrollingPages& pages, const QWidget& field) {
    const QRect view = pages.viewport()->rect();
    const QRect place(field.mapTo(pages.viewport(), QPoint(0, 0)), field.size());
    const QRect seen = place.intersected(view);
    const QRect caret = field.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const bool hasCaret = caret != field.QWidget::inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const bool shown = seen.top() == place.top() && seen.height() == std::min(place.height(), view.height()) &&
                       seen.width() == std::min(place.width(), view.width()) &&
                       (!hasCaret || view.contains(QRect(field.mapTo(pages.viewport(), caret.topLeft()), caret.size())));
    if (shown) return {};
    return QStringLiteral("%1 x %2 at %3, %4 in a view of %5 x %6%7")
        .arg(place.width())
        .arg(place.height())
        .arg(place.x())
        .arg(place.y())
        .arg(view.width())
        .arg(view.height())
        .arg(hasCaret ? QStringLiteral(", caret at %1").arg(caret.y()) : QString());
}

// A label's access key in the editor shows its field, wherever the scrolled page stood: the
// fields below the fold at 1.5x (the message's text, the start of the period) and those above.
// Where the field is taller than the view (the message's text), its top and its caret show.
TEST_P(WindowsLayoutTest, AnAccessKeyInTheEditorShowsItsField) {
    Form2& editor = openEditor();
    editor.activateWindow();
    if (!activatedByTheDesktop(&editor)) return;
    auto* pages = editor.findChild<controls::ScrollingPages*>();
    ASSERT_NE(pages, nullptr);
    QScrollBar& bar = *pages->verticalScrollBar();
    const auto keysThatHideTheirField = [&] {
        QStringList found;
        for (const testsupport::AccessKey& key : testsupport::accessKeys(editor)) {
            const auto* label = qobject_cast<const QLabel*>(key.control);
            if (label == nullptr || label->buddy() == nullptr || !label->buddy()->isEnabled()) continue;
            for (const int from : {bar.minimum(), bar.maximum()}) {
                editor.bnCancel->setFocus();  // the key moves the focus, as it does for the user
                bar.setValue(from);
                QTest::keyClick(&editor, key.letter.toLatin1(), Qt::AltModifier);
                settle();
                const QString unshown = unshownPart(*pages, *label->buddy());
                if (!label->buddy()->hasFocus()) found << key.caption + QStringLiteral(": the field has no focus");
                else if (!unshown.isEmpty())
                    found << key.caption + QStringLiteral(" from %1: ").arg(from == bar.minimum() ? QStringLiteral("the top") : QStringLiteral("the bottom")) +
                                 unshown;
            }
        }
        return found;
    };
    QStringList found;
    // A one-time task (a new editor's kind) and a daily one, which has a period to start.
    for (const int kind : {int(scheduler::ttOnce), int(scheduler::ttDaily)}) {
        editor.cmbType->setListIndex(kind);
        for (const QString& line : onEveryPage(*editor.TabControl1->tabBar(), keysThatHideTheirField))
            found << editor.cmbType->list(kind) + QStringLiteral(" / ") + line;
    }
    EXPECT_TRUE(found.isEmpty()) << lines(found);
}

TEST_P(WindowsLayoutTest, TheOptionsWindowShowsEveryTextWholeOnEveryPage) {
    Form4& window = open();
    window.show();

    const QStringList found = cutOnEveryPage(window, *window.TabControl1);
    EXPECT_TRUE(found.isEmpty()) << lines(found);
}

TEST_P(WindowsLayoutTest, TheEditorAndTheOptionsWindowFitTheirTextsAfterASwitchOfLanguage) {
    // The windows open in the other language first, then take this one while open: the main
    // window's lists, the editor over it and the options window.
    const Region& region = GetParam().region;
    useRegion(std::string(region.name) == kGerman.name ? kEnglish : kGerman);
    addTasks();
    Form1& main = load();
    main.TasksShowLog(0);
    main.show();
    for (int tab = 0; tab < main.TabControl1->count(); ++tab) {  // each list is fitted while shown
        main.TabControl1->setCurrentIndex(tab);
        settle();
    }
    main.TabControl1->setCurrentIndex(0);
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
    for (const QString& line : cutInTheMainWindow(main)) found << QStringLiteral("main window: ") + line;
    EXPECT_TRUE(found.isEmpty()) << lines(found);
}

TEST_P(WindowsLayoutTest, TheAboutWindowTakesTheDesktopsFace) {
    options::OpenAbout(nullptr);
    ASSERT_TRUE(gForm10);
    settle();
    const QColor face = QApplication::palette().color(QPalette::Window);
    const QImage shown = gForm10->grab().toImage();
    EXPECT_EQ(shown.pixelColor(2, 2).name().toStdString(), face.name().toStdString()) << "the window's face";
    if (GetParam().look.dark) {
        EXPECT_LT(shown.pixelColor(2, 2).lightness(), 128) << "a dark desktop's face";
    }
    delete gForm10.data();
}

// Where windows and popups stand on the screen.


/// The frames of the popups on the screen, from the corner's foot up.
QList<QRect> shownPopupFrames(const Form1& window) {
    QList<QRect> frames;
    for (int i = 0; i < window.PopupControl1.count(); ++i) {
        const controls::DesktopPopup& popup = window.PopupControl1.place(i);
        if (popup.state() != controls::PopupState::Closed && popup.window()->isVisible())
            frames << popup.window()->frameGeometry();
    }
    std::sort(frames.begin(), frames.end(), [](const QRect& a, const QRect& b) { return a.top() > b.top(); });
    return frames;
}

/// Where a column of popups in the lower right corner leaves the work area, overlaps itself or
/// leaves a gap.
QStringList columnFaults(const QList<QRect>& frames, const QRect& workArea) {
    QStringList found;
    int foot = workArea.bottom();
    for (const QRect& frame : frames) {
        const QString at = QStringLiteral("the popup at %1, %2 (%3 x %4)")
                               .arg(frame.x())
                               .arg(frame.y())
                               .arg(frame.width())
                               .arg(frame.height());
        if (!workArea.contains(frame)) found << at + QStringLiteral(" lies past the work area");
        if (frame.bottom() != foot || frame.right() != workArea.right())
            found << at + QStringLiteral(" does not stand on the one below it (or the corner)");
        foot = frame.top() - 1;
    }
    return found;
}

TEST_P(WindowsLayoutTest, SevenDuePopupsStandInTheWorkAreaAndCloseRanksWhenOneGoes) {
    const RealReminders reminders;
    Form1& window = showSevenDuePopups(reminders);
    const QRect workArea = screens->areas.front().workArea;
    const QList<QRect> shown = shownPopupFrames(window);
    // As many as the work area holds, up to five; the others wait.
    const int fits = std::min(5, workArea.height() / reminders::kPopupHeight);
    EXPECT_EQ(shown.size(), fits);
    EXPECT_TRUE(columnFaults(shown, workArea).isEmpty()) << lines(columnFaults(shown, workArea));

    // The one in the corner goes: the others move down and a waiting one takes the top.
    // (Found first: once it goes, the next one stands in the corner.)
    int corner = 0;
    while (corner < window.PopupControl1.count() &&
           window.PopupControl1.place(corner).popupGeometry().bottom() != workArea.bottom())
        ++corner;
    ASSERT_LT(corner, window.PopupControl1.count()) << "no popup stands in the corner";
    window.PopupControl1.place(corner).userClose();
    settle();
    const QList<QRect> after = shownPopupFrames(window);
    EXPECT_EQ(after.size(), fits);
    EXPECT_TRUE(columnFaults(after, workArea).isEmpty()) << lines(columnFaults(after, workArea));
    mPopup::CloseAllPopups();
}

/// Whether the desktop framed the window (at once where it draws no frames).
bool waitForFrame(const QWidget& window) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return true;
    return QTest::qWaitFor([&] { return showsItsFrame(window); }, kDesktopWaitMs);
}

/// Where the desktop framed the window: its frame's top-left corner, read once the frame is there.
QPoint framedAt(const QWidget& window) {
    EXPECT_TRUE(waitForFrame(window)) << "the desktop framed no window: " << qPrintable(window.objectName());
    return os::drawnFrame(window).topLeft();
}

TEST_P(WindowsLayoutTest, AMovedEditorReopensWhereItWasClosed) {
    load().show();
    settle();
    const QRect workArea = screens->areas.front().workArea;
    Form2& first = openEditor();
    framedAt(first);
    // Where the user put it: away from where it opened, wholly within the work area (a tall
    // editor at 1.5x has little room to spare).
    const QSize room = workArea.size() - os::drawnFrame(first).size();
    ASSERT_TRUE(room.isValid()) << "the editor opened larger than the work area";
    // (In the middle of the room, on even pixels: at a scale of 1.5 an odd one falls between
    // two of the screen's.)
    first.move(workArea.topLeft() + QPoint(room.width() / 4 * 2, room.height() / 4 * 2));
    settle();
    const QPoint closedAt = framedAt(first);
    first.close();
    settle();
    for (int opening = 1; opening <= 5; ++opening) {
        Form2& editor = openEditor();
        const QPoint at = framedAt(editor);
        EXPECT_EQ(at, closedAt) << "opening " << opening;
        EXPECT_TRUE(workArea.contains(at)) << "opening " << opening;
        editor.close();
        settle();
    }
}

/// Where a popup on the screen lies over `window`, and which of its buttons it hides.
QStringList popupsOver(const QWidget& window, const QList<QRect>& popups) {
    QStringList found;
    const QRect frame = os::drawnFrame(window);
    for (const QRect& popup : popups) {
        if (!popup.intersects(frame)) continue;
        QStringList hidden;
        for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
            if (button->isVisible() && popup.intersects(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())))
                hidden << button->text();
        found << QStringLiteral("the popup at %1, %2 lies over the window at %3, %4 (%5 x %6), hiding: %7")
                     .arg(popup.x())
                     .arg(popup.y())
                     .arg(frame.x())
                     .arg(frame.y())
                     .arg(frame.width())
                     .arg(frame.height())
                     .arg(hidden.join(QStringLiteral(", ")));
    }
    return found;
}

// A window the user opens where popups stand (the editor, the options window, About) has them
// give way, wherever it opens at every scale; once it closes they stand where they stood.
TEST_P(WindowsLayoutTest, PopupsGiveWayToAWindowOpenedOverThemAndComeBackWhenItCloses) {
    const RealReminders reminders;
    Form1& main = showSevenDuePopups(reminders);
    const QList<QRect> before = shownPopupFrames(main);
    ASSERT_FALSE(before.isEmpty());
    const struct {
        const char* name;
        std::function<QWidget*()> open;
        std::function<void(QWidget&)> close;
    } windows[] = {
        {"the task editor", [this] { return &openEditor(); }, [](QWidget& w) { static_cast<Form2&>(w).bnCancel->click(); }},
        {"the options window", [this] { return &open(); }, [](QWidget& w) { static_cast<Form4&>(w).bnCancel->click(); }},
        {"About", [] { options::OpenAbout(gForm1); return static_cast<QWidget*>(gForm10.data()); },
         [](QWidget& w) { static_cast<Form10&>(w).bnOK->click(); }},
    };
    for (const auto& opened : windows) {
        const QPointer<QWidget> window = opened.open();
        ASSERT_TRUE(window) << opened.name;
        window->show();
        window->activateWindow();
        if (!activatedByTheDesktop(window)) return;
        // The desktop may still frame and place the window: the popups follow it. (Rarely, on a
        // loaded desktop, Qt goes on reporting no frame around a window the manager has framed
        // and activated; the popups then give way to its contents, which hold every button.)
        waitForFrame(*window);
        const auto over = [&] { return popupsOver(*window, shownPopupFrames(main)); };
        EXPECT_TRUE(QTest::qWaitFor([&] { return over().isEmpty(); }, kDesktopWaitMs)) << opened.name << ":\n" << lines(over());
        // Moved aside where the work area has room for it beside the column, it has them back.
        const QRect workArea = screens->areas.front().workArea;
        if (os::drawnFrame(*window).width() + reminders::kPopupWidth <= workArea.width()) {
            window->move(workArea.topLeft());
            EXPECT_TRUE(QTest::qWaitFor([&] { return shownPopupFrames(main) == before; }, kDesktopWaitMs))
                << opened.name << " moved to the left edge: " << shownPopupFrames(main).size() << " popups shown, "
                << before.size() << " stood before";
        }
        opened.close(*window);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window || !window->isVisible(); }, kDesktopWaitMs)) << opened.name << " stays open";
        EXPECT_TRUE(QTest::qWaitFor([&] { return shownPopupFrames(main) == before; }, kDesktopWaitMs))
            << "after " << opened.name << " closed: " << shownPopupFrames(main).size() << " popups shown, "
            << before.size() << " stood before\n" << lines(columnFaults(shownPopupFrames(main), workArea));
    }
    mPopup::CloseAllPopups();
}

/// Where a menu on the screen lies past the screen, over `opener` or in more than one column;
/// it counts the menu's items into `items`.
QStringList menuFaults(const QMenu& menu, const QWidget& opener, int& items) {
    QStringList found;
    const QRect shown = menu.geometry();
    const QRect button(opener.mapToGlobal(QPoint(0, 0)), opener.size());
    const QString at = QStringLiteral("the menu (%1 x %2 at %3, %4)").arg(shown.width()).arg(shown.height()).arg(shown.x()).arg(shown.y());
    if (!menu.screen()->availableGeometry().contains(shown)) found << at + QStringLiteral(" lies past the screen");
    if (shown.intersects(button)) found << at + QStringLiteral(" lies over its button");
    QSet<int> columns;
    for (QAction* action : menu.actions()) {
        if (action->isSeparator()) continue;
        ++items;
        columns << menu.actionGeometry(action).left();
    }
    if (columns.size() != 1) found << at + QStringLiteral(" has %1 columns").arg(columns.size());
    return found;
}

TEST_P(WindowsLayoutTest, TheRemindLaterMenuOpensAtItsButtonInOneColumnWithinTheScreen) {
    const vb::VbDate now = vb::DateTimeSerial(2025, 9, 24, 23, 58, 0);
    db.addTo(QStringLiteral("TasksShow"), maintest::occurrence(5, 1, now, now, now).note(QStringLiteral("Due")));
    gLaterMenuItems = mRegSettings::kDefaultLaterMenuItems;
    const RealReminders reminders;
    Form1& window = load();
    window.CommandBars1->setPopupPresenter(nullptr);  // the real menu
    window.show();
    // A menu opens over a window the desktop has taken in.
    if (!frameToJudge(window)) return;
    mPopup::CloseAllPopups();
    for (int tab = 0; tab < window.TabControl1->count(); ++tab)
        if (window.listOfTab(tab) == window.repTasksShow) window.TabControl1->setCurrentIndex(tab);
    window.repTasksShow->selectRow(0);
    settle();
    QWidget* button = window.Toolbar->shownButton(mainwindow::cmd::kRemindLater);
    ASSERT_NE(button, nullptr);
    QStringList found{QStringLiteral("no menu opened")};
    int items = 0;
    QTest::mouseClick(button, Qt::LeftButton);
    const auto shownMenu = [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); };
    // The menu opens without waiting for the user; it is looked at once the desktop shows it (a
    // loaded machine may take a while).
    if (QTest::qWaitFor([&] { return shownMenu() != nullptr && shownMenu()->isVisible(); }, 60000)) {
        found = menuFaults(*shownMenu(), *button, items);
        shownMenu()->close();
    }
    EXPECT_GT(items, 20) << "the whole default menu";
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

/// The program's own style (Fusion) light on a small screen and at 1.5x; the desktop's Adwaita
/// styles on 1280 x 800: dark at 1x and 1.5x, light at 1x (its sizes are the dark one's).
INSTANTIATE_TEST_SUITE_P(RegionsAndLooks, WindowsLayoutTest,
                         ::testing::ValuesIn(casesOf({
                             Look{"Light1024", false, 1.0, {1024, 768}},
                             Look{"Light1280At150", false, 1.5, {1280, 800}},
                             Look{"AdwaitaDark1280", true, 1.0, {1280, 800}, "Adwaita-Dark"},
                             Look{"AdwaitaDark1280At150", true, 1.5, {1280, 800}, "Adwaita-Dark"},
                             Look{"Adwaita1280", false, 1.0, {1280, 800}, "Adwaita"},
                         })),
                         nameOf);

}  // namespace
}  // namespace optionstest
