#pragma once
// An array of option buttons of which at most one is chosen, addressed by index 0..count-1,
// as a window's code addresses an option-button array.
//
// Contract:
// - A new array has no option chosen: chosen() is -1 until code or the user chooses one; the
//   user cannot clear the choice, only move it.
// - setValue(i) chooses option i from code and runs the change handling at once when it was
//   not chosen: click(i) is raised synchronously before setValue returns. Choosing the option
//   that is chosen already raises nothing.
// - The user's choice of an option that was not chosen raises click(i) once value(i) is True.
// - An index outside 0..count-1 raises run-time error 340 (no such member).
// - click() handlers may choose again (the events nest).

#include <QList>
#include <QObject>
#include <QString>

class QButtonGroup;
class QRadioButton;
class QWidget;

namespace controls {

class OptionButtonArray : public QObject {
    Q_OBJECT

public:
    /// `count` options parented to `parent`, with the object names `name` + "(i)".
    OptionButtonArray(int count, QWidget* parent, const QString& name);

    int count() const { return static_cast<int>(buttons_.size()); }
    QRadioButton* button(int index) const;
    /// True when option `index` is the chosen one.
    bool value(int index) const;
    /// Chooses option `index`.
    void setValue(int index);
    /// The chosen option, -1 when none.
    int chosen() const;
    void setCaption(int index, const QString& caption);

signals:
    void click(int index);

private:
    QButtonGroup* group_;
    QList<QRadioButton*> buttons_;
};

}  // namespace controls
