// The keys of the dialogs: Enter presses the default button and Esc cancels or closes in every
// dialog; the editor saves with Ctrl+S and Ctrl+Enter (Enter alone stays with its fields); after
// a file or folder chooser the focus is back on the control that opened it, even where the
// desktop gave it to the main window behind.

#include "WindowsInRegionFixture.h"

#include "ui/errors/Form11.h"
#include "ui/mail/Form77.h"
#include "ui/main/Form5.h"
#include "ui/options/AccessWindows.h"
#include "ui/options/Form10.h"
#include "ui/options/Form24.h"
#include "ui/options/Form25.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace optionstest {
namespace {

/// Shows the window, makes it active and presses the key where the focus is in it.
void pressIn(QWidget& window, QKeyCombination keys) {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window)) << qPrintable(window.objectName());
    QWidget* focused = QApplication::focusWidget();
    QWidget* receiver = focused != nullptr && focused->window() == &window ? focused : &window;
    QTest::keyClick(receiver, keys.key(), keys.keyboardModifiers());
    settle();
}

/// A desktop that gives the focus to the main window when a chooser closes (the chooser's
/// owner as it was), and a chooser the user cancels.
class ChoosersThatLeaveTheFocusBehind final : public testsupport::FakeFileDialogs {
public:
    os::FileDialogAnswer chooseFile(const os::FileDialogRequest& request) override {
        leave();
        return FakeFileDialogs::chooseFile(request);
    }
    QString chooseFolder(QWidget* owner, const QString& title, const QString& initialFolder) override {
        leave();
        return FakeFileDialogs::chooseFolder(owner, title, initialFolder);
    }

private:
    static void leave() {
        gForm1->activateWindow();
        gForm1->TabControl1->setFocus();
        settle();
    }
};

class DialogKeysTest : public WindowsInRegionTest {};

TEST_F(DialogKeysTest, EnterAndEscCloseEveryDialogThroughItsButtons) {
    load();
    struct Case {
        const char* dialog;
        QKeyCombination keys;
        std::function<QWidget*()> open;
    };
    const Case cases[] = {
        {"close notice, Enter", Qt::Key_Return, [] { return new Form5(nullptr, false); }},
        {"close notice, Esc", Qt::Key_Escape, [] { return new Form5(nullptr, false); }},
        {"mail window after the send, Enter", Qt::Key_Return, [] {
             gForm77->bnOK->setEnabled(true);
             return static_cast<QWidget*>(gForm77);
         }},
        {"mail window after the send, Esc", Qt::Key_Escape, [] {
             gForm77->bnOK->setEnabled(true);
             return static_cast<QWidget*>(gForm77);
         }},
        {"About, Enter", Qt::Key_Return, [] {
             options::OpenAbout(gForm1);
             return static_cast<QWidget*>(gForm10.data());
         }},
        {"program error, Enter", Qt::Key_Return, [] { return new Form11; }},
        // The database of the test has no passwords: the empty entry is accepted.
        {"login, Enter", Qt::Key_Return, [] { return new Form24(gForm1); }},
        {"login, Esc", Qt::Key_Escape, [] { return new Form24(gForm1); }},
        {"access options, Enter", Qt::Key_Return, [] { return new Form25(gForm1); }},
        {"access options, Esc", Qt::Key_Escape, [] { return new Form25(gForm1); }},
        {"options, Enter", Qt::Key_Return, [this] { return static_cast<QWidget*>(&open()); }},
        {"options, Esc", Qt::Key_Escape, [this] { return static_cast<QWidget*>(&open()); }},
        {"editor, Esc", Qt::Key_Escape, [this] { return static_cast<QWidget*>(&openEditor()); }},
    };
    for (const Case& c : cases) {
        QPointer<QWidget> window = c.open();
        ASSERT_NE(window, nullptr) << c.dialog;
        pressIn(*window, c.keys);
        EXPECT_TRUE(window.isNull() || !window->isVisible()) << c.dialog;
    }
}

TEST_F(DialogKeysTest, EscStopsTheTestPopupsAsCancelDoesAndAWindowStillSendingKeepsItsCloseForLater) {
    Form4& options = open();
    pressIn(options, Qt::Key_Escape);
    EXPECT_EQ(popups->calls, QStringList{QStringLiteral("stop")});
    gForm77->bnOK->setEnabled(false);  // a test send under way
    pressIn(*gForm77, Qt::Key_Return);
    pressIn(*gForm77, Qt::Key_Escape);
    EXPECT_TRUE(gForm77->isVisible());
    gForm77->hide();
}

TEST_F(DialogKeysTest, TheEditorSavesWithCtrlSAndCtrlEnterAndEnterStaysInTheNote) {
    for (const QKeyCombination& keys : {QKeyCombination(Qt::CTRL, Qt::Key_S), QKeyCombination(Qt::CTRL, Qt::Key_Return),
                                       QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Enter)}) {
        Form2& editor = openEditor();
        QSignalSpy saved(editor.bnSave, &QPushButton::clicked);
        editor.fdNote->setFocus();
        pressIn(editor, Qt::Key_Return);
        EXPECT_EQ(saved.count(), 0) << "Enter is a new line of the note";
        pressIn(editor, keys);
        EXPECT_EQ(saved.count(), 1) << QKeySequence(keys).toString().toStdString();
        delete editor_.data();
    }
}

TEST_F(DialogKeysTest, AfterAChooserTheFocusIsBackOnTheControlThatOpenedIt) {
    auto choosers = std::make_shared<ChoosersThatLeaveTheFocusBehind>();
    const os::ScopedService<os::FileDialogs, &os::Services::setFileDialogs> installed{choosers};
    Form1& main = load();
    main.show();
    Form2& editor = openEditor();
    editor.TabControl1->setCurrentIndex(1);
    Form4& options = open();
    options.show();
    struct Case {
        QWidget* window;
        QPushButton* button;
        int page;  ///< of the options window, -1 for the editor
    };
    for (const Case& c : {Case{&editor, editor.bnSelectObject, -1}, Case{&editor, editor.bnDefaultSound, -1},
                          Case{&options, options.bnDatabasePath, Form4::kDatabasePage},
                          Case{&options, options.bnBackupFolder, Form4::kBackupPage},
                          Case{&options, options.bnDefaultSound, Form4::kSoundPage}}) {
        if (c.page >= 0) options.TabControl1->setCurrentIndex(c.page);
        for (QWidget* w = c.button; w != c.window; w = w->parentWidget()) w->setEnabled(true);
        c.window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(c.window));
        c.button->setFocus();
        settle();
        ASSERT_TRUE(c.button->hasFocus()) << qPrintable(c.button->objectName());
        const qsizetype asked = choosers->fileRequests.size() + choosers->folderRequests.size();
        c.button->click();
        settle();
        EXPECT_EQ(choosers->fileRequests.size() + choosers->folderRequests.size(), asked + 1) << qPrintable(c.button->objectName());
        EXPECT_TRUE(c.button->hasFocus()) << qPrintable(c.button->objectName()) << " lost the focus to "
                                          << (QApplication::focusWidget() ? qPrintable(QApplication::focusWidget()->objectName()) : "nothing");
    }
}

}  // namespace
}  // namespace optionstest
