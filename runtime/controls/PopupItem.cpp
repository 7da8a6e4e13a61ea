/*
 * Keeps one item's looks and works out how much of its caption can be shown. Each setter stores
 * its value and then tells the popup through changed(). Measuring goes through heightOf(), with
 * the popup's font for the item and the flags from textFlags(), and shownCaption() builds on it to
 * cut a wrapped caption.
 */
#include "runtime/controls/PopupItem.h"

#include "runtime/controls/DesktopPopup.h"

#include <QFontMetrics>
#include <QTextLayout>

namespace controls {

QRect edgesRect(int left, int top, int right, int bottom) {
    return QRect(left, top, right - left, bottom - top);
}

// The setters do not compare with the old value, so setting the same one again notifies the popup
// too.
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
    // Vertical flags are dropped because textFlags() adds AlignTop itself: Qt::AlignCenter is kept
    // as AlignHCenter.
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

int PopupItem::calcHeight() const { return heightOf(caption_); }

int PopupItem::heightOf(const QString& text) const {
    const QFontMetrics metrics(popup_.fontOf(*this));
    // The box is far taller than any popup (1 << 20 pixels), so only the item's width shapes the
    // text.
    return metrics.boundingRect(QRect(0, 0, rect_.width(), 1 << 20), textFlags(), text).height();
}

QString PopupItem::shownCaption() const {
    if (!wordWrap_ || rect_.isEmpty() || calcHeight() <= rect_.height()) return caption_;
    const QFont font = popup_.fontOf(*this);
    // Lines are laid out as drawText lays them out: a line break of the caption ends a line.
    QString text = caption_;
    // "\r\n" goes first, or it would end up as two line breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    const QFontMetrics metrics(font);
    const int lineSpacing = metrics.lineSpacing();
    int lastStart = 0;
    int lastLength = 0;
    int height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(rect_.width());
        // The first line is taken even when it is too tall. With a line spacing of 15 and a height
        // of 40, two lines make 30 and a third would make 45, so the second is the last.
        if (height > 0 && height + lineSpacing > rect_.height()) break;
        height += lineSpacing;
        lastStart = line.textStart();
        lastLength = line.textLength();
    }
    layout.endLayout();
    // The last line that fits gives up characters from its end until "…" fits beside it, as
    // the item measures and draws its text.
    const QChar ellipsis(0x2026);
    QString last = text.mid(lastStart, lastLength);
    const auto shownWith = [&](const QString& lastLine) {
        QString shown = text.left(lastStart) + lastLine + ellipsis;
        return shown.replace(QChar::LineSeparator, QLatin1Char('\n'));
    };
    // Measures the whole text, so an "…" that wraps onto a further line counts as not fitting.
    const auto fits = [&](const QString& shown) { return heightOf(shown) <= rect_.height(); };
    while (!last.isEmpty() && (last.back() == QChar::LineSeparator || last.back().isSpace())) last.chop(1);
    while (!last.isEmpty() && !fits(shownWith(last))) last.chop(1);
    // If nothing of the last line fits, the "…" stands there alone.
    return shownWith(last);
}

}  // namespace controls
