#pragma once
// Opening a web page (the help page, the project's site, the feedback page) in the user's
// browser. A desktop without a program for web pages is no program error: the user is told in
// a plain message where the page is, so that it can be opened by hand.

#include <QString>
#include <QUrl>

class QWidget;

namespace webpages {

/// Opens `url` with the desktop's program for it; where there is none, tells the user what is
/// missing and the page's address, over `owner` (the active window when null). False when the
/// page was not opened.
bool OpenWebPage(const QUrl& url, QWidget* owner = nullptr);

}  // namespace webpages
