#pragma once
// Message boxes in the manner of the language's MsgBox: a prompt, a style word made
// of a button set, an icon and a default button, and a title; the answer is the number of the
// button pressed. Yes/No boxes without an explicit default button default to No, so a stray
// Enter never confirms. Tests answer boxes through a recording responder.

#include <QString>

class QWidget;

namespace os {

namespace msgbox {
// Button sets.
inline constexpr int vbOKOnly = 0;
inline constexpr int vbOKCancel = 1;
inline constexpr int vbAbortRetryIgnore = 2;
inline constexpr int vbYesNoCancel = 3;
inline constexpr int vbYesNo = 4;
inline constexpr int vbRetryCancel = 5;
// Icons.
inline constexpr int vbCritical = 16;
inline constexpr int vbQuestion = 32;
inline constexpr int vbExclamation = 48;
inline constexpr int vbInformation = 64;
// Default buttons.
inline constexpr int vbDefaultButton1 = 0;
inline constexpr int vbDefaultButton2 = 256;
inline constexpr int vbDefaultButton3 = 512;
// Answers.
inline constexpr int vbOK = 1;
inline constexpr int vbCancel = 2;
inline constexpr int vbAbort = 3;
inline constexpr int vbRetry = 4;
inline constexpr int vbIgnore = 5;
inline constexpr int vbYes = 6;
inline constexpr int vbNo = 7;

inline int buttonSet(int style) { return style & 0x0F; }
inline int icon(int style) { return style & 0xF0; }
/// The answer of the default button: the explicit one of the style, else No for the Yes/No
/// sets, else the first button.
int defaultAnswer(int style);
/// The answer of each button of the set, left to right.
QList<int> answersOf(int style);
}  // namespace msgbox

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    /// Shows the box modal to `owner` (or application-modal without one) and returns the answer.
    virtual int show(QWidget* owner, const QString& prompt, int style, const QString& title) = 0;
};

/// QMessageBox; the prompt is plain text, never markup.
class QtMessageBoxes : public MessageBoxes {
public:
    int show(QWidget* owner, const QString& prompt, int style, const QString& title) override;
};

/// The language's MsgBox through the message-box service. An empty title gives the program's
/// name.
int MsgBox(const QString& prompt, int style = msgbox::vbOKOnly, const QString& title = {},
           QWidget* owner = nullptr);

}  // namespace os
