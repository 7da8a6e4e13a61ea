/*
 * Tests whether a path names an existing file or folder; the empty path gives false.
 */
#include "app/mMainFiles.h"

#include "app/ErrTrap.h"

#include <QFileInfo>

namespace mMain {

bool FileExist(const QString& FilePath) {
    return ErrTrap::passOn("mMain.FileExist(FilePath)", ErrTrap::args(FilePath), [&] {
        return !FilePath.isEmpty() && QFileInfo::exists(FilePath);
    });
}

}  // namespace mMain
