// The error framework: the report text a failure leaves as it passes through trapping procedures.

#include "tests/support/ManualClock.h"
#include "core/ErrTrap.h"
#include "core/ErrorReportHost.h"
#include "runtime/registry/Registry.h"
#include "runtime/vb/Clock.h"

#include <QObject>
#include <gtest/gtest.h>

namespace {

using vb::VbError;

// Makes small procedures fail inside ErrTrap::topLevel and ErrTrap::passOn, then checks the report
// text found in ErrTrap::saved(). The fixture registers a host with fixed answers and a hand-set
// clock, so the computer, program, versions, system messages and time in a report are constants.
// ErrTrap's state outlives a single test and is therefore reset on both sides of each one. Tests
// usually go through reportOf, which makes the failing body the outermost procedure; nested passOn
// calls show how each level adds its own call stack line.
class FixedHost : public ErrTrap::ErrorReportHost {
public:
    QString computerName() const override { return QStringLiteral("OFFICE7"); }
    QString appName() const override { return QStringLiteral("Quillaby"); }
    QString versionText() const override { return QStringLiteral("1.4.2"); }
    QString dataAccessVersion() const override { return QStringLiteral("2.8"); }
    QString systemMessage(quint32 code) const override {
        return code == 2 ? QStringLiteral("The system cannot find the file specified.\r\n")
                         : QStringLiteral("Some system text");
    }
};

class ErrTrapTest : public testing::Test {
protected:
    void SetUp() override {
        ErrTrap::reset();
        registry::install<ErrTrap::ErrorReportHost>(std::make_shared<FixedHost>());
        // Day 14 cannot be a month, so the expected '05/14/07' also pins the month-first order of
        // the printed date.
        clock_ = std::make_shared<testsupport::ManualClock>(vb::DateTimeSerial(2007, 5, 14, 10, 30, 15));
        // The registry hands back the clock it held before; TearDown needs it to undo this
        // installation.
        previous_ = registry::install<vb::Clock>(clock_);
    }
    void TearDown() override {
        registry::install<vb::Clock>(previous_);
        registry::install<ErrTrap::ErrorReportHost>(nullptr);
        ErrTrap::reset();
    }

    /// Runs `body` inside a top-level procedure named `name` and answers the report text.
    template <class F>
    QString reportOf(const char* name, F&& body) {
        // topLevel ends the error instead of letting it out, so the next line runs even when body
        // throws. The empty argument list is printed as "()".
        ErrTrap::topLevel(name, {}, std::forward<F>(body));
        // Empty when the failure was a silent one; tests take an empty text to mean that nothing
        // was reported.
        return ErrTrap::saved().reportText;
    }

    std::shared_ptr<testsupport::ManualClock> clock_;
    std::shared_ptr<vb::Clock> previous_;
};

QString lowerLevelOpen(QObject* frm, const QString& pPath, bool pIsFile) {
    // The parameter names come from this string and the values from args, matched by position, so
    // both must keep the same order.
    return ErrTrap::passOn("mCommon.OpenInExplorerList(frm,pPath,pIsFile)",
                           ErrTrap::args(frm, pPath, pIsFile), [&]() -> QString {
        ErrTrap::line(10);
        // Replaces the 10 set just before: the report names only the last line reached, 20.
        ErrTrap::line(20);
        // The final 2 is the system error code. It makes the report ask the host for its message
        // and print the API Error line.
        throw VbError(52, QStringLiteral("Bad file name or number"), vb::kProgramSource, {}, 0, 2);
    });
}

TEST_F(ErrTrapTest, WorkedExampleIsReproducedByteForByte) {
    QObject window;
    window.setObjectName(QStringLiteral("Form11"));
    const QString path = QStringLiteral("C:\\Documents and Settings\\user\\My Documents\\Quillaby\\ErrorReport.txt");
    // Guards the literal against a slip in its escapes. At 68 characters the path is too long to
    // stand in the call line, so it appears there as {Text} with its value in a block below.
    ASSERT_EQ(path.size(), 68);

    const QString report = reportOf("Form11.Label56_Click", [&] {
        ErrTrap::line(10);
        lowerLevelOpen(&window, path, true);
    });

    // The Number line gives 52 as an offset from two bases: 52 + 2147221504 = 2147221556 from
    // vbObjectError, and 52 + 2147216306 = 2147216358 from ERRMAP_APP_FIRST. Dashes fill each Call
    // Stack line to 100 characters; the first has 95 before them and so gets five. The system
    // message's own line end must not leave a blank line.
    const QString expected = QStringLiteral(
        "Bad file name or number \r\n"
        "  Time='05/14/07 10:30:15' App='Quillaby:1.4.2' ADO-version='2.8' Computer='OFFICE7' \r\n"
        "  Method: mCommon.OpenInExplorerList \r\n"
        "  Number: 52 = &H34 = vbObjectError + 2147221556 = ERRMAP_APP_FIRST + 2147216358 \r\n"
        "  Source: Quillaby \r\n"
        "  Description: Bad file name or number\r\n"
        "  API Error: (2) The system cannot find the file specified.\r\n"
        "  Call Stack: mCommon.OpenInExplorerList(frm={Form11}, pPath={Text}, pIsFile=True)  at Line 20 -----\r\n"
        "    Value Of pPath:\r\n"
        "      'C:\\Documents and Settings\\user\\My Documents\\Quillaby\\ErrorReport.txt'\r\n"
        "  Call Stack: Form11.Label56_Click()  at Line 10 ---------------------------------------------------\r\n");
    EXPECT_EQ(report.toStdString(), expected.toStdString());
    // The error keeps its number; its source and description became the propagation mark and report.
    EXPECT_EQ(ErrTrap::currentError().number, 52);
    EXPECT_EQ(ErrTrap::currentError().source, QStringLiteral("ErrTrap.ErrorIn"));
}

TEST_F(ErrTrapTest, SilentRangeGivesNoReportAtItsEndsOnly) {
    struct Case { qint32 number; bool reported; };
    // Both ends, -2147217307 and -2147216307, belong to the silent range. The reported cases are
    // its direct neighbours: one below the lower end, and ERR_GENERAL, -2147216306, one above the
    // upper.
    const Case cases[] = {{-2147217307, false}, {-2147216307, false}, {-2147217000, false},
                          {-2147217308, true}, {ErrTrap::ERR_GENERAL, true}};
    // Nothing is reset between cases; the silent ones come first, so no earlier report can be
    // taken for theirs.
    for (const Case& c : cases) {
        const QString report = reportOf("M.P", [&] { throw VbError(c.number, QStringLiteral("x")); });
        EXPECT_EQ(!report.isEmpty(), c.reported) << c.number;
    }
}

TEST_F(ErrTrapTest, SilentErrorsAreStillPassedOn) {
    bool reachedCaller = false;
    reportOf("M.Top", [&] {
        try {
            ErrTrap::passOn("M.Lower", {}, [] { throw VbError(-2147217000, QStringLiteral("quiet")); });
        } catch (const VbError& e) {
            reachedCaller = e.number() == -2147217000;
            // Without the rethrow M.Top would end normally, and the empty report checked below
            // would prove nothing about topLevel.
            throw;
        }
    });
    EXPECT_TRUE(reachedCaller);
    EXPECT_TRUE(ErrTrap::saved().reportText.isEmpty());
}

// Answers the first call stack line, which is the innermost procedure's because reports list that
// one first, or an empty string if there is none.
QString callStackOf(const QString& report) {
    for (const QString& line : report.split(QStringLiteral("\r\n")))
        if (line.startsWith(QStringLiteral("  Call Stack: "))) return line;
    return {};
}

TEST_F(ErrTrapTest, ValueTextsAndBlocks) {
    // 38 characters is the longest text still quoted in the call line; 39 moves to a block. A line
    // break forces a block at any length, as 'x\r\ny' shows, with later lines indented to match. A
    // value beyond the named parameters is printed without a name.
    const QString s38(38, QLatin1Char('a'));
    const QString s39(39, QLatin1Char('b'));
    struct Case {
        const char* name;
        ErrTrap::ReportValues values;
        QString expectedCall;
        QString expectedBlock;
    };
    const Case cases[] = {
        {"M.P", {}, QStringLiteral("M.P()"), {}},
        {"M.P(a)", {ErrTrap::toReportValue(s38)}, QStringLiteral("M.P(a='") + s38 + QStringLiteral("')"), {}},
        {"M.P(a)", {ErrTrap::toReportValue(s39)}, QStringLiteral("M.P(a={Text})"),
         QStringLiteral("    Value Of a:\r\n      '") + s39 + QLatin1Char('\'')},
        {"M.P(a)", {ErrTrap::toReportValue(QStringLiteral("x\r\ny"))}, QStringLiteral("M.P(a={Text})"),
         QStringLiteral("    Value Of a:\r\n      'x\r\n      y'")},
        {"M.P(a)", {ErrTrap::toReportValue(1), ErrTrap::toReportValue(QStringLiteral("z"))},
         QStringLiteral("M.P(a=1, 'z')"), {}},
        {"M.P(a,b,c,d,e)",
         {ErrTrap::toReportValue(vb::Variant()), ErrTrap::toReportValue(vb::Variant::Null()),
          ErrTrap::toReportValue(nullptr), ErrTrap::toReportValue(ErrTrap::secret(QStringLiteral("pw"))),
          ErrTrap::toReportValue(QList<int>{1})},
         QStringLiteral("M.P(a={Empty}, b={Null}, c={Nothing}, d=***, e={Array})"), {}},
    };
    for (const Case& c : cases) {
        ErrTrap::reset();
        const ErrTrap::ReportValues values = c.values;
        const QString report = reportOf("Top", [&] {
            ErrTrap::passOn(c.name, [&] { return values; }, [] { throw VbError(5, QStringLiteral("x")); });
        });
        const QString call = callStackOf(report);
        EXPECT_TRUE(call.startsWith(QStringLiteral("  Call Stack: ") + c.expectedCall)) << call.toStdString();
        EXPECT_EQ(report.contains(QStringLiteral("Value Of")), !c.expectedBlock.isEmpty());
        if (!c.expectedBlock.isEmpty()) {
            // call is the whole line with its dashes, so this also proves that the block follows
            // directly below it.
            EXPECT_TRUE(report.contains(call + QStringLiteral("\r\n") + c.expectedBlock + QStringLiteral("\r\n")))
                << report.toStdString();
        }
    }
}

TEST_F(ErrTrapTest, TwoLongValuesGiveTwoBlocksUnderOneLine) {
    const QString a(50, QLatin1Char('a')), b(45, QLatin1Char('b'));
    const QString report = reportOf("Top", [&] {
        ErrTrap::passOn("M.P(a,b)", ErrTrap::args(a, b), [] { throw VbError(5, QStringLiteral("x")); });
    });
    EXPECT_TRUE(report.contains(QStringLiteral("    Value Of a:\r\n      '") + a +
                                QStringLiteral("'\r\n    Value Of b:\r\n      '") + b + QStringLiteral("'\r\n")));
}

TEST_F(ErrTrapTest, HeaderPrintsPercentAndPlaceholdersLiterally) {
    // The description imitates placeholders. If inserted text were expanded again, %Time% and %nl%
    // would turn into a time and a line break.
    const QString report = reportOf("M.P", [] { throw VbError(5, QStringLiteral("50% of %Time% %nl%")); });
    EXPECT_TRUE(report.startsWith(QStringLiteral("50% of %Time% %nl% \r\n")));
    EXPECT_TRUE(report.contains(QStringLiteral("  Description: 50% of %Time% %nl%\r\n")));
}

TEST_F(ErrTrapTest, CallStackLineLengthAndLineNumber) {
    const QString withoutLine = callStackOf(reportOf("M.P", [] { throw VbError(5, QStringLiteral("x")); }));
    EXPECT_FALSE(withoutLine.contains(QStringLiteral("at Line")));
    EXPECT_EQ(withoutLine.size(), 100);

    // The name alone has 102 characters, so the line is past 100 before any filling: it gets no
    // dashes and is not cut.
    const std::string longName = "M." + std::string(100, 'p');
    const QString longLine = callStackOf(reportOf(longName.c_str(), [] { throw VbError(5, QStringLiteral("x")); }));
    EXPECT_FALSE(longLine.endsWith(QLatin1Char('-')));
    EXPECT_GT(longLine.size(), 100);
}

TEST_F(ErrTrapTest, SystemErrorLineOnlyForRealCodes) {
    // The fixed host has a text for every code, so a missing line for 0 and 203 comes from ErrTrap
    // leaving those codes out, not from an empty message.
    for (quint32 code : {0u, 203u, 5u}) {
        const QString report = reportOf("M.P", [&] {
            throw VbError(5, QStringLiteral("x"), vb::kProgramSource, {}, 0, code);
        });
        EXPECT_EQ(report.contains(QStringLiteral("  API Error: (")), code == 5u) << code;
    }
}

TEST_F(ErrTrapTest, NumberLineForLargeAndGeneralNumbers) {
    const QString big = reportOf("M.P", [] { throw VbError(300000, QStringLiteral("x")); });
    EXPECT_TRUE(big.contains(QStringLiteral(
        "  Number: 300000 = &H493E0 = vbObjectError + 2147521504 = ERRMAP_APP_FIRST + 2147516306 \r\n")));

    // ERR_GENERAL equals ERRMAP_APP_FIRST, hence the offset 0, and is also printed by name. That
    // name ends the line without the space that other numbers leave before the line end.
    const QString general = reportOf("M.P", [] { throw VbError(ErrTrap::ERR_GENERAL, QStringLiteral("x")); });
    EXPECT_TRUE(general.contains(QStringLiteral(
        "  Number: -2147216306 = &H8004144E = vbObjectError + 5198 = ERRMAP_APP_FIRST + 0 = ERR_GENERAL\r\n")));
}

TEST_F(ErrTrapTest, UnknownExceptionIsReportedAsLostInformation) {
    // An int carries no number or description, so the report falls back to ERR_GENERAL and a fixed
    // text.
    const QString report = reportOf("M.P", [] { throw 42; });
    EXPECT_TRUE(report.startsWith(QStringLiteral("ErrorIn: Error information was lost. To fix: call "
                                                 "ErrPreserve before doing anything in error handler. \r\n")));
    EXPECT_TRUE(report.contains(QStringLiteral("= ERR_GENERAL\r\n")));
}

TEST_F(ErrTrapTest, ThreeLevelsGiveOneHeaderAndThreeLinesInnermostFirst) {
    const QString report = reportOf("C.Outer", [] {
        ErrTrap::line(30);
        // Each level keeps its own line number: B.Middle setting 20 must not disturb the 30 of
        // C.Outer, and A.Inner, which sets none, shows none.
        ErrTrap::passOn("B.Middle", {}, [] {
            ErrTrap::line(20);
            ErrTrap::passOn("A.Inner", {}, [] { throw VbError(11, QStringLiteral("Division by zero")); });
        });
    });
    EXPECT_EQ(report.count(QStringLiteral("  Method: ")), 1);
    const qsizetype inner = report.indexOf(QStringLiteral("  Call Stack: A.Inner()"));
    const qsizetype middle = report.indexOf(QStringLiteral("  Call Stack: B.Middle()  at Line 20 "));
    const qsizetype outer = report.indexOf(QStringLiteral("  Call Stack: C.Outer()  at Line 30 "));
    // indexOf gives -1 for a missing line, so the chain fails on absence as well as on wrong
    // order.
    EXPECT_TRUE(inner > 0 && middle > inner && outer > middle) << report.toStdString();
    EXPECT_EQ(ErrTrap::currentError().number, 11);
}

TEST_F(ErrTrapTest, TopLevelFunctionReturnsItsFallbackAfterAFailure) {
    // The lambda only throws, so its return type must be spelled out; it would otherwise be
    // deduced as void and not fit the fallback -1.
    const int answer = ErrTrap::topLevel("M.F", {}, []() -> int { throw VbError(5, QStringLiteral("x")); }, -1);
    EXPECT_EQ(answer, -1);
    EXPECT_EQ(ErrTrap::topLevel("M.F", {}, [] { return 7; }, -1), 7);
}

}  // namespace
