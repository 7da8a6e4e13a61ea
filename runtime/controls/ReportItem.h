#pragma once
// One cell of a report-list record: what it shows (caption, icon, check box, bold, colour),
// the value it sorts by, and a small integer mark that the program keeps with the cell and
// the list never shows.

#include "runtime/vb/Variant.h"

#include <QColor>
#include <QString>

namespace controls {

class ReportItem {
public:
    ReportItem() = default;
    /// An item with this sort value; until a caption is set it shows the value's text (empty
    /// for Empty and Null, the storage text for a date).
    explicit ReportItem(const vb::Variant& value) : value_(value) {}

    QString caption() const;
    ReportItem& setCaption(const QString& caption);
    /// The sort key. An Empty value sorts by the caption instead.
    const vb::Variant& value() const { return value_; }
    ReportItem& setValue(const vb::Variant& value);
    /// Index into the list's icons (at most 32,767); -1 for none.
    int icon() const { return icon_; }
    ReportItem& setIcon(int icon);
    bool hasCheckbox() const { return hasCheckbox_; }
    ReportItem& setHasCheckbox(bool hasCheckbox);
    bool isChecked() const { return checked_; }
    ReportItem& setChecked(bool checked);
    bool isBold() const { return bold_; }
    ReportItem& setBold(bool bold);
    bool hasTextColor() const { return hasTextColor_; }
    /// The text colour; an invalid QColor while none is set (the list's own colour is used).
    QColor textColor() const { return hasTextColor_ ? QColor::fromRgb(textColor_) : QColor(); }
    ReportItem& setTextColor(const QColor& color);
    ReportItem& clearTextColor();
    /// The program's own small number kept with the cell (-128 to 127); 0 until set.
    int mark() const { return mark_; }
    ReportItem& setMark(int mark);

private:
    // A list holds one item per cell of every row it keeps: the small fields are packed into the
    // eight bytes after the two texts, so that an item takes 64 bytes, not 80.
    QString caption_;
    vb::Variant value_;
    QRgb textColor_ = 0;
    qint16 icon_ = -1;
    qint8 mark_ = 0;
    bool hasCheckbox_ : 1 = false;
    bool checked_ : 1 = false;
    bool bold_ : 1 = false;
    bool hasTextColor_ : 1 = false;
    bool hasCaption_ : 1 = false;
};

/// The text a value shows when no caption is given.
QString defaultCaption(const vb::Variant& value);

}  // namespace controls
