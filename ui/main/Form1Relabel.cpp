// The main window after a change of language: the captions it took from the interface texts
// when it loaded are set again from the same tables, then the lists are filled anew so that
// their rows show kind names and schedule texts in the new language too (each list back at the
// row the user was at), and the window widens where its lists' new headers and texts need more
// room, as it does at its start.

#include "ui/main/Form1.h"

#include "ui/main/CommandTable.h"
#include "ui/main/MainWindowCaptions.h"

#include "app/mRegSettings.h"
#include "core/ErrTrap.h"
#include "runtime/controls/Mnemonics.h"
#include "runtime/controls/ReportColumn.h"
#include "runtime/controls/ReportList.h"
#include "runtime/os/WindowFrame.h"
#include "texts/InterfaceTexts.h"

#include <QTabBar>
#include <utility>
#include <vector>

namespace {

/// Sets the captions of the columns by position; the icon column has none and the due list's
/// hidden data columns lie beyond the table, so both keep theirs.
void relabelColumns(controls::ReportList& list, const QList<mainwindow::ColumnSpec>& columns) {
    for (int position = 0; position < columns.size(); ++position)
        if (const QString* caption = columns[position].caption) list.column(position).setCaption(*caption);
}

}  // namespace

void Form1::Relabel() {
    ErrTrap::passOn("Form1.Relabel", {}, [&] {
        relabelColumns(*repTasksShow, mainwindow::OccurrenceColumns());
        relabelColumns(*repTasksOnce, mainwindow::OnceColumns());
        relabelColumns(*repTasksRegular, mainwindow::RegularColumns());
        relabelColumns(*repTasksLog, mainwindow::OccurrenceColumns());
        for (const mainwindow::ToolbarButton& button : mainwindow::ToolbarButtons())
            if (button.translated) CommandBars1->setCaption(button.id, *button.caption);
        CommandBars1->setCaption(mainwindow::cmd::kProgramMenu, lggTrayToolTip);
        titleToolbar();
        const QList<const QString*> tabs = mainwindow::TabCaptions();
        for (int tab = 0; tab < tabs.size(); ++tab) TabControl1->setTabText(tab, *tabs[tab]);
        setSearchBarCaptions();
        controls::assignMnemonics(*this);
        Timer1_Timer();  // the status bar's "Today:" at once, not at the next second
        std::vector<std::pair<controls::ReportList*, controls::ReportList::Place>> places;
        for (controls::ReportList* l : {repTasksShow, repTasksOnce, repTasksRegular, repTasksLog})
            places.emplace_back(l, l->place());
        FillAll2();
        // The commands stay at hand: the rows the user was at are current again.
        for (const auto& [l, place] : places) l->returnTo(place);
        mRegSettings::WidenToContents(*os::frameOf(this));
    });
}
