#pragma once
// Recording fakes of the host services (runtime/os), for tests that link runtime_os.
// Each records what it was asked and answers as the test told it.

#include "runtime/os/DesktopNotifications.h"
#include "runtime/os/DnsConfiguration.h"
#include "runtime/os/FileDialogs.h"
#include "runtime/os/Launcher.h"
#include "runtime/os/LocaleInfo.h"
#include "runtime/os/MessageBoxes.h"
#include "runtime/os/QuestionTurns.h"
#include "runtime/os/Screens.h"
#include "runtime/os/SecretStore.h"
#include "runtime/os/SoundDevice.h"
#include "runtime/os/SpecialFolders.h"
#include "runtime/os/TrayIcon.h"
#include "runtime/os/WindowFrame.h"
#include "runtime/registry/Registry.h"
#include "tests/support/EventLoopWait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QList>
#include <QMap>
#include <QStringList>
#include <QThread>
#include <QUrl>
#include <deque>
#include <functional>
#include <optional>

namespace testsupport {

class FakeLocale : public os::LocaleInfo {
public:
    Qt::DayOfWeek firstDay = Qt::Sunday;
    bool is24Hour = false;
    QString am = QStringLiteral("AM");
    QString pm = QStringLiteral("PM");
    QString timeFormat = QStringLiteral("h:mm AP");
    QString secondsFormat = QStringLiteral("h:mm:ss AP");

    Qt::DayOfWeek firstDayOfWeek() const override { return firstDay; }
    bool uses24HourClock() const override { return is24Hour; }
    QString amText() const override { return am; }
    QString pmText() const override { return pm; }
    QString timeFormatWithoutSeconds() const override { return timeFormat; }
    QString monthName(int month, QLocale::FormatType type) const override {
        return QLocale::c().monthName(month, type);
    }
    QString dayName(int day, QLocale::FormatType type) const override {
        return QLocale::c().dayName(day, type);
    }
    QString formatTimeWithoutSeconds(QTime time) const override { return format(time, timeFormat); }
    QString formatTimeWithSeconds(QTime time) const override { return format(time, secondsFormat); }

private:
    QString format(QTime time, const QString& form) const {
        QString text = QLocale::c().toString(time, form);
        return text.replace(QStringLiteral("AM"), am).replace(QStringLiteral("PM"), pm);
    }
};

class FakeLauncher : public os::Launcher {
public:
    struct Run {
        QString program;
        QStringList arguments;
    };
    QList<QUrl> openedUrls;
    QList<Run> runs;
    QStringList shownInFileManager;
    os::LaunchResult answer{os::LaunchStatus::Started, {}};

    os::LaunchResult openUrl(const QUrl& url) override {
        openedUrls.append(url);
        return answer;
    }
    os::LaunchResult run(const QString& program, const QStringList& arguments) override {
        runs.append({program, arguments});
        return answer;
    }
    os::LaunchResult showInFileManager(const QString& path) override {
        shownInFileManager.append(path);
        return answer;
    }
};

class FakeSoundDevice : public os::SoundDevice {
public:
    QStringList calls;  // "open <path> <alias>", "play <alias>", "stop <alias>", "close <alias>"
    bool openSucceeds = true;
    bool playSucceeds = true;

    bool open(const QString& path, const QString& alias) override {
        calls.append(QStringLiteral("open %1 %2").arg(path, alias));
        return openSucceeds && !path.isEmpty();
    }
    bool play(const QString& alias) override {
        calls.append(QStringLiteral("play ") + alias);
        return playSucceeds;
    }
    void stop(const QString& alias) override { calls.append(QStringLiteral("stop ") + alias); }
    void close(const QString& alias) override { calls.append(QStringLiteral("close ") + alias); }
};

class FakeSpecialFolders : public os::SpecialFolders {
public:
    QString documentsFolder = QStringLiteral("/home/user/Documents");
    QString homeFolder = QStringLiteral("/home/user");
    QString documents() const override { return documentsFolder; }
    QString home() const override { return homeFolder; }
};

class FakeScreens : public os::Screens {
public:
    QList<os::ScreenArea> areas{{QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040)}};
    double twipsX = 15.0;
    double twipsY = 15.0;
    bool placing = true;  ///< false: the desktop places the windows itself (native Wayland)
    QList<os::ScreenArea> screens() const override { return areas; }
    double twipsPerPixelX() const override { return twipsX; }
    double twipsPerPixelY() const override { return twipsY; }
    bool placesWindows() const override { return placing; }
};

/// Answers message boxes from a queue (the default answer of the box when the queue is empty)
/// and records every box shown.
class FakeMessageBoxes : public os::MessageBoxes {
public:
    struct Shown {
        QString prompt;
        int style;
        QString title;
    };
    QList<Shown> shown;
    std::deque<int> answers;

    int show(QWidget*, const QString& prompt, int style, const QString& title) override {
        shown.append({prompt, style, title});
        if (answers.empty()) return os::msgbox::defaultAnswer(style);
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

class FakeFileDialogs : public os::FileDialogs {
public:
    QList<os::FileDialogRequest> fileRequests;
    os::FileDialogAnswer fileAnswer;
    struct FolderRequest {
        QString title;
        QString initialFolder;
    };
    QList<FolderRequest> folderRequests;
    QString folderAnswer;

    os::FileDialogAnswer chooseFile(const os::FileDialogRequest& request) override {
        fileRequests.append(request);
        return fileAnswer;
    }
    QString chooseFolder(QWidget*, const QString& title, const QString& initialFolder) override {
        folderRequests.append({title, initialFolder});
        return folderAnswer;
    }
};

/// A window without a widget: a name, a rectangle and a state.
class FakeWindowFrame : public os::WindowFrame {
public:
    explicit FakeWindowFrame(QString windowName, QRect initial = QRect(100, 100, 400, 300))
        : rect(initial), windowName_(std::move(windowName)) {}
    QRect rect;
    State windowState = State::Normal;
    QSize minimum, maximum;
    QList<int> fades;
    /// The size its contents ask for; layOut() gives it to the window (invalid: its size).
    QSize hint;
    /// The owner's frame (null: no owner shown).
    QRect owner;

    QString name() const override { return windowName_; }
    QRect frameGeometry() const override { return rect; }
    void moveFrameTo(QPoint topLeft) override { rect.moveTopLeft(topLeft); }
    void resizeFrame(QSize size) override { rect.setSize(size); }
    QSize sizeHint() const override { return hint.isValid() ? hint : rect.size(); }
    void layOut() override {
        if (hint.isValid()) rect.setSize(hint);
    }
    QRect ownerFrame() const override { return owner; }
    QMargins decorations() const override { return frame; }
    /// The desktop's frame around it.
    QMargins frame;
    State state() const override { return windowState; }
    void setState(State state) override { windowState = state; }
    void setSizeLimits(QSize min, QSize max) override {
        minimum = min;
        maximum = max;
    }
    void fadeOut(int milliseconds) override { fades.append(milliseconds); }

private:
    QString windowName_;
};

/// A secret store in memory that answers later, through the event loop, as a keyring does;
/// `available` false makes it answer like a missing keyring, `refuseWrites` like a keyring whose
/// user dismissed the prompt of a write. With `holdAnswers`, requests wait (as behind a keyring
/// prompt left open) until answerHeld(); the store's state is taken when they are answered.
class FakeSecretStore : public os::SecretStore {
public:
    QMap<QString, QString> secrets;
    bool available = true;
    bool refuseWrites = false;
    bool holdAnswers = false;
    /// The store stands for the private file (no keyring answered).
    bool inFile = false;
    /// Every request, in its order: "write <key>", "read <key>", "remove <key>".
    QStringList asked;

    bool keepsSecretsInFile() const override { return inFile; }
    qsizetype held() const { return held_.size(); }
    /// Answers the held requests in their order, each reply from the event loop.
    void answerHeld() {
        std::deque<std::function<void()>> held = std::move(held_);
        held_.clear();
        for (const std::function<void()>& answer : held) answer();
    }
    /// The secret a row's "secret-store:<key>" reference names; empty when there is none.
    QString secretNamedBy(const QString& reference) const {
        return secrets.value(reference.mid(QStringLiteral("secret-store:").size()));
    }

protected:
    void startWrite(const QString& key, const QString& secret, Reply reply) override {
        asked << QStringLiteral("write ") + key;
        later(reply, [this, key, secret]() -> Answer {
            if (!available) return {Status::Unavailable, {}};
            if (refuseWrites) return {Status::Failed, {}};
            secrets[key] = secret;
            return {Status::Ok, {}};
        });
    }
    void startRead(const QString& key, Reply reply) override {
        asked << QStringLiteral("read ") + key;
        later(reply, [this, key]() -> Answer {
            if (!available) return {Status::Unavailable, {}};
            if (!secrets.contains(key)) return {Status::NotFound, {}};
            return {Status::Ok, secrets.value(key)};
        });
    }
    void startRemove(const QString& key, Reply reply) override {
        asked << QStringLiteral("remove ") + key;
        later(reply, [this, key]() -> Answer {
            if (!available) return {Status::Unavailable, {}};
            secrets.remove(key);
            return {Status::Ok, {}};
        });
    }

private:
    /// The answer is worked out when it is given (at once, or when a held request is answered)
    /// and reaches the reply in a later turn of the event loop; nothing reaches it once the
    /// store has gone.
    void later(const Reply& reply, std::function<Answer()> answer) {
        auto give = [this, reply, answer = std::move(answer)] { os::answerLater(reply, answer(), &context_); };
        if (holdAnswers) held_.push_back(std::move(give));
        else give();
    }
    QObject context_;
    std::deque<std::function<void()>> held_;
};

/// Lets the event loop run until no request to the installed secret store waits any more and
/// no question kept by os::QuestionTurns waits for its turn (held requests stay held: the loop
/// stops when only they are left).
inline void settleSecrets(int timeoutMs = 5000) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        auto* fake = dynamic_cast<FakeSecretStore*>(registry::find<os::SecretStore>());
        const bool requests = os::secretRequestOpen() && (fake == nullptr || fake->held() == 0);
        const os::QuestionTurns& questions = os::QuestionTurns::instance();
        if (!requests && (questions.waiting() == 0 || !questions.free())) return;
        QThread::msleep(1);
    }
}

/// Runs one request to a secret store until its reply came (the event loop turns meanwhile, at
/// most `timeoutMs`); what the reply said. For tests that look at a store on its own.
inline os::SecretStore::Answer answerOf(const std::function<void(const os::SecretStore::Reply&)>& request,
                                        int timeoutMs = 20000) {
    std::optional<os::SecretStore::Answer> answer;
    request([&answer](const os::SecretStore::Answer& given) { answer = given; });
    turnUntil([&answer] { return answer.has_value(); }, timeoutMs);
    return answer.value_or(os::SecretStore::Answer{os::SecretStore::Status::Failed, QStringLiteral("no reply")});
}
inline os::SecretStore::Status writeSecret(os::SecretStore& store, const QString& key, const QString& secret) {
    return answerOf([&](const os::SecretStore::Reply& reply) { store.write(key, secret, reply); }).status;
}
inline os::SecretStore::Answer readSecret(os::SecretStore& store, const QString& key) {
    return answerOf([&](const os::SecretStore::Reply& reply) { store.read(key, reply); });
}
inline os::SecretStore::Status removeSecret(os::SecretStore& store, const QString& key) {
    return answerOf([&](const os::SecretStore::Reply& reply) { store.remove(key, reply); }).status;
}

/// A resolver configuration that names what the test says (a loopback server of its own).
class FakeDnsConfiguration : public os::DnsConfiguration {
public:
    os::ResolverConfiguration config;
    mutable int reads = 0;
    os::ResolverConfiguration read() const override {
        ++reads;
        return config;
    }
};

/// Records what the tray icon was asked; `available` is the desktop's notification area.
/// click() and openMenu() are the user's clicks on the icon.
class FakeTrayIcon : public os::TrayIcon {
public:
    struct Balloon {
        QString title;
        QString text;
        int iconKind;
    };
    bool available = true;
    bool shown = false;
    /// Where the desktop shows the icon.
    QRect iconRect;
    QString imageKey;
    QString tip;
    QStringList calls;  // "add <key>|<tip>", "modify <key>|<tip>", "remove"
    QList<Balloon> balloons;  // the balloons shown, cut as the icon cuts them

    bool isAvailable() const override { return available; }
    bool add(const QString& key, const QIcon&, const QString& newTip) override {
        calls.append(QStringLiteral("add %1|%2").arg(key, newTip));
        if (!available) return false;
        shown = true;
        imageKey = key;
        tip = newTip;
        return true;
    }
    bool modify(const QString& key, const QIcon&, const QString& newTip) override {
        calls.append(QStringLiteral("modify %1|%2").arg(key, newTip));
        if (!shown) return false;
        imageKey = key;
        tip = newTip;
        return true;
    }
    void remove() override {
        calls.append(QStringLiteral("remove"));
        shown = false;
    }
    bool isShown() const override { return shown; }
    QRect geometry() const override { return shown ? iconRect : QRect(); }
    void showBalloon(const QString& title, const QString& text, int iconKind) override {
        if (shown) balloons.append({os::balloonTitle(title), os::balloonText(text), iconKind});
    }

    void click(os::TrayClick kind) const { clicked(kind); }
    /// Fills `menu` as a right click on the icon would.
    void openMenu(QMenu& menu) const { buildMenu(menu); }
};

/// Records the messages handed to the desktop's notification service; `available` false
/// answers like a desktop without one.
class FakeNotifications : public os::DesktopNotifications {
public:
    struct Message {
        QString title;
        QString text;
        int iconKind;
    };
    bool available = true;
    QList<Message> messages;

    bool notify(const QString& title, const QString& text, int iconKind) override {
        if (!available) return false;
        messages.append({os::balloonTitle(title), os::balloonText(text), iconKind});
        return true;
    }
};

}  // namespace testsupport
