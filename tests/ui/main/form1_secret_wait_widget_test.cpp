// A task saved while the keyring waits for its user: the minute that comes due meanwhile is
// checked once the wait is over, outside the save, and a refused password costs nothing that
// was recorded.

#include "MainWindowFixture.h"

#include "ui/editor/TaskStore.h"

#include "runtime/os/SecretStore.h"
#include "storage/TaskPasswords.h"

#include <QEventLoop>
#include <QTimer>
#include <functional>

namespace maintest {
namespace {

/// A keyring whose writes wait for the user in a nested event loop (in which `whileWaiting`
/// runs, as the timers do) and are then dismissed.
class PromptingSecretStore : public testsupport::FakeSecretStore {
public:
    std::function<void()> whileWaiting;
    int prompts = 0;

    Status write(const QString& key, const QString& secret) override {
        ++prompts;
        const os::SecretRequestWait waiting;
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&] {
            if (whileWaiting) whileWaiting();
            loop.quit();
        });
        loop.exec();
        return FakeSecretStore::write(key, secret);
    }
};

class SaveWhileKeyringWaits : public MainWindowTest {
protected:
    std::shared_ptr<PromptingSecretStore> keyring = std::make_shared<PromptingSecretStore>();
    os::ScopedService<os::SecretStore, &os::Services::setSecrets> keyringInstalled{keyring};
};

TEST_F(SaveWhileKeyringWaits, TheMinuteDueMeanwhileIsRecordedOnceAfterTheWaitAndKeptWhenThePasswordIsRefused) {
    struct Case {
        const char* save;
        bool refused;
    };
    const Case cases[] = {{"a password the user refuses", true}, {"a password the keyring takes", false}};
    int minute = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.save);
        ++minute;
        const qint32 task = addTask(TaskRow::hourly(QString::number(minute), at(0, 0)), QStringLiteral("due"), at(10, 0));
        if (gForm1 == nullptr) {
            load();
            tickAt(at(10, 0, 21));
        }
        const int recordedBefore = db.history().size();
        keyring->refuseWrites = c.refused;
        keyring->whileWaiting = [&] {
            tickAt(at(10, minute, 5));  // the reminder's minute comes while the prompt is open
            EXPECT_EQ(db.history().size(), recordedBefore) << "nothing is checked inside the wait";
        };
        editor::StoreRequest request;
        request.taskId = task;
        request.password = QStringLiteral("s3cret");
        const editor::StoreResult result = editor::StoreTask(gWorkspace, gDatabase, request);
        keyring->whileWaiting = nullptr;
        EXPECT_EQ(result.passwordRefused, c.refused);
        EXPECT_EQ(gWorkspace.TransactionDepth(), 0);

        tickAt(at(10, minute, 6));
        tickAt(at(10, minute, 40));
        const auto history = db.history();
        ASSERT_EQ(history.size(), recordedBefore + 1) << "recorded once, after the wait";
        EXPECT_EQ(history.last().taskId, task);
        EXPECT_EQ(history.last().eventTime, at(10, minute));
        EXPECT_EQ(storage::readStoredPassword(db.taskValue(task, QStringLiteral("EmailPassword"))).password,
                  c.refused ? QString() : QStringLiteral("s3cret"));
    }
    EXPECT_EQ(keyring->prompts, 2);
    EXPECT_TRUE(reports->reports.isEmpty());
}

}  // namespace
}  // namespace maintest
