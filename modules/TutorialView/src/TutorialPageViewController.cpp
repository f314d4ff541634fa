#include <TutorialView/TutorialAssetView.hpp>
#include <TutorialView/TutorialPageViewController.hpp>

#include <platform/files/CheckedPath.hpp>
#include <platform/files/FilesError.hpp>
#include <platform/ui/Fonts.hpp>
#include <platform/ui/Traits.hpp>

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextEdit>

namespace tutorial_view {
namespace {

const QColor systemPink(255, 45, 85);

struct Metrics {
    double titleHeight;
    double titleFont;
    double bodyFont;
    double paragraphSpacing;
};

// A large window reads like a tablet's page, a narrow one like a phone's.
Metrics metricsFor(const platform::ui::TraitCollection& traits)
{
    if (traits.horizontalSizeClass == platform::ui::SizeClass::compact) {
        return { 28, 18, 14, 5 };
    }
    return { 37.5, 26, 17, 7 };
}

void loadRemoteImage(const QUrl& url, QPointer<TutorialAssetView> view)
{
    static QNetworkAccessManager* network = new QNetworkAccessManager(QCoreApplication::instance());
    QNetworkReply* reply = network->get(QNetworkRequest(url));
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, view] {
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError) {
            qWarning().noquote() << reply->errorString();
            return;
        }
        if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200) {
            return;
        }
        const QImage image = QImage::fromData(reply->readAll());
        if (!image.isNull() && view) {
            view->setImage(image);
        }
    });
}

// A file the decoder can open: a bundled video is copied once into the caches; a remote one is not played.
std::optional<QString> playableFile(const QUrl& url)
{
    if (url.isLocalFile()) {
        return url.toLocalFile();
    }
    if (url.scheme() != QLatin1String("qrc")) {
        return std::nullopt;
    }
    const QString resource = QLatin1Char(':') + url.path();
    const QString folder
        = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/TutorialView");
    const QString target = folder + QLatin1Char('/') + QFileInfo(resource).fileName();
    if (QFileInfo(target).size() != QFileInfo(resource).size()) {
        QDir().mkpath(folder);
        QSaveFile copy(target);
        QFile source(resource);
        if (!source.open(QIODevice::ReadOnly) || !copy.open(QIODevice::WriteOnly) || copy.write(source.readAll()) < 0
            || !copy.commit()) {
            return std::nullopt;
        }
    }
    return target;
}

} // namespace

std::optional<QUrl> TutorialAssetSource::locate(const QString& tutorialKey, const QString& assetFilename) const
{
    try {
        const QString bundled = platform::files::checkedJoin(bundleFolder, assetFilename);
        if (QFileInfo(bundled).isFile()) {
            return bundled.startsWith(QLatin1Char(':')) ? QUrl(QStringLiteral("qrc") + bundled)
                                                        : QUrl::fromLocalFile(bundled);
        }
        std::ignore = platform::files::checkedJoin(QStringLiteral("book"), tutorialKey);
    } catch (const platform::files::FilesException&) {
        return std::nullopt;
    }
    if (!remoteHost || remoteHost->scheme() != QLatin1String("https") || remoteHost->host().isEmpty()) {
        return std::nullopt;
    }
    QUrl url = *remoteHost;
    url.setPath(QStringLiteral("/cycloraTutorials/") + tutorialKey + QLatin1Char('/') + assetFilename);
    return url.isValid() ? std::optional<QUrl>(url) : std::nullopt;
}

std::shared_ptr<TutorialPageViewController> TutorialPageViewController::make(
    int pageIndex, const TutorialPageState& pageState, const QString& tutorialKey, const TutorialAssetSource& source)
{
    const auto url = source.locate(tutorialKey, pageState.assetFilename);
    if (!url) {
        return nullptr;
    }
    TutorialAssetView* assetView = nullptr;
    if (pageState.assetType == TutorialAssetType::video) {
        const auto file = playableFile(*url);
        if (!file) {
            return nullptr;
        }
        assetView = new TutorialVideoView(*file, QSize(540, 304));
    } else {
        assetView = new TutorialAssetView;
        if (url->scheme() == QLatin1String("https")) {
            loadRemoteImage(*url, assetView);
        } else {
            assetView->setImage(
                QImage(url->scheme() == QLatin1String("qrc") ? QLatin1Char(':') + url->path() : url->toLocalFile()));
        }
    }
    assetView->setCrop(pageState.assetSize, pageState.cropRect);
    return std::shared_ptr<TutorialPageViewController>(new TutorialPageViewController(pageIndex, pageState, assetView));
}

TutorialPageViewController::TutorialPageViewController(
    int pageIndex, const TutorialPageState& pageState, TutorialAssetView* assetView)
    : pageIndex_(pageIndex)
    , pageState_(pageState)
    , assetView_(assetView)
{
}

std::unique_ptr<QWidget> TutorialPageViewController::loadView()
{
    auto view = std::make_unique<QWidget>();
    assetContainerView_ = new QWidget(view.get());
    assetView_->setParent(assetContainerView_);
    titleLabel_ = new QLabel(pageState_.title.value_or(QString()), view.get());
    QPalette palette = titleLabel_->palette();
    palette.setColor(QPalette::WindowText, systemPink);
    titleLabel_->setPalette(palette);
    bodyTextView_ = new QTextEdit(view.get());
    bodyTextView_->setReadOnly(true);
    bodyTextView_->setTextInteractionFlags(Qt::NoTextInteraction);
    bodyTextView_->setFrameShape(QFrame::NoFrame);
    bodyTextView_->viewport()->setAutoFillBackground(false);
    bodyTextView_->document()->setDocumentMargin(0);
    bodyTextView_->setPlainText(pageState_.body.value_or(QString()));
    view->installEventFilter(this);
    return view;
}

bool TutorialPageViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view() && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
        applyLayout();
    }
    return ViewController::eventFilter(watched, event);
}

void TutorialPageViewController::applyLayout()
{
    QWidget* page = view();
    const QWidget* window = page->window();
    const auto traits = platform::ui::traitsForWindowSize(window->size(), platform::ui::Appearance::light);
    sideBySide_ = traits.verticalSizeClass == platform::ui::SizeClass::compact;
    const Metrics metrics = metricsFor(traits);
    if (metrics.titleHeight != titleHeight_) {
        titleHeight_ = metrics.titleHeight;
        QFont title = platform::ui::systemFont(metrics.titleFont);
        title.setWeight(QFont::Medium);
        titleLabel_->setFont(title);
        bodyTextView_->setFont(platform::ui::systemFont(metrics.bodyFont));
        bodyTextView_->document()->setDefaultStyleSheet(
            QStringLiteral("p { margin-bottom: %1px; }").arg(metrics.paragraphSpacing));
        const QString body = pageState_.body.value_or(QString()).toHtmlEscaped();
        bodyTextView_->setHtml(QStringLiteral("<p>") + body.split(QLatin1Char('\n')).join(QStringLiteral("</p><p>"))
            + QStringLiteral("</p>"));
    }
    const double width = page->width();
    const double height = page->height();
    const double title = titleHeight_;
    QRectF container;
    QRectF titleFrame;
    QRectF body;
    if (!sideBySide_) {
        container = QRectF(0, 0, width, width * 9 / 16);
        titleFrame = QRectF(20, container.bottom() + 14, width - 40, title);
        body = QRectF(20, titleFrame.bottom() + 6, width - 40, height - titleFrame.bottom() - 6);
    } else {
        titleFrame = QRectF(8, 0, width - 16, title);
        const double containerWidth = width * 0.5;
        const double containerHeight = containerWidth * 9 / 16;
        const double top = std::max(titleFrame.bottom(), height / 2 - containerHeight / 2);
        container = QRectF(width - containerWidth, top, containerWidth, containerHeight);
        body = QRectF(8, titleFrame.bottom() + 6, container.left() - 16, height - titleFrame.bottom() - 6);
    }
    assetContainerView_->setGeometry(container.toRect());
    assetView_->setGeometry(QRect(QPoint(0, 0), assetContainerView_->size()));
    titleLabel_->setGeometry(titleFrame.toRect());
    bodyTextView_->setGeometry(body.toRect());
}

} // namespace tutorial_view
