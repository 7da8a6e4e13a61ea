// The plain decisions of the reminder handling: the remind-later menu's choices, where the
// popups go, and what the pass does with a reminder.

#include "ui/reminders/LaterMenu.h"
#include "ui/reminders/PassPlan.h"
#include "ui/reminders/PopupGeometry.h"
#include "ui/reminders/PopupStack.h"

#include "app/mRegSettings.h"
#include "core/PreferenceState.h"
#include "texts/InterfaceTexts.h"
#include "texts/mLanguageEng.h"

#include <gtest/gtest.h>

namespace {

using reminders::LaterMenuItem;
using reminders::ParseLaterMenuItems;

// An id survives parsing when its text matches a known choice exactly, so " 10001" and "010001"
// are dropped although they would convert to the same number. The 0 is no item itself: it sets
// beginGroup on the next accepted item, which is why "10001|0|0|10002|0" gives one separator and
// the last 0 leaves nothing behind.
TEST(LaterMenu, TheChoiceListGivesItsItemsWithSeparatorsAboveThem) {
    mLanguageEng::lngEng();
    struct Case {
        const char* list;
        QList<LaterMenuItem> items;
    };
    const Case cases[] = {
        {"10001|10022|0|10005", {{10001, false}, {10022, false}, {10005, true}}},
        {"0|10001", {{10001, true}}},                          // a leading 0 marks the first item
        {"10001|0|0|10002|0", {{10001, false}, {10002, true}}},  // one line for two; none at the end
        {"10001|10001", {{10001, false}, {10001, false}}},      // duplicates stay
        {"10018|10019|abc|10001", {{10001, false}}},            // no choices, letters
        {"10020| 10001|010001|10001 ||10071", {{10071, false}}},  // blanks, leading zeros, empty
        {"10017|10021|10070|99999", {{10017, false}, {10021, false}, {10070, false}}},
        {"", {}},
        {"0", {}},
    };
    // The list text is streamed into the failure message because it is what tells one row from
    // another.
    for (const Case& c : cases) EXPECT_EQ(ParseLaterMenuItems(QString::fromLatin1(c.list)), c.items) << c.list;

    const QList<LaterMenuItem> standard = ParseLaterMenuItems(mRegSettings::kDefaultLaterMenuItems);
    // This is an ASSERT because first() and last() below need a list that is not empty.
    ASSERT_EQ(standard.size(), 21);
    EXPECT_EQ(standard.first().id, 10001);
    EXPECT_EQ(standard.last(), (LaterMenuItem{10071, true}));
    int lines = 0;
    // beginGroup is a bool and adds 0 or 1, so the sum is the number of separator lines in the
    // default menu.
    for (const LaterMenuItem& item : standard) lines += item.beginGroup;
    EXPECT_EQ(lines, 7);
}

TEST(LaterMenu, SixtyEightChoicesWithTheirCaptionsAndIcons) {
    mLanguageEng::lngEng();
    int choices = 0;
    // The scan starts below 10001 and runs past 10071, so a caption on a stray id just outside the
    // choices would also change the count. A null pointer means the id is no choice.
    for (int id = 9990; id <= 10080; ++id) choices += reminders::LaterCaption(id) != nullptr;
    EXPECT_EQ(choices, 68);
    EXPECT_EQ(*reminders::LaterCaption(10003), QStringLiteral("in 10 minutes"));
    EXPECT_EQ(*reminders::LaterCaption(10069), QStringLiteral("in 1 year"));
    EXPECT_EQ(*reminders::LaterCaption(10017), lggLaterStartup);
    EXPECT_EQ(*reminders::LaterCaption(10071), lggLaterCustom);
    // 10018 has no caption, which agrees with the parser dropping it in the list
    // "10018|10019|abc|10001".
    EXPECT_EQ(reminders::LaterCaption(10018), nullptr);
    EXPECT_EQ(reminders::LaterIconId(10040), 10001);
    EXPECT_EQ(reminders::LaterIconId(10071), 10102);
    // An icon id of 0 does not make an id invalid: the parser accepts both 10017 and 10021 as
    // choices.
    EXPECT_EQ(reminders::LaterIconId(10017), 0);
    EXPECT_EQ(reminders::LaterIconId(10021), 0);
}

// The expected points fit the lower right corner of a popup. On the right the x is the work area's
// outer edge, on the left it is the left edge plus 380; below, the y is the bottom edge, above, it
// is the top edge plus 128. With a 40-pixel panel on top, the upper left popup is therefore
// anchored at (380, 168).
TEST(PopupGeometry, EachCornerOfTheWorkAreaWhereverThePanelsStand) {
    // A 1920 x 1080 screen with 40-pixel panels.
    struct Case {
        const char* what;
        QRect workArea;
        qint16 corner;
        QPoint first;
    };
    // QRect takes x, y, width and height, so the area under a top panel starts at 40 and still
    // ends at 1080. The expected points use that outer edge, not QRect::right() or bottom(), which
    // are one less.
    const QRect bottom(0, 0, 1920, 1040), top(0, 40, 1920, 1040), left(40, 0, 1880, 1080), right(0, 0, 1880, 1080);
    const QRect topAndBottom(0, 40, 1920, 1000), leftAndRight(40, 0, 1840, 1080);
    const Case cases[] = {
        {"bottom, lower right", bottom, 1, {1920, 1040}},
        {"bottom, lower left", bottom, 2, {380, 1040}},
        {"bottom, upper right", bottom, 3, {1920, 128}},
        {"bottom, upper left", bottom, 4, {380, 128}},
        {"top, lower right", top, 1, {1920, 1080}},
        {"top, lower left", top, 2, {380, 1080}},
        {"top, upper right", top, 3, {1920, 40 + 128}},
        {"top, upper left", top, 4, {380, 40 + 128}},
        {"left, lower right", left, 1, {1920, 1080}},
        {"left, lower left", left, 2, {40 + 380, 1080}},
        {"left, upper right", left, 3, {1920, 128}},
        {"left, upper left", left, 4, {40 + 380, 128}},
        {"right, lower right", right, 1, {1880, 1080}},
        {"right, lower left", right, 2, {380, 1080}},
        {"right, upper right", right, 3, {1880, 128}},
        {"right, upper left", right, 4, {380, 128}},
        {"top and bottom, lower right", topAndBottom, 1, {1920, 1040}},
        {"top and bottom, upper left", topAndBottom, 4, {380, 40 + 128}},
        {"left and right, lower right", leftAndRight, 1, {1880, 1080}},
        {"left and right, lower left", leftAndRight, 2, {40 + 380, 1080}},
        {"no panel, lower right", QRect(0, 0, 1920, 1080), 1, {1920, 1080}},
        {"a corner outside 1-4 is the lower right", bottom, 7, {1920, 1040}},
    };
    for (const Case& c : cases) {
        // The three rectangles are the whole screen, the work area and the tray icon. The null
        // icon keeps the tray out of these cases.
        const reminders::PopupScreen screen{QRect(0, 0, 1920, 1080), c.workArea, QRect()};
        EXPECT_EQ(reminders::PopupAnchor(screen, c.corner, 0), c.first) << c.what;
        // Later places stack away from the corner, one popup height apart.
        const int step = c.corner == 3 || c.corner == 4 ? 128 : -128;
        // Place 4 is four steps from the first: at the lower right with a bottom panel 1040 - 512
        // = 528, at the upper right 128 + 512 = 640.
        EXPECT_EQ(reminders::PopupAnchor(screen, c.corner, 4), c.first + QPoint(0, 4 * step)) << c.what;
    }
    // A primary screen that does not start at 0 (a second monitor on its left).
    const reminders::PopupScreen shifted{QRect(1280, 0, 1920, 1080), QRect(1280, 0, 1920, 1040), QRect()};
    // The anchor is in desktop coordinates, so the screen's own offset has to be included: x is
    // 3200 and y is 912.
    EXPECT_EQ(reminders::PopupAnchor(shifted, 1, 1), QPoint(1280 + 1920, 1040 - 128));
}

// The column moves just far enough to clear the icon, and only if the icon is in its way. In the
// lower right corner the column covers x 644 to 1024; an icon at 1000 lifts its foot from 768 to
// 744, while one at 600 to 624 lies beside it. At the top the column starts under the icon, so the
// first anchor is 24 + 128 = 152.
TEST(PopupGeometry, ThePopupsKeepClearOfATrayIconInTheirWay) {
    // A tray without a panel of its own (no room kept free for it) in the lower right corner.
    const QRect screen(0, 0, 1024, 768);
    const struct {
        const char* what;
        QRect icon;
        qint16 corner;
        QPoint first;
    } cases[] = {
        {"in the lower right corner", QRect(1000, 744, 24, 24), 1, {1024, 744}},
        {"beside the column: nothing moves", QRect(600, 744, 24, 24), 1, {1024, 768}},
        {"above the column's reach", QRect(1000, 20, 24, 24), 1, {1024, 768}},
        {"in the upper right corner", QRect(1000, 0, 24, 24), 3, {1024, 24 + 128}},
        {"in the lower left corner", QRect(0, 744, 24, 24), 2, {380, 744}},
        {"unknown", QRect(), 1, {1024, 768}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reminders::PopupAnchor({screen, screen, c.icon}, c.corner, 0), c.first) << c.what;
}

// A place counts as free only if its full 128 pixels of height fit. A height of 533 holds four
// popups (512) but not five (640), and 505 holds three (384) but not four.
TEST(PopupGeometry, APlaceIsFreeOnlyWhollyWithinTheWorkAreaAndClearOfTheDialogInUse) {
    // 1280 x 800 at 1.5x: 853 x 533 logical pixels, four popups high, three above a panel.
    const QRect scaled(0, 0, 853, 533);
    const QRect abovePanel(0, 0, 853, 505);
    const QRect belowPanel(0, 28, 853, 505);
    // This dialog covers x 300 to 800 and y 60 to 460. The lower right column starts at x 473, and
    // its four places span y 21 to 533, so each of them is touched and none is free.
    const QRect editor(300, 60, 500, 400);
    const struct {
        const char* what;
        QRect workArea;
        qint16 corner;
        QRect keepClear;
        // The count works because the free places in these cases are consecutive from 0. For the
        // dialog at y 0 to 200, places 0 and 1 end above y 277 at the highest, while place 2
        // covers 149 to 277 and is blocked, as is place 3.
        int freePlaces;  ///< places 0 .. freePlaces - 1 are free, the rest not
    } cases[] = {
        {"no panel, lower right", scaled, 1, QRect(), 4},
        {"no panel, upper left", scaled, 4, QRect(), 4},
        {"a panel at the foot, lower right", abovePanel, 1, QRect(), 3},
        {"a panel at the top, upper right", belowPanel, 3, QRect(), 3},
        {"a 1920 x 1040 work area holds all five", QRect(0, 0, 1920, 1040), 2, QRect(), 5},
        {"a dialog over the column's foot", scaled, 1, editor, 0},
        {"a dialog higher up in the column", scaled, 1, QRect(600, 0, 200, 200), 2},
        {"a dialog beside the column", scaled, 2, QRect(400, 0, 400, 533), 4},
    };
    for (const auto& c : cases) {
        // The screen stays 853 x 533 even for the 1920 x 1040 work area, where all five places are
        // still expected free. The limit therefore comes from the work area and not from the
        // screen rectangle.
        const reminders::PopupScreen screen{scaled, c.workArea, QRect()};
        for (int place = 0; place < 5; ++place)
            EXPECT_EQ(reminders::PopupPlaceFree(screen, c.corner, place, c.keepClear), place < c.freePlaces)
                << c.what << ", place " << place;
    }
}

// Places are counted per corner and follow from the order of the pushes. With popup 1 removed from
// the column 0, 1, 3, popup 3 drops from place 2 to place 1, while popup 2 in corner 3 is
// unaffected.
TEST(PopupStack, EachCornersPopupsTakeTheNextPlaceAndCloseRanksWhenOneGoes) {
    using Entry = reminders::PopupStack::Entry;
    reminders::PopupStack stack;
    stack.push(0, 1);
    stack.push(1, 1);
    stack.push(2, 3);  // a test popup in the upper right corner stacks on its own
    stack.push(3, 1);
    EXPECT_EQ(stack.nextPlace(1), 3);
    EXPECT_EQ(stack.nextPlace(3), 1);
    EXPECT_EQ(stack.nextPlace(4), 0);
    EXPECT_TRUE(stack.remove(1));
    EXPECT_FALSE(stack.remove(1)) << "gone already";
    EXPECT_EQ(stack.entries(), (QList<Entry>{{0, 1, 0}, {2, 3, 0}, {3, 1, 1}})) << "the last one moves down";
    // A freed popup shown again goes to the top of its corner's column, whatever its index.
    stack.push(1, 1);
    stack.push(0, 1);  // shown again without having gone: it moves to the top
    // The entries come in push order, not by popup index. Pushing popup 0 again took its old entry
    // out first, so it appears once, and the lower right column closes up to 3, 1, 0.
    EXPECT_EQ(stack.entries(), (QList<Entry>{{2, 3, 0}, {3, 1, 0}, {1, 1, 1}, {0, 1, 2}}));
}

// Popups are placed in push order, each looking for a free place above the one before it. With
// places 1 and 2 covered, popup 0 takes 0, popup 1 takes 3 and popup 2 takes 4. Popup 3 gets
// kNoPlace although the predicate does not refuse place 5, so the column ends at five places. A
// popup without a place takes up none, which lets popup 2 have the corner when everything is
// covered.
TEST(PopupStack, PopupsStandFurtherOutPastPlacesThatAreNotFreeAndWaitOutOfSightKeepingTheirTurn) {
    constexpr int kNone = reminders::PopupStack::kNoPlace;
    reminders::PopupStack stack;
    stack.push(0, 1);
    stack.push(1, 1);
    stack.push(2, 1, false);  // a test popup: it stands over the window the user works in
    stack.push(3, 1);
    stack.push(4, 3);  // another corner's column, clear of that window
    const struct {
        const char* what;
        QList<int> covered;  ///< the places of the lower right column under the window in use
        QList<int> places;   ///< of popups 0 to 4
    } cases[] = {
        {"no window in the way", {}, {0, 1, 2, 3, 0}},
        {"a window over the column's foot: the column stands above it", {0, 1}, {2, 3, 4, kNone, 0}},
        {"a window in the middle: the first stays, the others above it", {1, 2}, {0, 3, 4, kNone, 0}},
        {"a window over the whole column: the test popup takes the corner, the others wait",
         {0, 1, 2, 3, 4},
         {kNone, kNone, 0, kNone, 0}},
        {"a window over the top place: the four below it stay", {4}, {0, 1, 2, 3, 0}},
    };
    for (const auto& c : cases) {
        // The -2 is a filler for a popup that the list leaves out. Waiting popups are still
        // listed, with kNoPlace as their place.
        QList<int> places(5, -2);
        // The stack knows nothing of windows; it asks this predicate for an entry and a place.
        // Popups that do not give way and popups in other corners are told that any place is free.
        const auto free = [&c](const reminders::PopupStack::Entry& e, int place) {
            return !e.givesWay || e.corner != 1 || !c.covered.contains(place);
        };
        // The entries are in stacking order, so the places are sorted by popup index before they
        // are compared.
        for (const reminders::PopupStack::Entry& e : stack.entries(free)) places[e.popup] = e.place;
        EXPECT_EQ(places, c.places) << c.what;
    }
}

// Fields not set here keep their defaults, and each test fills in what its case needs. No
// expectation reads the key, so one fixed row is enough.
reminders::DueEntry entryOf(qint16 action, reminders::ReminderState state = reminders::ReminderState::Pending) {
    reminders::DueEntry entry;
    entry.reminder.key = scheduler::OccurrenceKey::row(7);
    entry.reminder.action = action;
    entry.state = state;
    return entry;
}

// The action kind picks the step, then the state and flags change it. Kinds 2 and 3 run without a
// popup unless the user is to be asked or an earlier attempt left an error; then ShowPopup
// replaces the automatic action. An e-mail already handed over is collected, not sent again, and
// an unknown kind is skipped.
TEST(PassPlan, WhatThePassDoesWithEachKindAndState) {
    using reminders::PassStep;
    using reminders::ReminderState;
    struct Case {
        const char* what;
        qint16 action;
        ReminderState state;
        bool askFirst;
        QString lastError;
        PassStep step;
    };
    const Case cases[] = {
        {"sound only", 0, ReminderState::Pending, false, {}, PassStep::PlaySoundAndRemove},
        {"message", 1, ReminderState::Pending, false, {}, PassStep::ShowPopup},
        {"message waiting for the user", 1, ReminderState::Handled, false, {}, PassStep::Skip},
        {"open at once", 2, ReminderState::Pending, false, {}, PassStep::RunAction},
        {"open after asking", 2, ReminderState::Pending, true, {}, PassStep::ShowPopup},
        {"open that failed", 2, ReminderState::Pending, false, QStringLiteral("gone"), PassStep::ShowPopup},
        {"e-mail at once", 3, ReminderState::Pending, false, {}, PassStep::HandOverMail},
        {"e-mail after asking", 3, ReminderState::Pending, true, {}, PassStep::ShowPopup},
        {"e-mail that failed", 3, ReminderState::Pending, false, QStringLiteral("550"), PassStep::ShowPopup},
        {"e-mail being sent", 3, ReminderState::EmailHandedOver, false, {}, PassStep::CollectMail},
        {"no action kind", -1, ReminderState::Pending, false, {}, PassStep::Skip},
        {"an unknown kind", 9, ReminderState::Pending, false, {}, PassStep::Skip},
    };
    for (const Case& c : cases) {
        reminders::DueEntry entry = entryOf(c.action, c.state);
        // Opening and e-mail have separate ask flags. Setting both lets one column of the table
        // serve either kind.
        entry.reminder.askBeforeAction = entry.reminder.emailAskBeforeAction = c.askFirst;
        entry.lastError = c.lastError;
        EXPECT_EQ(reminders::PlanPassStep(entry), c.step) << c.what;
    }
}

TEST(PassPlan, ThePopupTextStartsWithTheFailureAndNamesTheObjectOrTheMail) {
    reminders::DueEntry run = entryOf(2);
    run.reminder.actionIsRun = true;
    run.reminder.objectPath = QStringLiteral("/opt/tool/run.sh");
    EXPECT_EQ(reminders::PassPopupText(run).message, QStringLiteral("/opt/tool/run.sh"));
    EXPECT_EQ(reminders::PassPopupText(run).icon, reminders::IconRun);
    // The error becomes the first line and the object path follows after \r\n, so the user still
    // sees what failed.
    run.lastError = QStringLiteral("The specified file was not found.");
    const reminders::PopupText failed = reminders::PassPopupText(run);
    EXPECT_EQ(failed.message, QStringLiteral("The specified file was not found.\r\n/opt/tool/run.sh"));
    EXPECT_TRUE(failed.error);
    EXPECT_TRUE(failed.isTask);

    // actionIsRun is left unset, so this is an object to show, with the Explorer icon. The folder
    // path loses its trailing slash.
    reminders::DueEntry folder = entryOf(2);
    folder.reminder.objectPath = QStringLiteral("/home/me/Reports/");
    EXPECT_EQ(reminders::PassPopupText(folder).message, QStringLiteral("/home/me/Reports"));
    EXPECT_EQ(reminders::PassPopupText(folder).icon, reminders::IconExplorer);
    folder.reminder.objectIsFile = true;
    folder.reminder.objectPath = QStringLiteral("/home/me/Reports/may.ods");
    EXPECT_EQ(reminders::PassPopupText(folder).message, QStringLiteral("/home/me/Reports/may.ods"));

    // Without a subject the body stands alone, with no empty first line. With one, the two are
    // joined by \r\n.
    reminders::DueEntry mail = entryOf(3);
    mail.reminder.message = QStringLiteral("Body");
    EXPECT_EQ(reminders::PassPopupText(mail).message, QStringLiteral("Body"));
    mail.reminder.subject = QStringLiteral("Subject");
    EXPECT_EQ(reminders::PassPopupText(mail).message, QStringLiteral("Subject\r\nBody"));
    EXPECT_EQ(reminders::PassPopupText(mail).icon, reminders::IconMail);

    reminders::DueEntry note = entryOf(1);
    note.reminder.note = QStringLiteral("<b>Call</b> Ann");
    // The markup reaches the message unchanged; nothing is stripped or escaped at this point.
    EXPECT_EQ(reminders::PassPopupText(note).message, QStringLiteral("<b>Call</b> Ann"));
    EXPECT_FALSE(reminders::PassPopupText(note).isTask);
}

TEST(PassPlan, SoundsMailRequestsAndStoredFailures) {
    // The default sound is a global, so it has to be set before ReminderSound is asked for sound
    // type 1.
    gDefaultSound = QStringLiteral("/usr/share/quillaby/Sounds/sound_01.mp3");
    reminders::DueReminder r;
    // A fresh reminder has no sound type, and the result is empty instead of falling back to the
    // default sound.
    EXPECT_FALSE(reminders::ReminderSound(r));
    r.soundType = 1;
    EXPECT_EQ(reminders::ReminderSound(r), gDefaultSound);
    r.soundType = 2;
    r.soundPath = QStringLiteral("/home/me/bell.wav");
    EXPECT_EQ(reminders::ReminderSound(r), QStringLiteral("/home/me/bell.wav"));

    r.smtpServer = QStringLiteral("127.0.0.1");
    r.sender = QStringLiteral("a@example.com");
    r.recipient = QStringLiteral("b@example.com");
    r.authentication = true;
    r.userName = QStringLiteral("ann");
    // The password column holds a reference. The text after "secret-store:" becomes the key, and
    // the request carries that key instead of a password.
    const mail::MailRequest request = reminders::MailRequestOf(r, QStringLiteral("secret-store:Tasks/4/EmailPassword"));
    EXPECT_EQ(request.port, 25) << "an empty port is SMTP's own";
    EXPECT_EQ(request.password.kind(), mail::PasswordSource::Kind::SecretStore);
    EXPECT_EQ(request.password.secretKey(), QStringLiteral("Tasks/4/EmailPassword"));
    // A Null password gives the kind None even though authentication is still switched on in this
    // reminder.
    EXPECT_EQ(reminders::MailRequestOf(r, vb::Variant::Null()).password.kind(), mail::PasswordSource::Kind::None);

    const QString longText(400, QLatin1Char('x'));
    // 400 characters are cut to 255, while shorter text passes unchanged.
    EXPECT_EQ(reminders::StoredErrorText(longText).size(), 255);
    EXPECT_EQ(reminders::StoredErrorText(QStringLiteral("short")), QStringLiteral("short"));
}

}  // namespace
