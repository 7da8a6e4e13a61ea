#pragma once
// The error framework: every trapping procedure hands its run-time errors to ErrTrap, which
// builds one report text that grows by a call-stack line per procedure the error passes through.
//
// The idiom (the only way procedures trap errors):
//
//   // lower-level: on error, adds this procedure's line to the report and passes the error on
//   QString mCommon::OpenInExplorerList(QWidget* frm, const QString& pPath, bool pIsFile) {
//       return ErrTrap::passOn("mCommon.OpenInExplorerList(frm,pPath,pIsFile)",
//                              ErrTrap::args(frm, pPath, pIsFile), [&] {
//           ErrTrap::line(10);   // optional statement numbers, where the report gains from them
//           ...
//       });
//   }
//   // top-level (events, timers, the dispatcher, the start procedure): reports and returns
//   void Form1::tmrCheck_Timer() {
//       ErrTrap::topLevel("Form1.tmrCheck_Timer", {}, [&] { ... });
//   }
//
// Parameter values are read only when an error is reported; wrap secrets in ErrTrap::secret()
// so the report shows "***".

#include "runtime/vb/Variant.h"
#include "runtime/vb/VbError.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

class QObject;

namespace ErrTrap {

// --- Constants ------------------------------------------------------------------------------
inline constexpr qint32 ERR_GENERAL = -2147216306;        // &H8004144E
inline constexpr qint32 kSilentFirst = -2147217307;       // &H80041065
inline constexpr qint32 kSilentLast = -2147216307;        // &H8004144D
inline constexpr qint64 kVbObjectError = -2147221504;     // &H80040000
inline constexpr qint32 kFlagPassOn = 1;
inline constexpr qint32 kFlagAddInfo = 2;
inline const QString kPropagationMark = QStringLiteral("ErrTrap.ErrorIn");

inline bool isSilent(qint32 number) { return number >= kSilentFirst && number <= kSilentLast; }

// --- Parameter values as the report shows them ----------------------------------------------
/// One value of a procedure's parameter list, as the report text shows it.
class ReportValue {
public:
    enum class Kind { Value, Object, Array, Missing, Secret };
    ReportValue() : kind_(Kind::Missing) {}
    ReportValue(const vb::Variant& v) : kind_(Kind::Value), value_(v) {}  // NOLINT
    static ReportValue object(const QString& typeName) { return ReportValue(Kind::Object, typeName); }
    static ReportValue array() { return ReportValue(Kind::Array, {}); }
    static ReportValue secret() { return ReportValue(Kind::Secret, {}); }

    Kind kind() const { return kind_; }
    const vb::Variant& value() const { return value_; }
    const QString& typeName() const { return typeName_; }

private:
    ReportValue(Kind k, QString typeName) : kind_(k), typeName_(std::move(typeName)) {}
    Kind kind_;
    vb::Variant value_;
    QString typeName_;
};

using ReportValues = QList<ReportValue>;

/// Marks a parameter whose value must never reach a report (written as "***").
struct Secret {
    const void* unused = nullptr;
};
template <class T>
Secret secret(const T&) { return {}; }

// Conversions of parameter values; add overloads beside a type when it needs one.
ReportValue toReportValue(const vb::Variant& v);
ReportValue toReportValue(const QString& s);
ReportValue toReportValue(const char* s);
ReportValue toReportValue(bool b);
ReportValue toReportValue(int i);
ReportValue toReportValue(qint64 i);
ReportValue toReportValue(double d);
ReportValue toReportValue(vb::VbDate d);
ReportValue toReportValue(const QObject* object);  // "{ClassOrWindowName}", "{Nothing}" when null
ReportValue toReportValue(std::nullptr_t);
ReportValue toReportValue(const Secret&);
ReportValue toReportValue(const ReportValue& v);
template <class T>
ReportValue toReportValue(const QList<T>&) { return ReportValue::array(); }
template <class T, std::enable_if_t<std::is_enum_v<T>, int> = 0>
ReportValue toReportValue(T e) { return toReportValue(static_cast<int>(e)); }
template <class T, std::enable_if_t<std::is_base_of_v<QObject, T>, int> = 0>
ReportValue toReportValue(T* object) { return toReportValue(static_cast<const QObject*>(object)); }

/// The values of a procedure's parameter list, read lazily (only when an error is reported).
using Args = std::function<ReportValues()>;

template <class... A>
Args args(const A&... a) {
    return [&a...]() { return ReportValues{toReportValue(a)...}; };
}

// --- The module's operations ----------------------------------------------------------------
bool StopOnError();
void ErrPreserve();
/// Records the current error for the calling procedure; with kFlagPassOn raises it again.
void ErrorIn(const QString& methodName, const ReportValues& paramValues, qint32 errFlags);
void ErrRestore();
bool IsPropagated();
QString GetErrorText();

/// The current error (the language's Err object): set when a trapping procedure catches one.
struct CurrentError {
    qint32 number = 0;
    QString source;
    QString description;
    QString helpFile;
    qint32 helpContext = 0;
    qint32 line = 0;
    quint32 lastDllError = 0;
};
CurrentError& currentError();

/// The saved (preserved) error and the report text under construction.
struct SavedError {
    qint32 number = 0;
    QString source;
    QString description;
    QString helpFile;
    QString helpContext;
    qint32 line = 0;
    quint32 systemError = 0;
    bool preserved = false;
    QString reportText;
};
const SavedError& saved();
/// Forgets everything (tests).
void reset();

// --- Trouble that is no fault -----------------------------------------------------------------
/// Errors that say a resource is unavailable for a while rather than that the program failed
/// (the task database held by another program, not writable, damaged). The program installs
/// one in the registry (registry::install<ErrTrap::PassingTrouble>); an error it takes at a
/// top-level handler is neither written to the report nor shown as a program error: it tells
/// the user in its own words.
class PassingTrouble {
public:
    virtual ~PassingTrouble() = default;
    /// True when it took the error.
    virtual bool takes(const CurrentError& error) = 0;
};

// --- Report file and window -----------------------------------------------------------------
/// Appends the report to "ErrorReport.txt" and asks for the program-error window, without
/// waiting for it: the caller goes on at once. While a window is open, the same report again
/// is only counted, and no second window opens.
void ShowErrorReport();
void WriteErrorReport(const QString& fileName);
/// The folder that holds the report: the data folder, or the state folder when the data folder
/// could not take the last report.
QString ReportFolder();
bool OpenFileRetry(const QString& path);
bool TryOpenFile(const QString& path);

// --- The idiom ------------------------------------------------------------------------------
/// Sets the statement number of the innermost trapping procedure that is running.
void line(qint32 number);

namespace detail {
class Frame {
public:
    Frame();
    ~Frame();
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;
    qint32 line = 0;
private:
    Frame* outer_;
};
/// Takes the exception in flight as the current error (with the frame's statement number).
void takeCurrentException(const Frame& frame);
/// Forgets the burst counting of the report file (part of reset()).
void resetRepeatFilter();
/// Forgets which folder took the last report (part of reset()).
void resetReportFolder();
}  // namespace detail

/// Runs `body`; on a run-time error records this procedure and passes the error on.
template <class F>
auto passOn(const char* qualifiedName, const Args& values, F&& body) -> decltype(body()) {
    detail::Frame frame;
    try {
        return body();
    } catch (...) {
        detail::takeCurrentException(frame);
    }
    StopOnError();
    ErrorIn(QString::fromUtf8(qualifiedName), values ? values() : ReportValues{},
            kFlagPassOn | kFlagAddInfo);
    throw vb::VbError(ERR_GENERAL, {});  // not reached: ErrorIn raised the error
}

namespace detail {
/// The handler of a top-level procedure: records it, writes and shows the report.
void reportTopLevel(const char* qualifiedName, const Args& values);
}  // namespace detail

/// Runs `body`; on a run-time error records this procedure, writes and shows the report,
/// and returns normally (a function then answers its type's default value).
template <class F, class R = decltype(std::declval<F&>()())>
R topLevel(const char* qualifiedName, const Args& values, F&& body) {
    detail::Frame frame;
    try {
        return body();
    } catch (...) {
        detail::takeCurrentException(frame);
    }
    detail::reportTopLevel(qualifiedName, values);
    if constexpr (!std::is_void_v<R>) return R{};
}

/// The same for a function that answers `fallback` after a failure.
template <class F, class R>
R topLevel(const char* qualifiedName, const Args& values, F&& body, R fallback) {
    bool succeeded = false;
    R result = topLevel(qualifiedName, values, [&]() -> R {
        R answer = body();
        succeeded = true;
        return answer;
    });
    return succeeded ? result : fallback;
}

}  // namespace ErrTrap
