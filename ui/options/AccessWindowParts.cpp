/*
 * Builds the shared look of fixed-size dialogs out of plain Qt widgets and layouts. A window
 * creates its band and separator first, fills the band, then calls bandedLayout and puts its
 * fields and the button row into the body layout it gets back. At closing it calls
 * savePlacementAndFade. Widgets belong to their Qt parents, so nothing here is deleted by hand.
 */
#include "ui/options/AccessWindowParts.h"

#include "app/mRegSettings.h"
#include "platform/mAnimateWindow.h"

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

namespace options {

namespace {
constexpr int kImageSize = 32;
constexpr int kBodyMargin = 11;
}  // namespace

void nameControls(std::initializer_list<std::pair<QWidget*, const char*>> controls) {
    for (const auto& [control, name] : controls) control->setObjectName(QString::fromLatin1(name));
}

void makeFixedDialog(QDialog* window) {
    window->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    window->setSizeGripEnabled(false);
}

void makeNoDefaultButtons(std::initializer_list<QPushButton*> buttons) {
    for (QPushButton* button : buttons) {
        // Qt makes push buttons in a dialog auto-default, so Enter would press one of them; both
        // flags have to go.
        button->setAutoDefault(false);
        button->setDefault(false);
    }
}

QFrame* makeBand(QWidget* window) {
    auto* band = new QFrame(window);
    band->setObjectName(QStringLiteral("Picture1"));
    // The face and text of a field (white under a light theme), from the desktop's colours, so
    // that a dark theme gets a dark band with light text.
    band->setAutoFillBackground(true);
    band->setBackgroundRole(QPalette::Base);
    band->setForegroundRole(QPalette::Text);
    return band;
}

QFrame* makeSeparator(QWidget* window) {
    auto* line = new QFrame(window);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

void fillBand(QFrame* band, QLabel* prompt, QLabel* image) {
    prompt->setWordWrap(true);
    prompt->setTextFormat(Qt::PlainText);
    prompt->setForegroundRole(QPalette::Text);
    const QIcon icon = QApplication::windowIcon();
    if (!icon.isNull()) image->setPixmap(icon.pixmap(kImageSize, kImageSize));
    auto* layout = new QHBoxLayout(band);
    layout->addWidget(prompt, 1);
    layout->addWidget(image);
}

QVBoxLayout* bandedLayout(QWidget* window, QFrame* band, QFrame* separator) {
    auto* outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The window follows its layout's size hint, so a longer prompt or caption resizes it and the
    // user cannot.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    outer->addWidget(band);
    outer->addWidget(separator);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(kBodyMargin, kBodyMargin, kBodyMargin, kBodyMargin);
    outer->addLayout(body);
    return body;
}

QHBoxLayout* buttonRow(QPushButton* ok, QPushButton* cancel) {
    // The row has no parent yet; the layout the caller adds it to takes it over.
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

void savePlacementAndFade(QWidget* window) {
    mRegSettings::SaveWindowConfig(window);
    // Needs the window still on screen, so callers run this before hiding it; a window that is not
    // visible only has its placement saved.
    if (window->isVisible()) mAnimateWindow::AnimClose(window);
}

// Qt stacks override cursors, so each one set must be restored once; the destructor does that on
// early returns and exceptions too.
WaitCursor::WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
WaitCursor::~WaitCursor() { QApplication::restoreOverrideCursor(); }

}  // namespace options
