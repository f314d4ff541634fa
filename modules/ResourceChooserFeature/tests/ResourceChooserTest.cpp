#include <ResourceChooserFeature/ResourceChooserCollectionViewCell.hpp>
#include <ResourceChooserFeature/ResourceChooserCollectionViewController.hpp>

#include "AppearanceScreenshots.hpp"

#include <MediaTestClips.hpp>
#include <PersistentStore/MediaAssets.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/testing/ImageCompare.hpp>
#include <platform/testing/WindowActivation.hpp>
#include <platform/ui/NavigationController.hpp>
#include <platform/ui/WindowHost.hpp>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace resource_chooser_feature;
using asset_info::AssetInfo;
using asset_info::AssetParameter;
using asset_info::AssetType;
using platform::async::MainQueue;

bool waitFor(const std::function<bool()>& condition)
{
    return MainQueue::runUntil(condition, std::chrono::seconds(30));
}

class ResourceChooser : public ::testing::Test {
protected:
    QString picture(const QString& name, QSize size, QColor color = QColor(40, 120, 220))
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        const QString path = folder.filePath(name);
        EXPECT_TRUE(image.save(path, "JPEG"));
        return path;
    }

    QString movie(const QString& name)
    {
        media_test::ClipSpec spec;
        spec.size = QSize(64, 48);
        spec.frameCount = 4;
        return QString::fromStdString(media_test::writeClip(folder.filePath(name).toStdString(), spec).string());
    }

    void show(std::vector<QString> files, bool embedded)
    {
        chooser = std::make_shared<ResourceChooserCollectionViewController>(std::move(files), subject, [this] {
            ++closeCalls;
            return platform::async::Promise<void>::resolved();
        });
        navigation = std::make_shared<platform::ui::NavigationController>(chooser);
        root = std::make_shared<platform::ui::ViewController>();
        auto* layout = new QVBoxLayout(root->view());
        layout->setContentsMargins(0, 0, 0, 0);
        host.setRootViewController(root);
        host.resize(375, 900);
        ASSERT_TRUE(platform::testing::showActive(host));
        if (embedded) {
            root->embedChild(navigation, root->view());
        } else {
            root->present(navigation, false);
        }
        subscription = subject.subscribe([this](const AssetInfo& info) { published.push_back(info); });
        ASSERT_TRUE(waitFor([this] { return chooser->collectionView()->isVisible(); }));
    }

    [[nodiscard]] ResourceChooserCollectionViewCell* cell(int index) const
    {
        return static_cast<ResourceChooserCollectionViewCell*>(chooser->collectionView()->cellForItem(index));
    }

    QTemporaryDir folder;
    platform::reactive::PublishSubject<AssetInfo> subject;
    platform::reactive::Disposable subscription;
    std::vector<AssetInfo> published;
    int closeCalls = 0;
    platform::ui::WindowHost host;
    std::shared_ptr<platform::ui::ViewController> root;
    std::shared_ptr<platform::ui::NavigationController> navigation;
    std::shared_ptr<ResourceChooserCollectionViewController> chooser;
};

TEST_F(ResourceChooser, ItemsAreTheWidthLessSixteenByThreeQuartersBeforeThePictureDecides)
{
    EXPECT_EQ(ResourceChooserCollectionViewController::itemSize(375), QSize(359, 269));
    EXPECT_EQ(ResourceChooserCollectionViewController::itemSize(320), QSize(304, 228));
    EXPECT_EQ(ResourceChooserCollectionViewController::itemSize(10), QSize(1, 1));
}

TEST_F(ResourceChooser, ThumbnailsOnlyForLowerCaseJpgAndMov)
{
    const struct {
        const char* name;
        QString file;
        bool hasImage;
    } cases[] = {
        { "jpg", picture("a.jpg", QSize(40, 30)), true },
        { "mov", movie("b.mov"), true },
        { "JPG", picture("c.JPG", QSize(40, 30)), false },
        { "MOV", movie("d.MOV"), false },
        { "png", folder.filePath("e.png"), false },
        { "unreadable jpg", folder.filePath("f.jpg"), false },
    };
    QFile junk(folder.filePath("f.jpg"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(!ResourceChooserCollectionViewCell::thumbnail(test.file).isNull(), test.hasImage);
    }
    ResourceChooserCollectionViewCell cell;
    cell.setAssetUrl(cases[0].file);
    EXPECT_FALSE(cell.image().isNull());
    cell.prepareForReuse();
    EXPECT_TRUE(cell.image().isNull());
    EXPECT_EQ(cell.preferredHeight(359, 269), 269) << "no picture keeps the estimated height";
}

TEST_F(ResourceChooser, CellsTakeTheirPicturesAspectAndPresentedPickCloses)
{
    const QString landscape = picture("landscape.jpg", QSize(400, 200));
    const QString portrait = picture("portrait.jpg", QSize(200, 400), QColor(220, 90, 40));
    const QString clip = movie("clip.mov");
    const QString unreadable = folder.filePath("broken.jpg");
    QFile junk(unreadable);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("x");
    junk.close();
    show({ landscape, portrait, clip, unreadable, folder.filePath("other.png") }, false);
    EXPECT_TRUE(chooser->shouldCloseAfterSelection());
    const auto itemWidth = [this] { return chooser->collectionView()->viewport()->width() - 16; };
    ASSERT_TRUE(waitFor([&] {
        const auto* grid = chooser->collectionView();
        return grid->frameOfItem(0).size() == QSize(itemWidth(), static_cast<int>(std::lround(itemWidth() / 2.0)))
            && grid->frameOfItem(1).size() == QSize(itemWidth(), 2 * itemWidth());
    })) << "landscape lower than three quarters of the width, portrait higher: "
        << chooser->collectionView()->frameOfItem(0).height() << " " << chooser->collectionView()->frameOfItem(1).height()
        << " for " << itemWidth();
    for (const auto appearance : { platform::ui::Appearance::light, platform::ui::Appearance::dark }) {
        const platform::ui::testing::AppearanceScope scope(appearance);
        QCoreApplication::processEvents();
        host.grab().toImage().save(platform::testing::artifactPath(QStringLiteral("resource-chooser")
            + (appearance == platform::ui::Appearance::light ? "-light.png" : "-dark.png")));
    }

    chooser->didSelectItem(3);
    chooser->didSelectItem(4);
    EXPECT_TRUE(published.empty()) << "an unreadable picture or another kind sends nothing";
    EXPECT_NE(root->presentedViewController(), nullptr);
    QTest::mouseClick(chooser->collectionView()->viewport(), Qt::LeftButton, {},
        chooser->collectionView()->frameOfItem(0).center());
    ASSERT_EQ(published.size(), 1U);
    EXPECT_EQ(published[0].assetType, AssetType::image);
    ASSERT_EQ(published[0].parameters.size(), 2U);
    EXPECT_EQ(published[0].parameters[1], AssetParameter::url(QUrl::fromLocalFile(landscape)));
    ASSERT_TRUE(waitFor([this] { return root->presentedViewController() == nullptr; }));
}

TEST_F(ResourceChooser, EmbeddedPicksPublishEachTimeAndStayOpen)
{
    const QString clip = movie("clip.mov");
    show({ picture("still.jpg", QSize(64, 48)), clip }, true);
    chooser->didSelectItem(0);
    chooser->didSelectItem(0);
    chooser->didSelectItem(1);
    ASSERT_EQ(published.size(), 3U);
    EXPECT_EQ(published[2].assetType, AssetType::video);
    const auto* movieAsset = published[2].parameters[0].payloadIf<asset_info::AssetObjectPointer>();
    ASSERT_NE(movieAsset, nullptr);
    EXPECT_EQ(dynamic_cast<const persistent_store::MovieAssetObject*>(movieAsset->get())->path(), clip);
    EXPECT_EQ(closeCalls, 0);
    EXPECT_TRUE(chooser->view()->isVisible());
    EXPECT_EQ(chooser->closeButton()->text(), QStringLiteral("Done"));
    platform::testing::keyClickActive(chooser->collectionView(), Qt::Key_Escape);
    EXPECT_EQ(closeCalls, 1);
}

} // namespace
