#pragma once
// The program's icon in the desktop's notification area, with its tip, balloons, clicks and
// right-click menu.
//
// Contract:
// - add() shows the icon with the image and tip; false when the desktop has no notification
//   area now (nothing is shown then; call add() again once isAvailable() turns true).
//   modify() changes the image and tip of a shown icon (false when none is shown); remove()
//   takes the icon away (harmless without one). The image key names the image for tests and
//   reports; the QIcon is what is drawn.
// - showBalloon() shows a message at the icon: the title cut to 63 characters, the text to
//   255, the icon kind 0 none, 1 information, 2 warning, 3 error (others: none), closing
//   after 10 seconds. Without a shown icon nothing happens. The tip stays as it was.
// - Clicks: the click handler gets Single for a click of the left button and Double for a
//   double click (a double click comes after the Single of its first click). Desktops whose
//   notification area reports no double clicks give Single only.
// - The right-click menu: the menu builder is called with the icon's menu, emptied, whenever
//   the menu is about to show. The builder fills it; what the user chooses is carried out by
//   the actions it put there, after the builder returned (not inside it). The real icon also
//   fills the menu once when the builder is set, for desktops that read it before the click.
// - isAvailable() says whether the desktop has a notification area now (for the watchdog).
// - geometry() is where the shown icon stands on the screen; a null rectangle without a shown
//   icon or where the desktop does not say.

#include <QIcon>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>

class QMenu;
class QSystemTrayIcon;

namespace os {

enum class TrayClick { Single, Double };

inline constexpr int kBalloonTitleLength = 63;
inline constexpr int kBalloonTextLength = 255;
inline constexpr int kBalloonMilliseconds = 10000;

class TrayIcon {
public:
    using ClickHandler = std::function<void(TrayClick)>;
    using MenuBuilder = std::function<void(QMenu&)>;

    virtual ~TrayIcon() = default;

    virtual bool isAvailable() const = 0;
    virtual bool add(const QString& imageKey, const QIcon& image, const QString& tip) = 0;
    virtual bool modify(const QString& imageKey, const QIcon& image, const QString& tip) = 0;
    virtual void remove() = 0;
    virtual bool isShown() const = 0;
    virtual QRect geometry() const = 0;
    virtual void showBalloon(const QString& title, const QString& text, int iconKind) = 0;

    void setClickHandler(ClickHandler handler) { clickHandler_ = std::move(handler); }
    virtual void setMenuBuilder(MenuBuilder builder) { menuBuilder_ = std::move(builder); }

protected:
    void clicked(TrayClick click) const {
        if (clickHandler_) clickHandler_(click);
    }
    /// Empties `menu` and lets the builder fill it.
    void buildMenu(QMenu& menu) const;

private:
    ClickHandler clickHandler_;
    MenuBuilder menuBuilder_;
};

/// The balloon's title and text cut to their lengths.
QString balloonTitle(const QString& title);
QString balloonText(const QString& text);

/// QSystemTrayIcon, with the menu attached to it from the start.
class QtTrayIcon : public TrayIcon {
public:
    QtTrayIcon();
    ~QtTrayIcon() override;

    bool isAvailable() const override;
    bool add(const QString& imageKey, const QIcon& image, const QString& tip) override;
    bool modify(const QString& imageKey, const QIcon& image, const QString& tip) override;
    void remove() override;
    bool isShown() const override;
    QRect geometry() const override;
    void showBalloon(const QString& title, const QString& text, int iconKind) override;
    void setMenuBuilder(MenuBuilder builder) override;

private:
    std::unique_ptr<QMenu> menu_;
    std::unique_ptr<QSystemTrayIcon> icon_;
};

}  // namespace os
