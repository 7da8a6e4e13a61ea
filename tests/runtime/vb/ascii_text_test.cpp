// The ASCII scanners that SQL texts and locale formats share: keywords as SQLite reads them and
// runs of blanks folded to one.

#include "runtime/vb/AsciiText.h"

#include <gtest/gtest.h>

namespace {

TEST(AsciiTextTest, AKeywordIsAWholeWordInAnyAsciiLetterCase) {
    const struct {
        const char16_t* text;
        qsizetype at;
        const char* keyword;
        bool found;
    } cases[] = {
        {u"SELECT ID FROM Tasks", 0, "SELECT", true},
        {u"select ID", 0, "SELECT", true},
        {u"sElEcT", 0, "SELECT", true},             // the whole text
        {u"SELECT(1)", 0, "SELECT", true},          // a bracket ends the word
        {u" \tDROP TABLE x", 2, "DROP", true},
        {u"SELECTED", 0, "SELECT", false},          // a longer word
        {u"SELECT_1", 0, "SELECT", false},
        {u"ALL1", 0, "ALL", false},
        {u"SELEC", 0, "SELECT", false},             // too short
        {u"CREATE", 1, "CREATE", false},
        {u"DROP", 5, "DROP", false},                // past the end
        {u"\u017FELECT ID", 0, "SELECT", false},    // a long s is no letter of SQL's keywords
        {u"\u0130NSERT", 0, "INSERT", false},       // nor a dotted capital I
        {u"SELECT ALL x", 7, "ALL", true},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(vb::ascii::keywordAt(text, c.at, QLatin1StringView(c.keyword)), c.found)
            << qPrintable(text) << " at " << c.at << " " << c.keyword;
    }
}

TEST(AsciiTextTest, RunsOfBlanksBecomeOneSpaceAndSingleBlanksStay) {
    const struct {
        const char16_t* text;
        const char16_t* want;
    } cases[] = {
        {u"", u""},
        {u"h:mm", u"h:mm"},
        {u"a  b", u"a b"},
        {u"a \t\r\n b", u"a b"},
        {u"a\tb c", u"a\tb c"},               // one blank of any kind is kept as it is
        {u"  a   ", u" a "},                   // folded, not trimmed
        {u"a\u00A0\u00A0b", u"a\u00A0\u00A0b"},  // only ASCII blanks are blanks here
        {u"every  2   hours", u"every 2 hours"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vb::ascii::withSingleBlanks(QString::fromUtf16(c.text)), QString::fromUtf16(c.want))
            << qPrintable(QString::fromUtf16(c.text));
}

}  // namespace
