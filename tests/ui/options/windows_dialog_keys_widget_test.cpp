// The keys of the dialogs: Enter presses the default button and Esc cancels or closes in every
// dialog, whichever control holds the focus, but in a message box of several lines; the editor
// also saves with Ctrl+S and Ctrl+Enter; after a file or folder chooser the focus is back on the
// control that opened it, even where the desktop gave it to the main window behind.

#include "WindowsInRegionFixture.h"

#include "ui/errors/Form11.h"
#include "ui/mail/Form77.h"
#include "ui/main/Form5.h"
#include "ui/main/NoticeWindow.h"
#include "ui/options/AccessWindows.h"
#include "ui/options/Form10.h"
#include "ui/options/Form24.h"
#include "ui/options/Form25.h"

#include "runtime/controls/OptionButtonArray.h"
#include "runtime/controls/VbComboBox.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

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

/// The notice window, open with one notice.
QWidget* aNoticeWindow() {
    mainwindow::NoticeWindow::tell({QStringLiteral("Quillaby"), QStringLiteral("The backup failed."), 2, {}});
    return mainwindow::NoticeWindow::shown();
}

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
        {"notice window, Enter", Qt::Key_Return, [] { return aNoticeWindow(); }},
        {"notice window, Esc", Qt::Key_Escape, [] { return aNoticeWindow(); }},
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

/// The editor's shown, enabled controls that take the focus by Tab.
QList<QWidget*> editorStops(Form2& editor) {
    QList<QWidget*> stops;
    for (QWidget* control : editor.findChildren<QWidget*>())
        if (control->window() == &editor && control->isVisible() && control->isEnabled() &&
            (control->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && control->focusProxy() == nullptr)
            stops << control;
    return stops;
}

// Enter presses Save, the default button, from every field of the editor, on every kind's page
// and with each action's fields switched on, and never a side button such as "Check All"; in
// the two message boxes Enter starts a new line, and Ctrl+Enter or Ctrl+S saves. (Every save
// here is refused by a check, so the window stays open.)
TEST_F(DialogKeysTest, EnterSavesFromEveryFieldOfTheEditorButItsMessageBoxes) {
    Form2& editor = openEditor();
    editor.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    QSignalSpy saved(editor.bnSave, &QPushButton::clicked);
    QSignalSpy sideButtons(editor.bnCheckAll, &QPushButton::clicked);
    QWidget* const messageBoxes[] = {editor.fdNote, editor.txtMessage};
    QStringList missed;
    const auto enterEverywhere = [&](const QString& where, int page) {
        editor.TabControl1->setCurrentIndex(page);
        settle();
        for (QWidget* stop : editorStops(editor)) {
            if (std::find(std::begin(messageBoxes), std::end(messageBoxes), stop) != std::end(messageBoxes)) continue;
            editor.TabControl1->setCurrentIndex(page);  // a refused save shows its field's page
            stop->setFocus(Qt::TabFocusReason);
            settle();
            const qsizetype before = saved.count();
            QTest::keyClick(stop, Qt::Key_Return);
            settle();
            if (saved.count() != before + 1) missed << where + QStringLiteral(": ") + stop->objectName() + QLatin1Char(' ') +
                                                           stop->metaObject()->className();
        }
    };
    editor.fdNote->clear();  // the message is on and empty
    for (int kind = 0; kind < editor.cmbType->listCount(); ++kind) {
        editor.cmbType->setListIndex(kind);
        enterEverywhere(editor.cmbType->list(kind), 0);
    }
    editor.chEnableTask->setChecked(true);  // no path to open
    enterEverywhere(QStringLiteral("file to open"), 1);
    editor.chEnableEmail->setChecked(true);
    editor.opEmail->button(1)->click();
    editor.chAuthentication->setChecked(true);
    editor.txtServer->clear();  // no server
    enterEverywhere(QStringLiteral("e-mail"), 1);
    EXPECT_TRUE(missed.isEmpty()) << "Enter did not save from:\n" << lines(missed);
    EXPECT_EQ(sideButtons.count(), 0);

    // A weekly task without a weekday: the saves below are refused too.
    editor.cmbType->setListIndex(2);
    editor.bnUncheckAll->click();
    const struct {
        QPlainTextEdit* box;
        QCheckBox* on;
    } messages[] = {{editor.fdNote, editor.chEnableMessage}, {editor.txtMessage, editor.chEnableEmail}};
    for (const auto& message : messages) {
        SCOPED_TRACE(message.box->objectName().toStdString());
        message.on->setChecked(true);
        editor.TabControl1->setCurrentWidget(message.box == editor.fdNote ? editor.TabControlPage1 : editor.TabControlPage2);
        message.box->setPlainText(QStringLiteral("one"));
        message.box->moveCursor(QTextCursor::End);
        message.box->setFocus();
        settle();
        const qsizetype before = saved.count();
        QTest::keyClick(message.box, Qt::Key_Return);
        EXPECT_EQ(saved.count(), before) << "Enter is a new line";
        EXPECT_EQ(message.box->toPlainText(), QStringLiteral("one\n"));
        for (const QKeyCombination keys : {QKeyCombination(Qt::CTRL, Qt::Key_Return), QKeyCombination(Qt::CTRL, Qt::Key_S),
                                           QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Enter)}) {
            message.box->setFocus();
            settle();
            const qsizetype count = saved.count();
            QTest::keyClick(QApplication::focusWidget(), keys.key(), keys.keyboardModifiers());
            settle();
            ASSERT_FALSE(editor_.isNull()) << "a save that should have been refused closed the editor";
            EXPECT_EQ(saved.count(), count + 1) << QKeySequence(keys).toString().toStdString();
        }
    }
}

// In the options window Enter presses OK whichever button holds the focus: a button that acts at
// once (clearing the database, a test send) takes Space, never Enter.
TEST_F(DialogKeysTest, InTheOptionsWindowEnterPressesOKWhicheverButtonHasTheFocus) {
    Form4& options = open();
    QStringList defaults;
    for (const QPushButton* button : options.findChildren<QPushButton*>())
        if (button != options.bnOK && (button->autoDefault() || button->isDefault())) defaults << button->objectName();
    EXPECT_TRUE(defaults.isEmpty()) << "take Enter when they have the focus: " << lines(defaults);
    EXPECT_TRUE(options.bnOK->isDefault());
    options.TabControl1->setCurrentIndex(Form4::kDatabasePage);
    QPointer<Form4> window = &options;
    options.bnClearDatabase->setEnabled(true);
    options.show();
    options.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&options));
    options.bnClearDatabase->setFocus();
    settle();
    QTest::keyClick(options.bnClearDatabase, Qt::Key_Return);
    settle();
    EXPECT_TRUE(boxes->shown.isEmpty()) << "the database's clearing was asked for";
    EXPECT_TRUE(window.isNull() || !window->isVisible()) << "OK closes the window";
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
