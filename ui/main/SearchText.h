#pragma once
// The search bar's text, made ready once to be matched against the previews of many rows by
// the rule of MatchesSearchText (ListRow.h). A preview held as UTF-8 (as the database holds it)
// is matched without being made a string first where both it and the text are ASCII.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace mainwindow {

class SearchText {
public:
    explicit SearchText(const QString& text);

    /// MatchesSearchText(preview, text).
    bool matches(const QString& preview) const;
    /// The same for a preview held as UTF-8.
    bool matchesUtf8(QByteArrayView preview) const;

private:
    bool asciiMatches(QByteArrayView preview) const;

    QString text_;
    /// The text in lower case, when it is all ASCII; empty otherwise.
    QByteArray asciiLower_;
    bool ascii_ = false;
};

}  // namespace mainwindow
