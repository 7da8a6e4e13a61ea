// Requests of later starts: one that comes while the start still waits for the user (the login
// window) is kept and taken once the main window is there, the latest one only; afterwards each
// is taken in its turn of the event loop. The question about a database a request names never
// opens inside another one: requests that come while it waits or is open make one more
// question at most, about the latest path.

#include "ui/main/LaterStart.h"

#include "runtime/os/MessageBoxes.h"
#include "runtime/os/PathLineBreaks.h"
#include "runtime/os/QuestionTurns.h"
#include "runtime/os/Services.h"
#include "runtime/os/SingleInstance.h"
#include "tests/support/FakeOsServices.h"
#include "texts/InterfaceTexts.h"
#include "texts/mLanguageEng.h"
#include "storage/StorageState.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTextLayout>
#include <gtest/gtest.h>
#include <unistd.h>
#include <utility>

namespace maintest {
namespace {

/// Message boxes that stay open while `whileOpen` runs (a modal box's event loop runs the
/// program's handlers meanwhile) and count how many are open at once.
class NestingMessageBoxes : public testsupport::FakeMessageBoxes {
public:
    std::function<void()> whileOpen;
    int open = 0;
    int mostOpen = 0;

    int show(QWidget* owner, const QString& prompt, int style, const QString& title) override {
        ++open;
        mostOpen = std::max(mostOpen, open);
        if (whileOpen) whileOpen();
        --open;
        return FakeMessageBoxes::show(owner, prompt, style, title);
    }
};

class LaterStartsTest : public ::testing::Test {
protected:
    void request(const QStringList& arguments) {
        emit instance.showRequested(arguments);
        QCoreApplication::processEvents();
    }
    /// Lets what is queued have its turn, and the questions kept come (or wait for what is open).
    static void turns() { testsupport::settleSecrets(); }

    os::SingleInstance instance{QStringLiteral("quillaby-later-starts-test")};
    int shown = 0;
    QStringList offered;
    std::shared_ptr<NestingMessageBoxes> boxes = std::make_shared<NestingMessageBoxes>();
    os::ScopedService<os::MessageBoxes, &os::Services::setMessageBoxes> boxesInstalled{boxes};
    mainwindow::LaterStarts* laterStarts = new mainwindow::LaterStarts(
        instance, [this] { ++shown; },
        [this](const QString& path) {
            offered << path;
            os::MsgBox(path, os::msgbox::vbYesNo);
        });
};

TEST_F(LaterStartsTest, ARequestBeforeTheMainWindowIsKeptAndTakenOnceItIsThere) {
    QDialog login;
    login.setModal(true);
    login.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&login));
    request({QStringLiteral("/home/a/First.qlby")});
    request({QStringLiteral("/home/a/Second.qlby")});
    EXPECT_EQ(shown, 0) << "nothing can show it yet";
    login.close();

    laterStarts->windowReady();
    EXPECT_EQ(shown, 0) << "taken in its own turn, after the start";
    turns();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(offered, QStringList{QStringLiteral("/home/a/Second.qlby")});

    request({});
    request({QStringLiteral("/home/a/Third.qlby")});
    turns();
    EXPECT_EQ(shown, 3) << "every request shows the window";
    EXPECT_EQ(offered, (QStringList{QStringLiteral("/home/a/Second.qlby"), QStringLiteral("/home/a/Third.qlby")}));
}

TEST_F(LaterStartsTest, WithoutARequestBeforeTheMainWindowNothingIsTaken) {
    laterStarts->windowReady();
    turns();
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(offered.isEmpty());
}

TEST_F(LaterStartsTest, ABurstOfRequestsLeavesAtMostOneQuestionOpenAboutTheLatestPath) {
    laterStarts->windowReady();
    int burst = 0;
    boxes->whileOpen = [&] {
        // While the first question is open, a hundred more later starts name other files.
        if (burst > 0) return;
        for (burst = 1; burst <= 100; ++burst)
            request({QStringLiteral("/home/a/Burst %1.qlby").arg(burst)});
        turns();
    };
    request({QStringLiteral("/home/a/First.qlby")});
    turns();  // the first question, and the burst while it is open
    turns();  // what follows it
    EXPECT_EQ(boxes->mostOpen, 1) << "no question opens inside another";
    EXPECT_EQ(offered, (QStringList{QStringLiteral("/home/a/First.qlby"), QStringLiteral("/home/a/Burst 100.qlby")}))
        << "the requests made while it was open come as one question, the latest path's";
    EXPECT_EQ(shown, 101);
}

TEST_F(LaterStartsTest, AModalWindowOpenHoldsTheQuestionBackUntilItCloses) {
    laterStarts->windowReady();
    QDialog dialog;
    dialog.setModal(true);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    request({QStringLiteral("/home/a/Other.qlby")});
    turns();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(offered.isEmpty()) << "asked only once the dialog is closed";
    EXPECT_EQ(os::QuestionTurns::instance().waiting(), 1) << "the question waits for its turn";
    dialog.close();
    turns();
    EXPECT_EQ(offered, QStringList{QStringLiteral("/home/a/Other.qlby")});
}

// A later start that names the database in use by another name (a link, a linked folder, a
// relative path) names the same file: nothing is asked. Only another file, or a file that is
// not there, is another database.
TEST(NamesDatabaseInUse, TheSameFileByAnyNameIsTheDatabaseInUse) {
    testsupport::TempDir temp;
    const QString folder = temp.file(QStringLiteral("Quillaby"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString inUse = folder + QStringLiteral("/reminders.qlby");
    ASSERT_TRUE(QFile(inUse).open(QIODevice::WriteOnly));
    ASSERT_TRUE(QFile::link(inUse, temp.file(QStringLiteral("link.qlby"))));
    ASSERT_TRUE(QFile::link(folder, temp.file(QStringLiteral("Linked folder"))));
    ASSERT_EQ(::link(QFile::encodeName(inUse).constData(), QFile::encodeName(temp.file(QStringLiteral("hard.qlby"))).constData()), 0);
    ASSERT_TRUE(QFile::copy(inUse, temp.file(QStringLiteral("copy.qlby"))));
    const QString previousFolder = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(temp.path()));
    const QString previousInUse = std::exchange(gDatabasePath, inUse);
    const struct {
        QString named;
        bool same;
    } cases[] = {
        {inUse, true},
        {temp.file(QStringLiteral("link.qlby")), true},
        {temp.file(QStringLiteral("Linked folder/reminders.qlby")), true},
        {temp.file(QStringLiteral("hard.qlby")), true},
        {QStringLiteral("Quillaby/reminders.qlby"), true},
        {folder + QStringLiteral("//../Quillaby/./reminders.qlby"), true},
        {temp.file(QStringLiteral("copy.qlby")), false},
        {folder + QStringLiteral("/missing.qlby"), false},
        {folder, false},
        {QString(), false},
    };
    for (const auto& c : cases) EXPECT_EQ(mainwindow::NamesDatabaseInUse(c.named), c.same) << c.named.toStdString();

    // The database in use is not there for now (a share not mounted yet): its place still names it.
    gDatabasePath = folder + QStringLiteral("/later.qlby");
    EXPECT_TRUE(mainwindow::NamesDatabaseInUse(temp.file(QStringLiteral("Linked folder/later.qlby"))));
    EXPECT_FALSE(mainwindow::NamesDatabaseInUse(inUse));
    gDatabasePath.clear();
    EXPECT_FALSE(mainwindow::NamesDatabaseInUse(inUse)) << "no database in use";
    gDatabasePath = previousInUse;
    QDir::setCurrent(previousFolder);
}

TEST(ShownPath, ControlAndFormattingCharactersAreShownAsTheirCodes) {
    const struct {
        QString path;
        QString shown;
    } cases[] = {
        {QStringLiteral("/home/a/Plain name ÄÖ.qlby"), QStringLiteral("/home/a/Plain name ÄÖ.qlby")},
        {QStringLiteral("/tmp/a\nYes opens it.qlby"), QStringLiteral("/tmp/a<U+000A>Yes opens it.qlby")},
        {QStringLiteral("/tmp/a\r\tb\x1b[2J.qlby"), QStringLiteral("/tmp/a<U+000D><U+0009>b<U+001B>[2J.qlby")},
        {QString::fromUtf8("/tmp/\u202Eybql.exe"), QStringLiteral("/tmp/<U+202E>ybql.exe")},
        {QString::fromUtf8("/tmp/a\u2028b"), QStringLiteral("/tmp/a<U+2028>b")},
    };
    for (const auto& c : cases) EXPECT_EQ(mainwindow::ShownPath(c.path), c.shown) << c.path.toStdString();
}

// The question names two whole paths, and a refusal names one. Their lines break where the box
// has no room: a path moves to the next line whole or breaks after one of its separators, never
// right after its leading "/" (which would leave a "/" alone at a line's end). Nothing else of
// the text changes.
TEST(QuestionText, APathBreaksAtItsSeparatorsNeverRightAfterItsLeadingSlash) {
    mLanguageEng::lngEng();
    const QString named = QStringLiteral("/home/someone/Documents/Quillaby/second.qlby");
    const QString inUse = QStringLiteral("/home/someone/Documents/Quillaby/reminders.qlby");
    const QString texts[] = {
        lggOpenHandedDatabase.arg(named, inUse),
        lggDatabaseNotWritableNow.arg(inUse, QStringLiteral("the folder is read-only")),
        named + QStringLiteral(" (") + inUse + QStringLiteral(")"),
    };
    QStringList faults;
    for (const QString& text : texts) {
        const QString shown = os::withPathsBreakingAtSeparators(text);
        if (QString(shown).remove(QChar(0x2060)) != text) faults << QStringLiteral("changed: ") + shown;
        for (int width = 120; width <= 640; width += 4) {
            QTextLayout layout(shown, QApplication::font());
            QTextOption wrapping;
            wrapping.setWrapMode(QTextOption::WordWrap);
            layout.setTextOption(wrapping);
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(width);
                const QString lineText = shown.mid(line.textStart(), line.textLength()).trimmed();
                if (lineText == QStringLiteral("/") || lineText.endsWith(QStringLiteral(" /")) ||
                    lineText.endsWith(QStringLiteral("(/")))
                    faults << QStringLiteral("%1 px: %2").arg(width).arg(lineText);
            }
            layout.endLayout();
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
}  // namespace maintest
