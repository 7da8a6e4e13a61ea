/*
 * Presents a QStatusBar as a row of panes, each drawn by one QLabel. StatusBar owns the pane
 * objects, while the labels are children of the Qt bar. Panes change their labels directly, except
 * for stretch: QStatusBar takes that only when a widget is added, so relayout() takes the labels
 * off and adds them again.
 */
#include "runtime/controls/StatusBar.h"

#include "runtime/vb/VbError.h"

#include <QLabel>
#include <QStatusBar>
#include <algorithm>

namespace controls {

QString StatusBarPane::text() const { return label_->text(); }
void StatusBarPane::setText(const QString& text) {
    label_->setText(text);
    if (fitsText_) widenToText();
}

void StatusBarPane::setFitsText(bool fits) {
    fitsText_ = fits;
    if (fits) widenToText();
}

void StatusBarPane::widenToText() {
    const int needed = label_->sizeHint().width();
    // The pane widens but does not shrink with its text, since a fixed width is also the new
    // minimum. From 80, a need of 120 sets 120, and a later need of 60 changes nothing.
    if (needed > label_->minimumWidth()) label_->setFixedWidth(std::max(needed, width_));
}
Qt::Alignment StatusBarPane::alignment() const { return label_->alignment(); }
void StatusBarPane::setAlignment(Qt::Alignment alignment) { label_->setAlignment(alignment); }

void StatusBarPane::setWidth(int pixels) {
    width_ = pixels > 0 ? pixels : 0;
    if (width_ > 0) {
        label_->setFixedWidth(width_);
    } else {
        // A fixed width sets both limits, so both are opened again to let the layout size the
        // label.
        label_->setMinimumWidth(0);
        label_->setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

void StatusBarPane::setStretch(bool stretch) {
    stretch_ = stretch;
    bar_.relayout();
}

bool StatusBarPane::isBold() const { return label_->font().bold(); }

void StatusBarPane::setBold(bool bold) {
    QFont font = label_->font();
    font.setBold(bold);
    label_->setFont(font);
    if (fitsText_) widenToText();
}

bool StatusBarPane::hasBorders() const { return label_->frameShape() != QFrame::NoFrame; }

void StatusBarPane::setBorders(bool borders) {
    label_->setFrameStyle(borders ? QFrame::Panel | QFrame::Sunken : QFrame::NoFrame);
}

void StatusBarPane::setVisible(bool visible) {
    visible_ = visible;
    label_->setVisible(visible);
}

StatusBar::StatusBar(QStatusBar& bar) : bar_(bar) {}

StatusBar::~StatusBar() = default;

StatusBarPane& StatusBar::addPane(int id) {
    auto* label = new QLabel(&bar_);
    // Text that looks like markup is shown as it stands.
    label->setTextFormat(Qt::PlainText);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panes_.push_back(std::unique_ptr<StatusBarPane>(new StatusBarPane(*this, id, label)));
    bar_.addWidget(label);
    return *panes_.back();
}

StatusBarPane& StatusBar::pane(int index) const {
    if (index < 0 || index >= paneCount()) vb::Raise(vb::err::kSubscriptOutOfRange);
    return *panes_[static_cast<size_t>(index)];
}

StatusBarPane* StatusBar::findPane(int id) const {
    // Ids are not checked for duplicates when added; the pane added first is found.
    for (const auto& pane : panes_) {
        if (pane->id() == id) return pane.get();
    }
    return nullptr;
}

void StatusBar::setVisible(bool visible) { bar_.setVisible(visible); }
// isVisible() would be false while the window around the bar is hidden.
bool StatusBar::isVisible() const { return !bar_.isHidden(); }

void StatusBar::relayout() {
    for (const auto& pane : panes_) bar_.removeWidget(pane->label_);
    for (const auto& pane : panes_) {
        bar_.addWidget(pane->label_, pane->stretch_ ? 1 : 0);
        // removeWidget() hides the label, so the pane's own flag decides whether it shows again.
        pane->label_->setVisible(pane->visible_);
    }
}

}  // namespace controls
