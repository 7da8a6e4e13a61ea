/*
 * Carries a FileDialogRequest into a QFileDialog and the user's choice back into a
 * FileDialogAnswer. configureFileDialog does all the setup before chooseFile runs the dialog
 * modally; folder choice bypasses both and uses Qt's ready-made call.
 */
#include "runtime/os/FileDialogs.h"

#include <QFileDialog>

namespace os {
namespace {

void applyModeOptions(QFileDialog& dialog, const FileDialogRequest& request) {
    const bool save = request.mode == FileDialogRequest::Mode::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // The first match wins: saving accepts a new name whatever fileMustExist says, and multiSelect
    // asks for existing files even when fileMustExist is false.
    if (save) dialog.setFileMode(QFileDialog::AnyFile);
    else if (request.multiSelect) dialog.setFileMode(QFileDialog::ExistingFiles);
    else dialog.setFileMode(request.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
}

}  // namespace

void configureFileDialog(QFileDialog& dialog, const FileDialogRequest& request) {
    dialog.setWindowTitle(request.title);
    if (!request.initialFolder.isEmpty()) dialog.setDirectory(request.initialFolder);
    applyModeOptions(dialog, request);
    if (!request.filters.isEmpty()) {
        dialog.setNameFilters(request.filters);
        // An index outside the list is ignored, leaving the dialog's own choice of filter.
        if (request.selectedFilter >= 0 && request.selectedFilter < request.filters.size())
            dialog.selectNameFilter(request.filters.at(request.selectedFilter));
    }
    if (!request.defaultSuffix.isEmpty()) dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.initialName.isEmpty()) dialog.selectFile(request.initialName);
}

FileDialogAnswer QtFileDialogs::chooseFile(const FileDialogRequest& request) {
    QFileDialog dialog(request.owner);
    configureFileDialog(dialog, request);
    FileDialogAnswer answer;
    // A cancelled dialog returns the defaults: not accepted, no files, filter -1.
    if (dialog.exec() != QDialog::Accepted) return answer;
    answer.accepted = true;
    answer.files = dialog.selectedFiles();
    // Gives -1 when the dialog's filter is not in the request's list, as when the request named
    // none.
    answer.selectedFilter = request.filters.indexOf(dialog.selectedNameFilter());
    return answer;
}

QString QtFileDialogs::chooseFolder(QWidget* owner, const QString& title, const QString& initialFolder) {
    return QFileDialog::getExistingDirectory(owner, title, initialFolder, QFileDialog::ShowDirsOnly);
}

}  // namespace os
