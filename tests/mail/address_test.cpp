// Address checks: dotted addresses, the syntactic domain check, e-mail addresses.

#include "mail/MailAddress.h"

#include <gtest/gtest.h>

using namespace mail;

TEST(MailAddress, DomainsByTheirSyntax) {
    const std::pair<const char*, bool> cases[] = {
        {"example.com", true}, {"mail.example.org", true}, {"EXAMPLE.DEV", true}, {"shop.online", true},
        {"xn--bcher-kva.de", true}, {" example.com ", true}, {"10.0.0.1", true}, {"239.255.255.255", true},
        {"ab.io", true}, {"a-b.example.app", true},
        {"localhost", false},       // a bare host name
        {"example.c", false},       // a top-level label of one letter
        {"example.123", false},     // not alphabetic
        {"240.0.0.1", false},       // no address (first part above 239), and "1" is no top-level label
        {"-a.example.com", false}, {"a-.example.com", false}, {"a..example.com", false},
        {"example.com.", false},    {"", false}, {"exa mple.com", false}, {"ex_ample.com", false},
        {"example.com\r\nRCPT", false},
    };
    for (const auto& [domain, valid] : cases) EXPECT_EQ(IsValidDomain(QString::fromLatin1(domain)), valid) << domain;
    EXPECT_FALSE(IsValidDomain(QString(64, QLatin1Char('a')) + QStringLiteral(".com")));
}

TEST(MailAddress, DottedAddresses) {
    EXPECT_TRUE(IsIPAddress(QStringLiteral("10.0.0.1")));
    EXPECT_TRUE(IsIPAddress(QStringLiteral("239.255.255.255")));
    EXPECT_FALSE(IsIPAddress(QStringLiteral("240.0.0.1")));
    EXPECT_FALSE(IsIPAddress(QStringLiteral("1.2.3")));
    EXPECT_FALSE(IsIPAddress(QStringLiteral("1.2.3.256")));
    EXPECT_FALSE(IsIPAddress(QStringLiteral("1.2.3.x")));
}

TEST(MailAddress, EmailAddresses) {
    EXPECT_TRUE(IsValidEmailAddress(QStringLiteral("me@example.com")));
    EXPECT_TRUE(IsValidEmailAddress(QStringLiteral("@example.com")));  // the local part is not examined
    EXPECT_TRUE(IsValidEmailAddress(QStringLiteral("me@10.0.0.1")));
    EXPECT_FALSE(IsValidEmailAddress(QStringLiteral("me@example")));
    EXPECT_FALSE(IsValidEmailAddress(QStringLiteral("me@you@example.com")));
    EXPECT_FALSE(IsValidEmailAddress(QStringLiteral("example.com")));
    EXPECT_FALSE(IsValidEmailAddress(QStringLiteral("x\nRSET@example.com")));
    EXPECT_FALSE(IsValidEmailAddress(QString()));
}

TEST(MailAddress, WhatTheEnvelopeCanCarry) {
    const std::pair<QString, bool> cases[] = {
        {QStringLiteral("me@example.com"), true},
        {QStringLiteral("first.last+tag@example.com"), true},
        {QStringLiteral("o'hara!#$%&*/=?^_`{|}~-@example.com"), true},
        {QString(), true},  // nothing to write (the checks of the send decide on it)
        {QStringLiteral("me @example.com"), false},
        {QStringLiteral("me\t@example.com"), false},
        {QStringLiteral("<me@example.com>"), false},
        {QStringLiteral("x> SIZE=1 <me@example.com"), false},
        {QStringLiteral("m\u00e9@example.com"), false},       // Latin-1, not ASCII
        {QStringLiteral("me@\u4f8b\u3048.jp"), false},         // a domain not in its ASCII form
        {QStringLiteral("me@example.com\x7f"), false},
    };
    for (const auto& [address, fits] : cases) EXPECT_EQ(FitsEnvelope(address), fits) << address.toStdString();
}
