#include <Corvale/WorkingFolders.hpp>

#include <platform/files/FileRemoval.hpp>
#include <platform/files/FilesError.hpp>
#include <platform/files/StandardFolders.hpp>

#include <QDir>
#include <QFile>
#include <QLatin1StringView>

#include <array>
#include <cstdlib>

namespace corvale {

namespace {

// "import-" with a UUID named the import copies of earlier builds; the prefix still finds them.
constexpr std::array<QLatin1StringView, 4> prefixes { QLatin1StringView("export-"), QLatin1StringView("import-"),
    QLatin1StringView("earlier-masks-"), QLatin1StringView("earlier-store-") };

QLatin1StringView prefixOf(WorkingFolderKind kind)
{
    return prefixes.at(static_cast<std::size_t>(kind));
}

} // namespace

QString workingFolderPattern(const QString& parent, WorkingFolderKind kind)
{
    return QDir(parent).filePath(QString(prefixOf(kind)) + QStringLiteral("XXXXXX"));
}

QString makeWorkingFolder(const QString& parent, WorkingFolderKind kind)
{
    platform::files::createFolder(parent);
    // mkdtemp gives a folder no other work can be handed, so concurrent exports of one name stay apart.
    QByteArray pattern = QFile::encodeName(workingFolderPattern(parent, kind));
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw platform::files::FilesException(platform::files::FilesError::createFailed, parent);
    }
    return QFile::decodeName(pattern);
}

void removeWorkingFolders(const QString& parent)
{
    const QDir folder(parent);
    QStringList patterns;
    for (const QLatin1StringView prefix : prefixes) {
        patterns.append(QString(prefix) + QLatin1Char('*'));
    }
    for (const QString& name : folder.entryList(patterns, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (const std::error_code error = platform::files::removeItemIfExists(folder.absoluteFilePath(name))) {
            qWarning("working folder %s: %s", qPrintable(name), error.message().c_str());
        }
    }
}

} // namespace corvale
