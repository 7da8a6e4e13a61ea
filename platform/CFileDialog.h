#pragma once
// The open and save dialog object: the caller sets its properties, reading FileName shows the
// dialog, and the chosen file, its folder and its name are read back. Every use makes a new
// object. Paths use "/".

#include <QString>
#include <QStringList>

class QWidget;

class CFileDialog {
public:
    // Dialog flags (the values of the common dialog record, which callers pass as numbers).
    static constexpr qint32 OFN_OVERWRITEPROMPT = 0x2;
    static constexpr qint32 OFN_HIDEREADONLY = 0x4;
    static constexpr qint32 OFN_NOCHANGEDIR = 0x8;
    static constexpr qint32 OFN_ALLOWMULTISELECT = 0x200;
    static constexpr qint32 OFN_PATHMUSTEXIST = 0x800;
    static constexpr qint32 OFN_FILEMUSTEXIST = 0x1000;
    static constexpr qint32 OFN_CREATEPROMPT = 0x2000;
    static constexpr qint32 OFN_EXPLORER = 0x80000;
    static constexpr qint32 kOpenFlags = 0x8180C;
    static constexpr qint32 kSaveFlags = 0x8280E;
    static constexpr qint32 kModeOpen = 1;
    static constexpr qint32 kModeSave = 2;

    qint32 LastError() const { return lastError_; }
    qint16 FileOffset() const { return fileOffset_; }
    qint16 ExtensionOffset() const { return extensionOffset_; }
    QString CustomFilter() const { return customFilter_; }
    QString FileTitle() const { return fileTitle_; }

    qint32 flags() const { return flags_; }
    void setFlags(qint32 value) { flags_ = value; }
    qint32 DialogMode() const { return dialogMode_; }
    /// Also sets the flags to the mode's own (0 for an unknown mode): write your flags after.
    void setDialogMode(qint32 mode);
    /// Counted from 1. Raises error 6 when the stored value does not fit 16 bits.
    qint16 DefaultFilterIndex() const;
    void setDefaultFilterIndex(qint32 index) { filterIndex_ = index; }
    QString Extension() const { return extension_; }
    void setExtension(const QString& extension) { extension_ = extension; }
    QWidget* hwndOwner() const { return owner_; }
    void setHwndOwner(QWidget* owner) { owner_ = owner; }
    QString Title() const { return title_; }
    void setTitle(const QString& title) { title_ = title; }
    /// Before the dialog the initial folder; after a choice the chosen file's folder with "/".
    QString Path() const { return path_; }
    void setPath(const QString& path) { path_ = path; }
    void setFileName(const QString& initialName) { fileName_ = initialName; }
    /// Shows the dialog: the chosen file's full path, or the empty text when it was cancelled or
    /// failed. With OFN_ALLOWMULTISELECT the first chosen file (see FileNames).
    QString FileName();
    /// Shows the dialog and gives every chosen file (multi-select); empty after a cancel.
    QStringList FileNames();
    /// "Description|pattern|Description|pattern", a pattern holding masks separated by ";".
    /// After a showing it reads in the converted form (NUL separators, two NULs at the end).
    QString Mask() const { return mask_; }
    void setMask(const QString& mask) { mask_ = mask; }
    /// The display name of a path: its last component.
    QString GetFileTitle(const QString& path) const;

    /// The mask in its converted form: trimmed, "|" turned into NUL, two NULs appended.
    static QString MaskToFilter(const QString& mask);
    /// The dialog's filter texts ("Description (*.a *.b)") of a converted mask.
    static QStringList filtersOf(const QString& convertedMask);

private:
    bool ShowDialog();
    void clearRecord();
    void takeChoice(const QString& fullPath);

    QWidget* owner_ = nullptr;
    QString mask_;
    QString customFilter_;
    qint32 filterIndex_ = 0;
    QString fileName_;
    QStringList chosen_;
    QString fileTitle_;
    QString path_;
    QString title_;
    qint32 flags_ = 0;
    qint16 fileOffset_ = 0;
    qint16 extensionOffset_ = 0;
    QString extension_;
    qint32 dialogMode_ = 0;
    qint32 lastError_ = 0;
};
