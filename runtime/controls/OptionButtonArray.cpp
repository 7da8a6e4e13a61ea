#include "runtime/controls/OptionButtonArray.h"

#include "runtime/controls/ControlErrors.h"

#include <QButtonGroup>
#include <QRadioButton>

namespace controls {

OptionButtonArray::OptionButtonArray(int count, QWidget* parent, const QString& name)
    : QObject(parent), group_(new QButtonGroup(this)) {
    setObjectName(name);
    group_->setExclusive(true);
    for (int index = 0; index < count; ++index) {
        auto* button = new QRadioButton(parent);
        button->setObjectName(QStringLiteral("%1(%2)").arg(name).arg(index));
        // Added to a group so that the options exclude each other wherever the window places
        // them; only the option that becomes chosen raises the event.
        group_->addButton(button, index);
        connect(button, &QRadioButton::toggled, this, [this, index](bool checked) {
            if (checked) emit click(index);
        });
        buttons_.append(button);
    }
}

QRadioButton* OptionButtonArray::button(int index) const {
    if (index < 0 || index >= count()) raiseNoSuchMember();
    return buttons_.at(index);
}

bool OptionButtonArray::value(int index) const { return button(index)->isChecked(); }

void OptionButtonArray::setValue(int index) { button(index)->setChecked(true); }

int OptionButtonArray::chosen() const { return group_->checkedId(); }

void OptionButtonArray::setCaption(int index, const QString& caption) { button(index)->setText(caption); }

}  // namespace controls
