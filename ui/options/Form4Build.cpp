// The options window's pages and controls, laid out with Qt layouts; every control carries
// its design name. Captions that are interface texts come from SetCaptions; the fixed ones
// (the popup and language pages, "...", "<<") are set here once.

#include "ui/options/Form4.h"

#include "runtime/controls/DialogKeys.h"
#include "runtime/controls/GroupTitles.h"
#include "runtime/controls/OptionButtonArray.h"
#include "runtime/controls/PageList.h"
#include "runtime/controls/RuleRows.h"
#include "runtime/controls/Mnemonics.h"
#include "runtime/controls/ScrollingPages.h"
#include "runtime/controls/StatePalette.h"
#include "runtime/controls/ValueFieldWheel.h"
#include "runtime/controls/VbComboBox.h"
#include "runtime/os/WindowFrame.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>
#include <utility>

namespace {

// The ends of the animation speed slider: 0 to 10 gives eleven positions.
constexpr int kSlowest = 0;
constexpr int kFastest = 10;
// Lines of the database path that are visible without scrolling.
constexpr int kPathLines = 3;
constexpr int kLanguageListWidth = 260;

// Creates a control as a child of `parent`, which then owns and deletes it, so the members are
// plain pointers that are never deleted by hand. The type needs a constructor that takes just the
// parent widget.
template <class Control>
Control* named(QWidget* parent, const char* name) {
    auto* control = new Control(parent);
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

// A page starts as a child of the window; addTab then reparents it into TabControl1.
QWidget* page(QWidget* parent, const char* name) { return named<QWidget>(parent, name); }

/// A field that only the program fills: it takes no typing and lies on the button face.
void makeReadOnly(QLineEdit* field) {
    // Read-only rather than disabled: the text can still be selected and copied. An enabled field
    // would normally keep the white or theme-coloured input background, hence the button colour
    // set next.
    field->setReadOnly(true);
    controls::setEnabledFace(*field, field->palette().color(QPalette::Active, QPalette::Button));
}

}  // namespace

// Runs once from the constructor, before connectHandlers, which dereferences the pointers set
// here. The steps depend on each other: the pages must exist before nameFields pairs their labels
// and fields, and before the scrolling area takes in TabControl1.
void Form4::buildPages() {
    TabControl1 = named<QTabWidget>(this, "TabControl1");
    // Ten pages do not fit one row of tabs at a dialog's width: a list beside the pages names
    // them all. It is made before the pages and the buttons after them, as each control joins
    // the Tab order when it is made: Tab goes from the list through the page shown to OK,
    // Cancel and Apply.
    lstPages = new controls::PageList(*TabControl1, this);
    lstPages->setObjectName(QStringLiteral("lstPages"));
    // The order of these calls fixes the tab indexes and must match the Page enum: the general
    // page is 0, the database page 2, the language page 9. A page inserted here needs its enum
    // value at the same place. The tab texts start empty and are filled in later.
    TabControl1->addTab(buildGeneralPage(), QString());
    TabControl1->addTab(buildWindowPage(), QString());
    TabControl1->addTab(buildDatabasePage(), QString());
    TabControl1->addTab(buildBackupPage(), QString());
    TabControl1->addTab(buildSoundPage(), QString());
    TabControl1->addTab(buildEmailPage(), QString());
    TabControl1->addTab(buildTrayPage(), QString());
    TabControl1->addTab(buildLaterMenuPage(), QString());
    TabControl1->addTab(buildPopupPage(), QString());
    TabControl1->addTab(buildLanguagePage(), QString());
    // Needs all the pages built, because it reads the member pointers, which are null until then.
    nameFields();
    lstPages->syncTexts();

    bnOK = named<QPushButton>(this, "bnOK");
    bnCancel = named<QPushButton>(this, "bnCancel");
    bnApply = named<QPushButton>(this, "bnApply");
    auto* buttons = new QHBoxLayout;
    // The stretch comes first and takes the spare width, so the three buttons sit at the right
    // edge.
    buttons->addStretch();
    buttons->addWidget(bnOK);
    buttons->addWidget(bnCancel);
    buttons->addWidget(bnApply);
    auto* layout = new QVBoxLayout(this);
    // The window always takes the size its layout asks for and cannot be resized by hand. Longer
    // captions therefore make it grow while it is open, which is the case Form4::resizeEvent deals
    // with.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* pages = new QHBoxLayout;
    pages->addWidget(lstPages);
    // The area wraps TabControl1, so the area and not the tab widget goes into the layout. The
    // pointer is kept because fitToWorkArea sizes the window through it.
    pagesArea_ = new controls::ScrollingPages(TabControl1, controls::ScrollingPages::Sizing::Follow, this);
    pages->addWidget(pagesArea_);
    layout->addLayout(pages);
    // The buttons lie outside the scrolling area, so OK, Cancel and Apply stay in view when the
    // pages have to scroll.
    layout->addLayout(buttons);
    // Enter presses OK wherever the focus is; Space presses the button that has it.
    controls::makeDefaultButton(*this, *bnOK);
    // Qt's combo boxes and sliders take the wheel when the pointer is merely over them. On pages
    // that can scroll, turning the wheel would then change a setting by accident. It is called
    // after the fields have been made.
    controls::wheelChangesOnlyFocusedFields(*this);
    // Enter and Esc reach OK and Cancel; Cancel takes a letter only where the fields leave one.
    bnOK->setProperty(controls::kNoMnemonic, true);
    bnCancel->setProperty(controls::kSpareMnemonic, true);
}

// The first pair spells out its type and the other braces take it over, so line edits, combo boxes
// and lists all convert to QWidget*. Label4 and Label5, at the two ends of the slider, and the
// note lblPasswordStore are not in the list. A new labelled field has to be added here for its
// label's access key to reach it.
void Form4::nameFields() {
    for (auto [label, field] : {std::pair<QLabel*, QWidget*>{lbLocation, fdDatabasePath}, {lbSize, fdSize},
                                {Label1, fdBackupFolder}, {Label2, fdBackupPeriod}, {Label3, fdCopyNumber},
                                {Label6, fdDefaultSound}, {lblServer, txtServer}, {lblPort, txtPort},
                                {lblFrom, txtFrom}, {lblTo, txtTo}, {lblPriority, cmbPriority},
                                {lblMailFormat, cmbMailFormat}, {lblUsername, txtUserName},
                                {lblPassword, txtPassword}, {Label7, cmbIconClickAction},
                                {Label9, lstMenuWork}, {Label8, lstMenuSet}, {Label10, lstLanguage}})
        controls::nameField(*label, *field);
}

// The captions come first, because the fitting has to measure the new texts.
void Form4::Relabel() {
    SetCaptions();
    fitToWorkArea();
}

// Makes room for the group titles before fitting, since that can change the size the pages need.
// fitWindow passes the size wanted for the whole window to the callback, which answers with the
// size the work area of the screen allows for this window's frame.
void Form4::fitToWorkArea() {
    controls::makeRoomForGroupTitles(*this);
    pagesArea_->fitWindow([this](QSize whole) { return os::sizeWithinWorkArea(*os::frameOf(this), whole); });
}

// The controls are made in the order they are shown, from top to bottom, because creation order is
// also the Tab order. The same holds when a box is added: its place in the layout alone does not
// decide when Tab reaches it.
QWidget* Form4::buildGeneralPage() {
    TabGeneral = page(this, "TabGeneral");
    chDeleteReminderWarning = named<QCheckBox>(TabGeneral, "chDeleteReminderWarning");
    chStartUp = named<QCheckBox>(TabGeneral, "chStartUp");
    chStatusbar = named<QCheckBox>(TabGeneral, "chStatusbar");
    chShowToolTip = named<QCheckBox>(TabGeneral, "chShowToolTip");
    chShowToolText = named<QCheckBox>(TabGeneral, "chShowToolText");
    chEnablePrivateProtection = named<QCheckBox>(TabGeneral, "chEnablePrivateProtection");
    GroupBox2 = named<QGroupBox>(TabGeneral, "GroupBox2");
    // These two are children of the group box, not of the page, so disabling or hiding the group
    // would take them along.
    chSingleReminders = named<QCheckBox>(GroupBox2, "chSingleReminders");
    chPeriodicReminders = named<QCheckBox>(GroupBox2, "chPeriodicReminders");
    auto* missed = new QVBoxLayout(GroupBox2);
    missed->addWidget(chSingleReminders);
    missed->addWidget(chPeriodicReminders);
    auto* layout = new QVBoxLayout(TabGeneral);
    for (QCheckBox* box : {chDeleteReminderWarning, chStartUp, chStatusbar, chShowToolTip, chShowToolText,
                           chEnablePrivateProtection})
        layout->addWidget(box);
    layout->addWidget(GroupBox2);
    // The stretch at the end takes the spare height, which keeps the boxes together at the top
    // when another page is taller.
    layout->addStretch();
    return TabGeneral;
}

QWidget* Form4::buildWindowPage() {
    tabWindow = page(this, "tabWindow");
    chSaveWindowLocation = named<QCheckBox>(tabWindow, "chSaveWindowLocation");
    chSaveWindowSize = named<QCheckBox>(tabWindow, "chSaveWindowSize");
    GroupBox1 = named<QGroupBox>(tabWindow, "GroupBox1");
    chWindowAnimation1 = named<QCheckBox>(GroupBox1, "chWindowAnimation1");
    Label5 = named<QLabel>(GroupBox1, "Label5");
    hscrAnimationSpeed = named<QSlider>(GroupBox1, "hscrAnimationSpeed");
    hscrAnimationSpeed->setOrientation(Qt::Horizontal);
    hscrAnimationSpeed->setRange(kSlowest, kFastest);
    // Qt's default page step is 10, the whole range here: one click beside the handle would jump
    // from 0 to 10. With 1 it moves by a single position.
    hscrAnimationSpeed->setPageStep(1);
    Label4 = named<QLabel>(GroupBox1, "Label4");
    auto* speed = new QHBoxLayout;
    speed->addWidget(Label5);
    // Only the slider has a stretch factor, so it takes the spare width and the labels at its ends
    // keep their natural width.
    speed->addWidget(hscrAnimationSpeed, 1);
    speed->addWidget(Label4);
    auto* fade = new QVBoxLayout(GroupBox1);
    fade->addWidget(chWindowAnimation1);
    fade->addLayout(speed);
    auto* layout = new QVBoxLayout(tabWindow);
    layout->addWidget(chSaveWindowLocation);
    layout->addWidget(chSaveWindowSize);
    layout->addWidget(GroupBox1);
    layout->addStretch();
    return tabWindow;
}

QWidget* Form4::buildDatabasePage() {
    tabDatabase = page(this, "tabDatabase");
    lbLocation = named<QLabel>(tabDatabase, "lbLocation");
    // A text edit instead of a line edit, so that a long path wraps over several lines.
    fdDatabasePath = named<QPlainTextEdit>(tabDatabase, "fdDatabasePath");
    fdDatabasePath->setReadOnly(true);
    // The height follows the font: with a line spacing of 16 pixels it is 16 * 3 + 12 = 60. A path
    // that needs more lines scrolls inside the field.
    fdDatabasePath->setFixedHeight(fdDatabasePath->fontMetrics().lineSpacing() * kPathLines + 12);
    // The same face that makeReadOnly gives; that helper accepts only a QLineEdit.
    controls::setEnabledFace(*fdDatabasePath, fdDatabasePath->palette().color(QPalette::Active, QPalette::Button));
    lbSize = named<QLabel>(tabDatabase, "lbSize");
    fdSize = named<QLineEdit>(tabDatabase, "fdSize");
    makeReadOnly(fdSize);
    Command1 = named<QPushButton>(tabDatabase, "Command1");
    bnDatabasePath = named<QPushButton>(tabDatabase, "bnDatabasePath");
    bnMoveDatabase = named<QPushButton>(tabDatabase, "bnMoveDatabase");
    bnClearDatabase = named<QPushButton>(tabDatabase, "bnClearDatabase");
    bnAccessOptions = named<QPushButton>(tabDatabase, "bnAccessOptions");
    // Two commands to a row; bnAccessOptions stands alone in the third row, and the cell beside it
    // stays empty.
    auto* commands = new QGridLayout;
    commands->addWidget(Command1, 0, 0);
    commands->addWidget(bnDatabasePath, 0, 1);
    commands->addWidget(bnMoveDatabase, 1, 0);
    commands->addWidget(bnClearDatabase, 1, 1);
    commands->addWidget(bnAccessOptions, 2, 0);
    auto* layout = new QVBoxLayout(tabDatabase);
    layout->addWidget(lbLocation);
    layout->addWidget(fdDatabasePath);
    layout->addWidget(lbSize);
    layout->addWidget(fdSize);
    layout->addLayout(commands);
    layout->addStretch();
    return tabDatabase;
}

QWidget* Form4::buildBackupPage() {
    tabBackup = page(this, "tabBackup");
    Label1 = named<QLabel>(tabBackup, "Label1");
    fdBackupFolder = named<QLineEdit>(tabBackup, "fdBackupFolder");
    makeReadOnly(fdBackupFolder);
    bnBackupFolder = named<QPushButton>(tabBackup, "bnBackupFolder");
    bnBackupFolder->setText(QStringLiteral("..."));
    Label2 = named<QLabel>(tabBackup, "Label2");
    // A plain line edit: the restriction to digits comes from the event filter and the check from
    // fdBackupPeriod_Validate, both attached in connectHandlers. The same goes for fdCopyNumber
    // below.
    fdBackupPeriod = named<QLineEdit>(tabBackup, "fdBackupPeriod");
    cmbBackupPeriod = named<controls::VbComboBox>(tabBackup, "cmbBackupPeriod");
    Label3 = named<QLabel>(tabBackup, "Label3");
    fdCopyNumber = named<QLineEdit>(tabBackup, "fdCopyNumber");
    // Three columns: the labels span all of them, the folder field spans two with its button in
    // the third, and the period's number and unit take the first two.
    auto* layout = new QGridLayout(tabBackup);
    layout->addWidget(Label1, 0, 0, 1, 3);
    layout->addWidget(fdBackupFolder, 1, 0, 1, 2);
    layout->addWidget(bnBackupFolder, 1, 2);
    layout->addWidget(Label2, 2, 0, 1, 3);
    layout->addWidget(fdBackupPeriod, 3, 0);
    layout->addWidget(cmbBackupPeriod, 3, 1);
    layout->addWidget(Label3, 4, 0, 1, 3);
    layout->addWidget(fdCopyNumber, 5, 0);
    // Row 6 holds nothing; it takes the spare height so that rows 0 to 5 stay together at the top.
    layout->setRowStretch(6, 1);
    return tabBackup;
}

QWidget* Form4::buildSoundPage() {
    tabSound = page(this, "tabSound");
    chEnableSound = named<QCheckBox>(tabSound, "chEnableSound");
    Label6 = named<QLabel>(tabSound, "Label6");
    fdDefaultSound = named<QLineEdit>(tabSound, "fdDefaultSound");
    // The field takes no typing, so the sound file can be changed only by the program, not by hand
    // in the field.
    makeReadOnly(fdDefaultSound);
    bnDefaultSound = named<QPushButton>(tabSound, "bnDefaultSound");
    bnDefaultSound->setText(QStringLiteral("..."));
    bnPlay = named<QPushButton>(tabSound, "bnPlay");
    auto* layout = new QGridLayout(tabSound);
    layout->addWidget(chEnableSound, 0, 0, 1, 2);
    layout->addWidget(Label6, 1, 0, 1, 2);
    layout->addWidget(fdDefaultSound, 2, 0);
    layout->addWidget(bnDefaultSound, 2, 1);
    // The alignment keeps the button at its natural width; without it the button would fill the
    // whole column under the file name.
    layout->addWidget(bnPlay, 3, 0, Qt::AlignLeft);
    layout->setRowStretch(4, 1);
    return tabSound;
}

QWidget* Form4::buildEmailPage() {
    TabControlPage1 = page(this, "TabControlPage1");
    lblServer = named<QLabel>(TabControlPage1, "lblServer");
    txtServer = named<QLineEdit>(TabControlPage1, "txtServer");
    lblPort = named<QLabel>(TabControlPage1, "lblPort");
    txtPort = named<QLineEdit>(TabControlPage1, "txtPort");
    lblFrom = named<QLabel>(TabControlPage1, "lblFrom");
    txtFrom = named<QLineEdit>(TabControlPage1, "txtFrom");
    lblTo = named<QLabel>(TabControlPage1, "lblTo");
    txtTo = named<QLineEdit>(TabControlPage1, "txtTo");
    // A push button despite its prefix; cmbPriority and cmbMailFormat below are combo boxes.
    cmbTest = named<QPushButton>(TabControlPage1, "cmbTest");
    fraOptions = named<QGroupBox>(TabControlPage1, "fraOptions");
    lblPriority = named<QLabel>(fraOptions, "lblPriority");
    cmbPriority = named<controls::VbComboBox>(fraOptions, "cmbPriority");
    lblMailFormat = named<QLabel>(fraOptions, "lblMailFormat");
    cmbMailFormat = named<controls::VbComboBox>(fraOptions, "cmbMailFormat");
    chAuthentication = named<QCheckBox>(fraOptions, "chAuthentication");
    lblUsername = named<QLabel>(fraOptions, "lblUsername");
    txtUserName = named<QLineEdit>(fraOptions, "txtUserName");
    lblPassword = named<QLabel>(fraOptions, "lblPassword");
    txtPassword = named<QLineEdit>(fraOptions, "txtPassword");
    txtPassword->setEchoMode(QLineEdit::Password);
    lblPasswordStore = named<QLabel>(fraOptions, "lblPasswordStore");
    // Wrapping lets a long note grow downwards instead of widening the whole page.
    lblPasswordStore->setWordWrap(true);
    // By default a QLabel guesses whether its text is rich text; as plain text, characters such as
    // < and & are shown as they are.
    lblPasswordStore->setTextFormat(Qt::PlainText);
    // Hidden at first. A hidden widget takes no room in the grid, so its row collapses until the
    // note is shown.
    lblPasswordStore->setVisible(false);

    auto* mailOptions = new QGridLayout(fraOptions);
    mailOptions->addWidget(lblPriority, 0, 0);
    mailOptions->addWidget(cmbPriority, 0, 1);
    mailOptions->addWidget(lblMailFormat, 1, 0);
    mailOptions->addWidget(cmbMailFormat, 1, 1);
    mailOptions->addWidget(chAuthentication, 2, 0, 1, 2);
    mailOptions->addWidget(lblUsername, 3, 0);
    mailOptions->addWidget(txtUserName, 3, 1);
    mailOptions->addWidget(lblPassword, 4, 0);
    mailOptions->addWidget(txtPassword, 4, 1);
    mailOptions->addWidget(lblPasswordStore, 5, 0, 1, 2);
    auto* server = new QGridLayout;
    server->addWidget(lblServer, 0, 0);
    server->addWidget(txtServer, 0, 1);
    server->addWidget(lblPort, 1, 0);
    server->addWidget(txtPort, 1, 1);
    server->addWidget(lblFrom, 2, 0);
    server->addWidget(txtFrom, 2, 1);
    server->addWidget(lblTo, 3, 0);
    server->addWidget(txtTo, 3, 1);
    server->addWidget(cmbTest, 4, 1, Qt::AlignLeft);
    server->setRowStretch(5, 1);
    // Equal stretch factors share the spare width evenly between the server fields and the options
    // group.
    auto* layout = new QHBoxLayout(TabControlPage1);
    layout->addLayout(server, 1);
    layout->addWidget(fraOptions, 1);
    return TabControlPage1;
}

QWidget* Form4::buildTrayPage() {
    TabControlPage2 = page(this, "TabControlPage2");
    Frame8 = named<QGroupBox>(TabControlPage2, "Frame8");
    // The array makes its own option buttons, numbered from 0, inside Frame8; the layout only has
    // to place buttons 0 and 1.
    opActionType = new controls::OptionButtonArray(2, Frame8, QStringLiteral("opActionType"));
    auto* kinds = new QVBoxLayout(Frame8);
    kinds->addWidget(opActionType->button(0));
    kinds->addWidget(opActionType->button(1));
    Label7 = named<QLabel>(TabControlPage2, "Label7");
    cmbIconClickAction = named<controls::VbComboBox>(TabControlPage2, "cmbIconClickAction");
    auto* layout = new QVBoxLayout(TabControlPage2);
    layout->addWidget(Frame8);
    layout->addWidget(Label7);
    layout->addWidget(cmbIconClickAction);
    layout->addStretch();
    return TabControlPage2;
}

// lstMenuWork, the menu being edited, stands on the left, and lstMenuSet, the list of all choices,
// on the right. lstMenuSet is made first, so Tab reaches the right-hand list before the left-hand
// one.
QWidget* Form4::buildLaterMenuPage() {
    LaterMenu = page(this, "LaterMenu");
    Label8 = named<QLabel>(LaterMenu, "Label8");
    lstMenuSet = named<QListWidget>(LaterMenu, "lstMenuSet");
    Label9 = named<QLabel>(LaterMenu, "Label9");
    lstMenuWork = named<QListWidget>(LaterMenu, "lstMenuWork");
    for (QListWidget* list : {lstMenuSet, lstMenuWork}) {
        // Several rows can be selected with Ctrl or Shift, so one press of a button can apply to a
        // whole group of entries.
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        controls::showRuleRows(*list);  // the separator lines neither widen nor scroll the lists
    }
    bnToLeft = named<QPushButton>(LaterMenu, "bnToLeft");
    // The arrows point from the list of all choices to the menu on its left. The text is the same
    // in every language, so it is set once here.
    bnToLeft->setText(QStringLiteral("<<"));
    bnRestoreDefaults = named<QPushButton>(LaterMenu, "bnRestoreDefaults");
    bnMultiUp = named<QPushButton>(LaterMenu, "bnMultiUp");
    bnMultiDown = named<QPushButton>(LaterMenu, "bnMultiDown");
    bnRemove = named<QPushButton>(LaterMenu, "bnRemove");

    auto* workButtons = new QHBoxLayout;
    workButtons->addWidget(bnMultiUp);
    workButtons->addWidget(bnMultiDown);
    workButtons->addWidget(bnRemove);
    auto* work = new QVBoxLayout;
    work->addWidget(Label9);
    work->addWidget(lstMenuWork, 1);
    work->addLayout(workButtons);
    // Between the lists only the narrow "<<", so that both lists keep the room their choices
    // need where the screen is small (German at 1.5x); the defaults below the list of all.
    auto* middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(bnToLeft);
    middle->addStretch();
    auto* all = new QVBoxLayout;
    all->addWidget(Label8);
    all->addWidget(lstMenuSet, 1);
    all->addWidget(bnRestoreDefaults, 0, Qt::AlignRight);
    auto* layout = new QHBoxLayout(LaterMenu);
    // Both lists have stretch 1 and the middle column none, so they share the spare width equally
    // and the middle column stays as narrow as its button.
    layout->addLayout(work, 1);
    layout->addLayout(middle);
    layout->addLayout(all, 1);
    return LaterMenu;
}

QWidget* Form4::buildPopupPage() {
    TabControlPage3 = page(this, "TabControlPage3");
    GroupBox3 = named<QGroupBox>(TabControlPage3, "GroupBox3");
    // Five buttons for four choices, so that a button's index equals its option number, 1 to 4,
    // with no shifting by one.
    opPopupPosition = new controls::OptionButtonArray(5, GroupBox3, QStringLiteral("opPopupPosition"));
    // Button 0 never enters the layout; left visible, it would be drawn in the corner of the group
    // over the others.
    opPopupPosition->button(0)->setVisible(false);
    auto* positions = new QVBoxLayout(GroupBox3);
    for (int i = 1; i <= 4; ++i) positions->addWidget(opPopupPosition->button(i));
    GroupBox4 = named<QGroupBox>(TabControlPage3, "GroupBox4");
    opPopupAnimation = new controls::OptionButtonArray(4, GroupBox4, QStringLiteral("opPopupAnimation"));
    auto* styles = new QVBoxLayout(GroupBox4);
    // Here the numbering starts at 0 and all four buttons are shown, unlike the positions above.
    for (int i = 0; i < 4; ++i) styles->addWidget(opPopupAnimation->button(i));
    bnPopupTest = named<QPushButton>(TabControlPage3, "bnPopupTest");
    bnPopupStopTest = named<QPushButton>(TabControlPage3, "bnPopupStopTest");
    auto* groups = new QHBoxLayout;
    groups->addWidget(GroupBox3);
    groups->addWidget(GroupBox4);
    auto* tests = new QHBoxLayout;
    tests->addWidget(bnPopupTest);
    tests->addWidget(bnPopupStopTest);
    tests->addStretch();
    auto* layout = new QVBoxLayout(TabControlPage3);
    layout->addLayout(groups);
    layout->addLayout(tests);
    layout->addStretch();
    return TabControlPage3;
}

QWidget* Form4::buildLanguagePage() {
    TabControlPage4 = page(this, "TabControlPage4");
    Label10 = named<QLabel>(TabControlPage4, "Label10");
    lstLanguage = named<QListWidget>(TabControlPage4, "lstLanguage");
    // Only one interface language can be chosen at a time.
    lstLanguage->setSelectionMode(QAbstractItemView::SingleSelection);
    // A fixed width keeps the list from widening with the page, while the stretch factor below
    // lets it take the spare height, so this page needs no stretch at its end.
    lstLanguage->setFixedWidth(kLanguageListWidth);
    bnNewLanguage = named<QPushButton>(TabControlPage4, "bnNewLanguage");
    auto* layout = new QVBoxLayout(TabControlPage4);
    layout->addWidget(Label10);
    layout->addWidget(lstLanguage, 1);
    layout->addWidget(bnNewLanguage, 0, Qt::AlignLeft);
    return TabControlPage4;
}

// Joins the controls to their handlers. It must follow buildPages, since connecting through a null
// pointer would fail, and it runs before the first load, so signals that loading causes do reach
// the handlers.
void Form4::connectHandlers() {
    // Shortens the repeated connections for handlers without arguments; Qt drops the checked flag
    // that clicked carries.
    const auto click = [this](QPushButton* button, void (Form4::*handler)()) {
        connect(button, &QPushButton::clicked, this, handler);
    };
    click(bnOK, &Form4::bnOK_Click);
    click(bnCancel, &Form4::bnCancel_Click);
    click(bnApply, &Form4::bnApply_Click);
    click(Command1, &Form4::Command1_Click);
    click(bnDatabasePath, &Form4::bnDatabasePath_Click);
    click(bnMoveDatabase, &Form4::bnMoveDatabase_Click);
    click(bnClearDatabase, &Form4::bnClearDatabase_Click);
    click(bnAccessOptions, &Form4::bnAccessOptions_Click);
    click(bnBackupFolder, &Form4::bnBackupFolder_Click);
    click(bnDefaultSound, &Form4::bnDefaultSound_Click);
    click(bnPlay, &Form4::bnPlay_Click);
    click(cmbTest, &Form4::cmbTest_Click);
    click(bnToLeft, &Form4::bnToLeft_Click);
    click(bnRemove, &Form4::bnRemove_Click);
    click(bnMultiUp, &Form4::bnMultiUp_Click);
    click(bnMultiDown, &Form4::bnMultiDown_Click);
    click(bnRestoreDefaults, &Form4::bnRestoreDefaults_Click);
    click(bnPopupTest, &Form4::bnPopupTest_Click);
    click(bnPopupStopTest, &Form4::bnPopupStopTest_Click);
    click(bnNewLanguage, &Form4::bnNewLanguage_Click);
    // clicked, not toggled: it is sent when the user presses the box, while setChecked from the
    // program does not send it.
    connect(chAuthentication, &QCheckBox::clicked, this, &Form4::chAuthentication_Click);
    // editingFinished comes with Enter and when the field loses the focus. The latter can also
    // happen while the window is being destroyed, which is why the destructor disconnects the
    // children first.
    connect(fdBackupPeriod, &QLineEdit::editingFinished, this, &Form4::fdBackupPeriod_Validate);
    connect(fdCopyNumber, &QLineEdit::editingFinished, this, &Form4::fdCopyNumber_Validate);
    connect(txtPort, &QLineEdit::editingFinished, this, &Form4::txtPort_Validate);
    // Key presses in these fields pass through Form4::eventFilter, which names the same three
    // fields; a further number field must be added in both places. Text that arrives without a key
    // press, such as by the context menu's Paste, does not meet that filter and is first seen by
    // the Validate handlers.
    for (QLineEdit* field : {fdBackupPeriod, fdCopyNumber, txtPort}) field->installEventFilter(this);
}
