#include "ui/main/NoticeList.h"

#include "runtime/os/PathLineBreaks.h"
#include "texts/InterfaceTexts.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>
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

bool isEnter(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    return (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) && modifiers == Qt::NoModifier;
}

/// A let-go command: Enter presses it while it has the focus, as Space does, before the
/// window's Enter that closes it.
class OfferButton final : public QPushButton {
public:
    OfferButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride && isEnter(static_cast<const QKeyEvent&>(*event))) {
            event->accept();
            return true;
        }
        return QPushButton::event(event);
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (isEnter(*event)) click();
        else QPushButton::keyPressEvent(event);
    }
};

}  // namespace

NoticeList::NoticeList(int width, QWidget* parent)
    : QAbstractScrollArea(parent), width_(width), rows_([this](const Notice& notice) { return measure(notice); }) {
    setFixedWidth(width);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Drawn on the window's own background, as labels are.
    viewport()->setBackgroundRole(QPalette::Window);
    // The keys reach the list only where it scrolls: its commands are buttons of their own.
    setFocusPolicy(Qt::NoFocus);
}

bool NoticeList::add(const Notice& notice) {
    // The command first: the notice's height includes it.
    if (notice.offersLetGo() && !offers_.contains(notice.key)) addOffer(notice.key);
    if (!rows_.add(notice)) return false;
    // The newest is what the list shows first.
    verticalScrollBar()->setValue(0);
    listChanged();
    return true;
}

bool NoticeList::takeBack(const storage::NoticeKey& key) {
    if (!rows_.takeBack(key)) return false;
    if (QPushButton* offer = offers_.take(key)) {
        // Its click may still be on its way.
        offer->hide();
        offer->deleteLater();
    }
    listChanged();
    return true;
}

void NoticeList::addOffer(const storage::NoticeKey& key) {
    auto* offer = new OfferButton(lggLetOwedGo, viewport());
    offer->setObjectName(QStringLiteral("bnLetGo"));
    offer->installEventFilter(this);
    connect(offer, &QPushButton::clicked, this, [this, key] { emit letGoAsked(key); });
    offers_.insert(key, offer);
    offer->show();
}

QList<QPushButton*> NoticeList::letGoButtons() const {
    QList<std::pair<qsizetype, QPushButton*>> byRow;
    for (auto it = offers_.cbegin(); it != offers_.cend(); ++it) byRow.append({rows_.rowOf(it.key()), it.value()});
    std::sort(byRow.begin(), byRow.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<QPushButton*> offers;
    for (const auto& [row, offer] : byRow) offers.append(offer);
    return offers;
}

QPushButton* NoticeList::letGoButton(qsizetype row) const {
    return rows_.at(row).offersLetGo() ? offers_.value(rows_.at(row).key) : nullptr;
}

void NoticeList::relabel() {
    for (QPushButton* offer : std::as_const(offers_)) offer->setText(lggLetOwedGo);
    offerSize_ = {};
    rows_.remeasure();
    listChanged();
}

void NoticeList::placeOffers() {
    for (auto it = offers_.cbegin(); it != offers_.cend(); ++it) {
        const qsizetype row = rows_.rowOf(it.key());
        if (row >= 0) it.value()->setGeometry(letGoLink(row));
    }
}

void NoticeList::showOffer(const QPushButton& offer) {
    QScrollBar& bar = *verticalScrollBar();
    const QRect at = offer.geometry();
    if (at.top() < 0) bar.setValue(bar.value() + at.top() - kSpacing);
    else if (at.bottom() >= viewport()->height()) bar.setValue(bar.value() + at.bottom() - viewport()->height() + 1 + kSpacing);
}

bool NoticeList::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn)
        if (const auto* offer = qobject_cast<QPushButton*>(watched); offer != nullptr && offer->parent() == viewport())
            showOffer(*offer);
    return QAbstractScrollArea::eventFilter(watched, event);
}

void NoticeList::scrollContentsBy(int, int) {
    placeOffers();
    viewport()->update();
}

void NoticeList::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void NoticeList::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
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
    // A list longer than its window takes the keys that scroll it, and shows that it has them.
    setFocusPolicy(bar.maximum() > 0 ? Qt::StrongFocus : Qt::NoFocus);
    placeOffers();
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
    offerSize_ = {};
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

QSize NoticeList::offerSize() const {
    if (offerSize_.isEmpty()) {
        // Every command has the same caption: one of them, or one made to measure, tells.
        if (!offers_.isEmpty()) {
            offerSize_ = offers_.cbegin().value()->sizeHint();
        } else {
            QPushButton measured(lggLetOwedGo);
            measured.setFont(font());
            measured.setStyle(style());
            offerSize_ = measured.sizeHint();
        }
    }
    return offerSize_;
}

QRect NoticeList::linkOf(const Notice& notice, int top) const {
    if (!notice.offersLetGo()) return {};
    const QSize size = offerSize();
    return {textLeft(), top + words(notice, nullptr, 0) + kSpacing, std::min(textWidth(), size.width()), size.height()};
}

QRect NoticeList::letGoLink(qsizetype row) const {
    return linkOf(rows_.at(row), rows_.top(row) - verticalScrollBar()->value());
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
    if (!hasFocus()) return;
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = viewport()->rect();
    focus.backgroundColor = palette().color(QPalette::Window);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
}

void NoticeList::draw(QPainter& painter, const Notice& notice, int top) const {
    const QStyle::StandardPixmap image = notice.iconKind >= 3 ? QStyle::SP_MessageBoxCritical : QStyle::SP_MessageBoxWarning;
    const int icon = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    painter.drawPixmap(QPoint(0, top), style()->standardIcon(image, nullptr, this).pixmap(icon));
    words(notice, &painter, top);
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
