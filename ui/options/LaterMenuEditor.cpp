/*
 * Converts the remind-later list between its text and rows, and edits those rows in place. The
 * text is split at "|" and each part checked against the caption table, so a round trip drops
 * unknown items but keeps order and repeats. Selection lives in the rows, and the block moves rely
 * on the single-row moves carrying it along. A row copies its caption when made, so existing rows
 * keep their words after a language change.
 */
#include "ui/options/LaterMenuEditor.h"

#include "texts/InterfaceTexts.h"

#include <QHash>
#include <algorithm>

namespace options {

namespace {

constexpr qint32 kSeparator = 0;

/// The choices in the order of the list of all choices; 0 marks a separator.
constexpr qint32 kChoiceOrder[] = {
    10001, 10022, 10023, 10024, 10002, 10025, 10026, 10027, 10028, 0,                       // minutes
    10003, 10029, 10030, 10031, 10004, 10032, 10033, 10034, 10035, 10036, 0,                // minutes
    10005, 10006, 10007, 10008, 10009, 10010, 10011, 10012, 10037, 10038, 10039, 10040,     // hours
    10041, 10042, 10043, 10044, 10045, 10046, 10047, 10048, 10049, 10050, 10051, 0,
    10013, 10014, 10052, 10053, 10054, 10055, 0,                                            // days
    10015, 10056, 10057, 10058, 0,                                                          // weeks
    10016, 10059, 10060, 10061, 10062, 10063, 10064, 10065, 10066, 10067, 10068, 0,         // months
    10069, 10070, 0,                                                                        // years
    10017, 10021, 0,                                                                        // starts
    10071,                                                                                  // customize
};

/// The interface text of each choice ID (read when a row is made, so a new language shows).
const QHash<qint32, const QString*>& choiceTexts() {
    static const QHash<qint32, const QString*> texts = [] {
        QHash<qint32, const QString*> t;
// The included table expands to one insert per entry; amount and unit go unused here.
#define QB_LATER_TEXT(name, itemId, amount, unit) t.insert(itemId, &name);
#include "texts/InterfaceTextTable.inc"
#undef QB_LATER_TEXT
        t.insert(10017, &lggLaterStartup);
        t.insert(10021, &lggLaterEachStartup);
        t.insert(10071, &lggLaterCustom);
        t.insert(kSeparator, &lggSeparator);
        return t;
    }();
    return texts;
}

// The ID must have a text: value() gives a null pointer for an unknown one, and it is dereferenced
// here. An ID added to kChoiceOrder therefore needs an entry in choiceTexts() too.
LaterMenuRow rowOf(qint32 id) { return LaterMenuRow{id, *choiceTexts().value(id), false}; }

/// The ID an item of the list names: exactly a choice's decimal text, or "0".
std::optional<qint32> idOfItem(const QString& item) {
    bool number = false;
    const qint32 id = item.toInt(&number);
    // Printing the number again rejects other spellings: "010001" parses as 10001 but does not
    // equal "10001".
    if (!number || QString::number(id) != item || !choiceTexts().contains(id)) return std::nullopt;
    return id;
}

}  // namespace

LaterMenuRows AllLaterMenuChoices() {
    LaterMenuRows rows;
    for (const qint32 id : kChoiceOrder) rows.append(rowOf(id));
    return rows;
}

LaterMenuRows LaterMenuRowsOf(const QString& items) {
    LaterMenuRows rows;
    if (items.isEmpty()) return rows;
    for (const QString& item : items.split(QLatin1Char('|')))
        if (const std::optional<qint32> id = idOfItem(item)) rows.append(rowOf(*id));
    return rows;
}

std::optional<QString> LaterMenuItemsOf(const LaterMenuRows& rows) {
    if (rows.isEmpty()) return std::nullopt;
    QStringList ids;
    for (const LaterMenuRow& row : rows) ids.append(QString::number(row.id));
    return ids.join(QLatin1Char('|'));
}

bool MoveOneSelectedUp(LaterMenuRows& rows, int index) {
    if (index < 0) return true;
    if (index == 0) return false;
    rows.move(index, index - 1);
    rows[index - 1].selected = true;
    return true;
}

bool MoveOneSelectedDown(LaterMenuRows& rows, int index) {
    if (index < 0) return true;
    if (index >= rows.size() - 1) return false;
    rows.move(index, index + 1);
    rows[index + 1].selected = true;
    return true;
}

void MoveSelectedUp(LaterMenuRows& rows) {
    const int count = static_cast<int>(rows.size());
    // Top to bottom, so each selected row moves into a place already passed: A, B*, C* becomes B*,
    // A, C* and then B*, C*, A. Only index 0 can refuse, and it comes first, so a refusal leaves
    // the list untouched.
    for (int i = 0; i < count; ++i)
        if (rows[i].selected && !MoveOneSelectedUp(rows, i)) return;
}

void MoveSelectedDown(LaterMenuRows& rows) {
    // Bottom to top for the same reason; in the other direction a moved row would be met again and
    // carried down to the end.
    for (int i = static_cast<int>(rows.size()) - 1; i >= 0; --i)
        if (rows[i].selected && !MoveOneSelectedDown(rows, i)) return;
}

void RemoveSelected(LaterMenuRows& rows) {
    rows.removeIf([](const LaterMenuRow& row) { return row.selected; });
}

void AddSelected(LaterMenuRows& choices, LaterMenuRows& active) {
    for (LaterMenuRow& choice : choices) {
        if (!choice.selected) continue;
        // Nothing looks for the ID in the active list, so adding a choice twice gives two rows.
        active.append(LaterMenuRow{choice.id, choice.caption, false});
        choice.selected = false;
    }
}

}  // namespace options
