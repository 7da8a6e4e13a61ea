#pragma once
// Answers the popup menus of CommandBars without a screen, for tests that link
// runtime_controls: each showing takes the next answer (an ID to choose, or dismissed;
// dismissed when none is left) and is recorded with the menu's entries as they were shown. It
// answers at once, before present() returns; a menu that keepOpen() announced stays open
// instead, until the test answers it (answerOpen()) or the program takes it away.
//
//   auto menus = std::make_shared<testsupport::ScriptedPopupPresenter>();
//   form.CommandBars1.setPopupPresenter(menus);
//   menus->choose(10001);
//   form.repTasksShow.userContextMenu(0, 1, {});   // the command ran when this returns
//
//   menus->keepOpen();
//   form.repTasksShow.userContextMenu(0, 1, {});   // the menu is open
//   ...                                             // what happens meanwhile
//   menus->answerOpen(10001);                       // the command runs now, if still meant

#include "runtime/controls/CommandBar.h"
#include "runtime/controls/PopupPresenter.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <deque>
#include <optional>
#include <utility>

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
    /// How many menus the program took away while they were open.
    int withdrawn = 0;

    void choose(int id) { answers.push_back(id); }
    void dismiss() { answers.push_back(std::nullopt); }
    /// The next menu stays open until answerOpen() or until it is withdrawn.
    void keepOpen() { keepNextOpen_ = true; }
    bool isOpen() const { return open_.has_value(); }
    /// Answers the menu kept open: the item `id` chosen, or dismissed (nothing).
    void answerOpen(std::optional<int> id) {
        if (!open_) return;
        const Open open = std::move(*open_);
        open_.reset();
        open.answer(id ? firstItemWithId(*open.bar, *id) : nullptr);
    }

    void present(const controls::CommandBar& bar, QPoint position, int flags, Answer answer) override {
        Showing showing{bar.title(), {}, position, flags};
        collect(bar, 0, showing.entries);
        shown.append(showing);
        if (std::exchange(keepNextOpen_, false)) {
            open_ = Open{&bar, std::move(answer)};
            return;
        }
        std::optional<int> chosen;
        if (!answers.empty()) {
            chosen = answers.front();
            answers.pop_front();
        }
        answer(chosen ? firstItemWithId(bar, *chosen) : nullptr);
    }

    void withdraw(const controls::CommandBar& bar) override {
        if (!open_ || open_->bar != &bar) return;
        open_.reset();
        ++withdrawn;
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
    struct Open {
        const controls::CommandBar* bar;
        Answer answer;
    };
    bool keepNextOpen_ = false;
    std::optional<Open> open_;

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
