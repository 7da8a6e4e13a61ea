#pragma once
// The pages of a tab widget listed beside it, for windows with more pages than one row of tabs
// holds whole: the list names every page with its tab's text, choosing a row shows its page,
// and the tab row itself is hidden. The tab widget stays what the window's code addresses
// (current page, tab texts); the list follows it.
//
// Contract: after changing tab texts, call syncTexts(); the list is as wide as its longest text.

#include <QListWidget>

class QTabWidget;

namespace controls {

class PageList : public QListWidget {
public:
    PageList(QTabWidget& pages, QWidget* parent);

    /// Takes the tabs' texts again.
    void syncTexts();

protected:
    void changeEvent(QEvent* event) override;

private:
    void fitWidth();

    QTabWidget& pages_;
};

}  // namespace controls
