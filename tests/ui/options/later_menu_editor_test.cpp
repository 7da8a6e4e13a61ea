// The remind-later menu editor without widgets: the table of choices, reading and writing the
// list, and the buttons' operations on rows with their selection.

#include "ui/options/LaterMenuEditor.h"

#include "app/mRegSettings.h"
#include "texts/InterfaceTexts.h"
#include "texts/mLanguageEng.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

using options::LaterMenuRow;
using options::LaterMenuRows;

// Checks the list functions as plain data, with no window built. A stored text of IDs joined by
// "|" becomes rows through LaterMenuRowsOf, the row operations change those rows in place, and
// LaterMenuItemsOf turns them back into text. The tests of moving and removing use short made-up
// lists whose captions are single letters, so a whole order can be compared as one string such as
// "ACDBE". English is loaded before each test because captions are compared with the language
// texts.
class LaterMenuEditorTest : public ::testing::Test {
protected:
    void SetUp() override { mLanguageEng::lngEng(); }

    /// Rows A..E (IDs 1..5 stand for any choice) with the letters in `selected` selected.
    static LaterMenuRows rows(const QString& letters, const QString& selected) {
        LaterMenuRows made;
        // The ID comes from the letter's place after 'A', so 'C' gets 67 - 65 + 1 = 3; letters
        // must be capitals for the IDs to start at 1.
        for (const QChar letter : letters)
            made.append({letter.unicode() - 'A' + 1, QString(letter), selected.contains(letter)});
        return made;
    }
    static QString letters(const LaterMenuRows& rows) {
        QString text;
        for (const LaterMenuRow& row : rows) text += row.caption;
        return text;
    }
    static QString selected(const LaterMenuRows& rows) {
        QString text;
        for (const LaterMenuRow& row : rows)
            if (row.selected) text += row.caption;
        return text;
    }
};

TEST_F(LaterMenuEditorTest, TheListOfAllChoicesHas76RowsWith8Separators) {
    const LaterMenuRows all = options::AllLaterMenuChoices();
    ASSERT_EQ(all.size(), 76);
    int separators = 0;
    QSet<qint32> ids;
    // ID 0 marks a separator and repeats, so only the other IDs go into the set. The set drops
    // duplicates: 76 rows less 8 separators must leave exactly 68 IDs, which proves that no choice
    // is listed twice.
    for (const LaterMenuRow& row : all) {
        if (row.id == 0) {
            ++separators;
            EXPECT_EQ(row.caption, lggSeparator);
        } else {
            ids.insert(row.id);
            EXPECT_FALSE(row.caption.isEmpty()) << row.id;
        }
    }
    EXPECT_EQ(separators, 8);
    EXPECT_EQ(ids.size(), 68);
    EXPECT_FALSE(ids.contains(10018) || ids.contains(10019) || ids.contains(10020));
    EXPECT_EQ(all.first().caption, lggLaterIn1Minute);
    EXPECT_EQ(all.at(1).caption, lggLaterIn2Minutes);
    EXPECT_EQ(all.at(72).caption, lggLaterStartup);
    EXPECT_EQ(all.last().id, 10071);
    EXPECT_EQ(all.last().caption, lggLaterCustom);
}

// An entry counts only when its text is exactly a choice's ID. "010002", " 10003" and "10004 " are
// dropped for a leading zero or a space, and 10018 because the table of choices doesn't have it.
// Separators (0) and repeated choices are kept as they stand. When no row is left the result is
// nullopt, not an empty text, so a caller can tell that there is nothing to save.
TEST_F(LaterMenuEditorTest, OnlyExactChoiceIdsLoadAndTheSavedListHasOnlyThem) {
    const struct {
        const char* stored;
        const char* saved;  // nullptr: no rows, nothing saved
    } cases[] = {
        {"10001|10018|10002", "10001|10002"},
        {"10001|010002| 10003|10004 |x||10005", "10001|10005"},
        {"0|0|10001|0", "0|0|10001|0"},
        {"10001|10001", "10001|10001"},
        {"", nullptr},
        {"10018|abc", nullptr},
    };
    for (const auto& c : cases) {
        const LaterMenuRows loaded = options::LaterMenuRowsOf(QString::fromLatin1(c.stored));
        const std::optional<QString> saved = options::LaterMenuItemsOf(loaded);
        if (c.saved == nullptr) {
            EXPECT_EQ(saved, std::nullopt) << c.stored;
        } else {
            EXPECT_EQ(saved, QString::fromLatin1(c.saved)) << c.stored;
        }
    }
    // Captions are found by ID, not by position: 10002 is the 5 minutes choice, although the
    // second row of all choices is 2 minutes.
    const LaterMenuRows two = options::LaterMenuRowsOf(QStringLiteral("10001|10018|10002"));
    ASSERT_EQ(two.size(), 2);
    EXPECT_EQ(two.at(0).caption, lggLaterIn1Minute);
    EXPECT_EQ(two.at(1).caption, lggLaterIn5Minutes);
}

// Since unknown entries are dropped on loading, an equal text shows that each of the default's 28
// entries is a known choice, written in its exact form.
TEST_F(LaterMenuEditorTest, TheDefaultMenuRoundTrips) {
    const LaterMenuRows rows = options::LaterMenuRowsOf(mRegSettings::kDefaultLaterMenuItems);
    EXPECT_EQ(rows.size(), 28);
    EXPECT_EQ(options::LaterMenuItemsOf(rows), mRegSettings::kDefaultLaterMenuItems);
}

// Moving works row by row without breaking a block. For "up once", C passes B and then D passes B,
// giving ACDBE; going down, the lower row has to pass first. If the row at the end in the
// direction of the move is selected, nothing moves at all: with A and C selected, C stays put
// although B above it is free.
TEST_F(LaterMenuEditorTest, UpAndDownMoveSelectedBlocksAndStopAtTheEnds) {
    const struct {
        const char* name;
        void (*operation)(LaterMenuRows&);
        const char* selected;
        const char* before;
        const char* after;
    } cases[] = {
        {"up once", options::MoveSelectedUp, "CD", "ABCDE", "ACDBE"},
        {"up twice", options::MoveSelectedUp, "CD", "ACDBE", "CDABE"},
        {"up at the top", options::MoveSelectedUp, "CD", "CDABE", "CDABE"},
        {"up with the top row selected", options::MoveSelectedUp, "AC", "ABCDE", "ABCDE"},
        {"up, apart", options::MoveSelectedUp, "BD", "ABCDE", "BADCE"},
        {"down once", options::MoveSelectedDown, "BC", "ABCDE", "ADBCE"},
        {"down twice", options::MoveSelectedDown, "BC", "ADBCE", "ADEBC"},
        {"down with the bottom row selected", options::MoveSelectedDown, "BE", "ABCDE", "ABCDE"},
        {"nothing selected", options::MoveSelectedUp, "", "ABCDE", "ABCDE"},
        {"remove", options::RemoveSelected, "BD", "ABCDE", "ACE"},
        {"remove every row", options::RemoveSelected, "ABCDE", "ABCDE", ""},
        {"remove nothing", options::RemoveSelected, "", "ABCDE", "ABCDE"},
    };
    for (const auto& c : cases) {
        // Each case builds its own list, because the operations change the rows they are given.
        LaterMenuRows list = rows(QString::fromLatin1(c.before), QString::fromLatin1(c.selected));
        c.operation(list);
        EXPECT_EQ(letters(list), QString::fromLatin1(c.after)) << c.name;
        // Moved rows stay selected.
        if (c.operation != options::RemoveSelected) {
            EXPECT_EQ(selected(list).size(), qsizetype(strlen(c.selected))) << c.name;
        }
    }
}

TEST_F(LaterMenuEditorTest, AddAppendsInTheOrderOfAllChoicesUnselected) {
    LaterMenuRows all = options::AllLaterMenuChoices();
    // The rows are marked from last to first, so the result shows that the order comes from the
    // table and not from the order of selecting.
    all[75].selected = true;  // customize
    all[9].selected = true;   // a separator
    all[0].selected = true;   // 1 minute
    LaterMenuRows active = options::LaterMenuRowsOf(QStringLiteral("10001"));
    options::AddSelected(all, active);
    // The 10001 already in the menu doesn't stop a second one from being added. After it come row
    // 9, a separator with ID 0, and row 75 with ID 10071.
    EXPECT_EQ(options::LaterMenuItemsOf(active), QStringLiteral("10001|10001|0|10071"));
    for (const LaterMenuRow& row : active) EXPECT_FALSE(row.selected);
    // Adding also clears the selection in the source list, which is why that list is passed as a
    // changeable one.
    for (const LaterMenuRow& row : all) EXPECT_FALSE(row.selected);
}

}  // namespace
