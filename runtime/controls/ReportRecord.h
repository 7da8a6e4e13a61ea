#pragma once
// One record of a report list: a tag (the table row it stands for), a preview text, a
// visible flag, and its items addressed by item index 0..itemCount()-1.
//
// Contract:
// - Items are appended with addItem() and keep their index for the record's life.
// - item(i) outside 0..itemCount()-1 raises run-time error 9 (Subscript out of range).
// - Changing an item through the non-const item(i) shows at the list's next repaint; the
//   order of the rows and which records are shown change only with ReportList::populate().
// - A record belongs to one list from ReportRecords::add() until it is removed; removing
//   destroys it, so pointers and references to it end there.

#include "runtime/controls/ReportItem.h"

#include <QString>
#include <vector>

namespace controls {

class ReportList;

class ReportRecord {
public:
    ReportRecord(const ReportRecord&) = delete;
    ReportRecord& operator=(const ReportRecord&) = delete;

    qint32 tag() const { return tag_; }
    void setTag(qint32 tag) { tag_ = tag; }
    const QString& previewText() const { return previewText_; }
    void setPreviewText(const QString& text) { previewText_ = text; }
    /// Hidden records stay in the records collection but get no row at the next populate().
    bool isVisible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }

    int itemCount() const { return static_cast<int>(items_.size()); }
    /// Appends an item with this sort value (see ReportItem) and returns it for filling in.
    ReportItem& addItem(const vb::Variant& value = {});
    /// Makes room for `count` items in all, so that adding them allocates at most once.
    void reserveItems(int count);
    const ReportItem& item(int index) const;
    ReportItem& item(int index);

private:
    friend class ReportList;
    friend class ReportRecords;
    explicit ReportRecord(ReportList* owner) : owner_(owner) {}

    ReportList* owner_;
    qint32 tag_ = 0;
    bool visible_ = true;
    QString previewText_;
    std::vector<ReportItem> items_;
};

}  // namespace controls
