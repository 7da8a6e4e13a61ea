/*
 * Turns the caller's mask, mode and flags into a request for the desktop's file chooser and writes
 * the answer back into the same fields. FileName and FileNames both go through ShowDialog, which
 * converts the mask, fills in missing flags, builds the request, and then either hands the first
 * chosen path to takeChoice or empties the record. Because input and result share their fields,
 * properties must be set before a showing, and the folder, title and offsets read after it.
 */
#include "platform/CFileDialog.h"

#include "platform/ChooserMasks.h"
#include "runtime/os/FileDialogs.h"
#include "runtime/os/FocusReturn.h"
#include "runtime/os/Services.h"
#include "runtime/vb/VbError.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

/// A description without the pattern it may already show in parentheses at its end.
QString bareDescription(const QString& description) {
    // Cuts one closing pair without nested brackets: "Sound (*.wav)" becomes "Sound", so filtersOf
    // can add the patterns without showing them twice.
    static const QRegularExpression trailingPattern(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    return QString(description).remove(trailingPattern);
}

os::FileDialogRequest requestFor(qint32 mode, qint32 flags) {
    os::FileDialogRequest request;
    request.mode = mode == CFileDialog::kModeSave ? os::FileDialogRequest::Mode::Save
                                                  : os::FileDialogRequest::Mode::Open;
    // Only these three flags reach the chooser; the other bits do not change the request.
    request.fileMustExist = (flags & CFileDialog::OFN_FILEMUSTEXIST) != 0;
    request.confirmOverwrite = (flags & CFileDialog::OFN_OVERWRITEPROMPT) != 0;
    request.multiSelect = (flags & CFileDialog::OFN_ALLOWMULTISELECT) != 0;
    return request;
}

}  // namespace

void CFileDialog::setDialogMode(qint32 mode) {
    dialogMode_ = mode;
    flags_ = mode == kModeOpen ? kOpenFlags : mode == kModeSave ? kSaveFlags : 0;
}

qint16 CFileDialog::DefaultFilterIndex() const {
    // Tested before the cast, which would otherwise turn 32768 into -32768 without an error.
    if (filterIndex_ > 32767 || filterIndex_ < -32768) vb::Raise(vb::err::kOverflow);
    return qint16(filterIndex_);
}

QString CFileDialog::MaskToFilter(const QString& mask) {
    const QString trimmed = mask.trimmed();
    if (trimmed.isEmpty()) return {};
    return QString(trimmed).replace(QLatin1Char('|'), QChar(0)) + QChar(0) + QChar(0);
}

QStringList CFileDialog::filtersOf(const QString& convertedMask) {
    const QStringList items = convertedMask.split(QChar(0), Qt::SkipEmptyParts);
    QStringList filters;
    // Items go in pairs, so a last description without a pattern is dropped. "Sound (*.wav)" with
    // "*.wav;*.mp3" gives "Sound (*.wav *.mp3)".
    for (qsizetype i = 0; i + 1 < items.size(); i += 2) {
        const QString patterns = QString(items.at(i + 1)).replace(QLatin1Char(';'), QLatin1Char(' '));
        filters.append(QStringLiteral("%1 (%2)").arg(bareDescription(items.at(i)), patterns.simplified()));
    }
    return filters;
}

QString CFileDialog::GetFileTitle(const QString& path) const { return QFileInfo(path).fileName(); }

// dialogMode_ is kept, so the object can be shown again; ShowDialog then refills the zeroed flags
// from it.
void CFileDialog::clearRecord() {
    owner_ = nullptr;
    mask_.clear();
    customFilter_.clear();
    filterIndex_ = 0;
    fileName_.clear();
    chosen_.clear();
    fileTitle_.clear();
    path_.clear();
    title_.clear();
    flags_ = 0;
    fileOffset_ = 0;
    extensionOffset_ = 0;
    extension_.clear();
}

void CFileDialog::takeChoice(const QString& fullPath) {
    const QFileInfo chosen(fullPath);
    fileName_ = fullPath;
    fileTitle_ = chosen.fileName();
    // For "/home/a/b.txt" the name has 5 of 13 characters, so the offset is 8, the folder
    // "/home/a/" keeps its slash, and the extension "txt" starts at 10.
    fileOffset_ = qint16(fullPath.size() - fileTitle_.size());
    path_ = fullPath.left(fileOffset_);
    const qsizetype dot = fileTitle_.lastIndexOf(QLatin1Char('.'));
    // A name without extension has none (not the whole path, as an offset of 0 would give).
    extensionOffset_ = dot < 0 ? 0 : qint16(fileOffset_ + dot + 1);
    extension_ = dot < 0 ? QString() : fileTitle_.mid(dot + 1);
}

bool CFileDialog::ShowDialog() {
    const QString converted = MaskToFilter(mask_.isEmpty() ? platform::anyFileMask() : mask_);
    if (!mask_.isEmpty()) mask_ = converted;
    if (flags_ == 0) flags_ = dialogMode_ == kModeOpen ? kOpenFlags : dialogMode_ == kModeSave ? kSaveFlags : 0;
    lastError_ = 0;
    if (dialogMode_ != kModeOpen && dialogMode_ != kModeSave) {
        clearRecord();
        return false;
    }
    os::FileDialogRequest request = requestFor(dialogMode_, flags_);
    request.owner = owner_;
    request.title = title_;
    request.initialFolder = path_;
    request.initialName = fileName_;
    request.filters = filtersOf(converted);
    // The property counts from 1 and the request from 0; an unset index of 0 picks the first
    // filter.
    request.selectedFilter = filterIndex_ > 0 ? filterIndex_ - 1 : 0;
    request.defaultSuffix = extension_;
    // The lambda limits the guard's life to the time the chooser is open: it is destroyed before
    // the answer is looked at.
    const os::FileDialogAnswer answer = [&] {
        const os::FocusReturn focusReturn;
        return os::services().fileDialogs().chooseFile(request);
    }();
    if (!answer.accepted || answer.files.isEmpty()) {
        clearRecord();
        return false;
    }
    chosen_ = answer.files;
    if (answer.selectedFilter >= 0) filterIndex_ = answer.selectedFilter + 1;
    customFilter_.clear();  // the desktop's dialog has no filter of the user's own
    takeChoice(answer.files.constFirst());
    // Several files have no single title, but fileName_, the folder and the offsets still describe
    // the first one.
    if (request.multiSelect && answer.files.size() > 1) fileTitle_.clear();
    return true;
}

QString CFileDialog::FileName() {
    if (!ShowDialog()) return {};
    return fileName_;
}

QStringList CFileDialog::FileNames() {
    if (!ShowDialog()) return {};
    return chosen_;
}
