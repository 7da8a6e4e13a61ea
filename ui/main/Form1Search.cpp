// The search bar above the lists: shown and hidden by the toolbar's "Search", it finds the
// next or previous row of the selected tab's list whose preview contains the text ("Search"
// mode), or hides the rows that do not contain it and shows them again ("Filter" mode). Each
// list keeps its own filter; rows added to a filtered list are hidden when they do not match.

#include "ui/main/Form1.h"

#include "ui/main/CommandTable.h"
#include "ui/main/ListRow.h"
#include "ui/main/ListSearch.h"
#include "ui/main/MainWindowState.h"
#include "ui/main/OccurrenceEntries.h"
#include "ui/main/TaskEntries.h"

#include "core/ErrTrap.h"
#include "runtime/controls/OptionButtonArray.h"
#include "runtime/controls/ReportList.h"
#include "runtime/vb/VbError.h"
#include "storage/DatabaseAvailability.h"
#include "texts/InterfaceTexts.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

namespace {

constexpr int kSearchMode = 0;
constexpr int kFilterMode = 1;
constexpr int kEnter = 13;
constexpr int kTabCount = 4;
/// The search field's colour after a find that found nothing.
const QColor kNotFoundColor = QColor::fromRgb(255, 128, 128);

/// The filter state of the list of a tab.
struct FilterState {
    bool& flag;
    QString& text;
};

FilterState filterState(int tab) {
    switch (tab) {
    case 0: return {gShowFiltered, gShowFilterText};
    case 1: return {gOnceFiltered, gOnceFilterText};
    case 2: return {gRegularFiltered, gRegularFilterText};
    default: return {gLogFiltered, gLogFilterText};
    }
}

QPushButton* newButton(const char* name, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

}  // namespace

void Form1::setSearchBarCaptions() {
    bnFilter->setText(lggApplyFilter);
    bnShowAll->setText(lggResetFilter);
    opSearch->setCaption(kSearchMode, lggSearch);
    opSearch->setCaption(kFilterMode, lggFilter);
}

void Form1::buildSearchBar() {
    auto* layout = new QHBoxLayout(SearchBar);
    layout->setContentsMargins(0, 4, 0, 4);
    fdSearch = new QLineEdit(SearchBar);
    fdSearch->setObjectName(QStringLiteral("fdSearch"));
    // "<<" and "Apply" share a place, ">>" and "Reset" the other: the mode shows one pair.
    bnSearchUp = newButton("bnSearchUp", QStringLiteral("<<"), SearchBar);
    bnFilter = newButton("bnFilter", QString(), SearchBar);
    bnSearchDown = newButton("bnSearchDown", QStringLiteral(">>"), SearchBar);
    bnShowAll = newButton("bnShowAll", QString(), SearchBar);
    opSearch = new controls::OptionButtonArray(2, SearchBar, QStringLiteral("opSearch"));
    setSearchBarCaptions();
    opSearch->setValue(kFilterMode);
    bnSearchUp->setVisible(false);
    bnSearchDown->setVisible(false);
    layout->addWidget(fdSearch, 1);
    for (QWidget* control : {static_cast<QWidget*>(bnSearchUp), static_cast<QWidget*>(bnFilter),
                             static_cast<QWidget*>(bnSearchDown), static_cast<QWidget*>(bnShowAll)})
        layout->addWidget(control);
    layout->addWidget(opSearch->button(kSearchMode));
    layout->addWidget(opSearch->button(kFilterMode));
    connect(opSearch, &controls::OptionButtonArray::click, this, &Form1::opSearch_Click);
    connect(fdSearch, &QLineEdit::returnPressed, this, [this] { fdSearch_KeyPress(kEnter); });
    // The user goes on typing: a search that waited for the file is no longer wanted.
    connect(fdSearch, &QLineEdit::textEdited, this, [this] { readsWaiting_.search.reset(); });
    connect(bnSearchUp, &QPushButton::clicked, this, &Form1::bnSearchUp_Click);
    connect(bnSearchDown, &QPushButton::clicked, this, &Form1::bnSearchDown_Click);
    connect(bnFilter, &QPushButton::clicked, this, &Form1::bnFilter_Click);
    connect(bnShowAll, &QPushButton::clicked, this, &Form1::bnShowAll_Click);
}

void Form1::ChangeSearch() {
    ErrTrap::passOn("Form1.ChangeSearch", {}, [&] {
        const bool shown = !SearchBar->isHidden();
        readsWaiting_.search.reset();
        if (shown) {
            SearchBar->setVisible(false);
            for (int tab = 0; tab < kTabCount; ++tab)
                if (filterState(tab).flag) RemoveFilter(tab);
        } else {
            SearchBar->setVisible(true);
            opSearch_Click(opSearch->value(kSearchMode) ? kSearchMode : kFilterMode);
        }
        CommandBars1->setChecked(mainwindow::cmd::kSearch, !shown);
        recalcLayout();
    });
}

controls::ReportList* Form1::listNamed(const QString& sReport) const {
    for (int tab = 0; tab < kTabCount; ++tab)
        if (listOfTab(tab)->objectName() == sReport) return listOfTab(tab);
    vb::Raise(vb::err::kInvalidProcedureCall, QStringLiteral("No list named ") + sReport);
}

std::vector<bool> Form1::matchingEntries(const controls::ReportList& list, const QString& text) const {
    // The due list and the history match the preview texts they hold.
    if (&list == repTasksShow) return dueEntries_->matching(text);
    if (&list == repTasksLog) return historyEntries_->matching(text);
    if (&list == repTasksOnce) return onceEntries_->matching(text);
    return regularEntries_->matching(text);
}

std::optional<std::vector<bool>> Form1::matchesUnlessHeld(const controls::ReportList& list, const QString& text) const {
    std::vector<bool> matches;
    const auto match = [&] { matches = matchingEntries(list, text); };
    // Past the bound of the texts held, the due list and the history match as the file reads
    // their texts: a file another program holds is waited for a moment only.
    const mainwindow::OccurrenceEntries* rows =
        &list == repTasksShow ? dueEntries_ : &list == repTasksLog ? historyEntries_ : nullptr;
    if (rows == nullptr || !rows->matchingReads(text)) match();
    else if (!storage::readUnlessHeld(match)) return std::nullopt;
    return matches;
}

void Form1::showMatching(controls::ReportList& list, const std::vector<bool>& matches) {
    controls::ReportEntries& entries = list.entries();
    for (int entry = 0; entry < entries.count(); ++entry) entries.setShown(entry, matches[size_t(entry)]);
    list.populate();
}

void Form1::AddFilter(const QString& sReport) {
    ErrTrap::passOn("Form1.AddFilter(sReport)", ErrTrap::args(sReport), [&] {
        controls::ReportList& list = *listNamed(sReport);
        showMatching(list, matchingEntries(list, fdSearch->text()));
    });
}

bool Form1::filterList(int tab, const QString& text) {
    controls::ReportList& list = *listOfTab(tab);
    const std::optional<std::vector<bool>> matches = matchesUnlessHeld(list, text);
    if (!matches) {
        searchWaits({tab, mainwindow::WaitingSearch::Kind::Filter, text});
        return false;
    }
    showMatching(list, *matches);
    const FilterState filter = filterState(tab);
    filter.flag = true;
    filter.text = text;
    return true;
}

void Form1::searchWaits(const mainwindow::WaitingSearch& search) {
    readsWaiting_.search = search;
    // The search bar says what the list shows while the filter waits: its filter's text, or
    // nothing for a list that shows every row.
    if (search.kind == mainwindow::WaitingSearch::Kind::Filter) {
        const FilterState filter = filterState(search.tab);
        fdSearch->setText(filter.flag ? filter.text : QString());
    }
}

void Form1::runWaitingSearch(const mainwindow::WaitingSearch& waiting) {
    // What the user did to the search bar meanwhile (typing, another mode, hiding it) forgot the
    // search: one that is left is done now, the keyboard staying where the user has it.
    const controls::ReportList& list = *listOfTab(waiting.tab);
    switch (waiting.kind) {
    case mainwindow::WaitingSearch::Kind::Filter:
        if (filterList(waiting.tab, waiting.text)) fdSearch->setText(waiting.text);
        break;
    case mainwindow::WaitingSearch::Kind::Down:
    case mainwindow::WaitingSearch::Kind::Up:
        search(list.objectName(), waiting.kind == mainwindow::WaitingSearch::Kind::Down, waiting.text, false);
        break;
    }
}

void Form1::ShowAllRecords(const QString& sReport) {
    ErrTrap::passOn("Form1.ShowAllRecords(sReport)", ErrTrap::args(sReport), [&] {
        controls::ReportList& list = *listNamed(sReport);
        // The due reminders other than messages are carried out without the user: their
        // entries keep them hidden.
        controls::ReportEntries& entries = list.entries();
        for (int entry = 0; entry < entries.count(); ++entry) entries.setShown(entry, true);
        list.populate();
    });
}

void Form1::RemoveFilter(int tab) {
    if (tab < 0 || tab >= kTabCount) return;
    if (readsWaiting_.search && readsWaiting_.search->tab == tab) readsWaiting_.search.reset();
    ShowAllRecords(listOfTab(tab)->objectName());
    const FilterState filter = filterState(tab);
    filter.flag = false;
    filter.text.clear();
}

void Form1::SearchDown(const QString& sReport) {
    ErrTrap::passOn("Form1.SearchDown(sReport)", ErrTrap::args(sReport), [&] { search(sReport, true, fdSearch->text(), true); });
}

void Form1::SearchUp(const QString& sReport) {
    ErrTrap::passOn("Form1.SearchUp(sReport)", ErrTrap::args(sReport), [&] { search(sReport, false, fdSearch->text(), true); });
}

void Form1::search(const QString& sReport, bool down, const QString& text, bool focusField) {
    controls::ReportList& list = *listNamed(sReport);
    if (list.rowCount() == 0) return;
    if (focusField) focusSearchField();
    const std::optional<std::vector<bool>> matches = matchesUnlessHeld(list, text);
    if (!matches) {
        int tab = 0;
        while (listOfTab(tab) != &list) ++tab;
        searchWaits({tab, down ? mainwindow::WaitingSearch::Kind::Down : mainwindow::WaitingSearch::Kind::Up, text});
        return;
    }
    const QList<int> selected = list.selectedRows();
    const int found = mainwindow::FindMatchingRow(
        list.rowCount(), selected.isEmpty() ? -1 : selected.first(),
        down ? mainwindow::SearchDirection::Down : mainwindow::SearchDirection::Up,
        [&](int row) { return (*matches)[size_t(list.rowEntry(row))]; });
    if (found >= 0) {
        list.ensureVisible(found);
        list.selectRow(found);
        list.setFocusedRow(found);
    } else {
        setSearchFieldNotFound(true);
    }
}

void Form1::setSearchFieldNotFound(bool notFound) {
    // The not-found colour is light on every theme: its text is dark with it, or a dark
    // theme's light text would be unreadable on it.
    const QPalette desktop = QApplication::palette(fdSearch);
    QPalette palette = fdSearch->palette();
    palette.setColor(QPalette::Base, notFound ? kNotFoundColor : desktop.color(QPalette::Base));
    palette.setColor(QPalette::Text, notFound ? QColor(Qt::black) : desktop.color(QPalette::Text));
    fdSearch->setPalette(palette);
}

void Form1::focusSearchField() {
    fdSearch->setFocus();
    fdSearch->selectAll();
}

void Form1::bnSearchDown_Click() {
    ErrTrap::topLevel("Form1.bnSearchDown_Click", {}, [&] {
        setSearchFieldNotFound(false);
        const controls::ReportList* current = listOfTab(TabControl1->currentIndex());
        if (current != nullptr && !fdSearch->text().isEmpty()) SearchDown(current->objectName());
    });
}

void Form1::bnSearchUp_Click() {
    ErrTrap::topLevel("Form1.bnSearchUp_Click", {}, [&] {
        setSearchFieldNotFound(false);
        const controls::ReportList* current = listOfTab(TabControl1->currentIndex());
        if (current != nullptr && !fdSearch->text().isEmpty()) SearchUp(current->objectName());
    });
}

void Form1::bnFilter_Click() {
    ErrTrap::topLevel("Form1.bnFilter_Click", {}, [&] {
        setSearchFieldNotFound(false);
        const int tab = TabControl1->currentIndex();
        if (listOfTab(tab) == nullptr) return;
        filterList(tab, fdSearch->text());
        focusSearchField();
    });
}

void Form1::bnShowAll_Click() {
    ErrTrap::topLevel("Form1.bnShowAll_Click", {}, [&] { RemoveFilter(TabControl1->currentIndex()); });
}

void Form1::opSearch_Click(int Index) {
    ErrTrap::topLevel("Form1.opSearch_Click(Index)", ErrTrap::args(Index), [&] {
        const bool searchMode = Index == kSearchMode;
        bnSearchUp->setVisible(searchMode);
        bnSearchDown->setVisible(searchMode);
        bnFilter->setVisible(!searchMode);
        bnShowAll->setVisible(!searchMode);
        readsWaiting_.search.reset();
        // Finding works on every row: the filters go.
        if (searchMode)
            for (int tab = 0; tab < kTabCount; ++tab)
                if (filterState(tab).flag) RemoveFilter(tab);
        focusSearchField();
    });
}

void Form1::fdSearch_KeyPress(int KeyAscii) {
    ErrTrap::topLevel("Form1.fdSearch_KeyPress(KeyAscii)", ErrTrap::args(KeyAscii), [&] {
        if (KeyAscii != kEnter) return;
        if (opSearch->value(kFilterMode)) bnFilter_Click();
        else bnSearchDown_Click();
    });
}
