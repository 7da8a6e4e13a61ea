// The Qt side of the host services on real widgets (offscreen platform): window frames,
// the fade, screens, and the message box's default button.

#include "runtime/os/FileDialogs.h"
#include "runtime/os/MessageBoxes.h"
#include "runtime/os/Screens.h"
#include "runtime/os/WindowFrame.h"

#include <QApplication>
#include <QTest>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using State = os::WindowFrame::State;

// Runs the Qt host services on real widgets and reads the effect back from the widgets themselves.
// A frame object wraps a window the test owns, and the tests move, size, lay out and fade the
// window through it. Message boxes block while they are open, so their keys are scheduled
// beforehand, whereas file dialogs are only configured and never shown. Several checks depend on
// the order of calls, such as whether a window was sized or shown first.
TEST(WidgetWindowFrame, NameGeometryStateAndLimits) {
    QWidget window;
    window.setObjectName(QStringLiteral("Form2"));
    auto frame = os::frameOf(&window);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->name(), QStringLiteral("Form2"));
    // Size and position are given before the first show and must survive it.
    frame->resizeFrame(QSize(400, 300));
    frame->moveFrameTo(QPoint(50, 60));
    window.show();
    EXPECT_EQ(frame->frameGeometry().topLeft(), QPoint(50, 60));
    EXPECT_EQ(frame->frameGeometry().size(), QSize(400, 300));
    const struct {
        State state;
    } states[] = {{State::Maximized}, {State::Minimized}, {State::Normal}};
    for (const auto& s : states) {
        frame->setState(s.state);
        EXPECT_EQ(frame->state(), s.state);
    }
    frame->setSizeLimits(QSize(333, 333), QSize(1000, 800));
    EXPECT_EQ(window.minimumSize(), QSize(333, 333));
    EXPECT_EQ(window.maximumSize(), QSize(1000, 800));
    // No widget gives no frame, so callers can test the result.
    EXPECT_FALSE(os::frameOf(nullptr));
}

TEST(WidgetWindowFrame, AWindowIsLaidOutBeforeItIsPlacedAndKnowsItsShownOwner) {
    QWidget owner;
    // The dialog is a child of the owner, which deletes it; the frame is declared later and is
    // gone before that happens.
    auto* window = new QDialog(&owner);
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(new QLabel(QStringLiteral("A caption a good deal wider than a hundred pixels")));
    auto frame = os::frameOf(window);
    // Nothing has laid the dialog out yet, so it still has the size it was created with, not the
    // size its label needs.
    EXPECT_EQ(frame->frameGeometry().size(), window->size()) << "before its layout";
    frame->layOut();
    EXPECT_EQ(frame->frameGeometry().size(), window->sizeHint());
    EXPECT_GT(window->width(), 200);
    // An explicit size takes precedence from here on: the second layOut must leave 500 by 300
    // alone and not return to the size hint.
    frame->resizeFrame(QSize(500, 300));
    frame->layOut();
    EXPECT_EQ(window->size(), QSize(500, 300)) << "a window that was sized keeps its size";

    EXPECT_TRUE(frame->ownerFrame().isNull()) << "the owner is hidden";
    owner.setGeometry(40, 50, 600, 400);
    owner.show();
    // The expected rectangle takes its corner from the owner's frame but its size from the 600 by
    // 400 set above.
    EXPECT_EQ(frame->ownerFrame(), QRect(owner.frameGeometry().topLeft(), QSize(600, 400)));
    // The dialog has never been shown, so its decorations are taken from the owner that is on
    // screen.
    EXPECT_EQ(frame->decorations(), os::frameOf(&owner)->decorations()) << "the shown window's frame, before its own";
    EXPECT_TRUE(os::frameOf(&owner)->ownerFrame().isNull()) << "no owner";
}

/// The pictures of closing windows that are still fading.
int fadingPictures() {
    // The pictures are separate top-level widgets, recognised only by their object name, so
    // renaming them in the fade code would make this count zero.
    int n = 0;
    for (const QWidget* widget : QApplication::topLevelWidgets())
        n += widget->objectName() == QLatin1String("closingFade") ? 1 : 0;
    return n;
}

TEST(WidgetWindowFrame, AFadeHidesTheWindowAtOnceAndNeverWaitsAndZeroDoesNothing) {
    QWidget window;
    window.show();
    auto frame = os::frameOf(&window);
    // Zero and negative durations leave the window visible and create no picture.
    frame->fadeOut(0);
    frame->fadeOut(-1);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(fadingPictures(), 0);
    // A call queued before the fade runs only if an event loop turns inside it.
    bool queuedCallRan = false;
    // This has to be queued before the fade starts. Being a queued call, it waits until control
    // returns to an event loop, and so reveals one that runs inside fadeOut.
    QMetaObject::invokeMethod(&window, [&queuedCallRan] { queuedCallRan = true; }, Qt::QueuedConnection);
    frame->fadeOut(300);
    EXPECT_FALSE(queuedCallRan) << "no event loop runs while the window fades";
    EXPECT_FALSE(window.isVisible());
    EXPECT_DOUBLE_EQ(window.windowOpacity(), 1.0) << "shown again later at full opacity";
    EXPECT_EQ(fadingPictures(), 1) << "its picture fades in its place";
    // The waiting macro turns the event loop, which the fade needs to make progress; 3000 ms
    // leaves ample room for a fade of 300.
    QTRY_COMPARE_WITH_TIMEOUT(fadingPictures(), 0, 3000);
}

TEST(QtScreens, ThePlatformsScreensAreListedPrimaryFirst) {
    const os::QtScreens screens;
    const QList<os::ScreenArea> list = screens.screens();
    ASSERT_FALSE(list.isEmpty());
    EXPECT_FALSE(list.first().geometry.isEmpty());
    // The work area may equal the whole screen but must not reach outside it.
    EXPECT_TRUE(list.first().geometry.contains(list.first().workArea));
    EXPECT_GT(screens.twipsPerPixelX(), 0.0);
}

/// Presses Enter (or Escape) on the next message box that opens.
void pressOnNextBox(int key) {
    // The timer fires inside the event loop of the modal box. If no box is up yet, the function
    // schedules itself again, every 50 ms until one appears.
    QTimer::singleShot(50, [key] {
        QWidget* box = QApplication::activeModalWidget();
        if (box == nullptr) return pressOnNextBox(key);
        // The key goes to the box itself and not to a focused button, so the dialog's own handling
        // of Enter and Escape decides the answer.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(box, &press);
    });
}

TEST(QtMessageBoxes, EnterGivesTheDefaultAndEscapeCancels) {
    using namespace os::msgbox;
    const struct {
        const char* what;
        int style;
        int key;
        int answer;
    } cases[] = {
        {"Yes/No defaults to No", vbYesNo | vbQuestion, Qt::Key_Return, vbNo},
        {"an explicit first default", vbOKCancel, Qt::Key_Return, vbOK},
        {"Escape cancels", vbYesNoCancel, Qt::Key_Escape, vbCancel},
        {"OK only", vbOKOnly | vbCritical, Qt::Key_Escape, vbOK},
    };
    for (const auto& c : cases) {
        // The key press is scheduled first because show does not return until the box is closed.
        pressOnNextBox(c.key);
        EXPECT_EQ(os::QtMessageBoxes().show(nullptr, QStringLiteral("Line one\rLine two"), c.style,
                                            QStringLiteral("Quillaby")),
                  c.answer)
            << c.what;
    }
}

}  // namespace

namespace {

TEST(QtFileDialogs, RequestsBecomeTheDialogsSettings) {
    QTemporaryDir dir;
    os::FileDialogRequest open;
    open.title = QStringLiteral("Choose a sound");
    open.initialFolder = dir.path();
    open.initialName = QStringLiteral("chime.wav");
    open.filters = {QStringLiteral("Sounds (*.wav *.mp3)"), QStringLiteral("All Files (*.*)")};
    // The index counts from zero, so 1 selects "All Files".
    open.selectedFilter = 1;
    QFileDialog openDialog;
    os::configureFileDialog(openDialog, open);
    EXPECT_EQ(openDialog.windowTitle(), open.title);
    EXPECT_EQ(openDialog.acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(openDialog.fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(openDialog.directory().absolutePath(), QDir(dir.path()).absolutePath());
    EXPECT_EQ(openDialog.nameFilters(), open.filters);
    EXPECT_EQ(openDialog.selectedNameFilter(), open.filters[1]);

    // Only this setting changes, and a fresh dialog is used so that nothing carries over from the
    // first one.
    open.multiSelect = true;
    QFileDialog multi;
    os::configureFileDialog(multi, open);
    EXPECT_EQ(multi.fileMode(), QFileDialog::ExistingFiles);

    os::FileDialogRequest save;
    save.mode = os::FileDialogRequest::Mode::Save;
    save.defaultSuffix = QStringLiteral("qlby");
    save.confirmOverwrite = false;
    QFileDialog saveDialog;
    os::configureFileDialog(saveDialog, save);
    EXPECT_EQ(saveDialog.acceptMode(), QFileDialog::AcceptSave);
    // Saving has to accept a name that does not exist yet, hence any file.
    EXPECT_EQ(saveDialog.fileMode(), QFileDialog::AnyFile);
    EXPECT_EQ(saveDialog.defaultSuffix(), QStringLiteral("qlby"));
    // The meaning is turned round: confirmOverwrite set to false becomes Qt's "don't confirm"
    // option set to true.
    EXPECT_TRUE(saveDialog.testOption(QFileDialog::DontConfirmOverwrite));
}

}  // namespace
