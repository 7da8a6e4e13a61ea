#pragma once
// The language file "Languages.dat" in the program folder, and the open-file state that the
// translation loader and the options window's language list share. Each user opens the file
// through a LanguageFileSession, which closes and clears everything again when it ends, on
// every path, an error included.

#include "runtime/dao/Database.h"
#include "runtime/dao/Workspace.h"

#include <QString>

/// The workspace through which the language file is opened, and whether it is open.
extern dao::Workspace gLangWorkspace;
extern bool gLangWorkspaceOpen;
/// The open language file, and whether it is open.
extern dao::Database gLangDatabase;
extern bool gLangDatabaseOpen;

namespace texts {

/// The file name of the language file inside the program folder.
inline const QString kLanguageFileName = QStringLiteral("Languages.dat");

/// The full path of the language file in the program folder (os::programFolder()).
QString languageFilePath();

/// The key the language file's texts are enciphered with: the setting LanguageFile/Key,
/// "ko vip8" when it is not set. A setting rather than a built-in constant, so that a
/// language file made under another key can be used without a new build.
QString languageFileKey();

/// Opens the language file exclusively and read-only through a new workspace and publishes
/// both in the open-file state; the destructor closes the database, then the workspace, and
/// clears the state, also when an error leaves the scope.
class LanguageFileSession {
public:
    LanguageFileSession();
    ~LanguageFileSession();
    LanguageFileSession(const LanguageFileSession&) = delete;
    LanguageFileSession& operator=(const LanguageFileSession&) = delete;

private:
    static void close();
};

}  // namespace texts
