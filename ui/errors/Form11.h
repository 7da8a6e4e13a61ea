#pragma once
// The program-error window: shown after every reported error (right after the report was
// appended to ErrorReport.txt), it apologises and tells three ways of sending the report file
// to the support address, with links that open the data folder with the file selected and a
// new mail to the support address. It shows no part of the report.

#include <QDialog>

class QLabel;
class QPushButton;

namespace controls {
class LinkLabel;
}

class Form11 : public QDialog {
    Q_OBJECT
public:
    explicit Form11(QWidget* owner = nullptr);
    ~Form11() override;

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    controls::LinkLabel* Label58;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    QLabel* Label8;
    controls::LinkLabel* Label55;
    QLabel* Label9;
    controls::LinkLabel* Label56;
    QLabel* Label10;
    QLabel* Label11;
    QLabel* Label12;
    QLabel* Label13;
    QLabel* Label14;
    controls::LinkLabel* Label57;
    QLabel* Label15;
    QPushButton* bnOK;

    /// Sets every caption from the interface texts in use (the load, and again after a change
    /// of the interface language).
    void SetCaptions();

    void bnOK_Click();
    void Label55_Click();
    void Label56_Click();
    void Label57_Click();
    void Label58_Click();

    /// The report file that the folder links select: the data folder's ErrorReport.txt.
    static QString ReportFilePath();
    /// The subject of the support mail: the title, " v", major.minor, " Error report".
    static QString MailSubject();

private:
    void Form_Load();
    void showReportFile();
};
