#pragma once
// The owed facts in memory (storage/OwedFacts.h), one after the other, in blocks of a fixed
// size: a fact once placed is never moved by the facts added after it. A single array moved every
// fact each time it grew, and at tens of thousands of facts that cost as much as writing them.

#include "storage/OwedFact.h"

#include <QtGlobal>
#include <memory>
#include <utility>
#include <vector>

namespace storage {

class OwedFactBlocks {
public:
    qsizetype size() const { return size_; }

    OwedFact& operator[](qsizetype place) { return blocks_[size_t(place / kBlockSize)][size_t(place % kBlockSize)]; }
    const OwedFact& operator[](qsizetype place) const {
        return blocks_[size_t(place / kBlockSize)][size_t(place % kBlockSize)];
    }

    /// Places `fact` after the last one; its place.
    qsizetype append(OwedFact&& fact) {
        if (size_ == qsizetype(blocks_.size()) * kBlockSize) blocks_.push_back(std::make_unique<OwedFact[]>(kBlockSize));
        (*this)[size_] = std::move(fact);
        return size_++;
    }

    /// Keeps the first `size` places; those after them are empty again.
    void truncate(qsizetype size) {
        for (qsizetype place = size; place < size_; ++place) (*this)[place] = OwedFact();
        size_ = size;
        blocks_.resize(size_t((size + kBlockSize - 1) / kBlockSize));
    }

    void clear() {
        blocks_.clear();
        size_ = 0;
    }

private:
    /// About 40 KiB a block: a few facts cost little more than one would.
    static constexpr qsizetype kBlockSize = 256;

    std::vector<std::unique_ptr<OwedFact[]>> blocks_;
    qsizetype size_ = 0;
};

}  // namespace storage
