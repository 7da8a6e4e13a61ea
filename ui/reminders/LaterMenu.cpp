/*
 * Supplies the choices of the remind-later menu: their captions and icons by ID, and the parsing
 * of a "|"-separated ID list into menu items. An ID counts as a choice only if the caption table
 * has it.
 */
#include "ui/reminders/LaterMenu.h"

#include "ui/main/CommandTable.h"

#include "texts/InterfaceTexts.h"

#include <QHash>

namespace reminders {

namespace {

constexpr int kDelayIcon = 10001;
constexpr int kCustomizeIcon = 10102;

// Built once, at the first call. It holds pointers to the texts, not copies, so a caption is read
// as it stands when used.
const QHash<int, const QString*>& captions() {
    static const QHash<int, const QString*> table = [] {
        QHash<int, const QString*> t;
#define QB_LATER_TEXT(name, itemId, amount, unit) t.insert(itemId, &name);
#include "texts/InterfaceTextTable.inc"
        t.insert(mainwindow::cmd::kLaterNextStart, &lggLaterStartup);
        t.insert(mainwindow::cmd::kLaterEachStart, &lggLaterEachStartup);
        t.insert(mainwindow::cmd::kLaterCustomize, &lggLaterCustom);
        return t;
    }();
    return table;
}

/// The choice a piece of the list names: only the exact decimal text of a choice's ID.
int choiceOf(const QString& piece) {
    // Converting back rejects other spellings: "010" reads as 10, but "10" differs from "010". 0
    // can mean "no choice" because the parser handles "0" earlier.
    bool number = false;
    const int id = piece.toInt(&number);
    if (!number || QString::number(id) != piece || LaterCaption(id) == nullptr) return 0;
    return id;
}

}  // namespace

const QString* LaterCaption(int id) { return captions().value(id, nullptr); }

int LaterIconId(int id) {
    if (id == mainwindow::cmd::kLaterCustomize) return kCustomizeIcon;
    return mainwindow::RemindLaterDelay(id) ? kDelayIcon : 0;
}

QList<LaterMenuItem> ParseLaterMenuItems(const QString& list) {
    QList<LaterMenuItem> items;
    // Remembered until the next valid choice: repeated zeros give one separator, a trailing zero
    // none.
    bool separator = false;
    for (const QString& piece : list.split(QLatin1Char('|'))) {
        if (piece == QLatin1String("0")) {
            separator = true;
            continue;
        }
        const int id = choiceOf(piece);
        if (id == 0) continue;
        items.append({id, separator});
        separator = false;
    }
    return items;
}

}  // namespace reminders
