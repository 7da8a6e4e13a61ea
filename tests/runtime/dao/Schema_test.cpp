// Table definitions: creating tables, reading them back after reopening, adding fields to a
// table that holds rows, deleting tables.

#include "DaoFixture.h"

#include "runtime/dao/ColumnDef.h"

using daotest::DaoTest;
using daotest::errorNumberOf;
using daotest::makeField;

namespace {

// The members are filled by position in the brace lists of expected columns, so their order here
// must match the order of the values there.
struct FieldFacts {
    QString name;
    int type;
    qint32 size;
    qint32 attributes;
    QString defaultValue;
};

TEST_F(DaoTest, TableDefinitionsReadBackAfterReopening) {
    // Closing and opening the database again makes the check rest on what the file stores, not on
    // objects left from creating the table.
    reopen();
    const dao::TableDef table = db.TableDefs()[u"Tasks"];
    // One entry per column of the fixture's table, in creation order: the index serves both as the
    // position in Fields() and as the expected OrdinalPosition. Fixed types report their width in
    // bytes, Text its greatest length, and Memo 0 because it has no limit of its own.
    const std::vector<FieldFacts> expected = {
        {"ID", dao::dbLong, 4, dao::dbAutoIncrField, ""},
        {"Type", dao::dbInteger, 2, 0, ""},
        {"Line", dao::dbText, 255, dao::dbVariableField, ""},
        {"Note", dao::dbMemo, 0, 0, ""},
        {"Done", dao::dbBoolean, 1, 0, ""},
        {"Active", dao::dbBoolean, 1, 0, "True"},
        {"Created", dao::dbDate, 8, 0, "Now()"},
        {"EmailPort", dao::dbLong, 4, 0, ""},
        {"Ratio", dao::dbDouble, 8, 0, ""},
    };
    // This must stop the test on a mismatch, because the loop indexes the table's fields by the
    // length of the expected list.
    ASSERT_EQ(table.Fields().Count(), static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        const dao::Field field = table.Fields()[static_cast<int>(i)];
        SCOPED_TRACE(expected[i].name.toStdString());
        EXPECT_EQ(field.Name(), expected[i].name);
        EXPECT_EQ(field.Type(), expected[i].type);
        EXPECT_EQ(field.Size(), expected[i].size);
        EXPECT_EQ(field.Attributes(), expected[i].attributes);
        EXPECT_EQ(field.DefaultValue(), expected[i].defaultValue);
        EXPECT_EQ(field.OrdinalPosition(), static_cast<int>(i));
    }
}

// The whole declaration has to match: the word TEXT in either case, then digits alone in one pair
// of parentheses, with blanks or tabs allowed between the parts. " text ( 50 ) " gives Text of 50,
// while "TEXT(50) X" has something left over and falls back to Memo with size 0. INTEGER maps to
// the 4-byte Long, not to the 2-byte dbInteger.
TEST(DeclaredTypes, OnlyATextWithItsSizeInParenthesesIsSizedText) {
    // Files made elsewhere declare their columns in their own spelling.
    const struct {
        const char* declared;
        int type;
        qint32 size;
    } cases[] = {
        {"TEXT(50)", dao::dbText, 50},     {" text ( 50 ) ", dao::dbText, 50}, {"Text(\t7\t)", dao::dbText, 7},
        {"TEXT()", dao::dbMemo, 0},        {"TEXT(5a)", dao::dbMemo, 0},       {"TEXT(50))", dao::dbMemo, 0},
        {"TEXT(50) X", dao::dbMemo, 0},    {"TEXTS(50)", dao::dbMemo, 0},      {"TEXT(-5)", dao::dbMemo, 0},
        {"VARCHAR(30)", dao::dbMemo, 0},   {"INTEGER", dao::dbLong, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.declared);
        // No case expects -1, so a call that leaves the size unset fails the comparison.
        qint32 size = -1;
        EXPECT_EQ(dao::detail::typeFromDeclared(QString::fromLatin1(c.declared), &size), c.type);
        EXPECT_EQ(size, c.size);
    }
}

TEST_F(DaoTest, TableListHoldsOnlyTheProgramsTablesInCreationOrder) {
    daotest::createTasksTable(db, QStringLiteral("TasksShow"));
    dao::TableDef options = db.CreateTableDef(QStringLiteral("Options"));
    options.Fields().Append(options.CreateField(QStringLiteral("FirstDayOfWeek"), dao::dbLong));
    // The fields are gathered on the definition first, since appending a definition without fields
    // is refused.
    db.TableDefs().Append(options);
    QStringList names;
    for (int i = 0; i < db.TableDefs().Count(); ++i)
        names.append(db.TableDefs()[i].Name());
    // SQLite lists its own bookkeeping table for AUTOINCREMENT columns beside the user's tables,
    // so the collection has to leave it out.
    EXPECT_EQ(names, (QStringList{"Tasks", "TasksShow", "Options"}));  // no sqlite_sequence
    // The name is found in another case, and the count drops from 3 to 2. The failing SELECT below
    // shows that the table itself is gone, not just its entry in the collection.
    db.TableDefs().Delete(u"tasksshow");
    EXPECT_EQ(db.TableDefs().Count(), 2);
    EXPECT_EQ(errorNumberOf([&] { db.TableDefs().Delete(u"TasksShow"); }), dao::err::kItemNotFound);
    EXPECT_EQ(errorNumberOf([&] { db.OpenRecordset(QStringLiteral("SELECT * FROM TasksShow")); }), dao::err::kTableNotFound);
}

TEST_F(DaoTest, AddedFieldsStandAfterTheOthersAndOldRowsGetNoValue) {
    // The row has to exist before the fields are added, or nothing would show how old rows read.
    addTask(1, QStringLiteral("old row"));
    dao::TableDef tasks = db.TableDefs()[u"Tasks"];
    tasks.Fields().Append(makeField(tasks, QStringLiteral("AcionType"), dao::dbInteger));
    tasks.Fields().Append(makeField(tasks, QStringLiteral("TaskObjectIsFile"), dao::dbBoolean));
    tasks.Fields().Append(makeField(tasks, QStringLiteral("SoundType"), dao::dbInteger, 0, QStringLiteral("1")));
    tasks.Fields().Append(makeField(tasks, QStringLiteral("EmailDefaultSettings"), dao::dbBoolean, 0, QStringLiteral("True")));
    // Nine columns from the fixture and four new ones make 13, so the first added field has index
    // 9.
    EXPECT_EQ(tasks.Fields().Count(), 13);
    EXPECT_EQ(tasks.Fields()[9].Name(), QStringLiteral("AcionType"));

    dao::Recordset old = db.OpenRecordset(QStringLiteral("SELECT * FROM Tasks"), dao::dbOpenSnapshot);
    EXPECT_TRUE(old.Value(u"AcionType").isNull());
    EXPECT_TRUE(old.Value(u"SoundType").isNull());                  // a default fills new rows only
    EXPECT_EQ(old.Value(u"TaskObjectIsFile").toBool(), false);      // a Boolean is never empty
    // The default True does not reach back to the old row: its missing value reads as False.
    EXPECT_EQ(old.Value(u"EmailDefaultSettings").toBool(), false);
    // addTask is given just a type and a text, so the 1 and the True read below can come from
    // nowhere but the defaults.
    const qint32 id = addTask(2, QStringLiteral("new row"));
    dao::Recordset fresh = db.OpenRecordset(QStringLiteral("SELECT * FROM Tasks WHERE ID = ?"), {id}, dao::dbOpenSnapshot);
    EXPECT_EQ(fresh.Value(u"SoundType").toLong(), 1);
    EXPECT_EQ(fresh.Value(u"EmailDefaultSettings").toBool(), true);
}

TEST_F(DaoTest, DefinitionErrorsRaiseTheEngineNumbers) {
    dao::TableDef tasks = db.TableDefs()[u"Tasks"];
    // "line" clashes with the existing "Line", because field names are compared without case.
    EXPECT_EQ(errorNumberOf([&] { tasks.Fields().Append(makeField(tasks, QStringLiteral("line"), dao::dbText)); }),
              dao::err::kFieldDefinedTwice);
    // SQLite cannot add a primary key column to an existing table, so an auto-number field has to
    // be there from the table's creation.
    EXPECT_EQ(errorNumberOf([&] {
                  tasks.Fields().Append(makeField(tasks, QStringLiteral("Seq"), dao::dbLong, dao::dbAutoIncrField));
              }),
              dao::err::kInvalidOperation);
    EXPECT_EQ(errorNumberOf([&] { tasks.Fields()[u"Line"].setSize(10); }), dao::err::kInvalidOperation);
    EXPECT_EQ(errorNumberOf([&] { daotest::createTasksTable(db); }), dao::err::kTableExists);
    dao::TableDef empty = db.CreateTableDef(QStringLiteral("Empty"));
    // The refused definition stays unattached and serves the field checks that follow.
    EXPECT_EQ(errorNumberOf([&] { db.TableDefs().Append(empty); }), dao::err::kInvalidOperation);
    // The lambda spans both CreateField and Append, so the check holds whichever of them refuses
    // the length.
    EXPECT_EQ(errorNumberOf([&] { empty.Fields().Append(empty.CreateField(QStringLiteral("T"), dao::dbText, 300)); }),
              dao::err::kInvalidArgument);
    // Now() is accepted as a default in the fixture's table; an unknown function is refused when
    // the field is appended, before any row could need it.
    EXPECT_EQ(errorNumberOf([&] {
                  empty.Fields().Append(makeField(empty, QStringLiteral("D"), dao::dbDate, 0, QStringLiteral("Tomorrow()")));
              }),
              dao::err::kSyntaxError);
    EXPECT_EQ(errorNumberOf([&] { tasks.Fields()[u"Missing"]; }), dao::err::kItemNotFound);
    // A field reached through a table definition has no current row, hence no value to give.
    EXPECT_EQ(errorNumberOf([&] { tasks.Fields()[u"Line"].Value(); }), dao::err::kInvalidOperation);
    // A field of a recordset cannot join a table.
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Tasks"));
    EXPECT_EQ(errorNumberOf([&] { empty.Fields().Append(rs.Fields(u"Line")); }), dao::err::kInvalidOperation);
}

TEST_F(DaoTest, QuotesInNamesAndDefaultsStayInsideTheirIdentifiers) {
    dao::TableDef table = db.CreateTableDef(QStringLiteral("Odd \"Name\""));
    // The default is itself a quoted text with an apostrophe inside, so both kinds of quote must
    // survive being written into the table's SQL and read back.
    table.Fields().Append(makeField(table, QStringLiteral("Say \"hi\""), dao::dbText, 0, QStringLiteral("\"it's\"")));
    db.TableDefs().Append(table);
    reopen();
    const dao::Field field = db.TableDefs()[u"odd \"name\""].Fields()[0];
    EXPECT_EQ(field.Name(), QStringLiteral("Say \"hi\""));
    EXPECT_EQ(field.DefaultValue(), QStringLiteral("\"it's\""));
}

// Opening a recordset keeps what it learnt of the columns for the next open of the same text:
// a field added, or an addition rolled back, must show in the next open all the same.
TEST_F(DaoTest, ReopenedRecordsetSeesFieldsAddedOrRolledBack) {
    // Each open uses this same text, since what is kept from an earlier open is found by the
    // statement's text.
    const QString all = QStringLiteral("SELECT * FROM Tasks");
    // The recordset is closed before returning, so none stays open across the schema changes
    // between the calls.
    const auto fieldCount = [&] {
        dao::Recordset rs = db.OpenRecordset(all, dao::dbOpenDynaset);
        const int n = rs.Fields().Count();
        rs.Close();
        return n;
    };
    const int before = fieldCount();
    dao::TableDef tasks = db.TableDefs()[u"Tasks"];
    tasks.Fields().Append(makeField(tasks, QStringLiteral("AcionType"), dao::dbInteger));
    EXPECT_EQ(fieldCount(), before + 1);

    workspace.BeginTrans();
    tasks.Fields().Append(makeField(tasks, QStringLiteral("SoundType"), dao::dbInteger));
    // Counting inside the transaction matters: this open learns 11 columns, which the rollback
    // makes stale. The counts run 9, 10, 11 and back to 10.
    EXPECT_EQ(fieldCount(), before + 2);
    workspace.Rollback();
    EXPECT_EQ(fieldCount(), before + 1);
}

}  // namespace
