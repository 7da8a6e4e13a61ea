// The preview texts held in memory: every text reads back as it was added, whatever its length
// and wherever it falls among the blocks that hold it; a text added again lately is held once;
// past their bound the texts are given up, and after a clear they are held again.

#include "ui/main/PreviewTexts.h"

#include "runtime/os/LargePages.h"

#include <QByteArray>
#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

using mainwindow::PreviewTexts;

/// The texts are held in blocks of a large page.
constexpr auto kBlock = qsizetype(os::kLargePageBytes);

QByteArray filled(qsizetype length, char first) {
    QByteArray text(length, 'x');
    if (length > 0) text[0] = first;
    return text;
}

TEST(PreviewTexts, EveryTextReadsBackAsItWasAddedWhereverItFalls) {
    PreviewTexts texts;
    // Lengths across the bytes that tell a length (127/128, 16383/16384); a text that fills a
    // block exactly with its three bytes of length, one a byte past it, one longer than a block,
    // one that ends where a block ends, and many small ones that cross from block to block.
    std::vector<QByteArray> added = {
        QByteArrayLiteral("Call Anna"), QByteArray("Gr\xc3\xbc\xc3\x9f" "e"), filled(127, 'a'), filled(128, 'b'),
        filled(16383, 'c'), filled(16384, 'd'), filled(kBlock - 3, 'e'), filled(kBlock - 2, 'f'), QByteArrayLiteral("small"),
        filled(3 * kBlock + 5, 'g'), filled(kBlock - 3 - 6, 'h'), QByteArrayLiteral("after"), QByteArrayLiteral("next")};
    for (int n = 0; n < 3000; ++n) added.push_back(QByteArray::number(n).append(filled(1000, 'h')));
    std::vector<PreviewTexts::Ref> refs;
    for (const QByteArray& text : added) refs.push_back(texts.add(text));
    ASSERT_FALSE(texts.givenUp());
    for (size_t n = 0; n < added.size(); ++n) {
        ASSERT_GT(refs[n], PreviewTexts::kNotHeld) << n;
        EXPECT_EQ(texts.textOf(refs[n]), added[n]) << "text " << n << " of " << added[n].size() << " bytes";
    }
}

TEST(PreviewTexts, ATextAddedAgainLatelyIsHeldOnceAndTheEmptyOneNotAtAll) {
    PreviewTexts texts;
    EXPECT_EQ(texts.add(QByteArrayView()), PreviewTexts::kEmpty);
    EXPECT_EQ(texts.add(""), PreviewTexts::kEmpty);
    const PreviewTexts::Ref anna = texts.add("Call Anna");
    const PreviewTexts::Ref bob = texts.add("Call Bob");
    EXPECT_NE(anna, bob);
    EXPECT_EQ(texts.add(QByteArray("Call Anna")), anna) << "the same bytes elsewhere";
    EXPECT_EQ(texts.add("Call Bob"), bob);
    EXPECT_NE(texts.add("call anna"), anna) << "held as it is written";
}

TEST(PreviewTexts, TheRowsOfAThousandTasksTakingTurnsHoldAboutAThousandTexts) {
    PreviewTexts texts;
    std::set<PreviewTexts::Ref> held;
    for (int round = 0; round < 20; ++round)
        for (int task = 0; task < 1000; ++task) held.insert(texts.add(QByteArray("Task ").append(QByteArray::number(task))));
    // A few whose hashes fall together may be held more than once.
    EXPECT_GE(held.size(), 1000U);
    EXPECT_LT(held.size(), 1500U);
}

TEST(PreviewTexts, PastTheBoundTheTextsAreGivenUpUntilCleared) {
    PreviewTexts texts(2 * kBlock);
    PreviewTexts::Ref last = PreviewTexts::kEmpty;
    int added = 0;
    while ((last = texts.add(QByteArray::number(added).append(filled(1000, 'x')))) != PreviewTexts::kNotHeld) ++added;
    EXPECT_TRUE(texts.givenUp());
    // Two blocks of texts of some 1,000 bytes.
    EXPECT_GT(added, 2 * kBlock / 1010);
    EXPECT_LT(added, 2 * kBlock / 1000);
    EXPECT_EQ(texts.add("Call Anna"), PreviewTexts::kNotHeld);
    EXPECT_EQ(texts.add(""), PreviewTexts::kEmpty);
    // One text past the bound alone.
    PreviewTexts small(2 * kBlock);
    EXPECT_EQ(small.add(filled(2 * kBlock + 1, 'y')), PreviewTexts::kNotHeld);

    texts.clear();
    EXPECT_FALSE(texts.givenUp());
    const PreviewTexts::Ref anna = texts.add("Call Anna");
    ASSERT_GT(anna, PreviewTexts::kNotHeld);
    EXPECT_EQ(texts.textOf(anna), "Call Anna");
}

}  // namespace
