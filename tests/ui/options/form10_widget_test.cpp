// The About window: its texts, its two links, and at most one open at a time.

#include "core/PreferenceState.h"
#include "runtime/os/Services.h"
#include "tests/support/FakeOsServices.h"
#include "texts/InterfaceTexts.h"
#include "texts/mLanguageEng.h"
#include "ui/options/AboutTexts.h"
#include "ui/options/AccessWindows.h"
#include "ui/options/Form10.h"
#include "runtime/controls/LinkLabel.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Counts visible windows by object name instead of asking gForm10, so a second window that gForm10
// does not point to would be counted too.
int openAboutWindows() {
    int open = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QStringLiteral("Form10") && widget->isVisible()) ++open;
    return open;
}

/// Lets a closed window's deferred deletion happen.
void processDeletions() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

}  // namespace

class Form10Test : public ::testing::Test {
protected:
    Form10Test() { mLanguageEng::lngEng(); }
    // Removes a window that a test left open, so the next test starts without one. Deleting a null
    // pointer does nothing, so tests that closed theirs need no special case.
    ~Form10Test() override {
        delete gForm10.data();
        processDeletions();
    }
    std::shared_ptr<testsupport::FakeLauncher> launcher = std::make_shared<testsupport::FakeLauncher>();
    // Declared after launcher because it is initialised from it; members are destroyed in reverse
    // order, so this one goes first.
    os::ScopedService<os::Launcher, &os::Services::setLauncher> installed{launcher};
};

TEST_F(Form10Test, ShowsTheVersionTheRightsAndTheAddresses) {
    options::OpenAbout(nullptr);
    ASSERT_TRUE(gForm10);
    Form10& window = *gForm10;
    EXPECT_EQ(window.windowTitle(), lggF10Caption);
    EXPECT_EQ(window.Label2->text(),
              options::aboutVersionText(options::programMajorVersion(), options::programMinorVersion()));
    // Checks the start of the line separately, because the comparison above takes its expected
    // text from aboutVersionText itself.
    EXPECT_TRUE(window.Label2->text().startsWith(lggVersion + QLatin1Char(' ')));
    EXPECT_EQ(window.Label3->text(), lggCopyright);
    EXPECT_EQ(window.Label7->text(), lggAllRightsReserved);
    EXPECT_EQ(window.Label8->text(), lggWebColon);
    EXPECT_EQ(window.Label9->text(), lggSupportColon);
    EXPECT_EQ(window.Label4->text(), options::kWebSiteAddress);
    EXPECT_EQ(window.Label5->text(), options::kSupportAddress);
    EXPECT_EQ(window.bnOK->text(), lggOK);
}

TEST_F(Form10Test, ItTakesADarkThemesFaceAndItsTextStaysReadable) {
    const QPalette desktop = QApplication::palette();
    QPalette dark = desktop;
    for (const auto role : {QPalette::Window, QPalette::Base, QPalette::Button}) dark.setColor(role, QColor(49, 54, 59));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) dark.setColor(role, QColor(239, 240, 241));
    dark.setColor(QPalette::Link, QColor(120, 200, 255));
    // Set before the window opens, so the window is built under the dark palette.
    QApplication::setPalette(dark);
    options::OpenAbout(nullptr);
    ASSERT_TRUE(gForm10);
    EXPECT_EQ(gForm10->palette().color(QPalette::Window), QColor(49, 54, 59)) << "the theme's face";
    // Lightness is the mean of a colour's largest and smallest component: the face (49, 54, 59)
    // has 54 and the text (239, 240, 241) has 240, a difference of 186. Black text would give -54
    // and fail the limit of 100.
    const int face = gForm10->palette().color(QPalette::Window).lightness();
    for (QLabel* label : gForm10->findChildren<QLabel*>()) {
        if (label->text().isEmpty()) continue;  // the picture
        // Asks each label for its own foreground role, since a label may draw its text with a role
        // other than WindowText.
        const int text = label->palette().color(label->foregroundRole()).lightness();
        EXPECT_GT(text - face, 100) << label->objectName().toStdString() << " is dark text on the dark face";
    }
    QPushButton* ok = gForm10->bnOK;
    EXPECT_GT(ok->palette().color(QPalette::ButtonText).lightness() - ok->palette().color(QPalette::Button).lightness(), 100)
        << "the button keeps the theme's own face and text";
    // The palette belongs to the whole application, so later tests would otherwise run with the
    // dark colours.
    QApplication::setPalette(desktop);
}

TEST_F(Form10Test, TheLinksOpenTheSiteAndASupportMessage) {
    options::OpenAbout(nullptr);
    ASSERT_TRUE(gForm10);
    QTest::mouseClick(gForm10->Label4, Qt::LeftButton);
    QTest::mouseClick(gForm10->Label5, Qt::LeftButton);
    // Stops the test here unless both clicks were recorded, as the checks below index the list in
    // click order.
    ASSERT_EQ(launcher->openedUrls.size(), 2);
    EXPECT_EQ(launcher->openedUrls[0], QUrl(QStringLiteral("https://quillaby.example/")));
    const QString subject = options::supportSubject(options::programMajorVersion(), options::programMinorVersion());
    // Compared in fully encoded form, because the blank in the subject must reach the address as
    // %20: "Quillaby v2.5" becomes "Quillaby%20v2.5".
    EXPECT_EQ(launcher->openedUrls[1].toString(QUrl::FullyEncoded),
              QStringLiteral("mailto:support@quillaby.example?Subject=") + QString::fromLatin1(QUrl::toPercentEncoding(subject)));
}

TEST_F(Form10Test, AtMostOneIsOpenAndEachClosingWayClosesIt) {
    // Switched on for the check that a reopened window returns to its place, and switched off
    // again at the end because the flag is global.
    gSaveWindowLocation = true;
    options::OpenAbout(nullptr);
    options::OpenAbout(nullptr);
    EXPECT_EQ(openAboutWindows(), 1);
    gForm10->move(123, 87);
    // Reads the position back instead of relying on 123, 87, since the window system may place the
    // window elsewhere.
    const QPoint placed = gForm10->pos();
    QTest::keyClick(gForm10->bnOK, Qt::Key_Escape);
    // Closing leaves the deletion pending, so it is carried out before gForm10 is expected to be
    // null.
    processDeletions();
    EXPECT_FALSE(gForm10);
    EXPECT_EQ(openAboutWindows(), 0);

    // The next command opens a new window at the saved place; OK and the close box close it.
    options::OpenAbout(nullptr);
    ASSERT_TRUE(gForm10);
    EXPECT_EQ(gForm10->pos(), placed);
    gForm10->bnOK->click();
    processDeletions();
    EXPECT_FALSE(gForm10);
    options::OpenAbout(nullptr);
    ASSERT_TRUE(gForm10);
    gForm10->close();
    processDeletions();
    EXPECT_FALSE(gForm10);
    gSaveWindowLocation = false;
}
