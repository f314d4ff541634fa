#include "PageFolderHandler.hpp"

#include <platform/files/CheckedPath.hpp>
#include <platform/files/FilesError.hpp>

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QUrl>
#include <QWebEngineUrlRequestJob>

namespace platform::web {

std::optional<QString> pageFile(const QString& folder, const QString& requestPath)
{
    QString relative = requestPath;
    while (relative.startsWith(QLatin1Char('/'))) {
        relative.remove(0, 1);
    }
    QString joined;
    try {
        joined = files::checkedJoin(folder, relative, files::NameKind::relativePath);
    } catch (const files::FilesException&) {
        return std::nullopt;
    }
    // Built-in resources have no links to follow out of the folder; the checked join is all they need.
    if (folder.startsWith(QLatin1Char(':'))) {
        return QFileInfo(joined).isFile() ? std::optional<QString>(joined) : std::nullopt;
    }
    const QString root = QFileInfo(folder).canonicalFilePath();
    const QFileInfo file(joined);
    const QString canonical = file.canonicalFilePath();
    if (root.isEmpty() || canonical.isEmpty() || !file.isFile() || !canonical.startsWith(root + QLatin1Char('/'))) {
        return std::nullopt;
    }
    return canonical;
}

PageFolderHandler::PageFolderHandler(QString folder, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent)
    , folder_(std::move(folder))
{
}

void PageFolderHandler::requestStarted(QWebEngineUrlRequestJob* job)
{
    if (job->requestMethod() != QByteArrayLiteral("GET")) {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    const auto path = pageFile(folder_, job->requestUrl().path(QUrl::FullyDecoded));
    if (!path) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    auto* file = new QFile(*path, job); // the job owns and closes the reply's device
    if (!file->open(QIODevice::ReadOnly)) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    const QByteArray mime = QMimeDatabase().mimeTypeForFile(*path, QMimeDatabase::MatchExtension).name().toUtf8();
    job->reply(mime, file);
}

} // namespace platform::web
