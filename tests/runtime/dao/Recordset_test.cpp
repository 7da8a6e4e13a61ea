// Adding, editing and deleting rows; IDs; snapshots against dynasets; moving through rows.

#include "tests/support/ManualClock.h"
#include "DaoFixture.h"

#include "runtime/vb/Clock.h"

using daotest::DaoTest;
using daotest::errorNumberOf;

namespace {

// The tests drive three kinds of recordset over the fixture's tables: dynasets that write,
// snapshots that hold the rows of their opening, and forward-only ones that count rows as they
// reach them. A write goes through a copy buffer: AddNew or Edit opens it, assignments fill it,
// Update stores it, and CancelUpdate or a move drops it. Stored results are mostly checked through
// another recordset opened afterwards, so that the file is tested and not the buffer. Refusals are
// compared by error number through errorNumberOf. Where two ways of reading are compared, each
// value carries its type name, so a right value of the wrong type fails too.
TEST_F(DaoTest, NewRowIdIsReadableBeforeUpdateAndNumbersFromOne) {
    // IDs number from 1, so this condition matches no row and the recordset opens empty, just for
    // adding.
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Tasks WHERE ID = 0"));
    rs.AddNew();
    // The number is given by AddNew, not by Update, so a caller can use it in other rows before
    // this one is stored.
    EXPECT_EQ(rs.Value(u"ID").toLong(), 1);
    rs["Type"] = qint16(2);
    rs.Update();
    // A second recordset with a row pending at the same time gets its own number.
    dao::Recordset other = db.OpenRecordset(QStringLiteral("SELECT * FROM Tasks WHERE ID = 0"));
    rs.AddNew();
    other.AddNew();
    EXPECT_EQ(rs.Value(u"ID").toLong(), 2);
    EXPECT_EQ(other.Value(u"ID").toLong(), 3);
    // Stored in the opposite order to the AddNew calls: row 3 is written before row 2, and each
    // keeps the number it was given.
    other.Update();
    rs.Update();

    dao::Recordset check = db.OpenRecordset(QStringLiteral("SELECT ID FROM Tasks ORDER BY ID"), dao::dbOpenSnapshot);
    QList<qint32> ids;
    for (; !check.Eof(); check.MoveNext())
        ids.append(check.Value(u"ID").toLong());
    EXPECT_EQ(ids, (QList<qint32>{1, 2, 3}));
}

TEST_F(DaoTest, IdsAreNeverReusedAfterDeleteAndReopen) {
    addTask(1, QStringLiteral("a"));
    const qint32 last = addTask(1, QStringLiteral("b"));
    db.Execute(QStringLiteral("DELETE FROM Tasks"));
    reopen();
    // The two rows had 1 and 2 and the table is empty, yet the next ID is 3. The number comes from
    // a counter that outlives both the rows and the connection, not from the highest ID present.
    EXPECT_EQ(addTask(1, QStringLiteral("c")), last + 1);
    // A cancelled AddNew does not hand its number out again either.
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Tasks WHERE ID = 0"));
    rs.AddNew();
    const qint32 cancelled = rs.Value(u"ID").toLong();
    rs.CancelUpdate();
    // Only "greater" is asked for: the rule is that a cancelled number does not come back, not
    // that the next one follows without a gap.
    EXPECT_GT(addTask(1, QStringLiteral("d")), cancelled);
}

TEST_F(DaoTest, NewRowStartsWithDefaultsAndOtherFieldsNull) {
    // A clock standing still lets Created be compared to the second.
    auto clock = std::make_shared<testsupport::ManualClock>(vb::DateTimeSerial(2024, 2, 29, 13, 45, 10));
    const auto previous = registry::install<vb::Clock>(clock);
    const qint32 id = addTask(3, QStringLiteral("1,2"));
    // The earlier clock goes back as soon as the row is added, so that nothing after it runs on
    // the fixed time.
    registry::install<vb::Clock>(previous);

    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Tasks WHERE ID = ?"), {id}, dao::dbOpenSnapshot);
    EXPECT_EQ(rs.Value(u"Active").toBool(), true);
    EXPECT_EQ(rs.Value(u"Done").toBool(), false);
    EXPECT_EQ(rs.Value(u"Created").toDate(), vb::DateTimeSerial(2024, 2, 29, 13, 45, 10));
    for (const char16_t* name : {u"Note", u"EmailPort", u"Ratio"})
        EXPECT_TRUE(rs.Value(name).isNull()) << QString::fromUtf16(name).toStdString();
    // Rows added by plain SQL get the same defaults from the file.
    db.Execute(QStringLiteral("INSERT INTO Tasks (Type) VALUES (?)"), {qint16(1)});
    dao::Recordset sqlRow = db.OpenRecordset(QStringLiteral("SELECT * FROM Tasks WHERE Type = 1"), dao::dbOpenSnapshot);
    EXPECT_EQ(sqlRow.Value(u"Active").toBool(), true);
    // Only its presence is checked, because the manual clock is no longer installed and the exact
    // time is not known.
    EXPECT_FALSE(sqlRow.Value(u"Created").isNull());
}

TEST_F(DaoTest, CopyingAFieldCopiesItsValueNullIncluded) {
    db.Execute(QStringLiteral("INSERT INTO Tasks (Type, Line, Note) VALUES (5, 'x', NULL)"));
    // The second table is made by the same helper under another name, so a field name is valid in
    // both.
    daotest::createTasksTable(db, QStringLiteral("TasksLog"));
    dao::Recordset source = db.OpenRecordset(QStringLiteral("SELECT * FROM Tasks"), dao::dbOpenSnapshot);
    dao::Recordset target = db.OpenRecordset(QStringLiteral("SELECT * FROM TasksLog WHERE ID = 0"));
    target.AddNew();
    // A new row's Note starts as Null. Giving it a text first makes sure that the Null found at
    // the end was copied from the source.
    target["Note"] = QStringLiteral("will be replaced by Null");
    // Both sides of the assignment are fields. It has to carry the value across, and must not make
    // the left field stand for the source's.
    for (const char16_t* name : {u"Type", u"Line", u"Note", u"Done"})
        target[name] = source[name];
    target.Update();
    dao::Recordset copy = db.OpenRecordset(QStringLiteral("SELECT * FROM TasksLog"), dao::dbOpenSnapshot);
    EXPECT_EQ(copy.Value(u"Type").toLong(), 5);
    EXPECT_EQ(copy.Value(u"Line").toString(), QStringLiteral("x"));
    EXPECT_TRUE(copy.Value(u"Note").isNull());
}

TEST_F(DaoTest, DynasetEditsAndDeletesItsCurrentRowAndSeesItsChanges) {
    addTask(1, QStringLiteral("a"));
    addTask(2, QStringLiteral("b"));
    addTask(3, QStringLiteral("c"));
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Tasks ORDER BY ID"));
    ASSERT_EQ(rs.RecordCount(), 3);
    rs.Edit();
    rs["Done"] = true;
    rs.Update();
    EXPECT_TRUE(rs.Value(u"Done").toBool());  // its own change is visible at once
    rs.MoveNext();
    rs.Delete();
    // After Delete the recordset still stands on the deleted row, and reading it raises until a
    // move leaves it.
    EXPECT_EQ(errorNumberOf([&] { rs.Value(u"Line"); }), dao::err::kRecordDeleted);
    // The move from the deleted 'b' lands on 'c' and does not skip it.
    rs.MoveNext();
    EXPECT_EQ(rs.Value(u"Line").toString(), QStringLiteral("c"));
    EXPECT_EQ(rs.RecordCount(), 2);
    rs.AddNew();
    rs["Line"] = QStringLiteral("d");
    rs.Update();
    EXPECT_EQ(rs.Value(u"Line").toString(), QStringLiteral("c"));  // the current row stays
    rs.MoveLast();
    EXPECT_EQ(rs.Value(u"Line").toString(), QStringLiteral("d"));  // the new row is at the end
    EXPECT_EQ(rs.RecordCount(), 3);

    dao::Recordset stored = db.OpenRecordset(QStringLiteral("SELECT Line, Done FROM Tasks ORDER BY ID"), dao::dbOpenSnapshot);
    QStringList lines;
    // A plus sign marks a row that is done, so one list checks the edit, the deletion, the
    // addition and their order.
    for (; !stored.Eof(); stored.MoveNext())
        lines.append(stored.Value(u"Line").toString() + (stored.Value(u"Done").toBool() ? "+" : ""));
    EXPECT_EQ(lines, (QStringList{"a+", "c", "d"}));
}

TEST_F(DaoTest, ADynasetIsUpdatableOnlyWhereEachOfItsRowsIsOneRowOfTheTable) {
    addTask(1, QStringLiteral("a"));
    // Spaces, tabs, line breaks and letter case vary, because the word after SELECT has to be
    // recognised as a whole: `All1.*` only begins like ALL and stays updatable, while ALL between
    // two tabs is the keyword. A statement with ALL is read-only here, just as one with DISTINCT
    // is.
    const struct {
        const char* sql;
        bool updatable;
    } cases[] = {
        {"SELECT * FROM Tasks", true},
        {" \t select\n* FROM Tasks", true},
        {"SELECT All1.* FROM Tasks All1", true},  // a name that starts like the keyword
        {"SELECT DISTINCT Line FROM Tasks", false},
        {"SELECT  DISTINCT Line FROM Tasks", false},
        {"select all Line FROM Tasks", false},
        {"SELECT\tALL\tLine FROM Tasks", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        dao::Recordset rs = db.OpenRecordset(QString::fromLatin1(c.sql));
        EXPECT_EQ(rs.Updatable(), c.updatable);
        // Being read-only does not stop the recordset from reading its row.
        EXPECT_EQ(rs.Value(u"Line").toString(), QStringLiteral("a"));
    }
}

TEST_F(DaoTest, SnapshotKeepsTheRowsOfItsOpeningAndIsReadOnly) {
    addTask(1, QStringLiteral("a"));
    dao::Recordset snapshot = db.OpenRecordset(QStringLiteral("SELECT * FROM Tasks"), dao::dbOpenSnapshot);
    // One row is changed and one added after the opening; the snapshot must show neither.
    db.Execute(QStringLiteral("UPDATE Tasks SET Line = 'changed'"));
    addTask(2, QStringLiteral("b"));
    EXPECT_EQ(snapshot.RecordCount(), 1);
    EXPECT_EQ(snapshot.Value(u"Line").toString(), QStringLiteral("a"));
    EXPECT_FALSE(snapshot.Updatable());
    EXPECT_EQ(errorNumberOf([&] { snapshot.Edit(); }), dao::err::kReadOnly);
    EXPECT_EQ(errorNumberOf([&] { snapshot.AddNew(); }), dao::err::kReadOnly);
    EXPECT_EQ(errorNumberOf([&] { snapshot.Delete(); }), dao::err::kReadOnly);
    // A dynaset over a computed column is read-only as well.
    dao::Recordset counted = db.OpenRecordset(QStringLiteral("SELECT count(ID) AS CNT FROM Tasks"));
    // The count is 2, with the row added after the snapshot was opened, while the snapshot still
    // holds 1.
    EXPECT_EQ(counted.Value(u"CNT").toLong(), 2);
    EXPECT_EQ(errorNumberOf([&] { counted.Edit(); }), dao::err::kReadOnly);
}

TEST_F(DaoTest, MovingThroughRowsFollowsEofAndBof) {
    dao::Recordset empty = db.OpenRecordset(QStringLiteral("SELECT * FROM Tasks"));
    EXPECT_TRUE(empty.Eof());
    EXPECT_TRUE(empty.Bof());
    EXPECT_EQ(empty.RecordCount(), 0);
    // With no rows at all, even MoveFirst and MoveLast raise. Code that may meet an empty result
    // has to ask Eof before it moves.
    for (const auto& move : std::vector<std::function<void()>>{[&] { empty.MoveFirst(); }, [&] { empty.MoveNext(); },
                                                                [&] { empty.MoveLast(); }, [&] { empty.Edit(); },
                                                                [&] { empty.Value(u"ID"); }})
        EXPECT_EQ(errorNumberOf(move), dao::err::kNoCurrentRecord);

    addTask(1, QStringLiteral("a"));
    addTask(2, QStringLiteral("b"));
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Tasks ORDER BY ID"), dao::dbOpenSnapshot);
    EXPECT_FALSE(rs.Eof());
    EXPECT_FALSE(rs.Bof());
    EXPECT_EQ(rs.AbsolutePosition(), 0);
    rs.MoveNext();
    // With two rows the first move reaches position 1 and this one goes past the end. Getting
    // there is no error; moving on from there is.
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    EXPECT_EQ(errorNumberOf([&] { rs.MoveNext(); }), dao::err::kNoCurrentRecord);
    // Stepping back from the end lands on the last row, so Eof is a place after 'b' and not 'b'
    // itself.
    rs.MovePrevious();
    EXPECT_EQ(rs.Value(u"Line").toString(), QStringLiteral("b"));
    rs.MoveFirst();
    // The same at the other end: one step back from the first row sets Bof without an error.
    rs.MovePrevious();
    EXPECT_TRUE(rs.Bof());
    rs.MoveLast();
    // Positions count from 0, so the second of two rows is at 1.
    EXPECT_EQ(rs.AbsolutePosition(), 1);
}

/// Every row of the recordset from its current one on, each value with its type, one text a row.
QStringList rowsAsText(dao::Recordset& rs) {
    QStringList rows;
    // The loop leaves the recordset at Eof, so a forward-only one can be passed here just once.
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList values;
        const dao::Fields fields = rs.Fields();
        // Null is written as a dash; the type name before it keeps it apart from a text that is a
        // dash.
        for (int i = 0; i < fields.Count(); ++i)
            values << fields[i].Value().typeName() + QLatin1Char(':') +
                          (fields[i].Value().isNull() ? QStringLiteral("-") : fields[i].Value().toString());
        rows << values.join(QLatin1Char(' '));
    }
    return rows;
}

// A forward-only recordset gives the rows, values and types a snapshot of the same statement
// gives, with Nulls, a bound parameter and a date; it only moves on and never writes.
TEST_F(DaoTest, ForwardOnlyRecordsetReadsWhatASnapshotReadsAndOnlyMovesOn) {
    addTask(1, QStringLiteral("a"));
    addTask(2, QString());
    addTask(3, QStringLiteral("c"));
    // Only the row of Type 2 gets these values. The row of Type 3 keeps Nulls in the same columns,
    // so the comparison meets both in each of them.
    db.Execute(QStringLiteral("UPDATE Tasks SET Note = 'memo', Ratio = 1.5, EmailPort = 25 WHERE Type = 2"));
    // Of the Types 1, 2 and 3 the condition leaves two, read in the order 3, 2. Twice is a
    // computed column, whose type cannot come from a table's declaration.
    const QString sql = QStringLiteral("SELECT *, Type * 2 AS Twice FROM Tasks WHERE Type >= ? ORDER BY Type DESC");
    dao::Recordset snapshot = db.OpenRecordset(sql, dao::dbOpenSnapshot, {qint16(2)});
    dao::Recordset forward = db.OpenRecordset(sql, dao::dbOpenForwardOnly, {qint16(2)});
    EXPECT_EQ(forward.Type(), dao::dbOpenForwardOnly);
    EXPECT_FALSE(forward.Bof());
    EXPECT_EQ(forward.AbsolutePosition(), 0);
    EXPECT_EQ(forward.RecordCount(), 1);  // the rows reached so far
    EXPECT_FALSE(forward.Updatable());
    // These calls and the refused moves below come before any reading, so comparing all the rows
    // afterwards also shows that they left the recordset on its first row.
    for (const auto& refused : std::vector<std::function<void()>>{[&] { forward.Edit(); }, [&] { forward.AddNew(); },
                                                                   [&] { forward.Delete(); }})
        EXPECT_EQ(errorNumberOf(refused), dao::err::kReadOnly);
    for (const auto& back : std::vector<std::function<void()>>{[&] { forward.MoveFirst(); }, [&] { forward.MoveLast(); },
                                                                [&] { forward.MovePrevious(); }})
        EXPECT_EQ(errorNumberOf(back), dao::err::kNotSupported);
    const QStringList expected = rowsAsText(snapshot);
    // Without a fixed size, two empty lists would be equal and prove nothing.
    ASSERT_EQ(expected.size(), 2);
    EXPECT_EQ(rowsAsText(forward), expected);
    EXPECT_TRUE(forward.Eof());
    // The count was 1 at the first row and is complete only now, at the end. A caller cannot use
    // it to learn the number of rows in advance.
    EXPECT_EQ(forward.RecordCount(), 2);
    EXPECT_EQ(forward.AbsolutePosition(), -1);
    EXPECT_EQ(errorNumberOf([&] { forward.MoveNext(); }), dao::err::kNoCurrentRecord);
    EXPECT_EQ(errorNumberOf([&] { forward.Value(u"ID"); }), dao::err::kNoCurrentRecord);

    dao::Recordset empty = db.OpenRecordset(QStringLiteral("SELECT * FROM Tasks WHERE ID < 0"), dao::dbOpenForwardOnly);
    EXPECT_TRUE(empty.Eof());
    EXPECT_TRUE(empty.Bof());
    EXPECT_EQ(empty.RecordCount(), 0);
    // Closed halfway, or with its database, it raises as every recordset does.
    dao::Recordset half = db.OpenRecordset(sql, dao::dbOpenForwardOnly, {qint16(2)});
    // Closed on its first row with a second still to come, so its statement has not run to its
    // end.
    half.Close();
    EXPECT_EQ(errorNumberOf([&] { half.MoveNext(); }), dao::err::kObjectInvalid);
    dao::Recordset open = db.OpenRecordset(sql, dao::dbOpenForwardOnly, {qint16(2)});
    // The database closes while this recordset is in the middle of reading, and the recordset must
    // notice it at its next use.
    db.Close();
    EXPECT_EQ(errorNumberOf([&] { open.Value(u"ID"); }), dao::err::kObjectInvalid);
}

// The type name keeps a number 5 apart from a text '5', which toString alone would show alike.
QString valueAsText(const vb::Variant& value) {
    return value.typeName() + QLatin1Char(':') + (value.isNull() ? QStringLiteral("-") : value.toString());
}

// ReadRow gives, in one call, what each field's Value gives: the same values and types, on a
// forward-only recordset (also for a value already read through its field) and on a snapshot,
// and raises 3021 where Value does.
TEST_F(DaoTest, ReadRowGivesWhatEachFieldsValueGives) {
    addTask(1, QStringLiteral("a"));
    addTask(2, QString());
    db.Execute(QStringLiteral("UPDATE Tasks SET Note = 'memo', Ratio = 1.5, EmailPort = 25 WHERE Type = 2"));
    const QString sql = QStringLiteral("SELECT *, Type * 2 AS Twice FROM Tasks ORDER BY Type");
    for (const dao::RecordsetTypeEnum type : {dao::dbOpenForwardOnly, dao::dbOpenSnapshot}) {
        SCOPED_TRACE(type);
        dao::Recordset byField = db.OpenRecordset(sql, type);
        dao::Recordset byRow = db.OpenRecordset(sql, type);
        // One vector serves all the rows, so a value left over from the row before would show up
        // as a difference.
        std::vector<vb::Variant> values;
        int rows = 0;
        for (; !byField.Eof(); byField.MoveNext(), byRow.MoveNext(), ++rows) {
            byRow.Value(u"Note");  // a value read before the row is read whole
            byRow.ReadRow(values);
            const dao::Fields fields = byField.Fields();
            // The loop below indexes `values` by the number of fields; a shorter vector would be
            // read past its end, so the test stops here instead.
            ASSERT_EQ(int(values.size()), fields.Count());
            for (int i = 0; i < fields.Count(); ++i)
                EXPECT_EQ(valueAsText(values[size_t(i)]), valueAsText(fields[i].Value())) << fields[i].Name().toStdString();
        }
        EXPECT_EQ(rows, 2);
        EXPECT_TRUE(byRow.Eof());
        EXPECT_EQ(errorNumberOf([&] { byRow.ReadRow(values); }), dao::err::kNoCurrentRecord);
    }
}

// A forward-only ReadRow that meets a column's text of the row before gives that value again:
// it must still give what Value gives when the text changes to one of the same length, when the
// same bytes come as another storage class (a number, Null) and when a text comes back after
// them, in a column of text, of dates and of no declared type.
TEST_F(DaoTest, ReadRowGivesEachRowsOwnValueWhereTextsRepeat) {
    // SQLite treats the same cell differently in each column: TEXT turns the number 5 into the
    // text '5', DATETIME turns the text '5' into a number, and Loose, having no type, keeps both
    // as given.
    db.Execute(QStringLiteral("CREATE TABLE Repeats (Seq INTEGER, Word TEXT, Stamp DATETIME, Loose)"));
    // The order matters, since each cell is tested against the one before it. 'a' to 'b' keeps the
    // length, 5 to '5' changes only the storage class in Loose, and '' to NULL has no characters
    // on either side. 45418.375 is 2024-05-06 09:00 as a day number: a date that comes as a number
    // between two texts. 'Grüße' has five characters but seven bytes in UTF-8.
    const char* const cells[] = {"'a'", "'a'", "'b'", "NULL", "'b'", "5", "'5'", "'5'", "5", "''", "NULL", "'a'",
                                 "'2024-05-06 09:00:00'", "'2024-05-06 09:00:00'", "'2024-05-06 09:01:00'",
                                 "45418.375", "'2024-05-06 09:01:00'", "'not a date'", "'Grüße'", "'Grüße'"};
    int seq = 0;
    // The cells are put in as SQL literals, not bound, because the quotes decide whether a cell is
    // a text or a number. %2 stands three times, so one cell fills all three columns.
    for (const char* cell : cells)
        db.Execute(QStringLiteral("INSERT INTO Repeats VALUES (%1, %2, %2, %2)").arg(++seq).arg(QLatin1String(cell)));
    // Joined is an expression, so text that does not come straight from a stored column is
    // compared as well.
    const QString sql = QStringLiteral("SELECT Word, Stamp, Loose, Word || '' AS Joined FROM Repeats ORDER BY Seq");
    dao::Recordset byField = db.OpenRecordset(sql, dao::dbOpenForwardOnly);
    dao::Recordset byRow = db.OpenRecordset(sql, dao::dbOpenForwardOnly);
    std::vector<vb::Variant> values;
    int rows = 0;
    for (; !byField.Eof(); byField.MoveNext(), byRow.MoveNext(), ++rows) {
        // Seq follows the order of the array, so the row with index `rows` holds cells[rows], and
        // a failure names its cell.
        SCOPED_TRACE(cells[rows]);
        byRow.ReadRow(values);
        const dao::Fields fields = byField.Fields();
        for (int i = 0; i < fields.Count(); ++i)
            EXPECT_EQ(valueAsText(values[size_t(i)]), valueAsText(fields[i].Value())) << fields[i].Name().toStdString();
    }
    EXPECT_EQ(rows, int(std::size(cells)));
}

// Utf8 gives a forward-only recordset's text as stored, the same text Value gives as a string,
// and tells Null from the empty text; it raises where Value raises, and on other recordsets.
TEST_F(DaoTest, Utf8GivesTheStoredTextOfTheCurrentRowOfAForwardOnlyRecordset) {
    // A null QString stands for Null and the last entry for the empty text; isNull tells them
    // apart. U+212A looks like a K but takes three bytes of its own in UTF-8, so a text changed to
    // another form on the way would be noticed.
    const QString notes[] = {QStringLiteral("Grüße, Kelvin \u212A"), QString(), QStringLiteral("")};
    for (const QString& note : notes) {
        const qint32 id = addTask(1, QStringLiteral("x"));
        db.Execute(QStringLiteral("UPDATE Tasks SET Note = ? WHERE ID = ?"),
                   {note.isNull() ? vb::Variant::Null() : vb::Variant(note), vb::Variant(id)});
    }
    // EmailPort is not set in these rows and stays Null, and Null + 1 is Null, so Port has no text
    // in any row.
    const QString sql = QStringLiteral("SELECT ID, Note, EmailPort + 1 AS Port FROM Tasks ORDER BY ID");
    // Two recordsets move in step, one read by Utf8 and the other by Value, so neither way of
    // reading can help the other.
    dao::Recordset texts = db.OpenRecordset(sql, dao::dbOpenForwardOnly);
    dao::Recordset values = db.OpenRecordset(sql, dao::dbOpenForwardOnly);
    for (const QString& note : notes) {
        ASSERT_FALSE(texts.Eof());
        // The view does not own its bytes. It is used up before MoveNext; a caller that needs the
        // text for longer has to copy it.
        const std::optional<QByteArrayView> text = texts.Utf8(1);
        EXPECT_EQ(text.has_value(), !note.isNull()) << note.toStdString();
        if (text) {
            EXPECT_EQ(QString::fromUtf8(*text), values.Value(u"Note").toString());
        }
        EXPECT_FALSE(texts.Utf8(2).has_value()) << "a Null expression";
        texts.MoveNext();
        values.MoveNext();
    }
    EXPECT_EQ(errorNumberOf([&] { texts.Utf8(1); }), dao::err::kNoCurrentRecord);
    dao::Recordset more = db.OpenRecordset(sql, dao::dbOpenForwardOnly);
    // The statement has the columns 0 to 2, so 3 is the first index outside.
    EXPECT_EQ(errorNumberOf([&] { more.Utf8(3); }), dao::err::kItemNotFound);
    dao::Recordset snapshot = db.OpenRecordset(sql, dao::dbOpenSnapshot);
    EXPECT_EQ(errorNumberOf([&] { snapshot.Utf8(1); }), dao::err::kNotSupported);
}

TEST_F(DaoTest, CopyBufferRulesRaiseTheEngineErrors) {
    addTask(1, QStringLiteral("a"));
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Tasks"));
    // The recordset stands on a row, but neither Edit nor AddNew has opened the copy buffer, so
    // there is nothing to store, cancel or assign to.
    EXPECT_EQ(errorNumberOf([&] { rs.Update(); }), dao::err::kCannotUpdateNotAddNewOrEdit);
    EXPECT_EQ(errorNumberOf([&] { rs.CancelUpdate(); }), dao::err::kCannotUpdateNotAddNewOrEdit);
    EXPECT_EQ(errorNumberOf([&] { rs["Line"] = QStringLiteral("x"); }), dao::err::kCannotUpdateNotAddNewOrEdit);
    rs.Edit();
    // The refused ID leaves the edit open: the next assignment goes through without another Edit.
    EXPECT_EQ(errorNumberOf([&] { rs["ID"] = qint32(99); }), dao::err::kFieldNotUpdatable);
    rs["Line"] = QStringLiteral("changed");
    rs.CancelUpdate();
    EXPECT_EQ(rs.Value(u"Line").toString(), QStringLiteral("a"));
    rs.Edit();
    rs["Line"] = QStringLiteral("moved away");
    rs.MoveFirst();  // moving gives up the edit
    EXPECT_EQ(rs.EditMode(), dao::dbEditNone);
    rs.Close();
    EXPECT_EQ(errorNumberOf([&] { rs.MoveFirst(); }), dao::err::kObjectInvalid);
    // Read from the file again, since neither the cancelled text nor the one dropped by the move
    // may have been stored.
    dao::Recordset stored = db.OpenRecordset(QStringLiteral("SELECT Line FROM Tasks"), dao::dbOpenSnapshot);
    EXPECT_EQ(stored.Value(u"Line").toString(), QStringLiteral("a"));
}

TEST_F(DaoTest, RecordsetsOfAClosedDatabaseRaiseObjectInvalid) {
    addTask(1, QStringLiteral("a"));
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Tasks"));
    db.Close();
    EXPECT_FALSE(db.isOpen());
    // The recordset object outlives its database and raises a catchable error, both for a row it
    // had already reached and for a new edit.
    EXPECT_EQ(errorNumberOf([&] { rs.Value(u"Line"); }), dao::err::kObjectInvalid);
    EXPECT_EQ(errorNumberOf([&] { rs.Edit(); }), dao::err::kObjectInvalid);
    EXPECT_EQ(errorNumberOf([&] { db.OpenRecordset(QStringLiteral("SELECT 1")); }), dao::err::kObjectInvalid);
    db.Close();  // twice is harmless
}

TEST_F(DaoTest, ParametersAreBoundNeverSpliced) {
    // Put into an INSERT as part of its text, this value would end the literal and run the DELETE
    // after it. Bound, it is a text like others.
    const QString hostile = QStringLiteral("x'); DELETE FROM Tasks; --");
    addTask(1, hostile);
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Tasks WHERE Line = ?"), {hostile}, dao::dbOpenSnapshot);
    EXPECT_EQ(rs.RecordCount(), 1);
    // A second statement in the same text is refused as a syntax error before the first has run:
    // the row is still counted below.
    EXPECT_EQ(errorNumberOf([&] { db.Execute(QStringLiteral("DELETE FROM Tasks; DELETE FROM Tasks")); }), dao::err::kSyntaxError);
    // SQLite itself takes an unbound parameter as NULL. Here it raises, so a forgotten value
    // cannot pass for a statement that matched nothing.
    EXPECT_EQ(errorNumberOf([&] { db.Execute(QStringLiteral("DELETE FROM Tasks WHERE ID = ?")); }), dao::err::kTooFewParameters);
    EXPECT_EQ(countRows(), 1);
    EXPECT_EQ(db.Execute(QStringLiteral("DELETE FROM Tasks WHERE ID = ?"), {qint32(42)}), 0);  // no match, no error
}

}  // namespace
