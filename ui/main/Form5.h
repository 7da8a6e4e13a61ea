#pragma once
// The close notice: shown when the main window's close box hides the window, saying that the
// program goes on in the notification area (or, where the desktop has none, that the window
// was minimized), until the user ticks "Don't show this message again".

#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;

namespace mainwindow {

/// The setting WhenClose/ShowAgain asks for the notice: a missing value, "0", and any value
/// that is not a number count as 0 (show it); any other number hides it.
bool CloseNoticeWanted();

}  // namespace mainwindow

class Form5 : public QWidget {
    Q_OBJECT
public:
    /// Builds and loads the notice (shown by the caller); `minimized` says that the main window
    /// was minimized because the desktop has no notification area.
    explicit Form5(QWidget* owner, bool minimized);
    ~Form5() override;

    QLabel* Label1;
    QCheckBox* chDontShowAgain;
    QPushButton* bnOK;

    /// After a change of language: the captions again, as the load set them.
    void Relabel();

    void chDontShowAgain_Click();
    void bnOK_Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    void setCaptions();
    void Form_Unload();
    bool minimized_;
    bool unloaded_ = false;
};
