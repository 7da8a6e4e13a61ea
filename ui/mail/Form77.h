#pragma once
// The mail-sending window: shows the status log of the mail service's sends. It stays loaded,
// hidden, for the whole run; a test send shows it, and its Close button releases the service
// once the send has ended. A reminder's send rewrites the log without showing the window.

#include "mail/MailHandOver.h"

#include <QWidget>

#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class Form77 : public QWidget {
    Q_OBJECT
public:
    /// Builds and loads the window (hidden); `owner` is the main window.
    explicit Form77(mail::MailHandOver& service, QWidget* owner = nullptr);
    ~Form77() override;

    QLabel* Label11;
    QPlainTextEdit* fdStatus;
    QPushButton* bnOK;

    /// Sets the captions from the interface texts (also after a change of language).
    void SetCaptions();
    /// Saves the placement and closes the window for good (the shutdown path).
    void Unload();

    void bnOK_Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    void Form_Unload();
    void onStateChanged(mail::MailHandOver::State state);
    void onSendEnded(const mail::SendOutcome& outcome);
    /// The title says what the window shows: a send under way, or how the last one ended.
    void showTitle();
    void showLog(const QString& text);
    void appendLog(const QString& text);

    mail::MailHandOver& service_;
    bool unloading_ = false;
    /// How the send the log shows ended; nothing while it runs (or before the first).
    std::optional<bool> sent_;
};
