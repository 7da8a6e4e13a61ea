#pragma once
// A drop-down list whose text is always one of its items, with the event rules the windows'
// code relies on.
//
// Contract:
// - listIndex() is the selected item's 0-based index, -1 for "nothing selected". A new list
//   starts at -1 and stays there while items are added: addItem() never selects and never
//   raises click(), so a list can be filled without firing.
// - Setting the selection from code runs the change handling at once, exactly as the user's
//   choice would: setListIndex(i) and setText(t) raise click() synchronously before they
//   return, also when that item is selected already, and setListIndex(-1) clears the
//   selection and raises click() as well.
// - setListIndex() outside -1..listCount()-1 raises run-time error 380; setText() with a text
//   that no item holds exactly raises error 383. Neither changes the selection or raises
//   click().
// - clear() removes every item and leaves -1 without raising click().
// - The user's choice (mouse, keyboard, wheel) raises click() after the selection changed,
//   also when the user picks the item that was selected.
// - click() handlers may set this or other lists again (the events nest).

#include <QString>
#include <QWidget>

class QComboBox;

namespace controls {

class VbComboBox : public QWidget {
    Q_OBJECT

public:
    explicit VbComboBox(QWidget* parent = nullptr);

    void addItem(const QString& text);
    void clear();
    int listCount() const;
    /// The text of item `index`; raises run-time error 380 outside the items.
    QString list(int index) const;
    int listIndex() const;
    void setListIndex(int index);
    /// The selected item's text, empty while nothing is selected.
    QString text() const;
    void setText(const QString& text);

    /// The user's choice of item `index` (what the drop-down list does when clicked).
    void userChoose(int index);

    QComboBox* comboBox() const { return combo_; }

signals:
    void click();

private:
    void select(int index);
    QComboBox* combo_;
};

}  // namespace controls
