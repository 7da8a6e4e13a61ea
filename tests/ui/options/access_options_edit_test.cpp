// The access-options window's rules without widgets: what a password field's content means,
// and that the mask never becomes part of a password.

#include "ui/options/AccessOptionsEdit.h"

#include <gtest/gtest.h>

using options::PasswordEdit;

namespace {
const QString& mask = options::kPasswordMask;
}

// What was typed is found wherever it stands: before, after or inside the mask, or in place of
// part of it. A mask that only lost characters gives an empty string, so the characters left over
// are not taken for a password.
TEST(AccessOptionsEditTest, OnlyWhatWasTypedIntoTheMaskRemains) {
    // The last case shows why mask characters can't simply all be stripped: a full mask plus one
    // more of its own characters must give that one character back.
    const struct {
        const char* name;
        QString edited;
        QString typed;
    } cases[] = {
        {"typed over the selected mask", QStringLiteral("a"), QStringLiteral("a")},
        {"typed after the mask", mask + QStringLiteral("a"), QStringLiteral("a")},
        {"typed before the mask", QStringLiteral("a") + mask, QStringLiteral("a")},
        {"pasted into the middle", mask.left(3) + QStringLiteral("abc") + mask.mid(3), QStringLiteral("abc")},
        {"one character deleted", mask.chopped(1), QString()},
        {"all deleted", QString(), QString()},
        {"part of the mask replaced", mask.left(2) + QStringLiteral("xy") + mask.mid(5), QStringLiteral("xy")},
        {"a typed mask character", mask + mask.left(1), mask.left(1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(options::typedOverMask(c.edited), c.typed);
    }
}

// The mask passed with true means Keep, and an empty field passed with false means Remove. Other
// text passed with false becomes the new password.
TEST(AccessOptionsEditTest, TheFieldMeansKeepRemoveOrANewPassword) {
    EXPECT_EQ(options::passwordEditOf(true, mask).kind, PasswordEdit::Kind::Keep);
    EXPECT_EQ(options::passwordEditOf(false, QString()).kind, PasswordEdit::Kind::Remove);
    // The blanks at both ends are part of the password: " Pw " must come back with all four
    // characters, so nothing may trim it.
    const PasswordEdit typed = options::passwordEditOf(false, QStringLiteral(" Pw "));
    EXPECT_EQ(typed.kind, PasswordEdit::Kind::Set);
    EXPECT_EQ(typed.password, QStringLiteral(" Pw "));  // taken as typed
}

TEST(AccessOptionsEditTest, KeepingWritesTheStoredValueBackUnchanged) {
    dbaccess::AccessSettings stored;
    stored.full = dbaccess::StoredPassword::fromField(QStringLiteral("3F 0A 91"));  // locked, kept as it is
    stored.readOnly = dbaccess::StoredPassword::none();
    // The two calls swap Keep and Remove between the modes, and the last argument comes back as
    // defaultIsFull. Here the full-access value is kept, so its text must return exactly as it was
    // stored.
    const dbaccess::AccessSettings next =
        options::editedSettings(stored, {PasswordEdit::Kind::Keep, {}}, {PasswordEdit::Kind::Remove, {}}, true);
    EXPECT_EQ(next.full.value.toString(), QStringLiteral("3F 0A 91"));
    EXPECT_TRUE(next.readOnly.value.isNull());
    EXPECT_TRUE(next.defaultIsFull);
    // Starts from the stored settings again, not from the result above, so the full-access value
    // is there to be removed.
    const dbaccess::AccessSettings removed =
        options::editedSettings(stored, {PasswordEdit::Kind::Remove, {}}, {PasswordEdit::Kind::Keep, {}}, false);
    EXPECT_TRUE(removed.full.value.isNull());
    EXPECT_FALSE(removed.defaultIsFull);
}
