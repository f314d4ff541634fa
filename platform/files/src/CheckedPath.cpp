#include "platform/files/CheckedPath.hpp"

#include "platform/files/FilesError.hpp"

#include <QStringList>

namespace platform::files {
namespace {

void checkComponent(const QString& component, const QString& name)
{
    if (component.isEmpty()) {
        throw FilesException(FilesError::emptyName, QStringLiteral("empty name in \"%1\"").arg(name));
    }
    if (component == QLatin1String("..")) {
        throw FilesException(FilesError::parentReference, QStringLiteral("parent folder in \"%1\"").arg(name));
    }
    if (component == QLatin1String(".")) {
        throw FilesException(FilesError::currentReference, QStringLiteral("current folder in \"%1\"").arg(name));
    }
}

} // namespace

QString checkedJoin(const QString& folder, const QString& name, NameKind kind)
{
    if (name.isEmpty()) {
        throw FilesException(FilesError::emptyName, QStringLiteral("empty name"));
    }
    if (name.contains(QChar(u'\0'))) {
        throw FilesException(FilesError::invalidCharacter, QStringLiteral("NUL character in a name"));
    }
    if (name.startsWith(QLatin1Char('/'))) {
        throw FilesException(FilesError::absolutePath, QStringLiteral("absolute path \"%1\"").arg(name));
    }
    if (kind == NameKind::bareName) {
        checkComponent(name, name);
        if (name.contains(QLatin1Char('/'))) {
            throw FilesException(FilesError::separatorInName, QStringLiteral("separator in \"%1\"").arg(name));
        }
    } else {
        for (const QString& component : name.split(QLatin1Char('/'))) {
            checkComponent(component, name);
        }
    }
    if (folder.endsWith(QLatin1Char('/'))) {
        return folder + name;
    }
    return folder + QLatin1Char('/') + name;
}

} // namespace platform::files
