/*
 * Translates a field definition into an SQLite column declaration and reads one back from a
 * table's schema. On the way out, columnDeclaration picks the type name and checks, then appends
 * what defaultSql makes of the default. On the way back, columnFromSchema takes the type from the
 * declared name and turns the SQL default into an engine expression again. Both directions share
 * the SQL texts for the current time and date, and the type names must match too, so a change to
 * one direction needs its counterpart in the other.
 */
#include "runtime/dao/ColumnDef.h"

#include "runtime/dao/DaoConstants.h"
#include "runtime/dao/DaoErrors.h"
#include "runtime/vb/AsciiText.h"

#include <optional>

namespace dao::detail {
namespace {

// The outer parentheses are required: SQLite takes a function call as a column default only inside
// them.
const QString kNowSql = QStringLiteral("(strftime('%Y-%m-%d %H:%M:%S','now','localtime'))");
const QString kDateSql = QStringLiteral("(strftime('%Y-%m-%d 00:00:00','now','localtime'))");

// Drops one leading equals sign and the blanks around it: "= Now()" becomes "Now()".
QString normalizedExpression(const QString& expression) {
    QString text = expression.trimmed();
    if (text.startsWith(QLatin1Char('=')))
        text = text.mid(1).trimmed();
    return text;
}

bool isQuoted(const QString& text) {
    // At least two characters, so that a lone quote does not count as both the opening and the
    // closing one.
    return text.size() >= 2 && (text.front() == QLatin1Char('"') || text.front() == QLatin1Char('\'')) &&
           text.back() == text.front();
}

/// The text between two `quote` characters, each `quote` inside it doubled.
QString quotedText(QStringView text, QLatin1Char quote) {
    QString out = text.toString();
    // Doubling keeps a quote inside the text from ending it: O'Brien becomes 'O''Brien'.
    out.replace(quote, QString(2, quote));
    return quote + out + quote;
}

QString sqlStringLiteral(QStringView text) { return quotedText(text, QLatin1Char('\'')); }

/// The SQL default of an engine default expression; empty when there is none.
QString defaultSql(const ColumnDef& column) {
    // The cases run from the special words to numbers to quoted text; whatever fits none of them
    // raises, so free SQL never reaches the declaration.
    const QString text = normalizedExpression(column.defaultValue);
    // A Boolean column is declared NOT NULL, so it gets 0 even when the field names no default.
    if (text.isEmpty())
        return column.type == dbBoolean ? QStringLiteral("0") : QString();
    const QString lower = text.toLower();
    if (lower == QLatin1String("now()") || lower == QLatin1String("now"))
        return kNowSql;
    if (lower == QLatin1String("date()") || lower == QLatin1String("date"))
        return kDateSql;
    // Outside Boolean fields the words become the numbers -1 and 0.
    if (lower == QLatin1String("true") || lower == QLatin1String("yes") || lower == QLatin1String("on"))
        return column.type == dbBoolean ? QStringLiteral("TRUE") : QStringLiteral("-1");
    if (lower == QLatin1String("false") || lower == QLatin1String("no") || lower == QLatin1String("off"))
        return column.type == dbBoolean ? QStringLiteral("FALSE") : QStringLiteral("0");
    bool isNumber = false;
    const double number = text.toDouble(&isNumber);
    if (isNumber) {
        // A Boolean's 0 is written as FALSE, not 0: defaultExpressionFromSql reads a bare 0 as "no
        // default of its own".
        if (column.type == dbBoolean)
            return number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        // 17 significant digits bring back exactly the same double: 0.1 is written as
        // 0.10000000000000001, 5 stays 5.
        return QString::number(number, 'g', 17);
    }
    if (isQuoted(text))
        return sqlStringLiteral(QStringView(text).mid(1, text.size() - 2));
    raise(err::kSyntaxError, QStringLiteral("default value of field %1: %2").arg(column.name, column.defaultValue));
}

/// The expression without the parentheses SQLite may or may not keep around it.
QString withoutParentheses(const QString& expression) {
    if (expression.startsWith(QLatin1Char('(')) && expression.endsWith(QLatin1Char(')')))
        return expression.mid(1, expression.size() - 2);
    return expression;
}

// The way back from defaultSql. The type matters only for a bare 0, which means "no default" in a
// Boolean column and the number 0 in others.
QString defaultExpressionFromSql(int type, const QString& sqlDefault) {
    if (sqlDefault.isEmpty())
        return {};
    if (withoutParentheses(sqlDefault) == withoutParentheses(kNowSql))
        return QStringLiteral("Now()");
    if (withoutParentheses(sqlDefault) == withoutParentheses(kDateSql))
        return QStringLiteral("Date()");
    if (sqlDefault.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("True");
    if (sqlDefault.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("False");
    if (type == dbBoolean && sqlDefault == QLatin1String("0"))
        return {};  // every Boolean column has this default: the field has none of its own
    if (sqlDefault.size() >= 2 && sqlDefault.front() == QLatin1Char('\'')) {
        // Takes off the outer quotes and undoes the doubling: 'O''Brien' comes back as "O'Brien"
        // in double quotes.
        QString inner = sqlDefault.mid(1, sqlDefault.size() - 2);
        inner.replace(QStringLiteral("''"), QStringLiteral("'"));
        return QLatin1Char('"') + inner + QLatin1Char('"');
    }
    // Numbers and unrecognized SQL come back as they stand.
    return sqlDefault;
}

// SQLite stores integers of up to 64 bits whatever the column is called, so this check keeps the
// field's range. Both ends are included, and NULL passes, as a CHECK fails only on a false result.
QString rangeCheck(const QString& quotedName, qint64 low, qint64 high) {
    return QStringLiteral(" CONSTRAINT qb_range CHECK (%1 BETWEEN %2 AND %3)")
        .arg(quotedName)
        .arg(low)
        .arg(high);
}

}  // namespace

bool ColumnDef::isCounter() const { return (attributes & dbAutoIncrField) != 0; }

qint32 standardSize(int type) {
    switch (type) {
    case dbBoolean: return 1;
    case dbInteger: return 2;
    case dbLong: return 4;
    case dbDouble:
    case dbDate: return 8;
    case dbText: return kMaxTextSize;
    default: return 0;
    }
}

QString quoteIdentifier(QStringView name) { return quotedText(name, QLatin1Char('"')); }

QString columnDeclaration(const ColumnDef& column) {
    const QString name = quoteIdentifier(column.name);
    // A counter returns before the default is looked at, so its defaultValue has no effect.
    if (column.isCounter()) {
        if (column.type != dbLong)
            raise(err::kInvalidArgument, QStringLiteral("a counter field must be Long: %1").arg(column.name));
        // SQLite allows AUTOINCREMENT only on a column declared INTEGER PRIMARY KEY, so LONG would
        // fail here. typeFromDeclared reads INTEGER back as dbLong.
        return name + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
    }
    QString declaration;
    switch (column.type) {
    case dbBoolean: declaration = name + QStringLiteral(" BOOLEAN NOT NULL"); break;
    case dbInteger: declaration = name + QStringLiteral(" INTEGER16") + rangeCheck(name, -32768, 32767); break;
    case dbLong:
        declaration = name + QStringLiteral(" LONG") + rangeCheck(name, -2147483648LL, 2147483647LL);
        break;
    case dbDouble: declaration = name + QStringLiteral(" DOUBLE"); break;
    case dbDate: declaration = name + QStringLiteral(" DATETIME"); break;
    case dbText: {
        // Size 0 stands for the largest size; a negative or larger one raises.
        const qint32 size = column.size == 0 ? kMaxTextSize : column.size;
        if (size < 1 || size > kMaxTextSize)
            raise(err::kInvalidArgument, QStringLiteral("size %1 of Text field %2").arg(size).arg(column.name));
        // SQLite does not enforce the n of TEXT(n), so the CHECK does, counting characters. A size
        // of 50 gives TEXT(50) and length(...) <= 50.
        declaration = name + QStringLiteral(" TEXT(%1) COLLATE NOCASE CONSTRAINT qb_size CHECK (length(%2) <= %1)")
                                 .arg(size)
                                 .arg(name);
        break;
    }
    case dbMemo: declaration = name + QStringLiteral(" LONGTEXT COLLATE NOCASE"); break;
    default: raise(err::kInvalidArgument, QStringLiteral("type %1 of field %2").arg(column.type).arg(column.name));
    }
    const QString sqlDefault = defaultSql(column);
    if (!sqlDefault.isEmpty())
        declaration += QStringLiteral(" DEFAULT ") + sqlDefault;
    return declaration;
}

bool canAddColumn(const ColumnDef& column) {
    // SQLite's ALTER TABLE can add neither a primary key column nor, to a table with rows, one
    // whose default is an expression in parentheses. The two time defaults are the only such ones
    // defaultSql returns. It raises here too for a default it cannot translate.
    if (column.isCounter())
        return false;
    const QString sqlDefault = defaultSql(column);
    return sqlDefault != kNowSql && sqlDefault != kDateSql;
}

namespace {

/// The size of a declared "TEXT(n)" (blanks allowed around the parentheses' content), as the
/// digits' number; nullopt for any other declared type.
std::optional<qint32> declaredTextSize(const QString& upper) {
    const QLatin1String text("TEXT");
    if (!upper.startsWith(text)) return std::nullopt;
    qsizetype at = vb::ascii::skipBlanks(upper, text.size());
    // A plain TEXT ends here without a size, and typeFromDeclared then takes it for a memo.
    if (at == upper.size() || upper[at] != QLatin1Char('(')) return std::nullopt;
    const qsizetype digits = vb::ascii::skipBlanks(upper, at + 1);
    at = digits;
    while (at < upper.size() && vb::ascii::isDigit(upper[at])) ++at;
    if (at == digits) return std::nullopt;
    const QString number = upper.mid(digits, at - digits);
    at = vb::ascii::skipBlanks(upper, at);
    // The closing parenthesis must be the last character. The length is compared first, so
    // upper[at] is not read past the end: "TEXT(50" stops there.
    if (at + 1 != upper.size() || upper[at] != QLatin1Char(')')) return std::nullopt;
    // A number too large for an int gives 0, which columnDeclaration takes as the largest size.
    return number.toInt();
}

}  // namespace

int typeFromDeclared(QStringView declaredType, qint32* size) {
    // The order of the tests matters. Exact names come first, since INTEGER16 and LONGTEXT would
    // also match the looser searches for INT and TEXT below. Those searches sort declarations from
    // other sources: BIGINT becomes dbLong, VARCHAR(20) dbMemo. A name that matches nothing gives
    // type 0 and size 0.
    const QString upper = declaredType.trimmed().toString().toUpper();
    int type = 0;
    qint32 textSize = 0;
    if (upper == QLatin1String("BOOLEAN"))
        type = dbBoolean;
    else if (upper == QLatin1String("INTEGER16"))
        type = dbInteger;
    else if (upper == QLatin1String("LONG") || upper == QLatin1String("INTEGER"))
        type = dbLong;
    else if (upper == QLatin1String("DOUBLE"))
        type = dbDouble;
    else if (upper == QLatin1String("DATETIME"))
        type = dbDate;
    else if (upper == QLatin1String("LONGTEXT"))
        type = dbMemo;
    else if (const std::optional<qint32> declared = declaredTextSize(upper)) {
        type = dbText;
        textSize = *declared;
    } else if (upper.contains(QLatin1String("INT")))
        type = dbLong;
    else if (upper.contains(QLatin1String("CHAR")) || upper.contains(QLatin1String("CLOB")) ||
             upper.contains(QLatin1String("TEXT")))
        type = dbMemo;
    else if (upper.contains(QLatin1String("REAL")) || upper.contains(QLatin1String("FLOA")) ||
             upper.contains(QLatin1String("DOUB")))
        type = dbDouble;
    // The caller may pass null when it needs only the type. A text field reports its declared
    // size, not the standard one.
    if (size)
        *size = type == dbText ? textSize : standardSize(type);
    return type;
}

ColumnDef columnFromSchema(const QString& name, const QString& declaredType, const QString& sqlDefault,
                           bool isAutoIncrement) {
    ColumnDef column;
    column.name = name;
    column.type = typeFromDeclared(declaredType, &column.size);
    // The flag must come from the caller: the declared type INTEGER alone does not tell a counter
    // from a plain Long.
    if (isAutoIncrement)
        column.attributes |= dbAutoIncrField;
    if (column.type == dbText)
        column.attributes |= dbVariableField;
    // Needs the type set above, because the meaning of a default of 0 depends on it.
    column.defaultValue = defaultExpressionFromSql(column.type, sqlDefault);
    return column;
}

}  // namespace dao::detail
