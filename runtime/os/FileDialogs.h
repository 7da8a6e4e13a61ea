#pragma once
// The open, save and folder dialogs of the desktop.

#include <QString>
#include <QStringList>

class QFileDialog;
class QWidget;

namespace os {

struct FileDialogRequest {
    enum class Mode { Open, Save };
    Mode mode = Mode::Open;
    QWidget* owner = nullptr;
    QString title;            // empty: the dialog's own title
    QString initialFolder;
    QString initialName;
    QStringList filters;      // "Description (*.a *.b)" each
    int selectedFilter = 0;   // index into filters
    QString defaultSuffix;    // appended to a typed name without extension (no dot)
    bool fileMustExist = true;
    bool confirmOverwrite = true;
    bool multiSelect = false;
};

struct FileDialogAnswer {
    bool accepted = false;
    QStringList files;        // absolute paths
    int selectedFilter = -1;
};

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    virtual FileDialogAnswer chooseFile(const FileDialogRequest& request) = 0;
    /// The chosen folder, or the empty text when the user cancels.
    virtual QString chooseFolder(QWidget* owner, const QString& title, const QString& initialFolder) = 0;
};

/// QFileDialog.
class QtFileDialogs : public FileDialogs {
public:
    FileDialogAnswer chooseFile(const FileDialogRequest& request) override;
    QString chooseFolder(QWidget* owner, const QString& title, const QString& initialFolder) override;
};

/// Sets up a dialog for `request` (mode, filters, folder, name, suffix, prompts).
void configureFileDialog(QFileDialog& dialog, const FileDialogRequest& request);

}  // namespace os
