#pragma once
// The preview texts of the due list's and the history's rows, held in memory once each as the
// database stores them (UTF-8), so that the search bar matches a million rows and a tooltip
// shows its text without reading the file again. The rows of one task mostly carry one text,
// which is then held once; a text is known by a number that fits the list's compact entry.
//
// Past a bound the texts are given up (a history of many long texts, each another): the list
// then reads them from the database when they are needed.

#include <QByteArrayView>
#include <QtGlobal>
#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace mainwindow {

class PreviewTexts {
public:
    using Ref = quint32;
    /// The empty preview, which no search text matches.
    static constexpr Ref kEmpty = 0;
    /// The name of the default sound as it is set when the preview is needed.
    static constexpr Ref kDefaultSound = 1;
    /// A text not held, once the texts were given up: every text is then read from the
    /// database when it is needed.
    static constexpr Ref kNotHeld = 2;

    /// The bytes the texts may take in all before they are given up.
    static constexpr qsizetype kDefaultBound = qsizetype(32) << 20;

    /// A bound past what the numbers can tell apart is that far.
    explicit PreviewTexts(qsizetype bound = kDefaultBound)
        : bound_(std::min(bound, qsizetype(std::numeric_limits<Ref>::max() - kFirstText))) {}

    /// The text's number: the number of the same text added lately where there is one (the
    /// rows of a task come close together), kEmpty for the empty text, kNotHeld once the texts
    /// are given up.
    Ref add(QByteArrayView utf8);
    /// The text of a number add() gave other than the three above; valid until clear().
    QByteArrayView textOf(Ref ref) const;
    /// Whether the texts went past their bound: every number is then read from the database.
    bool givenUp() const { return givenUp_; }
    /// Forgets every text, and the bound being passed.
    void clear();

private:
    /// A block is a large page (os::kLargePageBytes).
    static constexpr int kBlockBits = 21;
    static constexpr qsizetype kBlockSize = qsizetype(1) << kBlockBits;
    /// The texts added lately are looked for among the few of their hash's set.
    static constexpr int kRecentSets = 1024, kRecentWays = 4;
    /// The first number of a held text: the numbers before it are the three above.
    static constexpr Ref kFirstText = 3;

    /// Where `bytes` more begin, in a block that holds them whole; nothing past the bound.
    std::optional<qsizetype> room(qsizetype bytes);
    char* at(qsizetype offset) const;

    const qsizetype bound_;
    /// The texts, each its length (7 bits a byte, the high bit saying more follow) and its
    /// bytes, in blocks of kBlockSize; a longer text takes a block of its own that counts as
    /// several, the ones after its first empty.
    struct FreeBlock {
        void operator()(char* block) const;
    };
    std::vector<std::unique_ptr<char[], FreeBlock>> blocks_;
    qsizetype used_ = 0;
    bool givenUp_ = false;
    /// A text added lately: its number, and its hash whole, so that another text of the same
    /// set is told apart without its bytes being read again. A set holds the last few texts of
    /// its hashes, the latest first: the rows of a few tasks whose texts share a set take turns
    /// without each turn holding a text again.
    struct Recent {
        Ref ref = kEmpty;  // none yet
        quint32 hash = 0;
    };
    using RecentSet = std::array<Recent, kRecentWays>;
    std::unique_ptr<RecentSet[]> recent_;
};

}  // namespace mainwindow
