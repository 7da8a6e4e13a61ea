#include "runtime/controls/FocusShowingStyle.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

namespace controls {
namespace {

/// Large enough for any style's focus mark, small enough to draw twice on every paint.
constexpr QSize kProbeSize(48, 32);

/// Whether `draw` paints `option` differently with the focus than without it.
template <class Option, class Draw>
bool focusShows(const Option& option, const Draw& draw) {
    const auto paint = [&option, &draw](bool focused) {
        Option probe(option);
        probe.rect = QRect(QPoint(0, 0), option.rect.size().boundedTo(kProbeSize));
        probe.state.setFlag(QStyle::State_HasFocus, focused);
        QImage image(probe.rect.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        draw(&probe, &painter);
        painter.end();
        return image;
    };
    return paint(true) != paint(false);
}

/// The highlight colour around `area`, strong at its edge and faint inside it.
void outline(QPainter* painter, const QRect& area, const QPalette& palette) {
    QColor highlight = palette.color(QPalette::Highlight);
    painter->save();
    painter->setBrush(Qt::NoBrush);
    painter->setPen(highlight);
    painter->drawRect(area.adjusted(0, 0, -1, -1));
    highlight.setAlpha(110);
    painter->setPen(highlight);
    painter->drawRect(area.adjusted(1, 1, -2, -2));
    painter->restore();
}

}  // namespace

FocusShowingStyle::FocusShowingStyle(QStyle* base) : QProxyStyle(base) {}

void FocusShowingStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const {
    QProxyStyle::drawControl(element, option, painter, widget);
    if (!option->state.testFlag(State_HasFocus)) return;
    const auto drawn = [this, element, widget](const QStyleOption* probe, QPainter* on) {
        QProxyStyle::drawControl(element, probe, on, widget);
    };
    // A list or text box: its frame (the view's own rows may show no current one).
    if (element == CE_ShapedFrame && qobject_cast<const QAbstractScrollArea*>(widget) != nullptr) {
        const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
        if (frame != nullptr && !focusShows(*frame, drawn)) outline(painter, option->rect, option->palette);
    } else if (element == CE_PushButton) {
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        if (button != nullptr && !focusShows(*button, drawn))
            outline(painter, subElementRect(SE_PushButtonFocusRect, option, widget), option->palette);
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
    if (button != nullptr && !focusShows(*button, drawn)) outline(painter, option->rect, option->palette);
}

void showFocusInTheApplicationStyle() {
    QStyle* current = QApplication::style();
    if (dynamic_cast<FocusShowingStyle*>(current) != nullptr) return;
    QStyle* base = QStyleFactory::create(current->name());
    if (base == nullptr) return;
    QApplication::setStyle(new FocusShowingStyle(base));
}

}  // namespace controls
