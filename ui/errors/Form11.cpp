/*
 * Builds a dialog of wrapped texts and clickable links that explains how to send in the error
 * report, and handles its clicks. The constructor creates the labels, sorts them into three
 * indented panels, connects the signals and only then loads the captions, which need the finished
 * widgets. Three links show the report folder and lead to the same helper, which opens the folder
 * at the report file; the fourth starts a mail. The load and the click handlers run inside
 * ErrTrap::topLevel, so an error in them is reported there and does not escape into Qt's event
 * handling.
 */
#include "ui/errors/Form11.h"

#include "runtime/controls/LinkLabel.h"
#include "ui/main/HelpPages.h"
#include "ui/main/mCommonWindows.h"

#include "app/mCommonFiles.h"
#include "app/mMainMail.h"
#include "core/ErrTrap.h"
#include "runtime/vb/AppFacts.h"
#include "texts/InterfaceTexts.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Plain text keeps characters such as "<" or "&" in a caption or path from being read as markup.
QLabel* textLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

controls::LinkLabel* linkLabel(QWidget* parent, const char* name) {
    auto* label = new controls::LinkLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

/// One of the three ways, indented under its steps.
QWidget* panel(QWidget* parent, const char* name, std::initializer_list<QWidget*> rows) {
    auto* box = new QWidget(parent);
    box->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(16, 0, 0, 0);
    for (QWidget* row : rows) {
        // The labels were created as children of the dialog; from here the box owns them, and they
        // move and hide with it.
        row->setParent(box);
        layout->addWidget(row);
    }
    return box;
}

}  // namespace

// The initialisers create the labels in the order the members are declared. Each gets a Qt parent,
// so nothing has to be deleted by hand.
Form11::Form11(QWidget* owner)
    : QDialog(owner),
      Label1(textLabel(this, "Label1")),
      Label2(textLabel(this, "Label2")),
      Label3(textLabel(this, "Label3")),
      Label58(linkLabel(this, "Label58")),
      Label4(textLabel(this, "Label4")),
      Label5(textLabel(this, "Label5")),
      Label6(textLabel(this, "Label6")),
      Label7(textLabel(this, "Label7")),
      Label8(textLabel(this, "Label8")),
      Label55(linkLabel(this, "Label55")),
      Label9(textLabel(this, "Label9")),
      Label56(linkLabel(this, "Label56")),
      Label10(textLabel(this, "Label10")),
      Label11(textLabel(this, "Label11")),
      Label12(textLabel(this, "Label12")),
      Label13(textLabel(this, "Label13")),
      Label14(textLabel(this, "Label14")),
      Label57(linkLabel(this, "Label57")),
      Label15(textLabel(this, "Label15")),
      bnOK(new QPushButton(this)) {
    setObjectName(QStringLiteral("Form11"));
    // Closing destroys the window, so it must be created with new, and a pointer kept to it must
    // notice the deletion, as the QPointer in ProgramErrorWindow does.
    setAttribute(Qt::WA_DeleteOnClose);
    bnOK->setObjectName(QStringLiteral("bnOK"));
    auto* picExclamation = new QLabel(this);
    picExclamation->setObjectName(QStringLiteral("picExclamation"));
    picExclamation->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    auto* top = new QHBoxLayout;
    top->addWidget(picExclamation, 0, Qt::AlignTop);
    auto* intro = new QVBoxLayout;
    intro->addWidget(Label1);
    intro->addWidget(Label2);
    top->addLayout(intro, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(panel(this, "Picture1", {Label3, Label58, Label4, Label5, Label6}));
    layout->addWidget(Label7);
    // Picture3 stands between Picture1 and Picture2 on screen; the numbers in the names do not
    // give the order.
    layout->addWidget(panel(this, "Picture3", {Label8, Label55, Label9, Label56, Label10}));
    layout->addWidget(Label11);
    layout->addWidget(panel(this, "Picture2", {Label12, Label13, Label14, Label57, Label15}));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bnOK);
    layout->addLayout(buttons);
    // Wrapped labels can shrink to very narrow columns; the minimum keeps the lines readable.
    setMinimumWidth(520);
    connect(bnOK, &QPushButton::clicked, this, &Form11::bnOK_Click);
    bnOK->setDefault(true);  // Enter; Esc closes it too
    connect(Label55, &controls::LinkLabel::clicked, this, &Form11::Label55_Click);
    connect(Label56, &controls::LinkLabel::clicked, this, &Form11::Label56_Click);
    connect(Label57, &controls::LinkLabel::clicked, this, &Form11::Label57_Click);
    connect(Label58, &controls::LinkLabel::clicked, this, &Form11::Label58_Click);
    // Must stay last: SetCaptions writes to every label and to the button.
    Form_Load();
}

Form11::~Form11() = default;

// Worked out anew on each call, so it follows whatever folder ErrTrap reports at that moment.
QString Form11::ReportFilePath() { return QDir(ErrTrap::ReportFolder()).filePath(QStringLiteral("ErrorReport.txt")); }

QString Form11::MailSubject() {
    return mainwindow::SupportSubject() + QStringLiteral(" Error report");
}

// Runs inside the constructor, while ProgramErrorWindow still counts the window as queued. A
// failure here is thus reported without a second error window being opened.
void Form11::Form_Load() {
    ErrTrap::topLevel("Form11.Form_Load", {}, [&] {
        SetCaptions();
        mCommon::SetControlsFont(this);
    });
}

// Only replaces texts and builds nothing, so it can be repeated on an open window.
void Form11::SetCaptions() {
    setWindowTitle(lggF11Caption);
    bnOK->setText(lggOK);
    // Native separators are for display only; the click handlers take their path from
    // ReportFilePath, not from the link's text.
    const QString folder = QDir::toNativeSeparators(ErrTrap::ReportFolder());
    Label1->setText(lggF11Mess0);
    Label2->setText(lggF11Mess1);
    Label3->setText(lggF11Mess2);
    Label58->setText(folder);
    Label4->setText(lggF11Mess3);
    Label5->setText(lggF11Mess4);
    Label6->setText(lggF11Mess5);
    Label7->setText(lggF11Mess6);
    Label8->setText(lggF11Mess11);
    Label9->setText(lggF11Mess12);
    Label56->setText(folder);
    Label10->setText(lggF11Mess13);
    // The same text as Label7 on purpose: each of the two stands between two panels.
    Label11->setText(lggF11Mess6);
    Label12->setText(lggF11Mess7);
    Label13->setText(lggF11Mess8);
    Label14->setText(lggF11Mess9);
    Label57->setText(folder);
    Label15->setText(lggF11Mess10);
    // A constant, not an interface text, so it stays the same in every language.
    Label55->setText(mainwindow::kSupportAddress);
}

void Form11::bnOK_Click() {
    // With WA_DeleteOnClose, Qt defers the deletion to the event loop, so this handler can still
    // return normally.
    ErrTrap::topLevel("Form11.bnOK_Click", {}, [&] { close(); });
}

void Form11::Label55_Click() {
    ErrTrap::topLevel("Form11.Label55_Click", {}, [&] {
        // The last argument is empty: nothing from the report is handed over with the call.
        mMain::SendMail(this, mainwindow::kSupportAddress, MailSubject(), QString());
    });
}

void Form11::showReportFile() { mCommon::OpenInExplorerList(this, ReportFilePath(), true); }

// The three handlers do the same, but each passes its own name to ErrTrap, so an error can be
// traced to the link that was clicked.
void Form11::Label56_Click() { ErrTrap::topLevel("Form11.Label56_Click", {}, [&] { showReportFile(); }); }
void Form11::Label57_Click() { ErrTrap::topLevel("Form11.Label57_Click", {}, [&] { showReportFile(); }); }
void Form11::Label58_Click() { ErrTrap::topLevel("Form11.Label58_Click", {}, [&] { showReportFile(); }); }
