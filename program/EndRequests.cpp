/*
 * Brings end signals and the session manager's request to one shutdown, endProgram. A signal's
 * handler only writes a byte to a socket pair; the notifier then runs onSignal in the event loop,
 * where windows may be touched. The pair is global, so a second object alive at once would
 * overwrite the first one's descriptors.
 */
#include "program/EndRequests.h"

#include "ui/main/Form1.h"
#include "ui/main/mMainWindow.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace program {

namespace {

/// The two ends of the pipe from the signal handler to the event loop.
int gSignalPipe[2] = {-1, -1};

void onEndSignal(int) {
    const char byte = 1;
    // Only what is safe inside a signal handler: the event loop does the rest.
    [[maybe_unused]] const ssize_t written = ::write(gSignalPipe[0], &byte, 1);
}

}  // namespace

EndRequests::EndRequests() {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, gSignalPipe) == 0) {
        notifier_ = std::make_unique<QSocketNotifier>(gSignalPipe[1], QSocketNotifier::Read);
        connect(notifier_.get(), &QSocketNotifier::activated, this, &EndRequests::onSignal);
        struct sigaction action = {};
        action.sa_handler = onEndSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (const int signal : {SIGTERM, SIGHUP, SIGINT}) ::sigaction(signal, &action, nullptr);
    }
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::commitDataRequest, this, [](QSessionManager&) { endProgram(); });
}

EndRequests::~EndRequests() {
    // The default handling comes back before the descriptors close, so the handler can't write to
    // a closed or reused one.
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) ::signal(signal, SIG_DFL);
    notifier_.reset();
    for (int& fd : gSignalPipe) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
}

void EndRequests::onSignal() {
    char byte = 0;
    // Takes one byte per activation; left unread, it would keep the notifier firing.
    [[maybe_unused]] const ssize_t read = ::read(gSignalPipe[1], &byte, 1);
    endProgram();
}

void EndRequests::endProgram() {
    if (gForm1 != nullptr && gForm1->isLoaded()) {
        gForm1->Unload(Form1::UnloadMode::SessionEnd);
        return;
    }
    // Without a loaded window the shutdown runs here, unless it has already run.
    if (!mMain::ClosingDone()) mMain::Closing();
    QCoreApplication::exit(0);
}

}  // namespace program
