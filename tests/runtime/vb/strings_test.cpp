// Split, Join and the Trim family where they differ from QString's own functions.

#include "runtime/vb/Strings.h"

#include <gtest/gtest.h>

namespace {

// Splits a table of texts and joins the items again, so that Split and Join are held to be each
// other's inverse, then checks which characters the Trim functions remove and from which end.
TEST(StringsTest, SplitKeepsEmptyItemsButGivesNoneForEmptyText) {
    const struct {
        const char* text;
        const char* delimiter;
        QStringList want;
    } cases[] = {
        {"", "|", {}},
        {"2", "|", {"2"}},
        {"1|3|5", "|", {"1", "3", "5"}},
        {"|1||", "|", {"", "1", "", ""}},
        {"C:\\Data\\tasks.db", "\\", {"C:", "Data", "tasks.db"}},
        {"aXbxc", "x", {"aXb", "c"}},  // case-sensitive
        {"a|b", "", {"a|b"}},
        {"a<>b<>c", "<>", {"a", "b", "c"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vb::Split(QString::fromLatin1(c.text), QString::fromLatin1(c.delimiter)), c.want)
            << c.text;
        // "|1||" gives four items, three of them empty, so Join must put back all three delimiters
        // to reach the same text.
        if (!c.want.isEmpty() && *c.delimiter) {
            EXPECT_EQ(vb::Join(c.want, QString::fromLatin1(c.delimiter)), QString::fromLatin1(c.text));
        }
    }
    EXPECT_EQ(vb::Join({}, QStringLiteral("|")), QString());
}

TEST(StringsTest, TrimRemovesBlanksOnly) {
    EXPECT_EQ(vb::Trim(u"  a b  "), QStringLiteral("a b"));
    // A tab is no blank here, whereas QString::trimmed() would remove it.
    EXPECT_EQ(vb::Trim(u"\ta\t"), QStringLiteral("\ta\t"));
    EXPECT_EQ(vb::LTrim(u"  a  "), QStringLiteral("a  "));
    EXPECT_EQ(vb::RTrim(u"  a  "), QStringLiteral("  a"));
    EXPECT_EQ(vb::Trim(u"    "), QString());
}

}  // namespace
