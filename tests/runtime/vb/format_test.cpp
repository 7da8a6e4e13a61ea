// Format with number patterns, date patterns and named formats.

#include "runtime/vb/Format.h"

#include "DateTestSupport.h"

#include <gtest/gtest.h>

using datetest::at;
using vb::Variant;

namespace {

struct FormatCase {
    Variant value;
    const char* pattern;
    const char* want;
};

void expectFormats(const std::vector<FormatCase>& cases) {
    for (const FormatCase& c : cases) {
        EXPECT_EQ(vb::Format(c.value, QString::fromUtf8(c.pattern), QLocale::c()), QString::fromUtf8(c.want))
            << "pattern '" << c.pattern << "'";
    }
}

TEST(FormatTest, NumberPatterns) {
    expectFormats({
        {7, "00", "07"},
        {12, "00", "12"},
        {123, "00", "123"},           // more digits than places
        {-5, "00", "-05"},            // the sign stays in front
        {0, "00", "00"},
        {qint16(2), "00", "02"},
        {2.5, "0", "3"},              // halves round away from zero
        {-2.5, "0", "-3"},
        {-0.4, "0", "0"},             // no sign in front of a zero
        {1234567, "#,##0", "1,234,567"},
        {1234.5, "#,##0", "1,235"},
        {999, "#,##0", "999"},
        {0, "#,##0", "0"},
        {0, "#", ""},
        {-1234, "#,##0", "-1,234"},
        {3.14159, "0.00", "3.14"},
        {3.0, "0.0#", "3.0"},
        {3.25, "0.0#", "3.25"},
        {0.5, "#.##", ".5"},
        {12.5, ".00", "12.50"},
        {0.256, "0.0%", "25.6%"},
        {1234567, "000-0000", "123-4567"},
        {5, "\"No. \"00", "No. 05"},
        {5, "\\#00", "#05"},
        {-5, "0;(0)", "(5)"},
        {0, "0;(0);\"none\"", "none"},
        {"42", "0000", "0042"},       // numeric text is a number
        {"abc", "00", "abc"},         // other text comes back as it is
        {true, "0", "-1"},
        {1234.5, "Standard", "1,234.50"},
        {2, "Fixed", "2.00"},
        {0.5, "Percent", "50.00%"},
        {0, "Yes/No", "No"},
        {3, "On/Off", "On"},
        {1.5, "", "1.5"},             // no pattern: CStr
        {1.5, "General Number", "1.5"},
    });
}

TEST(FormatTest, DatePatterns) {
    const vb::VbDate d = at(2024, 6, 5, 9, 7, 3);
    const vb::VbDate evening = at(2007, 5, 14, 21, 5, 59);
    expectFormats({
        {d, "dd-mmm-yy", "05-Jun-24"},
        {d, "dd-MMM-yy", "05-Jun-24"},
        {evening, "Medium Date", "14-May-07"},
        {d, "ddd, dd-MMM-yy", "Wed, 05-Jun-24"},
        {d, "dddd d mmmm yyyy", "Wednesday 5 June 2024"},
        {d, "Mm/Dd/yy Hh:Nn:Ss", "06/05/24 09:07:03"},
        {d, "mm/dd/yy hh:mm:ss", "06/05/24 09:07:03"},   // "mm" after "hh" is minutes
        {d, "yyyymmdd", "20240605"},
        {d, "yyyymmddhhnn", "202406050907"},
        {d, "hhnn", "0907"},
        {d, "h:m", "9:7"},
        {d, "m:ss", "7:03"},                              // "m" before seconds is minutes
        {evening, "h:nn AM/PM", "9:05 PM"},
        {evening, "hh:nn am/pm", "09:05 pm"},
        {at(2024, 6, 5, 0, 30), "h:nn A/P", "12:30 A"},
        {at(2024, 6, 5, 12, 30), "h:nn AMPM", "12:30 PM"},
        {evening, "HH:nn", "21:05"},
        {d, "y q w ww", "157 2 4 23"},
        {d, "\"on\" d \\at h", "on 5 at 9"},
        {d, "Short Date", "6/5/2024"},
        {evening, "Long Time", "9:05:59 PM"},
        {evening, "Short Time", "21:05"},
        {at(100, 1, 1), "yyyy-mm-dd", "0100-01-01"},
        {45474.75, "yyyy-mm-dd hh:nn", "2024-07-01 18:00"},  // a number under a date pattern
        {"2024-06-05 09:07:03", "dd-mmm-yy", "05-Jun-24"},  // date text under a date pattern
        {"soon", "dd-mmm-yy", "soon"},
        {d, "", "2024-06-05 09:07:03"},
    });
    EXPECT_EQ(vb::Format(Variant::Null(), u"00"), QString());
    EXPECT_EQ(vb::Format(Variant::Null(), u"dd-mmm-yy"), QString());
}

}  // namespace
