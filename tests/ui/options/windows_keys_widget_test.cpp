// Access keys in every window, in English and German: wherever a window shows a page (its tab
// captions counted on every page), no two shown controls share a key; a label with a key names a
// field that takes the focus, and a label that names a field has a key; a label's key takes the
// focus to its field and a tab's key opens its page.

#include "WindowsInRegionFixture.h"

#include "tests/support/AccessKeys.h"

#include "ui/errors/Form11.h"
#include "ui/mail/Form77.h"
#include "ui/main/Form5.h"
#include "ui/main/NoticeWindow.h"
#include "ui/options/AccessWindows.h"
#include "ui/options/Form10.h"
#include "ui/options/Form24.h"
#include "ui/options/Form25.h"
#include "ui/reminders/Form3.h"

#include "runtime/controls/Mnemonics.h"
#include "runtime/controls/OptionButtonArray.h"
#include "runtime/controls/VbComboBox.h"

#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTabBar>
#include <QTest>

namespace optionstest {
namespace {

using testsupport::AccessKey;

QStringList faultsAsShown(const QWidget& window) { return testsupport::keyFaults(window); }

/// Presses the key of each label and tab as the window shows now and names those that miss:
/// a label's key must give its field the focus, a tab's key must open the tab. (A button's or
/// box's key would act; that it is the only one with its letter is checked above.)
QStringList keysThatMiss(QWidget& window) {
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window)) return {window.objectName() + QStringLiteral(": not active")};
    QStringList missed;
    const QList<AccessKey> keys = testsupport::accessKeys(window);
    const auto press = [&window](const AccessKey& key) {
        QTest::keyClick(&window, key.letter.toLatin1(), Qt::AltModifier);
        settle();
    };
    for (const AccessKey& key : keys) {
        const auto* label = qobject_cast<const QLabel*>(key.control);
        // A field that is disabled (mail settings while no mail is sent) takes no focus.
        if (label == nullptr || label->buddy() == nullptr || !label->buddy()->isEnabled()) continue;
        press(key);
        if (!label->buddy()->hasFocus()) missed << key.caption + QStringLiteral(" misses ") + label->buddy()->objectName();
    }
    for (const AccessKey& key : keys) {
        auto* tabs = qobject_cast<QTabBar*>(key.control);
        if (tabs == nullptr) continue;
        const int shown = tabs->currentIndex();
        press(key);
        if (tabs->currentIndex() != key.tab) missed << key.caption + QStringLiteral(" opens no tab");
        tabs->setCurrentIndex(shown);
    }
    return missed;
}

/// A window of one page, opened as the program opens it; `close` puts it away again.
struct SmallWindow {
    const char* name;
    std::function<QWidget*()> open;
    std::function<void(QWidget*)> close = [](QWidget* window) { delete window; };
};

/// Every window of one page, over a loaded main window.
QList<SmallWindow> smallWindows() {
    const auto keep = [](QWidget* window) { window->hide(); };
    return {
        {"close notice", [] { return new Form5(nullptr, false); }},
        {"notice window", [] {
             mainwindow::NoticeWindow::tell({QStringLiteral("Quillaby"), QStringLiteral("The backup failed."), 2, {}});
             return static_cast<QWidget*>(mainwindow::NoticeWindow::shown());
         }},
        {"reminder window", [] {
             auto* reminder = new Form3(gForm1);
             reminder->pTag = scheduler::OccurrenceKey::row(1);
             return reminder;
         }},
        {"login", [] { return new Form24(gForm1); }},
        {"access options", [] { return new Form25(gForm1); }},
        {"About", [] {
             options::OpenAbout(gForm1);
             return static_cast<QWidget*>(gForm10.data());
         }},
        {"program error", [] { return new Form11; }},
        {"mail window", [] { return static_cast<QWidget*>(gForm77); }, keep},
    };
}

/// What `find` finds in each small window, shown.
QStringList inSmallWindows(const std::function<QStringList(QWidget&)>& find) {
    QStringList found;
    for (const SmallWindow& small : smallWindows()) {
        QPointer<QWidget> window = small.open();
        window->show();
        settle();
        for (const QString& line : find(*window)) found << QString::fromLatin1(small.name) + QStringLiteral(": ") + line;
        if (window) small.close(window);
    }
    return found;
}

class WindowsKeysTest : public WindowsInRegionTest, public ::testing::WithParamInterface<Region> {
protected:
    WindowsKeysTest() {
        useRegion(GetParam());
        // The editor's tests click the kinds through; their fields are the same in any clock.
        useLook({"Light", false, 1.0, {1280, 800}});
    }

    /// What breaks the rule in the editor, for every kind of schedule on both pages, and on the
    /// Advanced page as each action shows it switched on, every field of it enabled (a file to
    /// open; an e-mail with settings of its own and a login).
    QStringList faultsInTheEditor(Form2& editor, const std::function<QStringList()>& find) {
        QStringList found;
        for (int kind = 0; kind < editor.cmbType->listCount(); ++kind) {
            editor.cmbType->setListIndex(kind);
            editor.opPlanned->button(2)->click();  // the specified time's date box and clock
            for (const QString& line : onEveryPage(*editor.TabControl1->tabBar(), find))
                found << editor.cmbType->list(kind) + QStringLiteral(" / ") + line;
        }
        const std::pair<const char*, std::function<void()>> actions[] = {
            {"file to open", [&editor] { editor.chEnableTask->setChecked(true); }},
            {"e-mail", [&editor] {
                 editor.chEnableEmail->setChecked(true);
                 editor.opEmail->button(1)->click();
                 editor.chAuthentication->setChecked(true);
             }},
        };
        editor.TabControl1->setCurrentIndex(1);
        for (const auto& [action, switchOn] : actions) {
            switchOn();
            settle();
            for (const QString& line : find())
                found << QString::fromLatin1(action) + QStringLiteral(" on / ") + editor.TabControl1->tabText(1) +
                             QStringLiteral(": ") + line;
        }
        editor.chEnableMessage->setChecked(true);
        editor.TabControl1->setCurrentIndex(0);
        found.removeDuplicates();
        return found;
    }
};

TEST_P(WindowsKeysTest, NoTwoControlsOfAPageShareAKeyAndAMarkedLabelNamesAField) {
    Form1& main = load();
    main.show();
    main.ChangeSearch();  // the search bar's choices count too
    QStringList found;
    for (const QString& line : onEveryPage(*main.TabControl1, [&main] { return faultsAsShown(main); }))
        found << QStringLiteral("main window: ") + line;
    Form2& editor = openEditor();
    for (const QString& line : faultsInTheEditor(editor, [&editor] { return faultsAsShown(editor); }))
        found << QStringLiteral("editor: ") + line;
    Form4& options = open();
    options.show();
    for (const QString& line : onEveryPage(*options.TabControl1->tabBar(), [&options] { return faultsAsShown(options); }))
        found << QStringLiteral("options: ") + line;
    found << inSmallWindows([](QWidget& window) { return faultsAsShown(window); });
    EXPECT_TRUE(found.isEmpty()) << lines(found);
}

TEST_P(WindowsKeysTest, EachLabelsKeyReachesItsFieldAndEachTabsKeyItsPage) {
    Form1& main = load();
    main.show();
    QStringList found;
    for (const QString& line : keysThatMiss(main)) found << QStringLiteral("main window: ") + line;
    Form2& editor = openEditor();
    for (const QString& line : faultsInTheEditor(editor, [&editor] { return keysThatMiss(editor); }))
        found << QStringLiteral("editor: ") + line;
    Form4& options = open();
    options.show();
    for (const QString& line : onEveryPage(*options.TabControl1->tabBar(), [&options] { return keysThatMiss(options); }))
        found << QStringLiteral("options: ") + line;
    found << inSmallWindows([](QWidget& window) { return keysThatMiss(window); });
    EXPECT_TRUE(found.isEmpty()) << lines(found);
}

/// The letters of `cancel`'s caption that no other control takes where the window shows
/// (`everywhere` runs `find` wherever the window shows, on every page and in every state).
QSet<QChar> lettersLeftFor(const QPushButton& cancel, const QWidget& window,
                           const std::function<void(const std::function<QStringList()>&)>& everywhere) {
    QSet<QChar> taken;
    everywhere([&] {
        for (const AccessKey& key : testsupport::accessKeys(window))
            if (key.control != &cancel) taken.insert(key.letter);
        return QStringList();
    });
    QSet<QChar> left;
    for (const QChar c : controls::withoutMnemonic(cancel.text()))
        if (c.isLetterOrNumber() && c.unicode() < 128 && !taken.contains(c.toLower())) left.insert(c.toLower());
    return left;
}

// Cancel, which Esc reaches too, keeps a key of its own where the window's other controls leave
// a letter of its caption free ("Abbrechen" in the German editor); where none is left it
// goes without.
TEST_P(WindowsKeysTest, CancelKeepsAKeyWhereTheOthersLeaveALetter) {
    load();
    struct Window {
        const char* name;
        QWidget* window;
        QPushButton* cancel;
        std::function<void(const std::function<QStringList()>&)> everywhere;
    };
    Form2& editor = openEditor();
    Form4& options = open();
    options.show();
    auto* reminder = new Form3(gForm1);
    reminder->pTag = scheduler::OccurrenceKey::row(1);
    reminder->pIsTask = true;  // a reminder that runs a program has Cancel
    reminder->pIcon = 2;
    reminder->show();
    auto* login = new Form24(gForm1);
    login->show();
    auto* access = new Form25(gForm1);
    access->show();
    const auto onItsOnePage = [](const std::function<QStringList()>& find) { find(); };
    const Window windows[] = {
        {"editor", &editor, editor.bnCancel,
         [this, &editor](const std::function<QStringList()>& find) { faultsInTheEditor(editor, find); }},
        {"options", &options, options.bnCancel,
         [&options](const std::function<QStringList()>& find) { onEveryPage(*options.TabControl1->tabBar(), find); }},
        {"reminder window", reminder, reminder->bnCancel, onItsOnePage},
        {"login", login, login->bnCancel, onItsOnePage},
        {"access options", access, access->bnCancel, onItsOnePage},
    };
    QStringList found;
    for (const Window& w : windows) {
        const QSet<QChar> left = lettersLeftFor(*w.cancel, *w.window, w.everywhere);
        const QChar letter = testsupport::accesskeys::letterOf(w.cancel->text());
        if (!left.isEmpty() && letter.isNull())
            found << QString::fromLatin1(w.name) + QStringLiteral(": \"") + w.cancel->text() + QStringLiteral("\" has no key");
    }
    delete reminder;
    delete login;
    delete access;
    EXPECT_TRUE(found.isEmpty()) << lines(found);
}

INSTANTIATE_TEST_SUITE_P(Languages, WindowsKeysTest, ::testing::Values(kEnglish, kGerman),
                         [](const ::testing::TestParamInfo<Region>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace optionstest
