/*
 * Turns the texts of a message into the forms that SMTP and mail headers accept. One character set
 * is chosen over the texts and then passed to the header functions, which leave plain values
 * readable and wrap others in encoded words. The body takes its own path: line ends are unified,
 * then each line is broken and dot-stuffed. The functions share no state, so they can be called in
 * any order once the character set is known.
 */
#include "mail/MessageText.h"

#include "mail/MailBase64.h"

#include <QRandomGenerator>
#include <cstdlib>

namespace mail {
namespace {

const QString kCrLf = QStringLiteral("\r\n");
// 42 bytes become 56 Base64 characters; with the 15 of the prefix and the closing 2, a word has
// 73, within the limit of 75.
constexpr qsizetype kLatin1WordCharacters = 42;
constexpr qsizetype kUtf8WordBytes = 45;  // 60 Base64 characters: a word stays within 75
constexpr qsizetype kBreakColumn = 998;

// Tests UTF-16 units; both halves of a surrogate pair lie above 0xFF, so an emoji is found as
// well.
bool fitsLatin1(const QString& text) {
    for (QChar c : text)
        if (c.unicode() > 0xFF) return false;
    return true;
}

QString quoted(const QString& value) {
    QString escaped = value;
    // Backslashes are doubled first; in the other order, those just added before the quotes would
    // be doubled too.
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

/// Pieces of a value for encoded words: 42 characters in Latin-1; in UTF-8 whole characters of
/// at most 45 bytes together (never more than 42 characters).
QStringList wordPieces(const QString& value, Charset charset) {
    QStringList pieces;
    if (charset == Charset::Latin1) {
        for (qsizetype at = 0; at < value.size(); at += kLatin1WordCharacters) pieces << value.mid(at, kLatin1WordCharacters);
        return pieces;
    }
    QString piece;
    qsizetype pieceBytes = 0, pieceCharacters = 0;
    for (qsizetype at = 0; at < value.size();) {
        // A surrogate pair is kept together, since each encoded word is decoded by itself and half
        // a character would be lost.
        const qsizetype units = value.at(at).isHighSurrogate() && at + 1 < value.size() ? 2 : 1;
        const QString character = value.mid(at, units);
        const qsizetype bytes = character.toUtf8().size();
        // Twenty euro signs of 3 bytes each give a piece of 15 (45 bytes) and one of 5. The first
        // character always fits, so no empty piece is added.
        if (pieceBytes + bytes > kUtf8WordBytes || pieceCharacters == kLatin1WordCharacters) {
            pieces << piece;
            piece.clear();
            pieceBytes = pieceCharacters = 0;
        }
        piece += character;
        pieceBytes += bytes;
        ++pieceCharacters;
        at += units;
    }
    if (!piece.isEmpty()) pieces << piece;
    return pieces;
}

QString encodedWords(const QString& value, Charset charset) {
    const QString prefix = charset == Charset::Latin1 ? QStringLiteral("=?ISO-8859-1?B?") : QStringLiteral("=?UTF-8?B?");
    QStringList words;
    for (const QString& piece : wordPieces(value, charset))
        words << prefix + QString::fromLatin1(EncodeBase64Line(EncodeText(piece, charset))) + QStringLiteral("?=");
    // Readers drop the white space between neighbouring encoded words, so this folding does not
    // show up in the decoded value.
    return words.join(kCrLf + QLatin1Char('\t'));
}

/// The octets of the character at `at` in UTF-8 (the longer of the forms a body is sent in) and
/// the UTF-16 units it takes.
std::pair<qsizetype, qsizetype> characterAt(const QString& text, qsizetype at) {
    const char16_t c = text.at(at).unicode();
    if (QChar::isHighSurrogate(c) && at + 1 < text.size() && text.at(at + 1).isLowSurrogate()) return {4, 2};
    // A surrogate without its partner counts 3, the size of the replacement character that
    // toUtf8() writes for it.
    return {c < 0x80 ? 1 : c < 0x800 ? 2 : 3, 1};
}

/// One line of the body as sent: broken into pieces of at most 998 octets between whole
/// characters, each stuffed.
QString formatLine(QString rest) {
    QStringList pieces;
    for (;;) {
        // Stuffed before measuring, so the added dot counts towards the 998 octets. As each
        // remainder passes here again, a piece that happens to begin with a dot after a break is
        // stuffed too.
        if (rest.startsWith(QLatin1Char('.'))) rest.prepend(QLatin1Char('.'));
        qsizetype end = 0, octets = 0;
        while (end < rest.size()) {
            const auto [size, units] = characterAt(rest, end);
            if (octets + size > kBreakColumn) break;
            octets += size;
            end += units;
        }
        if (end == rest.size()) break;
        const qsizetype blank = rest.lastIndexOf(QLatin1Char(' '), end - 1);
        // The blank stays at the end of the earlier piece. With the last blank at index 990, the
        // piece takes 991 characters; 1000 letters without a blank split into 998 and 2.
        const qsizetype cut = blank >= 0 ? blank + 1 : end;
        pieces << rest.left(cut);
        rest = rest.mid(cut);
    }
    pieces << rest;
    return pieces.join(kCrLf);
}

}  // namespace

// One character beyond Latin-1 in one text moves the whole message to UTF-8, so pass every text
// that will be encoded with the result. An empty list gives Latin-1.
Charset ChooseCharset(const QStringList& texts) {
    for (const QString& text : texts)
        if (!fitsLatin1(text)) return Charset::Utf8;
    return Charset::Latin1;
}

QString CharsetName(Charset charset) {
    return charset == Charset::Latin1 ? QStringLiteral("iso-8859-1") : QStringLiteral("utf-8");
}

// Latin-1 cannot hold characters above 0xFF and toLatin1() loses them, so the character set must
// have been chosen with this text included.
QByteArray EncodeText(const QString& text, Charset charset) {
    return charset == Charset::Latin1 ? text.toLatin1() : text.toUtf8();
}

bool HasCharAbove126(const QString& text) {
    for (QChar c : text)
        if (c.unicode() > 126) return true;
    return false;
}

QString TimeZoneText(int offsetFromUtcSeconds) {
    // The sign is handled apart, so that hours and minutes divide as positive numbers: -12600
    // seconds are 210 minutes, giving "-0330".
    const int minutes = std::abs(offsetFromUtcSeconds) / 60;
    return QStringLiteral("%1%2%3")
        .arg(offsetFromUtcSeconds < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QDateTime LocalMoment(int year, int month, int day, int hour, int minute, int second) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::LocalTime);
}

// Needs a valid moment: the tables are indexed with the weekday and month less one, and Qt returns
// 0 for both on an invalid date. The names are fixed here because mail dates are English whatever
// the system's language.
QString FormatMailDate(const QDateTime& local) {
    static const char* const kDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate date = local.date();
    return QStringLiteral("%1, %2 %3 %4 %5 %6")
        .arg(QLatin1String(kDays[date.dayOfWeek() - 1]))
        .arg(date.day())
        .arg(QLatin1String(kMonths[date.month() - 1]))
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(local.time().toString(QStringLiteral("HH:mm:ss")), TimeZoneText(local.offsetFromUtc()));
}

QString MakeMessageID(const QDateTime& utc, const QString& host) {
    static const char kCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz012345678";
    QString random;
    // The bound equals the 61 characters of the table without its closing zero; change both
    // together.
    for (int i = 0; i < 20; ++i) random += QLatin1Char(kCharacters[QRandomGenerator::system()->bounded(61)]);
    return utc.toUTC().toString(QStringLiteral("yyyyMMddHHmmsszzz")) + QLatin1Char('.') + random + QLatin1Char('@') + host;
}

QString EncodeHeaderText(const QString& value, bool quote, Charset charset) {
    // Here `quote` has no effect, because encoded words are not recognised inside a quoted string.
    if (HasCharAbove126(value)) return encodedWords(value, charset);
    return quote ? quoted(value) : value;
}

QString SenderText(const QString& displayName, const QString& address, Charset charset) {
    const QString name = displayName.trimmed().isEmpty() ? quoted(address) : EncodeHeaderText(displayName, true, charset);
    return name + QStringLiteral(" <") + address + QLatin1Char('>');
}

QString AddressListText(const QStringList& addresses, const QStringList& names, Charset charset) {
    QStringList entries;
    for (qsizetype i = 0; i < addresses.size(); ++i) {
        // The list of names may be shorter than that of addresses; an address without a name is
        // shown as its own name.
        const QString name = i < names.size() ? names.at(i) : QString();
        const QString shown = name.isEmpty() ? quoted(addresses.at(i).trimmed()) : EncodeHeaderText(name, true, charset);
        entries << shown + QStringLiteral(" <") + addresses.at(i) + QLatin1Char('>');
    }
    // The TAB marks each following line as a continuation of the same header.
    return entries.join(QStringLiteral(", ") + kCrLf + QLatin1Char('\t'));
}

QString FormatMessageBody(const QString& text) {
    if (text.isEmpty()) return text;
    QString normalised = text;
    // CR LF is replaced first; otherwise its CR would become a line end of its own, and "a", CR
    // LF, "b" would gain an empty line.
    normalised.replace(kCrLf, QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Empty parts are kept, so blank lines and a final line end survive. A line holding only "."
    // leaves as "..", which keeps it from ending the DATA part early.
    QStringList lines = normalised.split(QLatin1Char('\n'));
    for (QString& line : lines) line = formatLine(line);
    return lines.join(kCrLf);
}

}  // namespace mail
