#pragma once
// An array of check boxes addressed by index, as a window's code addresses a control array:
// box(i) for i from first() to last(), each with the value 0 (clear) or 1 (ticked).
//
// Contract:
// - The boxes are made by the array, parented to the widget given, and placed by the window.
// - setValue(i, v) from code runs the change handling at once when the value changes:
//   click(i) is raised synchronously before setValue returns. Setting the value a box holds
//   already raises nothing (the box does not change).
// - The user's tick or clear raises click(i) after value(i) holds the new value.
// - An index outside first()..last() raises run-time error 340 (no such member).
// - click() handlers may set this or other boxes again (the events nest).
// - The arrow keys move the focus within the array's boxes, as the window placed them: Left
//   and Right to the box before or after (by index), Up and Down to the nearest box above or
//   below; at the array's edge the focus stays. Boxes that are hidden or disabled are passed by.

#include <QList>
#include <QObject>
#include <QString>

class QCheckBox;
class QWidget;

namespace controls {

class CheckBoxArray : public QObject {
    Q_OBJECT

public:
    /// Boxes first..last, parented to `parent`, with the object names `name` + "(i)".
    CheckBoxArray(int first, int last, QWidget* parent, const QString& name);

    int first() const { return first_; }
    int last() const { return first_ + static_cast<int>(boxes_.size()) - 1; }
    QCheckBox* box(int index) const;
    /// 1 ticked, 0 clear.
    int value(int index) const;
    void setValue(int index, int value);
    void setCaption(int index, const QString& caption);
    /// Enables or disables every box.
    void setEnabled(bool enabled);

signals:
    void click(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// The box the arrow `key` leads to from `from`; nullptr at the edge.
    QCheckBox* boxBeside(const QCheckBox* from, int key) const;

    int first_;
    QList<QCheckBox*> boxes_;
};

}  // namespace controls
