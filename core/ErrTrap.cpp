// Error trapping and propagation: the saved error, ErrorIn and the report text it builds.

#include "core/ErrTrap.h"

#include "core/ErrorReportHost.h"
#include "runtime/registry/Registry.h"
#include "runtime/vb/Clock.h"

#include <QDate>
#include <QLocale>
#include <QObject>
#include <QTime>
#include <new>

namespace ErrTrap {

namespace {

// Stands in for the percent sign while the header is filled, so a "%" inside an inserted value
// cannot be taken for a placeholder.
constexpr QChar kMarker = QChar(8);
constexpr int kCallStackWidth = 100;
constexpr int kLongValue = 40;
const QString kCrLf = QStringLiteral("\r\n");

// `current` is the error last caught and `saved` is the copy the report is built from.
// `pendingValueLines` carries long parameter values from valuesText to ErrorIn, which writes them
// below the call-stack line.
struct ModuleState {
    CurrentError current;
    SavedError saved;
    QString pendingValueLines;
};

ModuleState& state() {
    static ModuleState s;
    return s;
}

// Head of a chain of frames living on the stack, one chain per thread, so line() in one thread
// cannot set the statement number of another thread's procedure.
thread_local detail::Frame* innermostFrame = nullptr;

QString relativeText(qint64 difference) {
    return difference >= 0 ? QStringLiteral("+ %1").arg(difference)
                           : QStringLiteral("- %1").arg(-difference);
}

// The unsigned cast gives the two's complement form instead of a minus sign: ERR_GENERAL,
// -2147216306, becomes "8004144E".
QString hexText(qint32 number) {
    return QString::number(static_cast<quint32>(number), 16).toUpper();
}

QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

QString headerTime() {
    const vb::VbDate now = vb::Now();
    const ErrorReportHost& host = reportHost();
    const QChar ds = host.dateSeparator();
    const QChar ts = host.timeSeparator();
    return twoDigits(vb::Month(now)) + ds + twoDigits(vb::Day(now)) + ds +
           twoDigits(vb::Year(now) % 100) + QLatin1Char(' ') + twoDigits(vb::Hour(now)) + ts +
           twoDigits(vb::Minute(now)) + ts + twoDigits(vb::Second(now));
}

QString placeholder(const char* name) {
    return kMarker + QString::fromLatin1(name) + kMarker;
}

// Reads the saved error, so ErrPreserve must have run before. It is used only by the first
// procedure that records an error; later ones extend the text that came with it.
QString filledHeader(const QString& methodName) {
    static const QString templateText = QStringLiteral(
        "%Descr% %nl%  Time='%Time%' App='%App%:%Ver%' ADO-version='%ADOVersion%' "
        "Computer='%Comp%' %nl%  Method: %MethodName% %nl%  Number: %ErrNum% = &H%ErrHex% = "
        "vbObjectError %ErrNumRel1% = ERRMAP_APP_FIRST %ErrNumRel2% %ErrStd%%nl%  Source: "
        "%Source% %nl%  Description: %Descr%%nl%");
    const SavedError& s = state().saved;
    const ErrorReportHost& host = reportHost();
    QString text = templateText;
    // This must come before any value is inserted. A description such as "100% full" then keeps
    // its percent sign as plain text.
    text.replace(QLatin1Char('%'), kMarker);
    // The differences are taken in 64 bits because subtracting a large negative base can exceed
    // 32. For ERR_GENERAL they read "+ 5198" and "+ 0", followed by "= ERR_GENERAL"; for number 11
    // they read "+ 2147221515" and "+ 2147216317".
    const std::pair<const char*, QString> values[] = {
        {"nl", kCrLf},
        {"MethodName", methodName},
        {"Comp", host.computerName()},
        {"Time", headerTime()},
        {"App", host.appName()},
        {"Ver", host.versionText()},
        {"ADOVersion", host.dataAccessVersion()},
        {"ErrNum", QString::number(s.number)},
        {"ErrHex", hexText(s.number)},
        {"ErrNumRel1", relativeText(qint64(s.number) - kVbObjectError)},
        {"ErrNumRel2", relativeText(qint64(s.number) - qint64(ERR_GENERAL))},
        {"ErrStd", s.number == ERR_GENERAL ? QStringLiteral("= ERR_GENERAL") : QString()},
        {"Source", s.source},
        {"Descr", s.description},
    };
    for (const auto& [name, value] : values) text.replace(placeholder(name), value);
    // A placeholder without an entry in the table shows up again in its "%Name%" form.
    text.replace(kMarker, QLatin1Char('%'));
    return text;
}

QString systemErrorLine() {
    const quint32 code = state().saved.systemError;
    // Codes 0 and 203 add no line to the report.
    if (code == 0 || code == 203) return {};
    QString message = reportHost().systemMessage(code).left(512);
    message.remove(kCrLf);
    message.remove(QChar(0));
    return QStringLiteral("  API Error: (%1) %2").arg(code).arg(message) + kCrLf;
}

QString dateText(vb::VbDate d) {
    const QLocale locale;
    QStringList parts;
    if (d.serialDay() != 0)
        parts << locale.toString(QDate(vb::Year(d), vb::Month(d), vb::Day(d)), QLocale::ShortFormat);
    // Midnight is left out after a date, and a value without a day shows its time alone. When both
    // parts are zero the time is still written, so the text is never empty.
    if (d.secondOfDay() != 0 || parts.isEmpty())
        parts << locale.toString(QTime(vb::Hour(d), vb::Minute(d), vb::Second(d)),
                                 locale.timeFormat(QLocale::LongFormat).remove(QStringLiteral(" t")));
    return parts.join(QLatin1Char(' '));
}

// Group separators are left out so that digits are not broken up within the comma-separated value
// list. Doubles show at most 15 significant digits.
QString numberText(const vb::Variant& v) {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    switch (v.type()) {
    case vb::Variant::Type::Boolean: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case vb::Variant::Type::Double: return locale.toString(v.toDouble(), 'g', 15);
    default: return locale.toString(v.toLong());
    }
}

QString valueText(const ReportValue& value) {
    switch (value.kind()) {
    case ReportValue::Kind::Array: return QStringLiteral("{Array}");
    case ReportValue::Kind::Object: return QLatin1Char('{') + value.typeName() + QLatin1Char('}');
    case ReportValue::Kind::Missing: return {};
    case ReportValue::Kind::Secret: return QStringLiteral("***");
    case ReportValue::Kind::Value: break;
    }
    const vb::Variant& v = value.value();
    // An exception leaving here would also leave ErrorIn before it clears the preserved flag, and
    // the next error would then be ignored by ErrPreserve.
    try {
        switch (v.type()) {
        case vb::Variant::Type::Empty: return QStringLiteral("{Empty}");
        case vb::Variant::Type::Null: return QStringLiteral("{Null}");
        case vb::Variant::Type::Date: return QLatin1Char('\'') + dateText(v.toDate()) + QLatin1Char('\'');
        case vb::Variant::Type::String: return QLatin1Char('\'') + *v.stringIf() + QLatin1Char('\'');
        default: return numberText(v);
        }
    } catch (...) {
        return {};  // a value that cannot be shown gives the empty text
    }
}

// Pairs names and values by position. Names without a value are dropped, and values without a name
// are shown bare. Names "frm,pPath" with an object Form1 and a long string give "frm={Form1},
// pPath={Text}", the string itself going to pendingValueLines.
QString valuesText(const QString& parameterNames, const ReportValues& values) {
    ModuleState& s = state();
    s.pendingValueLines.clear();
    const QStringList names = parameterNames.isEmpty() ? QStringList() : parameterNames.split(QLatin1Char(','));
    // An empty list counts as one missing value: without names the result is empty, with names it
    // is the first one and "=".
    const ReportValues items = values.isEmpty() ? ReportValues{ReportValue()} : values;
    QStringList shown;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString name = i < names.size() ? names[i] : QString();
        QString text = valueText(items[i]);
        // The size includes the quotes added by valueText: a string of 38 characters makes 40 and
        // stays in the line, one of 39 makes 41 and moves out.
        if (text.contains(kCrLf) || text.size() > kLongValue) {
            if (!s.pendingValueLines.isEmpty()) s.pendingValueLines += kCrLf;
            QString indented = text;
            indented.replace(kCrLf, kCrLf + QStringLiteral("      "));
            s.pendingValueLines += QStringLiteral("    Value Of ") + name + QLatin1Char(':') + kCrLf +
                                   QStringLiteral("      ") + indented;
            text = QStringLiteral("{Text}");
        }
        shown << (name.isEmpty() ? text : name + QLatin1Char('=') + text);
    }
    return shown.join(QStringLiteral(", "));
}

// The statement number comes from the saved error, which took it from the frame of the procedure
// now being recorded; 0 means that none was set. Shorter lines are filled with dashes to 100
// characters.
QString callStackLine(const QString& methodName, const QString& values) {
    QString text = QStringLiteral("  Call Stack: ") + methodName + QLatin1Char('(') + values + QLatin1Char(')');
    if (state().saved.line != 0) text += QStringLiteral("  at Line %1 ").arg(state().saved.line);
    if (text.size() < kCallStackWidth) text = text.leftJustified(kCallStackWidth, QLatin1Char('-'));
    return text;
}

void appendLine(const QString& text) {
    if (isSilent(state().saved.number)) return;
    state().saved.reportText += text + kCrLf;
}

}  // namespace

// --- Frames and the exception in flight ------------------------------------------------------

detail::Frame::Frame() : outer_(innermostFrame) { innermostFrame = this; }
// Frames must end in the reverse order of their creation, which holds as long as they are local
// variables, as in passOn and topLevel.
detail::Frame::~Frame() { innermostFrame = outer_; }

void line(qint32 number) {
    if (innermostFrame) innermostFrame->line = number;
}

// Call this only inside a catch block: the bare `throw` below raises the exception being handled,
// and without one it ends the program. Memory exhaustion is caught ahead of std::exception, its
// base class, which would otherwise take it as an internal error.
void detail::takeCurrentException(const Frame& frame) {
    CurrentError& current = state().current;
    // Clearing first keeps details of an earlier error out of this one, and leaves the number 0
    // when the exception is of an unknown type.
    current = CurrentError{};
    current.line = frame.line;
    try {
        throw;
    } catch (const vb::VbError& e) {
        current.number = e.number();
        current.source = e.source();
        current.description = e.description();
        current.helpFile = e.helpFile();
        current.helpContext = e.helpContext();
        current.lastDllError = e.lastDllError();
    } catch (const std::bad_alloc&) {
        current.number = vb::err::kOutOfMemory;
        current.source = vb::kProgramSource;
        current.description = vb::standardDescription(current.number);
    } catch (const std::exception& e) {
        current.number = 51;  // "Internal error": a fault of the program itself
        current.source = vb::kProgramSource;
        current.description = QStringLiteral("Internal error: ") + QString::fromLocal8Bit(e.what());
    } catch (...) {
        // Nothing is known: ErrorIn reports the information as lost.
    }
}

void detail::reportTopLevel(const char* qualifiedName, const Args& values) {
    // Asked before anything is saved or written. An error that came through passOn carries the
    // report so far as its description and the propagation mark as its source, so its number is
    // what still identifies it.
    if (PassingTrouble* trouble = registry::find<PassingTrouble>(); trouble != nullptr && trouble->takes(state().current)) {
        // Told in its own words: nothing of it stays for the next error's report.
        state().current = CurrentError{};
        state().saved = SavedError{};
        return;
    }
    StopOnError();
    // The flags lack kFlagPassOn, so ErrorIn returns and the report can be shown. `values` may be
    // an empty function, as when a caller passes {}.
    ErrorIn(QString::fromUtf8(qualifiedName), values ? values() : ReportValues{}, kFlagAddInfo);
    ShowErrorReport();
}

// --- The module's operations -----------------------------------------------------------------

CurrentError& currentError() { return state().current; }
const SavedError& saved() { return state().saved; }

// The frame chain is left alone, since it belongs to procedures that may still be running.
void reset() {
    state() = ModuleState{};
    detail::resetRepeatFilter();
    detail::resetReportFolder();
}

bool StopOnError() {
    ErrPreserve();
    return false;
}

void ErrPreserve() {
    ModuleState& s = state();
    // The first error saved wins: until ErrorIn clears the flag, a further error raised during
    // handling cannot replace it.
    if (s.current.number == 0 || s.saved.preserved) return;
    s.saved.number = s.current.number;
    s.saved.description = s.current.description;
    s.saved.source = s.current.source;
    s.saved.helpFile = s.current.helpFile;
    s.saved.helpContext = QString::number(s.current.helpContext);
    s.saved.line = s.current.line;
    s.saved.systemError = s.current.lastDllError;
    s.saved.preserved = true;
}

// Looks at the saved source, so it tells about the error in hand only after ErrPreserve has copied
// it.
bool IsPropagated() { return state().saved.source == kPropagationMark; }

void ErrRestore() {
    ModuleState& s = state();
    if (!s.saved.preserved) return;
    // The statement number stays that of the current error; everything else is rebuilt from the
    // saved copy.
    const qint32 line = s.current.line;
    s.current = CurrentError{};
    s.current.number = s.saved.number;
    s.current.source = s.saved.source;
    s.current.description = s.saved.description;
    if (!s.saved.helpContext.isEmpty()) s.current.helpContext = s.saved.helpContext.toInt();
    s.current.helpFile = s.saved.helpFile;
    s.current.line = line;
}

// Adds one procedure to the report. The first procedure writes the header, and the growing text
// then travels as the description of the rethrown error, with the propagation mark as its source.
// Each outer procedure recognises the mark and appends only its own call-stack line.
void ErrorIn(const QString& methodName, const ReportValues& paramValues, qint32 errFlags) {
    ModuleState& s = state();
    if (s.current.number == 0 && !s.saved.preserved) {
        s.current.number = ERR_GENERAL;
        s.current.description = QStringLiteral(
            "ErrorIn: Error information was lost. To fix: call ErrPreserve before doing anything "
            "in error handler.");
    }
    ErrPreserve();
    // Silent numbers are passed on with their own source and description and leave no report.
    // ERR_GENERAL lies one above the silent range, so it is reported.
    if (isSilent(s.saved.number)) {
        s.saved.reportText.clear();
    } else if (errFlags & kFlagAddInfo) {
        // "M.F(a,b)" is split into the method "M.F" and the names "a,b". A name with an opening
        // parenthesis must end with the closing one, because the last character is cut off unseen.
        const qsizetype paren = methodName.indexOf(QLatin1Char('('));
        const QString method = paren < 0 ? methodName : methodName.left(paren);
        const QString names = paren < 0 ? QString() : methodName.mid(paren + 1).chopped(1);
        if (IsPropagated()) {
            s.saved.reportText = s.saved.description;
        } else {
            s.saved.reportText = filledHeader(method) + systemErrorLine();
        }
        const QString values = valuesText(names, paramValues);
        appendLine(callStackLine(method, values));
        if (!s.pendingValueLines.isEmpty()) {
            appendLine(s.pendingValueLines);
            s.pendingValueLines.clear();
        }
        s.saved.source = kPropagationMark;
        s.saved.description = s.saved.reportText;
    }
    // ErrRestore does nothing unless the error is still marked as preserved, so the flag is
    // cleared only afterwards. Clearing it lets the next procedure save the error anew with its
    // own statement number.
    ErrRestore();
    s.saved.preserved = false;
    if (errFlags & kFlagPassOn) {
        const CurrentError& c = s.current;
        throw vb::VbError(c.number, c.description, c.source, c.helpFile, c.helpContext, c.lastDllError);
    }
}

QString GetErrorText() {
    if (!state().saved.reportText.isEmpty()) return state().saved.reportText;
    if (IsPropagated()) return state().current.description;
    return {};
}

// --- Values of parameters --------------------------------------------------------------------

ReportValue toReportValue(const vb::Variant& v) { return ReportValue(v); }
ReportValue toReportValue(const QString& s) { return ReportValue(vb::Variant(s)); }
// Without this overload a string literal would convert to bool and be shown as True.
ReportValue toReportValue(const char* s) { return ReportValue(vb::Variant(s)); }
ReportValue toReportValue(bool b) { return ReportValue(vb::Variant(b)); }
ReportValue toReportValue(int i) { return ReportValue(vb::Variant(qint32(i))); }
// Goes through a double, so whole numbers of up to 15 digits are shown in full and longer ones are
// rounded.
ReportValue toReportValue(qint64 i) { return ReportValue(vb::Variant(double(i))); }
ReportValue toReportValue(double d) { return ReportValue(vb::Variant(d)); }
ReportValue toReportValue(vb::VbDate d) { return ReportValue(vb::Variant(d)); }
ReportValue toReportValue(std::nullptr_t) { return ReportValue::object(QStringLiteral("Nothing")); }
ReportValue toReportValue(const Secret&) { return ReportValue::secret(); }
ReportValue toReportValue(const ReportValue& v) { return v; }
// The object's own name is preferred; an unnamed QWidget is shown as "{QWidget}". With args() this
// runs only once an error is reported, so the object must still exist then.
ReportValue toReportValue(const QObject* object) {
    if (!object) return ReportValue::object(QStringLiteral("Nothing"));
    const QString name = object->objectName();
    return ReportValue::object(name.isEmpty() ? QString::fromLatin1(object->metaObject()->className()) : name);
}

}  // namespace ErrTrap
