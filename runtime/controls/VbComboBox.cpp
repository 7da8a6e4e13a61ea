#include "runtime/controls/VbComboBox.h"

#include "runtime/controls/ControlErrors.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QSignalBlocker>

namespace controls {

VbComboBox::VbComboBox(QWidget* parent) : QWidget(parent), combo_(new QComboBox(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(combo_);
    setFocusProxy(combo_);
    // A list refilled in another language fits its new items.
    combo_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    setSizePolicy(combo_->sizePolicy());
    combo_->setEditable(false);
    // activated comes for every choice of the user, also of the selected item, and never for
    // changes made from code.
    connect(combo_, &QComboBox::activated, this, [this] { emit click(); });
}

void VbComboBox::addItem(const QString& text) {
    const int selected = combo_->currentIndex();
    const QSignalBlocker blocker(combo_);
    combo_->addItem(text);
    // A list without a selection selects its first item by itself; it must not.
    if (selected == -1) combo_->setCurrentIndex(-1);
}

void VbComboBox::clear() {
    const QSignalBlocker blocker(combo_);
    combo_->clear();
}

int VbComboBox::listCount() const { return combo_->count(); }

QString VbComboBox::list(int index) const {
    if (index < 0 || index >= combo_->count()) raiseInvalidPropertyValue();
    return combo_->itemText(index);
}

int VbComboBox::listIndex() const { return combo_->currentIndex(); }

void VbComboBox::setListIndex(int index) {
    if (index < -1 || index >= combo_->count()) raiseInvalidPropertyValue();
    select(index);
}

QString VbComboBox::text() const { return combo_->currentIndex() < 0 ? QString() : combo_->currentText(); }

void VbComboBox::setText(const QString& text) {
    const int index = combo_->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) raiseTextNotInList();
    select(index);
}

void VbComboBox::userChoose(int index) {
    if (index < 0 || index >= combo_->count()) raiseInvalidPropertyValue();
    select(index);
}

void VbComboBox::select(int index) {
    {
        const QSignalBlocker blocker(combo_);
        combo_->setCurrentIndex(index);
    }
    emit click();
}

}  // namespace controls
