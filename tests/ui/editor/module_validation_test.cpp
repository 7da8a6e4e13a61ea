// The Save's checks in their order, the e-mail fields the save and the test send share, the
// port box's rules and the question about months shorter than the chosen day.

#include "tests/ui/editor/ModuleFixture.h"

#include "texts/InterfaceTexts.h"
#include "ui/editor/EditorValidation.h"
#include "ui/editor/PortText.h"

#include <functional>

namespace editortest {
namespace {

using editor::ActionSettings;
using editor::ScheduleSettings;

// Settings that pass the checks as they are, so a case that spoils one field gets the failure of
// that field and no other.
ActionSettings message(const QString& note = QStringLiteral("Call Anna")) {
    ActionSettings a;
    a.messageOn = true;
    a.note = note;
    return a;
}

// A complete e-mail that passes. The subject is left empty because it may be.
ActionSettings email() {
    ActionSettings a;
    a.emailOn = true;
    a.server = QStringLiteral("smtp.example.com");
    a.port = QStringLiteral("587");
    a.from = QStringLiteral("me@example.com");
    a.to = QStringLiteral("you@example.com");
    a.message = QStringLiteral("Hello");
    return a;
}

// Failures about the end date show their own text followed by a fixed sentence. The expected
// message has to be put together the same way to match as a whole.
QString endText(const QString& key) { return key + QStringLiteral(" Please check the reminder settings."); }

using editor::CheckedField;

// Used by both the full check and the e-mail check, so set takes both kinds of settings. A case
// that should pass gives an empty message and leaves the field at End, the same pair that told
// returns when there is no failure.
struct Case {
    const char* name;
    std::function<void(ScheduleSettings&, ActionSettings&)> set;
    QString message;  // empty: passes
    CheckedField field = CheckedField::End;  // the field the window shows for a failure
};

/// The check's message and the field it names ("" and End when it passes).
std::pair<QString, CheckedField> told(const std::optional<editor::CheckFailure>& failure) {
    // The field is meaningless here. It is End only so that the pair equals the default of a
    // passing Case.
    if (!failure) return {QString(), CheckedField::End};
    return {failure->message, failure->field};
}

// Several cases are wrong in more than one way to fix the order of the checks. An empty note is
// reported before the missing minute, and a missing action before the missing sound file. The
// hourly end is judged by the hour, so an end today at 14:59 passes at 14:07, while the daily end
// is judged by the date alone and today still passes.
TEST_F(ModuleTest, TheChecksRunInTheirOrderAndTheFirstFailureIsShown) {
    // Now is Tuesday 10 March 2026, 14:07; each case starts from an hourly task at minute 7
    // with a message.
    const Case cases[] = {
        {"a valid task", [](auto&, auto&) {}, {}},
        {"hourly end today 13:59 has expired", [](auto& s, auto&) { s.hasEnd = true; s.endHour = 13; },
         endText(lggWrongEndDateThanCurrentHour), CheckedField::End},
        {"hourly end today 14:59 passes", [](auto& s, auto&) { s.hasEnd = true; s.endHour = 14; }, {}},
        {"hourly start tomorrow 14:00, end tomorrow 13:59",
         [](auto& s, auto&) {
             // Both dates are tomorrow, so the end has not expired and the comparison with the
             // start is reached. There 13:59 lies before 14:00.
             s.hasEnd = true;
             s.startDate = s.endDate = day(2026, 3, 11);
             s.startHour = 14;
             s.endHour = 13;
         },
         endText(lggWrongEndDateThanStartHour), CheckedField::End},
        {"hourly start and end in one hour",
         [](auto& s, auto&) { s.hasEnd = true; s.startHour = s.endHour = 15; }, {}},
        {"daily end today passes", [](auto& s, auto&) { s.kind = 1; s.hours[9] = true; s.hasEnd = true; }, {}},
        {"daily end yesterday",
         [](auto& s, auto&) { s.kind = 1; s.hours[9] = true; s.hasEnd = true; s.endDate = day(2026, 3, 9); },
         endText(lggWrongEndDateThanCurrent), CheckedField::End},
        {"daily end before start, expiry first",
         [](auto& s, auto&) {
             // The end on 20 March is still ahead of today, so the check for expiry lets it
             // through. Only the start on 1 April makes it wrong, which is why the message about
             // the start is expected.
             s.kind = 1;
             s.hours[9] = true;
             s.hasEnd = true;
             s.startDate = day(2026, 4, 1);
             s.endDate = day(2026, 3, 20);
         },
         endText(lggWrongEndDateThanStart), CheckedField::End},
        {"yearly end in the current month passes",
         [](auto& s, auto&) { s.kind = 4; s.months[0] = true; s.hasEnd = true; s.startMonth = 1; }, {}},
        {"yearly end the month before",
         [](auto& s, auto&) { s.kind = 4; s.months[0] = true; s.hasEnd = true; s.startMonth = 1; s.endMonth = 2; },
         endText(lggWrongEndDateThanCurrent), CheckedField::End},
        {"once with the end box still ticked", [](auto& s, auto&) { s.kind = 5; s.hasEnd = true; s.endHour = 0; }, {}},
        {"a message of blanks", [](auto&, auto& a) { a.note = QStringLiteral("   "); }, lggEmptyMessage, CheckedField::Note},
        {"no path to open", [](auto&, auto& a) { a = {}; a.taskOn = true; }, lggSelectFileOrFolder, CheckedField::ObjectPath},
        {"an e-mail with every field empty",
         [](auto&, auto& a) { a = {}; a.emailOn = true; }, lggSpecifySMTPServer, CheckedField::Server},
        {"no action with the default sound passes", [](auto&, auto& a) { a = {}; a.soundOption = 1; }, {}},
        {"no action and no sound", [](auto&, auto& a) { a = {}; a.soundOption = 0; }, lggNoActionIsSelected, CheckedField::Action},
        {"no action and a selected sound without file",
         [](auto&, auto& a) { a = {}; a.soundOption = 2; }, lggNoActionIsSelected, CheckedField::Action},
        {"a message with a selected sound without file",
         [](auto&, auto& a) { a.soundOption = 2; a.soundPath.clear(); }, lggSelectSound, CheckedField::Sound},
        {"no minute ticked", [](auto& s, auto&) { s.minutes[7] = false; }, lggEmptyEventDate, CheckedField::ScheduleItems},
        {"two failures show the first",
         [](auto& s, auto& a) { s.minutes[7] = false; a.note.clear(); }, lggEmptyMessage, CheckedField::Note},
        {"weekly without a weekday", [](auto& s, auto&) { s.kind = 2; }, lggEmptyEventDate, CheckedField::ScheduleItems},
        {"monthly on the Nth weekday needs no box", [](auto& s, auto&) { s.kind = 3; s.onNthWeekday = true; }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScheduleSettings s = schedule(0);
        s.minutes[7] = true;
        // Both hours are the current one. With the end box ticked and nothing else changed, the
        // end is 14:59 today and still valid, so a case has to move an hour or a date to make it
        // fail.
        s.startHour = s.endHour = 14;
        ActionSettings a = message();
        // Runs after the valid settings are in place, so a case may change one field or, as with
        // "a = {}", throw the prepared action away and begin anew.
        c.set(s, a);
        // Message and field are compared together: the right text shown at the wrong box would
        // fail as well.
        EXPECT_EQ(told(editor::FirstFailure(s, a, now())), std::pair(c.message, c.field));
    }
}

// A value with a line break is refused with the same message as an empty one. SMTP commands and
// mail headers end at a line break, so the rest of such a value would be read as a line of its
// own. For the port the limits are tried on both sides: 65535 passes, 0 and 65536 do not.
TEST_F(ModuleTest, EmailFieldsAreCheckedInOrderWithAUsablePortAndNoLineBreaks) {
    const Case cases[] = {
        {"complete", [](auto&, auto&) {}, {}},
        {"server of blanks", [](auto&, auto& a) { a.server = QStringLiteral("  "); }, lggSpecifySMTPServer, CheckedField::Server},
        {"server with a line break", [](auto&, auto& a) { a.server = QStringLiteral("smtp\r\nRCPT TO:<x>"); },
         lggSpecifySMTPServer, CheckedField::Server},
        {"no port", [](auto&, auto& a) { a.port.clear(); }, lggSpecifyPort, CheckedField::Port},
        {"port 0", [](auto&, auto& a) { a.port = QStringLiteral("0"); }, lggSpecifyPort, CheckedField::Port},
        {"port 65536", [](auto&, auto& a) { a.port = QStringLiteral("65536"); }, lggSpecifyPort, CheckedField::Port},
        {"port 65535", [](auto&, auto& a) { a.port = QStringLiteral("65535"); }, {}},
        {"no sender", [](auto&, auto& a) { a.from.clear(); }, lggSpecifySender, CheckedField::Sender},
        {"recipient with a line feed", [](auto&, auto& a) { a.to = QStringLiteral("a@b.c\nBcc: d@e.f"); },
         lggSpecifyRecipient, CheckedField::Recipient},
        {"no message", [](auto&, auto& a) { a.message = QStringLiteral(" "); }, lggSpecifyMessage, CheckedField::EmailMessage},
        {"an empty subject is fine", [](auto&, auto& a) { a.subject.clear(); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // EmailFailure doesn't look at the schedule. This one is there only because set takes both
        // arguments.
        ScheduleSettings unused;
        ActionSettings a = email();
        c.set(unused, a);
        EXPECT_EQ(told(editor::EmailFailure(a)), std::pair(c.message, c.field));
    }
    ActionSettings a = email();
    // The subject stands apart from the table because it has its own message, of which only a part
    // is compared. Being empty is fine for it, so a line break is what makes it fail here.
    a.subject = QStringLiteral("Hi\r\nBcc: someone@example.com");
    const std::optional<editor::CheckFailure> failure = editor::EmailFailure(a);
    ASSERT_TRUE(failure.has_value());
    EXPECT_TRUE(failure->message.contains(QStringLiteral("line breaks")));
    EXPECT_EQ(failure->field, CheckedField::Subject);
}

// Three functions look at the same text and may differ. For "12ab" the box shows 12, the text as
// typed is not usable, and 25 is stored instead of 12. For "99999" the box keeps the number so
// that the user can see it, though the row would get 25.
TEST_F(ModuleTest, ThePortBoxKeepsTheLeadingNumberAndAHiddenBadPortNeverBlocksASave) {
    const struct {
        const char* text;
        const char* shown;  // after leaving the box
        bool usable;
        // Null is stored only for an empty text. Any other text that is not a usable port is
        // stored as 25, so a hidden box can't stop a save.
        vb::Variant stored;
    } cases[] = {
        {"", "25", false, vb::Variant::Null()},
        {"0", "25", false, qint32(25)},
        {"0080", "80", true, qint32(80)},
        {"12ab", "12", false, qint32(25)},
        {"65535", "65535", true, qint32(65535)},
        {"99999", "99999", false, qint32(25)},
        {"123456789012", "1000000", false, qint32(25)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(editor::NormalisedPortText(text), QString::fromLatin1(c.shown));
        EXPECT_EQ(editor::IsUsablePort(text), c.usable);
        const vb::Variant stored = editor::StoredPort(text);
        EXPECT_EQ(stored.isNull(), c.stored.isNull());
        // Whether both are Null has been compared already. The numbers are compared only where a
        // number is expected.
        if (!c.stored.isNull()) {
            EXPECT_EQ(stored.toLong(), c.stored.toLong());
        }
    }
}

// Only days that some month lacks are named, so 15 never appears in the text. An empty text means
// that there is nothing to ask.
TEST_F(ModuleTest, TheMonthEndQuestionNamesTheDaysBeyond28) {
    const struct {
        std::initializer_list<int> days;
        const char* text;
    } monthly[] = {
        {{1, 15}, ""},        {{29}, "29"},          {{30}, "30"},
        {{1, 31}, "31"},      {{29, 30}, "29 or 30"}, {{29, 31}, "29 or 31"},
        {{30, 31}, "30 or 31"}, {{29, 30, 31}, "29, 30 or 31"},
    };
    for (const auto& c : monthly) {
        ScheduleSettings s = schedule(3);
        // The days are numbered from 1 but the boxes from 0, so day 31 is index 30.
        for (int d : c.days) s.days[static_cast<std::size_t>(d - 1)] = true;
        EXPECT_EQ(editor::MonthEndDays(s), QString::fromLatin1(c.text));
    }
    ScheduleSettings nth = schedule(3);
    nth.onNthWeekday = true;
    // Day 31 is ticked, but the schedule goes by the Nth weekday, so the box has no effect and no
    // question arises.
    nth.days[30] = true;
    EXPECT_EQ(editor::MonthEndDays(nth), QString());
    ScheduleSettings yearly = schedule(4);
    yearly.months[3] = yearly.months[5] = true;  // April and June
    yearly.yearlyDay = 28;
    EXPECT_EQ(editor::MonthEndDays(yearly), QString());
    // April and June both have 30 days, and the text still names 30: the chosen day decides, not
    // the length of the ticked months.
    yearly.yearlyDay = 30;
    EXPECT_EQ(editor::MonthEndDays(yearly), QStringLiteral("30"));
    // The list of days is put into the sentence as it is, so the "or" between the last two has to
    // come from MonthEndDays.
    EXPECT_EQ(editor::MonthEndQuestion(QStringLiteral("29, 30 or 31")),
              QStringLiteral("For months with fewer than 29, 30 or 31 days, the occurrence will fall on the last "
                             "day of the month."));
}

}  // namespace
}  // namespace editortest
