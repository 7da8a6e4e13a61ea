// Rows written one after the other through a RowWriter are stored as Execute stores the same
// values, also where a parameter keeps, changes or gives up what the row before bound there.

#include "tests/runtime/dao/DaoFixture.h"

#include "runtime/dao/Database.h"
#include "runtime/dao/Recordset.h"
#include "runtime/dao/RowWriter.h"
#include "runtime/vb/VbDate.h"

#include <vector>

namespace {

using daotest::DaoTest;
using daotest::errorNumberOf;

// Two tables of one shape take the same rows: one through a single RowWriter, bound again for each
// row, the other through Execute. storedRows turns both into text made of storage class and bytes,
// so equal lists mean equal storage and not just values that look alike. A, B and C have no
// declared type, which keeps SQLite from converting what is bound to them. The other tests cover a
// row the file refuses, parameter numbers out of range and a database opened read-only.
const QString kTables = QStringLiteral("CREATE TABLE %1 (N INTEGER, A, B, C)");

// The Variant's type picks the writer's call. Whatever is not Null, a date or a text goes through
// toLong, so a test row with a fraction would need a case of its own.
void bindValue(dao::RowWriter& row, int parameter, const vb::Variant& value) {
    switch (value.type()) {
    case vb::Variant::Type::Null: row.null(parameter); break;
    case vb::Variant::Type::Date: row.date(parameter, value.toDate()); break;
    case vb::Variant::Type::String: row.text(parameter, value.toString()); break;
    default: row.integer(parameter, value.toLong()); break;
    }
}

/// Each row of `table` as the engine holds it: every column's storage class and bytes.
QStringList storedRows(const dao::Database& db, const QString& table) {
    QStringList rows;
    // The class is needed beside the bytes: hex gives 35 for the number 5 and for the text '5',
    // and nothing for both Null and the empty text. Neither function returns Null, so the joined
    // text is not lost where a column is Null.
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT N, typeof(A) || ':' || hex(A) || ' ' || typeof(B) || ':' || hex(B) || ' ' || "
                       "typeof(C) || ':' || hex(C) AS Row FROM %1 ORDER BY N")
            .arg(table),
        dao::dbOpenForwardOnly);
    for (; !rs.Eof(); rs.MoveNext()) rows.append(rs.Fields(0).Value().toString() + QLatin1Char(' ') + rs.Fields(1).Value().toString());
    return rows;
}

TEST_F(DaoTest, RowWriterStoresWhatExecuteStores) {
    db.Execute(kTables.arg(QStringLiteral("Written")));
    db.Execute(kTables.arg(QStringLiteral("Executed")));
    const auto text = [](const QString& value) { return vb::Variant(value); };
    const auto date = [](int year, int month, int day, int hour, int minute, int second) {
        return vb::Variant(vb::DateTimeSerial(year, month, day, hour, minute, second));
    };
    const vb::Variant null = vb::Variant::Null();
    const QString key = QStringLiteral("6a0f3a52-2b8e-4d8a-9a51-0d6f3c2b9f10");
    // Half of a surrogate pair has no valid UTF-8 form. The test does not say which bytes are
    // right, only that both ways store the same ones.
    const QString loneHalf = QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b");
    // Each row beside the one before it: the same text again (and as another string of the same
    // characters), the same day at another time, a day's change, Null between two equal texts,
    // a text where a date was.
    const std::vector<std::vector<vb::Variant>> rows = {
        {text(key), date(2024, 5, 6, 9, 0, 0), vb::Variant(qint32(1))},
        {text(key), date(2024, 5, 6, 9, 1, 0), vb::Variant(qint32(2))},
        {text(QString(key.constData(), key.size())), date(2024, 5, 6, 23, 59, 59), null},
        {null, date(2024, 5, 7, 0, 0, 0), text(QString())},
        {text(key), date(2024, 5, 7, 0, 0, 0), text(QString())},
        {text(QStringLiteral("Grüße, \U0001F600")), text(QStringLiteral("2024-05-07")), text(loneHalf)},
        {text(QStringLiteral("Grüße, \U0001F600")), date(2024, 5, 7, 12, 30, 0), null},
        {vb::Variant(qint32(-7)), date(1899, 12, 30, 0, 0, 0), text(loneHalf)},
        {text(QString(5000, QLatin1Char('n'))), date(9999, 12, 31, 23, 59, 59), date(100, 1, 1, 0, 0, 0)},
        {text(key), date(9999, 12, 31, 0, 0, 1), date(100, 1, 1, 6, 0, 0)},
    };
    {
        // One writer takes all the rows, because what a parameter still holds from the row before
        // is the point of the test. The block ends it before the tables are compared.
        dao::RowWriter written(db, QStringLiteral("INSERT INTO Written (N, A, B, C) VALUES (?, ?, ?, ?)"));
        for (size_t n = 0; n < rows.size(); ++n) {
            written.integer(1, qint64(n));
            // Parameters count from 1 and the first is N, so column 0 goes to parameter 2.
            for (int column = 0; column < 3; ++column) bindValue(written, column + 2, rows[n][size_t(column)]);
            EXPECT_EQ(written.run(), 1);
        }
    }
    // N is the row's index here as well, so ORDER BY N puts the same rows beside each other in
    // both lists.
    for (size_t n = 0; n < rows.size(); ++n)
        db.Execute(QStringLiteral("INSERT INTO Executed (N, A, B, C) VALUES (?, ?, ?, ?)"),
                   {vb::Variant(qint32(n)), rows[n][0], rows[n][1], rows[n][2]});
    const QStringList executed = storedRows(db, QStringLiteral("Executed"));
    // Rows lost in both tables alike would still compare equal, so the number is checked first.
    ASSERT_EQ(executed.size(), qsizetype(rows.size()));
    EXPECT_EQ(storedRows(db, QStringLiteral("Written")), executed);
}

TEST_F(DaoTest, RowWriterGoesOnAfterARowTheFileRefused) {
    db.Execute(QStringLiteral("CREATE TABLE Unique_ (N INTEGER UNIQUE, A)"));
    dao::RowWriter row(db, QStringLiteral("INSERT INTO Unique_ (N, A) VALUES (?, ?)"));
    row.integer(1, 1).text(2, QStringLiteral("first")).run();
    const qint32 refused = errorNumberOf([&] { row.integer(1, 1).text(2, QStringLiteral("again")).run(); });
    // The same row in plain SQL supplies the error number to expect, so the test does not name one
    // itself.
    const qint32 executeRefused = errorNumberOf(
        [&] { db.Execute(QStringLiteral("INSERT INTO Unique_ (N, A) VALUES (1, 'again')")); });
    // Two calls that both went through would agree as well; this rules that out.
    EXPECT_NE(refused, 0);
    EXPECT_EQ(refused, executeRefused);
    // The refused run leaves the writer usable: with a free N bound, the next run stores its row.
    EXPECT_EQ(row.integer(1, 2).run(), 1);
    EXPECT_EQ(countRows(QStringLiteral("Unique_")), 2);
    // The statement has the parameters 1 and 2, so 3 and 0 lie just outside on either side. Both
    // raise while binding, before any run.
    EXPECT_EQ(errorNumberOf([&] { row.integer(3, 1); }), dao::err::kTooFewParameters);
    EXPECT_EQ(errorNumberOf([&] { row.null(0); }), dao::err::kTooFewParameters);
}

TEST_F(DaoTest, RowWriterWritesNothingReadOnly) {
    reopen(true);
    // The constructor itself raises, before a parameter is bound or a row is run.
    EXPECT_EQ(errorNumberOf([&] { dao::RowWriter(db, QStringLiteral("DELETE FROM Tasks WHERE ID = ?")); }),
              dao::err::kReadOnly);
}

}  // namespace
