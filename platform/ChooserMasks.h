#pragma once
// The masks of the file choosers ("Description|pattern|Description|pattern", see
// CFileDialog::setMask), in the language of the interface texts.

#include <QString>

namespace platform {

/// Every file: "*", so that programs and scripts without a dot in their names show too.
QString anyFileMask();
/// The sound files the sound library plays here: all of them first, then each format.
QString soundFileMask();

}  // namespace platform
