#pragma once

#include <QString>
#include <QWebEngineUrlSchemeHandler>

#include <optional>

namespace platform::web {

// The file a request path names inside the page folder, or nothing: the path is joined as a relative path
// (no "..", no empty names), and the file, with links resolved, must be a regular file inside the folder. A
// folder of the built-in resources (":/...") serves its files the same way.
[[nodiscard]] std::optional<QString> pageFile(const QString& folder, const QString& requestPath);

// Serves the files of one folder under the page scheme; everything else fails as not found.
class PageFolderHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT

public:
    PageFolderHandler(QString folder, QObject* parent);

    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    QString folder_;
};

} // namespace platform::web
