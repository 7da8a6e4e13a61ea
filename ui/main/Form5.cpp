/*
 * Builds a small stay-on-top notice, remembers whether it should appear again, and says a greeting
 * as it goes away. The constructor lays out the controls and ends by loading captions, size,
 * stored window settings and font. Each way of closing meets in the close event, which runs the
 * unload steps once; Qt then deletes the window. The global pointer gForm5 is cleared on unload,
 * or in the destructor if no unload came first.
 */
#include "ui/main/Form5.h"

#include "ui/main/Form1.h"
#include "ui/main/mCommonWindows.h"
#include "ui/main/mMainWindow.h"

#include "app/mRegSettings.h"
#include "core/ErrTrap.h"
#include "platform/mAnimateWindow.h"
#include "runtime/controls/DialogKeys.h"
#include "runtime/controls/Mnemonics.h"
#include "runtime/vb/Settings.h"
#include "texts/InterfaceTexts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kSection = QStringLiteral("WhenClose");
const QString kKey = QStringLiteral("ShowAgain");
constexpr int kInformationIcon = 1;

}  // namespace

namespace mainwindow {

bool CloseNoticeWanted() {
    // Set by toInt: text such as "abc", an empty value or a number too large for int leaves it
    // false, so the notice is shown; " 1 " is trimmed to 1 and hides it.
    bool number = false;
    const int value = vb::GetSetting(mRegSettings::kProgramTitle, kSection, kKey, QStringLiteral("0"))
                          .trimmed()
                          .toInt(&number);
    return !number || value == 0;
}

}  // namespace mainwindow

Form5::Form5(QWidget* owner, bool minimized)
    : QWidget(owner, Qt::Window | Qt::WindowStaysOnTopHint),
      Label1(new QLabel(this)),
      chDontShowAgain(new QCheckBox(this)),
      bnOK(new QPushButton(this)),
      minimized_(minimized) {
    setObjectName(QStringLiteral("Form5"));
    setAttribute(Qt::WA_DeleteOnClose);
    Label1->setObjectName(QStringLiteral("Label1"));
    chDontShowAgain->setObjectName(QStringLiteral("chDontShowAgain"));
    bnOK->setObjectName(QStringLiteral("bnOK"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    auto* row = new QHBoxLayout;
    row->addWidget(chDontShowAgain);
    row->addStretch();
    row->addWidget(bnOK);
    layout->addLayout(row);
    setFixedWidth(420);
    connect(chDontShowAgain, &QCheckBox::clicked, this, &Form5::chDontShowAgain_Click);
    connect(bnOK, &QPushButton::clicked, this, &Form5::bnOK_Click);
    controls::addDialogKeys(*this, *bnOK, *bnOK);
    // Comes last because the captions and adjustSize need the controls, the layout and the fixed
    // width, which decides how the label wraps.
    Form_Load();
}

Form5::~Form5() {
    // The comparison keeps a late deletion from clearing the pointer to a newer notice.
    if (gForm5 == this) gForm5 = nullptr;
}

void Form5::Form_Load() {
    ErrTrap::topLevel("Form5.Form_Load", {}, [&] {
        setCaptions();
        adjustSize();
        mRegSettings::GetWindowConfig(this);
        mCommon::SetFormFont(this);
    });
}

void Form5::setCaptions() {
    setWindowTitle(lggQuillaby);
    Label1->setText(minimized_ ? lggWhenClosedMinimized : lggWhenClosed);
    bnOK->setText(lggOK);
    chDontShowAgain->setText(lggDontShowAgain);
    controls::assignMnemonics(*this);
}

void Form5::Relabel() {
    ErrTrap::passOn("Form5.Relabel", {}, [&] { setCaptions(); });
}

void Form5::chDontShowAgain_Click() {
    ErrTrap::topLevel("Form5.chDontShowAgain_Click", {}, [&] {
        // Written at each click, not on closing, so unticking the box is stored too.
        vb::SaveSetting(mRegSettings::kProgramTitle, kSection, kKey, mRegSettings::storedBoolean(chDontShowAgain->isChecked()));
    });
}

void Form5::bnOK_Click() { close(); }

void Form5::closeEvent(QCloseEvent* event) {
    Form_Unload();
    event->accept();
}

void Form5::Form_Unload() {
    if (unloaded_) return;
    // Set before the work, so that a second close event, even one arriving during the animation,
    // does not repeat the greeting.
    unloaded_ = true;
    ErrTrap::topLevel("Form5.Form_Unload(Cancel)", {}, [&] {
        mAnimateWindow::AnimClose(this);
        mRegSettings::SaveWindowConfig(this);
        // Qt deletes a closed window later, from the event loop; clearing the pointer now keeps
        // others from reaching it in between.
        if (gForm5 == this) gForm5 = nullptr;
        // The greeting explains the tray icon's clicks: without a notification area there is
        // no icon (and the notice said where the window went instead).
        if (mMain::NotificationAreaAvailable()) mMain::DisplayBalloon(lggQuillaby, lggHello, kInformationIcon);
    });
}
