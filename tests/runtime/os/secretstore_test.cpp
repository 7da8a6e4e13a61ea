// The secret store's file and the keyring-or-file combination (no keyring in unit tests), and
// what every store promises: replies come later, from the event loop, and a keyring job that
// ends without an answer is never taken for done.

#include "runtime/os/SecretStore.h"
#include "tests/support/FakeOsServices.h"
#include "tests/support/TempDir.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using Status = os::SecretStore::Status;
using testsupport::readSecret;
using testsupport::removeSecret;
using testsupport::writeSecret;

TEST(FileSecretStore, KeepsAnyTextAndNothingReadableByOthers) {
    testsupport::TempDir dir;
    // The file lies two folders below the temporary one, so the folder whose permissions are
    // checked further down is not the test's own.
    const QString path = dir.file(QStringLiteral("conf/Quillaby/secrets.conf"));
    os::FileSecretStore store(path);
    // Characters that mean something in a settings file (=, ;, #, brackets, quotes, a backslash, a
    // line end), letters beyond ASCII, and an empty secret, which has to be read back as Ok and
    // not as NotFound.
    const QStringList secrets = {QStringLiteral("pa ss=word;#[x]"), QStringLiteral("ünï\ncode\"'\\"),
                                 QString()};
    // The keys are just as awkward: a slash, a blank, and one that looks like a section header
    // followed by an assignment.
    const QStringList keys = {QStringLiteral("Preferences/EmailPassword"), QStringLiteral("task 12"),
                              QStringLiteral("[odd]=key")};
    // All secrets are written before the first is read, so a write that damaged the entries of
    // other keys would show.
    for (int i = 0; i < secrets.size(); ++i) ASSERT_EQ(writeSecret(store, keys[i], secrets[i]), Status::Ok);
    for (int i = 0; i < secrets.size(); ++i) {
        const os::SecretStore::Answer read = readSecret(store, keys[i]);
        EXPECT_EQ(read.status, Status::Ok);
        EXPECT_EQ(read.secret, secrets[i]);
    }
    // Qt's permission flags use one hexadecimal digit per class: 0x0070 is the group and 0x0007
    // the others. The mask leaves out the owner's bits, and the result must be zero.
    EXPECT_EQ(QFileInfo(path).permissions() & 0x0077, 0);
    EXPECT_EQ(QFileInfo(QFileInfo(path).absolutePath()).permissions() & 0x0077, 0);
    QFile raw(path);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_FALSE(raw.readAll().contains("pa ss")) << "values are not written as typed";
}

TEST(FileSecretStore, MissingAndRemovedKeys) {
    testsupport::TempDir dir;
    os::FileSecretStore store(dir.file(QStringLiteral("secrets.conf")));
    EXPECT_EQ(readSecret(store, QStringLiteral("k")).status, Status::NotFound) << "no file yet";
    // Removing a key that is not there succeeds, since the state asked for already holds; here
    // even the file is missing.
    EXPECT_EQ(removeSecret(store, QStringLiteral("k")), Status::Ok);
    ASSERT_EQ(writeSecret(store, QStringLiteral("k"), QStringLiteral("v")), Status::Ok);
    EXPECT_EQ(removeSecret(store, QStringLiteral("k")), Status::Ok);
    EXPECT_EQ(readSecret(store, QStringLiteral("k")).status, Status::NotFound);
}

TEST(SecretStore, RepliesComeFromTheEventLoopNeverFromInsideTheRequest) {
    testsupport::TempDir dir;
    os::FileSecretStore store(dir.file(QStringLiteral("secrets.conf")));
    QStringList replies;
    // Makes a reply that notes which request it belongs to, so the list shows both whether replies
    // came and in which order.
    const auto note = [&replies](const char* what) {
        return [&replies, what](const os::SecretStore::Answer&) { replies << QString::fromLatin1(what); };
    };
    store.write(QStringLiteral("k"), QStringLiteral("v"), note("write"));
    store.read(QStringLiteral("k"), note("read"));
    store.remove(QStringLiteral("k"), note("remove"));
    EXPECT_TRUE(replies.isEmpty()) << "the file answers at once, the replies come later all the same";
    EXPECT_TRUE(store.requestsOpen());
    // One pass of the event loop has to deliver all three replies, in the order of the requests.
    QCoreApplication::processEvents();
    EXPECT_EQ(replies, (QStringList{QStringLiteral("write"), QStringLiteral("read"), QStringLiteral("remove")}));
    EXPECT_FALSE(store.requestsOpen());
}

TEST(KeyringSecretStore, AJobThatEndsWithoutAnAnswerIsUnavailableNeverOk) {
    // The program ends (the store goes) while the keyring still waits for its user: each job
    // under way ends unanswered, and its reply says so.
    std::optional<os::SecretStore::Answer> write;
    // The optionals tell "no reply yet" from a reply of whatever status. They are declared before
    // the store, so they are still there for replies that arrive after it is gone.
    std::optional<os::SecretStore::Answer> read;
    // Held by pointer so that the test can destroy the store while its requests are open.
    auto keyring = std::make_unique<os::KeyringSecretStore>(QStringLiteral("QuillabyInterruptedTest"));
    keyring->write(QStringLiteral("k"), QStringLiteral("v"), [&write](const os::SecretStore::Answer& a) { write = a; });
    keyring->read(QStringLiteral("k"), [&read](const os::SecretStore::Answer& a) { read = a; });
    // Destroying the store ends both jobs. Their replies are awaited afterwards, so they must not
    // depend on the store being alive.
    keyring.reset();
    testsupport::turnUntil([&write, &read] { return write && read; });
    ASSERT_TRUE(write.has_value());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(write->status, Status::Unavailable);
    EXPECT_EQ(read->status, Status::Unavailable);
    EXPECT_TRUE(read->secret.isEmpty());
}

TEST(SecretStore, ARequestThatNeverEndsIsGivenUpAtTheBoundAndALateAnswerIsDropped) {
    // A keyring prompt left open: the request is answered Failed at the bound, questions no
    // longer wait for it, and the keyring's answer when it finally comes reaches nobody.
    testsupport::FakeSecretStore keyring;
    // The fake keeps its answers back until answerHeld(), so nothing but the bound can end the
    // request.
    keyring.holdAnswers = true;
    keyring.setAnswerBound(std::chrono::milliseconds(20));
    QList<Status> answers;
    keyring.write(QStringLiteral("k"), QStringLiteral("v"), [&answers](const os::SecretStore::Answer& a) { answers << a.status; });
    EXPECT_TRUE(keyring.requestsOpen());
    ASSERT_TRUE(testsupport::turnUntil([&answers] { return !answers.isEmpty(); }));
    // Exactly one reply so far, and it is the bound's.
    EXPECT_EQ(answers, QList<Status>{Status::Failed});
    EXPECT_FALSE(keyring.requestsOpen());

    // The held answer now arrives for a request that is already closed. Were it passed on, the
    // callback would add a second status to the list.
    keyring.answerHeld();
    QCoreApplication::processEvents();
    EXPECT_EQ(answers.size(), 1) << "answered once";
    EXPECT_FALSE(keyring.requestsOpen());
}

/// A store whose requests end without a reply: the start throws, or the reply is dropped.
class BrokenStore : public os::SecretStore {
public:
    // Chooses the way to fail: true throws from the start, false drops the reply.
    bool throws = false;
    bool keepsSecretsInFile() const override { return false; }

protected:
    void startWrite(const QString&, const QString&, Reply reply) override { start(std::move(reply)); }
    void startRead(const QString&, Reply reply) override { start(std::move(reply)); }
    void startRemove(const QString&, Reply reply) override { start(std::move(reply)); }

private:
    // Either way the reply is destroyed without having been called: on a throw by unwinding, since
    // it was moved into this parameter, and otherwise by the assignment of an empty one. The base
    // class has to notice both and close the request.
    void start(Reply reply) {
        if (throws) throw std::runtime_error("no secret service");
        reply = {};
    }
};

TEST(SecretStore, ARequestThatCannotBeAnsweredLeavesNothingOpen) {
    for (const bool throws : {true, false}) {
        SCOPED_TRACE(throws ? "the start throws" : "the reply is dropped unanswered");
        BrokenStore store;
        store.throws = throws;
        // The requests carry no callback, so the store also has to cope with having nobody to
        // tell.
        const auto ask = [&store] {
            store.write(QStringLiteral("k"), QStringLiteral("v"), {});
            store.read(QStringLiteral("k"), {});
            store.remove(QStringLiteral("k"));
        };
        // The exception has to reach the caller. It leaves ask() at the write, so that round
        // covers the write alone, while the other round goes through all three requests.
        if (throws) EXPECT_THROW(ask(), std::runtime_error);
        else ask();
        EXPECT_FALSE(store.requestsOpen());
    }
}

// A combined store over a fake keyring and a real file, with both parts in reach of the test. The
// order of the members matters: `dir` comes first because the file's path is built from it, and as
// members are destroyed in reverse, the folder outlasts the stores that use it.
struct Stores {
    testsupport::TempDir dir;
    // `store` takes ownership of this object and of `file` through the unique_ptrs below. The
    // plain pointers are for looking inside and setting states; they must not be deleted here.
    testsupport::FakeSecretStore* keyring = new testsupport::FakeSecretStore;
    os::FileSecretStore* file = new os::FileSecretStore(dir.file(QStringLiteral("secrets.conf")));
    os::FallbackSecretStore store{std::unique_ptr<os::SecretStore>(keyring), std::unique_ptr<os::SecretStore>(file)};
};

TEST(FallbackSecretStore, UsesTheFileOnlyWhileNoKeyringAnswers) {
    Stores s;
    // Without a keyring the write has to end up in the file and still report Ok.
    s.keyring->available = false;
    ASSERT_EQ(writeSecret(s.store, QStringLiteral("k"), QStringLiteral("first")), Status::Ok);
    EXPECT_TRUE(s.store.keepsSecretsInFile());
    EXPECT_EQ(readSecret(s.store, QStringLiteral("k")).secret, QStringLiteral("first"));

    s.keyring->available = true;  // the keyring is back: the secret moves there
    // The keyring answers again but does not have the key, so the read has to go on to the file.
    EXPECT_EQ(readSecret(s.store, QStringLiteral("k")).status, Status::Ok) << "still found in the file";
    ASSERT_EQ(writeSecret(s.store, QStringLiteral("k"), QStringLiteral("second")), Status::Ok);
    EXPECT_FALSE(s.store.keepsSecretsInFile());
    EXPECT_EQ(s.keyring->secrets.value(QStringLiteral("k")), QStringLiteral("second"));
    // Lets requests still under way finish before the file is examined, as clearing the old copy
    // may outlast the reply to the write. The file is then asked directly: the combined store
    // would find the key in the keyring and hide a leftover.
    testsupport::settleSecrets();
    EXPECT_EQ(readSecret(*s.file, QStringLiteral("k")).status, Status::NotFound) << "no stale copy in the file";
}

TEST(FallbackSecretStore, NotFoundAndRemovalReachBothStores) {
    Stores s;
    EXPECT_EQ(readSecret(s.store, QStringLiteral("none")).status, Status::NotFound);
    // Puts the secret into both stores: the write lands in the file while the keyring is away, and
    // the copy in the keyring is then inserted by hand.
    s.keyring->available = false;
    ASSERT_EQ(writeSecret(s.store, QStringLiteral("k"), QStringLiteral("v")), Status::Ok);
    s.keyring->available = true;
    s.keyring->secrets.insert(QStringLiteral("k"), QStringLiteral("v"));
    EXPECT_EQ(removeSecret(s.store, QStringLiteral("k")), Status::Ok);
    // NotFound from the combined store also speaks for the file, since a copy left there would be
    // found once the keyring has none.
    EXPECT_EQ(readSecret(s.store, QStringLiteral("k")).status, Status::NotFound);
    EXPECT_TRUE(s.keyring->secrets.isEmpty());
}

}  // namespace
