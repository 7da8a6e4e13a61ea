// Values written to fields: range and size checks, conversions, Null and empty text, and the
// same checks on values written by SQL statements.

#include "DaoFixture.h"

#include <QStringList>
#include <optional>
#include <vector>

using daotest::DaoTest;
using daotest::errorNumberOf;

namespace {

struct WriteCase {
    const char16_t* field;
    vb::Variant value;
    qint32 error;       // 0: accepted
    vb::Variant stored; // what reading back gives (when accepted)
};

TEST_F(DaoTest, FieldWritesCheckRangeSizeAndType) {
    const vb::VbDate when = vb::DateTimeSerial(2009, 3, 17, 14, 30, 5);
    const std::vector<WriteCase> cases = {
        {u"Line", QString(255, QLatin1Char('a')), 0, QString(255, QLatin1Char('a'))},
        {u"Line", QString(256, QLatin1Char('a')), dao::err::kFieldTooSmall, {}},
        {u"Line", QString(), 0, vb::Variant::Null()},            // empty text is stored as Null
        {u"Line", qint32(42), 0, QStringLiteral("42")},
        {u"Note", QString(5000, QLatin1Char('n')), 0, QString(5000, QLatin1Char('n'))},
        {u"Note", QStringLiteral("007"), 0, QStringLiteral("007")},  // text stays text
        {u"Note", QString(), 0, vb::Variant::Null()},
        {u"Type", qint32(32767), 0, qint16(32767)},
        {u"Type", qint32(-32768), 0, qint16(-32768)},
        {u"Type", qint32(32768), dao::err::kOverflow, {}},
        {u"Type", qint32(-32769), dao::err::kOverflow, {}},
        {u"Type", QStringLiteral("12"), 0, qint16(12)},
        {u"Type", QStringLiteral("twelve"), dao::err::kDataTypeConversion, {}},
        {u"Type", 2.5, 0, qint16(2)},                              // rounds half to even
        {u"EmailPort", 2147483647.0, 0, qint32(2147483647)},
        {u"EmailPort", 2147483648.0, dao::err::kOverflow, {}},
        {u"EmailPort", vb::Variant::Null(), 0, vb::Variant::Null()},
        {u"Done", true, 0, true},
        {u"Done", vb::Variant::Null(), 0, false},                 // a Boolean holds no Null
        {u"Done", qint32(-1), 0, true},
        {u"Done", QStringLiteral("maybe"), dao::err::kDataTypeConversion, {}},
        {u"Created", when, 0, when},
        {u"Created", QStringLiteral("2009-03-17 14:30:05"), 0, when},
        {u"Created", QStringLiteral("not a date"), dao::err::kDataTypeConversion, {}},
        {u"Created", vb::Variant::Null(), 0, vb::Variant::Null()},
        {u"Ratio", 0.1, 0, 0.1},
        {u"Ratio", QStringLiteral("x"), dao::err::kDataTypeConversion, {}},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.field).toStdString() + " <- " + c.value.typeName().toStdString());
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Tasks WHERE ID = 0"));
        rs.AddNew();
        const qint32 id = rs.Value(u"ID").toLong();
        const qint32 error = errorNumberOf([&] { rs[c.field] = c.value; });
        EXPECT_EQ(error, c.error);
        if (error != 0)
            continue;
        rs.Update();
        dao::Recordset back = db.OpenRecordset(QStringLiteral("SELECT * FROM Tasks WHERE ID = ?"), {id}, dao::dbOpenSnapshot);
        const vb::Variant stored = back.Value(c.field);
        EXPECT_EQ(stored.type(), c.stored.type());
        if (!c.stored.isNull()) {
            EXPECT_TRUE(stored == c.stored) << stored.toString().left(40).toStdString();
        }
    }
}

TEST_F(DaoTest, StatementsCannotStoreWhatTheFieldsRefuse) {
    addTask(1, QStringLiteral("a"));
    const std::vector<std::pair<QString, qint32>> cases = {
        {QStringLiteral("UPDATE Tasks SET Type = 40000"), dao::err::kOverflow},
        {QStringLiteral("UPDATE Tasks SET EmailPort = 3000000000"), dao::err::kOverflow},
        {QStringLiteral("UPDATE Tasks SET Line = printf('%.300c', 'x')"), dao::err::kFieldTooSmall},
        {QStringLiteral("UPDATE Tasks SET Done = NULL"), dao::err::kFieldRequired},
        {QStringLiteral("UPDATE Tasks SET Type = 7"), 0},
    };
    for (const auto& [sql, error] : cases)
        EXPECT_EQ(errorNumberOf([&] { db.Execute(sql); }), error) << sql.toStdString();
}

// A text bound to a statement is stored as its UTF-8 form, whatever its length or characters:
// short texts are encoded on the stack, long ones apart, and the bound between them changes
// nothing stored.
TEST_F(DaoTest, BoundTextsAreStoredAsTheirUtf8Form) {
    const QString texts[] = {
        QString(),
        QStringLiteral("6a0f3a52-2b8e-4d8a-9a51-0d6f3c2b9f10"),
        QStringLiteral("Grüße, Kelvin \u212A, \U0001F600"),
        QString(256, QChar(0x20AC)),           // the longest encoded on the stack, 3 bytes a character
        QString(257, QChar(0x20AC)),
        QString(128, QChar(0xD83D)) + QString(128, QChar(0xDE00)),  // pairs split: lone halves
        QStringLiteral("ends in half a pair ") + QChar(0xD83D),
        QString(5000, QLatin1Char('n')),
    };
    for (const QString& text : texts) {
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT ? AS Text"), dao::dbOpenForwardOnly, {vb::Variant(text)});
        ASSERT_FALSE(rs.Eof());
        const std::optional<QByteArrayView> stored = rs.Utf8(0);
        ASSERT_TRUE(stored.has_value()) << text.size();
        EXPECT_EQ(QByteArray(stored->data(), stored->size()), text.toUtf8()) << text.size();
        rs.Close();
    }
}

// The values a forward-only recordset was opened with are read by the engine at every row it
// steps to, long after the caller's list of them went: each row still holds what was bound.
TEST_F(DaoTest, BoundValuesOutliveTheListTheyCameFrom) {
    for (const char* line : {"a", "b", "c"})
        db.Execute(QStringLiteral("INSERT INTO Tasks (Line) VALUES (?)"), {vb::Variant(QString::fromLatin1(line))});
    const vb::VbDate date = vb::DateTimeSerial(2024, 5, 6, 9, 30, 15);
    const vb::Variant labels[] = {
        vb::Variant(QStringLiteral("short")),
        vb::Variant(QStringLiteral("Grüße, \U0001F600")),
        vb::Variant(QString(5000, QLatin1Char('n'))),
        vb::Variant(QString()),
        vb::Variant(date),
    };
    for (const vb::Variant& label : labels) {
        std::optional<dao::Params> params(std::in_place, dao::Params{label, vb::Variant(QStringLiteral("b"))});
        dao::Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT ? AS Label, Line FROM Tasks WHERE Line >= ? ORDER BY ID"), dao::dbOpenForwardOnly,
            *params);
        params.reset();
        // What the list held is written over by the allocations that follow.
        std::vector<QString> others(64, QString(5000, QLatin1Char('x')));
        QStringList lines;
        for (; !rs.Eof(); rs.MoveNext()) {
            const std::optional<QByteArrayView> stored = rs.Utf8(0);
            ASSERT_TRUE(stored.has_value());
            const QByteArray expected =
                label.type() == vb::Variant::Type::Date ? date.toStorageText().toUtf8() : label.toString().toUtf8();
            EXPECT_EQ(QByteArray(stored->data(), stored->size()), expected);
            lines.append(rs.Fields(1).Value().toString());
        }
        EXPECT_EQ(lines, (QStringList{QStringLiteral("b"), QStringLiteral("c")}));
    }
}

TEST_F(DaoTest, NamesMatchWithoutRegardToCase) {
    addTask(4, QStringLiteral("mixed"));
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("select * from TASKS"));
    EXPECT_EQ(rs.Value(u"line").toString(), QStringLiteral("mixed"));
    EXPECT_EQ(rs.Fields(u"LINE").Name(), QStringLiteral("Line"));  // the stored spelling
    EXPECT_EQ(rs.Fields().Item(u"tYpE").Value().toLong(), 4);
    EXPECT_EQ(db.TableDefs()[u"tasks"].Name(), QStringLiteral("Tasks"));
    EXPECT_EQ(errorNumberOf([&] { rs.Value(u"Lines"); }), dao::err::kItemNotFound);
    EXPECT_EQ(errorNumberOf([&] { db.TableDefs()[u"Task"]; }), dao::err::kItemNotFound);
    // Text compares without case, as in the engine's general collating order.
    dao::Recordset found = db.OpenRecordset(QStringLiteral("SELECT * FROM Tasks WHERE Line = ?"), {QStringLiteral("MIXED")},
                                            dao::dbOpenSnapshot);
    EXPECT_EQ(found.RecordCount(), 1);
}

}  // namespace
