#pragma once
// A fresh database file per test, with a table shaped like the program's task tables.

#include "runtime/dao/DBEngine.h"
#include "runtime/dao/DaoErrors.h"
#include "tests/support/TempDir.h"

#include <functional>
#include <ostream>
#include <gtest/gtest.h>

QT_BEGIN_NAMESPACE
/// Readable QString values in test failure messages.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
QT_END_NAMESPACE

namespace daotest {

/// The error number `action` raises, 0 when it raises none.
inline qint32 errorNumberOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const vb::VbError& error) {
        return error.number();
    }
    return 0;
}

inline dao::Field makeField(const dao::TableDef& table, const QString& name, int type, qint32 attributes = 0,
                            const QString& defaultValue = {}) {
    dao::Field field = table.CreateField(name, type, type == dao::dbText ? 255 : 0);
    if (attributes)
        field.setAttributes(attributes);
    if (!defaultValue.isEmpty())
        field.setDefaultValue(defaultValue);
    return field;
}

/// Tasks: ID (counter), Type (Integer), Line (Text 255), Note (Memo), Done (Boolean),
/// Active (Boolean, default True), Created (Date, default Now()), EmailPort (Long), Ratio (Double).
inline void createTasksTable(dao::Database& db, const QString& name = QStringLiteral("Tasks")) {
    dao::TableDef table = db.CreateTableDef(name);
    table.Fields().Append(makeField(table, QStringLiteral("ID"), dao::dbLong, dao::dbAutoIncrField));
    table.Fields().Append(makeField(table, QStringLiteral("Type"), dao::dbInteger));
    table.Fields().Append(makeField(table, QStringLiteral("Line"), dao::dbText));
    table.Fields().Append(makeField(table, QStringLiteral("Note"), dao::dbMemo));
    table.Fields().Append(makeField(table, QStringLiteral("Done"), dao::dbBoolean));
    table.Fields().Append(makeField(table, QStringLiteral("Active"), dao::dbBoolean, 0, QStringLiteral("True")));
    table.Fields().Append(makeField(table, QStringLiteral("Created"), dao::dbDate, 0, QStringLiteral("Now()")));
    table.Fields().Append(makeField(table, QStringLiteral("EmailPort"), dao::dbLong));
    table.Fields().Append(makeField(table, QStringLiteral("Ratio"), dao::dbDouble));
    db.TableDefs().Append(table);
}

class DaoTest : public ::testing::Test {
protected:
    void SetUp() override {
        workspace = dao::DBEngine::CreateWorkspace(QString(), QStringLiteral("admin"), QString());
        path = temp.file(QStringLiteral("tasks.qlby"));
        db = workspace.CreateDatabase(path);
        createTasksTable(db);
    }
    void TearDown() override { workspace.Close(); }

    /// Adds a task through a dynaset and returns its ID.
    qint32 addTask(qint16 type, const QString& line) {
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Tasks WHERE ID = 0"));
        rs.AddNew();
        rs["Type"] = type;
        rs["Line"] = line;
        const qint32 id = rs.Value(u"ID").toLong();
        rs.Update();
        rs.Close();
        return id;
    }

    qint32 countRows(const QString& table = QStringLiteral("Tasks")) {
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT count(*) AS n FROM ") + table, dao::dbOpenSnapshot);
        return rs.Value(u"n").toLong();
    }

    void reopen(bool readOnly = false) {
        db.Close();
        db = workspace.OpenDatabase(path, false, readOnly, QStringLiteral(";pwd=anything"));
    }

    testsupport::TempDir temp;
    QString path;
    dao::Workspace workspace;
    dao::Database db;
};

}  // namespace daotest
