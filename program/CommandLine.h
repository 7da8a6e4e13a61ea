#pragma once
// The command line's requests for information: `--help` (or `-h`) and `--version` are answered
// on standard output before anything else happens. The program then ends with exit code 0:
// no window, no lock of the running copy, nothing stored, no display needed. Any other command
// line names the task database (mMain::ChooseDatabasePath).

#include <QString>
#include <QStringList>
#include <optional>

namespace program {

enum class InformationRequest { Help, Version };

/// The request the arguments (the program's name left out) make, if any.
std::optional<InformationRequest> InformationRequestOf(const QStringList& arguments);

/// What is printed for the request: the usage in the chosen language (`programName` the name
/// the program was started by), or the program's name and version.
QString InformationText(InformationRequest request, const QString& programName);

/// Answers an information request of the command line: prints its text and returns the exit
/// code; nothing when the command line makes none (the program starts).
std::optional<int> AnswerInformationRequest(int argc, char** argv);

}  // namespace program
