// The program's entry point.

#include "program/CommandLine.h"
#include "program/ProgramApplication.h"
#include "program/ProgramRun.h"

#include <malloc.h>

int main(int argc, char** argv) {
    // The window's drawing hands large fills to short-lived threads: they share the program's own
    // heap instead of each keeping an allocator arena of its own while the program waits.
    mallopt(M_ARENA_MAX, 1);
    if (const std::optional<int> answered = program::AnswerInformationRequest(argc, argv)) return *answered;
    program::ChoosePlatform(argc, argv);
    program::ProgramApplication app(argc, argv);
    return program::Run(app);
}
