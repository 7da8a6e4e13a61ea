#pragma once
// A temporary folder that is removed with everything in it when the test ends.

#include <QDir>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

class TempDir {
public:
    TempDir() : dir_(QDir::tempPath() + QStringLiteral("/qbtest-XXXXXX")) {}
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

/// The source tree (for fixtures) and the program's resource folder in the build tree.
QString sourceDir();
QString resourceDir();

}  // namespace testsupport
