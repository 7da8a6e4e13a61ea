// Replies are assembled line by line, whatever the reads look like.

#include "mail/SmtpReply.h"

#include <gtest/gtest.h>

using namespace mail;

TEST(SmtpReplyReader, AssemblesRepliesAcrossAndWithinReads) {
    SmtpReplyReader reader;
    EXPECT_TRUE(reader.feed("25").isEmpty());
    EXPECT_TRUE(reader.feed("0-mail.example.com\r\n250-AUTH PLAIN LO").isEmpty());
    EXPECT_TRUE(reader.hasPartialReply());
    QList<SmtpReply> replies = reader.feed("GIN\r\n250 STARTTLS\r\n354 go on\r\n221");
    ASSERT_EQ(replies.size(), 2);
    EXPECT_EQ(replies[0].code, QStringLiteral("250"));
    EXPECT_EQ(replies[0].lines.size(), 3);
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
    EXPECT_FALSE(other.feed("250-host\r\n250 X-AUTHLOGIN\r\n")[0].namesExtension(QStringLiteral("AUTH"), QStringLiteral("LOGIN")));
}
