// The desktop file and the shared-mime-info entry: together they let a double click on a
// .qlby file open it in the program.

#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

const QString kDatabaseType = QStringLiteral("application/x-quillaby-database");

QString resource(const char* name) { return testsupport::sourceDir() + QStringLiteral("/resources/") + QLatin1String(name); }

/// The value of `key` in the desktop file, as written on its line.
QString desktopEntryValue(const QString& key) {
    QFile file(resource("quillaby.desktop"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith(key.toUtf8() + '=')) return QString::fromUtf8(line.mid(key.size() + 1));
    return {};
}

TEST(DesktopEntry, DeclaresTheDatabaseTypeAndPassesTheFile) {
    EXPECT_TRUE(desktopEntryValue(QStringLiteral("MimeType")).split(QLatin1Char(';')).contains(kDatabaseType));
    EXPECT_EQ(desktopEntryValue(QStringLiteral("Exec")), QStringLiteral("quillaby %f"));
}

TEST(DesktopEntry, TheInstalledTypeNamesADatabaseFileOfTheProgram) {
    // Installed as cmake --install does, into this test's own data folder.
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString packages = dataHome + QStringLiteral("/mime/packages");
    ASSERT_TRUE(QDir().mkpath(packages));
    ASSERT_TRUE(QFile::copy(resource("mime/quillaby.xml"), packages + QStringLiteral("/quillaby.xml")));
    ASSERT_EQ(QProcess::execute(QStringLiteral("update-mime-database"), {dataHome + QStringLiteral("/mime")}), 0);

    testsupport::TempDir folder;
    // An SQLite file, as the program writes it: its name decides, its content agrees.
    QFile database(folder.file(QStringLiteral("reminders.qlby")));
    ASSERT_TRUE(database.open(QIODevice::WriteOnly));
    database.write(QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\0'));
    database.close();
    const QMimeDatabase types;
    const QMimeType type = types.mimeTypeForFile(database.fileName());
    EXPECT_EQ(type.name(), kDatabaseType);
    EXPECT_TRUE(type.inherits(QStringLiteral("application/vnd.sqlite3")));
    EXPECT_EQ(types.mimeTypeForFile(QStringLiteral("/nowhere/tasks.qlby"), QMimeDatabase::MatchExtension).name(),
              kDatabaseType);
}

}  // namespace
