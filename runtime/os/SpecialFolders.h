#pragma once
// The user's special folders: the documents folder and the home folder.

#include <QString>

namespace os {

class SpecialFolders {
public:
    virtual ~SpecialFolders() = default;
    /// The documents folder; the home folder when the desktop names none or the folder it
    /// names does not exist. Empty only when neither can be found.
    virtual QString documents() const = 0;
    /// The home folder.
    virtual QString home() const = 0;
};

/// The XDG documents directory through QStandardPaths.
class XdgSpecialFolders : public SpecialFolders {
public:
    QString documents() const override;
    QString home() const override;
};

}  // namespace os
