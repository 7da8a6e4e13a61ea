#pragma once
// Facts of the running program that the language runtime answers, as App.Title does: the
// program's title names its settings store, its data folder and the source of its run-time
// errors. Defined here once; the program's modules name it through this header.

#include <QString>

namespace vb {

/// The program's title (App.Title).
inline const QString kProgramTitle = QStringLiteral("Quillaby");

}  // namespace vb
