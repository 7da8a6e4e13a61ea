// The documents folder of the desktop, and the home folder where there is none.

#include "runtime/os/SpecialFolders.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Checks that the documents folder is read from user-dirs.dirs and gives way to the home folder
// while it does not exist; XDG_CONFIG_HOME must name an existing folder, whose user-dirs.dirs is
// overwritten.
void configureDocuments(const QString& folder) {
    QFile dirs(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/user-dirs.dirs"));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly | QIODevice::Truncate));
    dirs.write("XDG_DOCUMENTS_DIR=\"" + folder.toUtf8() + "\"\n");
}

TEST(SpecialFolders, TheDocumentsFolderOrTheHomeFolderWhenItIsMissing) {
    const QString home = QDir::homePath();
    const QString documents = home + QStringLiteral("/Papers");
    // An inherited value must not interfere with the one written to the file.
    qunsetenv("XDG_DOCUMENTS_DIR");
    configureDocuments(documents);
    os::XdgSpecialFolders folders;
    EXPECT_EQ(folders.documents(), home) << "the configured folder does not exist";
    // The same object is asked again, so an earlier answer must not be kept.
    ASSERT_TRUE(QDir().mkpath(documents));
    EXPECT_EQ(folders.documents(), documents);
}

}  // namespace
