#include <ContentPacks/ContentIndexTableViewCell.hpp>
#include <ContentPacks/ContentIndexTableViewController.hpp>
#include <ContentPacks/ContentPackViewController.hpp>
#include <ContentPacks/HtmlViewController.hpp>

#include "LoopbackServer.hpp"
#include "MediaTestClips.hpp"
#include "ScannedPdf.hpp"

#include <PersistentStore/MediaAssets.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/testing/ImageCompare.hpp>
#include <platform/testing/WindowActivation.hpp>
#include <platform/ui/NavigationController.hpp>
#include <platform/ui/WindowHost.hpp>

#include "AppearanceScreenshots.hpp"

#include <QBuffer>
#include <QTest>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace content_packs;
using content_packs::testing::LoopbackServer;
using platform::async::MainQueue;

bool waitFor(const std::function<bool()>& condition)
{
    return MainQueue::runUntil(condition, std::chrono::seconds(30));
}

QByteArray pngOf(QColor colour)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

const char* const packPage = R"html(<!doctype html><html><body style="font: 20px sans-serif">
<h1>Sea pack</h1>
<p><a id="clip" href="plumo://add/clip.mp4">Add the clip</a></p>
<p><a id="picture" href="plumo://x/images/picture.png">Add the picture</a></p>
<p><a id="plain" href="other.html">Another page</a></p>
</body></html>)html";

class PackFixture : public ::testing::Test {
protected:
    PackFixture()
    {
        const auto clip = media_test::writeClip(folder.filePath(QStringLiteral("clip.mp4")).toStdString(),
            media_test::ClipSpec { .container = platform::media::MovieContainer::mp4 });
        QFile file(QString::fromStdString(clip.string()));
        file.open(QIODevice::ReadOnly);
        server.serve(QStringLiteral("/sea/index.html"), packPage, "text/html");
        server.serve(QStringLiteral("/sea/other.html"), "<html><body>other</body></html>", "text/html");
        server.serve(QStringLiteral("/sea/assets/clip.mp4"), file.readAll(), "video/mp4");
        server.serve(QStringLiteral("/sea/assets/picture.png"), pngOf(Qt::red), "image/png");
        subscription = subject.subscribe([this](const asset_info::AssetInfo& info) { published.push_back(info); });
    }

    void show(std::shared_ptr<platform::ui::ViewController> root)
    {
        navigation = std::make_shared<platform::ui::NavigationController>(std::move(root));
        chooser = std::make_shared<platform::ui::ViewController>();
        auto* layout = new QVBoxLayout(chooser->view());
        layout->setContentsMargins(0, 0, 0, 0);
        host.setRootViewController(chooser);
        host.resize(480, 640);
        ASSERT_TRUE(platform::testing::showActive(host));
        chooser->embedChild(navigation, chooser->view());
    }

    std::shared_ptr<ContentPackViewController> showPage()
    {
        auto page = std::make_shared<ContentPackViewController>(
            subject, QStringLiteral("sea"), ContentHost::make(QUrl(server.baseUrl())));
        show(page);
        return page;
    }

    QTemporaryDir folder;
    LoopbackServer server;
    platform::reactive::PublishSubject<asset_info::AssetInfo> subject;
    platform::reactive::Disposable subscription;
    std::vector<asset_info::AssetInfo> published;
    platform::ui::WindowHost host;
    std::shared_ptr<platform::ui::ViewController> chooser;
    std::shared_ptr<platform::ui::NavigationController> navigation;
};

QString fileOf(const asset_info::AssetInfo& info)
{
    return std::any_cast<QUrl>(info.parameterDictionary().at(asset_info::AssetParameterKey::url())).toLocalFile();
}

TEST_F(PackFixture, APlumoLinkOnThePageDownloadsWithAnOverlayAndPublishesOneAsset)
{
    const auto page = showPage();
    ASSERT_TRUE(waitFor([&] { return !page->webView()->isLoading() && server.requestsFor(QStringLiteral("/sea/index.html")) > 0; }));
    ASSERT_TRUE(waitFor([&] { return !page->webView()->isLoading(); }));
    // Where the link is, then a click there as the user makes it.
    QVariant rect;
    bool answered = false;
    page->webView()->runJavaScript(QStringLiteral("(function(){var r=document.getElementById('clip')"
                                                  ".getBoundingClientRect();return [r.left+r.width/2, r.top+r.height/2];})()"),
        [&](const QVariant& value) {
            rect = value;
            answered = true;
        });
    ASSERT_TRUE(waitFor([&] { return answered; }));
    const QVariantList centre = rect.toList();
    ASSERT_EQ(centre.size(), 2);
    QWidget* surface = page->webView()->focusProxy() != nullptr ? page->webView()->focusProxy() : page->webView();
    for (QWidget* child : page->webView()->findChildren<QWidget*>()) {
        if (child->isVisible() && child->size() == page->webView()->size()) {
            surface = child;
        }
    }
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(centre[0].toInt(), centre[1].toInt()));
    if (!waitFor([&] { return page->runningDownloads() > 0 || !published.empty(); })) {
        // Synthetic mouse events do not always reach the page's renderer; the page's own click is the same.
        page->webView()->runJavaScript(QStringLiteral("document.getElementById('clip').click();"));
    }
    ASSERT_TRUE(waitFor([&] { return page->progressContainerView() != nullptr || !published.empty(); }));
    ASSERT_TRUE(waitFor([&] { return !published.empty() && page->progressContainerView() == nullptr; }));
    ASSERT_EQ(published.size(), 1U);
    EXPECT_EQ(published[0].assetType, asset_info::AssetType::video);
    ASSERT_EQ(published[0].parameters.size(), 2U);
    EXPECT_EQ(published[0].parameters[0].kind(), asset_info::AssetParameter::Kind::avAsset);
    EXPECT_EQ(published[0].parameters[1].kind(), asset_info::AssetParameter::Kind::url);
    EXPECT_EQ(QFileInfo(fileOf(published[0])).fileName(), QStringLiteral("clip.mp4"));
    EXPECT_EQ(QFileInfo(fileOf(published[0])).absolutePath(), QDir(ContentPackViewController::downloadFolder()).absolutePath());
}

TEST_F(PackFixture, LinksDecideBetweenFollowingAndDownloading)
{
    const auto page = showPage();
    EXPECT_TRUE(page->decideNavigation(QUrl(QStringLiteral("plumo:///clip.mp4")))) << "no host: an ordinary link";
    EXPECT_TRUE(page->decideNavigation(QUrl(QStringLiteral("http://127.0.0.1/other.html"))));
    EXPECT_FALSE(page->decideNavigation(QUrl(QStringLiteral("plumo://x/images/picture.png"))));
    ASSERT_TRUE(waitFor([&] { return page->runningDownloads() == 0 && !published.empty(); }));
    EXPECT_EQ(published[0].assetType, asset_info::AssetType::image);
    EXPECT_EQ(server.requestsFor(QStringLiteral("/sea/assets/picture.png")), 1) << "only the last component counts";
}

TEST_F(PackFixture, OverlappingDownloadsEachPublishTheirOwnFile)
{
    const auto page = showPage();
    page->decideNavigation(QUrl(QStringLiteral("plumo://add/clip.mp4")));
    page->decideNavigation(QUrl(QStringLiteral("plumo://add/picture.png")));
    ASSERT_TRUE(waitFor([&] { return published.size() == 2 && page->runningDownloads() == 0; }));
    for (const auto& info : published) {
        const QString name = QFileInfo(fileOf(info)).fileName();
        EXPECT_EQ(info.assetType,
            name == QLatin1String("clip.mp4") ? asset_info::AssetType::video : asset_info::AssetType::image)
            << name.toStdString();
    }
    EXPECT_NE(fileOf(published[0]), fileOf(published[1]));
    EXPECT_TRUE(waitFor([&] { return page->progressContainerView() == nullptr; }));
}

// A pack's file is published by what it holds: a scanned document (JPEG pages, which the media probe takes for a
// motion-JPEG movie) is no clip, whatever its name, and a picture named like a clip is a picture.
TEST_F(PackFixture, FilesArePublishedByWhatTheyHoldNotByTheirNames)
{
    std::vector<QImage> scans;
    for (const QColor colour : { QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue) }) {
        QImage scan(64, 48, QImage::Format_RGB32);
        scan.fill(colour);
        scans.push_back(scan);
    }
    const QByteArray scanned = common_test::scannedPdf(scans);
    server.serve(QStringLiteral("/sea/assets/scan.pdf"), scanned, "application/pdf");
    server.serve(QStringLiteral("/sea/assets/scan.mp4"), scanned, "video/mp4");
    server.serve(QStringLiteral("/sea/assets/still.mp4"), pngOf(Qt::green), "video/mp4");
    const struct {
        const char* link;
        std::optional<asset_info::AssetType> type;
    } cases[] = {
        { "plumo://add/scan.pdf", std::nullopt },
        { "plumo://add/scan.mp4", std::nullopt },
        { "plumo://add/still.mp4", asset_info::AssetType::image },
        { "plumo://add/clip.mp4", asset_info::AssetType::video },
    };
    const auto page = showPage();
    for (const auto& each : cases) {
        SCOPED_TRACE(each.link);
        published.clear();
        EXPECT_FALSE(page->decideNavigation(QUrl(QString::fromLatin1(each.link))));
        // Whatever the file adds is published as its download ends.
        ASSERT_TRUE(waitFor([&] { return page->runningDownloads() == 0 && page->progressContainerView() == nullptr; }));
        if (!each.type) {
            EXPECT_TRUE(published.empty());
            continue;
        }
        ASSERT_EQ(published.size(), 1U);
        EXPECT_EQ(published[0].assetType, *each.type);
    }
}

TEST_F(PackFixture, TheSameNameReplacesTheEarlierFileAndFailuresPublishNothing)
{
    const auto page = showPage();
    page->decideNavigation(QUrl(QStringLiteral("plumo://add/picture.png")));
    ASSERT_TRUE(waitFor([&] { return published.size() == 1 && page->runningDownloads() == 0; }));
    server.serve(QStringLiteral("/sea/assets/picture.png"), pngOf(Qt::blue), "image/png");
    page->decideNavigation(QUrl(QStringLiteral("plumo://add/picture.png")));
    ASSERT_TRUE(waitFor([&] { return published.size() == 2 && page->runningDownloads() == 0; }));
    EXPECT_EQ(fileOf(published[0]), fileOf(published[1]));
    EXPECT_EQ(QImage(fileOf(published[1])).pixelColor(1, 1), QColor(Qt::blue));

    // A missing file, a response named by no plain name and a link naming the folder above: nothing.
    const QString parentMarker = QDir(ContentPackViewController::downloadFolder()).filePath(QStringLiteral("../keep.txt"));
    QFile marker(parentMarker);
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    server.redirect(QStringLiteral("/sea/assets/moved.png"), server.baseUrl() + QStringLiteral("sea/assets/"));
    // An encoded slash: the name "a/b" is no plain name either, though the server answers it.
    server.serve(QStringLiteral("/sea/assets/a%2Fb"), pngOf(Qt::green), "image/png");
    server.redirect(QStringLiteral("/sea/assets/slashed.png"), server.baseUrl() + QStringLiteral("sea/assets/a%2Fb"));
    for (const char* link :
        { "plumo://add/missing.png", "plumo://add/moved.png", "plumo://add/..", "plumo://add/slashed.png" }) {
        page->decideNavigation(QUrl(QString::fromLatin1(link)));
    }
    ASSERT_TRUE(waitFor([&] { return page->runningDownloads() == 0 && page->progressContainerView() == nullptr; }));
    MainQueue::runUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(published.size(), 2U);
    EXPECT_TRUE(QFile::exists(parentMarker));
    EXPECT_EQ(server.requestsFor(QStringLiteral("/sea/assets/a%2Fb")), 1);
    EXPECT_FALSE(QFile::exists(QDir(ContentPackViewController::downloadFolder()).filePath(QStringLiteral("a%2Fb"))));
    QFile::remove(parentMarker);
}

TEST_F(PackFixture, APageWithoutVideoRunsTheScriptHarmlessly)
{
    EXPECT_FALSE(ContentPackViewController::pageScript().contains(QLatin1Char('\n')));
    const auto page = showPage();
    ASSERT_TRUE(waitFor([&] { return server.requestsFor(QStringLiteral("/sea/index.html")) > 0; }));
    ASSERT_TRUE(waitFor([&] { return !page->webView()->isLoading(); }));
    QVariant title;
    bool answered = false;
    page->webView()->runJavaScript(QStringLiteral("document.querySelector('h1').textContent"), [&](const QVariant& value) {
        title = value;
        answered = true;
    });
    ASSERT_TRUE(waitFor([&] { return answered; }));
    EXPECT_EQ(title.toString(), QStringLiteral("Sea pack"));
    // The page paints a while after it has loaded: wait for its dark text below the bar.
    const auto pageShown = [&] {
        const QImage shot = host.grab().toImage();
        for (int y = 60; y < shot.height(); y += 2) {
            for (int x = 0; x < shot.width(); x += 2) {
                if (qGray(shot.pixel(x, y)) < 80) {
                    return true;
                }
            }
        }
        return false;
    };
    for (const auto appearance : { platform::ui::Appearance::light, platform::ui::Appearance::dark }) {
        const platform::ui::testing::AppearanceScope scope(appearance);
        const bool light = appearance == platform::ui::Appearance::light;
        ASSERT_TRUE(waitFor(pageShown));
        ASSERT_TRUE(waitFor([&] { return (host.grab().toImage().pixelColor(4, 4).lightness() > 128) == light; }))
            << "the bar takes the appearance";
        host.grab().save(platform::testing::artifactPath(
            QStringLiteral("content-pack-page-%1.png").arg(light ? QStringLiteral("light") : QStringLiteral("dark"))));
    }
}

class LinkRecorder final : public HtmlViewControllerDelegate {
public:
    void assetLinkTapped(HtmlViewController&, const QUrl& url) override { links.push_back(url); }
    std::vector<QUrl> links;
};

TEST_F(PackFixture, ABarePageHandsAssetLinksToItsDelegate)
{
    auto page = std::make_shared<HtmlViewController>();
    auto recorder = std::make_shared<LinkRecorder>();
    page->delegate = recorder;
    show(page);
    EXPECT_TRUE(page->decideNavigation(QUrl(QStringLiteral("https://example.com/page.html"))));
    EXPECT_FALSE(page->decideNavigation(QUrl(QStringLiteral("plumo://add/clip.mp4"))));
    EXPECT_FALSE(page->decideNavigation(
        QUrl(QStringLiteral("http://127.0.0.1/plumo-asset-link?plumo%3A%2F%2Fx%2Fimages%2Fpicture.png"))));
    EXPECT_EQ(recorder->links,
        (std::vector<QUrl> { QUrl(QStringLiteral("plumo://add/clip.mp4")),
            QUrl(QStringLiteral("plumo://x/images/picture.png")) }));
    EXPECT_TRUE(published.empty()) << "a bare page downloads nothing itself";
}

// A manager whose packs the test hands over one by one.
class HandFedContentManager final : public ContentManager {
public:
    const std::vector<Content>& contents() const override { return contents_; }
    std::shared_ptr<ContentManagerDelegate> delegate() const override { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ContentManagerDelegate> delegate) override { delegate_ = std::move(delegate); }
    void append(Content content)
    {
        contents_.push_back(std::move(content));
        if (const auto listener = delegate()) {
            listener->contentsAppended({ static_cast<int>(contents_.size()) - 1 });
        }
    }

private:
    std::vector<Content> contents_;
    std::weak_ptr<ContentManagerDelegate> delegate_;
};

TEST_F(PackFixture, TheCatalogueListsPacksAndCatchesUpOnRowsThatCameWhileHidden)
{
    const QString picture = folder.filePath(QStringLiteral("sea.png"));
    QImage(60, 60, QImage::Format_RGB32).save(picture);
    auto manager = std::make_shared<HandFedContentManager>();
    manager->append({ QStringLiteral("sea"), QStringLiteral("Waves and sand"), picture, {}, QStringLiteral("Sea") });
    auto catalogue = std::make_shared<ContentIndexTableViewController>(subject, manager);
    show(catalogue);
    ASSERT_EQ(catalogue->tableView()->count(), 1);
    manager->append({ QStringLiteral("hills"), std::nullopt, std::nullopt, {}, std::nullopt });
    ASSERT_EQ(catalogue->tableView()->count(), 2);
    EXPECT_TRUE(catalogue->cellAt(1)->image().isNull()) << "no picture";
    EXPECT_FALSE(catalogue->cellAt(0)->image().isNull());
    EXPECT_EQ(catalogue->cellAt(0)->title(), QStringLiteral("Sea"));

    catalogue->selectRow(0);
    ASSERT_EQ(navigation->viewControllers().size(), 2U);
    manager->append({ QStringLiteral("forest"), QStringLiteral("Trees"), std::nullopt, {}, QStringLiteral("Forest") });
    navigation->popViewController(false);
    ASSERT_TRUE(waitFor([&] { return catalogue->view()->isVisible(); }));
    EXPECT_EQ(catalogue->tableView()->count(), 3) << "rows that came while hidden are taken in";
    manager->append({ QStringLiteral("snow"), std::nullopt, std::nullopt, {}, QStringLiteral("Snow") });
    EXPECT_EQ(catalogue->tableView()->count(), 4);
    EXPECT_EQ(catalogue->cellAt(3)->title(), QStringLiteral("Snow"));
}

TEST_F(PackFixture, CatalogueScreenshots)
{
    const QString sea = folder.filePath(QStringLiteral("sea.png"));
    const QString hills = folder.filePath(QStringLiteral("hills.png"));
    for (const auto& [path, colour] :
        { std::pair { sea, QColor(40, 110, 190) }, std::pair { hills, QColor(90, 160, 70) } }) {
        QImage image(120, 120, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(path));
    }
    auto manager = std::make_shared<HandFedContentManager>();
    manager->append({ QStringLiteral("sea"), QStringLiteral("Waves and sand"), sea, {}, QStringLiteral("Sea") });
    manager->append({ QStringLiteral("hills"), QStringLiteral("Green slopes"), hills, {}, QStringLiteral("Hills") });
    // Without a picture the description keeps to its column.
    manager->append(
        { QStringLiteral("snow"), QStringLiteral("Cold and white"), std::nullopt, {}, QStringLiteral("Snow") });
    for (const auto appearance : { platform::ui::Appearance::light, platform::ui::Appearance::dark }) {
        const platform::ui::testing::AppearanceScope scope(appearance);
        host.setRootViewController(nullptr);
        auto catalogue = std::make_shared<ContentIndexTableViewController>(subject, manager);
        show(catalogue);
        ASSERT_EQ(catalogue->tableView()->count(), 3);
        QCoreApplication::processEvents();
        const bool light = appearance == platform::ui::Appearance::light;
        host.grab().save(platform::testing::artifactPath(
            QStringLiteral("content-catalogue-%1.png").arg(light ? QStringLiteral("light") : QStringLiteral("dark"))));
    }
}

} // namespace
