// The program-error window as the program shows it: queued and shown once the reporting
// handler has returned, one at a time, the same report shown again once its window is closed;
// and the scheduler tick, which neither an error window nor a question left open holds back.

#include "MainWindowFixture.h"

#include "ui/errors/Form11.h"
#include "ui/errors/ProgramErrorWindow.h"
#include "ui/reminders/RowOperations.h"

#include "core/DataFolder.h"
#include "core/PreferenceState.h"
#include "runtime/controls/ReportList.h"
#include "runtime/os/MessageBoxes.h"
#include "runtime/vb/VbError.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>

namespace maintest {
namespace {

class ProgramErrorWindowTest : public MainWindowTest {
protected:
    ~ProgramErrorWindowTest() override {
        QCoreApplication::sendPostedEvents();
        for (Form11* window : errorWindows()) delete window;
    }

    static void fail(const char* where) {
        ErrTrap::topLevel(where, {}, [] { vb::Raise(5, QStringLiteral("Broken")); });
    }
    /// The event loop's next turn: what was queued for it runs.
    static void nextTurn() { QCoreApplication::sendPostedEvents(); }
    static QList<Form11*> errorWindows() {
        QList<Form11*> found;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<Form11*>(widget); window != nullptr && window->isVisible()) found.append(window);
        return found;
    }
    static int entriesOf(const QString& callStackLine) {
        QFile file(QDir(core::dataFolder()).filePath(QStringLiteral("ErrorReport.txt")));
        if (!file.open(QIODevice::ReadOnly)) return 0;
        return int(QString::fromUtf8(file.readAll()).count(callStackLine));
    }
    QList<qint32> recordedTaskIds() const {
        QList<qint32> ids;
        for (const schedtest::RecordedRow& row : db.history()) ids.append(row.taskId);
        return ids;
    }
    /// Runs `open` (which waits for the user); the first modal window it shows is answered by
    /// `answer` after `whileOpen` has run inside it. False when no modal window came.
    static bool whileModalOpen(const std::function<void()>& open, const std::function<void()>& whileOpen,
                               const std::function<void(QWidget&)>& answer) {
        bool came = false;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr) return;
            poll.stop();
            came = true;
            whileOpen();
            answer(*modal);
        });
        poll.start();
        open();
        return came;
    }

    std::shared_ptr<errorwindow::ProgramErrorWindow> host = std::make_shared<errorwindow::ProgramErrorWindow>();
    registry::Scoped<ErrTrap::ErrorReportHost> hostInstalled{host};
};

TEST_F(ProgramErrorWindowTest, TheWindowIsShownOnceTheReportingHandlerHasReturned) {
    load();
    fail("Test.Handler");
    EXPECT_TRUE(errorWindows().isEmpty()) << "nothing is shown inside the handler";
    EXPECT_TRUE(host->errorWindowOpen()) << "a queued window counts as open";
    nextTurn();
    const QList<Form11*> shown = errorWindows();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0]->parentWidget(), gForm1);
    EXPECT_EQ(shown[0]->windowModality(), Qt::WindowModal) << "modal to the main window, not to the popups";
}

TEST_F(ProgramErrorWindowTest, BeforeTheMainWindowExistsTheWindowIsModeless) {
    fail("Test.Start");
    nextTurn();
    const QList<Form11*> shown = errorWindows();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0]->parentWidget(), nullptr);
    EXPECT_EQ(shown[0]->windowModality(), Qt::NonModal);
}

TEST_F(ProgramErrorWindowTest, OneWindowAtATimeAndTheSameReportShownAgainOnceItIsClosed) {
    load();
    fail("Test.Help");
    fail("Test.Help");
    fail("Test.Other");
    nextTurn();
    ASSERT_EQ(errorWindows().size(), 1);
    EXPECT_EQ(entriesOf(QStringLiteral("Call Stack: Test.Help()")), 1) << "the repeat is counted";
    EXPECT_EQ(entriesOf(QStringLiteral("Call Stack: Test.Other()")), 1) << "another error is written";

    errorWindows().first()->bnOK->click();
    EXPECT_FALSE(host->errorWindowOpen());
    fail("Test.Other");
    nextTurn();
    EXPECT_EQ(errorWindows().size(), 1) << "shown again";
    EXPECT_EQ(entriesOf(QStringLiteral("Call Stack: Test.Other()")), 2);
}

// A malformed task row is reported from the minute's check. Its window, left open, holds
// neither that tick's reminder pass nor the ticks of the minutes after it.
TEST_F(ProgramErrorWindowTest, AnErrorWindowLeftOpenHoldsNoTick) {
    const qint32 good = addTask(TaskRow::once(at(10, 1)), QStringLiteral("good"), at(9, 0));
    const qint32 malformed = addTask(TaskRow::once(at(10, 1)), QStringLiteral("malformed"), at(9, 0));
    const qint32 later = addTask(TaskRow::once(at(10, 2)), QStringLiteral("later"), at(9, 0));
    db.database().Execute(QStringLiteral("PRAGMA ignore_check_constraints = 1"));
    db.database().Execute(QStringLiteral("UPDATE Tasks SET Minutes = 'abc' WHERE ID = ?"), {vb::Variant(malformed)});
    db.database().Execute(QStringLiteral("PRAGMA ignore_check_constraints = 0"));
    load();
    tickAt(at(10, 0, 30));
    const int passes = reminders->passes;

    // A window that a tick waited for is closed after a while, so that the test ends and says so.
    bool tickWaited = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            tickWaited = true;
            modal->close();
        }
    });
    watchdog.start(1500);
    tickAt(at(10, 1, 5));
    ASSERT_FALSE(tickWaited) << "the tick waited for the error window";
    EXPECT_EQ(reminders->passes, passes + 1) << "the reminder pass of the same tick ran";
    nextTurn();
    ASSERT_EQ(errorWindows().size(), 1);

    tickAt(at(10, 2, 5));
    EXPECT_FALSE(tickWaited);
    EXPECT_EQ(recordedTaskIds(), (QList<qint32>{good, later}));
    EXPECT_EQ(reminders->passes, passes + 2);
    nextTurn();
    EXPECT_EQ(errorWindows().size(), 1);
    EXPECT_EQ(entriesOf(QStringLiteral("Call Stack: mCheckTasks.CheckAllTasks")), 1) << "the bad row is reported once";
}

// A delete confirmation the user leaves open: the timer's ticks go on inside it.
TEST_F(ProgramErrorWindowTest, AQuestionLeftOpenHoldsNoTick) {
    const qint32 due = addTask(TaskRow::once(at(10, 1)), QStringLiteral("due while asked"), at(9, 0));
    const qint32 asked = addTask(TaskRow::once(at(11, 0)), QStringLiteral("asked about"), at(9, 0));
    os::ScopedService<os::MessageBoxes, &os::Services::setMessageBoxes> realBoxes{std::make_shared<os::QtMessageBoxes>()};
    gDeleteReminderWarning = true;
    Form1& window = load();
    tickAt(at(10, 0, 30));
    window.tmrCheck.setInterval(20);
    controls::ReportList& list = *window.repTasksOnce;
    for (int row = 0; row < list.rowCount(); ++row)
        if (idAt(list, row) == asked) list.selectRow(row);
    ASSERT_FALSE(list.selectedRows().isEmpty());

    bool recordedWhileAsked = false;
    const bool questionCame = whileModalOpen(
        [&] { reminders::rows::DeleteTask(window, true); },
        [&] {
            clock.set(at(10, 1, 5));
            QTimer deadline;
            deadline.start(3000);
            while (deadline.isActive() && !(recordedWhileAsked = recordedTaskIds() == QList<qint32>{due}))
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        },
        [](QWidget& box) {
            auto* question = qobject_cast<QMessageBox*>(&box);
            ASSERT_NE(question, nullptr);
            question->button(QMessageBox::No)->click();
        });
    ASSERT_TRUE(questionCame) << "the delete was confirmed first";
    EXPECT_TRUE(recordedWhileAsked) << "the minute was checked while the question was open";
    EXPECT_TRUE(db.taskExists(asked)) << "answered No";
}

}  // namespace
}  // namespace maintest
