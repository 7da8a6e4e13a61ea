// The search bar's rule made ready for many previews: a preview held as UTF-8 matches exactly
// when the rule matches it as a string, on ASCII and on every letter whose case the rule folds.

#include "ui/main/ListRow.h"
#include "ui/main/SearchText.h"

#include <gtest/gtest.h>

namespace {

TEST(SearchText, MatchesAPreviewHeldAsUtf8AsTheRuleMatchesItsString) {
    const QString previews[] = {
        QString(), QStringLiteral("Entry 99"), QStringLiteral("entry 1990"), QStringLiteral("ENTRY 9"),
        QStringLiteral("Report\r\nNumbers"), QStringLiteral("Grüße aus Köln"), QStringLiteral("GRÜSSE"),
        QStringLiteral("\u212Aelvin"),  // the Kelvin sign, whose case folds to an ASCII k
        QStringLiteral("kelvin"), QStringLiteral("stra\u017Fe"),  // a long s, folded to s
        QStringLiteral("a\tb"), QStringLiteral("[x]*?"), QStringLiteral("\U0001F600 smile"),
    };
    const QString texts[] = {
        QString(), QStringLiteral("entry 99"), QStringLiteral("ENTRY"), QStringLiteral("9"), QStringLiteral("\r\nnum"),
        QStringLiteral("köln"), QStringLiteral("KÖLN"), QStringLiteral("grüsse"), QStringLiteral("k"),
        QStringLiteral("KELVIN"), QStringLiteral("strase"), QStringLiteral("STRA\u017FE"), QStringLiteral("[X]"),
        QStringLiteral("\U0001F600"), QStringLiteral("entry 99 and more than any preview holds"),
    };
    for (const QString& text : texts) {
        const mainwindow::SearchText search(text);
        for (const QString& preview : previews) {
            const bool expected = mainwindow::MatchesSearchText(preview, text);
            EXPECT_EQ(search.matches(preview), expected) << preview.toStdString() << " / " << text.toStdString();
            EXPECT_EQ(search.matchesUtf8(preview.toUtf8()), expected) << preview.toStdString() << " / " << text.toStdString();
        }
    }
    EXPECT_TRUE(mainwindow::SearchText(QStringLiteral("ENTRY 99")).matchesUtf8("my entry 990"));
    EXPECT_FALSE(mainwindow::SearchText(QString()).matchesUtf8("")) << "an empty preview never matches";
}

}  // namespace
