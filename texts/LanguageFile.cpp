/*
 * Opens the language file in a new workspace and keeps both, with a flag for each, in globals that
 * a session fills when it starts and clears when it ends. Sessions must not overlap: a second one
 * would overwrite the first one's objects, and whichever ended first would close them for both.
 */
#include "texts/LanguageFile.h"

#include "runtime/dao/DBEngine.h"
#include "runtime/dao/DaoConstants.h"
#include "runtime/os/ProgramFolder.h"
#include "runtime/vb/Settings.h"

#include <QDir>

dao::Workspace gLangWorkspace;
bool gLangWorkspaceOpen = false;
dao::Database gLangDatabase;
bool gLangDatabaseOpen = false;

namespace texts {

namespace {

const QString kSettingsApplication = QStringLiteral("Quillaby");
const QString kKeySection = QStringLiteral("LanguageFile");
const QString kKeyName = QStringLiteral("Key");
const QString kDefaultKey = QStringLiteral("ko vip8");

template <class Closable>
void closeQuietly(Closable& object) {
    try {
        object.Close();
    } catch (...) {
        // Closing runs while unwinding too; the error that is travelling matters, not this one.
    }
}

}  // namespace

QString languageFilePath() { return QDir(os::programFolder()).filePath(kLanguageFileName); }

QString languageFileKey() {
    return vb::GetSetting(kSettingsApplication, kKeySection, kKeyName, kDefaultKey);
}

LanguageFileSession::LanguageFileSession() {
    gLangWorkspace = dao::DBEngine::CreateWorkspace(QString(), QStringLiteral("admin"), QString(),
                                                    dao::dbUseJet);
    gLangWorkspaceOpen = true;
    try {
        // The file has no password of its own: it is read-only data beside the program.
        gLangDatabase = gLangWorkspace.OpenDatabase(languageFilePath(), true, true);
        gLangDatabaseOpen = true;
    } catch (...) {
        // The destructor does not run when the constructor throws, so the workspace opened above
        // is closed here before the error travels on.
        close();
        throw;
    }
}

LanguageFileSession::~LanguageFileSession() { close(); }

// Each flag guards its own object, so this also works when only the workspace was opened.
void LanguageFileSession::close() {
    if (gLangDatabaseOpen) {
        closeQuietly(gLangDatabase);
        gLangDatabaseOpen = false;
    }
    gLangDatabase = dao::Database();
    if (gLangWorkspaceOpen) {
        closeQuietly(gLangWorkspace);
        gLangWorkspaceOpen = false;
    }
    gLangWorkspace = dao::Workspace();
}

}  // namespace texts
