// The mouse wheel over a value field of the editor and the options window, on a screen too small
// for their pages so that the pages scroll: a field without the focus keeps its value and the
// page scrolls on; a field with the focus takes the wheel as before. A control that keeps the
// focus while the page scrolls it away shows again when its access key reaches it.

#include "WindowsInRegionFixture.h"

#include "tests/support/AccessKeys.h"

#include "runtime/controls/DatePicker.h"
#include "runtime/controls/MonthView.h"
#include "runtime/controls/ScrollingPages.h"
#include "runtime/controls/VbComboBox.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QDateEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QWheelEvent>

namespace optionstest {
namespace {

/// One turn of the wheel down where the pointer is over `field`, as the desktop delivers it: to
/// the innermost widget under the pointer, spontaneous, free to go on to its parents.
void turnWheelOver(QWidget& field) {
    QWidget* window = field.window();
    const QPoint centre = field.mapTo(window, field.rect().center());
    QWidget* under = window->childAt(centre);
    ASSERT_NE(under, nullptr) << qPrintable(field.objectName());
    const QPointF local = under->mapFrom(window, centre);
    QWheelEvent wheel(local, under->mapToGlobal(local), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QApplication::instance()->notify(under, &wheel);
    settle();
}

/// A value field: the control, the value it shows, and the page it is on.
struct Field {
    QString name;
    QWidget* control;
    std::function<QString()> value;
    std::function<void()> show;  ///< its page, kind or option
};

class WindowsWheelTest : public WindowsInRegionTest {
protected:
    WindowsWheelTest() {
        useRegion(kEnglish);
        // A screen too small for the pages: they scroll up and down.
        useLook({"Small screen", false, 1.0, {1000, 360}});
    }

    /// What the wheel did that it should not have: a field without the focus that changed, or
    /// a page that did not scroll; a field with the focus that kept its value.
    static QStringList faultsOf(QWidget& window, controls::ScrollingPages& pages, const QList<Field>& fields,
                                QWidget& elsewhere) {
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window)) return {QStringLiteral("not active")};
        QStringList faults;
        for (const Field& field : fields) {
            field.show();
            settle();
            QScrollBar* bar = pages.verticalScrollBar();
            if (bar->maximum() == 0) {
                faults << field.name + QStringLiteral(": the page does not scroll on this screen");
                continue;
            }
            pages.ensureWidgetVisible(field.control);
            bar->setValue(std::min(bar->value(), bar->maximum() - 1));
            elsewhere.setFocus();
            settle();
            const QString before = field.value();
            const int scrolled = bar->value();
            turnWheelOver(*field.control);
            if (field.value() != before) faults << field.name + QStringLiteral(" changed without the focus: ") + field.value();
            if (bar->value() <= scrolled) faults << field.name + QStringLiteral(": the page did not scroll");
            pages.ensureWidgetVisible(field.control);
            field.control->setFocus();
            settle();
            turnWheelOver(*field.control);
            if (field.value() == before) faults << field.name + QStringLiteral(" kept its value with the focus");
        }
        return faults;
    }
};

TEST_F(WindowsWheelTest, AFieldWithoutTheFocusLetsThePageScrollAndKeepsItsValue) {
    Form2& editor = openEditor();
    const auto kind = [&editor](int kind) {
        return [&editor, kind] {
            editor.TabControl1->setCurrentIndex(0);
            editor.cmbType->setListIndex(kind);
        };
    };
    const auto list = [](controls::VbComboBox* box) { return [box] { return box->text(); }; };
    const QList<Field> editorFields = {
        {QStringLiteral("the one-time task's minute"), editor.cmbOMinutes->comboBox(), list(editor.cmbOMinutes), kind(5)},
        {QStringLiteral("the calendar"), editor.MonthView1->calendar(),
         [&editor] {
             const QCalendarWidget* calendar = editor.MonthView1->calendar();
             return QStringLiteral("%1-%2").arg(calendar->yearShown()).arg(calendar->monthShown());
         },
         kind(5)},
        {QStringLiteral("the daily interval"), editor.cmbDInterval->comboBox(), list(editor.cmbDInterval), kind(1)},
        {QStringLiteral("the start date"), editor.DTPicker3->dateEdit(),
         [&editor] { return editor.DTPicker3->displayText(); }, kind(1)},
    };
    QStringList found;
    auto* editorPages = editor.findChild<controls::ScrollingPages*>();
    ASSERT_NE(editorPages, nullptr);
    for (const QString& line : faultsOf(editor, *editorPages, editorFields, *editor.bnCancel))
        found << QStringLiteral("editor: ") + line;
    editor.close();

    Form4& options = open();
    const auto page = [&options](int page) { return [&options, page] { options.TabControl1->setCurrentIndex(page); }; };
    const QList<Field> optionFields = {
        {QStringLiteral("the fade's speed"), options.hscrAnimationSpeed,
         [&options] { return QString::number(options.hscrAnimationSpeed->value()); },
         [&options, page] {
             page(Form4::kWindowPage)();
             options.chWindowAnimation1->setChecked(true);
             options.hscrAnimationSpeed->setEnabled(true);
             QSlider& speed = *options.hscrAnimationSpeed;
             speed.setValue((speed.minimum() + speed.maximum()) / 2);
         }},
        {QStringLiteral("the backup's unit"), options.cmbBackupPeriod->comboBox(), list(options.cmbBackupPeriod),
         [&options, page] {
             page(Form4::kBackupPage)();
             options.cmbBackupPeriod->setListIndex(0);
         }},
    };
    auto* optionPages = options.findChild<controls::ScrollingPages*>();
    ASSERT_NE(optionPages, nullptr);
    for (const QString& line : faultsOf(options, *optionPages, optionFields, *options.bnCancel))
        found << QStringLiteral("options: ") + line;
    EXPECT_TRUE(found.isEmpty()) << lines(found);
}

/// Where an access key reaches a check box or a label's field that holds the focus already but
/// was scrolled out of view: the control must show whole (as much as fits, from its top) and a
/// check box must toggle, as its key does where it shows.
QStringList keysThatLeaveTheirControlUnseen(QWidget& window, controls::ScrollingPages& pages) {
    QStringList found;
    QScrollBar& bar = *pages.verticalScrollBar();
    const QRect view = pages.viewport()->rect();
    const auto placeOf = [&pages](const QWidget& control) {
        return QRect(control.mapTo(pages.viewport(), QPoint(0, 0)), control.size());
    };
    for (const testsupport::AccessKey& key : testsupport::accessKeys(window)) {
        auto* box = qobject_cast<QCheckBox*>(key.control);
        const auto* label = qobject_cast<QLabel*>(key.control);
        QWidget* control = box != nullptr ? box : label != nullptr ? label->buddy() : nullptr;
        if (control == nullptr || !control->isEnabled() || !pages.widget()->isAncestorOf(control)) continue;
        control->setFocus();
        settle();
        // Scrolled away, wherever the page lets it go out of view.
        for (const int end : {bar.maximum(), bar.minimum()}) {
            bar.setValue(end);
            if (!placeOf(*control).intersects(view)) break;
        }
        if (placeOf(*control).intersects(view)) continue;  // the page shows it from either end
        const bool checked = box != nullptr && box->isChecked();
        QTest::keyClick(&window, key.letter.toLatin1(), Qt::AltModifier);
        // A button's key clicks it a moment later.
        const bool toggled = box != nullptr && QTest::qWaitFor([box, checked] { return box->isChecked() != checked; });
        settle();
        const QRect place = placeOf(*control);
        const QRect seen = place.intersected(view);
        if (seen.top() != place.top() || seen.height() != std::min(place.height(), view.height()))
            found << key.caption + QStringLiteral(": ") + testsupport::accesskeys::nameOf(control) + QStringLiteral(" does not show");
        if (box != nullptr && !toggled) found << key.caption + QStringLiteral(": the box did not toggle");
        if (toggled) {
            QTest::keyClick(&window, key.letter.toLatin1(), Qt::AltModifier);  // as it was
            if (!QTest::qWaitFor([box, checked] { return box->isChecked() == checked; }))
                found << key.caption + QStringLiteral(": the box did not toggle back");
        }
        settle();
    }
    return found;
}

TEST_F(WindowsWheelTest, AnAccessKeyShowsItsControlWhereverThePageWasScrolled) {
    Form2& editor = openEditor();
    QStringList found;
    const auto shownAndActive = [](QWidget& window) {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    };
    ASSERT_TRUE(shownAndActive(editor));
    auto* editorPages = editor.findChild<controls::ScrollingPages*>();
    ASSERT_NE(editorPages, nullptr);
    editor.chEnableTask->setChecked(true);  // the Advanced page's fields enabled
    for (const QString& line : onEveryPage(*editor.TabControl1->tabBar(), [&] { return keysThatLeaveTheirControlUnseen(editor, *editorPages); }))
        found << QStringLiteral("editor: ") + line;
    editor.close();

    Form4& options = open();
    ASSERT_TRUE(shownAndActive(options));
    auto* optionPages = options.findChild<controls::ScrollingPages*>();
    ASSERT_NE(optionPages, nullptr);
    for (const QString& line : onEveryPage(*options.TabControl1->tabBar(), [&] { return keysThatLeaveTheirControlUnseen(options, *optionPages); }))
        found << QStringLiteral("options: ") + line;
    EXPECT_TRUE(found.isEmpty()) << lines(found);
}

}  // namespace
}  // namespace optionstest
