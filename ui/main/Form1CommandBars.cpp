// The main window's command bars: the toolbar and its images, the tray menu, the status bar,
// the read-only switch, and how the preferences show on the bars.

#include "ui/main/Form1.h"

#include "ui/main/CommandTable.h"
#include "ui/main/MainWindowCaptions.h"
#include "ui/main/NoticePane.h"
#include "ui/main/ThemeIcons.h"
#include "ui/main/mCommonWindows.h"
#include "ui/main/mMainWindow.h"

#include "core/ErrTrap.h"
#include "core/PreferenceState.h"
#include "runtime/controls/StatusBar.h"
#include "runtime/os/MessageBoxes.h"
#include "storage/DatabaseAvailability.h"
#include "storage/StorageState.h"
#include "texts/InterfaceTexts.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QToolBar>

using controls::ControlType;
namespace cmd = mainwindow::cmd;

controls::CommandBarControl& Form1::AddButton(controls::CommandBarControls& Controls, ControlType ControlType_,
                                              int ID, const QString& Caption, bool BeginGroup, int pIconId) {
    return ErrTrap::passOn("Form1.AddButton(Controls,ControlType,ID,Caption,BeginGroup,pIconId)",
                           ErrTrap::args(ErrTrap::ReportValue::object(QStringLiteral("CommandBarControls")),
                                         ControlType_, ID, Caption, BeginGroup, pIconId),
                           [&]() -> controls::CommandBarControl& {
        controls::CommandBarControl& control = Controls.add(ControlType_, ID, Caption);
        control.setBeginGroup(BeginGroup);
        if (pIconId > 0) control.setIconId(pIconId);
        return control;
    });
}

void Form1::LoadMenuToolbar() {
    ErrTrap::passOn("Form1.LoadMenuToolbar", {}, [&] {
        loadImages();
        addCommandStates();
        Toolbar = &CommandBars1->addToolBar(QStringLiteral("lggToolbarCategories"));
        controls::CommandBarControls& buttons = Toolbar->controls();
        for (const mainwindow::ToolbarButton& button : mainwindow::ToolbarButtons()) {
            controls::CommandBarControl& control =
                AddButton(buttons, ControlType::Button, button.id, *button.caption, button.beginGroup, 0);
            if (button.id == cmd::kExit) exitButton_ = &control;
        }
        // The tray menu's commands (About, the web pages, the sound switch ...) in a menu of the
        // window's own, for a desktop without a notification area; named as the tray icon is.
        programMenuButton_ = &AddButton(buttons, ControlType::Popup, cmd::kProgramMenu, lggTrayToolTip, true, 0);
        programMenuButton_->setMenuBuilder([this](QMenu& menu) { fillTrayMenu(menu); });
        Toolbar->setShowCaptions(true);
        if (QToolBar* bar = Toolbar->toolBar()) bar->setMovable(false);
        titleToolbar();
        CommandBars1->setImageLists(&ImageSysSmall, &ImageSysLarge);
        preferencesViewInstalled_ = std::make_unique<registry::Scoped<mRegSettings::PreferencesView>>(
            static_cast<mRegSettings::PreferencesView&>(*this));
    });
}

void Form1::titleToolbar() {
    // The name the bars' menu shows for the switch that shows or hides the toolbar.
    if (QToolBar* bar = Toolbar->toolBar()) bar->setWindowTitle(lggToolbar);
}

void Form1::contextMenuEvent(QContextMenuEvent* event) {
    // Every part of the window without a menu of its own (the status bar, the tabs, the
    // toolbar) offers the bars' switches: a hidden toolbar can always be shown again, also
    // where no notification area offers the tray menu.
    QMenu* menu = createPopupMenu();
    if (menu == nullptr) return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}

void Form1::loadImages() {
    mainwindow::FillImageLists(ImageSysSmall, ImageSysLarge);
    // The application's icon where the start set one: a second copy of the same image would
    // keep renderings of its own at every size the desktop asks for.
    if (QApplication::windowIcon().isNull()) setWindowIcon(mainwindow::ProgramImage(QStringLiteral("quillaby")));
    PopupControl1.setImageList(&ImageSysSmall);
}

void Form1::addCommandStates() {
    // Every command ID gets its shared state now, so that the not-connected switch also
    // reaches the menus that are built later.
    for (const int id : mainwindow::CommandIds()) CommandBars1->addAction(id);
}

void Form1::buildStatusBar() {
    StatusBar->addPane(0).setVisible(false);
    new mainwindow::NoticePane(*StatusBar->findPane(0)->label());
    controls::StatusBarPane& label = StatusBar->addPane(1);
    label.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label.setStretch(true);
    label.setBorders(false);
    controls::StatusBarPane& clock = StatusBar->addPane(2);
    clock.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    clock.setWidth(170);
    clock.setBold(true);
    clock.setFitsText(true);  // the locale decides how long the date and time are
    clock.setBorders(false);
    StatusBar->setVisible(true);
}

void Form1::showStatusNotice(const QString& text) {
    // A fixed width: a long notice never widens the window. What does not fit ends in "…", and
    // the whole text is its tooltip.
    constexpr int kNoticeWidth = 360;
    const controls::StatusBarPane* pane = StatusBar->findPane(0);
    if (pane == nullptr) return;
    noticeInStatusBar_ = {};  // a message of a moment
    // What the pane's frame, margins and indent take of its width, measured on the text itself.
    QLabel& label = *pane->label();
    label.setText(text);
    const int room = kNoticeWidth - (label.sizeHint().width() - label.fontMetrics().horizontalAdvance(text));
    fillNoticePane(label.fontMetrics().elidedText(text, Qt::ElideRight, room), text, kNoticeWidth);
}

void Form1::fillNoticePane(const QString& shown, const QString& whole, int width) {
    controls::StatusBarPane* pane = StatusBar->findPane(0);
    if (pane == nullptr) return;
    pane->setWidth(width);
    pane->setFitsText(width == 0);
    pane->setText(shown);
    // A plain tooltip is one line however long; as rich text (escaped) it wraps.
    pane->label()->setToolTip(whole.isEmpty() ? QString() : QStringLiteral("<p>") + whole.toHtmlEscaped() + QStringLiteral("</p>"));
    pane->setVisible(!shown.isEmpty());
}

void Form1::showNotice(const storage::NoticeKey& key, const QString& status, const QString& text) {
    showNotice(key, status, text, lggDatabaseBusyTitle);
}

void Form1::showNotice(const storage::NoticeKey& key, const QString& status, const QString& text, const QString& title) {
    if (StatusBar->findPane(0) == nullptr) return;
    // A few words, shown whole; the whole text is the tooltip and the desktop's message.
    fillNoticePane(status, text, 0);
    noticeInStatusBar_ = key;
    if (!status.isEmpty() && !text.isEmpty()) mMain::DisplayBalloon(title, text, 2, key);
}

void Form1::takeBackNotice(const storage::NoticeKey& key) {
    mMain::TakeBackNotice(key);
    // The status bar may show a later notice of another state meanwhile: that one stays.
    if (noticeInStatusBar_ != key || StatusBar->findPane(0) == nullptr) return;
    fillNoticePane({}, {}, 0);
    noticeInStatusBar_ = {};
}

void Form1::refuseCommand(const QString& text) {
    // The user's own command met the database unavailable: told at once, no program error.
    os::MsgBox(text, os::msgbox::vbExclamation, {}, QApplication::activeWindow());
}

void Form1::writableChanged() {
    // Commands that write follow whether the file can be written.
    ROSwitch();
    if (gNotConnected) return;
    mCommon::NotConnected(false);
    mCommon::RORestrictions(this);
    // The commands that act on a row follow the selection again.
    updateRowCommands();
}

void Form1::ROSwitch() {
    // Whether the file can be written now is the availability state's to say: a file that
    // turned unwritable while its connection stayed writable is read-only all the same.
    ErrTrap::passOn("Form1.ROSwitch", {}, [] {
        gReadOnly = !storage::databaseWritableNow() || gAccessReadOnly;
    });
}

void Form1::PopupMenuTray(QMenu& menu) {
    ErrTrap::passOn("Form1.PopupMenuTray", {}, [&] {
        menu.clear();
        // No menu while the About window is open.
        if (mMain::isLoad(QStringLiteral("Form10"))) return;
        std::unique_ptr<controls::CommandBar> bar = CommandBars1->addPopupBar(QStringLiteral("Popup"));
        controls::CommandBarControls& items = bar->controls();
        AddButton(items, ControlType::Button, cmd::kHideRestore, lggHideRestore, false, 0);
        AddButton(items, ControlType::Button, cmd::kAddNewReminder, lggAddNewReminder, false, 0);
        AddButton(items, ControlType::Button, cmd::kTrayOptions, lggOptions, false, 0);
        AddButton(items, ControlType::CheckBox, cmd::kEnableSound, lggEnableSound, true, 0);
        AddButton(items, ControlType::CheckBox, cmd::kPrivateProtection, lggEnablePrivateProtection2, false, 0);
        controls::CommandBarControl& help = items.add(ControlType::Popup, cmd::kHelpContents, lggHelp);
        help.setBeginGroup(true);
        controls::CommandBarControls& helpItems = help.subBar()->controls();
        AddButton(helpItems, ControlType::Button, cmd::kHelpContents, lggHelpContents, false, 0);
        AddButton(helpItems, ControlType::Button, cmd::kWeb, lggWeb, true, 0);
        AddButton(helpItems, ControlType::Button, cmd::kTrayFeedback, lggFeedback, false, 0);
        AddButton(helpItems, ControlType::Button, cmd::kSupport, lggSupport, false, 0);
        AddButton(items, ControlType::Button, cmd::kAbout, lggAbout, false, 0);
        AddButton(items, ControlType::Button, cmd::kExit, lggExit, true, 0);
        // The states are those of this moment: a menu built after the not-connected switch
        // never offers what needs a database.
        CommandBars1->setChecked(cmd::kEnableSound, gEnableSound);
        CommandBars1->setChecked(cmd::kPrivateProtection, gEnablePrivateProtection);
        CommandBars1->setEnabled(cmd::kAddNewReminder, !gNotConnected);
        CommandBars1->attachMenu(menu, std::move(bar));
    });
}

void Form1::showTrayCommandsWhereNoTray() {
    const bool noTray = !mMain::NotificationAreaAvailable();
    for (controls::CommandBarControl* button : {exitButton_, programMenuButton_})
        if (button != nullptr) button->setVisible(noTray);
}

void Form1::setCommandBarToolTipsShown(bool shown) { CommandBars1->setShowToolTips(shown); }

void Form1::setToolbarCaptionsShown(bool shown) {
    if (Toolbar != nullptr) Toolbar->setShowCaptions(shown);
}

void Form1::setStatusBarShown(bool shown) { StatusBar->setVisible(shown); }

void Form1::recalcLayout() {
    if (centralWidget() != nullptr && centralWidget()->layout() != nullptr) centralWidget()->layout()->activate();
}
