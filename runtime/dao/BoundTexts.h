#pragma once
// The UTF-8 texts a statement's parameters are bound to, held by the statement until its
// bindings go (it is reset and unbound, or bound again): the engine then reads them where they
// are instead of copying each one at its binding, which cost a row of several texts a tenth of
// the engine's work of writing it.
//
// The room for all the texts of one binding is taken at once, before the first is written: a
// text once placed never moves while the engine may read it.

#include <cstddef>
#include <memory>

namespace dao::detail {

class BoundTexts {
public:
    /// Room for `bytes` bytes of texts, given out from its start; every text placed before goes
    /// (the caller has unbound them).
    void startBinding(size_t bytes) {
        room_ = bytes > 0 ? std::make_unique_for_overwrite<char[]>(bytes) : nullptr;
        end_ = bytes;
        used_ = 0;
    }
    /// Whether a text is placed now (the engine may hold it).
    bool holdsTexts() const { return used_ > 0; }

    /// Where the next text goes, with room for `bytes`; nullptr where fewer are left than that
    /// (the binding promised less).
    char* next(size_t bytes) {
        if (room_ == nullptr || bytes > end_ - used_) return nullptr;
        return room_.get() + used_;
    }
    /// The text written at next() took `bytes`.
    void placed(size_t bytes) { used_ += bytes; }

private:
    std::unique_ptr<char[]> room_;
    size_t end_ = 0;
    size_t used_ = 0;
};

}  // namespace dao::detail
