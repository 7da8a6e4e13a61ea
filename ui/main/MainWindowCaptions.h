#pragma once
// The captions the main window takes from the interface texts when it loads: the lists'
// columns, the toolbar's commands and the tabs. The load builds the controls from these
// tables and a change of language sets the same texts again (Form1::Relabel), so both always
// agree. Captions are pointers to the interface texts, read when they are used.

#include <QList>
#include <QString>

namespace mainwindow {

/// A list column as the window creates it, in position order: the row item it shows, its
/// caption (nullptr for the icon column at position 0, which has none) and its width.
struct ColumnSpec {
    int item;
    const QString* caption;
    int width;
};
/// The visible columns of the due-reminder list and of the history.
QList<ColumnSpec> OccurrenceColumns();
QList<ColumnSpec> OnceColumns();
QList<ColumnSpec> RegularColumns();

/// A toolbar button in order: its command, its caption, whether a group begins with it.
/// The search command's caption is a fixed text that a change of language leaves alone.
struct ToolbarButton {
    int id;
    const QString* caption;
    bool beginGroup;
    bool translated;
};
QList<ToolbarButton> ToolbarButtons();

/// The captions of the tabs 0 to 3.
QList<const QString*> TabCaptions();

}  // namespace mainwindow
