#include <Common/LocalizedString.hpp>

#include <QCoreApplication>

namespace common {

// Translations of the default table are installed (QTranslator) under this context.
constexpr const char* defaultTable = "Localizable";

QString localizedString(const QString& key)
{
    const QByteArray utf8 = key.toUtf8();
    return QCoreApplication::translate(defaultTable, utf8.constData());
}

QString localizedString(const QString& key, [[maybe_unused]] const QString& comment)
{
    return localizedString(key);
}

} // namespace common
