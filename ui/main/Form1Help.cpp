// The help, About, web and support commands, the new-task command, and the file choosers that
// the task editor and the options window use.

#include "ui/main/Form1.h"

#include "ui/main/HelpPages.h"
#include "ui/main/WindowOpeners.h"
#include "ui/main/mCommonWindows.h"
#include "ui/main/mMainWindow.h"

#include "app/WebPages.h"
#include "app/mMainMail.h"
#include "core/ErrTrap.h"
#include "core/PreferenceState.h"
#include "core/mCommonPaths.h"
#include "platform/CFileDialog.h"
#include "platform/ChooserMasks.h"
#include "runtime/os/ProgramFolder.h"
#include "runtime/registry/Registry.h"
#include "runtime/vb/AppFacts.h"
#include "runtime/vb/VbError.h"
#include "texts/InterfaceTexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QVersionNumber>

namespace mainwindow {

/// Placeholders on the project's own domain.
const QString kWebSite = QStringLiteral("https://quillaby.example/");
const QString kFeedbackPage = QStringLiteral("https://quillaby.example/feedback");
const QString kSupportAddress = QStringLiteral("support@quillaby.example");


// Rests on the program's folder, not the working directory, so it gives the same path however the
// program was started. Only the path is built here; OpenHelp checks that the file exists.
QString HelpPagePath() { return QDir(os::programFolder()).filePath(QStringLiteral("help/index.html")); }


// Keeps the first two numbers of the version text: 2.5.1 gives " v2.5" after the program title,
// and a bare 3 gives " v3.0", because a missing minor number reads as 0.
QString SupportSubject() {
    const QVersionNumber version = QVersionNumber::fromString(QStringLiteral(QB_VERSION_TEXT));
    return vb::kProgramTitle + QStringLiteral(" v%1.%2").arg(version.majorVersion()).arg(version.minorVersion());
}

}  // namespace mainwindow

// Does nothing while Form2 is loaded, so a repeated command opens no second editor.
void Form1::AddNew() {
    ErrTrap::passOn("Form1.AddNew", {}, [] {
        if (mMain::isLoad(QStringLiteral("Form2"))) return;
        mainwindow::taskEditorWindows().openTaskEditor(0, false, false);
    });
}

void Form1::OpenHelp() {
    ErrTrap::passOn("Form1.OpenHelp", {}, [] {
        const QString page = mainwindow::HelpPagePath();
        // Checked before the page is handed on, so that a missing help file ends in an error
        // naming its path.
        if (!QFileInfo::exists(page)) vb::Raise(vb::err::kFileNotFound, QStringLiteral("File not found: ") + page);
        // fromLocalFile makes a file: URL and escapes what needs it; a plain QUrl could read a
        // drive letter as the scheme.
        webpages::OpenWebPage(QUrl::fromLocalFile(page));
    });
}

void Form1::OpenAbout() {
    ErrTrap::passOn("Form1.OpenAbout", {}, [] {
        if (mMain::isLoad(QStringLiteral("Form10"))) return;
        mainwindow::accessWindows().openAbout();
    });
}

void Form1::OpenMail() {
    ErrTrap::passOn("Form1.OpenMail", {}, [&] {
        mMain::SendMail(this, mainwindow::kSupportAddress, mainwindow::SupportSubject(), QString());
    });
}

void Form1::OpenWeb() {
    ErrTrap::passOn("Form1.OpenWeb", {}, [] { webpages::OpenWebPage(QUrl(mainwindow::kWebSite)); });
}

void Form1::OpenFeedback() {
    ErrTrap::passOn("Form1.OpenFeedback", {}, [] { webpages::OpenWebPage(QUrl(mainwindow::kFeedbackPage)); });
}

// The command dispatcher passes true when the command's argument is 1. With no options window host
// registered the call returns silently.
void Form1::OpenOptions(bool laterPage) {
    if (registry::find<mRegSettings::OptionsWindowHost>() == nullptr) return;  // no options window yet
    mRegSettings::Preferences(laterPage);
}

// Returns the dialog's file name and leaves gDefaultSound as it is: storing the choice is up to
// the caller.
QString Form1::SelectDefaultSound() {
    return ErrTrap::passOn("Form1.SelectDefaultSound", {}, [&] {
        CFileDialog dialog;
        dialog.setDialogMode(1);
        // The slash at the end matters, because the next step cuts the path to its parent folder:
        // without it Sounds would count as a file name and the dialog would start one folder
        // higher.
        const QString start = gDefaultSound.isEmpty() ? QDir(os::programFolder()).filePath(QStringLiteral("Sounds/"))
                                                      : gDefaultSound;
        dialog.setPath(mCommon::SplitingParentFolder(start));
        dialog.setHwndOwner(mCommon::ChooserOwner(this));
        dialog.setMask(platform::soundFileMask());
        dialog.setTitle(lggSelectSound);
        return dialog.FileName();
    });
}

// DefPath is the file chosen so far and only sets the folder the dialog starts in; when it is
// empty, that is the program's folder.
QString Form1::SelectFileObject(const QString& DefPath) {
    return ErrTrap::passOn("Form1.SelectFileObject(DefPath)", ErrTrap::args(DefPath), [&] {
        CFileDialog dialog;
        dialog.setDialogMode(1);
        const QString start = DefPath.isEmpty() ? os::programFolder() + QLatin1Char('/') : DefPath;
        dialog.setPath(mCommon::SplitingParentFolder(start));
        dialog.setHwndOwner(mCommon::ChooserOwner(this));
        dialog.setMask(platform::anyFileMask());
        dialog.setTitle(lggSelectFile);
        return dialog.FileName();
    });
}
