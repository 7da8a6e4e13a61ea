/*
 * Builds the reminder window, switches it between a message view and an e-mail view, and passes
 * its buttons' requests on. The constructor lays out the message view; the first show event runs
 * Form_Load, which reads the public fields, picks the view, sets captions and places, and only
 * then records the design that resizing works from. The buttons that act on the reminder check the
 * database binding first, then go through the installed ReminderHandler or
 * mainwindow::reminderHandling(). Buttons, Esc and the close box end alike in closeEvent and
 * Form_Unload. pLocked, shared by Form_Load and the lock button, says whether the texts are
 * masked.
 */
#include "ui/reminders/Form3.h"

#include "ui/reminders/ReminderHandler.h"

#include "ui/main/Form1.h"
#include "ui/main/MainWindowState.h"
#include "ui/main/ThemeIcons.h"
#include "ui/main/mCommonWindows.h"
#include "ui/main/mMainWindow.h"

#include "app/mRegSettings.h"
#include "core/ErrTrap.h"
#include "platform/mAnimateWindow.h"
#include "runtime/controls/Mnemonics.h"
#include "runtime/os/Screens.h"
#include "runtime/os/Services.h"
#include "texts/InterfaceTexts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <cmath>

// The code here only clears it, in Form_Unload; as a QPointer it also turns null by itself when
// its window is destroyed.
QPointer<Form3> gForm3;

namespace {

// Fixed text, so a masked box does not give away how long the real text is.
const QString kMasked = QStringLiteral("***");
/// What the password box shows for a reminder that has a password: never the password.
const QString kPasswordMask = QStringLiteral("********");
constexpr int kIconPixels = 32;

/// Design of the window in twips: the message view, and the places the e-mail view moves to.
namespace design {
// A twip is 1/1440 inch, so 96 dpi makes 15 twips a pixel: the message view is then 481 by 297
// pixels and the e-mail view 690 by 441.
constexpr int kWidth = 7215, kHeight = 4455;
constexpr int kMailWidth = 10350, kMailHeight = 6615;
constexpr int kButtonTop = 3720, kMailButtonTop = 5700, kButtonHeight = 375;
constexpr int kLaterWidth = 1695, kOkWidth = 1215;
// Left edges leave 105 twips between neighbours: Later ends at 1080 + 1695 = 2775 and OK starts at
// 2880. The two rows below keep the same gap, so a changed button width means moving all three
// rows.
constexpr int kLaterLeft = 1080, kOkLeft = 2880, kCancelLeft = 4200;
constexpr int kMessageLaterLeft = 2280, kMessageOkLeft = 4080;
constexpr int kMailLaterLeft = 5880, kMailOkLeft = 7680, kMailCancelLeft = 9000;
constexpr int kToolLeft = 240, kToolSize = 420;
constexpr int kSearchTop = 1440, kEditTop = 1920, kDeleteTop = 2400;
constexpr int kMailSearchTop = 3120, kMailEditTop = 3600, kMailDeleteTop = 4080;
// In the message view the lock button ends flush with the frame: 6600 + 420 = 7020 = 960 + 6060.
constexpr int kLockLeft = 6600, kMailLockLeft = 8400, kLockTop = 240;
constexpr int kFrameLeft = 960, kFrameTop = 840, kFrameWidth = 6060, kFrameHeight = 2640;
constexpr int kMailFrameWidth = 7320, kMailFrameHeight = 4680;
}  // namespace design

// Hands back the same pointer with its own type, so a control can be created and named within the
// constructor's initializer list.
template <class W>
W* named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// QLabel otherwise guesses whether a text is rich text; with PlainText a title such as "<b>x</b>"
// appears as typed.
QLabel* plainLabel(QWidget* parent, const char* name) {
    auto* label = named(new QLabel(parent), name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Read-only rather than disabled, so the user can still select and copy the text.
QLineEdit* readOnlyLine(QWidget* parent, const char* name) {
    auto* line = named(new QLineEdit(parent), name);
    line->setReadOnly(true);
    return line;
}

QPlainTextEdit* readOnlyText(QWidget* parent, const char* name) {
    auto* text = named(new QPlainTextEdit(parent), name);
    text->setReadOnly(true);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return text;
}

// Without the main form there is no image list; the empty icon gives an empty pixmap instead of a
// null access.
QIcon image(const char* key) {
    return gForm1 != nullptr ? gForm1->ImageSysSmall.icon(QString::fromLatin1(key)) : QIcon();
}

/// An icon-only button: its image, and its tooltip and accessible name that say what it does.
void setImageButton(QPushButton* button, const char* key) {
    static const controls::ImageList none;
    mainwindow::SetImageButton(*button, gForm1 != nullptr ? gForm1->ImageSysSmall : none, QString::fromLatin1(key));
}

/// The kind icon's image key: the failure form after a failed action.
QString kindImage(qint16 icon, bool error) {
    // The note has no failure form. A code outside 1 to 4 gives an empty key, and Form_Load then
    // leaves Image1 without a picture.
    switch (icon) {
    case 1: return QStringLiteral("Note");
    case 2: return error ? QStringLiteral("Run_error") : QStringLiteral("Run");
    case 3: return error ? QStringLiteral("Explorer_error") : QStringLiteral("Explorer");
    case 4: return error ? QStringLiteral("Mail_error") : QStringLiteral("Mail");
    default: return {};
    }
}

// For these types Form_Load hides the find, edit and delete buttons.
bool isOneTime(qint16 mode) { return mode == 5 || mode == 6; }

}  // namespace

// Members are initialized in the order the header declares them, whatever the order here. A parent
// must therefore stay declared above its children (TabControlPage1, then framMail, then
// fraOptions, then cmbPriority), or a child would be created with an uninitialized parent pointer.
Form3::Form3(QWidget* owner)
    : QWidget(owner, Qt::Window),
      TabControlPage1(named(new QWidget(this), "TabControlPage1")),
      Image1(plainLabel(TabControlPage1, "Image1")),
      lblTitle(plainLabel(TabControlPage1, "lblTitle")),
      framMessage(named(new QGroupBox(TabControlPage1), "framMessage")),
      fdMessage(readOnlyText(framMessage, "fdMessage")),
      framMail(named(new QGroupBox(TabControlPage1), "framMail")),
      Label11(plainLabel(framMail, "Label11")),
      fdStatus(readOnlyText(framMail, "fdStatus")),
      lblServer(plainLabel(framMail, "lblServer")),
      txtServer(readOnlyLine(framMail, "txtServer")),
      lblPort(plainLabel(framMail, "lblPort")),
      txtPort(readOnlyLine(framMail, "txtPort")),
      lblFrom(plainLabel(framMail, "lblFrom")),
      txtFrom(readOnlyLine(framMail, "txtFrom")),
      lblTo(plainLabel(framMail, "lblTo")),
      txtTo(readOnlyLine(framMail, "txtTo")),
      lblSubject(plainLabel(framMail, "lblSubject")),
      txtSubject(readOnlyLine(framMail, "txtSubject")),
      lblEmailMessage(plainLabel(framMail, "lblEmailMessage")),
      txtMessage(readOnlyText(framMail, "txtMessage")),
      fraOptions(named(new QGroupBox(framMail), "fraOptions")),
      lblPriority(plainLabel(fraOptions, "lblPriority")),
      cmbPriority(named(new QComboBox(fraOptions), "cmbPriority")),
      lblMailFormat(plainLabel(fraOptions, "lblMailFormat")),
      cmbMailFormat(named(new QComboBox(fraOptions), "cmbMailFormat")),
      chAuthentication(named(new QCheckBox(fraOptions), "chAuthentication")),
      lblUsername(plainLabel(fraOptions, "lblUsername")),
      txtUserName(readOnlyLine(fraOptions, "txtUserName")),
      lblPassword(plainLabel(fraOptions, "lblPassword")),
      txtPassword(readOnlyLine(fraOptions, "txtPassword")),
      bnSearch(named(new QPushButton(TabControlPage1), "bnSearch")),
      bnEdit(named(new QPushButton(TabControlPage1), "bnEdit")),
      bnDelete(named(new QPushButton(TabControlPage1), "bnDelete")),
      bnPrivateProtection(named(new QPushButton(TabControlPage1), "bnPrivateProtection")),
      bnRemindLater(named(new QPushButton(TabControlPage1), "bnRemindLater")),
      bnOK(named(new QPushButton(TabControlPage1), "bnOK")),
      bnCancel(named(new QPushButton(TabControlPage1), "bnCancel")) {
    setObjectName(QStringLiteral("Form3"));
    // Closing destroys the object, so whoever keeps a pointer to the window beyond a call needs a
    // QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
    connect(bnOK, &QPushButton::clicked, this, &Form3::bnOK_Click);
    connect(bnCancel, &QPushButton::clicked, this, &Form3::bnCancel_Click);
    // Enter and Esc reach OK and Cancel; Cancel takes a letter only where the others leave one.
    bnOK->setProperty(controls::kNoMnemonic, true);
    bnCancel->setProperty(controls::kSpareMnemonic, true);
    connect(bnRemindLater, &QPushButton::clicked, this, &Form3::bnRemindLater_Click);
    connect(bnSearch, &QPushButton::clicked, this, &Form3::bnSearch_Click);
    connect(bnEdit, &QPushButton::clicked, this, &Form3::bnEdit_Click);
    connect(bnDelete, &QPushButton::clicked, this, &Form3::bnDelete_Click);
    connect(bnPrivateProtection, &QPushButton::clicked, this, &Form3::bnPrivateProtection_Click);
    installKeys();
}

// Qt tells the main Return key from the keypad's Enter, so each has a shortcut. They use the
// default window context and work whichever control has the focus, the text boxes included.
void Form3::installKeys() {
    // Enter presses the button that has the focus, else OK; Esc closes the window as its close
    // box does, leaving the reminder due.
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, &Form3::enter_Press);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &Form3::Unload);
}

void Form3::enter_Press() {
    // focusWidget() can still name a button that has since been hidden, so visibility is checked
    // before it is preferred to OK. With the focus in a text box the cast gives null and OK is
    // pressed; a visible but disabled focused button means that nothing is pressed.
    auto* focused = qobject_cast<QPushButton*>(focusWidget());
    QPushButton* button = focused != nullptr && focused->isVisible() ? focused : bnOK;
    if (button->isEnabled() && button->isVisible()) button->click();
}

// The controls are children of the window or of its frames, so QWidget deletes them.
Form3::~Form3() = default;

// Each value is converted and rounded by itself, with the horizontal and vertical scale kept
// apart. At 15 twips a pixel, a tool button with left 240 and size 420 gets x = 16 and a width of
// 28.
void Form3::placeTwips(QWidget* control, int left, int top, int width, int height) const {
    const os::Screens& screens = os::services().screens();
    const auto x = [&](int twips) { return int(std::lround(twips / screens.twipsPerPixelX())); };
    const auto y = [&](int twips) { return int(std::lround(twips / screens.twipsPerPixelY())); };
    control->setGeometry(x(left), y(top), x(width), y(height));
}

void Form3::buildControls() {
    using namespace design;
    placeTwips(this, 0, 0, kWidth, kHeight);
    // The page takes the e-mail view's size from the start, so it reaches past the smaller message
    // window and clips no control in either view.
    placeTwips(TabControlPage1, 0, 0, kMailWidth, kMailHeight);
    placeTwips(Image1, kToolLeft, kLockTop, kToolSize + 60, kToolSize + 60);
    Image1->setAlignment(Qt::AlignCenter);
    // The title stops short of the lock button: 6060 - 420 - 120 = 5520 wide, so it ends at 6480,
    // 120 twips before the lock at 6600.
    placeTwips(lblTitle, kFrameLeft, kLockTop, kFrameWidth - kToolSize - 120, kToolSize + 60);
    lblTitle->setWordWrap(true);
    QFont bold = lblTitle->font();
    bold.setBold(true);
    lblTitle->setFont(bold);
    placeTwips(framMessage, kFrameLeft, kFrameTop, kFrameWidth, kFrameHeight);
    auto* messageLayout = new QVBoxLayout(framMessage);
    messageLayout->addWidget(fdMessage);
    placeTwips(framMail, kFrameLeft, kFrameTop, kMailFrameWidth, kMailFrameHeight);
    buildMailView();
    framMail->setVisible(false);
    placeTwips(bnSearch, kToolLeft, kSearchTop, kToolSize, kToolSize);
    placeTwips(bnEdit, kToolLeft, kEditTop, kToolSize, kToolSize);
    placeTwips(bnDelete, kToolLeft, kDeleteTop, kToolSize, kToolSize);
    placeTwips(bnPrivateProtection, kLockLeft, kLockTop, kToolSize, kToolSize);
    setImageButton(bnSearch, "Search");
    setImageButton(bnEdit, "Edit");
    setImageButton(bnDelete, "Delete2");
    placeTwips(bnRemindLater, kLaterLeft, kButtonTop, kLaterWidth, kButtonHeight);
    placeTwips(bnOK, kOkLeft, kButtonTop, kOkWidth, kButtonHeight);
    placeTwips(bnCancel, kCancelLeft, kButtonTop, kOkWidth, kButtonHeight);
    // Enter is left to enter_Press, so no button may claim it as an automatic default.
    for (QPushButton* button : {bnSearch, bnEdit, bnDelete, bnPrivateProtection, bnRemindLater, bnOK, bnCancel})
        button->setAutoDefault(false);
}

void Form3::buildMailView() {
    auto* options = new QGridLayout(fraOptions);
    options->addWidget(lblPriority, 0, 0);
    options->addWidget(cmbPriority, 0, 1);
    options->addWidget(lblMailFormat, 0, 2);
    options->addWidget(cmbMailFormat, 0, 3);
    options->addWidget(chAuthentication, 1, 0, 1, 4);
    options->addWidget(lblUsername, 2, 0);
    options->addWidget(txtUserName, 2, 1);
    options->addWidget(lblPassword, 2, 2);
    options->addWidget(txtPassword, 2, 3);
    txtPassword->setEchoMode(QLineEdit::Password);
    // The two lists and the check box have no read-only mode as the line boxes do; disabling them
    // keeps the user from changing what is only shown.
    cmbPriority->setEnabled(false);
    cmbMailFormat->setEnabled(false);
    chAuthentication->setEnabled(false);
    chAuthentication->setToolTip(lggUseLoginAuthorization);

    auto* grid = new QGridLayout(framMail);
    grid->addWidget(Label11, 0, 0);
    grid->addWidget(fdStatus, 0, 1, 1, 3);
    grid->addWidget(lblServer, 1, 0);
    grid->addWidget(txtServer, 1, 1);
    grid->addWidget(lblPort, 1, 2);
    grid->addWidget(txtPort, 1, 3);
    grid->addWidget(lblFrom, 2, 0);
    grid->addWidget(txtFrom, 2, 1, 1, 3);
    grid->addWidget(lblTo, 3, 0);
    grid->addWidget(txtTo, 3, 1, 1, 3);
    grid->addWidget(fraOptions, 4, 0, 1, 4);
    grid->addWidget(lblSubject, 5, 0);
    grid->addWidget(txtSubject, 5, 1, 1, 3);
    grid->addWidget(lblEmailMessage, 6, 0, 1, 4);
    grid->addWidget(txtMessage, 7, 0, 1, 4);
    // Only the message row stretches, so the height gained by enlarging the window goes to the
    // e-mail's text.
    grid->setRowStretch(7, 1);
    // Room for about three lines plus 8 pixels for the frame: a line spacing of 16 gives 56
    // pixels. Longer error texts scroll.
    fdStatus->setMaximumHeight(fdStatus->fontMetrics().lineSpacing() * 3 + 8);
}

void Form3::showEvent(QShowEvent* event) {
    // The window loads when it is first shown: the opener has set the public fields by then.
    if (!loaded_) {
        // Set before loading, so a show event that arrives while Form_Load runs cannot load again.
        // Later shows, such as after the window was hidden, skip the load and keep what the user
        // sees.
        loaded_ = true;
        Form_Load();
    }
    QWidget::showEvent(event);
}

void Form3::Form_Load() {
    // The order matters: view and places first, then captions, then mnemonics, then the recorded
    // design, and the window's position last.
    ErrTrap::topLevel("Form3.Form_Load", {}, [&] {
        using namespace design;
        mCommon::RORestrictions(this);
        bnCancel->setText(lggCancel);
        // The constructor left the message view in place, so only the e-mail view has to move
        // controls and enlarge the window.
        if (pIcon == 4) {
            framMessage->setVisible(false);
            framMail->setVisible(true);
            placeTwips(bnSearch, kToolLeft, kMailSearchTop, kToolSize, kToolSize);
            placeTwips(bnEdit, kToolLeft, kMailEditTop, kToolSize, kToolSize);
            placeTwips(bnDelete, kToolLeft, kMailDeleteTop, kToolSize, kToolSize);
            placeTwips(bnPrivateProtection, kMailLockLeft, kLockTop, kToolSize, kToolSize);
            placeTwips(bnRemindLater, kMailLaterLeft, kMailButtonTop, kLaterWidth, kButtonHeight);
            placeTwips(bnOK, kMailOkLeft, kMailButtonTop, kOkWidth, kButtonHeight);
            placeTwips(bnCancel, kMailCancelLeft, kMailButtonTop, kOkWidth, kButtonHeight);
            placeTwips(this, 0, 0, kMailWidth, kMailHeight);
            framMail->move(framMessage->pos());
            loadMailView();
        } else {
            framMail->setVisible(false);
            framMessage->setVisible(true);
        }
        Label11->setText(lggState);
        setWindowTitle(lggQuillaby);
        lblTitle->setText(pTitle);
        bnRemindLater->setText(lggRemindLater);
        // With an action, OK carries it out and is captioned after it, while Cancel acknowledges
        // the reminder without it. Without an action OK itself acknowledges, which leaves Cancel
        // nothing of its own, so it is hidden and the other two buttons are moved together.
        if (pIsTask) {
            bnCancel->setVisible(true);
            if (pIcon == 2) bnOK->setText(lggRun);
            if (pIcon == 3) bnOK->setText(lggOpen);
            if (pIcon == 4) bnOK->setText(lggSend);
        } else {
            bnCancel->setVisible(false);
            bnOK->setText(lggOK);
            placeTwips(bnOK, kMessageOkLeft, kButtonTop, kOkWidth, kButtonHeight);
            placeTwips(bnRemindLater, kMessageLaterLeft, kButtonTop, kLaterWidth, kButtonHeight);
        }
        // pMessage may already be the mask; the lock button reveals pLockedMessage instead.
        fdMessage->setPlainText(pMessage);
        if (isOneTime(pMode)) {
            bnSearch->setVisible(false);
            bnEdit->setVisible(false);
            bnDelete->setVisible(false);
        }
        // The image shows the present state, not what a click would do: "Lock" while the texts are
        // masked.
        setImageButton(bnPrivateProtection, pLocked ? "Lock" : "Unlock");
        const QString kind = kindImage(pIcon, pError);
        if (!kind.isEmpty()) Image1->setPixmap(image(kind.toLatin1().constData()).pixmap(kIconPixels, kIconPixels));
        // Has to follow the captions: setText on a button replaces its text and the shortcut that
        // came with it.
        controls::assignMnemonics(*this);
        // Has to follow the last placeTwips of the view, because the places found now become the
        // design. Any control moved afterwards would jump back at the next resize.
        keepDesignPlaces();
        mRegSettings::GetWindowConfig(this);
        mCommon::SetFormFont(this);
    });
}

void Form3::keepDesignPlaces() {
    using reminders::Anchor;
    designSize_ = size();
    setMinimumSize(designSize_);
    anchored_.clear();
    // Controls not listed, such as Image1 and the find, edit and delete buttons, keep their
    // distance from the top left. The boxes inside the two frames follow through the frames'
    // layouts.
    const std::pair<QWidget*, Anchor> anchors[] = {
        {TabControlPage1, Anchor::Stretch},     {lblTitle, Anchor::StretchWidth},
        {framMessage, Anchor::Stretch},         {framMail, Anchor::Stretch},
        {bnPrivateProtection, Anchor::Right},   {bnRemindLater, Anchor::BottomRight},
        {bnOK, Anchor::BottomRight},            {bnCancel, Anchor::BottomRight},
    };
    for (const auto& [control, anchor] : anchors) anchored_.push_back({control, control->geometry(), anchor});
    followSize();
}

void Form3::followSize() {
    // Places are worked out from the design each time, never from the current ones, so repeated
    // resizing adds up no error. A window of 581 by 297 over a design of 481 by 297 gives a growth
    // of 100 by 0.
    const QSize growth = size() - designSize_;
    for (const AnchoredControl& a : anchored_)
        a.control->setGeometry(reminders::AnchoredRect(a.designRect, growth, a.anchor));
}

void Form3::resizeEvent(QResizeEvent* event) {
    // Resize events that come before Form_Load has recorded the design change nothing, as
    // anchored_ is still empty.
    QWidget::resizeEvent(event);
    followSize();
}

void Form3::loadMailView() {
    // The captions come before the lookup, so the view is labelled even when the reminder is gone.
    lblServer->setText(lggSMTPServer);
    lblPort->setText(lggPort);
    lblFrom->setText(lggSenderEmail);
    lblTo->setText(lggRecipientEmail);
    fraOptions->setTitle(lggOptions);
    lblSubject->setText(lggSubject);
    lblEmailMessage->setText(lggEmailMessage);
    lblPriority->setText(lggPriority);
    lblMailFormat->setText(lggMailFormat);
    chAuthentication->setText(lggSMTPAuthentication);
    lblUsername->setText(lggUsername);
    lblPassword->setText(lggPassword);
    // An entry's position is the code stored in the reminder: 0 normal, 1 high, 2 low, and for the
    // format 0 plain text, 1 HTML. Reordering the entries would show wrong values.
    cmbPriority->addItems({lggNormal, lggHigh, lggLow});
    cmbMailFormat->addItems({lggPlainText, lggHtml});
    reminders::ReminderHandler* handler = reminders::ReminderHandler::installed();
    // The entry is valid only until the model removes it, so its texts are copied below and the
    // pointer is not kept.
    const reminders::DueEntry* entry = handler != nullptr ? handler->Reminder(pTag) : nullptr;
    if (entry == nullptr) return;  // no longer due: the boxes stay empty
    const reminders::DueReminder& r = entry->reminder;
    // showMailTexts reads these by position; a change of order here needs the same change there.
    mailTexts_ = {entry->lastError, r.smtpServer, r.sender, r.recipient, r.userName, r.subject, r.message};
    txtPort->setText(r.port != 0 ? QString::number(r.port) : QString());
    // A code outside a list shows its first entry.
    cmbPriority->setCurrentIndex(r.priority >= 0 && r.priority < cmbPriority->count() ? r.priority : 0);
    cmbMailFormat->setCurrentIndex(r.format >= 0 && r.format < cmbMailFormat->count() ? r.format : 0);
    chAuthentication->setChecked(r.authentication);
    // Kept out of mailTexts_, so the lock button never changes this box; it shows the same mask
    // whether the other texts are hidden or not.
    txtPassword->setText(r.hasPassword ? kPasswordMask : QString());
    showMailTexts(pLocked);
}

// Switches only what is on screen; mailTexts_ keeps the real texts, so unmasking needs no second
// look at the reminder, which may be gone by then.
void Form3::showMailTexts(bool masked) {
    const std::array<QLineEdit*, 4> lines = {txtServer, txtFrom, txtTo, txtUserName};
    const std::array<int, 4> lineTexts = {1, 2, 3, 4};
    fdStatus->setPlainText(masked ? kMasked : mailTexts_[0]);
    // Positions 1 to 4 belong to the line boxes: i = 2 is txtTo and takes text 3, the recipient.
    // Position 0 is the status, 5 the subject, 6 the message.
    for (size_t i = 0; i < lines.size(); ++i) lines[i]->setText(masked ? kMasked : mailTexts_[size_t(lineTexts[i])]);
    txtSubject->setText(masked ? kMasked : mailTexts_[5]);
    txtMessage->setPlainText(masked ? kMasked : mailTexts_[6]);
}

void Form3::bnPrivateProtection_Click() {
    ErrTrap::topLevel("Form3.bnPrivateProtection_Click", {}, [&] {
        // The state to change to; pLocked keeps the old one until the image and the texts have
        // been switched.
        const bool mask = !pLocked;
        setImageButton(bnPrivateProtection, mask ? "Lock" : "Unlock");
        if (pIcon == 4) showMailTexts(mask);
        else fdMessage->setPlainText(mask ? kMasked : pLockedMessage);
        pLocked = mask;
    });
}

void Form3::bnOK_Click() {
    ErrTrap::topLevel("Form3.bnOK_Click", {}, [&] {
        // On true the window has already been closed, so the handler must return without touching
        // the reminder.
        if (closedForOtherDatabase()) return;
        // An action goes to the handler by the reminder's key; a plain message is only
        // acknowledged.
        if (pIsTask) {
            if (reminders::ReminderHandler* handler = reminders::ReminderHandler::installed())
                handler->RunOnRequest(pTag);
        } else {
            mainwindow::reminderHandling().TaskShowOK(pTag);
        }
        Unload();
    });
}

void Form3::bnCancel_Click() {
    ErrTrap::topLevel("Form3.bnCancel_Click", {}, [&] {
        if (closedForOtherDatabase()) return;
        // Acknowledges the reminder without running its action, unlike Esc and the close box,
        // which leave it due.
        mainwindow::reminderHandling().TaskShowOK(pTag);
        Unload();
    });
}

void Form3::bnRemindLater_Click() {
    ErrTrap::topLevel("Form3.bnRemindLater_Click", {}, [&] {
        if (closedForOtherDatabase()) return;
        reminders::ReminderHandler* handler = reminders::ReminderHandler::installed();
        if (handler == nullptr) return;
        // The answer may come after the window has closed and been deleted, hence the QPointer in
        // place of this. Only Done closes the window; after another outcome it stays open for a
        // new choice.
        handler->PopupMenuLater(pTag, false, bnRemindLater, [self = QPointer<Form3>(this)](reminders::LaterMenuOutcome outcome) {
            if (self != nullptr && outcome == reminders::LaterMenuOutcome::Done) self->Unload();
        });
    });
}

bool Form3::findTask() {
    reminders::ReminderHandler* handler = reminders::ReminderHandler::installed();
    // The main window is shown only after the task was found, so a missing task does not bring it
    // up.
    if (handler == nullptr || !handler->TaskShowSearchAndSelect(pMode, pBasedID)) return false;
    if (!gMainFormVisible) mMain::MainFormShow();
    return true;
}

void Form3::bnSearch_Click() {
    ErrTrap::topLevel("Form3.bnSearch_Click", {}, [&] {
        if (closedForOtherDatabase()) return;
        findTask();
    });
}

void Form3::bnEdit_Click() {
    ErrTrap::topLevel("Form3.bnEdit_Click", {}, [&] {
        if (closedForOtherDatabase()) return;
        // EditTask gets no ID, only the kind of task, so findTask must have selected the task
        // first; if it fails, editing would reach whatever was selected before.
        if (findTask()) mainwindow::reminderHandling().EditTask(isOneTime(pMode));
    });
}

void Form3::bnDelete_Click() {
    ErrTrap::topLevel("Form3.bnDelete_Click", {}, [&] {
        if (closedForOtherDatabase()) return;
        // As with editing, deletion depends on the selection findTask has just made and must not
        // run when it returns false.
        if (findTask()) mainwindow::reminderHandling().DeleteTask(isOneTime(pMode));
    });
}

// Goes through close() so that closeEvent does the cleanup, the same way as for the close box.
void Form3::Unload() { close(); }

bool Form3::closedForOtherDatabase() {
    if (database_.holdsDatabaseInUse()) return false;
    Unload();
    return true;
}

void Form3::closeEvent(QCloseEvent* event) {
    Form_Unload();
    // Accepting lets the close go on, and WA_DeleteOnClose then deletes the window.
    event->accept();
}

void Form3::Form_Unload() {
    if (unloaded_) return;
    // Set before the closing animation, so a second close during it does not run the cleanup
    // twice.
    unloaded_ = true;
    ErrTrap::topLevel("Form3.Form_Unload(Cancel)", {}, [&] {
        // Runs while the window is still on screen, as Qt hides it only after closeEvent returns.
        mAnimateWindow::AnimClose(this);
        gForm3 = nullptr;
    });
}

namespace reminders {

void UnloadReminderWindows(const std::optional<scheduler::OccurrenceKey>& reminder) {
    // The windows are gathered before any is closed, since closing changes the set being walked.
    // The QPointers cover a window that disappears while another one is closing.
    QList<QPointer<Form3>> windows;
    for (QWidget* window : mMain::loadedWindows())
        if (auto* shown = qobject_cast<Form3*>(window); shown != nullptr && (!reminder || shown->pTag == *reminder))
            windows.append(shown);
    for (const QPointer<Form3>& window : windows)
        if (window) window->Unload();
}

}  // namespace reminders
