// The options window's number rules without widgets: the digit filter, the text a field shows
// once it is left, the range test of the save, and the closing-fade slider's scale.

#include "ui/options/NumberFields.h"

#include <gtest/gtest.h>

namespace {

// Checks the stages a typed number goes through: which characters may enter the field, what text
// it shows after being left, and whether that text is a number within given limits. The slider's
// two conversions, from speed to position and back, are checked separately. The functions take
// plain values and return their result, so the tests need no set-up and no order.
TEST(NumberFieldsTest, TheDigitFilterPassesDigitsAndControlCharacters) {
    // Codes 8, 3, 22 and 24 are Backspace, Ctrl+C, Ctrl+V and Ctrl+X, which must pass or editing
    // by keyboard would stop working.
    for (const char16_t c : {u'0', u'5', u'9', char16_t(8), char16_t(3), char16_t(22), char16_t(24)})
        EXPECT_TRUE(options::PassesDigitFilter(QChar(c))) << int(c);
    // '/' and ':' are the neighbours of '0' and '9' in the character table, and U+0663 is an
    // Arabic digit that a Unicode digit test would accept.
    for (const char16_t c : {u'a', u' ', u'-', u'+', u'.', u'/', u':', u'\u0663'})
        EXPECT_FALSE(options::PassesDigitFilter(QChar(c))) << int(c);
}

TEST(NumberFieldsTest, ALeftFieldShowsTheNumberItBeginsWith) {
    const struct {
        const char* typed;
        const char* zeroField;  // backup period, number of copies
        const char* portField;
    } cases[] = {
        {"", "0", "25"},
        {"0", "0", "25"},
        {"000", "0", "25"},
        {"007", "7", "7"},
        {"0042", "42", "42"},
        {"12ab", "12", "12"},
        {"  15", "15", "15"},
        {"abc", "0", "25"},
        {"99999999999", "99999999999", "99999999999"},
    };
    // Zero and text without a leading number both give the fallback, so "000" becomes 25 in the
    // port field. A number too long for 32 bits keeps its digits here; refusing it is left to the
    // range test.
    for (const auto& c : cases) {
        const QString typed = QString::fromLatin1(c.typed);
        EXPECT_EQ(options::NormalisedNumberText(typed, options::kZeroNumberText), QLatin1String(c.zeroField)) << c.typed;
        EXPECT_EQ(options::NormalisedNumberText(typed, options::kDefaultPortText), QLatin1String(c.portField)) << c.typed;
    }
}

// Both limits belong to the range. Empty text is no number even where 0 is allowed, so an empty
// field must get its fallback before this test.
TEST(NumberFieldsTest, TheRangeTestTakesOnlyNumbersInsideTheRange) {
    EXPECT_EQ(options::NumberInRange(QStringLiteral("32767"), 0, 32767), 32767);
    EXPECT_EQ(options::NumberInRange(QStringLiteral("0"), 0, 32767), 0);
    EXPECT_EQ(options::NumberInRange(QStringLiteral("32768"), 0, 32767), std::nullopt);
    EXPECT_EQ(options::NumberInRange(QStringLiteral("0"), 1, 65535), std::nullopt);
    EXPECT_EQ(options::NumberInRange(QStringLiteral("65535"), 1, 65535), 65535);
    EXPECT_EQ(options::NumberInRange(QStringLiteral("65536"), 1, 65535), std::nullopt);
    EXPECT_EQ(options::NumberInRange(QStringLiteral("99999999999999999999"), 1, 65535), std::nullopt);
    EXPECT_EQ(options::NumberInRange(QString(), 0, 10), std::nullopt);
}

// Position 0 is the speed 1000 and position 10 is 0, in steps of 100. Halves go to the even step:
// 250 counts as 200 and lands on 8, while 350 counts as 400 and lands on 6. Speeds beyond the ends
// stop at them. Reading position 8 back gives 200, so a speed between steps isn't recovered.
TEST(NumberFieldsTest, TheSliderRoundsHalvesToEvenAndStaysOnItsScale) {
    const struct {
        qint16 speed;
        int position;
    } cases[] = {{300, 7}, {250, 8}, {350, 6}, {1000, 0}, {0, 10}, {1200, 0}, {-50, 10}, {951, 0}, {949, 1}};
    for (const auto& c : cases) EXPECT_EQ(options::AnimationSliderPosition(c.speed), c.position) << c.speed;
    EXPECT_EQ(options::AnimationSpeedAt(8), 200);
    EXPECT_EQ(options::AnimationSpeedAt(0), 1000);
    EXPECT_EQ(options::AnimationSpeedAt(10), 0);
}

}  // namespace
