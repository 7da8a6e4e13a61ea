/*
 * Keeps questions in a queue and opens them one by one from a timer. ask() stores a question and
 * starts the single-shot timer; its timeout runs next(), which looks again later while free() is
 * false and else runs the first question. When that ends, the timer starts again if others are
 * kept.
 */
#include "runtime/os/QuestionTurns.h"

#include "runtime/os/SecretStore.h"

#include <QApplication>
#include <algorithm>

namespace os {
namespace {

/// How often kept questions look whether they may open.
constexpr int kRetryMs = 100;

int& modalWindowsOpen() {
    static int count = 0;
    return count;
}

bool widgetModalOrPopupOpen() {
    // Without a QApplication there are no widgets to ask about.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return false;
    return QApplication::activeModalWidget() != nullptr || QApplication::activePopupWidget() != nullptr;
}

}  // namespace

ModalWindowOpen::ModalWindowOpen() { ++modalWindowsOpen(); }

ModalWindowOpen::~ModalWindowOpen() { --modalWindowsOpen(); }

QuestionTurns& QuestionTurns::instance() {
    // The QPointer turns null when the application object deletes the queue, so a later
    // application gets a new one.
    static QPointer<QuestionTurns> queue;
    if (queue == nullptr) queue = new QuestionTurns(QCoreApplication::instance());
    return *queue;
}

QuestionTurns::QuestionTurns(QObject* parent) : QObject(parent) {
    retry_.setInterval(kRetryMs);
    retry_.setSingleShot(true);
    connect(&retry_, &QTimer::timeout, this, &QuestionTurns::next);
}

void QuestionTurns::ask(const QObject* context, std::function<void()> question, const QString& topic) {
    Kept kept{context, context != nullptr, std::move(question), topic};
    const auto sameTopic = [&topic](const Kept& other) { return !topic.isEmpty() && other.topic == topic; };
    const auto found = std::find_if(kept_.begin(), kept_.end(), sameTopic);
    // The replacement keeps the old place: with A and B kept, a new A is still asked before B.
    if (found != kept_.end()) *found = std::move(kept);
    else kept_.push_back(std::move(kept));
    // Never from inside the handler that asks: in a turn of its own.
    if (!retry_.isActive()) retry_.start(0);
}

bool QuestionTurns::free() const {
    return !asking_ && modalWindowsOpen() == 0 && !secretRequestOpen() && !widgetModalOrPopupOpen();
}

void QuestionTurns::dropGone() {
    // A null pointer alone could also mean that no context was given, hence hasContext.
    std::erase_if(kept_, [](const Kept& kept) { return kept.hasContext && kept.context == nullptr; });
}

void QuestionTurns::next() {
    dropGone();
    if (kept_.empty()) return;
    if (!free()) {
        retry_.start(kRetryMs);
        return;
    }
    // Taken out of the queue before it runs, because its nested event loop may call ask() and
    // change kept_.
    const std::function<void()> question = std::move(kept_.front().question);
    kept_.pop_front();
    asking_ = true;
    // A question that fails reports its own error; the queue goes on all the same.
    struct Done {
        QuestionTurns& queue;
        // As a destructor this runs even when the question throws; otherwise asking_ would stay
        // true and block the queue.
        ~Done() {
            queue.asking_ = false;
            if (!queue.kept_.empty() && !queue.retry_.isActive()) queue.retry_.start(0);
        }
    } done{*this};
    question();
}

}  // namespace os
