#include "program/ProgramRun.h"

#include "program/EndRequests.h"
#include "program/PlatformChoice.h"
#include "program/mMainMain.h"

#include "ui/errors/ProgramErrorWindow.h"
#include "ui/main/Form1.h"
#include "ui/main/ProgramMessages.h"
#include "ui/main/TaskEditorOpener.h"
#include "ui/main/ThemeIcons.h"
#include "ui/main/UpgradeProgressWindow.h"
#include "ui/main/WindowOpeners.h"
#include "ui/reminders/ReminderHandler.h"
#include "ui/options/OptionsHosts.h"

#include "app/DatabaseSession.h"
#include "core/ErrorReportHost.h"
#include "runtime/controls/FocusShowingStyle.h"
#include "runtime/controls/StatePalette.h"
#include "runtime/os/Services.h"
#include "runtime/os/SingleInstance.h"
#include "runtime/registry/Registry.h"
#include "runtime/vb/AppFacts.h"
#include "storage/DatabaseAvailability.h"
#include "storage/UserMessages.h"

#include <QApplication>

namespace program {

void InstallProgramHosts() {
    registry::install<ErrTrap::ErrorReportHost>(std::make_shared<errorwindow::ProgramErrorWindow>());
    // A task database that is busy, cannot be written or is damaged is a wait, no program error.
    registry::install<ErrTrap::PassingTrouble>(std::make_shared<storage::DatabaseTrouble>());
    registry::install<storage::UserMessages>(std::make_shared<mainwindow::ProgramMessages>());
    registry::install<mainwindow::ReminderHandling>(std::make_shared<reminders::ReminderHandler>());
    registry::install<mainwindow::TaskEditorWindows>(std::make_shared<mainwindow::TaskEditorOpener>());
    options::InstallOptionsHosts();
}

void ChoosePlatform(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const QByteArray platform = PlatformToChoose(qgetenv("QT_QPA_PLATFORM"), qEnvironmentVariableIsSet("DISPLAY"), arguments);
    if (!platform.isEmpty()) qputenv("QT_QPA_PLATFORM", platform);
}

int Run(QApplication& app) {
    QApplication::setApplicationName(vb::kProgramTitle);
    QApplication::setApplicationVersion(QStringLiteral(QB_VERSION_TEXT));
    QGuiApplication::setDesktopFileName(QStringLiteral("quillaby"));
    // The program lives while its main window is loaded, shown or hidden.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(mainwindow::ProgramImage(QStringLiteral("quillaby")));
    // The desktop's style stays; the wrapper only adds the focus it leaves unseen.
    controls::showFocusInTheApplicationStyle();
    // Its colours too, with a list without the focus and a disabled field each told apart.
    controls::useDistinctStatesInTheApplicationPalette();
    mainwindow::UseBundledIcons();
    InstallProgramHosts();
    {
        // How far a long upgrade got shows from the start's first connection on.
        mainwindow::UpgradeProgressWindow upgradeProgress;
        session::DatabaseSession& session = session::databaseSession();
        QObject::connect(&session, &session::DatabaseSession::upgradeProgressed, &upgradeProgress,
                         &mainwindow::UpgradeProgressWindow::showUpgradeProgress);
        QObject::connect(&session, &session::DatabaseSession::upgradeEnded, &upgradeProgress,
                         [&upgradeProgress] { upgradeProgress.upgradeEnded(); });
        EndRequests endRequests;
        os::SingleInstance instance(QStringLiteral("quillaby"));
        const mMain::StartOutcome outcome = mMain::Main(app.arguments().mid(1), instance);
        if (outcome == mMain::StartOutcome::Running) {
            app.exec();
        } else if (outcome == mMain::StartOutcome::Failed && ErrTrap::reportHost().errorWindowOpen()) {
            // A start that failed before the main window existed ends when its error window closes.
            QApplication::setQuitOnLastWindowClosed(true);
            app.exec();
        }
        delete gForm1;
        gForm1 = nullptr;
    }
    os::services().reset();
    registry::resetAll();
    return 0;
}

}  // namespace program
