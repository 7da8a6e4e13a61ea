/*
 * Drives one window through the states Closed, Expanding and Shown. Its full rectangle is computed
 * afresh from anchor and size wherever it is needed, so a new anchor takes hold without further
 * bookkeeping. While an animation runs, its steps place the window and the other methods leave the
 * geometry to them. Changes to items only ask for a repaint.
 */
#include "runtime/controls/DesktopPopup.h"

#include "runtime/controls/PopupWindow.h"
#include "runtime/vb/VbError.h"

#include <QFont>
#include <QVariantAnimation>

namespace controls {
namespace {

/// The popup's text: small, so that a line is 13 pixels high.
QFont popupFont() {
    QFont font;
    font.setPixelSize(11);
    return font;
}

}  // namespace

DesktopPopup::DesktopPopup() : window_(std::make_unique<PopupWindow>(*this)) {
    window_->setFont(popupFont());
}

DesktopPopup::~DesktopPopup() {
    if (running_) running_->stop();
    window_.reset();
}

QRect DesktopPopup::popupGeometry() const {
    return QRect(anchor_ - QPoint(size_.width(), size_.height()), size_);
}

void DesktopPopup::moveTo(QPoint lowerRight) {
    anchor_ = lowerRight;
    // A running animation takes the new place at its next step.
    if (state_ != PopupState::Closed && !running_) window_->setGeometry(popupGeometry());
}

PopupItem& DesktopPopup::addItem(int left, int top, int right, int bottom, const QString& caption) {
    // Items are held by pointer, so the returned reference survives later additions;
    // removeAllItems() ends it.
    items_.push_back(std::unique_ptr<PopupItem>(new PopupItem(*this, edgesRect(left, top, right, bottom), caption)));
    itemChanged();
    return *items_.back();
}

PopupItem& DesktopPopup::item(int position) const {
    if (position < 0 || position >= itemCount()) vb::Raise(vb::err::kSubscriptOutOfRange);
    return *items_[static_cast<size_t>(position)];
}

void DesktopPopup::removeAllItems() {
    items_.clear();
    itemChanged();
}

void DesktopPopup::setImageList(const ImageList* images) {
    images_ = images;
    itemChanged();
}

QWidget* DesktopPopup::window() const { return window_.get(); }

QFont DesktopPopup::fontOf(const PopupItem& item) const {
    QFont font = window_->font();
    font.setBold(item.isBold());
    return font;
}

void DesktopPopup::itemChanged() {
    if (state_ != PopupState::Closed) window_->update();
}

// The state is stored before the event because a handler may read it or call show() or close()
// from inside; callers therefore make this their last step.
void DesktopPopup::setState(PopupState state) {
    state_ = state;
    emit stateChanged();
}

void DesktopPopup::show() {
    if (state_ != PopupState::Closed) {
        window_->update();
        return;
    }
    if (animation_ == PopupAnimation::None || animationMilliseconds_ <= 0) {
        window_->setWindowOpacity(1.0);
        window_->setGeometry(popupGeometry());
        window_->show();
        setState(PopupState::Shown);
        return;
    }
    // Started before the event, so a handler that closes the popup at once finds running_ set and
    // can stop it.
    startAnimation();
    setState(PopupState::Expanding);
}

void DesktopPopup::startAnimation() {
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(animationMilliseconds_);
    connect(animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { showStep(value.toDouble()); });
    connect(animation, &QVariantAnimation::finished, this, [this] {
        showStep(1.0);
        setState(PopupState::Shown);
    });
    running_ = animation;
    // The first step comes before the window is shown, or it could appear briefly at an earlier
    // size or full opacity.
    showStep(0.0);
    window_->show();
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void DesktopPopup::showStep(double progress) {
    const QRect full = popupGeometry();
    switch (animation_) {
    case PopupAnimation::Fade:
        window_->setGeometry(full);
        window_->setWindowOpacity(progress);
        break;
    case PopupAnimation::Slide: {
        // Rises out of its lower edge.
        const int height = std::max(1, static_cast<int>(full.height() * progress));
        // The lower edge stays put: with anchor (1920, 1040), size 380 x 128 and progress 0.25 the
        // height is 32 and the top 1008.
        window_->setGeometry(QRect(full.left(), full.bottom() + 1 - height, full.width(), height));
        break;
    }
    case PopupAnimation::Unfold: {
        // Grows out of its lower-right corner.
        const int width = std::max(1, static_cast<int>(full.width() * progress));
        const int height = std::max(1, static_cast<int>(full.height() * progress));
        window_->setGeometry(QRect(full.right() + 1 - width, full.bottom() + 1 - height, width, height));
        break;
    }
    case PopupAnimation::None: window_->setGeometry(full); break;
    }
}

void DesktopPopup::setAside(bool aside) {
    if (state_ == PopupState::Closed || aside == aside_) return;
    aside_ = aside;
    if (aside) {
        // Only the window is hidden; a running animation goes on and still raises stateChanged()
        // with Shown at its end.
        window_->hide();
        return;
    }
    // A running animation goes on with the window shown again and takes its place at its next step.
    if (!running_) window_->setGeometry(popupGeometry());
    window_->show();
}

void DesktopPopup::close() {
    if (state_ == PopupState::Closed) return;
    // An animation stopped midway does not emit finished, so no Shown follows the Closed below.
    if (running_) running_->stop();
    aside_ = false;
    window_->hide();
    // A fade cut short leaves the window translucent, and the slide and unfold steps do not set
    // the opacity.
    window_->setWindowOpacity(1.0);
    setState(PopupState::Closed);
}

void DesktopPopup::userClick(int position) {
    if (item(position).isClickable()) emit itemClick(position);
}

}  // namespace controls
