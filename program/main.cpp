// The program's entry point.

#include "program/CommandLine.h"
#include "program/ProgramApplication.h"
#include "program/ProgramRun.h"

int main(int argc, char** argv) {
    if (const std::optional<int> answered = program::AnswerInformationRequest(argc, argv)) return *answered;
    program::ChoosePlatform();
    program::ProgramApplication app(argc, argv);
    return program::Run(app);
}
