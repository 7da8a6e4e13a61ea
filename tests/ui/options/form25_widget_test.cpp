// The access-options window on a real task database: no stored password is ever shown, each
// password is kept, removed or set anew, nothing can be saved without full access to a
// writable database or over settings that could not be read, and a failed save writes nothing.

#include "app/AccessConnection.h"
#include "core/PasswordVerifier.h"
#include "runtime/controls/Mnemonics.h"
#include "tests/support/access/AccessFixture.h"
#include "texts/InterfaceTexts.h"
#include "ui/options/AccessOptionsEdit.h"
#include "ui/options/AccessWindows.h"
#include "ui/options/Form25.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// Drives the access-options window as a user would and compares the AccessMode row before and
// after. A test usually writes the row with setRow, builds a Form25 on it, edits through act and
// the buttons, and reads the row back with field or expectStored. The window takes its state from
// the row and the global access flags when it is constructed, so both must be prepared first.
// Messages land in the fixture's boxes recorder and error reports in its reports recorder, and the
// tests count both.
enum class Action { Keep, Remove, TypeOver, Type };

/// Does to a password field what the user would, through the keyboard.
void act(QLineEdit* field, Action action, const QString& typed) {
    // The keys go to the field itself, so its own editing rules decide the outcome. Keep sends
    // nothing and the mask stays as loaded. Remove and Type select the whole text first, so one
    // Backspace, or the first typed character, takes the mask away.
    switch (action) {
    case Action::Keep: break;
    case Action::Remove:
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        break;
    case Action::TypeOver:  // the cursor stands after the mask: typed characters land there
        QTest::keyClicks(field, typed);
        break;
    case Action::Type:
        field->selectAll();
        QTest::keyClicks(field, typed);
        break;
    }
}

/// What the field stores afterwards: Null, the stored verifier unchanged, or a verifier of
/// `password`.
struct Stored {
    // The password is read for NewVerifierOf only; the other kinds leave it empty. A password that
    // was absent and is kept is expected as Null, not as Unchanged.
    enum class Kind { Null, Unchanged, NewVerifierOf } kind;
    QString password;
};

// A window that exists but is hidden does not count, so this tells whether the user would see it.
bool windowOfNameIsOpen(const QString& name) {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == name && widget->isVisible()) return true;
    return false;
}

}  // namespace

class Form25Test : public accesstest::AccessTest {
protected:
    // Tests compare a stored field with a fresh call of these helpers, which holds only while
    // verifierOf gives the same text for the same password.
    QString secret() const { return accesstest::verifierOf(QStringLiteral("Secret")); }
    QString other() const { return accesstest::verifierOf(QStringLiteral("Other")); }

    // Compares one field of the row with its value before the save. The parameter hides the
    // fixture's function of the same name, hence the qualified call. A failed ASSERT leaves only
    // this helper; the calling test goes on with its next check.
    static void expectStored(const char* field, const vb::Variant& before, const Stored& expected) {
        SCOPED_TRACE(field);
        const vb::Variant after = accesstest::AccessTest::field(field);
        switch (expected.kind) {
        case Stored::Kind::Null: EXPECT_TRUE(after.isNull()); break;
        case Stored::Kind::Unchanged: EXPECT_EQ(after.toString(), before.toString()); break;
        case Stored::Kind::NewVerifierOf:
            ASSERT_FALSE(after.isNull());
            // The password is checked against the stored text, since a new verifier need not equal
            // one computed here. The second check shows that the field really changed: for "Neu 1"
            // over "Secret" the old verifier must be gone.
            EXPECT_EQ(passwords::checkPassword(expected.password, after.toString()), passwords::Check::Match);
            EXPECT_NE(after.toString(), before.isNull() ? QString() : before.toString());
            break;
        }
    }
};

TEST_F(Form25Test, NoStoredPasswordIsShown) {
    // A full-access password, no read-only password, and read-only as the default mode: the mask
    // must appear in the first field only, and the second option must be the chosen one.
    setRow(secret(), null(), false);
    Form25 window;
    EXPECT_EQ(window.fdFullPW->text(), options::kPasswordMask);
    EXPECT_EQ(window.fdReadOnlyPW->text(), QString());
    for (QLineEdit* field : {window.fdFullPW, window.fdReadOnlyPW}) {
        EXPECT_EQ(field->echoMode(), QLineEdit::Password);
        EXPECT_FALSE(field->text().contains(QStringLiteral("Secret")));
        // The verifier's own text must not reach the field either, not just the password.
        EXPECT_FALSE(field->text().contains(QStringLiteral("pbkdf2")));
    }
    EXPECT_FALSE(window.Option1[0]->isChecked());
    EXPECT_TRUE(window.Option1[1]->isChecked());
    EXPECT_EQ(window.windowTitle(), lggF23Caption);
    EXPECT_EQ(window.Label2->text(), lggCurrentCatalogAccessOptions);
    EXPECT_EQ(window.Frame1->title(), lggDefaultAccessMode);
    // The captions may carry a mnemonic mark, which is taken out before the comparison with the
    // plain text.
    EXPECT_EQ(controls::withoutMnemonic(window.Option1[0]->text()), lggFullAccess);
    EXPECT_EQ(controls::withoutMnemonic(window.Option1[1]->text()), lggReadOnlyAccess);
    EXPECT_EQ(controls::withoutMnemonic(window.Label1->text()), lggPasswordColon);
    EXPECT_TRUE(window.bnOK->isEnabled());
}

TEST_F(Form25Test, EachPasswordIsKeptRemovedOrSetAnew) {
    // Each case gives the row before, what is done to each field, the mode clicked, and the row
    // after. In the case that types "Xy" behind the mask, the verifier must match "Xy" alone, not
    // the mask followed by "Xy".
    const struct {
        const char* name;
        vb::Variant full, readOnly;
        Action fullAction;
        const char* fullTyped;
        Action readOnlyAction;
        const char* readOnlyTyped;
        bool chooseFull;
        Stored fullAfter, readOnlyAfter;
    } cases[] = {
        {"keep both", secret(), other(), Action::Keep, "", Action::Keep, "", true,
         {Stored::Kind::Unchanged, {}}, {Stored::Kind::Unchanged, {}}},
        {"remove both", secret(), other(), Action::Remove, "", Action::Remove, "", false,
         {Stored::Kind::Null, {}}, {Stored::Kind::Null, {}}},
        {"set a new full password over the selected mask, keep read-only", secret(), other(), Action::Type,
         "Neu 1", Action::Keep, "", true, {Stored::Kind::NewVerifierOf, "Neu 1"}, {Stored::Kind::Unchanged, {}}},
        {"typing after the mask stores only what was typed", secret(), null(), Action::TypeOver, "Xy",
         Action::Keep, "", true, {Stored::Kind::NewVerifierOf, "Xy"}, {Stored::Kind::Null, {}}},
        {"set a read-only password where there was none", secret(), null(), Action::Keep, "", Action::Type,
         "Lesen", false, {Stored::Kind::Unchanged, {}}, {Stored::Kind::NewVerifierOf, "Lesen"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The row starts with the opposite default mode, so the click below has to change it: with
        // chooseFull true it goes from false to true. Otherwise a mode that was not saved would go
        // unnoticed.
        setRow(c.full, c.readOnly, !c.chooseFull);
        Form25 window;
        window.show();
        act(window.fdFullPW, c.fullAction, QString::fromUtf8(c.fullTyped));
        act(window.fdReadOnlyPW, c.readOnlyAction, QString::fromUtf8(c.readOnlyTyped));
        // The repetition gets the same text as the password. For Keep and Remove that text is
        // empty and nothing is typed, so these cases also show that neither needs a repetition.
        QTest::keyClicks(window.fdFullPWRepeat, QString::fromUtf8(c.fullTyped));
        QTest::keyClicks(window.fdReadOnlyPWRepeat, QString::fromUtf8(c.readOnlyTyped));
        QTest::mouseClick(window.Option1[c.chooseFull ? 0 : 1], Qt::LeftButton);
        window.bnOK->click();
        // This means "closed by OK" only because the window was shown above.
        EXPECT_FALSE(window.isVisible());
        expectStored("FullPW", c.full, c.fullAfter);
        expectStored("ReadOnlyPW", c.readOnly, c.readOnlyAfter);
        EXPECT_EQ(field("DefaultIsFull").toBool(), c.chooseFull);
    }
    EXPECT_EQ(reports->windowsShown, 0);
}

// Without a repetition one typo locked the user out of the mode for good.
TEST_F(Form25Test, ANewPasswordTypedDifferentlyTheSecondTimeStoresNothing) {
    const struct {
        const char* name;
        bool full;  // which password is new; the other is kept
        const char* typed;
        const char* repeated;
    } cases[] = {
        {"a typo in the full-access repetition", true, "Secret2", "Secert2"},
        {"no full-access repetition", true, "Secret2", ""},
        {"a read-only repetition that differs in case", false, "lesen", "Lesen"},
        {"a repetition with a trailing blank", false, "Lesen", "Lesen "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The default mode starts as full access and the click below chooses read-only. The checks
        // after the refused OK thus cover the mode as well as both passwords.
        setRow(secret(), other(), true);
        // The recorder outlives each pass, and the count of one message below is meant for this
        // case alone.
        boxes->shown.clear();
        Form25 window;
        window.show();
        QLineEdit* typedField = c.full ? window.fdFullPW : window.fdReadOnlyPW;
        QLineEdit* repetition = c.full ? window.fdFullPWRepeat : window.fdReadOnlyPWRepeat;
        QLineEdit* otherRepetition = c.full ? window.fdReadOnlyPWRepeat : window.fdFullPWRepeat;
        act(typedField, Action::Type, QString::fromUtf8(c.typed));
        QTest::keyClicks(repetition, QString::fromUtf8(c.repeated));
        QTest::keyClicks(otherRepetition, QStringLiteral("ignored: that password is kept"));
        QTest::mouseClick(window.Option1[1], Qt::LeftButton);
        window.bnOK->click();
        ASSERT_EQ(boxes->shown.size(), 1);
        EXPECT_EQ(boxes->shown[0].prompt, lggPasswordsDiffer);
        EXPECT_TRUE(window.isVisible());
        // focusWidget names the child that has the focus within the window, so this does not
        // depend on the window being the active one.
        EXPECT_EQ(window.focusWidget(), repetition);
        // The whole repetition is selected, so typing again replaces it. For the case without a
        // repetition both sides are empty.
        EXPECT_EQ(repetition->selectedText(), QString::fromUtf8(c.repeated));
        EXPECT_EQ(field("FullPW").toString(), secret());
        EXPECT_EQ(field("ReadOnlyPW").toString(), other());
        EXPECT_TRUE(field("DefaultIsFull").toBool());

        // Typed the same the second time, it is stored.
        repetition->setText(QString::fromUtf8(c.typed));
        window.bnOK->click();
        EXPECT_FALSE(window.isVisible());
        expectStored(c.full ? "FullPW" : "ReadOnlyPW", {}, {Stored::Kind::NewVerifierOf, QString::fromUtf8(c.typed)});
    }
}

TEST_F(Form25Test, CancelEscAndTheCloseBoxWriteNothing) {
    setRow(secret(), null(), true);
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        Form25 window;
        window.show();
        // The field is emptied first, so a save would store Null; the unchanged verifier below
        // then proves that nothing was written.
        act(window.fdFullPW, Action::Remove, {});
        if (way == 0) window.bnCancel->click();
        // Escape is sent to a field, not to the window, as it would arrive while the user is
        // typing.
        if (way == 1) QTest::keyClick(window.fdReadOnlyPW, Qt::Key_Escape);
        if (way == 2) window.close();
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(field("FullPW").toString(), secret());
    }
}

TEST_F(Form25Test, ReadOnlyAccessCannotOpenTheWindow) {
    setRow(secret(), null(), true);
    const struct {
        const char* name;
        std::function<void()> setUp;
    } states[] = {
        {"read-only access", [] { gAccessReadOnly = true; }},
        {"the read-only switch", [] { gReadOnly = true; }},
        {"a file that opens only read-only", [] { gDatabaseReadOnly = true; }},
        {"a database open read-only", [] { dbaccess::ConnectForAccess(true); }},
        {"no database", [] { gNotConnected = true; }},
    };
    for (const auto& state : states) {
        SCOPED_TRACE(state.name);
        // Each state starts from full access to a writable database. The flags alone are not
        // enough: the state that connects read-only leaves such a connection behind, so the
        // database is opened for writing again before setUp runs.
        gAccessReadOnly = gReadOnly = gDatabaseReadOnly = gNotConnected = false;
        dbaccess::ConnectForAccess(false);
        state.setUp();
        boxes->shown.clear();
        EXPECT_FALSE(options::OpenAccessOptions(nullptr));
        EXPECT_FALSE(windowOfNameIsOpen(QStringLiteral("Form25")));
        ASSERT_EQ(boxes->shown.size(), 1);
        // Read-only access would ask the login for full access: without a login window here,
        // the command says that it needs full access.
        EXPECT_EQ(boxes->shown[0].prompt, gAccessReadOnly ? lggFullAccessNeeded
                                                          : lggAccessOptionsReadOnly);
        EXPECT_EQ(os::msgbox::icon(boxes->shown[0].style), os::msgbox::vbInformation) << "a note, no warning";

        // Made directly, the window still shows only the mask and saves nothing.
        Form25 window;
        EXPECT_FALSE(window.bnOK->isEnabled());
        EXPECT_FALSE(window.Frame1->isEnabled());
        EXPECT_EQ(window.fdFullPW->text(), options::kPasswordMask);
        // click() does nothing on a disabled button, so the handler is called directly to test its
        // own refusal.
        window.bnOK_Click();
        EXPECT_EQ(field("FullPW").toString(), secret());
    }
}

TEST_F(Form25Test, SettingsThatCannotBeReadDisableOk) {
    deleteRow();
    Form25 window;
    EXPECT_EQ(reports->windowsShown, 1);
    EXPECT_FALSE(window.bnOK->isEnabled());
    EXPECT_EQ(window.Label2->text(), lggAccessOptionsUnreadable);
    // With no row there is no mode to show, so neither option may look like the stored one.
    EXPECT_FALSE(window.Option1[0]->isChecked() || window.Option1[1]->isChecked());
    // Even a save that reached the handler would drop the protection: it writes nothing.
    window.bnOK_Click();
    // The rows are counted because there is none to read a field from; a save that inserted a new
    // row would show here.
    dao::Recordset rows = gDatabase.OpenRecordset(QStringLiteral("SELECT * FROM AccessMode"), dao::dbOpenSnapshot);
    EXPECT_EQ(rows.RecordCount(), 0);
}

/// From now on the engine refuses every AccessMode row whose full-access password is not
/// `kept`: a save that changes it fails inside the database.
static void refuseAnyFullPasswordBut(const QString& kept) {
    // SQLite cannot add a CHECK to an existing table, so the table is built anew from its own
    // CREATE statement. That statement is read before the rename, while it still carries the name
    // AccessMode.
    dao::Recordset schema = gDatabase.OpenRecordset(
        QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'AccessMode'"), dao::dbOpenSnapshot);
    QString create = schema.Value(u"sql").toString();
    schema.Close();
    // The constraint goes in before the last closing bracket, as the last entry of the table
    // definition. IS is needed because a removed password is NULL: NULL = 'x' yields NULL, which a
    // CHECK lets pass, while NULL IS 'x' is false and refuses the row. The text is placed between
    // quotes unescaped, so it must hold no single quote.
    create.insert(create.lastIndexOf(QLatin1Char(')')), QStringLiteral(", CHECK (FullPW IS '%1')").arg(kept));
    gDatabase.Execute(QStringLiteral("ALTER TABLE AccessMode RENAME TO AccessModeBefore"));
    gDatabase.Execute(create);
    // The copied row has to satisfy the new constraint itself, so `kept` must be the password
    // already stored when this is called.
    gDatabase.Execute(QStringLiteral("INSERT INTO AccessMode SELECT * FROM AccessModeBefore"));
    gDatabase.Execute(QStringLiteral("DROP TABLE AccessModeBefore"));
}

TEST_F(Form25Test, AFailedSaveWritesNothingAndKeepsTheWindowOpen) {
    setRow(secret(), other(), true);
    refuseAnyFullPasswordBut(secret());
    Form25 window;
    window.show();
    // A removal asks for no repetition, so the save gets past the window's own checks and fails in
    // the database. The mode is changed too, so a partial write would show in one of the fields
    // below.
    act(window.fdFullPW, Action::Remove, {});
    QTest::mouseClick(window.Option1[1], Qt::LeftButton);
    window.bnOK->click();
    EXPECT_EQ(reports->windowsShown, 1);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(field("FullPW").toString(), secret());
    EXPECT_EQ(field("ReadOnlyPW").toString(), other());
    EXPECT_TRUE(field("DefaultIsFull").toBool());
}

TEST_F(Form25Test, OpenAccessOptionsShowsTheWindowModally) {
    setRow(null(), null(), true);
    // OpenAccessOptions does not return until its window is closed, so the input is queued
    // beforehand and runs in the window's event loop. The OK click at its end is what lets the
    // call return.
    QTimer::singleShot(0, [] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<Form25*>(widget);
            if (!window || !window->isVisible()) continue;
            EXPECT_TRUE(window->isModal());
            QTest::keyClicks(window->fdFullPW, QStringLiteral("Secret"));
            QTest::keyClicks(window->fdFullPWRepeat, QStringLiteral("Secret"));
            window->bnOK->click();
        }
    });
    EXPECT_TRUE(options::OpenAccessOptions(nullptr));
    EXPECT_EQ(passwords::checkPassword(QStringLiteral("Secret"), field("FullPW").toString()), passwords::Check::Match);
}
