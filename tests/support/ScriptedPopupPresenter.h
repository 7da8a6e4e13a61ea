#pragma once
// Answers the popup menus of CommandBars without a screen, for tests that link
// runtime_controls: each showing takes the next answer (an ID to choose, or dismissed;
// dismissed when none is left) and is recorded with the menu's entries as they were shown.
//
//   auto menus = std::make_shared<testsupport::ScriptedPopupPresenter>();
//   form.CommandBars1.setPopupPresenter(menus);
//   menus->choose(10001);
//   form.repTasksShow.userContextMenu(0, 1, {});   // the command ran when this returns

#include "runtime/controls/CommandBar.h"
#include "runtime/controls/PopupPresenter.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <deque>
#include <optional>

namespace testsupport {

class ScriptedPopupPresenter : public controls::PopupPresenter {
public:
    struct Entry {
        int depth = 0;  // 0 for the bar's own controls, 1 inside a sub-menu, ...
        controls::ControlType type = controls::ControlType::Button;
        int id = 0;
        QString caption;
        bool enabled = true;
        bool checked = false;
        bool beginGroup = false;
        int iconId = 0;
    };
    struct Showing {
        QString bar;
        QList<Entry> entries;
        QPoint position;
        int flags = 0;
        QList<int> ids() const {
            QList<int> result;
            for (const Entry& entry : entries) result.append(entry.id);
            return result;
        }
    };

    std::deque<std::optional<int>> answers;
    QList<Showing> shown;

    void choose(int id) { answers.push_back(id); }
    void dismiss() { answers.push_back(std::nullopt); }

    const controls::CommandBarControl* present(const controls::CommandBar& bar, QPoint position,
                                               int flags) override {
        Showing showing{bar.title(), {}, position, flags};
        collect(bar, 0, showing.entries);
        shown.append(showing);
        if (answers.empty()) return nullptr;
        const std::optional<int> answer = answers.front();
        answers.pop_front();
        return answer ? firstItemWithId(bar, *answer) : nullptr;
    }

    /// The first control with the ID that is an item (not a sub-menu), searching sub-menus in
    /// place; nullptr when the menu has none.
    static const controls::CommandBarControl* firstItemWithId(const controls::CommandBar& bar, int id) {
        for (int i = 0; i < bar.controls().count(); ++i) {
            const controls::CommandBarControl& control = bar.controls().at(i);
            if (control.subBar()) {
                if (const auto* inner = firstItemWithId(*control.subBar(), id)) return inner;
            } else if (control.id() == id) {
                return &control;
            }
        }
        return nullptr;
    }

private:
    static void collect(const controls::CommandBar& bar, int depth, QList<Entry>& entries) {
        for (int i = 0; i < bar.controls().count(); ++i) {
            const controls::CommandBarControl& control = bar.controls().at(i);
            entries.append({depth, control.type(), control.id(), control.caption(), control.isEnabled(),
                            control.isChecked(), control.beginGroup(), control.iconId()});
            if (control.subBar()) collect(*control.subBar(), depth + 1, entries);
        }
    }
};

}  // namespace testsupport
