#pragma once
// The images of the main window's command bars, lists and popups. Menu and toolbar images are
// icons of the desktop's icon theme, by their freedesktop names (one table of key to name), so
// they match the rest of the desktop. Where the desktop has no theme, or its theme lacks a
// name, the program's own drawing of that name shows instead (compiled in from
// resources/icons/fallback): every image shows on every desktop. The program's own images
// (the application and the tray icon) are SVG files in the resource folder's "icons".

#include <QIcon>
#include <QString>

class QAbstractButton;

namespace controls {
class ImageList;
class PopupItem;
}

namespace mainwindow {

/// The icon theme's name for an image key (a command ID in decimal, or a named image such as
/// "Note"); empty for a key without one.
QString ThemeIconName(const QString& key);
/// Every key of the table.
QStringList ThemeIconKeys();
/// Makes the program's own drawings Qt's fallback for every freedesktop icon name it has:
/// QIcon::fromTheme() finds them when the desktop's theme does not. Safe to call again.
void UseBundledIcons();
/// The desktop theme's icon of that freedesktop name, else the program's own.
QIcon ThemeIcon(const QString& name);
/// The toolbar's large images ("1002" to "1010") and the small images of menus, lists and
/// popups, including the tray images "OK" and "Privacy".
void FillImageLists(controls::ImageList& small, controls::ImageList& large);
/// One of the program's own images, "icons/<name>.svg" in the resource folder.
QIcon ProgramImage(const QString& name);

/// What an icon-only button showing the image `key` does ("Search", "Edit", "Delete2", "Lock",
/// "Unlock"), in the current language: its tooltip and accessible name.
QString ImageButtonText(const QString& key);
/// Shows the image `key` on an icon-only button of a window, with the button's text as its
/// tooltip and accessible name.
void SetImageButton(QAbstractButton& button, const controls::ImageList& images, const QString& key);
/// The same for a button of a desktop popup.
void SetImageButton(controls::PopupItem& button, const QString& key);

}  // namespace mainwindow
