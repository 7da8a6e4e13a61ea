#include "runtime/controls/ToolBarOverflow.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QToolBar>
#include <QToolButton>

#include <utility>

namespace controls {

namespace {

/// The object name Qt gives a toolbar's overflow arrow.
const QString kArrowName = QStringLiteral("qt_toolbar_ext_button");

bool opensTheMenu(const QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
        return static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton;
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down;
}

}  // namespace

ToolBarOverflow::ToolBarOverflow(QToolBar& bar) : QObject(&bar), bar_(bar) {
    arrow_ = bar.findChild<QToolButton*>(kArrowName, Qt::FindDirectChildrenOnly);
    if (arrow_ == nullptr) return;
    menu_ = new QMenu(arrow_);
    menu_->setObjectName(QStringLiteral("qbOverflowMenu"));
    arrow_->setFocusPolicy(Qt::TabFocus);
    arrow_->installEventFilter(this);
}

bool ToolBarOverflow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != arrow_) return QObject::eventFilter(watched, event);
    if (opensTheMenu(event)) {
        open();
        return true;
    }
    // The arrow's own click would unfold the bar: it never gets one.
    const bool ownClick = event->type() == QEvent::MouseButtonRelease ||
                          (event->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(event)->isAutoRepeat());
    return ownClick || QObject::eventFilter(watched, event);
}

void ToolBarOverflow::open() {
    fill();
    if (menu_->isEmpty()) return;
    // Below the arrow, its right edge under the arrow's (the arrow stands at the bar's end).
    const QPoint below(arrow_->width() - menu_->sizeHint().width(), arrow_->height());
    menu_->popup(arrow_->mapToGlobal(below));
}

void ToolBarOverflow::fill() {
    menu_->clear();
    // A group's line only between commands that the menu lists.
    bool groupEnded = false;
    for (QAction* action : bar_.actions()) {
        if (!action->isVisible()) continue;
        if (action->isSeparator()) {
            groupEnded = !menu_->isEmpty();
            continue;
        }
        const QWidget* shown = bar_.widgetForAction(action);
        if (shown != nullptr && shown->isVisible()) continue;  // on the bar itself
        if (std::exchange(groupEnded, false)) menu_->addSeparator();
        menu_->addAction(action);
    }
}

}  // namespace controls
