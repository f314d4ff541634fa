#pragma once

#include <ContentPacks/ContentHost.hpp>

#include <AssetInfo/AssetInfo.hpp>

#include <platform/reactive/Subjects.hpp>
#include <platform/ui/ViewController.hpp>
#include <platform/web/WebView.hpp>

#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;

namespace content_packs {

// The web page of one pack. Its "plumo" links name asset files, which are downloaded from the pack's assets
// folder (an overlay shows the progress), put into the application's temporary folder under the name the
// server answered with, and published as a video or an image.
class ContentPackViewController final : public platform::ui::ViewController {
public:
    ContentPackViewController(platform::reactive::PublishSubject<asset_info::AssetInfo> addAssetSubject,
        QString contentId, std::optional<ContentHost> host = ContentHost::configured());
    ~ContentPackViewController() override;

    [[nodiscard]] platform::web::WebView* webView() const { return _webView; }
    // The overlay of the latest download while it runs.
    [[nodiscard]] QWidget* progressContainerView() const { return _progressContainerView; }
    [[nodiscard]] int runningDownloads() const { return runningDownloads_; }
    // The page's one-line script that hides a video's add button while the video plays.
    [[nodiscard]] static QString pageScript();
    // Where downloads are put: a folder of its own inside the application's temporary folder.
    [[nodiscard]] static QString downloadFolder();

    // The navigation rule: ordinary links are followed, asset links downloaded.
    bool decideNavigation(const QUrl& url);

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;

private:
    void startDownload(const QUrl& link);
    // The reply's own file, named by its own response URL.
    void finishDownload(QNetworkReply& reply, const QString& partialFile, QWidget* overlay);
    void publish(const QString& file);
    [[nodiscard]] QWidget* showOverlay(QObject& progressSource);

    platform::reactive::PublishSubject<asset_info::AssetInfo> _addAssetSubject;
    QString _contentId;
    std::optional<ContentHost> host_;
    QPointer<platform::web::WebView> _webView;
    std::unique_ptr<QNetworkAccessManager> _urlSession;
    QPointer<QNetworkReply> _downloadTask;
    QPointer<QWidget> _progressContainerView;
    std::vector<QPointer<QWidget>> overlays_;
    int runningDownloads_ = 0;
};

} // namespace content_packs
