// The text forms of a message: Base64, the body as sent, encoded words, the date and the
// message identifier.

#include "mail/MailBase64.h"
#include "mail/MessageText.h"

#include <QRegularExpression>
#include <ctime>
#include <gtest/gtest.h>

using namespace mail;

TEST(MailBase64, EncodesTheRfc4648VectorsAndDecodesThemBack) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
    for (const auto& [plain, encoded] : vectors) {
        // The encoder ends its last line with CR LF too, but empty input gives no line at all.
        const QByteArray expected = *encoded ? QByteArray(encoded) + "\r\n" : QByteArray();
        EXPECT_EQ(EncodeBase64Bytes(plain), expected) << plain;
        EXPECT_EQ(DecodeBase64(encoded), QByteArray(plain)) << encoded;
    }
}

TEST(MailBase64, BreaksLinesAt76AndStopsDecodingAtTheFirstForeignCharacter) {
    // 58 bytes make 20 groups of three, the last one padded, and so 80 characters: a line of 76
    // and one of 4, each with its own line end.
    const QByteArray encoded = EncodeBase64Bytes(QByteArray(58, 'x'));  // 80 characters
    EXPECT_EQ(encoded.indexOf("\r\n"), 76);
    EXPECT_TRUE(encoded.endsWith("\r\n"));
    EXPECT_EQ(encoded.count("\r\n"), 2);
    // "YWJj" is "abc" and "ZGVm" is "def". The blank ends the decoding, and so does the line break
    // below: text wrapped over several lines is not read past the first.
    EXPECT_EQ(DecodeBase64("YWJj ZGVm"), QByteArray("abc"));
    EXPECT_EQ(DecodeBase64("YWJj\r\nZGVm"), QByteArray("abc"));
    // A credential of any length is one line: a break would split the answer in two.
    EXPECT_FALSE(EncodeBase64Line(QByteArray(120, 'u')).contains('\n'));
}

TEST(MailBody, EndsEveryLineWithCrLfBreaksLongLinesAndStuffsEveryPiece) {
    const QString noBlanks(2000, QLatin1Char('x'));
    const QStringList broken = FormatMessageBody(noBlanks).split(QStringLiteral("\r\n"));
    // 2000 characters without a blank can only be cut at the limit: 998 + 998 + 4.
    ASSERT_EQ(broken.size(), 3);
    EXPECT_EQ(broken[0].size(), 998);
    EXPECT_EQ(broken[1].size(), 998);
    EXPECT_EQ(broken[2].size(), 4);

    // LF, CR and CR LF each count as one line break and leave as CR LF, and a break at the end is
    // kept. A dot at the start of a line is doubled whatever follows it, so that no line can pass
    // for the end of the message.
    const struct {
        QString text, sent;
    } cases[] = {
        {QString(), QString()},
        {QStringLiteral("."), QStringLiteral("..")},
        {QStringLiteral("a\n.\nb"), QStringLiteral("a\r\n..\r\nb")},               // typed on Linux
        {QStringLiteral("a\r.b\rc"), QStringLiteral("a\r\n..b\r\nc")},
        {QStringLiteral("a\r\n.x\nb\r"), QStringLiteral("a\r\n..x\r\nb\r\n")},
        {QStringLiteral("..two"), QStringLiteral("...two")},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatMessageBody(c.text), c.sent) << c.text.toStdString();

    // Broken after the last blank at or before the 998th character; a piece that begins with
    // "." is stuffed too.
    const QString words = QString(990, QLatin1Char('w')) + QStringLiteral(" abc .") + QString(1000, QLatin1Char('z'));
    // The second blank is character 995, and the run of z goes on far past 998, so the cut falls
    // after that blank, which stays with the first piece. The next piece starts with ".z" and is
    // sent as "..z"; with 1002 characters it has to be cut once more, hence at least three pieces.
    const QStringList pieces = FormatMessageBody(words).split(QStringLiteral("\r\n"));
    ASSERT_GE(pieces.size(), 3);
    EXPECT_EQ(pieces[0], QString(990, QLatin1Char('w')) + QStringLiteral(" abc "));
    EXPECT_TRUE(pieces[1].startsWith(QStringLiteral("..z")));
    for (const QString& piece : pieces) EXPECT_LE(piece.size(), 998);
}

// A line is at most 998 octets as sent, whatever the characters: text outside Latin-1 goes out
// in UTF-8, two to four octets a character, and a break never parts a character's halves.
TEST(MailBody, LinesOutsideLatin1StayWithin998OctetsAndLoseNoCharacter) {
    // The Cyrillic line has 800 characters but 1520 octets, so a limit counted in characters would
    // leave it whole. The CJK line takes 2100 octets. The letter before the emoji puts each
    // surrogate pair at an odd index, so a cut at an even one, such as 998, would part a pair.
    const struct {
        const char* name;
        QString line;
    } cases[] = {
        {"Cyrillic words", (QString(9, QChar(0x0416)) + QLatin1Char(' ')).repeated(80)},
        {"CJK without blanks", QString(700, QChar(0x65E5))},
        {"emoji after one letter", QStringLiteral("a") + QStringLiteral("\U0001F600").repeated(600)},
    };
    for (const auto& c : cases) {
        const QByteArray sent = EncodeText(FormatMessageBody(c.line), Charset::Utf8);
        // Splitting at LF leaves the CR on each line, and it is not counted in the 998.
        for (const QByteArray& line : sent.split('\n'))
            EXPECT_LE(line.size() - (line.endsWith('\r') ? 1 : 0), 998) << c.name;
        // With the added breaks removed, the text must match exactly; a character cut in two would
        // come back as replacement characters.
        QString back = QString::fromUtf8(sent);
        back.remove(QStringLiteral("\r\n"));
        EXPECT_EQ(back, c.line) << c.name;
    }
}

TEST(MailHeaderText, EncodesWordsInTheMessagesCharacterSet) {
    // The flag asks for quotes around plain text, in which quotes and backslashes are escaped.
    // Text outside ASCII becomes an encoded word without quotes, even with the flag set.
    EXPECT_EQ(EncodeHeaderText(QStringLiteral("Quillaby"), true, Charset::Latin1), QStringLiteral("\"Quillaby\""));
    EXPECT_EQ(EncodeHeaderText(QStringLiteral("Quillaby"), false, Charset::Latin1), QStringLiteral("Quillaby"));
    EXPECT_EQ(EncodeHeaderText(QStringLiteral("a \"b\" \\c"), true, Charset::Latin1), QStringLiteral("\"a \\\"b\\\" \\\\c\""));
    EXPECT_EQ(EncodeHeaderText(QStringLiteral("Caf\u00e9"), true, Charset::Latin1), QStringLiteral("=?ISO-8859-1?B?Q2Fm6Q==?="));

    // 100 characters: three words of 42, 42 and 16 characters, folded with CR LF TAB.
    const QString subject = QStringLiteral("\u00e9") + QString(99, QLatin1Char('s'));
    const QStringList words = EncodeHeaderText(subject, false, Charset::Latin1).split(QStringLiteral("\r\n\t"));
    ASSERT_EQ(words.size(), 3);
    QString decoded;
    QList<int> sizes;
    static const QRegularExpression word(QStringLiteral("^=\\?ISO-8859-1\\?B\\?(.*)\\?=$"));
    for (const QString& w : words) {
        const auto match = word.match(w);
        ASSERT_TRUE(match.hasMatch()) << w.toStdString();
        const QString piece = QString::fromLatin1(QByteArray::fromBase64(match.captured(1).toLatin1()));
        sizes << int(piece.size());
        decoded += piece;
    }
    // 42 Latin-1 characters give 56 of Base64, and with 17 for the frame the word has 73. Three
    // more would make 77, over the 75 allowed for an encoded word.
    EXPECT_EQ(sizes, (QList<int>{42, 42, 16}));
    EXPECT_EQ(decoded, subject);

    // Outside Latin-1: UTF-8 words of whole characters, each word within 75 characters.
    const QString utf8 = QString(30, QChar(0x20AC)) + QStringLiteral("\U0001F600");
    QString back;
    for (const QString& w : EncodeHeaderText(utf8, false, Charset::Utf8).split(QStringLiteral("\r\n\t"))) {
        ASSERT_TRUE(w.startsWith(QStringLiteral("=?UTF-8?B?"))) << w.toStdString();
        EXPECT_LE(w.size(), 75);
        // The prefix takes 10 characters and the "?=" at the end 2, hence size - 12. Each word is
        // decoded by itself, so a character split between two words would not survive.
        back += QString::fromUtf8(QByteArray::fromBase64(w.mid(10, w.size() - 12).toLatin1()));
    }
    EXPECT_EQ(back, utf8);
    EXPECT_EQ(ChooseCharset({QStringLiteral("Caf\u00e9")}), Charset::Latin1);
    // One character outside Latin-1 in any of the texts moves them all to UTF-8.
    EXPECT_EQ(ChooseCharset({QStringLiteral("a"), QStringLiteral("\u20ac")}), Charset::Utf8);
}

TEST(MailHeaderText, SenderAndRecipientTexts) {
    EXPECT_EQ(SenderText(QStringLiteral("Quillaby"), QStringLiteral("me@example.com"), Charset::Latin1),
              QStringLiteral("\"Quillaby\" <me@example.com>"));
    // Without a display name, the address stands in for it, in quotes.
    EXPECT_EQ(SenderText({}, QStringLiteral("me@example.com"), Charset::Latin1),
              QStringLiteral("\"me@example.com\" <me@example.com>"));
    // Names are matched to addresses by position, and each is quoted or encoded on its own. The
    // list is folded after each comma.
    EXPECT_EQ(AddressListText({QStringLiteral("a@example.com"), QStringLiteral("b@example.org")},
                              {QString(), QStringLiteral("B\u00e9")}, Charset::Latin1),
              QStringLiteral("\"a@example.com\" <a@example.com>, \r\n\t=?ISO-8859-1?B?Quk=?= <b@example.org>"));
}

TEST(MailDate, OffsetTexts) {
    // Seconds become hours and minutes: 20700 is 5 h 45 min, so +0545. For -1800 the hours are 0,
    // so the sign has to come from the whole offset.
    const std::pair<int, const char*> cases[] = {{3600, "+0100"},   {-18000, "-0500"}, {-12600, "-0330"},
                                                 {20700, "+0545"},  {0, "+0000"},      {-1800, "-0030"}};
    for (const auto& [offset, text] : cases) EXPECT_EQ(TimeZoneText(offset), QString::fromLatin1(text)) << offset;
}

/// Sets the time zone of the process for one test.
class TimeZoneScope {
public:
    // qgetenv gives empty bytes both for an unset TZ and for an empty one; had_ tells them apart,
    // so the destructor can restore either state.
    explicit TimeZoneScope(const char* zone) : previous_(qgetenv("TZ")), had_(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", zone);
        // The C library works from its own copy of the zone, which tzset() refreshes from TZ.
        tzset();
    }
    ~TimeZoneScope() {
        if (had_) qputenv("TZ", previous_);
        else qunsetenv("TZ");
        // Needed here too, or later tests would go on in this zone.
        tzset();
    }

private:
    QByteArray previous_;
    bool had_;
};

TEST(MailDate, TakesTheOffsetOfEachMessagesMomentAcrossADaylightSavingChange) {
    {
        TimeZoneScope zone("Europe/Berlin");
        EXPECT_EQ(FormatMailDate(LocalMoment(2024, 3, 5, 9, 7, 3)), QStringLiteral("Tue, 5 Mar 2024 09:07:03 +0100"));
        // This moment and the next are one second apart: at 02:00 the clocks jump to 03:00 and the
        // offset changes from +0100 to +0200. An offset taken once, or from today's date, would
        // fail one of them.
        EXPECT_EQ(FormatMailDate(LocalMoment(2024, 3, 31, 1, 59, 59)), QStringLiteral("Sun, 31 Mar 2024 01:59:59 +0100"));
        EXPECT_EQ(FormatMailDate(LocalMoment(2024, 3, 31, 3, 0, 0)), QStringLiteral("Sun, 31 Mar 2024 03:00:00 +0200"));
    }
    {
        TimeZoneScope zone("America/St_Johns");
        // A zone with a negative half-hour offset, in winter and in summer.
        EXPECT_EQ(FormatMailDate(LocalMoment(2024, 1, 15, 12, 0, 0)), QStringLiteral("Mon, 15 Jan 2024 12:00:00 -0330"));
        EXPECT_EQ(FormatMailDate(LocalMoment(2024, 7, 1, 12, 0, 0)), QStringLiteral("Mon, 1 Jul 2024 12:00:00 -0230"));
    }
    {
        TimeZoneScope zone("Asia/Kathmandu");
        EXPECT_EQ(FormatMailDate(LocalMoment(2024, 12, 31, 23, 59, 0)), QStringLiteral("Tue, 31 Dec 2024 23:59:00 +0545"));
    }
}

TEST(MailMessageId, HasItsFormAndNeverRepeats) {
    const QDateTime utc(QDate(2024, 3, 5), QTime(8, 7, 3, 123), Qt::UTC);
    // 08:07:03.123 on 5 March 2024 becomes 20240305080703123, followed by a dot, 20 letters or
    // digits, and the host.
    const QString first = MakeMessageID(utc, QStringLiteral("host"));
    static const QRegularExpression form(QStringLiteral("^20240305080703123\\.[A-Za-z0-8]{20}@host$"));
    EXPECT_TRUE(form.match(first).hasMatch()) << first.toStdString();
    QSet<QString> ids;
    // The moment is the same each time, so only the 20 characters can differ; a repeated one would
    // leave the set smaller than 1000.
    for (int i = 0; i < 1000; ++i) ids.insert(MakeMessageID(utc, QStringLiteral("host")));
    EXPECT_EQ(ids.size(), 1000);  // the same millisecond still gives distinct identifiers
}
