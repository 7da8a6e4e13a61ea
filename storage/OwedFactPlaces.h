#pragma once
// Where each owed fact stands among the facts in memory (storage/OwedFactBlocks.h), by its
// number. Numbers are given one after the other as facts are kept, so the places are kept side
// by side by number, from the oldest fact kept on: a look-up is an index, and a fact costs four
// bytes here, where a node of a table cost some thirty and a catch-up keeps tens of thousands.
// A number stays here while a fact numbered before it is kept.

#include <QtGlobal>
#include <vector>

namespace storage {

class OwedFactPlaces {
public:
    qsizetype count() const { return count_; }

    /// The fact numbered `number`, a number above every one given before, stands at `place`.
    void add(qint64 number, qsizetype place) {
        if (places_.empty()) first_ = number;
        Q_ASSERT(number >= first_ + qint64(places_.size()));
        places_.resize(size_t(number - first_), kNone);
        places_.push_back(qint32(place));
        ++count_;
    }

    /// Where the fact numbered `number` stands, or -1.
    qsizetype placeOf(qint64 number) const {
        const qint64 at = number - first_;
        return at >= 0 && at < qint64(places_.size()) ? places_[size_t(at)] : kNone;
    }

    /// The fact numbered `number` moved to `place`.
    void move(qint64 number, qsizetype place) {
        if (placeOf(number) >= 0) places_[size_t(number - first_)] = qint32(place);
    }

    void remove(qint64 number) {
        if (placeOf(number) < 0) return;
        places_[size_t(number - first_)] = kNone;
        --count_;
    }

    /// No fact numbered before `number` is kept: their room goes.
    void dropBefore(qint64 number) {
        const qint64 drop = qBound(qint64(0), number - first_, qint64(places_.size()));
        places_.erase(places_.begin(), places_.begin() + drop);
        first_ += drop;
        if (places_.capacity() > 2 * places_.size()) places_.shrink_to_fit();
    }

    void clear() {
        places_ = {};
        count_ = 0;
    }

private:
    static constexpr qint32 kNone = -1;

    std::vector<qint32> places_;
    /// The number of the fact of places_[0].
    qint64 first_ = 1;
    qsizetype count_ = 0;
};

}  // namespace storage
