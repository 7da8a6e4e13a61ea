// Nothing is cut off at the windows' default sizes on a 1024 x 768 screen: every label, button,
// tab, list header, cell of the lists, drop-down list and date box of the main window, the task
// editor (every kind of schedule, both pages) and the options window (every page) is at least
// as wide as its text, in English with a 12-hour clock and in German with a 24-hour clock.

#include "OptionsWindowFixture.h"

#include "tests/support/CutTexts.h"
#include "tests/ui/main/ListsFixture.h"

#include "ui/editor/Form2.h"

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

struct Region {
    const char* name;
    const char* languageSetting;  ///< Preferences/Language: 0 English, 1 German
    QLocale locale;
    bool is24Hour;
};

std::string lines(const QStringList& found) { return found.join(QLatin1Char('\n')).toStdString(); }

void settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

class WindowsLayoutTest : public OptionsWindowTest, public ::testing::WithParamInterface<Region> {
protected:
    WindowsLayoutTest() {
        const Region& region = GetParam();
        previousLocale_ = QLocale();
        QLocale::setDefault(region.locale);
        regionLocale_ = std::make_shared<os::QtLocaleInfo>(region.locale);
        os::services().setLocale(regionLocale_);
        gIs24Hour = region.is24Hour;
        gAMText = region.locale.amText();
        gPMText = region.locale.pmText();
        vb::SaveSetting(mRegSettings::kProgramTitle, mRegSettings::kPreferencesSection, QStringLiteral("Language"),
                        QString::fromLatin1(region.languageSetting));
        mLanguageEng::LoadLanguage();
    }
    ~WindowsLayoutTest() override {
        delete editor_.data();
        mLanguageEng::lngEng();
        QLocale::setDefault(previousLocale_);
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
        QStringList found;
        for (int page = 0; page < tabs.count(); ++page) {
            tabs.setCurrentIndex(page);
            settle();
            for (const QString& line : testsupport::cutTexts(window)) found << tabs.tabText(page) + QStringLiteral(": ") + line;
        }
        return found;
    }

    QPointer<Form2> editor_;
    /// A 1024 x 768 screen with a panel at its foot.
    std::shared_ptr<testsupport::FakeScreens> screens = [] {
        auto small = std::make_shared<testsupport::FakeScreens>();
        small->areas = {{QRect(0, 0, 1024, 768), QRect(0, 0, 1024, 740)}};
        return small;
    }();
    os::ScopedService<os::Screens, &os::Services::setScreens> screensInstalled{screens};

private:
    QLocale previousLocale_;
    std::shared_ptr<os::QtLocaleInfo> regionLocale_;
};

TEST_P(WindowsLayoutTest, TheMainWindowShowsEveryTextWhole) {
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

TEST_P(WindowsLayoutTest, ANarrowMainWindowKeepsEveryToolbarCommandWithinReach) {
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
    load();
    editor_ = new Form2(gForm1);
    editor_->Show();
    settle();
    QStringList found;
    for (int kind = 0; kind < editor_->cmbType->listCount(); ++kind) {
        editor_->cmbType->setListIndex(kind);
        editor_->opPlanned->button(2)->click();  // the specified time's date box and clock
        for (const QString& line : cutOnEveryPage(*editor_, *editor_->TabControl1))
            found << editor_->cmbType->list(kind) + QStringLiteral(" / ") + line;
    }
    found.removeDuplicates();
    EXPECT_TRUE(found.isEmpty()) << lines(found);
}

TEST_P(WindowsLayoutTest, TheOptionsWindowShowsEveryTextWholeOnEveryPage) {
    Form4& window = open();
    window.show();

    const QStringList found = cutOnEveryPage(window, *window.TabControl1);
    EXPECT_TRUE(found.isEmpty()) << lines(found);
}

INSTANTIATE_TEST_SUITE_P(Regions, WindowsLayoutTest,
                         ::testing::Values(Region{"English", "0", QLocale(QLocale::English, QLocale::UnitedStates), false},
                                           Region{"German", "1", QLocale(QLocale::German, QLocale::Germany), true}),
                         [](const ::testing::TestParamInfo<Region>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace optionstest
