/*
 * Moves the access protection between the database row and AccessSettings, and judges login
 * entries against it. Reading classifies each password field as None, Verifier or Unusable while
 * keeping its raw value; CheckEntry later decides from that state, and writing puts the raw values
 * back.
 */
#include "app/AccessMode.h"

#include "core/ErrTrap.h"
#include "core/PasswordVerifier.h"
#include "runtime/dao/Database.h"
#include "runtime/dao/Recordset.h"

namespace dbaccess {

namespace {

const QString kSelectRow = QStringLiteral("SELECT * FROM AccessMode");

}  // namespace

StoredPassword StoredPassword::fromField(const vb::Variant& field) {
    if (field.isNull()) return none();
    const QString* text = field.stringIf();
    // A field that is not a string gives a null pointer, which the && keeps from being
    // dereferenced; it ends as Unusable, like text that does not parse.
    const bool wellFormed = text && passwords::parseVerifier(*text).has_value();
    return {wellFormed ? State::Verifier : State::Unusable, field};
}

StoredPassword StoredPassword::forPassword(const QString& password) {
    if (password.isEmpty()) return none();
    return {State::Verifier, vb::Variant(passwords::makeVerifier(password))};
}

AccessSettings ReadAccessMode(const dao::Database& database) {
    return ErrTrap::passOn("access.ReadAccessMode(database)", {}, [&] {
        dao::Recordset row = database.OpenRecordset(kSelectRow, dao::dbOpenSnapshot);
        row.MoveFirst();
        AccessSettings settings;
        settings.full = StoredPassword::fromField(row.Value("FullPW"));
        settings.readOnly = StoredPassword::fromField(row.Value("ReadOnlyPW"));
        const vb::Variant defaultIsFull = row.Value("DefaultIsFull");
        settings.defaultIsFull = !defaultIsFull.isNull() && defaultIsFull.toBool();
        row.Close();
        return settings;
    });
}

void WriteAccessMode(const dao::Database& database, const AccessSettings& settings) {
    ErrTrap::passOn("access.WriteAccessMode(database,settings)", {}, [&] {
        dao::Recordset row = database.OpenRecordset(kSelectRow, dao::dbOpenDynaset);
        row.MoveFirst();
        row.Edit();
        row["DefaultIsFull"] = vb::Variant(settings.defaultIsFull);
        // An Unusable field goes back as it was read, so saving another setting does not unlock
        // its mode.
        row["FullPW"] = settings.full.value;
        row["ReadOnlyPW"] = settings.readOnly.value;
        row.Update();
        row.Close();
    });
}

LoginAnswer CheckEntry(const StoredPassword& stored, const QString& entry) {
    switch (stored.state) {
    case StoredPassword::State::None:
        return entry.isEmpty() ? LoginAnswer::Accepted : LoginAnswer::WrongPassword;
    case StoredPassword::State::Verifier:
        // The dereference relies on the Verifier state going with a string value, as fromField and
        // forPassword ensure.
        switch (passwords::checkPassword(entry, *stored.value.stringIf())) {
        case passwords::Check::Match: return LoginAnswer::Accepted;
        case passwords::Check::Mismatch: return LoginAnswer::WrongPassword;
        case passwords::Check::Malformed: return LoginAnswer::ModeLocked;
        }
        // Reached only if checkPassword returns something outside the three cases; like Unusable,
        // that ends in ModeLocked.
        break;
    case StoredPassword::State::Unusable:
        break;
    }
    return LoginAnswer::ModeLocked;
}

}  // namespace dbaccess
