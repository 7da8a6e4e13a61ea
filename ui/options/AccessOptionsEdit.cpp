/*
 * Turns what the user did in two password fields into the settings to store. passwordEditOf
 * classes a field as keep, remove or set, repeatedAsTyped checks the repetition of a new password,
 * and editedSettings builds new settings from the old ones and both edits. Nothing here writes to
 * the database.
 */
#include "ui/options/AccessOptionsEdit.h"

#include "storage/StorageState.h"

namespace options {

namespace {

dbaccess::StoredPassword afterEdit(const dbaccess::StoredPassword& stored, const PasswordEdit& edit) {
    switch (edit.kind) {
    case PasswordEdit::Kind::Keep: return stored;
    case PasswordEdit::Kind::Remove: return dbaccess::StoredPassword::none();
    case PasswordEdit::Kind::Set: break;
    }
    return dbaccess::StoredPassword::forPassword(edit.password);
}

}  // namespace

PasswordEdit passwordEditOf(bool masked, const QString& text) {
    if (masked) return {PasswordEdit::Kind::Keep, {}};
    if (text.isEmpty()) return {PasswordEdit::Kind::Remove, {}};
    return {PasswordEdit::Kind::Set, text};
}

bool repeatedAsTyped(const PasswordEdit& edit, const QString& repetition) {
    return edit.kind != PasswordEdit::Kind::Set || edit.password == repetition;
}

QString typedOverMask(const QString& edited) {
    const QString& mask = kPasswordMask;
    qsizetype head = 0;
    while (head < edited.size() && head < mask.size() && edited[head] == mask[head]) ++head;
    qsizetype tail = 0;
    // The tail stops where the head ended, so no character is counted twice. With "x" typed after
    // the third of the eight bullets, head is 3, tail is 5 and mid(3, 1) gives "x"; with one
    // bullet deleted, head is 7, tail is 0 and the result is empty.
    while (tail < edited.size() - head && tail < mask.size() - head &&
           edited[edited.size() - 1 - tail] == mask[mask.size() - 1 - tail])
        ++tail;
    return edited.mid(head, edited.size() - head - tail);
}

dbaccess::AccessSettings editedSettings(const dbaccess::AccessSettings& stored, const PasswordEdit& full,
                                      const PasswordEdit& readOnly, bool defaultIsFull) {
    dbaccess::AccessSettings next;
    next.full = afterEdit(stored.full, full);
    next.readOnly = afterEdit(stored.readOnly, readOnly);
    next.defaultIsFull = defaultIsFull;
    return next;
}

bool AccessOptionsAllowed() {
    return gDatabaseOpen && !gDatabase.isNothing() && gDatabase.Updatable() && !gNotConnected &&
           !gReadOnly && !gAccessReadOnly && !gDatabaseReadOnly;
}

}  // namespace options
