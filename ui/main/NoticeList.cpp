#include "ui/main/NoticeList.h"

#include "runtime/os/PathLineBreaks.h"
#include "texts/InterfaceTexts.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <qdrawutil.h>

namespace mainwindow {

namespace {

/// Between the icon and the words, the title and the text, a notice and the line below it.
constexpr int kSpacing = 6;
/// The line between one notice and the next.
constexpr int kLineWidth = 2;

/// `layout` laid out in lines `width` wide, as a label that wraps: at word boundaries, and a word
/// longer than a line (a path with no separator left) broken where it must. Returns its height.
int layOut(QTextLayout& layout, int width) {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return static_cast<int>(std::ceil(height));
}

QFont boldOf(QFont font) {
    font.setBold(true);
    return font;
}

}  // namespace

NoticeList::NoticeList(int width, QWidget* parent)
    : QAbstractScrollArea(parent), width_(width), rows_([this](const Notice& notice) { return measure(notice); }) {
    setFixedWidth(width);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Drawn on the window's own background, as labels are.
    viewport()->setBackgroundRole(QPalette::Window);
    // The pointer over a let-go command turns into a hand, as over a link.
    viewport()->setMouseTracking(true);
}

bool NoticeList::add(const Notice& notice) {
    if (!rows_.add(notice)) return false;
    // The newest is what the list shows first.
    verticalScrollBar()->setValue(0);
    listChanged();
    return true;
}

bool NoticeList::takeBack(const storage::NoticeKey& key) {
    if (!rows_.takeBack(key)) return false;
    listChanged();
    return true;
}

int NoticeList::fittingHeight(int room) const {
    if (rows_.isEmpty()) return 0;
    return std::min(rows_.totalHeight(), std::max(room, rows_.height(0)));
}

void NoticeList::listChanged() {
    QScrollBar& bar = *verticalScrollBar();
    bar.setRange(0, std::max(0, rows_.totalHeight() - viewport()->height()));
    bar.setPageStep(viewport()->height());
    bar.setSingleStep(fontMetrics().height());
    // What a screen reader says of the list: its newest notice.
    setAccessibleName(rows_.isEmpty() ? QString() : rows_.at(0).title);
    setAccessibleDescription(rows_.isEmpty() ? QString() : rows_.at(0).text);
    viewport()->update();
}

void NoticeList::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    listChanged();
}

void NoticeList::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() != QEvent::FontChange && event->type() != QEvent::StyleChange) return;
    rows_.remeasure();
    listChanged();
}

int NoticeList::textLeft() const { return style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this) + kSpacing; }

int NoticeList::textWidth() const {
    // Measured with room for the scroll bar: a notice keeps its lines whether or not the list
    // scrolls.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
    return std::max(1, width_ - bar - textLeft());
}

int NoticeList::gap() const { return 2 * kSpacing + kLineWidth; }

int NoticeList::measure(const Notice& notice) const {
    const int icon = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    const QRect link = linkOf(notice, 0);
    return std::max(icon, link.isEmpty() ? words(notice, nullptr, 0) : link.y() + link.height()) + gap();
}

QFont NoticeList::linkFont() const {
    QFont font = this->font();
    font.setUnderline(true);
    return font;
}

QRect NoticeList::linkOf(const Notice& notice, int top) const {
    if (!notice.offersLetGo()) return {};
    const QFontMetrics metrics(linkFont());
    const int width = std::min(textWidth(), metrics.horizontalAdvance(lggLetOwedGo));
    return {textLeft(), top + words(notice, nullptr, 0) + kSpacing, width, metrics.height()};
}

QRect NoticeList::letGoLink(qsizetype row) const {
    return linkOf(rows_.at(row), rows_.top(row) - verticalScrollBar()->value());
}

qsizetype NoticeList::linkRowAt(QPoint point) const {
    const qsizetype row = rows_.rowAt(point.y() + verticalScrollBar()->value());
    return row >= 0 && letGoLink(row).contains(point) ? row : -1;
}

void NoticeList::mouseMoveEvent(QMouseEvent* event) {
    if (linkRowAt(event->position().toPoint()) >= 0) viewport()->setCursor(Qt::PointingHandCursor);
    else viewport()->unsetCursor();
}

void NoticeList::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const qsizetype row = linkRowAt(event->position().toPoint());
    if (row >= 0) emit letGoAsked(rows_.at(row).key);
}

void NoticeList::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::WindowText));
    const int offset = verticalScrollBar()->value();
    const int bottom = offset + viewport()->height();
    for (qsizetype row = rows_.rowAt(offset); row >= 0 && row < rows_.count() && rows_.top(row) < bottom; ++row) {
        const int top = rows_.top(row) - offset;
        draw(painter, rows_.at(row), top);
        if (row + 1 == rows_.count()) continue;
        const int lineAt = top + rows_.height(row) - kSpacing - kLineWidth / 2;
        qDrawShadeLine(&painter, QPoint(0, lineAt), QPoint(viewport()->width() - 1, lineAt), palette(), true, 1, 0);
    }
}

void NoticeList::draw(QPainter& painter, const Notice& notice, int top) const {
    const QStyle::StandardPixmap image = notice.iconKind >= 3 ? QStyle::SP_MessageBoxCritical : QStyle::SP_MessageBoxWarning;
    const int icon = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    painter.drawPixmap(QPoint(0, top), style()->standardIcon(image, nullptr, this).pixmap(icon));
    words(notice, &painter, top);
    const QRect link = linkOf(notice, top);
    if (link.isEmpty()) return;
    painter.save();
    painter.setFont(linkFont());
    painter.setPen(palette().color(QPalette::Link));
    // A language whose words are longer than a line shows as much of them as fits.
    painter.drawText(link, Qt::AlignLeft | Qt::TextSingleLine,
                     QFontMetrics(linkFont()).elidedText(lggLetOwedGo, Qt::ElideRight, link.width()));
    painter.restore();
}

int NoticeList::words(const Notice& notice, QPainter* painter, int top) const {
    // The title in bold above the text; a notice without a title shows its text alone.
    const struct {
        const QString& words;
        QFont font;
    } parts[] = {{notice.title, boldOf(font())}, {notice.text, font()}};
    int height = 0;
    for (const auto& part : parts) {
        if (part.words.isEmpty()) continue;
        if (height > 0) height += kSpacing;
        QTextLayout layout(os::withPathsBreakingAtSeparators(part.words), part.font, viewport());
        const int partHeight = layOut(layout, textWidth());
        if (painter != nullptr) layout.draw(painter, QPointF(textLeft(), top + height));
        height += partHeight;
    }
    return height;
}

}  // namespace mainwindow
