#include "runtime/controls/PageList.h"

#include "runtime/controls/Mnemonics.h"

#include <QEvent>
#include <QTabBar>
#include <QTabWidget>

namespace controls {

PageList::PageList(QTabWidget& pages, QWidget* parent) : QListWidget(parent), pages_(pages) {
    pages_.tabBar()->hide();
    // The tab widget hands its focus to its tab row; hidden, that row would hold Tab in place
    // before the window's first control. The list takes the tab row's part.
    pages_.setFocusPolicy(Qt::NoFocus);
    pages_.tabBar()->setFocusPolicy(Qt::NoFocus);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    syncTexts();
    connect(this, &QListWidget::currentRowChanged, &pages_, [this](int row) {
        if (row >= 0) pages_.setCurrentIndex(row);
    });
    connect(&pages_, &QTabWidget::currentChanged, this, [this](int page) { setCurrentRow(page); });
}

void PageList::syncTexts() {
    while (count() > pages_.count()) delete takeItem(count() - 1);
    while (count() < pages_.count()) addItem(QString());
    for (int page = 0; page < pages_.count(); ++page) item(page)->setText(withoutMnemonic(pages_.tabText(page)));
    setCurrentRow(pages_.currentIndex());
    fitWidth();
}

void PageList::changeEvent(QEvent* event) {
    QListWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) fitWidth();
}

void PageList::fitWidth() {
    // The longest text whole, with the frame and the room the style gives an item.
    setFixedWidth(sizeHintForColumn(0) + 2 * frameWidth() + 2 * spacing() + 8);
}

}  // namespace controls
