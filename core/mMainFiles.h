#pragma once
// The start procedure's existence test, used throughout the program.

#include <QString>

namespace mMain {

/// True when a file or folder of exactly this path exists. No wildcards: "*" names a file
/// called "*". The empty path is False.
bool FileExist(const QString& FilePath);

}  // namespace mMain
