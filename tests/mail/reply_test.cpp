// Replies are assembled line by line, whatever the reads look like.

#include "mail/SmtpReply.h"

#include <gtest/gtest.h>

using namespace mail;

TEST(SmtpReplyReader, AssemblesRepliesAcrossAndWithinReads) {
    SmtpReplyReader reader;
    // A read that completes no reply returns an empty list, and its bytes wait for the next read.
    // Here the cuts fall inside the code and inside LOGIN.
    EXPECT_TRUE(reader.feed("25").isEmpty());
    EXPECT_TRUE(reader.feed("0-mail.example.com\r\n250-AUTH PLAIN LO").isEmpty());
    EXPECT_TRUE(reader.hasPartialReply());
    // This read finishes the 250 reply, holds all of the 354 reply and leaves 221 without its line
    // end, so two replies come back and the third stays pending.
    QList<SmtpReply> replies = reader.feed("GIN\r\n250 STARTTLS\r\n354 go on\r\n221");
    ASSERT_EQ(replies.size(), 2);
    EXPECT_EQ(replies[0].code, QStringLiteral("250"));
    EXPECT_EQ(replies[0].lines.size(), 3);
    // Both names match whatever their case, and the second may be any word after AUTH, not just
    // the first: LOGIN follows PLAIN here.
    EXPECT_TRUE(replies[0].namesExtension(QStringLiteral("auth"), QStringLiteral("login")));
    EXPECT_TRUE(replies[0].namesExtension(QStringLiteral("STARTTLS")));
    EXPECT_FALSE(replies[0].namesExtension(QStringLiteral("AUTH"), QStringLiteral("CRAM-MD5")));
    EXPECT_EQ(replies[0].text(), QStringLiteral("250-mail.example.com\r\n250-AUTH PLAIN LOGIN\r\n250 STARTTLS"));
    EXPECT_EQ(replies[1].code, QStringLiteral("354"));
    replies = reader.feed(" Bye\n");  // a bare LF ends a line too
    ASSERT_EQ(replies.size(), 1);
    EXPECT_EQ(replies[0].text(), QStringLiteral("221 Bye"));
    EXPECT_FALSE(reader.hasPartialReply());
}

TEST(SmtpReplyReader, RecognisesTheOldAuthFormAndNothingInsideOtherWords) {
    SmtpReplyReader reader;
    const QList<SmtpReply> replies = reader.feed("250-host\r\n250-AUTH=LOGIN\r\n250 X-AUTHLOGIN\r\n");
    ASSERT_EQ(replies.size(), 1);
    EXPECT_TRUE(replies[0].namesExtension(QStringLiteral("AUTH"), QStringLiteral("LOGIN")));
    SmtpReplyReader other;
    // With no AUTH= line in the reply, a match could come only from inside X-AUTHLOGIN.
    EXPECT_FALSE(other.feed("250-host\r\n250 X-AUTHLOGIN\r\n")[0].namesExtension(QStringLiteral("AUTH"), QStringLiteral("LOGIN")));
}

TEST(SmtpReplyReader, JudgesAMultiLineReplyByItsLastLine) {
    SmtpReplyReader reader;
    const QList<SmtpReply> replies = reader.feed("250-2.0.0 Queued for now\r\n550 5.7.1 Refused after all\r\n");
    ASSERT_EQ(replies.size(), 1);
    EXPECT_EQ(replies[0].code, QStringLiteral("550"));
    EXPECT_EQ(replies[0].lines.size(), 2);
}

TEST(SmtpReplyReader, TakesNoLineOrReplyBeyondItsBound) {
    // The bound counts the line end: 4 bytes of code and space, kMaxLineBytes - 6 of text and 2 of
    // CR LF make exactly kMaxLineBytes.
    const QByteArray longestLine = "250 " + QByteArray(SmtpReplyReader::kMaxLineBytes - 6, 'x') + "\r\n";
    const QByteArray continuation = "250-" + QByteArray(96, 'y') + "\r\n";
    const QByteArray lastLine = "250 end\r\n";
    const qsizetype linesThatFit = (SmtpReplyReader::kMaxReplyBytes - lastLine.size()) / continuation.size();
    const struct {
        const char* name;
        QByteArray bytes;
        bool overflows;
    } cases[] = {
        {"the longest line", longestLine, false},
        {"a byte more", "250 x" + longestLine.mid(4), true},
        {"a line without end", QByteArray(SmtpReplyReader::kMaxLineBytes, 'z'), true},
        {"the longest reply", continuation.repeated(linesThatFit) + lastLine, false},
        {"a reply too long", continuation.repeated(linesThatFit + 1) + lastLine, true},
    };
    for (const auto& c : cases) {
        SmtpReplyReader reader;
        const QList<SmtpReply> replies = reader.feed(c.bytes);
        EXPECT_EQ(reader.overflowed(), c.overflows) << c.name;
        EXPECT_EQ(replies.size(), c.overflows ? 0 : 1) << c.name;
        if (!c.overflows) continue;
        EXPECT_FALSE(reader.hasPartialReply()) << c.name << ": nothing of it is kept";
        // Overflow sticks: even a well-formed reply is dropped until clear() is called.
        EXPECT_TRUE(reader.feed("250 OK\r\n").isEmpty()) << c.name << ": nothing more is taken";
        reader.clear();
        EXPECT_EQ(reader.feed("250 OK\r\n").size(), 1) << c.name;
    }
}
