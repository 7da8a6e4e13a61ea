#include "runtime/os/WindowFrame.h"

#include <QApplication>
#include <QLabel>
#include <QPropertyAnimation>
#include <QStyle>
#include <QVariant>
#include <QWidget>

namespace os {

namespace {

/// What `outer` takes around `inner` on each side.
QMargins marginsBetween(const QRect& outer, const QRect& inner) {
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}

}  // namespace

QRect drawnFrame(const QWidget& window) {
    // The desktop gives every window of the program the same frame: the last one read whole
    // stands in for one read while the desktop builds it.
    static QMargins lastWhole;
    const QRect frame = window.frameGeometry();
    const QRect contents = window.geometry();
    if (frame == contents) return contents;  // not framed yet
    if (!frame.contains(contents)) return contents.marginsAdded(lastWhole);
    lastWhole = marginsBetween(frame, contents);
    return frame;
}

namespace {

class WidgetWindowFrame : public WindowFrame {
public:
    explicit WidgetWindowFrame(QWidget* widget) : widget_(widget->window()) {}

    QString name() const override { return widget_->objectName(); }

    QRect frameGeometry() const override {
        // A window moved while it waits for its frame stands where its frame is to come, not
        // where its contents are: a placement that reads it back moves nothing.
        const QVariant awaited = widget_->property(kAwaitedFrame);
        if (awaited.isValid() && waitsForItsFrame() && widget_->pos() == awaited.toPoint() + contentsOffset())
            return QRect(awaited.toPoint(), widget_->size());
        return QRect(drawnFrame(*widget_).topLeft(), widget_->size());
    }

    void moveFrameTo(QPoint topLeft) override {
        // move() places the frame of a window that is not created yet or framed already. One
        // created and still waiting for its frame (shown a moment ago) it places by its
        // contents, and the frame would come to stand higher and further left by its own size,
        // at every opening again: the contents go inside the frame to come.
        widget_->setProperty(kAwaitedFrame, QVariant());
        if (!waitsForItsFrame()) return widget_->move(topLeft);
        widget_->move(topLeft + contentsOffset());
        widget_->setProperty(kAwaitedFrame, topLeft);
    }

    void resizeFrame(QSize size) override { widget_->resize(size); }

    QSize sizeHint() const override { return widget_->sizeHint(); }

    void layOut() override {
        if (widget_->testAttribute(Qt::WA_Resized) || widget_->isVisible()) return;
        widget_->adjustSize();
    }

    QRect ownerFrame() const override {
        const QWidget* owner = widget_->parentWidget() != nullptr ? widget_->parentWidget()->window() : nullptr;
        if (owner == nullptr || !owner->isVisible() || owner->isMinimized()) return {};
        return QRect(drawnFrame(*owner).topLeft(), owner->size());
    }

    State state() const override {
        const Qt::WindowStates states = widget_->windowState();
        if (states & Qt::WindowMinimized) return State::Minimized;
        if (states & Qt::WindowMaximized) return State::Maximized;
        return State::Normal;
    }

    void setState(State state) override {
        switch (state) {
        case State::Minimized: widget_->setWindowState(Qt::WindowMinimized); break;
        case State::Maximized: widget_->setWindowState(Qt::WindowMaximized); break;
        case State::Normal: widget_->setWindowState(Qt::WindowNoState); break;
        }
    }

    void setSizeLimits(QSize minimum, QSize maximum) override {
        widget_->setMinimumSize(minimum);
        widget_->setMaximumSize(maximum);
    }

    void fadeOut(int milliseconds) override {
        if (milliseconds <= 0 || !widget_->isVisible()) return;
        // The window goes at once and a picture of it fades in its place: nothing waits for the
        // fade, so no handler that closes a window ever runs an event loop of its own.
        auto* picture = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        picture->setAttribute(Qt::WA_ShowWithoutActivating);
        picture->setObjectName(QStringLiteral("closingFade"));
        picture->setPixmap(widget_->grab());
        picture->setGeometry(QRect(widget_->mapToGlobal(QPoint(0, 0)), widget_->size()));
        picture->setWindowOpacity(widget_->windowOpacity());
        picture->show();
        widget_->hide();
        auto* fade = new QPropertyAnimation(picture, "windowOpacity", picture);
        fade->setDuration(milliseconds);
        fade->setStartValue(picture->windowOpacity());
        fade->setEndValue(0.0);
        QObject::connect(fade, &QPropertyAnimation::finished, picture, &QObject::deleteLater);
        fade->start();
    }

    QMargins decorations() const override {
        if (widget_->isVisible() && hasKnownFrame(*widget_)) return marginsOf(*widget_);
        for (const QWidget* other : QApplication::topLevelWidgets())
            if (other != widget_ && other->isVisible() && !other->isMinimized() && other->windowType() == Qt::Window &&
                hasKnownFrame(*other))
                return marginsOf(*other);
        return expectedDecorations();
    }

private:
    /// The frame's top-left corner a window waiting for its frame was moved to.
    static constexpr const char* kAwaitedFrame = "qbAwaitedFrame";

    /// Created (shown a moment ago) and not yet framed by the desktop.
    bool waitsForItsFrame() const { return widget_->testAttribute(Qt::WA_WState_Created) && !hasKnownFrame(*widget_); }

    /// Where the contents stand within the frame to come.
    QPoint contentsOffset() const {
        const QMargins frame = decorations();
        return {frame.left(), frame.top()};
    }

    /// The desktop draws a window's frame once it has taken the window in; until then Qt knows
    /// no frame around it.
    static bool hasKnownFrame(const QWidget& window) { return drawnFrame(window) != window.geometry(); }

    /// Before any window of the program was framed (the first window's placement): at least a
    /// title bar where a window manager draws frames, so that a window as high as the work area
    /// does not lose its foot below the screen's edge. Platforms without one draw none.
    static QMargins expectedDecorations() {
        const QString platform = QGuiApplication::platformName();
        if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return {};
        return QMargins(0, QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight), 0, 0);
    }

    static QMargins marginsOf(const QWidget& window) { return marginsBetween(drawnFrame(window), window.geometry()); }

    QWidget* widget_;
};

}  // namespace

std::unique_ptr<WindowFrame> frameOf(QWidget* widget) {
    if (widget == nullptr) return nullptr;
    return std::make_unique<WidgetWindowFrame>(widget);
}

}  // namespace os
