// The language choice of the options window: German, English and German again with a task
// editor, the main window and the options window open. Every text of the open windows is
// relabelled (the same texts a window loaded in that language shows), no value changes, and
// the task the editor saves afterwards is stored exactly as before.

#include "OptionsWindowFixture.h"

#include "tests/runtime/controls/QtPrinting.h"

#include "ui/editor/Form2.h"
#include "ui/errors/Form11.h"
#include "ui/main/Form5.h"
#include "ui/reminders/Form3.h"
#include "ui/mail/Form77.h"
#include "ui/options/AccessWindows.h"
#include "ui/options/Form10.h"
#include "ui/options/LanguageList.h"

#include "runtime/controls/ReportColumn.h"
#include "runtime/controls/ReportList.h"
#include "runtime/controls/Mnemonics.h"
#include "runtime/controls/VbComboBox.h"
#include "runtime/dao/Recordset.h"
#include "texts/InterfaceTexts.h"
#include "texts/mLanguageEng.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QTabWidget>

#include <algorithm>

namespace optionstest {
namespace {

/// Named by the control's name, or by its class when it has none. The lists below are sorted:
/// the order in which a window holds its children changes as its pages are shown.
QString keyOf(const QObject* control, int) {
    const QString name = control->objectName();
    return name.isEmpty() ? QString::fromLatin1(control->metaObject()->className()) : name;
}

/// Every text of a window that its interface language decides: its title, captions of labels,
/// buttons, group boxes and pages, and the entries of its lists.
QStringList captionsOf(const QWidget& window) {
    QStringList texts{QStringLiteral("title=") + window.windowTitle()};
    const QList<QObject*> children = window.findChildren<QObject*>();
    for (int i = 0; i < children.size(); ++i) {
        const QObject* child = children.at(i);
        const QString key = keyOf(child, i);
        if (const auto* label = qobject_cast<const QLabel*>(child)) texts << key + QLatin1Char('=') + label->text();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(child)) texts << key + QLatin1Char('=') + button->text();
        else if (const auto* group = qobject_cast<const QGroupBox*>(child)) texts << key + QLatin1Char('=') + group->title();
        else if (const auto* text = qobject_cast<const QPlainTextEdit*>(child); text != nullptr && text->isReadOnly())
            texts << key + QLatin1Char('=') + text->toPlainText();
        else if (const auto* tabs = qobject_cast<const QTabWidget*>(child)) {
            for (int tab = 0; tab < tabs->count(); ++tab) texts << key + QLatin1Char('=') + tabs->tabText(tab);
        } else if (const auto* combo = qobject_cast<const controls::VbComboBox*>(child)) {
            for (int entry = 0; entry < combo->listCount(); ++entry) texts << key + QLatin1Char('=') + combo->list(entry);
        } else if (const auto* list = qobject_cast<const QListWidget*>(child)) {
            for (int row = 0; row < list->count(); ++row) texts << key + QLatin1Char('=') + list->item(row)->text();
        }
    }
    texts.sort();
    return texts;
}

/// Every value a user can change in a window: fields, check marks, chosen entries, numbers.
QStringList valuesOf(const QWidget& window) {
    QStringList values;
    const QList<QObject*> children = window.findChildren<QObject*>();
    for (int i = 0; i < children.size(); ++i) {
        const QObject* child = children.at(i);
        const QString key = keyOf(child, i);
        if (const auto* field = qobject_cast<const QLineEdit*>(child)) {
            // The fields inside a spin box or a combo box are read through their owner.
            if (qobject_cast<const QAbstractSpinBox*>(field->parent()) == nullptr) values << key + QLatin1Char('=') + field->text();
        } else if (const auto* text = qobject_cast<const QPlainTextEdit*>(child)) {
            // A read-only text (the editor's summary) is built from the texts: a caption.
            if (!text->isReadOnly()) values << key + QLatin1Char('=') + text->toPlainText();
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(child)) {
            if (button->isCheckable()) values << key + (button->isChecked() ? QStringLiteral("=on") : QStringLiteral("=off"));
        } else if (const auto* combo = qobject_cast<const controls::VbComboBox*>(child)) {
            values << key + QLatin1Char('=') + QString::number(combo->listIndex());
        } else if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(child)) {
            values << key + QLatin1Char('=') + spin->text();
        } else if (const auto* slider = qobject_cast<const QAbstractSlider*>(child)) {
            values << key + QLatin1Char('=') + QString::number(slider->value());
        }
    }
    values.sort();
    return values;
}

/// The entries in which two lists differ, one "left | right" line each (empty when equal).
std::string differences(const QStringList& left, const QStringList& right) {
    QStringList lines;
    for (qsizetype i = 0; i < std::max(left.size(), right.size()); ++i) {
        const QString a = i < left.size() ? left.at(i) : QStringLiteral("<none>");
        const QString b = i < right.size() ? right.at(i) : QStringLiteral("<none>");
        if (a != b) lines << a + QStringLiteral("  |  ") + b;
    }
    return lines.join(QLatin1Char('\n')).toStdString();
}

/// A Tasks row as stored: each field's name, kind and text.
QStringList storedRow(const schedtest::TaskDatabase& db, qint32 id) {
    dao::Recordset rs = db.database().OpenRecordset(QStringLiteral("SELECT * FROM Tasks WHERE ID = ?"), dao::dbOpenSnapshot,
                                                    {vb::Variant(id)});
    QStringList fields;
    for (int i = 0; i < rs.Fields().Count(); ++i) {
        const vb::Variant value = rs.Fields(i).Value();
        fields << QStringLiteral("%1:%2:%3").arg(rs.Fields(i).Name()).arg(static_cast<int>(value.type())).arg(value.isNull() ? QStringLiteral("<Null>") : value.toString());
    }
    rs.Close();
    return fields;
}

class OptionsLanguageTest : public OptionsWindowTest {
protected:
    ~OptionsLanguageTest() override {
        for (const QPointer<QWidget>& window : opened_) delete window.data();
        mLanguageEng::lngEng();
    }

    Form2* openEditor(qint32 id) {
        QPointer<Form2> editor = new Form2(gForm1);
        editor->pID = id;
        editor->Show();
        opened_.append(editor.data());
        return editor.data();
    }
    /// Chooses the language of that name in the open options window and applies it.
    void applyLanguage(Form4& window, const QString& name) {
        const QList<QListWidgetItem*> rows = window.lstLanguage->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(rows.size(), 1) << name.toStdString();
        window.lstLanguage->clearSelection();
        rows.first()->setSelected(true);
        window.bnApply_Click();
        EXPECT_TRUE(reports->reports.isEmpty()) << reports->reports.join('\n').toStdString();
    }
    /// The captions of a window of the same kind loaded now, in the language in use.
    QStringList freshCaptions(QWidget* window) {
        opened_.append(window);
        return captionsOf(*window);
    }

    QList<QPointer<QWidget>> opened_;
};

TEST_F(OptionsLanguageTest, GermanEnglishGermanRelabelsEveryOpenWindowAndChangesNoValue) {
    load();
    const qint32 id = db.add(maintest::TaskRow::hourly(QStringLiteral("5"), vb::DateTimeSerial(2025, 1, 1, 0, 0, 0))
                                 .lead(0, 20)
                                 .note(QStringLiteral("keep me"))
                                 .set(QStringLiteral("AcionType"), qint16(1))
                                 .set(QStringLiteral("SoundType"), qint16(1))
                                 .set(QStringLiteral("EmailDefaultSettings"), true));
    // The row as the editor stores it, before any change of language.
    openEditor(id)->bnSave_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QStringList rowBefore = storedRow(db, id);

    Form2* editor = openEditor(id);
    options::OpenAbout(gForm1);
    ASSERT_TRUE(gForm10);
    opened_.append(gForm10.data());
    auto* errorWindow = new Form11;
    errorWindow->show();
    opened_.append(errorWindow);
    Form4& window = open();
    window.TabControl1->setCurrentIndex(Form4::kEmailPage);
    window.txtServer->setText(QStringLiteral("typed, not yet applied"));
    const auto windows = [&] { return QList<QWidget*>{static_cast<QWidget*>(editor), static_cast<QWidget*>(&window), static_cast<QWidget*>(gForm10.data()), static_cast<QWidget*>(errorWindow), static_cast<QWidget*>(gForm77)}; };
    QList<QStringList> english, values;
    for (QWidget* open : windows()) {
        english << captionsOf(*open);
        values << valuesOf(*open);
    }

    applyLanguage(window, QStringLiteral("German"));
    EXPECT_EQ(window.TabControl1->tabText(Form4::kGeneralPage), QStringLiteral("Allgemein"));
    EXPECT_EQ(controls::withoutMnemonic(editor->bnSave->text()), QStringLiteral("Speichern"));
    EXPECT_EQ(gForm77->windowTitle(), lggSendingEmailNotification);
    EXPECT_NE(lggSendingEmailNotification, QStringLiteral("Sending e-mail notification"));
    // Every text as a window loaded in German shows it.
    auto* freshEditor = new Form2(gForm1);
    freshEditor->pID = id;
    freshEditor->Show();
    EXPECT_EQ(differences(captionsOf(*editor), freshCaptions(freshEditor)), "");
    delete freshEditor;
    auto* freshOptions = new Form4(gForm1);
    freshOptions->Show();
    EXPECT_EQ(differences(captionsOf(window), freshCaptions(freshOptions)), "");
    delete freshOptions;
    QList<QStringList> german;
    for (QWidget* open : windows()) german << captionsOf(*open);
    for (int i = 0; i < windows().size(); ++i) {
        EXPECT_NE(german.at(i), english.at(i)) << windows().at(i)->objectName().toStdString();
        EXPECT_EQ(differences(valuesOf(*windows().at(i)), values.at(i)), "") << windows().at(i)->objectName().toStdString();
    }

    applyLanguage(window, QStringLiteral("English"));
    for (int i = 0; i < windows().size(); ++i) {
        EXPECT_EQ(differences(captionsOf(*windows().at(i)), english.at(i)), "") << windows().at(i)->objectName().toStdString();
        EXPECT_EQ(differences(valuesOf(*windows().at(i)), values.at(i)), "") << windows().at(i)->objectName().toStdString();
    }
    EXPECT_EQ(storedPreference(QStringLiteral("Language")), QStringLiteral("0"));

    applyLanguage(window, QStringLiteral("German"));
    for (int i = 0; i < windows().size(); ++i) {
        EXPECT_EQ(differences(captionsOf(*windows().at(i)), german.at(i)), "") << windows().at(i)->objectName().toStdString();
        EXPECT_EQ(differences(valuesOf(*windows().at(i)), values.at(i)), "") << windows().at(i)->objectName().toStdString();
    }
    EXPECT_EQ(window.TabControl1->currentIndex(), Form4::kEmailPage);

    editor->bnSave_Click();
    EXPECT_EQ(differences(storedRow(db, id), rowBefore), "");
}

/// The main window's texts that its interface language decides: the lists' column captions,
/// the tabs and the toolbar's buttons.
QStringList mainWindowCaptions() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // a rebuilt toolbar's old buttons
    QStringList texts;
    for (const controls::ReportList* list : {gForm1->repTasksShow, gForm1->repTasksOnce, gForm1->repTasksRegular, gForm1->repTasksLog})
        for (int position = 0; position < list->columnCount(); ++position)
            texts << list->objectName() + QLatin1Char('=') + list->column(position).caption();
    for (int tab = 0; tab < gForm1->TabControl1->count(); ++tab) texts << QStringLiteral("tab=") + gForm1->TabControl1->tabText(tab);
    for (const QToolBar* bar : gForm1->findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
        for (const QAbstractButton* button : bar->findChildren<QAbstractButton*>()) texts << QStringLiteral("button=") + button->text();
    texts.sort();
    return texts;
}

TEST_F(OptionsLanguageTest, TheMainWindowAndTheCloseNoticeAreRelabelledAndReminderWindowsClosed) {
    Form4& window = open();
    const QStringList english = mainWindowCaptions();
    auto* notice = new Form5(nullptr, false);
    notice->show();
    opened_.append(notice);
    const auto openReminderWindow = [] {
        QPointer<Form3> reminder = new Form3(gForm1);
        reminder->pTag = scheduler::OccurrenceKey::row(1);
        reminder->show();
        return reminder;
    };
    const QPointer<Form3> reminderWindows[] = {openReminderWindow(), openReminderWindow()};

    applyLanguage(window, QStringLiteral("German"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(reminderWindows[0]) << "reminder windows are closed, not relabelled";
    EXPECT_FALSE(reminderWindows[1]);
    const QStringList german = mainWindowCaptions();
    EXPECT_NE(german, english);
    EXPECT_EQ(controls::withoutMnemonic(gForm1->TabControl1->tabText(0)), lggUnclosedReminders);
    EXPECT_EQ(gForm1->repTasksRegular->column(5).caption(), lggStartDate);
    EXPECT_EQ(controls::withoutMnemonic(notice->chDontShowAgain->text()), QStringLiteral("Diese Meldung nicht mehr anzeigen"));

    applyLanguage(window, QStringLiteral("English"));
    EXPECT_EQ(differences(mainWindowCaptions(), english), "");
    EXPECT_EQ(controls::withoutMnemonic(notice->chDontShowAgain->text()), lggDontShowAgain);
    applyLanguage(window, QStringLiteral("German"));
    EXPECT_EQ(differences(mainWindowCaptions(), german), "");
}

TEST_F(OptionsLanguageTest, EnglishIsRestoredBeforeATranslationIsLaidOver) {
    Form4& window = open();
    // A text the translation does not have keeps no earlier language's words.
    const QString english = lggSendingEmailNotification;
    lggSendingEmailNotification = QStringLiteral("left from another language");
    lggOptions = QStringLiteral("left from another language");
    applyLanguage(window, QStringLiteral("German"));
    EXPECT_EQ(lggOptions, QStringLiteral("Optionen"));
    EXPECT_NE(lggSendingEmailNotification, QStringLiteral("left from another language"));
    applyLanguage(window, QStringLiteral("English"));
    EXPECT_EQ(lggSendingEmailNotification, english);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Options"));
}

TEST_F(OptionsLanguageTest, OkStoresTheLanguageAndTheListShowsTheStoredChoice) {
    Form4& window = open();
    const QList<QListWidgetItem*> german = window.lstLanguage->findItems(QStringLiteral("German"), Qt::MatchExactly);
    ASSERT_EQ(german.size(), 1);
    EXPECT_EQ(window.lstLanguage->item(0)->text(), QStringLiteral("English"));
    window.lstLanguage->clearSelection();
    german.first()->setSelected(true);
    const QString stored = QString::number(german.first()->data(Qt::UserRole).toInt());
    window.bnOK_Click();
    EXPECT_FALSE(gForm4);
    EXPECT_EQ(storedPreference(QStringLiteral("Language")), stored);
    EXPECT_EQ(lggOptions, QStringLiteral("Optionen"));
    Form4& again = open();
    const QList<QListWidgetItem*> selected = again.lstLanguage->selectedItems();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.first()->text(), QStringLiteral("German"));
    EXPECT_EQ(again.windowTitle(), QStringLiteral("Optionen"));
}

// The keyboard starts from the stored choice: the list's focus is on the chosen language when
// Tab reaches the list, Up chooses the one above it, and Enter (the window's OK) stores that one.
TEST_F(OptionsLanguageTest, TheListsFocusFollowsItsChoice) {
    QList<options::LanguageChoice> choices;
    options::ReadLanguageChoices(choices);
    const auto german = std::find_if(choices.cbegin(), choices.cend(),
                                     [](const options::LanguageChoice& c) { return c.name == QStringLiteral("German"); });
    ASSERT_NE(german, choices.cend());
    ASSERT_NE(german, choices.cbegin()) << "a language above German";
    const options::LanguageChoice above = *(german - 1);
    options::StoreLanguageId(german->id);
    Form4& window = open();
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.TabControl1->setCurrentWidget(window.TabControlPage4);
    window.lstLanguage->setFocus(Qt::TabFocusReason);
    ASSERT_NE(window.lstLanguage->currentItem(), nullptr);
    EXPECT_EQ(window.lstLanguage->currentItem()->text(), QStringLiteral("German")) << "the focus on the choice";

    QTest::keyClick(window.lstLanguage, Qt::Key_Up);
    const QList<QListWidgetItem*> chosen = window.lstLanguage->selectedItems();
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.first()->text(), above.name);
    QTest::keyClick(window.lstLanguage, Qt::Key_Return);
    EXPECT_FALSE(gForm4) << "Enter is OK";
    EXPECT_EQ(storedPreference(QStringLiteral("Language")), QString::number(above.id));
}

}  // namespace
}  // namespace optionstest
