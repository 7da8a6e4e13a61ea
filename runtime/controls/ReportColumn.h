#pragma once
// A column of a report list: it shows the item with its item index in every row. Columns
// are numbered by position in the order they were added (column(0) is the first added);
// the user may drag them into another display order, which the saved layout keeps.
//
// Contract:
// - A column that is not visible is never shown to the user, whatever a layout says; the
//   program hides the data-only columns this way.
// - A column that is not resizable keeps its width: the user cannot drag it and a layout
//   does not change it.
// - width() is the current width, including the user's resizing.
// - A column whose values may be shortened (setShortensValues) shows them whole where the list
//   is wide enough for every column whole. In a narrower list its values end in "..." rather
//   than the list scrolling sideways (its header too, down to its first letters, where even the
//   headers do not fit), and a shortened value or header shows whole in its tooltip. It still
//   asks for their whole width in the list's size hint.

#include <QString>

namespace controls {

class ReportList;

class ReportColumn {
public:
    ReportColumn(const ReportColumn&) = delete;
    ReportColumn& operator=(const ReportColumn&) = delete;

    int position() const { return position_; }
    int itemIndex() const { return itemIndex_; }
    const QString& caption() const { return caption_; }
    void setCaption(const QString& caption);
    int width() const;
    void setWidth(int width);
    bool isResizable() const { return resizable_; }
    void setResizable(bool resizable);
    bool isVisible() const { return visible_; }
    void setVisible(bool visible);
    bool shortensValues() const { return shortensValues_; }
    void setShortensValues(bool shortens);
    /// Index into the list's icons shown in the header; -1 for none.
    int headerIcon() const { return headerIcon_; }
    void setHeaderIcon(int icon);

private:
    friend class ReportList;
    ReportColumn(ReportList& list, int position, int itemIndex, QString caption, int width,
                 bool resizable)
        : list_(list), position_(position), itemIndex_(itemIndex), caption_(std::move(caption)),
          width_(width), resizable_(resizable) {}

    ReportList& list_;
    int position_;
    int itemIndex_;
    QString caption_;
    int width_;
    bool resizable_;
    bool visible_ = true;
    bool shortensValues_ = false;
    int headerIcon_ = -1;
};

}  // namespace controls
