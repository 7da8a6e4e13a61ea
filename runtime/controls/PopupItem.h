#pragma once
// One item of a desktop popup: a rectangle inside the popup (left, top, right, bottom in
// pixels), a caption drawn as plain text, an ID the program dispatches on, and its looks.
//
// Contract:
// - An item whose rectangle is empty (0, 0, 0, 0) is hidden: never drawn or clicked, but it
//   keeps its caption and ID for the program to read back.
// - Items start with ID 0, no colour (the popup's text colour), left-aligned on one line,
//   neither bold, link nor button, without an icon.
// - Only link and button items are clickable; a click raises the popups' itemClick event.
// - toolTip() shows while the mouse rests on the item and is its accessible name; without one
//   the caption names it (an icon-only button needs one).
// - calcHeight() is the height of the caption wrapped at the item's width in the item's font.
// - A wrapped caption taller than the item shows the lines that fit, the last one ending in
//   "…" (shownCaption()); caption() stays the whole text.
// - The tooltip of any shown item, clickable or not, appears while the mouse rests on it.
// - Changes show at once while the popup is on the screen.

#include <QColor>
#include <QRect>
#include <QString>

namespace controls {

class DesktopPopup;

class PopupItem {
public:
    PopupItem(const PopupItem&) = delete;
    PopupItem& operator=(const PopupItem&) = delete;

    const QRect& rect() const { return rect_; }
    void setRect(const QRect& rect);
    bool isHidden() const { return rect_.isEmpty(); }
    int id() const { return id_; }
    void setId(int id);
    const QString& caption() const { return caption_; }
    void setCaption(const QString& caption);
    QColor textColor() const { return textColor_; }
    void setTextColor(const QColor& color);
    /// Horizontal alignment: Qt::AlignLeft, Qt::AlignHCenter or Qt::AlignRight.
    Qt::Alignment alignment() const { return alignment_; }
    void setAlignment(Qt::Alignment alignment);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool wrap);
    bool isBold() const { return bold_; }
    void setBold(bool bold);
    bool isHyperlink() const { return hyperlink_; }
    void setHyperlink(bool hyperlink);
    bool isButton() const { return button_; }
    void setButton(bool button);
    /// Key of the icon in the popups' image list; empty for none.
    const QString& iconKey() const { return iconKey_; }
    void setIconKey(const QString& key);
    const QString& toolTip() const { return toolTip_; }
    void setToolTip(const QString& text);
    /// What a screen reader calls the item: its tooltip, else its caption.
    const QString& accessibleName() const { return toolTip_.isEmpty() ? caption_ : toolTip_; }

    bool isClickable() const { return !isHidden() && (hyperlink_ || button_); }
    int calcHeight() const;
    /// The caption as the item draws it: the whole caption, or for a wrapped caption taller
    /// than the item the lines that fit, the last one cut and ending in "…".
    QString shownCaption() const;
    /// The text flags the item is drawn and measured with.
    int textFlags() const;

private:
    /// The height of `text` wrapped at the item's width in the item's font.
    int heightOf(const QString& text) const;
    friend class DesktopPopup;
    PopupItem(DesktopPopup& popup, const QRect& rect, QString caption)
        : popup_(popup), rect_(rect), caption_(std::move(caption)) {}
    void changed();

    DesktopPopup& popup_;
    QRect rect_;
    int id_ = 0;
    QString caption_;
    QColor textColor_;
    Qt::Alignment alignment_ = Qt::AlignLeft;
    bool wordWrap_ = false;
    bool bold_ = false;
    bool hyperlink_ = false;
    bool button_ = false;
    QString iconKey_;
    QString toolTip_;
};

/// The rectangle from left, top, right and bottom edges (right and bottom outside it), so
/// that (0, 0, 0, 0) is empty and (40, 20, 360, 33) is 320 by 13.
QRect edgesRect(int left, int top, int right, int bottom);

}  // namespace controls
