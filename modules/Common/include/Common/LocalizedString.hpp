#pragma once

#include <QString>

class QCoreApplication;

namespace common {

// The application's text for `key` from its default table ("Localizable"); the key itself when there is none.
QString localizedString(const QString& key);

// The same; `comment` only guides translators and takes no part in the lookup.
QString localizedString(const QString& key, const QString& comment);

// The same for a key kept as a constant (UTF-8).
QString localizedString(const char* key);

// Installs the application's own texts (English, compiled from the translation source into the resources) on
// the application object, which keeps them. Installing them again does nothing. Every program that looks up a
// text gets them when its application object is made; start-up calls this too, so that nothing depends on that.
// False when the compiled texts cannot be read.
bool installTranslations(QCoreApplication& application);

} // namespace common
