#include "GalleryFixture.hpp"

#include <Common/Names.hpp>

#include <QScrollBar>

namespace {

using namespace gallery_view;
using namespace gallery_view::testing;

class GridTest : public GalleryFixture { };

TEST_F(GridTest, ShowsStoredProjectsNewestFirstWithoutTutorialsAndOnlyTheCardsInView)
{
    for (int index = 0; index < 12; ++index) {
        storeProject(QStringLiteral("P%1").arg(index));
    }
    model::CompositionDocument tutorialProject
        = persistent_store_test::documentOf(persistent_store_test::compositionOf({}));
    model::GalleryDocument tutorial(QUuid::createUuid(), true, QDateTime::currentDateTime().addDays(1), std::nullopt,
        std::nullopt, QStringLiteral("Tutorial"));
    sandbox.store().insertGalleryDocument(tutorial, tutorialProject,
        persistent_store::RecordCreationInputs { {}, {}, sandbox.drawingData() }, sandbox.store().mainStoreIdentifier());

    show(QSize(1024, 420));
    EXPECT_EQ(shownTitles().size(), 12);
    EXPECT_EQ(shownTitles().front(), "P11");
    EXPECT_EQ(collection().layout().columns, 3);
    const int visible = static_cast<int>(collection().visibleCells().size());
    EXPECT_GT(visible, 0);
    EXPECT_LT(visible, 12);
    GalleryCollectionViewCell* first = collection().cellForItem(0);
    ASSERT_NE(first, nullptr);
    const GridLayout fitted = GridLayout::forWidth(collection().scrollArea()->viewport()->width());
    EXPECT_EQ(first->size(), fitted.itemSize);
    EXPECT_EQ(first->titleLabel()->text(), "P11");
    EXPECT_EQ(collection().cellForItem(1)->x(), std::lround(fitted.itemSize.width() + fitted.interItemSpacing));

    collection().scrollArea()->verticalScrollBar()->setValue(collection().scrollArea()->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    ASSERT_NE(collection().cellForItem(11), nullptr);
    EXPECT_EQ(collection().cellForItem(11)->titleLabel()->text(), "P0");
    EXPECT_EQ(collection().cellForItem(0), nullptr);
}

TEST_F(GridTest, InsertAndRemoveChangeTheGridWithoutAFullReloadAndAHiddenInsertDropsTheSearch)
{
    storeProject(QStringLiteral("Beach"), QStringLiteral("beach"));
    storeProject(QStringLiteral("Cat"), QStringLiteral("cat"));
    show();
    collection().searchStr = QStringLiteral("beach cat");
    collection().applyFilter();
    const int reloads = collection().fullReloadCount();

    const model::GalleryDocument shown(QUuid::createUuid(), false, {}, QStringLiteral("cat"), std::nullopt, QStringLiteral("New cat"));
    collection().insertGalleryDocument(shown);
    EXPECT_EQ(shownTitles(), (QStringList { "New cat", "Cat", "Beach" }));
    EXPECT_EQ(collection().cellForItem(0)->titleLabel()->text(), "New cat");
    EXPECT_EQ(collection().cellForItem(2)->titleLabel()->text(), "Beach");
    EXPECT_EQ(collection().fullReloadCount(), reloads);

    collection().removeGalleryDocument(shown.id());
    EXPECT_EQ(shownTitles(), (QStringList { "Cat", "Beach" }));
    EXPECT_EQ(collection().cellForItem(0)->titleLabel()->text(), "Cat");
    EXPECT_EQ(collection().fullReloadCount(), reloads);

    // Removing a hidden project touches only the full list.
    const model::GalleryDocument dog(QUuid::createUuid(), false, {}, QStringLiteral("dog"), std::nullopt, QStringLiteral("Dog"));
    collection().searchStr = QStringLiteral("cat");
    collection().applyFilter();
    const int afterFilter = collection().fullReloadCount();
    collection().insertGalleryDocument(dog);
    EXPECT_FALSE(collection().searchStr);
    EXPECT_EQ(shownTitles(), (QStringList { "Dog", "Cat", "Beach" }));
    EXPECT_EQ(collection().fullReloadCount(), afterFilter + 1);
    collection().searchStr = QStringLiteral("cat");
    collection().applyFilter();
    collection().removeGalleryDocument(dog.id());
    EXPECT_EQ(collection().galleryDocuments().size(), 2U);
    EXPECT_EQ(shownTitles(), (QStringList { "Cat" }));
}

TEST_F(GridTest, ThumbnailNotificationsUpdateTheListsAndVisibleCardsOnly)
{
    const model::GalleryDocument project = storeProject(QStringLiteral("A"));
    show();
    QImage red(46, 14, QImage::Format_ARGB32);
    red.fill(Qt::red);
    const QByteArray png = corvale_test::pngBytes(red);
    const QString idKey(common::galleryDocumentIdKey);
    const QString dataKey(common::galleryDocumentThumbnailDataKey);
    const std::vector<QVariantMap> ignored {
        { { idKey, project.id() } },
        { { dataKey, png } },
        { { idKey, project.id().toString() }, { dataKey, png } },
        { { idKey, project.id() }, { dataKey, QString::fromLatin1(png.toBase64()) } },
        { { idKey, QUuid::createUuid() }, { dataKey, png } },
    };
    for (const QVariantMap& userInfo : ignored) {
        center.post(common::NotificationName::galleryThumbnailUpdated, nullptr, userInfo);
        EXPECT_FALSE(collection().galleryDocuments()[0].thumbnailData);
        EXPECT_NE(collection().cellForItem(0)->thumbnailView()->image().pixelColor(0, 0), QColor(Qt::red));
    }
    center.post(common::NotificationName::galleryThumbnailUpdated, nullptr, { { idKey, project.id() }, { dataKey, png } });
    EXPECT_EQ(collection().galleryDocuments()[0].thumbnailData, png);
    EXPECT_EQ(collection().filteredDocuments()[0].thumbnailData, png);
    EXPECT_EQ(collection().cellForItem(0)->thumbnailView()->image().pixelColor(0, 0), QColor(Qt::red));
}

TEST_F(GridTest, TheItemSizeFollowsTheWindowWidth)
{
    storeProject(QStringLiteral("A"));
    show(QSize(768, 600));
    const int scrollBar = collection().scrollArea()->width() - collection().scrollArea()->viewport()->width();
    EXPECT_EQ(collection().layout(), GridLayout::forWidth(768 - scrollBar));
    host.resize(375 + scrollBar, 600);
    waitFor([this] { return collection().layout().columns == 1; });
    EXPECT_EQ(collection().cellForItem(0)->size(), QSize(375, 174));
}

} // namespace
