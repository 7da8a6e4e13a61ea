#pragma once
// The notices of the notice window and where each stands in its list, the newest on top. A
// notice is measured once, when it comes, and adding one costs the same at the first and at the
// ten-thousandth: the places are counted from the foot of the list, where the oldest stands, so a
// notice added on top moves no other, and a notice listed already is found by its hash. Taking a
// notice back (its state is over) counts the places above it again.

#include "storage/NoticeKey.h"

#include <QSet>
#include <QString>
#include <functional>
#include <vector>

namespace storage {
class OwedFacts;
}

namespace mainwindow {

struct Notice {
    QString title;
    QString text;
    int iconKind = 2;  ///< as the balloons': 2 warning, 3 error
    /// The state it tells of; none for a notice of a moment.
    storage::NoticeKey key;
    bool operator==(const Notice&) const = default;
    /// A notice of reminders owed to a database that is not in use offers to let them go: a
    /// database that never comes back would have them told at every start.
    bool offersLetGo() const { return key.subject == storage::NoticeKey::Subject::OwedFacts; }
};

size_t qHash(const Notice& notice, size_t seed = 0);

/// The question asked before the reminders owed to the database of `key` are let go: it names
/// the database's file and how many reminders go.
QString LetGoQuestion(const storage::OwedFacts& facts, const QString& key);

class NoticeRows {
public:
    /// The height that a notice takes in the list, in pixels (at least 1).
    using Measure = std::function<int(const Notice&)>;

    explicit NoticeRows(Measure measure);

    /// Lists `notice` on top; false when it is listed already (nothing changes then). A notice
    /// of a key takes the place of the one the key had: the state it tells of has changed.
    bool add(const Notice& notice);
    /// Takes back the notice of `key`; false when none is listed.
    bool takeBack(const storage::NoticeKey& key);
    /// Measures every notice again (the list's font changed).
    void remeasure();

    qsizetype count() const { return static_cast<qsizetype>(notices_.size()); }
    bool isEmpty() const { return notices_.empty(); }
    /// The notice in `row`; row 0 is the newest.
    const Notice& at(qsizetype row) const { return notices_[indexOf(row)]; }
    /// Where `row` begins, counted from the top of the list.
    int top(qsizetype row) const { return totalHeight() - reaches_[indexOf(row)]; }
    int height(qsizetype row) const { return heights_[indexOf(row)]; }
    int totalHeight() const { return reaches_.empty() ? 0 : reaches_.back(); }
    /// The row that covers `y` (counted from the top); the nearest row for a `y` outside the
    /// list, -1 when the list is empty.
    qsizetype rowAt(int y) const;
    /// The row of the notice of `key`; -1 when none is listed.
    qsizetype rowOf(const storage::NoticeKey& key) const;

private:
    std::size_t indexOf(qsizetype row) const { return notices_.size() - 1 - static_cast<std::size_t>(row); }
    void append(const Notice& notice);
    void eraseAt(std::size_t index);
    void countReachesFrom(std::size_t index);

    Measure measure_;
    /// Oldest first: a new notice is appended, and no other moves.
    std::vector<Notice> notices_;
    std::vector<int> heights_;
    /// reaches_[i]: how far notice i reaches from the list's foot (its height and those of the
    /// older notices below it).
    std::vector<int> reaches_;
    QSet<Notice> listed_;
    QSet<storage::NoticeKey> keys_;
};

}  // namespace mainwindow
