#include <ComposerView/GraphicsChooserViewController.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/testing/WindowActivation.hpp>
#include <platform/ui/NavigationController.hpp>
#include <platform/ui/WindowHost.hpp>

#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using namespace composer_view;

// A document that only has to exist: the chooser holds documents and calls none of their parts.
class PlainDocument final : public model::ElementDocument {
public:
    [[nodiscard]] std::optional<QString> tags() const override { return std::nullopt; }
    [[nodiscard]] std::optional<QString> title() const override { return std::nullopt; }
    [[nodiscard]] QPointF viewCenter() const override { return {}; }
    [[nodiscard]] double viewScale() const override { return 1; }
    [[nodiscard]] std::shared_ptr<ElementDocument> setViewCenterScale(const QPointF&, double) const override
    {
        return std::make_shared<PlainDocument>();
    }
};

TEST(GraphicsChooser, FilterAndRowsOfTwentyThreeBySeven)
{
    const QUuid current = QUuid::createUuid();
    EXPECT_EQ(GraphicsChooserFilter::composition(current).currentCompositionUUID(), current);
    EXPECT_FALSE(GraphicsChooserFilter::composition(current).isAnimation());
    EXPECT_TRUE(GraphicsChooserFilter::animation().isAnimation());
    EXPECT_FALSE(GraphicsChooserFilter::animation().currentCompositionUUID());
    EXPECT_NE(GraphicsChooserFilter::animation(), GraphicsChooserFilter::composition(current));
    EXPECT_EQ(GraphicsChooserCollectionViewController::itemSize(371), QSize(371, 113));
    EXPECT_EQ(GraphicsChooserCollectionViewController::itemSize(230), QSize(230, 70));
    EXPECT_EQ(GraphicsChooserCollectionViewController::itemSize(0), QSize(1, 1));

    GraphicsChooserCollectionViewCell cell;
    cell.thumbnailKey = QStringLiteral("composition-1");
    QImage picture(23, 7, QImage::Format_RGB32);
    picture.fill(Qt::red);
    cell.setContents(picture);
    cell.prepareForReuse();
    EXPECT_FALSE(cell.thumbnailKey);
    EXPECT_TRUE(cell.contents().isNull());
}

TEST(GraphicsChooser, SearchEndsInLowerCaseAndShowsEveryDocumentAgain)
{
    platform::reactive::PublishSubject<asset_info::AssetInfo> subject;
    int closeCalls = 0;
    auto chooser = std::make_shared<GraphicsChooserViewController>(GraphicsChooserFilter::animation(), subject, [&] {
        ++closeCalls;
        return platform::async::Promise<void>::resolved();
    });
    auto& grid = *chooser->graphicsChooserCollectionViewController();
    grid.documents = { std::make_shared<PlainDocument>(), std::make_shared<PlainDocument>() };
    auto navigation = std::make_shared<platform::ui::NavigationController>(chooser);
    auto root = std::make_shared<platform::ui::ViewController>();
    auto* layout = new QVBoxLayout(root->view());
    layout->setContentsMargins(0, 0, 0, 0);
    platform::ui::WindowHost host;
    host.setRootViewController(root);
    host.resize(375, 500);
    ASSERT_TRUE(platform::testing::showActive(host));
    root->embedChild(navigation, root->view());
    ASSERT_TRUE(platform::async::MainQueue::runUntil(
        [&] { return grid.collectionView()->isVisible(); }, std::chrono::seconds(30)));
    EXPECT_EQ(grid.filteredDocuments.size(), 2U) << "every document once the view is loaded";
    EXPECT_FALSE(grid.searchString);
    EXPECT_EQ(grid.collectionView()->layout().itemSize, QSize(371, 113));
    EXPECT_FALSE(grid.shouldCloseAfterSelection);

    grid.filteredDocuments.clear();
    QTest::keyClicks(chooser->searchBar(), QStringLiteral("Trip TO Rome"));
    QTest::keyClick(chooser->searchBar(), Qt::Key_Return);
    EXPECT_EQ(grid.searchString, QStringLiteral("trip to rome"));
    EXPECT_EQ(grid.filteredDocuments.size(), 2U);
    chooser->searchBar()->clear();
    QTest::keyClick(chooser->searchBar(), Qt::Key_Return);
    EXPECT_FALSE(grid.searchString);

    QTest::mouseClick(chooser->closeButton(), Qt::LeftButton);
    EXPECT_EQ(closeCalls, 1);
}

} // namespace
