#include <ContentPacks/ContentPackViewController.hpp>

#include <ContentPacks/AssetLinkBridge.hpp>
#include <ContentPacks/ContentIndexTableViewCell.hpp>

#include <Common/DocumentKind.hpp>
#include <Common/Progress.hpp>
#include <Common/ProgressView.hpp>
#include <PersistentStore/MediaAssets.hpp>

#include <platform/files/CheckedPath.hpp>
#include <platform/files/StandardFolders.hpp>
#include <platform/ui/NavigationController.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryFile>
#include <QVBoxLayout>

namespace content_packs {

namespace {

constexpr int pageTimeoutMilliseconds = 60000;

// Kept with line breaks for reading; the page gets it as one line.
const char* const pageScriptLines = R"js((function () {
  var video = document.querySelector('video');
  if (!video) { return; }
  function addButton(event) {
    if (!event || !event.target || !event.target.parentElement) { return null; }
    return event.target.parentElement.querySelector('.add_button');
  }
  video.addEventListener('play', function (event) {
    var button = addButton(event);
    if (button) { button.classList.remove('unplayed'); button.style.visibility = 'hidden'; }
  });
  video.addEventListener('pause', function (event) {
    var button = addButton(event);
    if (button) { button.style.visibility = 'visible'; }
  });
})();)js";

} // namespace

ContentPackViewController::ContentPackViewController(
    platform::reactive::PublishSubject<asset_info::AssetInfo> addAssetSubject, QString contentId,
    std::optional<ContentHost> host)
    : _addAssetSubject(std::move(addAssetSubject))
    , _contentId(std::move(contentId))
    , host_(std::move(host))
{
}

ContentPackViewController::~ContentPackViewController()
{
    // Downloads still running end with the page and publish nothing; their overlays go with it.
    if (_urlSession) {
        for (QNetworkReply* reply : _urlSession->findChildren<QNetworkReply*>()) {
            disconnect(reply, nullptr, this, nullptr);
            reply->abort();
        }
    }
    for (const QPointer<QWidget>& overlay : overlays_) {
        delete overlay.data();
    }
}

QString ContentPackViewController::pageScript()
{
    return QString::fromUtf8(pageScriptLines).split(QLatin1Char('\n')).join(QString());
}

QString ContentPackViewController::downloadFolder()
{
    const QString folder = platform::files::checkedJoin(platform::files::temporaryFolder(), QStringLiteral("ContentPacks"));
    platform::files::createFolder(folder);
    return folder;
}

std::unique_ptr<QWidget> ContentPackViewController::loadView()
{
    auto view = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(view.get());
    layout->setContentsMargins(0, 0, 0, 0);
    _webView = new platform::web::WebView;
    layout->addWidget(_webView);
    return view;
}

void ContentPackViewController::viewDidLoad()
{
    _webView->addUserScript(QStringLiteral("contentPackPage"), pageScript(),
        platform::web::ScriptInjection::documentEnd, true);
    _webView->addUserScript(QStringLiteral("assetLinks"), assetLinkBridgeScript(),
        platform::web::ScriptInjection::documentStart, true);
    _webView->setNavigationPolicy(
        [this](const platform::web::NavigationRequest& request) { return decideNavigation(request.url); });
    if (!host_) {
        return;
    }
    if (const auto page = host_->packPageUrl(_contentId)) {
        _webView->load(*page);
    }
}

bool ContentPackViewController::decideNavigation(const QUrl& url)
{
    const std::optional<QUrl> link = assetLinkOf(url);
    if (!link) {
        return true;
    }
    startDownload(*link);
    return false;
}

void ContentPackViewController::startDownload(const QUrl& link)
{
    if (!host_) {
        return;
    }
    const auto asset = host_->assetUrl(_contentId, QFileInfo(link.path()).fileName());
    if (!asset) {
        return;
    }
    if (!_urlSession) {
        _urlSession = std::make_unique<QNetworkAccessManager>();
    }
    auto partial = std::make_shared<QTemporaryFile>(QDir(downloadFolder()).filePath(QStringLiteral("download-XXXXXX")));
    if (!partial->open()) {
        return;
    }
    QNetworkRequest request(*asset);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setTransferTimeout(pageTimeoutMilliseconds);
    QNetworkReply* reply = _urlSession->get(request);
    _downloadTask = reply;
    ++runningDownloads_;
    auto* progress = new common::Progress(0, reply);
    connect(reply, &QNetworkReply::downloadProgress, progress, [progress](qint64 received, qint64 total) {
        progress->setTotalUnitCount(std::max<qint64>(total, 0));
        progress->setCompletedUnitCount(received);
    });
    connect(reply, &QNetworkReply::readyRead, reply, [reply, partial] { partial->write(reply->readAll()); });
    QPointer<QWidget> overlay = showOverlay(*progress);
    connect(reply, &QNetworkReply::finished, this, [this, reply, partial, overlay] {
        partial->write(reply->readAll());
        partial->close();
        finishDownload(*reply, partial->fileName(), overlay);
        reply->deleteLater();
    });
}

QWidget* ContentPackViewController::showOverlay(QObject& progressSource)
{
    // The overlay covers the view of the screen that holds this page's navigation stack.
    platform::ui::NavigationController* navigation = navigationController();
    ViewController* holder = navigation != nullptr ? navigation->parentViewController() : nullptr;
    if (holder == nullptr || !holder->isViewLoaded()) {
        return nullptr;
    }
    QWidget* host = holder->view();
    auto* container = new QWidget(host);
    container->setAttribute(Qt::WA_TransparentForMouseEvents);
    container->setGeometry(host->rect());
    auto* layout = new QVBoxLayout(container);
    auto* progressView = new common::ProgressView(
        QStringLiteral("Downloading..."), static_cast<common::Progress&>(progressSource), container);
    layout->addWidget(progressView);
    container->show();
    container->raise();
    _progressContainerView = container;
    overlays_.emplace_back(container);
    return container;
}

void ContentPackViewController::finishDownload(QNetworkReply& reply, const QString& partialFile, QWidget* overlay)
{
    --runningDownloads_;
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // The response's last path segment, decoded: an encoded "/" or ".." is then plain to see and refused below.
    const QString name = QUrl::fromPercentEncoding(
        reply.url().path(QUrl::FullyEncoded).section(QLatin1Char('/'), -1).toUtf8());
    if (reply.error() == QNetworkReply::NoError && status == 200) {
        try {
            // Only a file of that name in our own folder may be replaced; any other name is refused here.
            const QString destination = platform::files::checkedJoin(downloadFolder(), name);
            const QFileInfo existing(destination);
            if (!existing.exists() || (existing.isFile() && QFile::remove(destination))) {
                if (QFile::rename(partialFile, destination)) {
                    publish(destination);
                }
            }
        } catch (const std::exception&) {
            // A response name that is no plain file name publishes nothing.
        }
    }
    QFile::remove(partialFile);
    if (_downloadTask == &reply) {
        _downloadTask = nullptr;
    }
    if (overlay != nullptr) {
        overlay->hide();
        overlay->deleteLater();
    }
}

void ContentPackViewController::publish(const QString& file)
{
    const QUrl url = QUrl::fromLocalFile(file);
    // Packs hold clips and pictures: a file of another kind adds nothing, whatever media it carries inside.
    const std::optional<common::DocumentKind> kind = common::documentKind(file);
    if (kind == common::DocumentKind::movie) {
        _addAssetSubject.onNext(asset_info::AssetInfo { asset_info::AssetType::video,
            { asset_info::AssetParameter::avAsset(std::make_shared<persistent_store::MovieAssetObject>(file)),
                asset_info::AssetParameter::url(url) } });
    } else if (kind == common::DocumentKind::picture) {
        if (const auto image = readBoundedImage(file)) {
            _addAssetSubject.onNext(asset_info::AssetInfo { asset_info::AssetType::image,
                { asset_info::AssetParameter::image(std::make_shared<const QImage>(*image)),
                    asset_info::AssetParameter::url(url) } });
        }
    }
}

} // namespace content_packs
