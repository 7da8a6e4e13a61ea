/*
 * Marks list rows as rules through an item data role and installs a delegate that looks for the
 * mark each time it measures or paints a row. Other rows get the standard delegate's result
 * unchanged.
 */
#include "runtime/controls/RuleRows.h"

#include <QAbstractItemView>
#include <QListWidgetItem>

namespace controls {

namespace {

/// The role that marks a rule row, and its value (as the combo boxes mark their separators).
constexpr int kRuleRole = Qt::AccessibleDescriptionRole;
const QString kRule = QStringLiteral("separator");

}  // namespace

void showRuleRows(QAbstractItemView& view) { view.setItemDelegate(new RuleRowDelegate(&view)); }

void markAsRule(QListWidgetItem& item) { item.setData(kRuleRole, kRule); }

bool RuleRowDelegate::isRule(const QModelIndex& index) { return index.data(kRuleRole).toString() == kRule; }

QSize RuleRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Only the width is dropped: a hint of 300 by 18 becomes 0 by 18, so the row keeps its height.
    return isRule(index) ? QSize(0, size.height()) : size;
}

void RuleRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (!isRule(index)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The option passed in is const, so the elide mode is changed on a copy.
    QStyleOptionViewItem rule(option);
    rule.textElideMode = Qt::ElideNone;
    QStyledItemDelegate::paint(painter, rule, index);
}

}  // namespace controls
