#include "app/mRegSettings.h"

#include "core/ErrTrap.h"
#include "runtime/os/Screens.h"
#include "runtime/os/Services.h"
#include "runtime/os/WindowFrame.h"
#include "runtime/vb/Settings.h"
#include "runtime/vb/Variant.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMap>
#include <algorithm>
#include <cmath>

namespace mRegSettings {
namespace {

const QString kMainWindow = QStringLiteral("Form1");
const QString kReminderWindow = QStringLiteral("Form3");
const QString kLoginWindow = QStringLiteral("Form24");
constexpr qint32 kCascadeStep = 200;

/// Converts between the window's pixels and the twips of the settings store.
class Twips {
public:
    Twips() : screens_(os::services().screens()) {}
    double x(int pixels) const { return pixels * screens_.twipsPerPixelX(); }
    double y(int pixels) const { return pixels * screens_.twipsPerPixelY(); }
    int pixelsX(double twips) const { return int(std::lround(twips / screens_.twipsPerPixelX())); }
    int pixelsY(double twips) const { return int(std::lround(twips / screens_.twipsPerPixelY())); }
    const os::Screens& screens() const { return screens_; }

private:
    os::Screens& screens_;
};

QString read(const QString& section, const char* key, const QString& fallback = {}) {
    return vb::GetSetting(kProgramTitle, section, QString::fromLatin1(key), fallback);
}

void write(const QString& section, const char* key, double twips) {
    vb::SaveSetting(kProgramTitle, section, QString::fromLatin1(key), QString::number(std::lround(twips)));
}

/// The text as a number, as the language converts text assigned to a position.
double number(const QString& text) { return vb::Variant(text).toDouble(); }

os::WindowFrame::State stateFrom(const QString& text) {
    switch (vb::Variant(text).toInteger()) {
    case 0: return os::WindowFrame::State::Normal;
    case 1: return os::WindowFrame::State::Minimized;
    case 2: return os::WindowFrame::State::Maximized;
    default: vb::Raise(380, QStringLiteral("Invalid property value"));
    }
}

/// Moves (and where it is larger, shrinks) the window into the work area of its screen: a
/// position saved on a screen that is gone, or at another scale, or a window centred on an
/// owner near the screen's edge would otherwise leave it where nobody can reach it.
void keepOnScreen(os::WindowFrame& frm, const Twips& twips) {
    // The whole window counts, the desktop's title bar and borders included.
    const QRect rect = frm.frameGeometry();
    const QMargins frame = frm.decorations();
    const QSize frameSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    const QRect outer(rect.topLeft(), rect.size() + frameSize);
    const QRect onScreen = os::clampOntoScreens(outer, twips.screens().screens());
    if (onScreen.size() != outer.size()) frm.resizeFrame(onScreen.size() - frameSize);
    if (onScreen.topLeft() != rect.topLeft()) frm.moveFrameTo(onScreen.topLeft());
}

void placeInCascade(os::WindowFrame& frm, const Twips& twips) {
    if (gReminderWindowTop != 0) {
        gReminderWindowTop += kCascadeStep;
        gReminderWindowLeft += kCascadeStep;
        QRect next = frm.frameGeometry();
        next.moveTopLeft(QPoint(twips.pixelsX(gReminderWindowLeft), twips.pixelsY(gReminderWindowTop)));
        // A cascade that would leave the work area starts again one step inside its upper-left
        // corner (never at 0, which would centre the next window on top of the first).
        const QRect work = twips.screens().primary().workArea;
        if (!work.contains(next)) {
            gReminderWindowLeft = qint32(std::lround(twips.x(work.left()))) + kCascadeStep;
            gReminderWindowTop = qint32(std::lround(twips.y(work.top()))) + kCascadeStep;
        }
        frm.moveFrameTo(QPoint(twips.pixelsX(gReminderWindowLeft), twips.pixelsY(gReminderWindowTop)));
        keepOnScreen(frm, twips);
        return;
    }
    CenterOwner(frm);
    keepOnScreen(frm, twips);
    gReminderWindowTop = qint32(std::lround(twips.y(frm.frameGeometry().top())));
    gReminderWindowLeft = qint32(std::lround(twips.x(frm.frameGeometry().left())));
}

void restorePosition(os::WindowFrame& frm, const QString& section, const QString& left, const Twips& twips) {
    const double leftTwips = number(left);
    const double topTwips = number(read(section, "MainTop"));
    frm.moveFrameTo(QPoint(twips.pixelsX(leftTwips), twips.pixelsY(topTwips)));
}

/// At least as wide as the window's contents ask.
void widen(os::WindowFrame& frm) {
    const QRect rect = frm.frameGeometry();
    if (rect.width() < frm.sizeHint().width()) frm.resizeFrame(QSize(frm.sizeHint().width(), rect.height()));
}

/// The main window's size: the stored one, else 12000 x 8355 twips, widened to what its lists
/// need to show their columns whole.
void sizeMainWindow(os::WindowFrame& frm, const QString& section, const Twips& twips) {
    const QString storedWidth = read(section, "MainWidth");
    const int width = twips.pixelsX(number(storedWidth.isEmpty() ? QStringLiteral("12000") : storedWidth));
    frm.resizeFrame(QSize(width, frm.frameGeometry().height()));
    if (storedWidth.isEmpty()) widen(frm);
    const int height = twips.pixelsY(number(read(section, "MainHeight", QStringLiteral("8355"))));
    frm.resizeFrame(QSize(frm.frameGeometry().width(), height));
}

}  // namespace

QString placementSection(const QString& windowName) {
    static const QMap<QString, QString> sections = {
        {QStringLiteral("Form1"), QStringLiteral("Main")},
        {QStringLiteral("Form2"), QStringLiteral("ReminderOptions")},
        {QStringLiteral("Form4"), QStringLiteral("Preferences")},
        {QStringLiteral("Form5"), QStringLiteral("WhenClose")},
        {QStringLiteral("Form10"), QStringLiteral("About")},
        {QStringLiteral("Form24"), QStringLiteral("Login")},
        {QStringLiteral("Form25"), QStringLiteral("LoginOptions")},
        {QStringLiteral("Form77"), QStringLiteral("SendingMail")},
    };
    return sections.value(windowName);
}

void CenterOwner(os::WindowFrame& frm) {
    const QRect owner = frm.ownerFrame();
    const QRect area = owner.isValid() ? owner : os::services().screens().primary().geometry;
    const QRect window = frm.frameGeometry();
    frm.moveFrameTo(QPoint(area.x() + area.width() / 2 - window.width() / 2,
                           area.y() + area.height() / 2 - window.height() / 2));
}

void WidenToContents(os::WindowFrame& frm) {
    ErrTrap::passOn("mRegSettings.WidenToContents(frm)", {}, [&] {
        if (frm.state() != os::WindowFrame::State::Normal) return;
        // Controls that changed have only asked to be laid out; the window's size hint counts
        // them once those requests have run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        widen(frm);
        keepOnScreen(frm, Twips());
    });
}

void GetWindowConfig(os::WindowFrame& frm) {
    const ErrTrap::ReportValue window = ErrTrap::ReportValue::object(frm.name());
    ErrTrap::passOn("mRegSettings.GetWindowConfig(frm)", ErrTrap::args(window), [&] {
        const Twips twips;
        frm.layOut();
        if (frm.name() == kReminderWindow) {
            placeInCascade(frm, twips);
            return;
        }
        const QString section = placementSection(frm.name());
        if (frm.name() == kMainWindow) sizeMainWindow(frm, section, twips);
        const QString left = read(section, "MainLeft");
        if (!left.isEmpty()) restorePosition(frm, section, left, twips);
        else if (frm.name() != kLoginWindow) CenterOwner(frm);
        keepOnScreen(frm, twips);
        frm.setState(stateFrom(read(section, "WindowState", QStringLiteral("0"))));
    });
}

void SaveWindowConfig(os::WindowFrame& frm) {
    const ErrTrap::ReportValue window = ErrTrap::ReportValue::object(frm.name());
    ErrTrap::passOn("mRegSettings.SaveWindowConfig(frm)", ErrTrap::args(window), [&] {
        const os::WindowFrame::State state = frm.state();
        if (state == os::WindowFrame::State::Minimized) return;
        const Twips twips;
        // Where the desktop places the windows itself (a native Wayland run) the window's place
        // is not its own: kept, it would put the window off at the next start under X11.
        if (!twips.screens().placesWindows()) return;
        const QString section = placementSection(frm.name());
        const QRect rect = frm.frameGeometry();
        if (state == os::WindowFrame::State::Normal) {
            if (gSaveWindowLocation) {
                write(section, "MainLeft", twips.x(rect.left()));
                write(section, "MainTop", twips.y(rect.top()));
            }
            if (frm.name() == kMainWindow && gSaveWindowSize) {
                write(section, "MainWidth", twips.x(rect.width()));
                write(section, "MainHeight", twips.y(rect.height()));
            }
        }
        if (gSaveWindowSize) write(section, "WindowState", double(state));
    });
}

// The widget forms add no trap of their own: the frame forms report under the same names.
void GetWindowConfig(QWidget* frm) {
    if (frm == nullptr) vb::Raise(91, QStringLiteral("Object variable or With block variable not set"));
    GetWindowConfig(*os::frameOf(frm));
}

void SaveWindowConfig(QWidget* frm) {
    if (frm == nullptr) vb::Raise(91, QStringLiteral("Object variable or With block variable not set"));
    SaveWindowConfig(*os::frameOf(frm));
}

}  // namespace mRegSettings
