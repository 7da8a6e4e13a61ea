#pragma once
// A set of images addressed by text keys ("1002", "Note", "Run_error"), as the windows keep
// them for their menus, toolbar, lists, popups and tray icon.
//
// Contract:
// - icon(key) gives the image added under exactly that key (case included), or a null QIcon
//   when there is none: a missing key means "no image", never an error.
// - Adding under a key that exists replaces the image.

#include <QHash>
#include <QIcon>
#include <QString>

namespace controls {

class ImageList {
public:
    void add(const QString& key, const QIcon& icon) { icons_.insert(key, icon); }
    bool contains(const QString& key) const { return icons_.contains(key); }
    QIcon icon(const QString& key) const { return icons_.value(key); }
    int count() const { return static_cast<int>(icons_.size()); }

private:
    QHash<QString, QIcon> icons_;
};

}  // namespace controls
