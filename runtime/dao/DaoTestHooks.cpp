/*
 * Keeps one process-wide hook in a function-local static, empty until one is set, and hands back
 * the previous hook so that a test can restore it.
 */
#include "runtime/dao/DaoTestHooks.h"

#include <utility>

namespace dao::testhooks {
namespace {
FileStepHook& currentHook() {
    static FileStepHook hook;
    return hook;
}
}  // namespace

FileStepHook setFileStepHook(FileStepHook hook) {
    FileStepHook previous = std::move(currentHook());
    currentHook() = std::move(hook);
    return previous;
}

void runFileStepHook(FileStep step, const QString& temporaryPath) {
    if (currentHook())
        currentHook()(step, temporaryPath);
}
}  // namespace dao::testhooks
