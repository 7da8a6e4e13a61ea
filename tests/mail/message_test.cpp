// The message as sent: header lines in their order, the character set, priorities, and the
// attachments (MIME parts or uuencoded blocks).

#include "mail/MailComposer.h"
#include "tests/support/TempDir.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using namespace mail;

namespace {

// Composes messages from a filled-in content structure and compares the resulting bytes, without a
// server. The basic mail below is the common start; each case changes the fields it is about, and
// attachments are read from files in a temporary directory. With attachments the order matters:
// read the list, let the search for embedded files rewrite the HTML and mark the entries, then set
// body and boundary and compose. The encoded files are decoded again, by Qt for base64 and by the
// uudecode program for uuencoded blocks, and must equal the original data.
MessageContent testMail() {
    MessageContent c;
    c.messageId = QStringLiteral("20240305080703123.AbCdEfGhIjKlMnOpQrSt@host");
    c.from = QStringLiteral("me@example.com");
    c.fromDisplayName = QStringLiteral("Quillaby");
    c.to = {QStringLiteral("you@example.com"), QStringLiteral("other@example.org")};
    // The names run parallel to the addresses, one entry each; for an empty name the address
    // itself is shown as the display name.
    c.toNames = {QString(), QString()};
    c.subject = QStringLiteral("Quillaby");
    c.date = QStringLiteral("Tue, 5 Mar 2024 09:07:03 +0100");
    c.body = QStringLiteral("Test");
    return c;
}

// An empty piece marks the end of the source, so joining stops at the first one.
QByteArray wholeMessage(const MessageContent& c) {
    const auto source = ComposeMessage(c);
    QByteArray all;
    for (QByteArray piece = source->next(); !piece.isEmpty(); piece = source->next()) all += piece;
    return all;
}

// The returned path can be read at once: the local QFile is closed, and its buffer written out,
// when the function returns.
QString writeFile(const testsupport::TempDir& dir, const QString& name, const QByteArray& bytes) {
    QFile file(dir.file(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
}

}  // namespace

TEST(MailMessage, ATestMailByteForByte) {
    // The second recipient goes on a continuation line that starts with a tab. The text is pure
    // ASCII, so the transfer encoding is 7bit although the charset is still named iso-8859-1, and
    // the body gets a closing line break.
    const QByteArray expected =
        "Message-ID: <20240305080703123.AbCdEfGhIjKlMnOpQrSt@host>\r\n"
        "From: \"Quillaby\" <me@example.com>\r\n"
        "To: \"you@example.com\" <you@example.com>, \r\n"
        "\t\"other@example.org\" <other@example.org>\r\n"
        "Subject: Quillaby\r\n"
        "Date: Tue, 5 Mar 2024 09:07:03 +0100\r\n"
        "MIME-Version: 1.0\r\n"
        "Content-Type: text/plain;\r\n"
        "\tcharset=\"iso-8859-1\"\r\n"
        "Content-Transfer-Encoding: 7bit\r\n"
        "\r\n"
        "Test\r\n";
    EXPECT_EQ(wholeMessage(testMail()), expected);
}

TEST(MailMessage, PriorityReceiptHtmlAndCharset) {
    MessageContent c = testMail();
    c.priority = 1;
    c.priorityText = QStringLiteral("High");
    c.receipt = true;
    c.asHtml = true;
    c.contentBase = QStringLiteral("http://example.com/");
    c.replyTo = QStringLiteral("reply@example.com");
    c.cc = {QStringLiteral("cc@example.com")};
    c.ccNames = {QStringLiteral("Cc Person")};
    c.body = QStringLiteral("<p>Caf\u00e9</p>");
    const QString head = QString::fromLatin1(ComposeHead(c));
    const QStringList expectedInOrder = {
        QStringLiteral("Message-ID: "), QStringLiteral("From: "), QStringLiteral("To: "),
        QStringLiteral("Cc: \"Cc Person\" <cc@example.com>"), QStringLiteral("Subject: "),
        QStringLiteral("Reply-to: <reply@example.com>"), QStringLiteral("Date: "), QStringLiteral("MIME-Version: 1.0"),
        QStringLiteral("X-Priority: 1"), QStringLiteral("X-MSMail-Priority: High"),
        QStringLiteral("Disposition-Notification-To: \"Quillaby\" <me@example.com>"),
        QStringLiteral("Content-Type: text/html;"), QStringLiteral("\tcharset=\"iso-8859-1\""),
        QStringLiteral("Content-Transfer-Encoding: 8bit"), QStringLiteral("Content-Base: \"http://example.com/\"")};
    qsizetype at = 0;
    for (const QString& line : expectedInOrder) {
        const qsizetype found = head.indexOf(QStringLiteral("\r\n") + line, at - 2);
        ASSERT_GE(found, at - 2) << line.toStdString();
        at = found + 2;
    }
    // Without attachments the head already includes the body. The accented letter leaves as the
    // single Latin-1 byte E9, not as the two bytes of UTF-8.
    EXPECT_TRUE(ComposeHead(c).endsWith("\r\n\r\n<p>Caf\xE9</p>\r\n"));

    // A text outside Latin-1 makes the whole message UTF-8, named so in its headers.
    c.body = QStringLiteral("Price: 5 \u20ac");
    c.subject = QStringLiteral("\u20ac");
    const QByteArray utf8 = ComposeHead(c);
    EXPECT_TRUE(utf8.contains("charset=\"utf-8\""));
    // The euro sign is the three bytes E2 82 AC in UTF-8, which make exactly four base64
    // characters without padding. Headers are encoded this way, while the body below carries the
    // raw bytes.
    EXPECT_TRUE(utf8.contains("Subject: =?UTF-8?B?4oKs?="));
    EXPECT_TRUE(utf8.endsWith("Price: 5 \xE2\x82\xAC\r\n"));

    c.priority = 3;
    c.priorityText = QStringLiteral("Normal");
    // Priority 3 is the normal one and is expressed by leaving the header out.
    EXPECT_FALSE(ComposeHead(c).contains("X-Priority"));
    c.mime = false;
    const QByteArray plain = ComposeHead(c);
    EXPECT_FALSE(plain.contains("MIME-Version"));
    EXPECT_FALSE(plain.contains("Content-Type"));
}

TEST(MailMessage, AttachmentsAsMimePartsMixedOrRelated) {
    testsupport::TempDir dir;
    // 11401 is 200 × 57 + 1: 57 bytes fill one base64 line of 76 characters, and the one byte left
    // over forces a short, padded last line.
    QByteArray big(11401, '\0');
    // Stepping by 7 runs through all 256 byte values before it repeats, so zero bytes and line
    // breaks are in the data too.
    for (int i = 0; i < big.size(); ++i) big[i] = char(i * 7);
    const QString picture = writeFile(dir, QStringLiteral("picture.png"), big);
    const QString notes = writeFile(dir, QStringLiteral("notes.txt"), "notes");
    // Starts as true so that the check below proves the call clears it.
    bool missing = true;
    MessageContent c = testMail();
    c.attachments = ReadAttachmentList({picture, notes}, missing);
    ASSERT_FALSE(missing);
    c.boundary = MultipartBoundary(45356, 29223);
    // The first number appears as eight hex digits: 45356 is 0xB12C.
    EXPECT_EQ(c.boundary, QStringLiteral("----_=_NextPart_000_0000B12C.020418C5"));
    QString html = QStringLiteral("<p>See notes.txt</p><img src=\"") + picture + QStringLiteral("\">");
    // The search changes the HTML in place and marks the entries it finds. The picture's full path
    // in src becomes a cid link; the mere mention of notes.txt in the text does not count as
    // embedding.
    EXPECT_TRUE(FindEmbeddedFiles(html, c.attachments));
    EXPECT_EQ(html, QStringLiteral("<p>See notes.txt</p><img src=\"cid:picture.png\">"));
    EXPECT_TRUE(c.attachments[0].embedded);
    EXPECT_FALSE(c.attachments[1].embedded);
    c.asHtml = true;
    c.body = html;
    const QString message = QString::fromLatin1(wholeMessage(c));
    // One embedded file is enough to make the message multipart/related; the plain mail further
    // down, with none, becomes multipart/mixed.
    EXPECT_TRUE(message.contains(QStringLiteral("Content-Type: multipart/related;\r\n\tboundary=\"") + c.boundary + QStringLiteral("\"\r\n\r\nThis is a multi-part message in MIME format.\r\n\r\n--") + c.boundary + QStringLiteral("\r\nContent-Type: text/html;")));
    EXPECT_TRUE(message.contains(QStringLiteral("Content-Type: image/png;\r\n\tname=\"picture.png\"\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: attachment;\r\n\tfilename=\"picture.png\"\r\nContent-ID: <picture.png>\r\n\r\n")));
    // Only the embedded picture needs an ID, since the cid link in the HTML refers to it by that
    // name.
    EXPECT_EQ(message.count(QStringLiteral("Content-ID:")), 1);
    EXPECT_TRUE(message.endsWith(QStringLiteral("--") + c.boundary + QStringLiteral("--\r\n")));
    // 11,401 bytes: a block of 200 lines of 76 characters, then a block of one byte.
    const qsizetype start = message.indexOf(QStringLiteral("Content-ID: <picture.png>\r\n\r\n")) + 29;
    // The 29 added to the start skips the header line of 25 characters and the two line breaks, so
    // the first entry here is the first base64 line.
    const QStringList lines = message.mid(start).split(QStringLiteral("\r\n"));
    for (int i = 0; i < 200; ++i) ASSERT_EQ(lines[i].size(), 76) << i;
    // A single byte encodes to two characters and two padding signs.
    EXPECT_TRUE(lines[200].endsWith(QStringLiteral("==")));
    EXPECT_EQ(lines[200].size(), 4);
    // The lines can be joined before decoding because 57 is a multiple of 3: no full line ends in
    // padding that would interrupt the data.
    EXPECT_EQ(QByteArray::fromBase64(lines.mid(0, 201).join(QString()).toLatin1()), big);

    MessageContent plain = testMail();
    plain.attachments = ReadAttachmentList({notes}, missing);
    QString text = QStringLiteral("see notes.txt");
    EXPECT_FALSE(FindEmbeddedFiles(text, plain.attachments));
    plain.boundary = c.boundary;
    EXPECT_TRUE(wholeMessage(plain).contains("Content-Type: multipart/mixed;"));

    ReadAttachmentList({notes, dir.file(QStringLiteral("absent")), picture}, missing);
    EXPECT_TRUE(missing);
    // The picture exists, yet only one entry comes back for the three names: a missing file costs
    // more than its own place in the list.
    EXPECT_EQ(ReadAttachmentList({notes, dir.file(QStringLiteral("absent")), picture}, missing).size(), 1);
}

TEST(MailMessage, UuencodedAttachmentsReadableByUudecode) {
    // The line starts with its byte count plus 32, here 42, the asterisk. The ten bytes are filled
    // up to twelve and give 16 characters; zero bits are written as a backtick, not as a space.
    EXPECT_EQ(UUEncodeLine("0123456789"), QByteArray("*,#$R,S0U-C<X.0``"));
    testsupport::TempDir dir;
    QByteArray data;
    for (int i = 0; i < 1000; ++i) data += char((i * 31) ^ (i >> 3));
    data += QByteArray(14, '\x01');  // a last line of 14 bytes begins with "."
    const QString source = writeFile(dir, QStringLiteral("data.bin"), data);
    MessageContent c = testMail();
    // Without MIME the attachment travels as a uuencoded block inside the text.
    c.mime = false;
    bool missing = false;
    c.attachments = ReadAttachmentList({source}, missing);
    QByteArray message = wholeMessage(c);
    const qsizetype begin = message.indexOf("begin 600 data.bin\r\n");
    ASSERT_GE(begin, 0);
    // What the server stores: the dot-stuffing undone.
    QByteArray stored = message.mid(begin).replace("\r\n..", "\r\n.").replace("\r\n", "\n");
    // The begin line now names the same path in the temporary directory that the -o option gives,
    // so nothing is written to the working directory.
    stored.replace("begin 600 data.bin", "begin 600 " + dir.file(QStringLiteral("out.bin")).toUtf8());
    QProcess uudecode;
    uudecode.start(QStringLiteral("uudecode"), {QStringLiteral("-o"), dir.file(QStringLiteral("out.bin"))});
    ASSERT_TRUE(uudecode.waitForStarted(5000)) << "uudecode (sharutils) is not installed";
    uudecode.write(stored);
    // Closing the channel tells uudecode that its input has ended.
    uudecode.closeWriteChannel();
    ASSERT_TRUE(uudecode.waitForFinished(5000));
    EXPECT_EQ(uudecode.exitCode(), 0) << uudecode.readAllStandardError().toStdString();
    QFile out(dir.file(QStringLiteral("out.bin")));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_EQ(out.readAll(), data);
}
