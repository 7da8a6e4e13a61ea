/*
 * Stores notices oldest first in three parallel vectors (notice, height, reach from the foot) and
 * answers in rows counted newest first. Two hash sets mirror the vectors, so duplicates and
 * unknown keys are settled without a search. Every insertion or removal must update all five
 * together.
 */
#include "ui/main/NoticeRows.h"

#include "storage/OwedFacts.h"
#include "texts/InterfaceTexts.h"

#include <algorithm>

namespace mainwindow {

// Covers the same fields as operator==, so equal notices hash alike, as QSet requires.
size_t qHash(const Notice& notice, size_t seed) {
    return qHashMulti(seed, notice.title, notice.text, notice.iconKind, notice.key);
}

QString LetGoQuestion(const storage::OwedFacts& facts, const QString& key) {
    QString path;
    for (const auto& [database, itsPath] : facts.databases())
        if (database == key) path = itsPath;
    // Passed on as a string so that one arg call fills both places: a path containing "%1" is then
    // left as it is.
    const qsizetype count = facts.countOf(key);
    // Facts that name no path are another database's whose file is not known here.
    return path.isEmpty() ? lggLetOwedGoQuestionUnknown.arg(count) : lggLetOwedGoQuestion.arg(QString::number(count), path);
}

NoticeRows::NoticeRows(Measure measure) : measure_(std::move(measure)) {}

bool NoticeRows::add(const Notice& notice) {
    if (listed_.contains(notice)) return false;
    // The old notice goes first, since a key may be listed only once; notices of a moment replace
    // nothing.
    if (!notice.key.isMoment() && keys_.contains(notice.key)) takeBack(notice.key);
    append(notice);
    return true;
}

void NoticeRows::append(const Notice& notice) {
    notices_.push_back(notice);
    heights_.push_back(std::max(1, measure_(notice)));
    // totalHeight() still gives the old top here: heights 30 then 20 give reaches 30 and 50.
    reaches_.push_back(totalHeight() + heights_.back());
    listed_.insert(notice);
    if (!notice.key.isMoment()) keys_.insert(notice.key);
}

bool NoticeRows::takeBack(const storage::NoticeKey& key) {
    if (key.isMoment() || !keys_.contains(key)) return false;
    const auto found = std::find_if(notices_.begin(), notices_.end(), [&](const Notice& n) { return n.key == key; });
    eraseAt(static_cast<std::size_t>(found - notices_.begin()));
    return true;
}

void NoticeRows::eraseAt(std::size_t index) {
    // The sets are updated first, while the notice can still be read from the vector.
    listed_.remove(notices_[index]);
    keys_.remove(notices_[index].key);
    const auto at = static_cast<std::ptrdiff_t>(index);
    notices_.erase(notices_.begin() + at);
    heights_.erase(heights_.begin() + at);
    reaches_.erase(reaches_.begin() + at);
    // Later reaches still include the erased height: erasing the middle of heights 30, 20, 40
    // turns the last reach from 90 into 70.
    countReachesFrom(index);
}

void NoticeRows::countReachesFrom(std::size_t index) {
    for (std::size_t i = index; i < notices_.size(); ++i) reaches_[i] = (i == 0 ? 0 : reaches_[i - 1]) + heights_[i];
}

void NoticeRows::remeasure() {
    for (std::size_t i = 0; i < notices_.size(); ++i) heights_[i] = std::max(1, measure_(notices_[i]));
    countReachesFrom(0);
}

qsizetype NoticeRows::rowOf(const storage::NoticeKey& key) const {
    if (key.isMoment() || !keys_.contains(key)) return -1;
    // Counted from the newest: a notice whose row is asked for is mostly a recent one.
    const auto found = std::find_if(notices_.rbegin(), notices_.rend(), [&](const Notice& n) { return n.key == key; });
    return static_cast<qsizetype>(found - notices_.rbegin());
}

qsizetype NoticeRows::rowAt(int y) const {
    if (notices_.empty()) return -1;
    // The notice that reaches from the foot past the point `y` below the top.
    const auto found = std::lower_bound(reaches_.begin(), reaches_.end(), totalHeight() - y);
    // With reaches 30 and 50, y = 19 looks for 31 and finds index 1, row 0; y = 20 looks for 30
    // and finds index 0, row 1. A negative y runs past the end and is held to the newest.
    const auto index = std::min<std::size_t>(static_cast<std::size_t>(found - reaches_.begin()), notices_.size() - 1);
    return count() - 1 - static_cast<qsizetype>(index);
}

}  // namespace mainwindow
