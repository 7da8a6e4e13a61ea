// A change of language relabels the open main window and close notice: every caption they
// took from the interface texts at load shows the new language, the fixed and hidden captions
// stay, and the rows are filled anew in the new language. English is restored the same way.

#include "ListsFixture.h"

#include "ui/main/CommandTable.h"
#include "ui/main/Form5.h"
#include "ui/main/MainWindowCaptions.h"
#include "ui/main/OccurrenceRows.h"

#include "runtime/controls/OptionButtonArray.h"
#include "runtime/controls/ReportColumn.h"
#include "runtime/controls/Mnemonics.h"
#include "runtime/controls/StatusBar.h"
#include "runtime/vb/Settings.h"
#include "texts/InterfaceTexts.h"
#include "texts/mLanguageEng.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

namespace maintest {
namespace {

constexpr qint16 kGerman = 1;  // the language file's ID of the shipped German translation

// The interface texts are global strings that the window and the tests read alike. Each test loads
// a window in English, switches the texts with chooseLanguage, calls Relabel and compares the
// captions with the texts as they are then. The switch alone is not expected to change a widget,
// so Relabel has to come after it.
class Relabelling : public ListsTest {
protected:
    // The texts outlive the test, so English is put back here. A destructor also runs when an
    // ASSERT leaves the test early, and without it a later test could start with German texts.
    ~Relabelling() override { mLanguageEng::lngEng(); }

    /// What the options window does on OK: store the language, restore English, lay the
    /// translation over it.
    static void chooseLanguage(qint16 id) {
        // LoadLanguage takes no argument, so the choice reaches it through this setting, which has
        // to be stored before the call below.
        vb::SaveSetting(mRegSettings::kProgramTitle, mRegSettings::kPreferencesSection, QStringLiteral("Language"),
                        QString::number(id));
        // Resetting to English first means that a text the translation does not set stays English
        // instead of keeping the language chosen before.
        mLanguageEng::lngEng();
        mLanguageEng::LoadLanguage();
    }

    static QStringList columnCaptions(const controls::ReportList& list) {
        QStringList captions;
        for (int position = 0; position < list.columnCount(); ++position) captions.append(list.column(position).caption());
        return captions;
    }
    // The specs hold pointers to the interface texts, so the result follows the language at the
    // time of the call. A column without a text is expected to have an empty caption.
    static QStringList expectedCaptions(const QList<mainwindow::ColumnSpec>& columns) {
        QStringList captions;
        for (const mainwindow::ColumnSpec& column : columns) captions.append(column.caption ? *column.caption : QString());
        return captions;
    }
    // An id without a button gives a readable placeholder, so the comparison fails with a clear
    // message instead of reading past the end.
    static QString toolbarCaption(const Form1& window, int id) {
        const controls::CommandBarControls& buttons = window.Toolbar->controls();
        for (int i = 0; i < buttons.count(); ++i)
            if (buttons.at(i).id() == id) return buttons.at(i).caption();
        return QStringLiteral("<none>");
    }

    /// Every caption of the window is the current interface text of its key.
    void expectCurrentCaptions(const Form1& window, const char* language) {
        // Both sides are read at the time of the call, so this holds in either language. It cannot
        // tell that a language was really switched: the caller has to assert first that the texts
        // have changed.
        EXPECT_EQ(columnCaptions(*window.repTasksOnce), expectedCaptions(mainwindow::OnceColumns())) << language;
        EXPECT_EQ(columnCaptions(*window.repTasksRegular), expectedCaptions(mainwindow::RegularColumns())) << language;
        EXPECT_EQ(columnCaptions(*window.repTasksLog), expectedCaptions(mainwindow::OccurrenceColumns())) << language;
        // The due list has the five columns of the history at positions 0 to 4, then two hidden
        // ones at 5 and 6, whose names come from no interface text.
        const QStringList due = columnCaptions(*window.repTasksShow);
        EXPECT_EQ(due.mid(0, 5), expectedCaptions(mainwindow::OccurrenceColumns())) << language;
        EXPECT_EQ(due.mid(5, 2), (QStringList{QStringLiteral("AcionType"), QStringLiteral("TaskObjectIsFile")}))
            << "the hidden data columns keep their names";
        for (const mainwindow::ToolbarButton& button : mainwindow::ToolbarButtons())
            EXPECT_EQ(toolbarCaption(window, button.id), *button.caption) << language << " command " << button.id;
        // The position in this list is the tab's index. The mnemonic mark is taken off the
        // widget's text before the comparison, as the interface text is compared without it.
        const QList<const QString*> tabs = mainwindow::TabCaptions();
        for (int tab = 0; tab < tabs.size(); ++tab)
            EXPECT_EQ(controls::withoutMnemonic(window.TabControl1->tabText(tab)), *tabs[tab]) << language;
        EXPECT_EQ(window.StatusBar->findPane(1)->text(), lggToday + QLatin1Char(' ')) << language;
        EXPECT_EQ(controls::withoutMnemonic(window.opSearch->button(0)->text()), lggSearch) << language;
        EXPECT_EQ(controls::withoutMnemonic(window.bnFilter->text()), lggApplyFilter) << language;
    }
};

TEST_F(Relabelling, TheMainWindowShowsTheNewLanguageAndEnglishAgain) {
    const qint32 task = addTask(TaskRow::daily(QStringLiteral("8"), 0, at(0, 0)), QStringLiteral("Pills"), at(10, 0));
    Form1& window = load();
    window.Timer1_Timer();
    // Copies, because the switch overwrites the global strings themselves.
    const QString englishType = lggReminderType;
    const QString englishAddNew = lggAddNew;
    ASSERT_EQ(taskRowOf(*window.repTasksRegular, task).value().cells[1].caption, QStringLiteral("Daily"));

    chooseLanguage(kGerman);
    // Without these two checks a translation that failed to load would go unnoticed: English
    // captions would then match English texts in all the comparisons that follow.
    ASSERT_NE(lggReminderType, englishType) << "the shipped translation is laid over";
    ASSERT_NE(lggAddNew, englishAddNew);
    window.Relabel();
    expectCurrentCaptions(window, "German");
    // Fixed German words, since the comparison before this sets the captions against the same
    // globals they are filled from and would accept any text.
    EXPECT_EQ(window.repTasksRegular->column(1).caption(), QStringLiteral("Erinnerungsart"));
    EXPECT_EQ(toolbarCaption(window, 1010), QStringLiteral("Suchen")) << "the toolbar's Search has its German";
    // The kind is text stored in the cell when the row was filled, so new headers alone would
    // leave "Daily" standing. The next line makes sure that the two languages differ here.
    EXPECT_EQ(taskRowOf(*window.repTasksRegular, task).value().cells[1].caption, lggDaily) << "the rows are filled anew";
    EXPECT_NE(lggDaily, QStringLiteral("Daily"));

    chooseLanguage(0);
    window.Relabel();
    EXPECT_EQ(lggReminderType, englishType);
    expectCurrentCaptions(window, "English");
    EXPECT_EQ(taskRowOf(*window.repTasksRegular, task).value().cells[1].caption, QStringLiteral("Daily"));
    EXPECT_TRUE(reports->reports.isEmpty()) << qPrintable(reports->reports.join(QStringLiteral("\n")));
}

// The lists are filled anew in the new language, each back at the row the user was at: Edit and
// Delete stay at hand.
TEST_F(Relabelling, EachListKeepsItsCurrentRowAcrossTheSwitch) {
    // Each pass adds one row to each of the four lists, so all of them have three rows. The row
    // chosen below is the middle one, which a refill that jumps to the first or last row would
    // miss.
    for (const QString& note : {QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")}) {
        addTask(TaskRow::daily(QStringLiteral("8"), 0, at(0, 0)), note, at(10, 0));
        addTask(TaskRow::once(at(12, 0)), note, at(10, 0));
        addDueAndHistory(occurrence(1, 1, at(9, 0), at(9, 0), at(9, 0)).note(note));
    }
    Form1& window = load();
    QList<qint32> current;
    for (controls::ReportList* list : {window.repTasksShow, window.repTasksOnce, window.repTasksRegular, window.repTasksLog}) {
        ASSERT_EQ(list->rowCount(), 3) << qPrintable(list->objectName());
        // Selection and focus are two separate states of the list, and both are set here because
        // both are checked after the switch.
        list->selectRow(1);
        list->setFocusedRow(1);
        // The ID is remembered and not the position, as a refill in another language may sort the
        // rows differently.
        current.append(idAt(*list, 1));
    }
    window.TabControl1->setCurrentIndex(2);
    ASSERT_TRUE(window.CommandBars1->isEnabled(mainwindow::cmd::kEdit));

    chooseLanguage(kGerman);
    window.Relabel();
    // Counts along with the loop, which has to go through the lists in the same order as the one
    // that filled current.
    int list = 0;
    for (const controls::ReportList* shown : {window.repTasksShow, window.repTasksOnce, window.repTasksRegular, window.repTasksLog}) {
        ASSERT_EQ(shown->selectedRows().size(), 1) << qPrintable(shown->objectName());
        EXPECT_EQ(idAt(*shown, shown->selectedRows().first()), current[list]) << qPrintable(shown->objectName());
        EXPECT_EQ(shown->focusedRow(), shown->selectedRows().first()) << qPrintable(shown->objectName());
        ++list;
    }
    EXPECT_TRUE(window.CommandBars1->isEnabled(mainwindow::cmd::kEdit));
    EXPECT_TRUE(window.CommandBars1->isEnabled(mainwindow::cmd::kDelete));
    EXPECT_EQ(window.dueEntries().cellOf(window.repTasksShow->rowEntry(0), mainwindow::occurrenceitem::kKind).caption, lggDaily)
        << "the due list's rows in the new language too";
    EXPECT_TRUE(reports->reports.isEmpty()) << qPrintable(reports->reports.join(QStringLiteral("\n")));
}

TEST_F(Relabelling, TheCloseNoticeShowsTheNewLanguageAndEnglishAgain) {
    // The flag picks one of two label texts, so both forms of the notice are tested. Each pass
    // ends in English, which the next notice needs when it is built.
    for (const bool minimized : {false, true}) {
        Form5 notice(nullptr, minimized);
        const QString englishLabel = notice.Label1->text();
        // The texts are read when the lambda is called, so the same checks serve before the
        // switch, in German and after the return.
        const auto expectCaptions = [&](const char* language) {
            EXPECT_EQ(notice.windowTitle(), lggQuillaby) << language;
            EXPECT_EQ(notice.Label1->text(), minimized ? lggWhenClosedMinimized : lggWhenClosed) << language;
            EXPECT_EQ(controls::withoutMnemonic(notice.bnOK->text()), lggOK) << language;
            EXPECT_EQ(controls::withoutMnemonic(notice.chDontShowAgain->text()), lggDontShowAgain) << language;
        };
        expectCaptions("English at load");
        chooseLanguage(kGerman);
        ASSERT_NE(lggDontShowAgain, QStringLiteral("Don't show this message again"));
        notice.Relabel();
        expectCaptions("German");
        EXPECT_EQ(controls::withoutMnemonic(notice.chDontShowAgain->text()), QStringLiteral("Diese Meldung nicht mehr anzeigen"));
        chooseLanguage(0);
        notice.Relabel();
        expectCaptions("English");
        // Compared with the copy taken at load, this shows that the very same wording is back, not
        // merely that label and global agree.
        EXPECT_EQ(notice.Label1->text(), englishLabel);
    }
}

}  // namespace
}  // namespace maintest
