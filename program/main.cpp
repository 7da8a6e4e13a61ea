// The program's entry point.

#include "program/CommandLine.h"
#include "program/ProgramRun.h"

#include <QApplication>

int main(int argc, char** argv) {
    if (const std::optional<int> answered = program::AnswerInformationRequest(argc, argv)) return *answered;
    program::ChoosePlatform();
    QApplication app(argc, argv);
    return program::Run(app);
}
