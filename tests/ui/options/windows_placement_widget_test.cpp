// Where windows open on a 1024 x 768 screen with a panel at its foot: centred on their owner
// with the size their layout gives them (not Qt's 100 x 30 of a window before its layout),
// and always inside the work area with the desktop's frame around them, also when the owner
// stands at the screen's edge or the placement was saved at another scale or on a larger
// screen.

#include "OptionsWindowFixture.h"

#include "ui/editor/Form2.h"
#include "ui/mail/Form77.h"
#include "ui/options/Form25.h"

#include "runtime/vb/Settings.h"

#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace optionstest {
namespace {

const QRect kScreen(0, 0, 1024, 768);
const QRect kWorkArea(0, 0, 1024, 740);

class WindowsPlacementTest : public OptionsWindowTest {
protected:
    WindowsPlacementTest() { screens->areas = {{kScreen, kWorkArea}}; }

    Form1& shownMainWindow() {
        Form1& window = load();
        window.show();
        QCoreApplication::processEvents();
        return window;
    }
    static void store(const char* section, const char* key, int twips) {
        vb::SaveSetting(mRegSettings::kProgramTitle, QString::fromLatin1(section), QString::fromLatin1(key),
                        QString::number(twips));
    }

    std::shared_ptr<testsupport::FakeScreens> screens = std::make_shared<testsupport::FakeScreens>();
    os::ScopedService<os::Screens, &os::Services::setScreens> screensInstalled{screens};
};

/// The distance between the centres of two rectangles, in pixels along each axis.
int offCentre(const QRect& window, const QRect& owner) {
    const QPoint d = window.center() - owner.center();
    return std::max(std::abs(d.x()), std::abs(d.y()));
}

TEST_F(WindowsPlacementTest, TheOptionsWindowOpensLaidOutAndCentredOnTheMainWindow) {
    Form1& main = shownMainWindow();
    Form4& options = open();
    EXPECT_EQ(options.size(), options.sizeHint()) << "the size of its layout";
    EXPECT_GT(options.width(), 300);
    EXPECT_LE(offCentre(options.geometry(), main.geometry()), 1);
    EXPECT_TRUE(kWorkArea.contains(options.frameGeometry()));
}

TEST_F(WindowsPlacementTest, AWindowCentredOnAnOwnerAtTheEdgeStaysInsideTheWorkArea) {
    Form1& main = shownMainWindow();
    Form4& options = open();
    options.show();
    options.move(kWorkArea.right() - options.width() / 3, kWorkArea.bottom() - options.height() / 3);
    QCoreApplication::processEvents();
    Form25 access(&options);
    EXPECT_GT(access.width(), 200) << "laid out before it was placed";
    EXPECT_TRUE(kWorkArea.contains(access.geometry()));
    Q_UNUSED(main);
}

TEST_F(WindowsPlacementTest, TheMailSendingWindowIsCentredWithItsLaidOutSize) {
    load();  // the mail-sending window is made by the main window's load, before it shows
    ASSERT_NE(gForm77, nullptr);
    EXPECT_EQ(gForm77->size(), gForm77->sizeHint());
    EXPECT_LE(offCentre(gForm77->geometry(), kScreen), 1);
    EXPECT_TRUE(kWorkArea.contains(gForm77->geometry()));
}

TEST_F(WindowsPlacementTest, PlacementsSavedOnALargerScreenOrAtAnotherScaleComeBackInsideTheWorkArea) {
    // Saved at 10 twips per pixel on a 2560 x 1440 screen: far right and low, and larger than
    // this screen.
    store("Main", "MainLeft", 20000);
    store("Main", "MainTop", 12000);
    store("Main", "MainWidth", 18000);
    store("Main", "MainHeight", 13000);
    store("Preferences", "MainLeft", 24000);
    store("Preferences", "MainTop", 14000);
    Form1& main = shownMainWindow();
    // The first window of the program is placed before the desktop's frame around it is known.
    EXPECT_TRUE(kWorkArea.contains(QRect(main.frameGeometry().topLeft(), main.size()))) << "main window";
    EXPECT_LE(main.width(), kWorkArea.width());
    Form4& options = open();
    EXPECT_TRUE(kWorkArea.contains(options.frameGeometry())) << "options window";
}

// A large font or scale on a small screen: the editor's pages need more height than the work
// area has. The window fits the work area, Save and Cancel stay within reach and the pages
// scroll; where the screen is large enough nothing scrolls.
TEST_F(WindowsPlacementTest, TheTaskEditorFitsASmallWorkAreaAndScrollsItsPagesThere) {
    Form1& main = shownMainWindow();
    struct Case {
        const char* screen;
        QRect workArea;
        bool scrolls;
    };
    for (const Case& c : {Case{"1024 x 768", kWorkArea, false}, Case{"800 x 480", QRect(0, 0, 800, 452), true}}) {
        screens->areas = {{QRect(QPoint(0, 0), c.workArea.size() + QSize(0, 28)), c.workArea}};
        main.move(0, 0);
        QPointer<Form2> editor = new Form2(&main);
        editor->Show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(c.workArea.contains(editor->frameGeometry())) << c.screen;
        EXPECT_TRUE(editor->rect().contains(editor->bnSave->geometry())) << c.screen;
        const QScrollArea* pages = editor->findChild<QScrollArea*>();
        ASSERT_NE(pages, nullptr);
        EXPECT_EQ(pages->verticalScrollBar()->maximum() > 0, c.scrolls) << c.screen;
        delete editor.data();
    }
}

TEST_F(WindowsPlacementTest, TheOptionsWindowFitsASmallWorkAreaAndScrollsItsPagesThere) {
    // Smaller than the window at this font: as 1024 x 768 is at a large scale.
    const QRect small(0, 0, 480, 332);
    screens->areas = {{QRect(0, 0, 480, 360), small}};
    shownMainWindow().move(0, 0);
    Form4& options = open();
    options.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(small.contains(options.frameGeometry())) << options.width() << " x " << options.height();
    for (const QPushButton* button : {options.bnOK, options.bnCancel, options.bnApply})
        EXPECT_TRUE(options.rect().contains(button->geometry())) << qPrintable(button->objectName());
    const QScrollArea* pages = options.findChild<QScrollArea*>();
    ASSERT_NE(pages, nullptr);
    EXPECT_GT(pages->horizontalScrollBar()->maximum() + pages->verticalScrollBar()->maximum(), 0);
}

}  // namespace
}  // namespace optionstest
