#pragma once
// The program's windows in a region (language, locale, clock) and a look (the desktop's Qt style,
// light or dark, the scale of the desktop), offscreen over the options window's fixture: a test
// chooses both in its constructor or SetUp; everything is put back when it ends. The scale is
// the process's own: Qt takes it from QT_SCALE_FACTOR at start, so a look at 1.5x runs in a
// process started with QT_SCALE_FACTOR=1.5 (ctest starts those cases so) and is skipped in any
// other; the work area is the screen's in logical pixels, its device pixels divided by the scale.

#include "OptionsWindowFixture.h"

#include "tests/ui/main/ListsFixture.h"

#include "ui/editor/Form2.h"

#include "runtime/controls/StatePalette.h"
#include "runtime/os/LocaleInfo.h"
#include "runtime/os/WindowFrame.h"
#include "texts/mLanguageEng.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDebug>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QLocale>
#include <QPalette>
#include <QPointer>
#include <QStyle>
#include <QTest>
#include <QTabBar>
#include <QTabWidget>

#include <functional>
#include <optional>
#include <ostream>

namespace optionstest {

struct Region {
    const char* name;
    const char* languageSetting;  ///< Preferences/Language: 0 English, 1 German
    QLocale locale;
    bool is24Hour;
};

inline void PrintTo(const Region& region, std::ostream* os) { *os << region.name; }

inline const Region kEnglish{"English", "0", QLocale(QLocale::English, QLocale::UnitedStates), false};
inline const Region kGerman{"German", "1", QLocale(QLocale::German, QLocale::Germany), true};

struct Look {
    const char* name;
    bool dark;     ///< without a style of its own: a dark palette under the program's style
    qreal scale;   ///< the desktop's scale, which the test's process must run at
    QSize screen;  ///< in device pixels
    const char* style = nullptr;  ///< the desktop's Qt style by key ("Adwaita-Dark"), with its own colours
};

inline std::string lines(const QStringList& found) { return found.join(QLatin1Char('\n')).toStdString(); }

/// Where every shown top-level window stands, frame included.
inline QList<QRect> shownWindowFrames() {
    QList<QRect> frames;
    for (const QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible()) frames << os::drawnFrame(*window);
    return frames;
}

/// Whether the desktop's whole frame around the window is known: Qt reports one that encloses
/// the window (a frame read while the window manager builds it does not, and os::drawnFrame()
/// then stands in another window's for it).
inline bool showsItsFrame(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    return frame != window.geometry() && frame.contains(window.geometry());
}

/// The shown windows that the desktop decorates and that have no whole frame yet (popups have none).
inline QList<const QWidget*> windowsWaitingForTheirFrame() {
    QList<const QWidget*> waiting;
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = window->windowType();
        const bool decorated = (type == Qt::Window || type == Qt::Dialog) &&
                               !window->windowFlags().testFlag(Qt::FramelessWindowHint);
        if (window->isVisible() && decorated && !showsItsFrame(*window)) waiting << window;
    }
    return waiting;
}

/// How long a case waits for the window manager of an X desktop: it frames, places and activates
/// windows on its own time, seconds late on a loaded machine (more than 20 s beside a second
/// suite and eight busy loops).
constexpr int kDesktopWaitMs = 60000;

/// The windows whose frame did not come in all the time settle() waited for it.
inline QList<QPointer<const QWidget>>& framesGivenUp() {
    static QList<QPointer<const QWidget>> windows;
    return windows;
}

inline void settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    // On an X desktop the window manager frames, places and resizes windows on its own time,
    // later on a loaded machine: settled once no window moved or changed size for a while.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    // A window whose frame did not come in all that time (rarely, on a loaded desktop, Qt goes on
    // reporting none around a window the manager framed) is not waited for again: a case that
    // settles after each step would wait out the whole time at each.
    const auto waiting = [] {
        QList<const QWidget*> windows = windowsWaitingForTheirFrame();
        windows.removeIf([](const QWidget* window) { return framesGivenUp().contains(window); });
        return windows;
    };
    QList<QRect> before = shownWindowFrames();
    const QDeadlineTimer deadline(kDesktopWaitMs);
    int stillFor = 0;
    while (stillFor < 3 && !deadline.hasExpired()) {
        QTest::qWait(100);
        const QList<QRect> now = shownWindowFrames();
        stillFor = now == before && waiting().isEmpty() ? stillFor + 1 : 0;
        before = now;
    }
    for (const QWidget* window : waiting()) {
        qWarning() << "the desktop framed no" << window->objectName() << "in" << kDesktopWaitMs << "ms";
        framesGivenUp() << window;
    }
}

/// A window the test opened is active: on a loaded X desktop the window manager may take its time.
inline bool waitForWindowActive(QWidget* window) { return QTest::qWaitForWindowActive(window, kDesktopWaitMs); }

/// A dark palette as dark desktop themes give one: light text on dark faces.
inline QPalette darkPalette() {
    QPalette dark(QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::Base, QColor(0x2d, 0x2d, 0x2d));
    dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Highlight, QColor(0x15, 0x53, 0x9e));
    return dark;
}

class WindowsInRegionTest : public OptionsWindowTest {
protected:
    /// A case that could not judge what needs the desktop's part (a window's frame, its
    /// activation), as the desktop never did it, ends skipped and says what it missed (what the
    /// case found besides still fails it).
    void TearDown() override {
        if (!desktopMissed_.isEmpty())
            GTEST_SKIP() << "the desktop " << desktopMissed_.join(QStringLiteral("; ")).toStdString() << " in "
                         << kDesktopWaitMs << " ms: what needs it was not judged";
    }

    /// The rectangle the shown window takes on the screen, its frame included, to judge its place
    /// by: on an X desktop once the window manager has framed it. Nothing for a window it did not
    /// frame in all the time settle() waits, nor once its frame comes in after that (the manager
    /// may still be placing the window it has just framed); the case then ends skipped (TearDown).
    std::optional<QRect> frameToJudge(const QWidget& window) {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) return os::drawnFrame(window);
        if (!framesGivenUp().contains(&window) &&
            (showsItsFrame(window) || QTest::qWaitFor([&] { return showsItsFrame(window); }, kDesktopWaitMs)))
            return os::drawnFrame(window);
        if (!framesGivenUp().contains(&window)) framesGivenUp() << &window;
        missedByTheDesktop(QStringLiteral("framed no ") + window.objectName());
        return std::nullopt;
    }

    /// Whether the desktop made the window active; where it did not in all that time, the case
    /// ends skipped (TearDown).
    bool activatedByTheDesktop(QWidget* window) {
        if (waitForWindowActive(window)) return true;
        missedByTheDesktop(QStringLiteral("activated no ") + window->objectName());
        return false;
    }

    ~WindowsInRegionTest() override {
        delete editor_.data();
        mLanguageEng::lngEng();
        QLocale::setDefault(previousLocale_);
        if (QApplication::style()->name() != previousStyle_) QApplication::setStyle(previousStyle_);
        QApplication::setPalette(previousPalette_);
    }

    /// The language, locale and clock of the region, for every window opened from now on.
    void useRegion(const Region& region) {
        QLocale::setDefault(region.locale);
        regionLocale_ = std::make_shared<os::QtLocaleInfo>(region.locale);
        os::services().setLocale(regionLocale_);
        gIs24Hour = region.is24Hour;
        gAMText = region.locale.amText();
        gPMText = region.locale.pmText();
        vb::SaveSetting(mRegSettings::kProgramTitle, mRegSettings::kPreferencesSection, QStringLiteral("Language"),
                        QString::fromLatin1(region.languageSetting));
        // English first, as the program does, so that no text stays in the other language.
        mLanguageEng::lngEng();
        mLanguageEng::LoadLanguage();
    }

    /// The style, colours, scale and screen of the look (a panel at the screen's foot), for every
    /// window opened from now on. Skips the test (IsSkipped()) where the process runs at another
    /// scale, the style is not installed, or the X desktop it was to run on is missing.
    void useLook(const Look& look) {
        // A case registered to run on a desktop with a window manager that could not be had.
        if (qEnvironmentVariableIsSet("QB_X_DESKTOP_MISSING"))
            GTEST_SKIP() << "no X desktop with a window manager: " << qgetenv("QB_X_DESKTOP_MISSING").toStdString();
        const qreal scale = qApp->devicePixelRatio();
        if (!qFuzzyCompare(scale, look.scale))
            GTEST_SKIP() << look.name << " needs a desktop scale of " << look.scale << ", this process runs at " << scale
                         << " (set QT_SCALE_FACTOR before it starts)";
        if (look.style != nullptr) {
            QStyle* style = QApplication::setStyle(QString::fromLatin1(look.style));
            if (style == nullptr) GTEST_SKIP() << "the Qt style " << look.style << " is not installed";
            // The style's own colours, even where an earlier test set the application's palette,
            // told apart by state as the program does at its start.
            QApplication::setPalette(controls::withDistinctStates(style->standardPalette()));
        } else if (look.dark) {
            QApplication::setPalette(darkPalette());
        }
        const QSize logical = (QSizeF(look.screen) / look.scale).toSize();
        screens->areas = {{QRect(QPoint(0, 0), logical), QRect(0, 0, logical.width(), logical.height() - 28)}};
    }

    /// A task editor over the main window (loaded first where it is not).
    Form2& openEditor() {
        if (gForm1 == nullptr) load();
        editor_ = new Form2(gForm1);
        editor_->Show();
        settle();
        return *editor_;
    }

    /// What `find` finds on each page of the window's tabs (the page named first).
    static QStringList onEveryPage(QTabBar& tabs, const std::function<QStringList()>& find) {
        QStringList found;
        for (int page = 0; page < tabs.count(); ++page) {
            tabs.setCurrentIndex(page);
            settle();
            for (const QString& line : find()) found << tabs.tabText(page) + QStringLiteral(": ") + line;
        }
        return found;
    }

    QPointer<Form2> editor_;
    /// A 1024 x 768 screen with a panel at its foot, until a look says otherwise.
    std::shared_ptr<testsupport::FakeScreens> screens = [] {
        auto small = std::make_shared<testsupport::FakeScreens>();
        small->areas = {{QRect(0, 0, 1024, 768), QRect(0, 0, 1024, 740)}};
        return small;
    }();
    os::ScopedService<os::Screens, &os::Services::setScreens> screensInstalled{screens};

private:
    void missedByTheDesktop(const QString& what) {
        if (!desktopMissed_.contains(what)) desktopMissed_ << what;
    }

    QStringList desktopMissed_;  ///< what the desktop did not do for the case ("framed no Form2")
    QLocale previousLocale_ = QLocale();
    QPalette previousPalette_ = QApplication::palette();
    QString previousStyle_ = QApplication::style()->name();
    std::shared_ptr<os::QtLocaleInfo> regionLocale_;
};

}  // namespace optionstest
