#include "ui/main/LaterStart.h"

#include "ui/main/Form1.h"
#include "ui/main/mMainWindow.h"

#include "app/mMainStart.h"
#include "core/ErrTrap.h"
#include "runtime/os/MessageBoxes.h"
#include "runtime/os/QuestionTurns.h"
#include "runtime/os/SingleInstance.h"
#include "storage/DatabaseFileWatch.h"
#include "storage/StorageFiles.h"
#include "storage/StorageMessages.h"
#include "storage/StorageState.h"
#include "texts/InterfaceTexts.h"

#include <QApplication>
#include <QWidget>

namespace mainwindow {

namespace {

/// The one topic of the later starts' questions: a later request replaces a kept one.
const QString kQuestionTopic = QStringLiteral("later start: another database");

bool shownAsCode(QChar c) {
    switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph: return true;
    default: return false;
    }
}

}  // namespace

QString ShownPath(const QString& path) {
    QString shown;
    shown.reserve(path.size());
    for (const QChar c : path) {
        if (shownAsCode(c)) shown += QStringLiteral("<U+%1>").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
        else shown += c;
    }
    return shown;
}

bool NamesDatabaseInUse(const QString& path) { return storage::files::sameFile(path, gDatabasePath); }

std::optional<QString> HandedDatabaseRefusal(const QString& path) {
    const storage::FileKind kind = storage::KindOfFile(path);
    if (kind == storage::FileKind::TaskDatabase) return std::nullopt;
    if (!storage::files::fileOrFolderExists(path))
        return lggHandedDatabaseMissing.arg(ShownPath(path), ShownPath(gDatabasePath));
    const bool damaged = kind == storage::FileKind::Other && storage::files::regularFileExists(path);
    return storage::UnusableDatabaseMessage(path, damaged);
}

void ShowMainWindowForLaterStart() {
    ErrTrap::topLevel("mMain.ShowRequested", {}, [] {
        mMain::MainFormShow();
        // The user goes on with the rows of the list, not with the row of tabs Qt would give
        // the keyboard to, where Enter does nothing.
        if (gForm1 != nullptr) gForm1->focusShownList();
    });
}

void OfferHandedDatabase(const QString& path) {
    ErrTrap::topLevel("mMain.ShowRequested", {}, [&] {
        if (path.isEmpty() || NamesDatabaseInUse(path) || gForm1 == nullptr) return;
        // Nothing to ask about a file that cannot be opened: the user learns why at once.
        if (const std::optional<QString> refusal = HandedDatabaseRefusal(path)) {
            os::MsgBox(*refusal, os::msgbox::vbExclamation, {}, gForm1);
            return;
        }
        const int answer = os::MsgBox(lggOpenHandedDatabase.arg(ShownPath(path), ShownPath(gDatabasePath)),
                                      os::msgbox::vbQuestion | os::msgbox::vbYesNo, {}, gForm1);
        if (answer == os::msgbox::vbYes) gForm1->OpenDatabaseNamedByLaterStart(path);
    });
}

LaterStarts::LaterStarts(os::SingleInstance& instance, Show show, Offer offer)
    : QObject(&instance), show_(std::move(show)), offer_(std::move(offer)) {
    connect(&instance, &os::SingleInstance::showRequested, this, &LaterStarts::arrived, Qt::QueuedConnection);
}

void LaterStarts::windowReady() {
    ready_ = true;
    if (!kept_) return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!kept_) return;
            take(*std::exchange(kept_, std::nullopt));
        },
        Qt::QueuedConnection);
}

void LaterStarts::arrived(const QStringList& arguments) {
    if (ready_) return take(arguments);
    kept_ = arguments;
    if (QWidget* waiting = QApplication::activeModalWidget()) {
        waiting->raise();
        waiting->activateWindow();
    }
}

void LaterStarts::take(const QStringList& arguments) {
    show_();
    const QString path = mMain::WholeCommandLineDatabasePath(arguments);
    if (path.isEmpty()) return;
    // Compared with the database in use when the question's turn comes, not now.
    os::QuestionTurns::instance().ask(this, [this, path] { offer_(path); }, kQuestionTopic);
}

}  // namespace mainwindow
