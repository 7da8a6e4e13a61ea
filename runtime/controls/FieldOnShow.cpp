#include "runtime/controls/FieldOnShow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>

namespace controls {

void showAndFocusField(QWidget& field) {
    QList<QWidget*> outerFirst;
    for (QWidget* w = &field; w != nullptr && !w->isWindow(); w = w->parentWidget()) outerFirst.prepend(w);
    for (QWidget* w : outerFirst) {
        auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
        if (stack == nullptr) continue;
        // A tab widget's stack through the tab widget, whose tabs (and lists of them) follow.
        if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget())) tabs->setCurrentWidget(w);
        else stack->setCurrentWidget(w);
    }
    // The page just shown is laid out before the scroll areas measure where the field lies.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (QWidget* w = field.parentWidget(); w != nullptr && !w->isWindow(); w = w->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(w)) area->ensureWidgetVisible(&field);
    field.setFocus(Qt::OtherFocusReason);
}

}  // namespace controls
