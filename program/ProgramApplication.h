#pragma once
// The program's application object: a QApplication that marks every event it delivers, so
// that the program knows whether a handler runs on the user's own input (os::handlingUserInput).

#include <QApplication>

namespace program {

class ProgramApplication final : public QApplication {
public:
    ProgramApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace program
