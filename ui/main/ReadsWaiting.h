#pragma once
// What the main window was to read of the task database while another program held the file
// (storage::readUnlessHeld): the lists keep what they showed and the search bar what the list
// shows, and the read is done at the first tick that finds the file free. A read refused again
// takes its place here again.

#include <QString>
#include <optional>

namespace mainwindow {

/// A filter or a find of the search bar, on the list of tab `tab`, for `text`.
struct WaitingSearch {
    enum class Kind { Filter, Down, Up };
    int tab = 0;
    Kind kind = Kind::Filter;
    QString text;
};

struct ReadsWaiting {
    bool dueList = false;
    bool taskLists = false;
    bool history = false;
    std::optional<WaitingSearch> search;

    bool any() const { return dueList || taskLists || history || search.has_value(); }
};

}  // namespace mainwindow
