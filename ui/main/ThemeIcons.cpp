#include "ui/main/ThemeIcons.h"

#include "runtime/controls/ImageList.h"
#include "runtime/controls/PopupItem.h"
#include "runtime/os/ProgramFolder.h"
#include "texts/InterfaceTexts.h"

#include <QAbstractButton>
#include <QDir>
#include <QHash>
#include <QIcon>

namespace mainwindow {

namespace {

/// Image key to freedesktop icon name: the toolbar (1002-1010), the menus' commands and the
/// named images of the lists and popups.
const QHash<QString, QString>& themeNames() {
    static const QHash<QString, QString> names = {
        {QStringLiteral("1002"), QStringLiteral("document-new")},
        {QStringLiteral("1003"), QStringLiteral("document-properties")},
        {QStringLiteral("1004"), QStringLiteral("edit-delete")},
        {QStringLiteral("1005"), QStringLiteral("emblem-default")},
        {QStringLiteral("1006"), QStringLiteral("appointment-soon")},
        {QStringLiteral("1007"), QStringLiteral("preferences-system")},
        {QStringLiteral("1008"), QStringLiteral("help-contents")},
        {QStringLiteral("1009"), QStringLiteral("mail-message-new")},
        {QStringLiteral("1010"), QStringLiteral("edit-find")},
        {QStringLiteral("10000"), QStringLiteral("emblem-default")},
        {QStringLiteral("10001"), QStringLiteral("appointment-soon")},
        {QStringLiteral("10018"), QStringLiteral("appointment-soon")},
        {QStringLiteral("10101"), QStringLiteral("window-restore")},
        {QStringLiteral("10102"), QStringLiteral("preferences-system")},
        {QStringLiteral("10103"), QStringLiteral("help-contents")},
        {QStringLiteral("10105"), QStringLiteral("internet-web-browser")},
        {QStringLiteral("10106"), QStringLiteral("mail-message-new")},
        {QStringLiteral("10107"), QStringLiteral("mail-send")},
        {QStringLiteral("10108"), QStringLiteral("help-about")},
        {QStringLiteral("10109"), QStringLiteral("application-exit")},
        {QStringLiteral("10110"), QStringLiteral("document-new")},
        {QStringLiteral("10201"), QStringLiteral("document-new")},
        {QStringLiteral("10202"), QStringLiteral("document-properties")},
        {QStringLiteral("10203"), QStringLiteral("edit-delete")},
        {QStringLiteral("10205"), QStringLiteral("edit-copy")},
        {QStringLiteral("10301"), QStringLiteral("document-new")},
        {QStringLiteral("10302"), QStringLiteral("document-properties")},
        {QStringLiteral("10303"), QStringLiteral("edit-delete")},
        {QStringLiteral("10305"), QStringLiteral("edit-copy")},
        {QStringLiteral("10401"), QStringLiteral("edit-delete")},
        {QStringLiteral("10402"), QStringLiteral("edit-clear")},
        {QStringLiteral("10403"), QStringLiteral("view-refresh")},
        {QStringLiteral("Sound"), QStringLiteral("audio-volume-high")},
        {QStringLiteral("Note"), QStringLiteral("text-x-generic")},
        {QStringLiteral("Run"), QStringLiteral("system-run")},
        {QStringLiteral("Explorer"), QStringLiteral("folder")},
        {QStringLiteral("Mail"), QStringLiteral("mail-message-new")},
        {QStringLiteral("KEY"), QStringLiteral("dialog-password")},
        {QStringLiteral("Lock"), QStringLiteral("changes-prevent")},
        {QStringLiteral("Unlock"), QStringLiteral("changes-allow")},
        {QStringLiteral("Search"), QStringLiteral("edit-find")},
        {QStringLiteral("Edit"), QStringLiteral("document-properties")},
        {QStringLiteral("Delete2"), QStringLiteral("edit-delete")},
        {QStringLiteral("Run_error"), QStringLiteral("dialog-error")},
        {QStringLiteral("Explorer_error"), QStringLiteral("dialog-error")},
        {QStringLiteral("Mail_error"), QStringLiteral("dialog-error")},
    };
    return names;
}

/// Where the program's own drawings of the names above are compiled in.
const QString kBundledIcons = QStringLiteral(":/quillaby/fallback-icons");

bool isToolbarKey(const QString& key) {
    bool number = false;
    const int id = key.toInt(&number);
    return number && id >= 1002 && id <= 1010;
}

/// The texts of the images that stand alone on buttons. The lock shows the state the message
/// is in, so its button names what a click does.
const QHash<QString, const QString*>& buttonTexts() {
    static const QHash<QString, const QString*> texts = {
        {QStringLiteral("Search"), &lggShowTaskInList}, {QStringLiteral("Edit"), &lggEdit},
        {QStringLiteral("Delete2"), &lggDelete},        {QStringLiteral("Lock"), &lggShowMessage},
        {QStringLiteral("Unlock"), &lggHideMessage},
    };
    return texts;
}

}  // namespace

QString ThemeIconName(const QString& key) { return themeNames().value(key); }

QStringList ThemeIconKeys() { return themeNames().keys(); }

QIcon ProgramImage(const QString& name) {
    const QString path = QDir(os::programFolder()).filePath(QStringLiteral("icons/%1.svg").arg(name));
    return QIcon(path);
}

void UseBundledIcons() {
    QStringList paths = QIcon::fallbackSearchPaths();
    if (paths.contains(kBundledIcons)) return;
    paths.append(kBundledIcons);
    QIcon::setFallbackSearchPaths(paths);
}

QIcon ThemeIcon(const QString& name) {
    UseBundledIcons();
    const QIcon themed = QIcon::fromTheme(name);
    // Only an icon the desktop theme really has lists sizes. Any other name gets the program's
    // drawing as a plain SVG icon, also where Qt would find it through the fallback paths (or
    // finds nothing: it consults them only when some theme is set): Qt's fallback icon renders
    // a fresh image into the pixmap cache at every size query, so a list measuring its rows
    // would keep one copy per row.
    if (!themed.isNull() && !themed.availableSizes().isEmpty()) return themed;
    return QIcon(QStringLiteral("%1/%2.svg").arg(kBundledIcons, name));
}

void FillImageLists(controls::ImageList& small, controls::ImageList& large) {
    for (auto it = themeNames().begin(); it != themeNames().end(); ++it)
        (isToolbarKey(it.key()) ? large : small).add(it.key(), ThemeIcon(it.value()));
    small.add(QStringLiteral("OK"), ProgramImage(QStringLiteral("quillaby-tray")));
    small.add(QStringLiteral("Privacy"), ProgramImage(QStringLiteral("quillaby-tray-privacy")));
    small.add(QStringLiteral("Column"), ProgramImage(QStringLiteral("quillaby")));
    // The window's menu of the tray menu's commands (10100) shows the program's image, as the
    // tray icon does.
    large.add(QStringLiteral("10100"), ProgramImage(QStringLiteral("quillaby")));
}

QString ImageButtonText(const QString& key) {
    const QString* text = buttonTexts().value(key);
    return text != nullptr ? *text : QString();
}

void SetImageButton(QAbstractButton& button, const controls::ImageList& images, const QString& key) {
    button.setIcon(images.icon(key));
    button.setToolTip(ImageButtonText(key));
    button.setAccessibleName(ImageButtonText(key));
}

void SetImageButton(controls::PopupItem& button, const QString& key) {
    button.setIconKey(key);
    button.setToolTip(ImageButtonText(key));
}

}  // namespace mainwindow
