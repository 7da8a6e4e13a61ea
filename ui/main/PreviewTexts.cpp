#include "ui/main/PreviewTexts.h"

#include "runtime/os/LargePages.h"

#include <cstdlib>

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>
#include <string_view>

namespace mainwindow {

namespace {

/// The most bytes a text's length takes before it.
constexpr int kMostLengthBytes = 10;

int writeLength(qsizetype length, uchar* to) {
    int written = 0;
    auto rest = quint64(length);
    do {
        const auto low = uchar(rest & 0x7f);
        rest >>= 7;
        to[written++] = rest != 0 ? uchar(low | 0x80) : low;
    } while (rest != 0);
    return written;
}

}  // namespace

PreviewTexts::Ref PreviewTexts::add(QByteArrayView utf8) {
    if (utf8.isEmpty()) return kEmpty;
    if (givenUp_) return kNotHeld;
    if (!recent_) recent_ = std::make_unique<RecentSet[]>(kRecentSets);
    const auto hash = quint32(std::hash<std::string_view>()(std::string_view(utf8.data(), size_t(utf8.size()))));
    RecentSet& recent = recent_[hash & (kRecentSets - 1)];
    for (const Recent& seen : recent)
        if (seen.ref != kEmpty && seen.hash == hash && textOf(seen.ref) == utf8) return seen.ref;
    uchar length[kMostLengthBytes];
    const int lengthBytes = writeLength(utf8.size(), length);
    const std::optional<qsizetype> offset = room(lengthBytes + utf8.size());
    if (!offset) {
        clear();
        givenUp_ = true;
        return kNotHeld;
    }
    char* const to = at(*offset);
    std::memcpy(to, length, size_t(lengthBytes));
    std::memcpy(to + lengthBytes, utf8.data(), size_t(utf8.size()));
    std::move_backward(recent.begin(), recent.end() - 1, recent.end());
    recent.front() = {Ref(kFirstText + *offset), hash};
    return recent.front().ref;
}

QByteArrayView PreviewTexts::textOf(Ref ref) const {
    Q_ASSERT(ref >= kFirstText && !givenUp_);
    const auto* from = reinterpret_cast<const uchar*>(at(qsizetype(ref - kFirstText)));
    quint64 length = 0;
    int shift = 0;
    for (;; shift += 7) {
        const uchar byte = *from++;
        length |= quint64(byte & 0x7f) << shift;
        if ((byte & 0x80) == 0) break;
    }
    return {reinterpret_cast<const char*>(from), qsizetype(length)};
}

void PreviewTexts::clear() {
    blocks_.clear();
    blocks_.shrink_to_fit();
    recent_.reset();
    used_ = 0;
    givenUp_ = false;
}

std::optional<qsizetype> PreviewTexts::room(qsizetype bytes) {
    constexpr qsizetype kInBlock = kBlockSize - 1;
    // A text never spans two blocks: one that does not fit in what is left of a block begins
    // the next, and one longer than a block takes a block of its own.
    qsizetype begin = used_;
    if ((begin & kInBlock) != 0 && (begin & kInBlock) + bytes > kBlockSize) begin = (begin | kInBlock) + 1;
    const qsizetype blocks = bytes > kBlockSize ? (bytes + kInBlock) >> kBlockBits : 1;
    const qsizetype end = bytes > kBlockSize ? begin + (blocks << kBlockBits) : begin + bytes;
    if (end > bound_) return std::nullopt;
    if ((begin & kInBlock) == 0) {
        static_assert(kBlockSize == qsizetype(os::kLargePageBytes));
        const auto size = size_t(blocks << kBlockBits);
        auto* const block = static_cast<char*>(std::aligned_alloc(size_t(kBlockSize), size));
        if (block == nullptr) throw std::bad_alloc();
        blocks_.emplace_back(block);
        // The texts of a long list are written at once, as fresh pages; a short list's fill a
        // few pages of its first block.
        if (blocks_.size() > 1) os::AdviseLargePages(block, size);
        for (qsizetype more = 1; more < blocks; ++more) blocks_.emplace_back();
    }
    used_ = end;
    return begin;
}

void PreviewTexts::FreeBlock::operator()(char* block) const { std::free(block); }

char* PreviewTexts::at(qsizetype offset) const {
    return blocks_[size_t(offset >> kBlockBits)].get() + (offset & (kBlockSize - 1));
}

}  // namespace mainwindow
