/*
 * Hands the path to mCommon::pathExists inside ErrTrap::passOn, together with the call's name and
 * argument.
 */
#include "core/mMainFiles.h"

#include "core/ErrTrap.h"
#include "core/mCommonPaths.h"

namespace mMain {

bool FileExist(const QString& FilePath) {
    return ErrTrap::passOn("mMain.FileExist(FilePath)", ErrTrap::args(FilePath),
                           [&] { return mCommon::pathExists(FilePath); });
}

}  // namespace mMain
