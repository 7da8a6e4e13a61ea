// The desktop popups on the loaded main window: places and stacking, the items of a reminder's
// popup, masking, the options window's test popups, and what each link and button does.

#include "ReminderFixture.h"

#include "ui/main/mMainWindow.h"
#include "ui/reminders/Form3.h"

#include "storage/DatabaseIdentity.h"
#include "storage/OwedFacts.h"
#include "storage/TaskPasswords.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTabBar>
#include <QTest>
#include <QToolTip>

namespace remindertest {
namespace {

using mPopup::id::kMask;
using mPopup::id::kReveal;

class Popups : public ReminderTest {
protected:
    /// The first item with the ID.
    const controls::PopupItem* itemWithId(int place, int itemId) const {
        for (int i = 0; i < popup(place).itemCount(); ++i)
            if (popup(place).item(i).id() == itemId) return &popup(place).item(i);
        return nullptr;
    }
    bool hasIcon(int place, const QString& key) const {
        for (int i = 0; i < popup(place).itemCount(); ++i)
            if (popup(place).item(i).iconKey() == key) return true;
        return false;
    }
};

TEST_F(Popups, FivePopupsStackFromTheCornerAndCloseRanksWhenOneGoes) {
    QList<qint32> ids;
    for (int i = 0; i < 7; ++i) ids << addDue(DueRow().note(QStringLiteral("n%1").arg(i)));
    start();
    for (int place = 0; place < 5; ++place) {
        EXPECT_EQ(popup(place).anchor(), QPoint(1920, 1040 - 128 * place)) << place;
        EXPECT_EQ(popup(place).popupSize(), QSize(380, 128));
        EXPECT_EQ(popup(place).tag(), QString::number(ids[place]));
    }
    EXPECT_EQ(mPopup::GetFreePopupNum(), -1);
    mPopup::PopupRequest extra;
    extra.tag = maintest::dueRow(99);
    EXPECT_FALSE(mPopup::ShowPopup(extra)) << "all five places are taken";

    // The third from the corner goes: the two above it move down, on the screen too, and the
    // first reminder that waited takes the top of the column.
    click(2, mPopup::id::kOK);
    EXPECT_EQ(popup(3).anchor(), QPoint(1920, 1040 - 2 * 128));
    EXPECT_EQ(popup(4).anchor(), QPoint(1920, 1040 - 3 * 128));
    EXPECT_EQ(popup(3).window()->geometry(), popup(3).popupGeometry());
    EXPECT_EQ(placeOf(ids[5]), 2) << "the lowest free place";
    EXPECT_EQ(popup(2).anchor(), QPoint(1920, 1040 - 4 * 128)) << "the top of the column";

    // The corner changes: the popups on the screen keep their column, the next one starts the
    // new corner's.
    gPopupPosition = 4;
    click(0, mPopup::id::kOK);
    EXPECT_EQ(popup(1).anchor(), QPoint(1920, 1040));
    EXPECT_EQ(placeOf(ids[6]), 0);
    EXPECT_EQ(popup(0).anchor(), QPoint(380, 128)) << "place 0 of the new corner";
}

// A window the user works in (here a dialog low over the column, then a question it asks
// elsewhere) has the popups stand above it, then aside, out of sight but still shown, where it
// covers the column; the main window does not. When the user works in the main window again,
// they are back in their places.
TEST_F(Popups, PopupsGiveWayToTheWindowsTheUserWorksInButNotToTheMainWindow) {
    for (int i = 0; i < 3; ++i) addDue(DueRow().note(QStringLiteral("n%1").arg(i)));
    Form1& main = start();
    const auto anchors = [this] {
        QList<QPoint> at;
        for (int place = 0; place < 3; ++place)
            at << (popup(place).window()->isVisible() ? popup(place).window()->geometry().bottomRight() + QPoint(1, 1) : QPoint());
        return at;
    };
    const auto activate = [](QWidget& window) {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    };
    const QList<QPoint> column{{1920, 1040}, {1920, 912}, {1920, 784}};
    main.setGeometry(1000, 100, 900, 900);
    ASSERT_TRUE(activate(main));
    QCoreApplication::processEvents();
    EXPECT_EQ(anchors(), column) << "over the main window";

    QDialog dialog(&main);
    dialog.setGeometry(1600, 960, 200, 40);  // over the corner's place only
    ASSERT_TRUE(activate(dialog));
    const QList<QPoint> aboveIt{{1920, 912}, {1920, 784}, {1920, 656}};
    EXPECT_TRUE(QTest::qWaitFor([&] { return anchors() == aboveIt; })) << "above the dialog";
    QDialog question(&dialog);
    question.setGeometry(100, 100, 200, 100);
    ASSERT_TRUE(activate(question));
    QCoreApplication::processEvents();
    EXPECT_EQ(anchors(), aboveIt) << "still clear of the dialog the question stands over";
    question.close();
    ASSERT_TRUE(activate(dialog));

    dialog.setGeometry(1600, 10, 200, 1000);  // over the whole column
    EXPECT_TRUE(QTest::qWaitFor([&] { return anchors() == QList<QPoint>(3); })) << "aside";
    EXPECT_EQ(shownCount(), 3) << "still shown: their reminders wait for them";
    ASSERT_TRUE(activate(main));
    EXPECT_TRUE(QTest::qWaitFor([&] { return anchors() == column; })) << "back when the main window is in use";
}

TEST_F(Popups, AMessagePopupHasItsItemsInTheirPlaces) {
    const qint32 id = addDue(DueRow().note(QStringLiteral("<b>Call</b> Ann")).task(12).type(1));
    start();
    const controls::DesktopPopup& p = popup(0);
    ASSERT_EQ(p.itemCount(), 15) << "no action link on a message";
    EXPECT_EQ(p.tag(), QString::number(id));
    EXPECT_EQ(p.item(0).rect(), QRect(40, 20, 320, 13));
    EXPECT_TRUE(p.item(0).isBold());
    EXPECT_TRUE(p.item(0).caption().startsWith(lggDaily + QStringLiteral(", ")));
    EXPECT_EQ(p.item(1).caption(), QStringLiteral("<b>Call</b> Ann")) << "plain text, as stored";
    EXPECT_EQ(p.item(1).rect().topLeft(), QPoint(40, 43));
    EXPECT_EQ(p.item(1).rect().width(), 320);
    EXPECT_LE(p.item(1).rect().height(), 52);
    const QStringList hidden = {p.item(2).caption(), p.item(3).caption(), p.item(4).caption(), p.item(6).caption(),
                                p.item(7).caption()};
    EXPECT_EQ(hidden, (QStringList{QStringLiteral("<b>Call</b> Ann"), QStringLiteral("1"), QStringLiteral("12"),
                                   QStringLiteral("1"), QStringLiteral("0")}));
    for (int i : {2, 3, 4, 6, 7}) EXPECT_TRUE(p.item(i).isHidden()) << i;
    EXPECT_EQ(p.item(5).id(), kMask);
    EXPECT_EQ(p.item(5).iconKey(), QStringLiteral("Unlock"));
    EXPECT_EQ(p.item(8).id(), mPopup::id::kWindow);
    EXPECT_EQ(p.item(8).caption(), lggMore);
    EXPECT_EQ(p.item(9).id(), mPopup::id::kRemindLater);
    EXPECT_EQ(p.item(9).rect(), QRect(170, 105, 140, 13));
    EXPECT_EQ(p.item(10).id(), mPopup::id::kOK);
    EXPECT_EQ(p.item(10).rect(), QRect(340, 105, 25, 13)) << "an OK of two letters";
    EXPECT_TRUE(p.item(10).isBold());
    EXPECT_EQ(p.item(11).iconKey(), QStringLiteral("Note"));
    EXPECT_NE(itemWithId(0, mPopup::id::kSearch), nullptr) << "a repeating kind: search, edit, delete";
    EXPECT_NE(itemWithId(0, mPopup::id::kDelete), nullptr);
}

TEST_F(Popups, OneTimeAndActionPopupsAndALongMessage) {
    addDue(DueRow().note(QStringLiteral("many words ").repeated(80)));
    addDue(DueRow()
               .action(2)
               .set(QStringLiteral("TaskActionIsRun"), true)
               .set(QStringLiteral("TaskAskBeforeAction"), true)
               .set(QStringLiteral("TaskObjectPath"), QStringLiteral("/opt/tool")));
    start();
    EXPECT_EQ(popup(0).item(1).rect().height(), 52) << "cut to four lines";
    EXPECT_EQ(itemWithId(0, mPopup::id::kSearch), nullptr) << "a one-time kind has no task buttons";
    const controls::PopupItem* run = itemWithId(1, mPopup::id::kRun);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->caption(), lggRun);
    EXPECT_TRUE(run->isBold());
    EXPECT_EQ(itemWithId(1, mPopup::id::kOK)->caption(), lggCancel);
    EXPECT_FALSE(itemWithId(1, mPopup::id::kOK)->isBold());
    EXPECT_EQ(itemWithId(1, mPopup::id::kRemindLater)->rect(), QRect(120, 105, 120, 13));
    EXPECT_TRUE(hasIcon(1, QStringLiteral("Run")));
}

// A note longer than four lines ends in "…" where the popup cuts it, shows whole as the tip
// of the resting mouse, and whole in the reminder window; a short note and a masked one have
// no tip.
TEST_F(Popups, ACutNoteEndsInAnEllipsisAndShowsWholeAsItsTipAndInTheReminderWindow) {
    const QString note = QStringLiteral("many words ").repeated(40) + QStringLiteral("\r\nthe end");
    addDue(DueRow().note(note));
    addDue(DueRow().note(QStringLiteral("Short")));
    start();
    const controls::PopupItem& message = popup(0).item(mPopup::item::kMessage);
    EXPECT_EQ(message.caption(), note);
    const QString shownText = message.shownCaption();
    ASSERT_TRUE(shownText.endsWith(QChar(0x2026))) << shownText.toStdString();
    EXPECT_TRUE(note.startsWith(shownText.chopped(1)));
    const QFontMetrics metrics(popup(0).fontOf(message));
    EXPECT_LE(metrics.boundingRect(QRect(0, 0, message.rect().width(), 1000), message.textFlags(), shownText).height(),
              message.rect().height())
        << "the ellipsis is on a line that is shown: " << shownText.toStdString();
    EXPECT_EQ(message.toolTip(), note);
    QWidget* window = popup(0).window();
    QHelpEvent rest(QEvent::ToolTip, message.rect().center(), window->mapToGlobal(message.rect().center()));
    QCoreApplication::sendEvent(window, &rest);
    EXPECT_EQ(QToolTip::text(), note);
    QToolTip::hideText();

    const controls::PopupItem& shortMessage = popup(1).item(mPopup::item::kMessage);
    EXPECT_EQ(shortMessage.shownCaption(), QStringLiteral("Short"));
    EXPECT_TRUE(shortMessage.toolTip().isEmpty());

    click(0, kMask);
    EXPECT_EQ(message.shownCaption(), QStringLiteral("***"));
    EXPECT_TRUE(message.toolTip().isEmpty()) << "a masked note is not shown as a tip either";
    click(0, kReveal);
    EXPECT_EQ(message.toolTip(), note);
    EXPECT_EQ(message.rect().height(), 52) << "revealed, the note has its four lines again";

    click(0, mPopup::id::kWindow);
    ASSERT_TRUE(gForm3);
    EXPECT_EQ(gForm3->pMessage, note);
    EXPECT_TRUE(gForm3->fdMessage->toPlainText().endsWith(QStringLiteral("the end")));
}

TEST_F(Popups, PrivateProtectionMasksTheMessageAndTheLockRevealsItAndMasksItAgain) {
    gEnablePrivateProtection = true;
    addDue(DueRow().note(QStringLiteral("Salary talk")));
    start();
    EXPECT_EQ(popup(0).item(1).caption(), QStringLiteral("***"));
    EXPECT_EQ(popup(0).item(5).id(), kReveal);
    EXPECT_EQ(popup(0).item(5).iconKey(), QStringLiteral("Lock"));
    click(0, kReveal);
    EXPECT_EQ(popup(0).item(1).caption(), QStringLiteral("Salary talk"));
    EXPECT_EQ(popup(0).item(5).id(), kMask);
    EXPECT_EQ(popup(0).item(5).iconKey(), QStringLiteral("Unlock"));
    click(0, kMask);
    EXPECT_EQ(popup(0).item(1).caption(), QStringLiteral("***"));
    EXPECT_EQ(popup(0).item(5).id(), kReveal);
    EXPECT_EQ(popup(0).item(5).iconKey(), QStringLiteral("Lock"));
    EXPECT_TRUE(shown(0));
}

TEST_F(Popups, IconOnlyButtonsSayWhatTheyDoToTheMouseAndToScreenReaders) {
    addDue(DueRow().note(QStringLiteral("Salary talk")).task(12).type(1));
    start();
    QWidget* window = popup(0).window();
    QAccessibleInterface* shownPopup = QAccessible::queryAccessibleInterface(window);
    ASSERT_NE(shownPopup, nullptr);
    QMap<QString, QAccessibleInterface*> buttons;
    QStringList links;
    for (int i = 0; i < shownPopup->childCount(); ++i) {
        QAccessibleInterface* part = shownPopup->child(i);
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->parent(), shownPopup);
        EXPECT_EQ(shownPopup->indexOfChild(part), i);
        if (part->role() == QAccessible::PushButton) buttons.insert(part->text(QAccessible::Name), part);
        else links.append(part->text(QAccessible::Name));
    }
    EXPECT_EQ(QSet<QString>(buttons.keyBegin(), buttons.keyEnd()),
              (QSet<QString>{lggHideMessage, lggShowTaskInList, lggEdit, lggDelete, lggClose}));
    EXPECT_EQ(links, (QStringList{lggMore, lggRemindLater, lggOK}));

    // The mouse resting on the Edit button shows its name.
    const controls::PopupItem* edit = itemWithId(0, mPopup::id::kEdit);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->toolTip(), lggEdit);
    EXPECT_EQ(buttons[lggEdit]->rect(), QRect(window->mapToGlobal(edit->rect().topLeft()), edit->rect().size()));
    QHelpEvent rest(QEvent::ToolTip, edit->rect().center(), window->mapToGlobal(edit->rect().center()));
    QCoreApplication::sendEvent(window, &rest);
    EXPECT_EQ(QToolTip::text(), lggEdit);

    // A screen reader's press hides the message, and the lock then names the way back.
    buttons[lggHideMessage]->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(popup(0).item(1).caption(), QStringLiteral("***"));
    EXPECT_EQ(popup(0).item(5).toolTip(), lggShowMessage);
    buttons[lggClose]->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(shown(0));
}

TEST_F(Popups, TheReminderWindowsIconOnlyButtonsHaveTooltipsAndNames) {
    addDue(DueRow().note(QStringLiteral("daily")).task(12).type(1));
    start();
    click(0, mPopup::id::kWindow);
    ASSERT_TRUE(gForm3);
    const struct {
        QPushButton* button;
        const QString& text;
    } cases[] = {{gForm3->bnSearch, lggShowTaskInList},
                 {gForm3->bnEdit, lggEdit},
                 {gForm3->bnDelete, lggDelete},
                 {gForm3->bnPrivateProtection, lggHideMessage}};
    for (const auto& c : cases) {
        EXPECT_TRUE(c.button->text().isEmpty()) << "an icon-only button";
        EXPECT_FALSE(c.button->icon().isNull()) << c.text.toStdString();
        EXPECT_EQ(c.button->toolTip(), c.text);
        EXPECT_EQ(c.button->accessibleName(), c.text);
    }
    gForm3->bnPrivateProtection->click();
    EXPECT_EQ(gForm3->bnPrivateProtection->toolTip(), lggShowMessage);
    EXPECT_EQ(gForm3->bnPrivateProtection->accessibleName(), lggShowMessage);
}

TEST_F(Popups, TestPopupsUseTheirOwnCornerAndTheirOKAcknowledgesNothing) {
    const qint32 id = addDue(DueRow().note(QStringLiteral("real")));
    start();
    mPopup::ShowTestPopups(3, 0);
    EXPECT_EQ(shownCount(), 4);
    for (int place = 1; place <= 3; ++place) {
        EXPECT_EQ(popup(place).tag(), QStringLiteral("0"));
        ASSERT_EQ(popup(place).itemCount(), 2);
        EXPECT_EQ(popup(place).item(0).caption(), QStringLiteral("TEST"));
        EXPECT_EQ(popup(place).item(1).id(), mPopup::id::kOK);
        EXPECT_EQ(popup(place).anchor(), QPoint(1920, 128 * place)) << "the test's upper right corner, a column of its own";
    }
    mPopup::ShowTestPopups(2, 1);  // a second test closes the first one's popups
    EXPECT_EQ(shownCount(), 4);
    EXPECT_EQ(popup(1).anchor(), QPoint(380, 1040)) << "the foot of the lower left column";
    EXPECT_EQ(popup(1).animation(), controls::PopupAnimation::Fade);
    click(1, mPopup::id::kOK);
    EXPECT_FALSE(shown(1));
    EXPECT_TRUE(dueInDatabase(id));
    mPopup::CloseTestPopups();
    EXPECT_EQ(shownCount(), 1);
    EXPECT_EQ(placeOf(id), 0);
}

TEST_F(Popups, AnErrorReportWritesTheReminderTextsAsStarsWhilePrivateProtectionIsOn) {
    // The screen cannot be read while a popup is placed.
    class FailingScreens : public testsupport::FakeScreens {
    public:
        QList<os::ScreenArea> screens() const override { throw vb::VbError(5, QStringLiteral("No screen")); }
    };
    start();
    const os::ScopedService<os::Screens, &os::Services::setScreens> failing{std::make_shared<FailingScreens>()};
    for (const bool protect : {false, true}) {
        gEnablePrivateProtection = protect;
        reports->reports.clear();
        addDue(DueRow().note(QStringLiteral("PIN 4711")));
        ErrTrap::topLevel("Form1.tmrCheck_Timer", {}, [&] { arrive(); });  // as the tick reports it
        ASSERT_FALSE(reports->reports.isEmpty()) << protect;
        const QString report = reports->reports.join(QLatin1Char(10));
        EXPECT_TRUE(report.contains(QStringLiteral("mPopup.ShowPopup"))) << qPrintable(report);
        EXPECT_EQ(report.contains(QStringLiteral("PIN 4711")), !protect) << qPrintable(report);
        EXPECT_EQ(report.contains(QStringLiteral("***")), protect) << qPrintable(report);
    }
}

TEST_F(Popups, OKAcknowledgesTheReminderAndClosesThePopup) {
    const qint32 id = addDue(DueRow().note(QStringLiteral("done")));
    start();
    click(0, mPopup::id::kOK);
    EXPECT_FALSE(shown(0));
    EXPECT_FALSE(dueInDatabase(id));
    EXPECT_FALSE(dueInList(id));
    EXPECT_EQ(db.count(QStringLiteral("TasksLog")), 0) << "(none was added here)";
}

TEST_F(Popups, RemindLaterDismissedOrCustomizedKeepsThePopupAChoicePostponesAndClosesIt) {
    const qint32 id = addDue(DueRow().note(QStringLiteral("later")).task(3));
    start();
    menus->dismiss();
    click(0, mPopup::id::kRemindLater);
    EXPECT_TRUE(shown(0));
    EXPECT_TRUE(dueInDatabase(id));
    ASSERT_EQ(menus->shown.size(), 1);
    EXPECT_EQ(menus->shown[0].ids().first(), 10001) << "the choices alone, without OK";

    menus->choose(10071);
    click(0, mPopup::id::kRemindLater);
    EXPECT_TRUE(shown(0));
    EXPECT_TRUE(dueInDatabase(id));
    EXPECT_EQ(log.last(), QStringLiteral("openOptionsWindow(1)"));

    menus->choose(10003);
    click(0, mPopup::id::kRemindLater);
    EXPECT_FALSE(shown(0));
    EXPECT_FALSE(gCurrentReminderID.has_value()) << "the menu names its reminder only while the command runs";
    EXPECT_FALSE(dueInDatabase(id));
    ASSERT_EQ(onceTaskCount(), 1);
    const std::vector<mainwindow::ListRow> once = onceRows();
    ASSERT_EQ(once.size(), 1u);
    EXPECT_EQ(once[0].cells[mainwindow::taskitem::kKind].caption, QStringLiteral("Postponed"));
}

// A reminder carried out while its file could not be written is owed, and the popup, the lists
// and the menu name it as owed, never by a number that means something else there: its Remind
// Later menu, dismissed, keeps its popup, and OK acknowledges that reminder alone.
TEST_F(Popups, AnOwedRemindersMenuDismissedKeepsItsPopupAndOKTakesItOut) {
    const qint32 due = addDue(DueRow().note(QStringLiteral("recorded")));
    start();
    storage::OwedFact fact;
    fact.identity = storage::ConnectedOwedFactsKey();
    fact.taskId = addTask(TaskRow::once(at(12, 0)), QStringLiteral("owed"), at(9, 0));
    fact.eventTime = fact.executedTime = kStart.toMinute();
    storage::owedFacts().add(fact);
    arrive();
    ASSERT_EQ(shownCount(), 2);
    const int place = popup(0).tag() == QString::number(due) ? 1 : 0;
    const std::optional<scheduler::OccurrenceKey> owed = mPopup::ReminderOfPopupTag(popup(place).tag());
    ASSERT_TRUE(owed && owed->isOwed()) << qPrintable(popup(place).tag());
    EXPECT_TRUE(gForm1->dueEntries().find(*owed).has_value());

    menus->dismiss();
    click(place, mPopup::id::kRemindLater);
    EXPECT_TRUE(shown(place)) << "dismissed: the popup stays";
    EXPECT_FALSE(gCurrentReminderID.has_value()) << "the menu names its reminder only while a command runs";
    click(place, mPopup::id::kOK);
    EXPECT_FALSE(shown(place));
    EXPECT_FALSE(gForm1->dueEntries().find(*owed).has_value());
    EXPECT_TRUE(dueInList(due) && dueInDatabase(due)) << "the recorded reminder stays";
    EXPECT_EQ(storage::owedFacts().facts().first().action, storage::OwedAction::Ok) << "owed with what the user did";
}

TEST_F(Popups, RunThatFailsClosesThePopupAndTheReminderComesBackWithItsFailure) {
    const qint32 id = addDue(DueRow()
                                 .action(2)
                                 .set(QStringLiteral("TaskActionIsRun"), true)
                                 .set(QStringLiteral("TaskAskBeforeAction"), true)
                                 .set(QStringLiteral("TaskObjectPath"), QStringLiteral("/no/such/tool")));
    start();
    click(0, mPopup::id::kRun);
    // The closing ran the pass, which shows the failure.
    const int place = placeOf(id);
    ASSERT_GE(place, 0);
    EXPECT_TRUE(popup(place).item(1).caption().startsWith(QStringLiteral("The specified file was not found.\r\n")));
    EXPECT_TRUE(hasIcon(place, QStringLiteral("Run_error")));
    EXPECT_TRUE(dueInDatabase(id));
}

TEST_F(Popups, SearchEditAndDeleteActOnTheTaskAfterSelectingIt) {
    const qint32 task = addTask(TaskRow::daily(QStringLiteral("540"), 0, at(0, 0)), QStringLiteral("daily"));
    const qint32 other = addTask(TaskRow::daily(QStringLiteral("600"), 0, at(0, 0)), QStringLiteral("other"));
    addDue(DueRow().note(QStringLiteral("daily")).task(task).type(1));
    start();
    gMainFormVisible = false;
    click(0, mPopup::id::kSearch);
    EXPECT_EQ(gForm1->TabControl1->currentIndex(), 2);
    ASSERT_EQ(gForm1->repTasksRegular->selectedRows().size(), 1);
    EXPECT_EQ(maintest::idAt(*gForm1->repTasksRegular, gForm1->repTasksRegular->selectedRows().first()), task);
    EXPECT_TRUE(gMainFormVisible) << "the main window is shown";
    EXPECT_TRUE(shown(0)) << "the popup stays";

    gForm1->repTasksRegular->selectRow(-1);
    click(0, mPopup::id::kEdit);
    EXPECT_EQ(log.last(), QStringLiteral("openTaskEditor(%1,0,0)").arg(task));

    questions->answers.push_back(os::msgbox::vbYes);
    click(0, mPopup::id::kDelete);
    EXPECT_FALSE(db.taskExists(task));
    EXPECT_TRUE(db.taskExists(other));
    ASSERT_EQ(questions->shown.size(), 1);
    EXPECT_EQ(questions->shown[0].prompt, lggF1Mess1);

    // The task is gone now: the search says so, once, and nothing else happens.
    gMainFormVisible = false;
    click(0, mPopup::id::kSearch);
    ASSERT_EQ(questions->shown.size(), 2);
    EXPECT_EQ(questions->shown[1].prompt, lggCannotFindRecord);
    EXPECT_FALSE(gMainFormVisible);
    EXPECT_TRUE(shown(0));
}

// A filter that hides the task would hide the next task saved under it too: locating a task
// (a popup's or the reminder window's Search, Edit, Delete) takes the filter of its list away,
// flag and text, and leaves the other list's filter alone.
TEST_F(Popups, LocatingATaskTakesAwayTheFilterOfItsList) {
    const qint32 daily = addTask(TaskRow::daily(QStringLiteral("540"), 0, at(0, 0)), QStringLiteral("daily"));
    const qint32 once = addTask(TaskRow::once(at(12, 0)), QStringLiteral("once"), at(10, 0));
    start();
    const struct {
        qint16 type;
        qint32 task;
        int tab;
        controls::ReportList* list;
        bool& flag;
        QString& text;
        bool& otherFlag;
    } cases[] = {
        {1, daily, 2, gForm1->repTasksRegular, gRegularFiltered, gRegularFilterText, gOnceFiltered},
        {5, once, 1, gForm1->repTasksOnce, gOnceFiltered, gOnceFilterText, gRegularFiltered},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        for (const int tab : {1, 2}) {  // both lists filtered by a text that hides every task
            gForm1->TabControl1->setCurrentIndex(tab);
            gForm1->fdSearch->setText(QStringLiteral("nothing like it"));
            gForm1->bnFilter_Click();
        }
        ASSERT_EQ(c.list->rowCount(), 0);
        gForm1->TabControl1->setCurrentIndex(0);
        EXPECT_TRUE(handler->TaskShowSearchAndSelect(c.type, c.task));
        EXPECT_EQ(gForm1->TabControl1->currentIndex(), c.tab);
        ASSERT_EQ(c.list->selectedRows().size(), 1);
        EXPECT_EQ(maintest::idAt(*c.list, c.list->selectedRows().first()), c.task);
        EXPECT_EQ(c.list->rowCount(), 1);
        EXPECT_FALSE(c.flag);
        EXPECT_EQ(c.text, QString());
        EXPECT_TRUE(c.otherFlag) << "the other list keeps its filter";
    }
}

TEST_F(Popups, WindowOpensTheReminderWindowMaskedAsThePopupWasAndClosesThePopup) {
    gEnablePrivateProtection = true;
    const qint32 id = addDue(DueRow().note(QStringLiteral("private")).task(8).type(2));
    start();
    click(0, mPopup::id::kWindow);
    EXPECT_FALSE(shown(0));
    ASSERT_TRUE(gForm3);
    EXPECT_EQ(gForm3->pTag, maintest::dueRow(id));
    EXPECT_EQ(gForm3->pBasedID, 8);
    EXPECT_EQ(gForm3->pMode, 2);
    EXPECT_TRUE(gForm3->pLocked);
    EXPECT_EQ(gForm3->pMessage, QStringLiteral("***"));
    EXPECT_EQ(gForm3->pLockedMessage, QStringLiteral("private"));
    EXPECT_FALSE(gForm3->pIsTask);
    EXPECT_EQ(gForm3->fdMessage->toPlainText(), QStringLiteral("***"));
    EXPECT_TRUE(dueInDatabase(id));
    EXPECT_EQ(shownCount(), 0) << "its reminder is handled: no new popup";
}

// A larger reminder window (maximized, or sized by the user) gives its growth to the message
// and keeps its buttons at their edges; it cannot be made smaller than its design.
TEST_F(Popups, TheReminderWindowsContentsFollowItsSize) {
    addDue(DueRow().note(QStringLiteral("Stretch")).task(3).type(1));
    start();
    click(0, mPopup::id::kWindow);
    QPointer<Form3> window = gForm3.data();
    ASSERT_TRUE(window);
    const QSize design = window->size();
    const QRect frame = window->framMessage->geometry();
    const QRect title = window->lblTitle->geometry();
    const QRect ok = window->bnOK->geometry();
    const QRect later = window->bnRemindLater->geometry();
    const QRect lock = window->bnPrivateProtection->geometry();
    const QRect search = window->bnSearch->geometry();
    const QSize growth(400, 300);
    window->resize(design + growth);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->framMessage->width() == frame.width() + 400; }, 2000));
    EXPECT_EQ(window->framMessage->geometry(), frame.adjusted(0, 0, 400, 300));
    EXPECT_GT(window->fdMessage->width(), frame.width() + 300) << "the text box fills the frame";
    EXPECT_EQ(window->lblTitle->geometry(), title.adjusted(0, 0, 400, 0));
    EXPECT_EQ(window->bnOK->geometry(), ok.translated(400, 300));
    EXPECT_EQ(window->bnRemindLater->geometry(), later.translated(400, 300));
    EXPECT_EQ(window->bnPrivateProtection->geometry(), lock.translated(400, 0));
    EXPECT_EQ(window->bnSearch->geometry(), search);
    window->resize(design - QSize(100, 100));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->framMessage->geometry() == frame; }, 2000));
    EXPECT_EQ(window->size(), design);
    EXPECT_EQ(window->bnOK->geometry(), ok);
    window->Unload();
}

TEST_F(Popups, EscClosesTheReminderWindowLeavingItDueAndEnterAcknowledgesIt) {
    const qint32 id = addDue(DueRow().note(QStringLiteral("keys")));
    start();
    const auto activate = [](Form3* window) {
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    };
    click(placeOf(id), mPopup::id::kWindow);
    QPointer<Form3> window = gForm3.data();
    ASSERT_TRUE(window);
    activate(window);
    QTest::keyClick(window, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window) << "Esc closes the window";
    EXPECT_TRUE(dueInDatabase(id)) << "and acknowledges nothing";

    window = new Form3(gForm1);
    window->pTag = maintest::dueRow(id);
    window->show();
    activate(window);
    window->fdMessage->setFocus();
    QTest::keyClick(window->fdMessage, Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
    EXPECT_FALSE(dueInDatabase(id)) << "Enter is OK";
}

TEST_F(Popups, TheReminderWindowOfAnEmailShowsItsFieldsAndNeverItsPassword) {
    const QString identity = storage::ClaimDatabaseIdentity(db.database(), db.path());
    const QString reference = storage::taskPasswordReference(identity, 4);
    secrets->secrets.insert(storage::taskPasswordKey(identity, 4), QStringLiteral("s3cret"));
    const qint32 id = addDue(DueRow()
                                 .task(4)
                                 .action(3)
                                 .set(QStringLiteral("EmailAskBeforeAction"), true)
                                 .set(QStringLiteral("EmailSMTPServer"), QStringLiteral("127.0.0.1"))
                                 .set(QStringLiteral("EmailRecipient"), QStringLiteral("b@example.com"))
                                 .set(QStringLiteral("EmailSubject"), QStringLiteral("<b>Report</b>"))
                                 .set(QStringLiteral("EmailAuthentication"), true)
                                 .set(QStringLiteral("EmailUserName"), QStringLiteral("ann"))
                                 .set(QStringLiteral("EmailPassword"), reference));
    start();
    ASSERT_GE(placeOf(id), 0) << "an e-mail that asks first waits in its popup";
    click(placeOf(id), mPopup::id::kWindow);
    ASSERT_TRUE(gForm3);
    Form3& window = *gForm3;
    EXPECT_EQ(window.txtServer->text(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(window.txtTo->text(), QStringLiteral("b@example.com"));
    EXPECT_EQ(window.txtSubject->text(), QStringLiteral("<b>Report</b>")) << "as it stands, never markup";
    EXPECT_FALSE(window.txtPassword->text().isEmpty()) << "a password is set";
    const auto texts = [&] {
        QStringList all;
        for (const QLineEdit* line : window.findChildren<QLineEdit*>()) all << line->text();
        for (const QPlainTextEdit* box : window.findChildren<QPlainTextEdit*>()) all << box->toPlainText();
        for (const QLabel* label : window.findChildren<QLabel*>()) all << label->text();
        return all.join(QLatin1Char(10));
    };
    EXPECT_FALSE(texts().contains(QStringLiteral("s3cret")));
    EXPECT_FALSE(texts().contains(reference));
    window.bnPrivateProtection_Click();
    window.bnPrivateProtection_Click();
    EXPECT_FALSE(texts().contains(QStringLiteral("s3cret"))) << "masking and revealing the texts";
    EXPECT_EQ(window.txtSubject->text(), QStringLiteral("<b>Report</b>"));
}

TEST_F(Popups, EveryReminderWindowCanBeUnloadedAtOnceAndItsReminderStaysDue) {
    const qint32 first = addDue(DueRow().note(QStringLiteral("first")));
    const qint32 second = addDue(DueRow().note(QStringLiteral("second")));
    start();
    click(placeOf(first), mPopup::id::kWindow);
    const QPointer<Form3> firstWindow = gForm3.data();
    click(placeOf(second), mPopup::id::kWindow);
    const QPointer<Form3> secondWindow = gForm3.data();
    ASSERT_TRUE(firstWindow && secondWindow && firstWindow != secondWindow);

    reminders::UnloadReminderWindows();  // as when the language changes
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(firstWindow);
    EXPECT_FALSE(secondWindow);
    EXPECT_FALSE(gForm3) << "each window's own unload ran";
    EXPECT_FALSE(mMain::isLoad(QStringLiteral("Form3")));
    EXPECT_TRUE(dueInDatabase(first) && dueInDatabase(second)) << "unloading acknowledges nothing";
    EXPECT_TRUE(dueInList(first) && dueInList(second));
    EXPECT_TRUE(reports->reports.isEmpty()) << qPrintable(reports->reports.join(QLatin1Char(10)));
}

TEST_F(Popups, AReminderWindowLeftOverFromAnotherDatabaseClosesWithoutActing) {
    gDatabasePath = db.path();
    storage::NoteConnected();
    const qint32 id = addDue(DueRow().note(QStringLiteral("of this database")));
    start();
    click(placeOf(id), mPopup::id::kWindow);
    const QPointer<Form3> window = gForm3.data();
    ASSERT_TRUE(window);
    // Another file at this path is connected now, with a due reminder of the same ID.
    db.database().Execute(QStringLiteral("UPDATE DatabaseIdentity SET Identity = 'another file'"));
    storage::NoteConnected();
    window->bnOK->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
    EXPECT_TRUE(dueInDatabase(id)) << "nothing acknowledged in the other database";
    EXPECT_TRUE(questions->shown.isEmpty());
}

}  // namespace
}  // namespace remindertest
