#include "runtime/controls/ValueFieldWheel.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QEvent>
#include <QScrollBar>

namespace controls {
namespace {

/// A field whose value the wheel steps. A scroll bar scrolls: the wheel is its purpose.
bool isValueField(const QObject* object) {
    if (qobject_cast<const QScrollBar*>(object) != nullptr) return false;
    return qobject_cast<const QComboBox*>(object) != nullptr || qobject_cast<const QAbstractSpinBox*>(object) != nullptr ||
           qobject_cast<const QAbstractSlider*>(object) != nullptr ||
           qobject_cast<const QCalendarWidget*>(object) != nullptr;
}

/// The value field that `widget` is or lies in (a calendar's day table, a spin box's text).
QWidget* fieldOf(QWidget* widget) {
    for (QWidget* w = widget; w != nullptr && !w->isWindow(); w = w->parentWidget())
        if (isValueField(w)) return w;
    return nullptr;
}

bool holdsTheFocus(const QWidget& field) {
    const QWidget* focused = QApplication::focusWidget();
    return focused != nullptr && (focused == &field || field.isAncestorOf(focused));
}

class WheelForFocusedFields final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Wheel) return false;
        const QWidget* field = fieldOf(qobject_cast<QWidget*>(watched));
        if (field == nullptr || holdsTheFocus(*field)) return false;
        // Unhandled, the event goes on to the field's parents: the page around it scrolls.
        event->ignore();
        return true;
    }
};

/// A field and the widgets it is made of (the wheel reaches the innermost one first); not its
/// drop-down part, a window of its own.
QList<QWidget*> partsOf(QWidget* field) {
    QList<QWidget*> parts{field};
    for (QWidget* part : field->findChildren<QWidget*>())
        if (part->window() == field->window()) parts << part;
    return parts;
}

}  // namespace

void wheelChangesOnlyFocusedFields(QWidget& window) {
    auto* filter = new WheelForFocusedFields(&window);
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (!isValueField(widget) || fieldOf(widget->parentWidget()) != nullptr) continue;
        for (QWidget* part : partsOf(widget)) {
            part->installEventFilter(filter);
            // The focus comes by a click or a key, never by the wheel passing over.
            if (part->focusPolicy() == Qt::WheelFocus) part->setFocusPolicy(Qt::StrongFocus);
        }
    }
}

}  // namespace controls
