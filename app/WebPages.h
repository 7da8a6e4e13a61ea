#pragma once
// Opening a web page (the help page, the project's site, the feedback page) in the user's
// browser. A desktop without a program for web pages is no program error: the user is told in
// a plain message where the page is, so that it can be opened by hand.

#include <QString>
#include <QUrl>

class QWidget;

namespace webpages {

/// The message shown when no program opens web pages: what is missing, then the address.
QString NoBrowserMessage(const QUrl& url);

/// Opens `url` with the desktop's program for it; where there is none, shows NoBrowserMessage
/// over `owner` (the active window when null). False when the page was not opened.
bool OpenWebPage(const QUrl& url, QWidget* owner = nullptr);

}  // namespace webpages
