#include <Common/Directories.hpp>

#include <Common/DebugLog.hpp>

#include <platform/files/CheckedPath.hpp>
#include <platform/files/FileRemoval.hpp>
#include <platform/files/FilesError.hpp>
#include <platform/files/StandardFolders.hpp>

namespace common {
namespace {

void logError(const QString& line)
{
    debugLog(DLogWarningLevel::error, line);
}

QUrl folderURL(const QString& path)
{
    return QUrl::fromLocalFile(path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/'));
}

// The folder path of a folder URL, without the trailing "/".
QString folderPath(const QUrl& url)
{
    QString path = url.toLocalFile();
    if (path.size() > 1 && path.endsWith(QLatin1Char('/'))) {
        path.chop(1);
    }
    return path;
}

// Joins a name from stored or imported text; absent, with a log line, when it would leave the folder.
std::optional<QString> join(const QString& folder, const QString& name)
{
    try {
        return platform::files::checkedJoin(folder, name);
    } catch (const platform::files::FilesException& error) {
        logError(QStringLiteral("ERROR: ") + QString::fromUtf8(error.what()));
        return std::nullopt;
    }
}

bool ensureFolder(const QString& path)
{
    try {
        platform::files::createFolder(path);
        return true;
    } catch (const platform::files::FilesException& error) {
        logError(QStringLiteral("ERROR: ") + QString::fromUtf8(error.what()));
        return false;
    }
}

} // namespace

DirectorySource DirectorySource::standard()
{
    return { platform::files::applicationSupportFolder, platform::files::cachesFolder,
        platform::files::documentsFolder };
}

Directories::Directories(DirectorySource source)
    : source_(std::move(source))
{
}

const Directories& Directories::shared()
{
    static const Directories directories(DirectorySource::standard());
    return directories;
}

std::optional<QUrl> Directories::resolve(Lazy& lazy, const std::function<QString()>& locate, const char* logPrefix)
{
    std::call_once(lazy.once, [&] {
        try {
            lazy.path = locate();
        } catch (const std::exception& error) {
            logError(QString::fromLatin1(logPrefix) + QString::fromUtf8(error.what()));
        }
    });
    if (!lazy.path) {
        return std::nullopt;
    }
    return folderURL(*lazy.path);
}

std::optional<QUrl> Directories::applicationSupportDirectoryURL() const
{
    return resolve(applicationSupport_, source_.applicationSupport, "ERROR GETTING APPLICATION SUPPORT DIRECTORY: ");
}

std::optional<QUrl> Directories::cachesDirectoryURL() const
{
    return resolve(caches_, source_.caches, "ERROR GETTING CACHE DIRECTORY: ");
}

std::optional<QUrl> Directories::documentsDirectoryURL() const
{
    return resolve(documents_, source_.documents, "ERROR GETTING DOCUMENTS DIRECTORY: ");
}

std::optional<QUrl> Directories::assetsDirectoryURL(const QString& name) const
{
    const auto support = applicationSupportDirectoryURL();
    if (!support) {
        return std::nullopt;
    }
    const auto folder = join(folderPath(*support) + QStringLiteral("/Assets"), name);
    if (!folder) {
        return std::nullopt;
    }
    return folderURL(*folder);
}

std::optional<QUrl> Directories::assetsDirectoryURL(const QString& name, const QString& fileName, bool create) const
{
    const auto folder = assetsDirectoryURL(name);
    if (!folder) {
        return std::nullopt;
    }
    const QString path = folderPath(*folder);
    const auto file = join(path, fileName);
    if (!file || (create && !ensureFolder(path))) {
        return std::nullopt;
    }
    return QUrl::fromLocalFile(*file);
}

std::optional<QUrl> Directories::maskImageURL(const QString& name, bool create) const
{
    const auto support = applicationSupportDirectoryURL();
    if (!support) {
        return std::nullopt;
    }
    const QString masks = folderPath(*support) + QStringLiteral("/Masks");
    const auto file = join(masks, name);
    if (!file || (create && !ensureFolder(masks))) {
        return std::nullopt;
    }
    return QUrl::fromLocalFile(*file + QStringLiteral(".PNG"));
}

void Directories::notePendingMedia(PendingMediaKind kind, const QString& name) const
{
    if (const auto support = applicationSupportDirectoryURL()) {
        PendingMediaJournal(folderPath(*support)).note(kind, name);
    }
}

void Directories::settlePendingMedia(PendingMediaKind kind, const QString& name) const
{
    if (const auto support = applicationSupportDirectoryURL()) {
        PendingMediaJournal(folderPath(*support)).settle(kind, name);
    }
}

std::optional<QUrl> applicationSupportDirectoryURL()
{
    return Directories::shared().applicationSupportDirectoryURL();
}

std::optional<QUrl> cachesDirectoryURL()
{
    return Directories::shared().cachesDirectoryURL();
}

std::optional<QUrl> documentsDirectoryURL()
{
    return Directories::shared().documentsDirectoryURL();
}

std::optional<QUrl> assetsDirectoryURL(const QString& name)
{
    return Directories::shared().assetsDirectoryURL(name);
}

std::optional<QUrl> assetsDirectoryURL(const QString& name, const QString& fileName, bool create)
{
    return Directories::shared().assetsDirectoryURL(name, fileName, create);
}

std::optional<QUrl> maskImageURL(const QString& name, bool create)
{
    return Directories::shared().maskImageURL(name, create);
}

void notePendingMedia(PendingMediaKind kind, const QString& name)
{
    Directories::shared().notePendingMedia(kind, name);
}

void settlePendingMedia(PendingMediaKind kind, const QString& name)
{
    Directories::shared().settlePendingMedia(kind, name);
}

std::error_code deleteFileIfExists(const QString& path)
{
    const std::error_code error = platform::files::removeItemIfExists(path);
    if (error) {
        logError(QStringLiteral("ERROR DELETING FILE: ") + QString::fromStdString(error.message()));
    }
    return error;
}

std::error_code deleteFileIfExists(const QUrl& url)
{
    return deleteFileIfExists(url.toLocalFile());
}

const QUrl& Constants::placeholderFileURL()
{
    static const QUrl url = QUrl::fromLocalFile(QStringLiteral("\\"));
    return url;
}

} // namespace common
