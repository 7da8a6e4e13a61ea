#include "runtime/controls/ReportColumn.h"

#include "runtime/controls/ReportList.h"

#include <QHeaderView>
#include <QTreeView>

namespace controls {

void ReportColumn::setCaption(const QString& caption) {
    caption_ = caption;
    list_.applyColumn(*this);
}

int ReportColumn::width() const {
    const QHeaderView* header = list_.view()->header();
    if (visible_ && !header->isSectionHidden(position_)) return header->sectionSize(position_);
    return width_;
}

void ReportColumn::setWidth(int width) {
    width_ = width;
    list_.applyWidth(*this);
}

void ReportColumn::setResizable(bool resizable) {
    resizable_ = resizable;
    list_.applyColumn(*this);
}

void ReportColumn::setVisible(bool visible) {
    if (visible_ == visible) return;
    if (!visible) width_ = width();
    visible_ = visible;
    list_.applyColumn(*this);
    if (visible) list_.applyWidth(*this);
}

void ReportColumn::setShortensValues(bool shortens) {
    shortensValues_ = shortens;
    list_.applyColumn(*this);
}

void ReportColumn::setHeaderIcon(int icon) {
    headerIcon_ = icon;
    list_.applyColumn(*this);
}

}  // namespace controls
