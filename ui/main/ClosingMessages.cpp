/*
 * Writes messages, questions and balloons to the log through qWarning and returns at once. The
 * remaining calls are forwarded to before_, which is held by reference and must therefore outlive
 * this object.
 */
#include "ui/main/ClosingMessages.h"

#include <QDebug>

namespace mainwindow {

void ClosingMessages::showMessage(const QString& text, Icon) { qWarning().noquote() << "While ending:" << text; }

bool ClosingMessages::askYesNo(const QString& text) {
    qWarning().noquote() << "While ending, answered No:" << text;
    return false;
}

void ClosingMessages::showBalloon(const QString& title, const QString& text, int) {
    qWarning().noquote() << "While ending:" << title << '-' << text;
}

void ClosingMessages::setBusyPointer(bool busy) { before_.setBusyPointer(busy); }

QString ClosingMessages::freeSpaceText(const QString& path) { return before_.freeSpaceText(path); }

void ClosingMessages::reportSkippedData(const QString& text) { before_.reportSkippedData(text); }

}  // namespace mainwindow
