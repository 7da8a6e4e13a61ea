#pragma once
// One desktop popup: a small frameless window that stays on top, has no taskbar entry and
// never takes the focus, placed by its lower-right corner (the anchor) in screen pixels.
//
// What windows may rely on:
// - Placement: the popup covers the popupSize() rectangle that ends just left of and above
//   the anchor: anchor (1920, 1040) with 380 x 128 covers x 1540..1919, y 912..1039.
//   popupGeometry() gives that rectangle whether or not the popup is shown. setAnchor() takes
//   effect at the next show(); moveTo() also moves a popup on the screen (or in its animation).
// - Lifecycle: show() puts the popup on the screen and raises stateChanged() synchronously,
//   before it returns, with state() Expanding while an animation runs (Shown without one); a
//   running animation raises stateChanged() again with Shown when it ends. close() takes it
//   off the screen at once and raises stateChanged() synchronously with state() Closed.
//   A handler of that event may show this popup again. show() on a popup that is on the
//   screen only redraws it; close() on a closed popup does nothing. Nothing closes a popup by
//   itself except the user's close button.
// - Standing aside: setAside(true) takes a popup that is not closed off the screen while it
//   keeps its state, items, tag and anchor (no stateChanged()); setAside(false) puts it back at
//   its anchor. close() ends standing aside; on a closed popup setAside() does nothing.
// - Items: addItem() appends; item(position) reads them back by position (error 9 outside);
//   removeAllItems() empties the popup. See PopupItem.h.
// - itemClick(position) is raised synchronously when the user clicks a clickable item. Read
//   what the handler needs from the items before it closes or refills the popup. Handlers
//   may close, refill and show popups; they must not destroy them.
// - Text is always plain text, never markup.
// - userClick() and userClose() do what the mouse does; tests use them.

#include "runtime/controls/PopupItem.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <memory>
#include <vector>

class QFont;
class QVariantAnimation;
class QWidget;

namespace controls {

class ImageList;
class PopupWindow;

enum class PopupAnimation { None = 0, Fade = 1, Slide = 2, Unfold = 3 };
enum class PopupState { Closed = 0, Expanding = 1, Shown = 2 };

inline constexpr QSize kDefaultPopupSize{380, 128};
inline constexpr int kDefaultAnimationMilliseconds = 256;

class DesktopPopup : public QObject {
    Q_OBJECT

public:
    DesktopPopup();
    ~DesktopPopup() override;

    void setAnchor(QPoint lowerRight) { anchor_ = lowerRight; }
    QPoint anchor() const { return anchor_; }
    void moveTo(QPoint lowerRight);
    void setPopupSize(QSize size) { size_ = size; }
    QSize popupSize() const { return size_; }
    QRect popupGeometry() const;
    void setAnimation(PopupAnimation animation) { animation_ = animation; }
    PopupAnimation animation() const { return animation_; }
    void setAnimationDuration(int milliseconds) { animationMilliseconds_ = milliseconds; }
    int animationDuration() const { return animationMilliseconds_; }
    const QString& tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }
    /// The close button's tooltip and accessible name.
    const QString& closeText() const { return closeText_; }
    void setCloseText(const QString& text) { closeText_ = text; }

    PopupItem& addItem(int left, int top, int right, int bottom, const QString& caption);
    int itemCount() const { return static_cast<int>(items_.size()); }
    PopupItem& item(int position) const;
    void removeAllItems();
    void setImageList(const ImageList* images);
    const ImageList* imageList() const { return images_; }

    void show();
    void close();
    PopupState state() const { return state_; }
    void setAside(bool aside);
    bool isAside() const { return aside_; }

    void userClick(int position);
    void userClose() { close(); }

    /// The window on the screen (for its flags and geometry; windows use the popup's API).
    QWidget* window() const;
    /// The font an item is drawn in.
    QFont fontOf(const PopupItem& item) const;

signals:
    void stateChanged();
    void itemClick(int position);

private:
    friend class PopupItem;
    friend class PopupWindow;
    void itemChanged();
    void setState(PopupState state);
    void startAnimation();
    void showStep(double progress);

    std::unique_ptr<PopupWindow> window_;
    std::vector<std::unique_ptr<PopupItem>> items_;
    QPointer<QVariantAnimation> running_;
    const ImageList* images_ = nullptr;
    QPoint anchor_;
    QSize size_ = kDefaultPopupSize;
    PopupAnimation animation_ = PopupAnimation::None;
    int animationMilliseconds_ = kDefaultAnimationMilliseconds;
    PopupState state_ = PopupState::Closed;
    bool aside_ = false;
    QString tag_;
    QString closeText_;
};

}  // namespace controls
