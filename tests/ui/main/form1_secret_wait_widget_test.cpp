// A request to the secret store that waits for its user (a keyring prompt left open) holds
// nothing else back: the minute's check records on time, and a later start's question waits
// for the answer, then comes once, about the latest database named.

#include "MainWindowFixture.h"

#include "ui/main/LaterStart.h"

#include "runtime/os/QuestionTurns.h"
#include "runtime/os/SecretStore.h"
#include "runtime/os/SingleInstance.h"
#include "texts/InterfaceTexts.h"

#include <QFile>
#include <chrono>

namespace maintest {
namespace {

class WhileTheKeyringWaits : public MainWindowTest {
protected:
    WhileTheKeyringWaits() { keyring->holdAnswers = true; }

    /// A request the keyring's open prompt holds back, as a task's save makes one.
    void askTheKeyring() {
        keyring->write(QStringLiteral("Databases/d/Tasks/1/EmailPassword"), QStringLiteral("s3cret"), {});
        ASSERT_TRUE(os::secretRequestOpen());
    }
    /// The user answers the prompt.
    void keyringAnswers() {
        keyring->holdAnswers = false;
        keyring->answerHeld();
        testsupport::settleSecrets();
    }

    /// A copy of the database in use, `name` in the documents folder.
    QString copyOfTheDatabase(const QString& name) {
        const QString copy = documents.file(name);
        EXPECT_TRUE(QFile::copy(db.path(), copy));
        return copy;
    }

    std::shared_ptr<testsupport::FakeSecretStore> keyring = std::make_shared<testsupport::FakeSecretStore>();
    os::ScopedService<os::SecretStore, &os::Services::setSecrets> keyringInstalled{keyring};
};

TEST_F(WhileTheKeyringWaits, TheTickRecordsADueTaskAtItsMinute) {
    const qint32 task = addTask(TaskRow::hourly(QStringLiteral("1"), at(0, 0)), QStringLiteral("due"), at(10, 0));
    load();
    tickAt(at(10, 0, 21));
    const qsizetype recordedBefore = db.history().size();
    askTheKeyring();
    tickAt(at(10, 1, 5));  // the reminder's minute comes while the prompt is open
    auto history = db.history();
    ASSERT_EQ(history.size(), recordedBefore + 1) << "recorded at its minute, not after the prompt";
    EXPECT_EQ(history.last().taskId, task);
    EXPECT_EQ(history.last().eventTime, at(10, 1));
    EXPECT_TRUE(os::secretRequestOpen()) << "the prompt is still open";

    keyringAnswers();
    tickAt(at(10, 1, 40));
    EXPECT_EQ(db.history().size(), recordedBefore + 1) << "and once";
    EXPECT_TRUE(reports->reports.isEmpty());
}

TEST_F(WhileTheKeyringWaits, ALaterStartNamingAnotherDatabaseAsksOnceAfterTheAnswer) {
    load();
    os::SingleInstance instance(QStringLiteral("quillaby-secret-wait-test"));
    auto* laterStarts = new mainwindow::LaterStarts(instance);
    laterStarts->windowReady();
    askTheKeyring();
    // The second path holds a line feed: the question shows it as its code, never as a line.
    const QStringList named = {copyOfTheDatabase(QStringLiteral("first.qlby")),
                               copyOfTheDatabase(QStringLiteral("sec\nond.qlby"))};
    for (const QString& path : named) {
        emit instance.showRequested({path});
        testsupport::settleSecrets();  // the request's turn; its question stays kept
    }
    EXPECT_TRUE(boxes->shown.isEmpty()) << "no question while the secret request waits";
    EXPECT_EQ(os::QuestionTurns::instance().waiting(), 1) << "one question kept, about the latest path";
    EXPECT_TRUE(gForm1->isVisible()) << "the window comes forward at once";

    boxes->answers = {os::msgbox::vbNo};
    keyringAnswers();
    ASSERT_EQ(boxes->shown.size(), 1);
    EXPECT_EQ(boxes->shown[0].prompt,
              lggOpenHandedDatabase.arg(documents.file(QStringLiteral("sec<U+000A>ond.qlby")), gDatabasePath));
    EXPECT_EQ(gDatabasePath, db.path()) << "answered No: the database in use stays";
}

TEST_F(WhileTheKeyringWaits, ARequestThatNeverEndsIsGivenUpAndQuestionsNoLongerWaitForIt) {
    keyring->setAnswerBound(std::chrono::milliseconds(50));
    load();
    os::SingleInstance instance(QStringLiteral("quillaby-secret-bound-test"));
    auto* laterStarts = new mainwindow::LaterStarts(instance);
    laterStarts->windowReady();
    askTheKeyring();  // and the user never answers the prompt
    const QString named = copyOfTheDatabase(QStringLiteral("other.qlby"));
    emit instance.showRequested({named});
    ASSERT_TRUE(testsupport::turnUntil([this] { return !boxes->shown.isEmpty(); }));
    EXPECT_FALSE(os::secretRequestOpen());
    EXPECT_EQ(boxes->shown[0].prompt, lggOpenHandedDatabase.arg(named, gDatabasePath));
}

}  // namespace
}  // namespace maintest
