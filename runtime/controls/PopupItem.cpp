#include "runtime/controls/PopupItem.h"

#include "runtime/controls/DesktopPopup.h"

#include <QFontMetrics>

namespace controls {

QRect edgesRect(int left, int top, int right, int bottom) {
    return QRect(left, top, right - left, bottom - top);
}

void PopupItem::changed() { popup_.itemChanged(); }

void PopupItem::setRect(const QRect& rect) {
    rect_ = rect;
    changed();
}

void PopupItem::setId(int id) {
    id_ = id;
    changed();
}

void PopupItem::setCaption(const QString& caption) {
    caption_ = caption;
    changed();
}

void PopupItem::setTextColor(const QColor& color) {
    textColor_ = color;
    changed();
}

void PopupItem::setAlignment(Qt::Alignment alignment) {
    alignment_ = alignment & Qt::AlignHorizontal_Mask;
    changed();
}

void PopupItem::setWordWrap(bool wrap) {
    wordWrap_ = wrap;
    changed();
}

void PopupItem::setBold(bool bold) {
    bold_ = bold;
    changed();
}

void PopupItem::setHyperlink(bool hyperlink) {
    hyperlink_ = hyperlink;
    changed();
}

void PopupItem::setButton(bool button) {
    button_ = button;
    changed();
}

void PopupItem::setIconKey(const QString& key) {
    iconKey_ = key;
    changed();
}

void PopupItem::setToolTip(const QString& text) {
    toolTip_ = text;
    changed();
}

int PopupItem::textFlags() const {
    return static_cast<int>(alignment_) | Qt::AlignTop | (wordWrap_ ? Qt::TextWordWrap : Qt::TextSingleLine);
}

int PopupItem::calcHeight() const {
    const QFontMetrics metrics(popup_.fontOf(*this));
    return metrics.boundingRect(QRect(0, 0, rect_.width(), 1 << 20), textFlags(), caption_).height();
}

}  // namespace controls
