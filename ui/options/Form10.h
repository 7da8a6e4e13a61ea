#pragma once
// The About window: the program's version, its rights lines, a link to the web site and one
// that starts a message to the support address. Modeless, at most one at a time
// (options::OpenAbout); it deletes itself when it closes, which releases gForm10.

#include <QDialog>
#include <QPointer>

class QFrame;
class QLabel;
class QPushButton;
namespace controls {
class LinkLabel;
}

class Form10 : public QDialog {
    Q_OBJECT
public:
    explicit Form10(QWidget* owner = nullptr);
    ~Form10() override;

    QLabel* Picture1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label7;
    QFrame* Line1;
    QLabel* Label8;
    controls::LinkLabel* Label4;
    QLabel* Label9;
    controls::LinkLabel* Label5;
    QFrame* Line2;
    QPushButton* bnOK;

    /// Gives the window its texts from the interface texts in force (also after a change of
    /// language); the link captions stay as they are.
    void SetCaptions();

    void Label4_Click();
    void Label5_Click();
    void bnOK_Click();

    /// Esc and the close box: as bnOK.
    void reject() override;
    void done(int result) override;

private:
    void Form_Load();
    void Form_Unload();
    bool unloaded_ = false;
};

/// The About window while it is open.
extern QPointer<Form10> gForm10;
