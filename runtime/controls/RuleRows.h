#pragma once
// Rows of a list that are rules across it (the separator lines of a menu's choices): a rule row
// is drawn as far as the list is wide and measures nothing, so it neither widens the list nor
// makes it scroll sideways, whatever its text's length. Its text stays what the row says (and
// what it gives the accessibility tools); it is cut where the list ends, without "...".

#include <QStyledItemDelegate>

class QAbstractItemView;
class QListWidgetItem;

namespace controls {

/// Makes `view` draw and measure the rows marked as rules so (the delegate lives with it).
void showRuleRows(QAbstractItemView& view);

/// Marks a list row as a rule.
void markAsRule(QListWidgetItem& item);

class RuleRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static bool isRule(const QModelIndex& index);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace controls
