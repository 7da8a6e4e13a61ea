#pragma once
// What a notice to the user tells of, so that it can be taken back once that is over: the state
// of the task database (busy, being upgraded, not writable, damaged, not there), the file at its
// path replaced by another database, a login that waits for the user, the facts owed to one
// database, the user's answers to reminders kept until the file can be written, the program's
// store of those facts that cannot be written. A notice of the same key replaces the one before
// it (the state changed), and the notice of a key is taken back when its state ends: what stays
// on the screen is still true. A notice without a key tells of a moment (a backup that failed)
// and stays until it is read.

#include <QHashFunctions>
#include <QString>

namespace storage {

struct NoticeKey {
    enum class Subject { Moment, Availability, DatabaseFile, Login, OwedFacts, AnswersKept, OwedStore };

    Subject subject = Subject::Moment;
    /// Which one, where a subject has several (the owed facts: the key of their database).
    QString which;

    static NoticeKey availability() { return {Subject::Availability, {}}; }
    static NoticeKey databaseFile() { return {Subject::DatabaseFile, {}}; }
    static NoticeKey login() { return {Subject::Login, {}}; }
    static NoticeKey owedFacts(const QString& databaseKey) { return {Subject::OwedFacts, databaseKey}; }
    static NoticeKey answersKept() { return {Subject::AnswersKept, {}}; }
    static NoticeKey owedStore() { return {Subject::OwedStore, {}}; }

    bool isMoment() const { return subject == Subject::Moment; }
    bool operator==(const NoticeKey&) const = default;
};

inline size_t qHash(const NoticeKey& key, size_t seed = 0) {
    return qHashMulti(seed, static_cast<int>(key.subject), key.which);
}

}  // namespace storage
