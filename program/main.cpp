// The program's entry point.

#include "program/ProgramRun.h"

#include <QApplication>

int main(int argc, char** argv) {
    program::ChoosePlatform();
    QApplication app(argc, argv);
    return program::Run(app);
}
