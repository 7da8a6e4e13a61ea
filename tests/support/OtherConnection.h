#pragma once
// Another program's connection to a database file: SQLite's own, through none of the program's
// layers. Tests hold locks with it, change a file behind the program's back and read what the
// program wrote.

#include <QFile>
#include <QString>
#include <QStringList>
#include <sqlite3.h>

namespace testsupport {

class OtherConnection {
public:
    explicit OtherConnection(const QString& path) { sqlite3_open(QFile::encodeName(path).constData(), &db_); }
    ~OtherConnection() { sqlite3_close(db_); }
    OtherConnection(const OtherConnection&) = delete;
    OtherConnection& operator=(const OtherConnection&) = delete;

    /// Runs `sql`, one statement or several; false when one failed (error() says why).
    bool run(const char* sql) {
        char* message = nullptr;
        const bool done = sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK;
        error_ = message != nullptr ? QString::fromUtf8(message) : QString();
        sqlite3_free(message);
        return done;
    }

    /// The first column of every row `sql` finds, as text (Null as an empty text).
    QStringList texts(const char* sql) {
        QStringList rows;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) {
            error_ = QString::fromUtf8(sqlite3_errmsg(db_));
            return rows;
        }
        while (sqlite3_step(statement) == SQLITE_ROW)
            rows.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))));
        sqlite3_finalize(statement);
        return rows;
    }

    /// What the last failed statement said.
    const QString& error() const { return error_; }

private:
    sqlite3* db_ = nullptr;
    QString error_;
};

}  // namespace testsupport
