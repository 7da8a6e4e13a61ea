#include "runtime/controls/CheckBoxArray.h"

#include "runtime/controls/Mnemonics.h"

#include "runtime/controls/ControlErrors.h"

#include <QCheckBox>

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

}  // namespace controls
