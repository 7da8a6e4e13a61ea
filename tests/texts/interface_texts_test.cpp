// The table of interface texts and its built-in English values.

#include "texts/InterfaceTextKeys.h"
#include "texts/InterfaceTexts.h"
#include "texts/mLanguageEng.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

// Holds the address of the live variable rather than a copy of its wording, so a check made after
// composing sees the current text. The name is the variable's own identifier turned into a string.
struct LaterText {
    const QString* text;
    const char* name;
    int itemId;
    int amount;
};

// Builds the list by giving QB_LATER_TEXT a meaning and then including the table, so each
// remind-later row becomes one initializer. The unit is dropped because the tests read it from the
// composed wording. The macro is undefined afterwards so that another include can give it a
// different meaning.
QList<LaterText> laterTexts() {
    return {
#define QB_LATER_TEXT(name, itemId, amount, unit) {&name, #name, itemId, amount},
#include "texts/InterfaceTextTable.inc"
#undef QB_LATER_TEXT
    };
}

// Each matching row expands to one increment, so this counts rows without needing their names or
// values.
int englishOnlyCount() {
    int count = 0;
#define QB_ENGLISH_ONLY_TEXT(name, english) ++count;
#include "texts/InterfaceTextTable.inc"
#undef QB_ENGLISH_ONLY_TEXT
    return count;
}

class InterfaceTexts : public ::testing::Test {
protected:
    // The texts are global variables that some tests overwrite, so each test starts by putting the
    // English values back and does not depend on the order of execution.
    void SetUp() override { mLanguageEng::lngEng(); }
};

TEST_F(InterfaceTexts, TableHas542KeyedTexts65RemindLaterTextsAndOneWithoutKey) {
    const QList<texts::KeyedText>& keyed = texts::keyedTexts();
    EXPECT_EQ(keyed.size(), 542);
    EXPECT_EQ(laterTexts().size(), 65);
    EXPECT_EQ(englishOnlyCount(), 1);

    // Sets drop duplicates, so a size below the row count reveals a repetition. Two keys bound to
    // one variable would leave 542 keys but only 541 variables.
    QSet<QString> keys;
    QSet<const QString*> variables;
    for (const texts::KeyedText& entry : keyed) {
        EXPECT_TRUE(entry.key.startsWith(QLatin1String("lgg"))) << entry.key.toStdString();
        EXPECT_FALSE(entry.english.isEmpty()) << entry.key.toStdString();
        keys.insert(entry.key);
        variables.insert(entry.text);
    }
    EXPECT_EQ(keys.size(), 542) << "a key appears twice";
    EXPECT_EQ(variables.size(), 542) << "two keys share a variable";
}

// Compares addresses, not wording, because different variables can read the same: lggOK and
// lggLaterOk are both "OK", and a mix-up between them would not show in the values.
TEST_F(InterfaceTexts, KeysFindTheirOwnVariableExactly) {
    EXPECT_EQ(texts::findKeyedText(QStringLiteral("lggOK")), &lggOK);
    EXPECT_EQ(texts::findKeyedText(QStringLiteral("lggM_TIMEOUT")), &lggM_TIMEOUT);
    EXPECT_EQ(texts::findKeyedText(QStringLiteral("lgg293031_1")), &lgg293031_1);
    // The lookup must neither fold case nor trim blanks. lggReminderMessageColon and
    // lggLaterIn1Minute are real variables, but they have no key, so a language file cannot set
    // them directly.
    const char* notKeys[] = {"LGGOK", "lggok", "lggOK ", " lggOK", "lggReminderMessageColon",
                             "lggLaterIn1Minute", "lggDaruvEZCatalogFiles", ""};
    for (const char* name : notKeys)
        EXPECT_EQ(texts::findKeyedText(QString::fromLatin1(name)), nullptr) << name;
}

TEST_F(InterfaceTexts, EnglishValues) {
    const struct {
        const QString& text;
        const char* english;
    } cases[] = {
        {lggOK, "OK"},
        {lggKB, "KB"},
        {lggLBytes, "bytes"},
        {lggOSNotSupported, "Quillaby supports only Linux"},
        {lggModMainMess3, "Free space:"},
        {lggCopy, "Create Copy"},
        {lggNotificationTime, "Real Reminder"},
        {lggMore, "Window"},
        {lggLaterOk, "OK"},
        {lggLaterStartup, "at the next application startup"},
        {lggIntervalEveryMonth, "Every"},
        {lggBeforeSummaryWeeks, "weeks"},
        {lggNthWeekdaySentence, "%1 on the %2 %3 at %4"},
        {lggStartUp, "Start when I log in"},
        {lggCustomizeLaterMenu, "Remind later"},
        {lggF11Mess4, "3) Attach the file to a new message in your mail program"},
        {lggOpenInExplorer, "Show in File Manager"},
        {lggSearch, "Search"},
        {lggF11Mess6, "OR"},
        {lggMConnectError, "Connect error:"},
        {lggM_TIMEOUT, "Timeout occurred: The SMTP Host did not respond to the request"},
        {lgg293031_2, "days, the occurrence will fall on the last day of the month."},
        {lggReallyExit, "Do you really want to exit Quillaby?"},
        {lggDaruvEZCatalogFiles, "Reminder Database Files"},
        {lggReminderMessageColon, "Reminder Message:"},
        {lggF1Mess2,
         "To work with reminder database created in the previous versions of Quillaby, the "
         "database format must be updated.\rThis may take a few minutes.\rDo you want to update "
         "the database format?"},
        {lggCannotSendMail,
         "It is not currently possible to send the test message.\r\nIt is likely that a "
         "previously scheduled email reminder is being sent.\r\nPlease try again in a few "
         "seconds."},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text, QString::fromUtf8(c.english));
    // The separator is a run of 38 em dashes (U+2014), so it is compared by character and count.
    EXPECT_EQ(lggSeparator, QString(38, QChar(0x2014)));
}

TEST_F(InterfaceTexts, OnlySixTextsBreakLinesEachInItsOwnWay) {
    // A lone carriage return and a CR LF pair are both kept exactly as written. These four texts
    // and the two below are the only ones allowed to hold a break.
    const QSet<QString> loneCr = {QStringLiteral("lggF1Mess2"), QStringLiteral("lggRO"),
                                  QStringLiteral("lggHello"), QStringLiteral("lggCannotBackup")};
    const QSet<QString> crLf = {QStringLiteral("lggCantSaveReminder"),
                                QStringLiteral("lggCannotSendMail")};
    for (const texts::KeyedText& entry : texts::keyedTexts()) {
        SCOPED_TRACE(entry.key.toStdString());
        const QString& text = *entry.text;
        if (loneCr.contains(entry.key)) {
            EXPECT_TRUE(text.contains(QChar(13)));
            EXPECT_FALSE(text.contains(QChar(10)));
        } else if (crLf.contains(entry.key)) {
            // Two pairs together with exactly two CR and two LF mean that no stray half of a pair
            // is left over: the text has three lines.
            EXPECT_EQ(text.count(QStringLiteral("\r\n")), 2);
            EXPECT_EQ(text.count(QChar(13)), 2);
            EXPECT_EQ(text.count(QChar(10)), 2);
        } else {
            EXPECT_FALSE(text.contains(QChar(13)) || text.contains(QChar(10)));
        }
    }
}

TEST_F(InterfaceTexts, SupportAddressEndsTheErrorReportTexts) {
    EXPECT_TRUE(lggF11Mess5.startsWith(QLatin1String("4) Send the file to ")));
    EXPECT_TRUE(lggF11Mess5.endsWith(QLatin1String(".example ")));
    EXPECT_EQ(lggF11Mess10, lggF11Mess5);
    // "4) Send the file to " is 20 characters long, so mid(20) leaves the address and trimmed()
    // removes its closing blank. This ties the address in all three texts together; changing it in
    // one alone fails here.
    EXPECT_EQ(lggPleaseSendThisFileTo,
              QStringLiteral("Please send this file to ") + lggF11Mess5.mid(20).trimmed());
}

// The amount 1 takes the singular unit and larger amounts the plural, which are separate words in
// the table.
TEST_F(InterfaceTexts, RemindLaterTextsAreComposedInEnglish) {
    EXPECT_EQ(lggLaterIn1Minute, QStringLiteral("in 1 minute"));
    EXPECT_EQ(lggLaterIn5Minutes, QStringLiteral("in 5 minutes"));
    EXPECT_EQ(lggLaterIn1Hour, QStringLiteral("in 1 hour"));
    EXPECT_EQ(lggLaterIn25Minutes, QStringLiteral("in 25 minutes"));
    EXPECT_EQ(lggLaterIn9Hours, QStringLiteral("in 9 hours"));
    EXPECT_EQ(lggLaterIn11Months, QStringLiteral("in 11 months"));
    EXPECT_EQ(lggLaterIn2Years, QStringLiteral("in 2 years"));

    // Every name carries its amount, and the menu IDs run 10001-10016 and 10022-10070.
    QSet<int> ids;
    for (const LaterText& later : laterTexts()) {
        SCOPED_TRACE(later.name);
        const QString name = QString::fromLatin1(later.name);
        EXPECT_TRUE(name.startsWith(QStringLiteral("lggLaterIn%1").arg(later.amount)));
        // The prefix alone is too weak: a name lggLaterIn15Minutes with amount 1 would still start
        // with lggLaterIn1. The character after the prefix, here the 5 at index 11, must therefore
        // not be a digit.
        EXPECT_FALSE(name.at(QStringLiteral("lggLaterIn%1").arg(later.amount).size()).isDigit());
        EXPECT_TRUE(later.text->startsWith(QStringLiteral("in %1 ").arg(later.amount)));
        ids.insert(later.itemId);
    }
    // The two ranges hold 16 and 49 IDs, 65 together, which equals the number of rows. If every
    // expected ID is present, none can be used twice. The gap 10017 to 10021 must stay empty.
    for (int id = 10001; id <= 10070; ++id)
        EXPECT_EQ(ids.contains(id), id <= 10016 || id >= 10022) << id;
}

// Composing reads the word variables at the moment of the call. The word for a single hour is not
// replaced here, so "nach 1 hour" mixes both languages.
TEST_F(InterfaceTexts, CompositionKeepsItsWordOrderUnderOtherWords) {
    lggLaterIn = QStringLiteral("nach");
    lggLaterMinutes = QStringLiteral("Minuten");
    lggLaterYear = QStringLiteral("Jahr");
    mLanguageEng::composeRemindLaterTexts();
    EXPECT_EQ(lggLaterIn5Minutes, QStringLiteral("nach 5 Minuten"));
    EXPECT_EQ(lggLaterIn1Year, QStringLiteral("nach 1 Jahr"));
    EXPECT_EQ(lggLaterIn1Hour, QStringLiteral("nach 1 hour"));
}

TEST_F(InterfaceTexts, EnglishAgainRestoresEveryText) {
    for (const texts::KeyedText& entry : texts::keyedTexts()) *entry.text = QStringLiteral("x");
    // This text has no key, so the loop above does not reach it and it has to be spoiled
    // separately.
    lggReminderMessageColon.clear();
    mLanguageEng::composeRemindLaterTexts();
    // Confirms that the damage reached the composed texts too; otherwise the restoring below would
    // prove nothing.
    ASSERT_EQ(lggLaterIn2Years, QStringLiteral("x 2 x"));

    // One call must bring back all three kinds: the keyed texts, the one without a key and the
    // composed ones.
    mLanguageEng::lngEng();
    for (const texts::KeyedText& entry : texts::keyedTexts())
        EXPECT_EQ(*entry.text, entry.english) << entry.key.toStdString();
    EXPECT_EQ(lggReminderMessageColon, QStringLiteral("Reminder Message:"));
    EXPECT_EQ(lggLaterIn2Years, QStringLiteral("in 2 years"));
}

}  // namespace
