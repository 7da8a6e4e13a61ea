// The command vocabulary: what each ID stands for, the commands that need no database, and the
// remind-later delays.

#include "ui/main/CommandTable.h"

#include <QList>
#include <gtest/gtest.h>

namespace {

using mainwindow::Command;
using mainwindow::CommandFor;
using mainwindow::CommandKind;

// Pins the numeric command IDs to their meaning from three sides: the command each stands for,
// whether it works without a database, and the time a remind-later ID leads to. The tests share no
// state; they call lookup functions with an ID and compare the answers with tables written out
// here, so renumbering a menu entry means changing these tables too. Runs of like IDs are checked
// at their ends, such as 10022 and 10070, and the totals cover the rest.
TEST(CommandTable, EveryIdOfTheMenusAndToolbarHasItsCommand) {
    struct Case {
        int id;
        Command command;
    };
    const Case cases[] = {
        {1002, {CommandKind::AddNew}},         {1003, {CommandKind::EditByTab}},
        {1004, {CommandKind::DeleteByTab}},    {1005, {CommandKind::OkFromTab}},
        {1006, {CommandKind::RemindLaterMenu}}, {1007, {CommandKind::Options}},
        {1008, {CommandKind::Help}},           {1009, {CommandKind::Feedback}},
        {1010, {CommandKind::Search}},         {10000, {CommandKind::LaterOK}},
        {10001, {CommandKind::LaterDelay}},    {10016, {CommandKind::LaterDelay}},
        {10017, {CommandKind::LaterNextStart}}, {10021, {CommandKind::LaterEachStart}},
        {10022, {CommandKind::LaterDelay}},    {10070, {CommandKind::LaterDelay}},
        {10071, {CommandKind::Options, 1}},    {10101, {CommandKind::HideRestore}},
        {10102, {CommandKind::Options}},       {10103, {CommandKind::Help}},
        {10105, {CommandKind::Web}},           {10106, {CommandKind::Support}},
        {10107, {CommandKind::Feedback}},      {10108, {CommandKind::About}},
        {10109, {CommandKind::Exit}},          {10110, {CommandKind::AddNew}},
        {10111, {CommandKind::EnableSound}},   {10112, {CommandKind::PrivateProtection}},
        {10201, {CommandKind::AddNew}},        {10202, {CommandKind::EditTask, 1}},
        {10203, {CommandKind::DeleteTask, 1}}, {10204, {CommandKind::ToggleActive, 1}},
        {10205, {CommandKind::CopyTask, 1}},   {10301, {CommandKind::AddNew}},
        {10302, {CommandKind::EditTask, 0}},   {10303, {CommandKind::DeleteTask, 0}},
        {10304, {CommandKind::ToggleActive, 0}}, {10305, {CommandKind::CopyTask, 0}},
        {10401, {CommandKind::LogDelete}},     {10402, {CommandKind::LogDeleteAll}},
        {10403, {CommandKind::LogReactivate}}, {10404, {CommandKind::HistoryFilter, 1}},
        {10409, {CommandKind::HistoryFilter, 6}}, {10410, {CommandKind::HistoryFilter, 0}},
        // No command: the sub-menus, the IDs between, anything else.
        {10018, {}}, {10019, {}}, {10020, {}}, {10104, {}}, {1001, {}}, {0, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(CommandFor(c.id), c.command) << c.id;
    // The terms are the ID blocks: 1002 to 1010, 10000, 10001 to 10071 without 10018 to 10020,
    // 10101 to 10112 without 10104, the two task menus of five each, and 10401 to 10410.
    EXPECT_EQ(mainwindow::CommandIds().size(), 9 + 1 + 68 + 11 + 10 + 10);
}

TEST(CommandTable, ThirteenCommandsNeedNoDatabase) {
    QList<int> free;
    for (const int id : mainwindow::CommandIds())
        if (mainwindow::NeedsNoDatabase(id)) free.append(id);
    // List equality also compares order, so this relies on CommandIds giving the IDs in ascending
    // order here. 10071 is absent although it is an Options command like 1007 and 10102: the
    // answer depends on the ID, not on the kind.
    EXPECT_EQ(free, (QList<int>{1007, 1008, 1009, 10101, 10102, 10103, 10105, 10106, 10107, 10108, 10109, 10111,
                                10112}));
}

TEST(CommandTable, RemindLaterDelaysInEveryUnitWithMonthEndsClamped) {
    // The 31st of a leap year's January makes clamping visible: one month on is 29 February, while
    // four weeks on is 28 February. The odd 42 seconds show that a delay keeps the seconds.
    const vb::VbDate jan31 = vb::DateTimeSerial(2024, 1, 31, 9, 15, 42);
    struct Case {
        int id;
        vb::VbDate expected;
    };
    const Case cases[] = {
        {10001, vb::DateTimeSerial(2024, 1, 31, 9, 16, 42)},
        {10036, vb::DateTimeSerial(2024, 1, 31, 10, 10, 42)},  // 55 minutes
        {10012, vb::DateTimeSerial(2024, 1, 31, 17, 15, 42)},  // 8 hours
        {10051, vb::DateTimeSerial(2024, 2, 1, 8, 15, 42)},    // 23 hours
        {10055, vb::DateTimeSerial(2024, 2, 6, 9, 15, 42)},    // 6 days
        {10058, vb::DateTimeSerial(2024, 2, 28, 9, 15, 42)},   // 4 weeks
        {10016, vb::DateTimeSerial(2024, 2, 29, 9, 15, 42)},   // 1 month: leap February's end
        {10068, vb::DateTimeSerial(2024, 12, 31, 9, 15, 42)},  // 11 months
        {10070, vb::DateTimeSerial(2026, 1, 31, 9, 15, 42)},   // 2 years
    };
    for (const Case& c : cases) EXPECT_EQ(mainwindow::RemindLaterTime(c.id, jan31), c.expected) << c.id;
    int delays = 0;
    // Adds 1 for each ID that has a delay. Of the 71 IDs, six have none: 10017 to 10021, which are
    // the two start choices and the three IDs without a command, and 10071, which opens the
    // options.
    for (int id = 10001; id <= 10071; ++id) delays += mainwindow::RemindLaterDelay(id).has_value();
    EXPECT_EQ(delays, 65);
    EXPECT_FALSE(mainwindow::RemindLaterDelay(10017));
    EXPECT_FALSE(mainwindow::RemindLaterDelay(10071));
}

}  // namespace
