#include "runtime/controls/FocusShowingStyle.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

#include <cstdlib>

namespace controls {
namespace {

/// Large enough for any style's focus mark, small enough to draw twice on every paint.
constexpr QSize kProbeSize(48, 32);
/// A mark the eye finds: this many pixels at least whose colour changes by this much at least
/// (the three channels' differences summed, of 765). A tint of the selection a few steps
/// lighter or darker is no mark.
constexpr int kLeastMarkPixels = 16;
constexpr int kVisibleChange = 60;

/// Whether `draw` paints `option` visibly differently with the focus than without it.
template <class Option, class Draw>
bool focusShows(const Option& option, const Draw& draw) {
    const auto paint = [&option, &draw](bool focused) {
        Option probe(option);
        probe.rect = QRect(QPoint(0, 0), option.rect.size().boundedTo(kProbeSize));
        probe.state.setFlag(QStyle::State_HasFocus, focused);
        // The window's background under it, as on the screen: a tint shows against it as it does there.
        QImage image(probe.rect.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(option.palette.color(QPalette::Window));
        QPainter painter(&image);
        draw(&probe, &painter);
        painter.end();
        return image;
    };
    return focusMarkShows(paint(true), paint(false));
}

/// `colour` around `area`, strong at its edge and faint inside it.
void outline(QPainter* painter, const QRect& area, QColor colour) {
    painter->save();
    painter->setBrush(Qt::NoBrush);
    painter->setPen(colour);
    painter->drawRect(area.adjusted(0, 0, -1, -1));
    colour.setAlpha(110);
    painter->setPen(colour);
    painter->drawRect(area.adjusted(1, 1, -2, -2));
    painter->restore();
}

/// Windows show their focus from the start, not only after a first Tab press.
class FocusFromTheStart final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget != nullptr && widget->isWindow()) widget->setAttribute(Qt::WA_KeyboardFocusChange);
        }
        return false;
    }
};

}  // namespace

bool focusMarkShows(const QImage& focused, const QImage& unfocused) {
    if (focused.size() != unfocused.size()) return true;
    const QImage a = focused.convertToFormat(QImage::Format_RGB32);
    const QImage b = unfocused.convertToFormat(QImage::Format_RGB32);
    int marked = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* lineA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* lineB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int change = std::abs(qRed(lineA[x]) - qRed(lineB[x])) + std::abs(qGreen(lineA[x]) - qGreen(lineB[x])) +
                               std::abs(qBlue(lineA[x]) - qBlue(lineB[x]));
            if (change >= kVisibleChange && ++marked >= kLeastMarkPixels) return true;
        }
    }
    return false;
}

FocusShowingStyle::FocusShowingStyle(QStyle* base) : QProxyStyle(base) {}

void FocusShowingStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const {
    QProxyStyle::drawControl(element, option, painter, widget);
    if (!option->state.testFlag(State_HasFocus)) return;
    const auto drawn = [this, element, widget](const QStyleOption* probe, QPainter* on) {
        QProxyStyle::drawControl(element, probe, on, widget);
    };
    const QColor highlight = option->palette.color(QPalette::Highlight);
    // A list or text box: its frame (the view's own rows may show no current one).
    if (element == CE_ShapedFrame && qobject_cast<const QAbstractScrollArea*>(widget) != nullptr) {
        const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
        if (frame != nullptr && !focusShows(*frame, drawn)) outline(painter, option->rect, highlight);
    } else if (element == CE_PushButton) {
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        if (button != nullptr && !focusShows(*button, drawn))
            outline(painter, subElementRect(SE_PushButtonFocusRect, option, widget), highlight);
    } else if (element == CE_ItemViewItem && qobject_cast<const QAbstractItemView*>(widget) != nullptr) {
        // The focused row or day; on a selected one the selection's colour would hide the outline.
        const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option);
        const QColor onItem = option->state.testFlag(State_Selected)
                                  ? option->palette.color(QPalette::HighlightedText)
                                  : highlight;
        if (item != nullptr && !focusShows(*item, drawn)) outline(painter, option->rect, onItem);
    }
}

void FocusShowingStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                           const QWidget* widget) const {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    if (control != CC_ToolButton || !option->state.testFlag(State_HasFocus)) return;
    const auto* button = qstyleoption_cast<const QStyleOptionToolButton*>(option);
    const auto drawn = [this, control, widget](const QStyleOptionToolButton* probe, QPainter* on) {
        QProxyStyle::drawComplexControl(control, probe, on, widget);
    };
    if (button != nullptr && !focusShows(*button, drawn))
        outline(painter, option->rect, option->palette.color(QPalette::Highlight));
}

void showFocusInTheApplicationStyle() {
    QStyle* current = QApplication::style();
    if (dynamic_cast<FocusShowingStyle*>(current) != nullptr) return;
    QStyle* base = QStyleFactory::create(current->name());
    if (base == nullptr) return;
    QApplication::setStyle(new FocusShowingStyle(base));
    static FocusFromTheStart* const fromTheStart = [] {
        auto* filter = new FocusFromTheStart(qApp);
        qApp->installEventFilter(filter);
        return filter;
    }();
    Q_UNUSED(fromTheStart);
}

}  // namespace controls
