#pragma once
// The fixed addresses the options window opens.

#include <QString>

namespace options {

/// The page about adding a language.
inline const QString kTranslationPage = QStringLiteral("https://quillaby.example/translation.html");

}  // namespace options
