#include "runtime/controls/CheckBoxArray.h"

#include "runtime/controls/Mnemonics.h"

#include "runtime/controls/ControlErrors.h"

#include <QCheckBox>
#include <QKeyEvent>

#include <cstdlib>
#include <tuple>

namespace controls {

CheckBoxArray::CheckBoxArray(int first, int last, QWidget* parent, const QString& name)
    : QObject(parent), first_(first) {
    setObjectName(name);
    for (int index = first; index <= last; ++index) {
        auto* box = new QCheckBox(parent);
        box->setObjectName(QStringLiteral("%1(%2)").arg(name).arg(index));
        // A grid of days or months is clicked, not reached by a letter each.
        box->setProperty(kNoMnemonic, true);
        // toggled comes for the user's change and for a change made from code, never for a
        // setting that keeps the value.
        connect(box, &QCheckBox::toggled, this, [this, index] { emit click(index); });
        box->installEventFilter(this);
        boxes_.append(box);
    }
}

QCheckBox* CheckBoxArray::box(int index) const {
    if (index < first_ || index > last()) raiseNoSuchMember();
    return boxes_.at(index - first_);
}

int CheckBoxArray::value(int index) const { return box(index)->isChecked() ? 1 : 0; }

void CheckBoxArray::setValue(int index, int value) { box(index)->setChecked(value != 0); }

void CheckBoxArray::setCaption(int index, const QString& caption) { box(index)->setText(caption); }

void CheckBoxArray::setEnabled(bool enabled) {
    for (QCheckBox* box : boxes_) box->setEnabled(enabled);
}

namespace {

bool usable(const QCheckBox* box) { return box->isVisible() && box->isEnabled(); }

/// Where the box shows in its window (the array may span several group boxes).
QPoint centreOf(const QCheckBox* box) { return box->mapTo(box->window(), box->rect().center()); }

}  // namespace

QCheckBox* CheckBoxArray::boxBeside(const QCheckBox* from, int key) const {
    const auto at = boxes_.indexOf(from);
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
        const int step = key == Qt::Key_Left ? -1 : 1;
        for (auto i = at + step; i >= 0 && i < boxes_.size(); i += step)
            if (usable(boxes_.at(i))) return boxes_.at(i);
        return nullptr;
    }
    // Up and Down: the nearest row in that direction, and in it the box nearest the column.
    const QPoint here = centreOf(from);
    const int direction = key == Qt::Key_Up ? -1 : 1;
    QCheckBox* best = nullptr;
    std::tuple<int, int> bestDistance;
    for (QCheckBox* box : boxes_) {
        if (box == from || !usable(box)) continue;
        const QPoint there = centreOf(box);
        const int ahead = (there.y() - here.y()) * direction;
        if (ahead <= from->height() / 2) continue;
        const std::tuple<int, int> distance{ahead, std::abs(there.x() - here.x())};
        if (best == nullptr || distance < bestDistance) {
            best = box;
            bestDistance = distance;
        }
    }
    return best;
}

bool CheckBoxArray::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* keyEvent = static_cast<QKeyEvent*>(event);
    const int key = keyEvent->key();
    const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    if (!arrow || (keyEvent->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    if (QCheckBox* next = boxBeside(static_cast<QCheckBox*>(watched), key))
        next->setFocus(key == Qt::Key_Left || key == Qt::Key_Up ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    return true;  // at the edge the focus stays in the array
}

}  // namespace controls
