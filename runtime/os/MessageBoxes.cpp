/*
 * Turns a style number into a QMessageBox and the button pressed back into an answer number.
 * Separate groups of four bits in the style choose the buttons, the icon and the default button.
 * The list from `answersOf` ties the steps together: it sets which buttons are added, which one an
 * index names and which answers a click can give. `MsgBox` fills in an empty title and keeps its
 * `ModalWindowOpen` object alive until the service has returned the answer.
 */
#include "runtime/os/MessageBoxes.h"

#include "runtime/os/PathLineBreaks.h"
#include "runtime/os/QuestionTurns.h"
#include "runtime/os/Services.h"

#include <QCoreApplication>
#include <QList>
#include <QMessageBox>
#include <QPushButton>

namespace os {
namespace msgbox {

QList<int> answersOf(int style) {
    switch (buttonSet(style)) {
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    // Set numbers without a case of their own, 6 to 15, get a single OK button too.
    default: return {vbOK};
    }
}

int defaultAnswer(int style) {
    const QList<int> answers = answersOf(style);
    // The index counts from 0: style 3 + 512 = 515 gives 2, the third button of Yes/No/Cancel, so
    // vbCancel.
    const int explicitIndex = (style & 0xF00) >> 8;
    if (explicitIndex > 0 && explicitIndex < answers.size()) return answers.at(explicitIndex);
    const int set = buttonSet(style);
    if (explicitIndex == 0 && (set == vbYesNo || set == vbYesNoCancel)) return vbNo;
    return answers.constFirst();
}

}  // namespace msgbox

namespace {

// The icon is one number, not a set of flags: vbExclamation, 48, contains the bits of vbCritical
// and vbQuestion, so the values are compared whole.
QMessageBox::Icon iconOf(int style) {
    switch (msgbox::icon(style)) {
    case msgbox::vbCritical: return QMessageBox::Critical;
    case msgbox::vbQuestion: return QMessageBox::Question;
    case msgbox::vbExclamation: return QMessageBox::Warning;
    case msgbox::vbInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

// Each answer needs a button of its own, because `show` finds the answer by comparing buttons;
// vbNo takes the default branch.
QMessageBox::StandardButton buttonOf(int answer) {
    switch (answer) {
    case msgbox::vbOK: return QMessageBox::Ok;
    case msgbox::vbCancel: return QMessageBox::Cancel;
    case msgbox::vbAbort: return QMessageBox::Abort;
    case msgbox::vbRetry: return QMessageBox::Retry;
    case msgbox::vbIgnore: return QMessageBox::Ignore;
    case msgbox::vbYes: return QMessageBox::Yes;
    default: return QMessageBox::No;
    }
}

}  // namespace

int QtMessageBoxes::show(QWidget* owner, const QString& prompt, int style, const QString& title) {
    // Texts break lines with CR LF or with a single CR; both are line breaks here. A path in
    // the text wraps at its separators, never right after its leading "/".
    const QString text = withPathsBreakingAtSeparators(QString(prompt)
                                                           .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                                           .replace(QLatin1Char('\r'), QLatin1Char('\n')));
    QMessageBox box(iconOf(style), title, text, QMessageBox::NoButton, owner);
    // Without this Qt guesses the format, and a prompt that looks like HTML would be rendered as
    // markup.
    box.setTextFormat(Qt::PlainText);
    const QList<int> answers = msgbox::answersOf(style);
    for (int answer : answers) box.addButton(buttonOf(answer));
    // The default and escape buttons are looked up among those already in the box, so this comes
    // after the loop that adds them.
    box.setDefaultButton(buttonOf(msgbox::defaultAnswer(style)));
    // Escape answers Cancel where the box has one, else the only button, as message boxes do on every desktop.
    if (answers.contains(msgbox::vbCancel)) box.setEscapeButton(QMessageBox::Cancel);
    else if (answers.size() == 1) box.setEscapeButton(buttonOf(answers.constFirst()));
    box.exec();
    const auto clicked = box.standardButton(box.clickedButton());
    for (int answer : answers)
        if (buttonOf(answer) == clicked) return answer;
    // Reached when the click matches no button of the set, as when the box closes without one.
    return answers.contains(msgbox::vbCancel) ? msgbox::vbCancel : msgbox::defaultAnswer(style);
}

int MsgBox(const QString& prompt, int style, const QString& title, QWidget* owner) {
    const QString shownTitle = title.isEmpty() ? QCoreApplication::applicationName() : title;
    const ModalWindowOpen open;  // questions of handlers wait for the answer
    return services().messageBoxes().show(owner, prompt, style, shownTitle);
}

}  // namespace os
