/*
 * Shows the program's version, rights and two links in a modeless dialog that frees itself. The
 * constructor builds and connects the controls, then Form_Load fills in the texts and applies the
 * window's stored configuration. The OK button, Esc and the close box all end in done, which runs
 * Form_Unload before QDialog hides the window. The handlers do their work inside
 * ErrTrap::topLevel, each under its own name.
 */
#include "ui/options/Form10.h"

#include "app/WebPages.h"
#include "app/mMainMail.h"
#include "app/mRegSettings.h"
#include "core/ErrTrap.h"
#include "texts/InterfaceTexts.h"
#include "ui/options/AboutTexts.h"
#include "ui/options/AccessWindowParts.h"
#include "runtime/controls/DialogKeys.h"
#include "runtime/controls/LinkLabel.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

QPointer<Form10> gForm10;

namespace {

constexpr int kImageSize = 48;

// Takes the name as an argument because this window has two lines, while options::makeSeparator
// gives a fixed name.
QFrame* makeLine(QWidget* window, const char* name) {
    auto* line = new QFrame(window);
    line->setObjectName(QString::fromLatin1(name));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

}  // namespace

Form10::Form10(QWidget* owner)
    : QDialog(owner),
      Picture1(new QLabel(this)),
      Label2(new QLabel(this)),
      Label3(new QLabel(this)),
      Label7(new QLabel(this)),
      Line1(makeLine(this, "Line1")),
      Label8(new QLabel(this)),
      Label4(new controls::LinkLabel(this)),
      Label9(new QLabel(this)),
      Label5(new controls::LinkLabel(this)),
      Line2(makeLine(this, "Line2")),
      bnOK(new QPushButton(this)) {
    setObjectName(QStringLiteral("Form10"));
    options::nameControls({{Picture1, "Picture1"}, {Label2, "Label2"}, {Label3, "Label3"},
                           {Label7, "Label7"}, {Label8, "Label8"}, {Label4, "Label4"},
                           {Label9, "Label9"}, {Label5, "Label5"}, {bnOK, "bnOK"}});
    // Closing destroys the object, so the window must be created with new and reached through
    // gForm10, which then becomes null.
    setAttribute(Qt::WA_DeleteOnClose);
    options::makeFixedDialog(this);
    controls::makeDefaultButton(*this, *bnOK);  // Enter; Esc closes it too
    const QIcon icon = QApplication::windowIcon();
    if (!icon.isNull()) Picture1->setPixmap(icon.pixmap(kImageSize, kImageSize));

    auto* links = new QGridLayout;
    links->addWidget(Label8, 0, 0);
    links->addWidget(Label4, 0, 1);
    links->addWidget(Label9, 1, 0);
    links->addWidget(Label5, 1, 1);
    links->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bnOK);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The casts give the list one element type; a braced list of different pointer types would not
    // compile here.
    for (QWidget* part : {static_cast<QWidget*>(Picture1), static_cast<QWidget*>(Label2), static_cast<QWidget*>(Label3),
                          static_cast<QWidget*>(Label7), static_cast<QWidget*>(Line1)})
        layout->addWidget(part);
    layout->addLayout(links);
    layout->addWidget(Line2);
    layout->addLayout(buttons);

    connect(Label4, &controls::LinkLabel::clicked, this, &Form10::Label4_Click);
    connect(Label5, &controls::LinkLabel::clicked, this, &Form10::Label5_Click);
    connect(bnOK, &QPushButton::clicked, this, &Form10::bnOK_Click);
    // Runs last, since it writes to the controls created and laid out above.
    Form_Load();
}

Form10::~Form10() = default;

void Form10::Form_Load() {
    ErrTrap::topLevel("Form10.Form_Load", {}, [&] {
        SetCaptions();
        // The addresses do not depend on the language, so they are set once here and not in
        // SetCaptions.
        Label4->setText(options::kWebSiteAddress);
        Label5->setText(options::kSupportAddress);
        mRegSettings::GetWindowConfig(this);
    });
}

void Form10::SetCaptions() {
    setWindowTitle(lggF10Caption);
    Label2->setText(options::aboutVersionText(options::programMajorVersion(), options::programMinorVersion()));
    Label3->setText(lggCopyright);
    Label7->setText(lggAllRightsReserved);
    Label8->setText(lggWebColon);
    Label9->setText(lggSupportColon);
    bnOK->setText(lggOK);
}

void Form10::Label4_Click() {
    ErrTrap::topLevel("Form10.Label4_Click", {}, [&] { webpages::OpenWebPage(QUrl(options::kWebSiteAddress), this); });
}

void Form10::Label5_Click() {
    ErrTrap::topLevel("Form10.Label5_Click", {}, [&] {
        mMain::SendMail(this, options::kSupportAddress,
                        options::supportSubject(options::programMajorVersion(), options::programMinorVersion()),
                        QString());
    });
}

void Form10::bnOK_Click() {
    // The qualified call matters: a plain reject() would reach Form10::reject, which calls this
    // method again without end.
    ErrTrap::topLevel("Form10.bnOK_Click", {}, [&] { QDialog::reject(); });
}

void Form10::reject() { bnOK_Click(); }

void Form10::done(int result) {
    // Has to come before QDialog::done, which hides the window: the fade needs it visible.
    Form_Unload();
    QDialog::done(result);
}

void Form10::Form_Unload() {
    if (unloaded_) return;
    // Set before the work, so a second done during the fade neither saves nor fades again.
    unloaded_ = true;
    ErrTrap::topLevel("Form10.Form_Unload(Cancel)", {}, [&] { options::savePlacementAndFade(this); });
}
