#pragma once
// Storage of secrets (mail passwords): the desktop keyring, or, where no keyring answers, a
// file that only the user can read. Callers keep only the key of a secret elsewhere.
//
// Every request is asynchronous: it returns at once, and its reply comes later, from the event
// loop, exactly once (never from inside the call that made the request). A keyring may answer
// only after the user unlocked it or dismissed its prompt, minutes later; nothing waits for it
// in a nested event loop. What follows the answer runs in the reply, which first checks that
// what it belongs to (the database connection, the window, the task) is still there.
//
// A request does not wait for ever: a keyring prompt left open, or a keyring that never answers,
// would otherwise keep every later question of the program waiting (os::QuestionTurns waits for
// open requests). After kAnswerBound the request is given up and answered Failed (the save that
// made it says the password was not stored); an answer that comes later is dropped.

#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>

namespace os {

class SecretStore {
public:
    enum class Status { Ok, NotFound, Unavailable, Failed };
    struct Answer {
        Status status = Status::Unavailable;
        /// The secret of a read answered Ok; empty otherwise.
        QString secret;
    };
    using Reply = std::function<void(const Answer&)>;

    /// How long a request may wait for its answer before it is given up.
    static constexpr std::chrono::milliseconds kAnswerBound = std::chrono::minutes(2);

    SecretStore() = default;
    virtual ~SecretStore() = default;
    SecretStore(const SecretStore&) = delete;
    SecretStore& operator=(const SecretStore&) = delete;

    void write(const QString& key, const QString& secret, Reply reply);
    void read(const QString& key, Reply reply);
    /// Removing a key that does not exist is Ok. Without a reply, nobody waits for the answer.
    void remove(const QString& key, Reply reply = {});
    /// True while a request of this store waits for its reply.
    bool requestsOpen() const { return *open_ > 0; }
    /// How long the requests made from now on may wait (kAnswerBound unless set).
    void setAnswerBound(std::chrono::milliseconds bound) { answerBound_ = bound; }
    /// True when secrets end up in the private file rather than a keyring (the options window
    /// tells the user so).
    virtual bool keepsSecretsInFile() const = 0;

protected:
    /// The implementations: each calls `reply` once, later, from the event loop (answerLater()
    /// for an answer known at once).
    virtual void startWrite(const QString& key, const QString& secret, Reply reply) = 0;
    virtual void startRead(const QString& key, Reply reply) = 0;
    virtual void startRemove(const QString& key, Reply reply) = 0;

private:
    /// `reply`, counted among the open requests until it is called, given up at the bound, or
    /// dropped unanswered (an implementation that threw while starting the request, or went
    /// away); called at most once.
    Reply counted(Reply reply);
    std::shared_ptr<int> open_ = std::make_shared<int>(0);
    std::chrono::milliseconds answerBound_ = kAnswerBound;
};

/// Runs `work` in a later turn of the event loop, unless `context` has gone by then (nullptr: the
/// application object; without one there is no later, and `work` runs at once).
void later(const QObject* context, std::function<void()> work);

/// Calls `reply` with `answer` in a later turn of the event loop; nothing is called once
/// `context` is gone (nullptr: the application object).
void answerLater(const SecretStore::Reply& reply, SecretStore::Answer answer, const QObject* context = nullptr);

/// True while a request to the installed secret store waits for its reply.
bool secretRequestOpen();

/// The desktop keyring through QtKeychain (Secret Service or KWallet), under one service name.
/// A request whose job ends without an answer (the store goes away while the keyring still
/// waits for its user, at the end of the program) is answered Unavailable, never Ok.
class KeyringSecretStore : public SecretStore {
public:
    explicit KeyringSecretStore(QString service);
    ~KeyringSecretStore() override;
    bool keepsSecretsInFile() const override { return false; }

protected:
    void startWrite(const QString& key, const QString& secret, Reply reply) override;
    void startRead(const QString& key, Reply reply) override;
    void startRemove(const QString& key, Reply reply) override;

private:
    QString service_;
    /// The parent of the jobs under way: they end with the store.
    std::unique_ptr<QObject> jobs_;
};

/// A 0600 file in a 0700 folder. The values are base64 only to keep any text intact in the
/// file's syntax; this is no protection beyond the file's permissions. The file is read and
/// written at once; the reply follows from the event loop as for any store.
class FileSecretStore : public SecretStore {
public:
    explicit FileSecretStore(QString path);
    bool keepsSecretsInFile() const override { return true; }
    const QString& path() const { return path_; }

protected:
    void startWrite(const QString& key, const QString& secret, Reply reply) override;
    void startRead(const QString& key, Reply reply) override;
    void startRemove(const QString& key, Reply reply) override;

private:
    bool preparePrivateFile() const;
    Status writeNow(const QString& key, const QString& secret);
    Answer readNow(const QString& key);
    Status removeNow(const QString& key);
    QString path_;
};

/// The keyring first; the file when the keyring is unavailable. A secret written to the
/// keyring is removed from the file, so no stale copy stays behind.
class FallbackSecretStore : public SecretStore {
public:
    FallbackSecretStore(std::unique_ptr<SecretStore> primary, std::unique_ptr<SecretStore> fallback);
    bool keepsSecretsInFile() const override { return *usingFallback_; }

protected:
    void startWrite(const QString& key, const QString& secret, Reply reply) override;
    void startRead(const QString& key, Reply reply) override;
    void startRemove(const QString& key, Reply reply) override;

private:
    std::shared_ptr<SecretStore> primary_;
    std::shared_ptr<SecretStore> fallback_;
    /// Shared with the replies under way, which may come after the store went.
    std::shared_ptr<bool> usingFallback_ = std::make_shared<bool>(false);
};

/// The default store of the program: the keyring under `service`, else
/// $XDG_CONFIG_HOME/<service>/secrets.conf.
std::unique_ptr<SecretStore> makeDefaultSecretStore(const QString& service);

}  // namespace os
