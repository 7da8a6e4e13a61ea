// The notice window's list without a window: the newest notice on top, every notice's place
// from the top, a notice of a state replaced by the state's next one and taken back when the
// state ends, and a list of ten thousand that measured each notice once.

#include "ui/main/NoticeRows.h"

#include "storage/OwedFacts.h"
#include "texts/InterfaceTexts.h"
#include "texts/mLanguageEng.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

using mainwindow::Notice;
using mainwindow::NoticeRows;
using storage::NoticeKey;

/// A notice as tall as its text is long.
int lengthOf(const Notice& notice) { return static_cast<int>(notice.text.size()); }

Notice moment(const QString& text) { return {QStringLiteral("Quillaby"), text, 2, {}}; }
Notice of(const NoticeKey& key, const QString& text) { return {QStringLiteral("Reminders are waiting"), text, 2, key}; }

/// The texts listed, from the top, each with its place: "busy@0".
QStringList shown(const NoticeRows& rows) {
    QStringList texts;
    for (qsizetype row = 0; row < rows.count(); ++row)
        texts << QStringLiteral("%1@%2").arg(rows.at(row).text).arg(rows.top(row));
    return texts;
}

TEST(NoticeRows, TheNewestStandsOnTopAndEachRowIsFoundWhereItStands) {
    NoticeRows rows(lengthOf);
    for (const char* text : {"oldest....", "middle..............", "new.."}) rows.add(moment(QString::fromLatin1(text)));
    EXPECT_EQ(shown(rows), (QStringList{"new..@0", "middle..............@5", "oldest....@25"}));
    EXPECT_EQ(rows.totalHeight(), 35);
    const struct {
        int y;
        qsizetype row;
    } points[] = {{-10, 0}, {0, 0}, {4, 0}, {5, 1}, {24, 1}, {25, 2}, {34, 2}, {35, 2}, {500, 2}};
    for (const auto& point : points) EXPECT_EQ(rows.rowAt(point.y), point.row) << "y " << point.y;
    EXPECT_EQ(NoticeRows(lengthOf).rowAt(0), -1) << "an empty list has no row";
}

// A state's notice stands while the state lasts: the same words again change nothing, the state's
// next notice takes its place on top, and its end takes it back; a notice of a moment stays.
TEST(NoticeRows, ANoticeOfAStateIsReplacedByItsNextAndTakenBackWhenItEnds) {
    const NoticeKey other = NoticeKey::owedFacts(QStringLiteral("db-2"));
    NoticeRows rows(lengthOf);
    rows.add(of(NoticeKey::availability(), QStringLiteral("busy")));
    rows.add(moment(QStringLiteral("backup")));
    rows.add(of(NoticeKey::owedFacts(QStringLiteral("db-1")), QStringLiteral("owed")));
    ASSERT_EQ(shown(rows), (QStringList{"owed@0", "backup@4", "busy@10"}));

    EXPECT_FALSE(rows.add(moment(QStringLiteral("backup")))) << "the same notice is listed once";
    EXPECT_FALSE(rows.add(of(NoticeKey::availability(), QStringLiteral("busy")))) << "and keeps its place";
    EXPECT_EQ(shown(rows), (QStringList{"owed@0", "backup@4", "busy@10"}));

    EXPECT_TRUE(rows.add(of(NoticeKey::availability(), QStringLiteral("not writable"))));
    EXPECT_EQ(shown(rows), (QStringList{"not writable@0", "owed@12", "backup@16"})) << "the state changed";

    EXPECT_FALSE(rows.takeBack(other)) << "another database's facts told nothing";
    EXPECT_FALSE(rows.takeBack({})) << "a notice of a moment is read, never taken back";
    EXPECT_TRUE(rows.takeBack(NoticeKey::availability()));
    EXPECT_EQ(shown(rows), (QStringList{"owed@0", "backup@4"}));
    EXPECT_TRUE(rows.add(of(NoticeKey::availability(), QStringLiteral("busy")))) << "told again once the state is back";
    EXPECT_TRUE(rows.takeBack(NoticeKey::owedFacts(QStringLiteral("db-1"))));
    EXPECT_EQ(shown(rows), (QStringList{"busy@0", "backup@4"}));
}

// Adding costs the same at the first notice and the ten-thousandth: each is measured once, when it
// comes, and the places of the others follow without a look at them; a notice taken back measures
// nothing again.
TEST(NoticeRows, TenThousandNoticesAreMeasuredOnceEach) {
    constexpr int kNotices = 10000;
    int measured = 0;
    NoticeRows rows([&](const Notice& notice) {
        ++measured;
        return 1 + static_cast<int>(notice.text.size() % 7);
    });
    rows.add(of(NoticeKey::availability(), QStringLiteral("busy")));
    for (int i = 0; i < kNotices; ++i) rows.add(moment(QStringLiteral("notice %1").arg(i)));
    for (int i = 0; i < kNotices; ++i) rows.add(moment(QStringLiteral("notice %1").arg(i)));  // all listed already
    EXPECT_EQ(measured, kNotices + 1);
    rows.takeBack(NoticeKey::availability());
    EXPECT_EQ(measured, kNotices + 1);
    ASSERT_EQ(rows.count(), kNotices);
    EXPECT_EQ(rows.at(0).text, QStringLiteral("notice 9999"));
    EXPECT_EQ(rows.top(0), 0);
    int top = 0;
    for (qsizetype row = 0; row < rows.count(); ++row) {
        ASSERT_EQ(rows.top(row), top) << row;
        ASSERT_EQ(rows.rowAt(top), row);
        top += rows.height(row);
    }
    EXPECT_EQ(top, rows.totalHeight());
}

// The question before reminders are let go names the file of their database, as their newest
// fact names it, and how many go: those of that database alone. Facts that name no file are
// another database's whose file is not known here.
TEST(NoticeRows, TheLetGoQuestionNamesTheDatabasesFileAndHowManyGo) {
    mLanguageEng::lngEng();
    storage::OwedFacts facts;
    const struct {
        const char* key;
        const char* path;
        int minute;
    } owed[] = {{"moved", "/old/reminders.qlby", 1}, {"moved", "/new/reminders.qlby", 2}, {"moved", "/new/reminders.qlby", 3},
                {"other", "/home/other.qlby", 1},    {"unknown", "", 1},                   {"unknown", "", 2}};
    for (const auto& o : owed) {
        storage::OwedFact fact;
        fact.identity = QString::fromLatin1(o.key);
        fact.path = QString::fromLatin1(o.path);
        fact.taskId = 1;
        fact.eventTime = fact.executedTime = vb::DateTimeSerial(2025, 1, 15, 9, o.minute, 0);
        facts.add(fact);
    }
    const struct {
        const char* key;
        QString question;
    } cases[] = {
        {"moved", lggLetOwedGoQuestion.arg(QStringLiteral("3"), QStringLiteral("/new/reminders.qlby"))},
        {"other", lggLetOwedGoQuestion.arg(QStringLiteral("1"), QStringLiteral("/home/other.qlby"))},
        {"unknown", lggLetOwedGoQuestionUnknown.arg(2)},
    };
    for (const auto& c : cases) EXPECT_EQ(mainwindow::LetGoQuestion(facts, QString::fromLatin1(c.key)), c.question) << c.key;
    const QString moved = mainwindow::LetGoQuestion(facts, QStringLiteral("moved"));
    EXPECT_TRUE(moved.startsWith(QStringLiteral("3 reminder(s)")) && moved.contains(QStringLiteral("/new/reminders.qlby")))
        << moved.toStdString();
}

}  // namespace
