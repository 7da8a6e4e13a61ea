#include "runtime/controls/PageList.h"

#include "runtime/controls/Mnemonics.h"

#include <QEvent>
#include <QTabBar>
#include <QTabWidget>

namespace controls {

PageList::PageList(QTabWidget& pages, QWidget* parent) : QListWidget(parent), pages_(pages) {
    pages_.tabBar()->hide();
    // A tab widget hands its focus on to its row of tabs. Hidden, that row would still be the
    // Tab key's stop on the way into the pages and keep the focus from ever reaching them (or
    // the window from taking any when it opens); the list is the stop instead.
    pages_.setFocusProxy(nullptr);
    pages_.setFocusPolicy(Qt::NoFocus);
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
