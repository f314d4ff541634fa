// Frame thumbnails with their staleness marks, and the gallery picture of a drawing sequence.
#include "DrawingFixtures.hpp"

#include <Drawing/DrawingSequenceThumbnail.hpp>
#include <Drawing/DrawingThumbnailCache.hpp>
#include <Drawing/ImageCache.hpp>

#include <CoreDataModel/CodedAttributes.hpp>

#include <platform/testing/ImageCompare.hpp>
#include <platform/ui/NamedAssets.hpp>

#include "AppearanceScreenshots.hpp"

#include <QBuffer>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

using namespace drawing;
using namespace drawing_test;
using platform::testing::pixelMatches;

QByteArray pngOf(const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

QImage filled(QColor color)
{
    QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

bool isTransparent(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0) {
                return false;
            }
        }
    }
    return true;
}

class DrawingThumbnailCacheTest : public ::testing::Test {
protected:
    FakeGraphicsSource store;
    DrawingThumbnailCache thumbnails { store.source(), [] { return 1.0; }, DrawingThumbnailCache::defaultByteBudget };

    // A red square 50 wide whose stored thumbnail is plain blue.
    model::Drawing frame = [] {
        auto drawing = drawingOf(std::vector<model::DrawingElementWrapper> { square(0, 0, 50) });
        drawing.bounds = QRectF(0, 0, 50, 50);
        return drawing;
    }();

    void SetUp() override
    {
        core_data_model::DrawingGraphicsData stored;
        stored.thumbnailData = pngOf(filled(Qt::blue));
        store.data = stored;
    }

    static bool isStoredPicture(const QImage& image) { return image.size() == QSize(8, 8); }
    static bool isRendered(const QImage& image) { return image.size() == QSize(192, 192); }
};

TEST_F(DrawingThumbnailCacheTest, StalenessRows)
{
    // Not cached, not marked: the stored picture, cached.
    EXPECT_TRUE(isStoredPicture(thumbnails.thumbnail(frame, false)));
    EXPECT_EQ(store.reads, 1);
    EXPECT_TRUE(isStoredPicture(thumbnails.thumbnail(frame, false)));
    EXPECT_EQ(store.reads, 1);

    // Marked, stale allowed, cached: the cached picture, still marked.
    thumbnails.needsUpdate.insert(frame.id);
    EXPECT_TRUE(isStoredPicture(thumbnails.thumbnail(frame, true)));
    EXPECT_TRUE(thumbnails.needsUpdate.contains(frame.id));

    // Marked, stale not allowed: rendered from the elements, cached, unmarked.
    const QImage rendered = thumbnails.thumbnail(frame, false);
    EXPECT_TRUE(isRendered(rendered));
    EXPECT_TRUE(pixelMatches(rendered, 96, 96, Qt::red, 0));
    EXPECT_FALSE(thumbnails.needsUpdate.contains(frame.id));
    EXPECT_EQ(store.reads, 1);
    EXPECT_TRUE(isRendered(thumbnails.thumbnail(frame, true)));
}

TEST_F(DrawingThumbnailCacheTest, AStoredPictureTakenWhileMarkedLeavesTheMark)
{
    // The stored picture may predate the edit: taking it for a gesture leaves the mark, so the save that follows
    // renders the current elements instead of storing the old picture again.
    thumbnails.needsUpdate.insert(frame.id);
    EXPECT_TRUE(isStoredPicture(thumbnails.thumbnail(frame, true)));
    EXPECT_TRUE(thumbnails.needsUpdate.contains(frame.id));
    EXPECT_TRUE(isRendered(thumbnails.thumbnail(frame, false)));
    EXPECT_FALSE(thumbnails.needsUpdate.contains(frame.id));
}

TEST_F(DrawingThumbnailCacheTest, WithoutAStoredPictureTheElementsAreDrawn)
{
    // The store fails: the drawing's own elements.
    store.data.reset();
    EXPECT_TRUE(pixelMatches(thumbnails.thumbnail(frame, false), 96, 96, Qt::red, 0));

    // Elements not loaded: those of the store.
    core_data_model::DrawingGraphicsData stored = storedElements({ square(0, 0, 50, Qt::green) });
    store.data = stored;
    auto unloaded = frame;
    unloaded.id = QUuid::createUuid();
    unloaded.elements.reset();
    EXPECT_TRUE(pixelMatches(thumbnails.thumbnail(unloaded, false), 96, 96, Qt::green, 0));
}

TEST_F(DrawingThumbnailCacheTest, FittingAndCentring)
{
    store.data.reset();
    // 100 by 50 at (10, 20): k = 1.84, from (4, 50) to (188, 142).
    auto wide = drawingOf(std::vector<model::DrawingElementWrapper> { rect(10, 20, 100, 50) });
    wide.bounds = QRectF(10, 20, 100, 50);
    const QImage image = thumbnails.thumbnail(wide, false);
    image.save(platform::testing::artifactPath("drawing-thumbnail-fitted.png"));
    EXPECT_TRUE(pixelMatches(image, 5, 51, Qt::red, 0));
    EXPECT_TRUE(pixelMatches(image, 187, 141, Qt::red, 0));
    EXPECT_EQ(qAlpha(image.pixel(5, 48)), 0);
    EXPECT_EQ(qAlpha(image.pixel(5, 143)), 0);
    EXPECT_EQ(qAlpha(image.pixel(2, 96)), 0);
    EXPECT_EQ(qAlpha(image.pixel(189, 96)), 0);

    // Null bounds, and bounds without width and height, draw nothing (no infinite scale reaches the painter).
    auto empty = drawingOf(std::vector<model::DrawingElementWrapper> {});
    empty.bounds = core_data_model::coded::nullRect();
    const QImage nothing = thumbnails.thumbnail(empty, false);
    EXPECT_EQ(nothing.size(), QSize(192, 192));
    EXPECT_TRUE(isTransparent(nothing));
    auto point = drawingOf(std::vector<model::DrawingElementWrapper> { rect(5, 5, 10, 10) });
    point.bounds = QRectF(5, 5, 0, 0);
    EXPECT_TRUE(isTransparent(thumbnails.thumbnail(point, false)));
}

TEST_F(DrawingThumbnailCacheTest, TheScreenScaleSetsThePixels)
{
    DrawingThumbnailCache sharp(
        store.source(), [] { return 2.0; }, DrawingThumbnailCache::defaultByteBudget);
    store.data.reset();
    const QImage image = sharp.thumbnail(frame, false);
    EXPECT_EQ(image.size(), QSize(384, 384));
    EXPECT_EQ(image.deviceIndependentSize(), QSizeF(192, 192));
}

TEST_F(DrawingThumbnailCacheTest, EvictedPicturesAreRenderedAgain)
{
    // Room for one rendered picture only.
    DrawingThumbnailCache small(
        store.source(), [] { return 1.0; }, 192 * 192 * 4);
    store.data.reset();
    auto other = frame;
    other.id = QUuid::createUuid();
    (void)small.thumbnail(frame, false);
    (void)small.thumbnail(other, false);
    EXPECT_EQ(store.reads, 2);
    EXPECT_FALSE(small.cache.image(frame.id));
    (void)small.thumbnail(frame, false);
    EXPECT_EQ(store.reads, 3);
}

TEST(ImageCacheTest, LeastRecentlyUsedGoesFirst)
{
    const QImage image = filled(Qt::red); // 256 bytes
    ImageCache cache(3 * 256);
    const QUuid a = QUuid::createUuid();
    const QUuid b = QUuid::createUuid();
    const QUuid c = QUuid::createUuid();
    const QUuid d = QUuid::createUuid();
    cache.insert(a, image);
    cache.insert(b, image);
    cache.insert(c, image);
    EXPECT_TRUE(cache.image(a)); // a is now the most recent
    cache.insert(d, image);
    EXPECT_FALSE(cache.image(b));
    EXPECT_TRUE(cache.image(a) && cache.image(c) && cache.image(d));
    EXPECT_EQ(cache.byteCount(), 3 * 256);
    cache.insert(a, image); // replacing counts once
    EXPECT_EQ(cache.byteCount(), 3 * 256);
    cache.insert(QUuid::createUuid(), QImage(20, 20, QImage::Format_ARGB32)); // larger than the budget
    EXPECT_EQ(cache.byteCount(), 3 * 256);
    cache.remove(a);
    EXPECT_EQ(cache.byteCount(), 2 * 256);
}

model::DrawingSequenceDocument documentOf(std::vector<model::Drawing> drawings)
{
    model::DrawingSequence sequence(QUuid::createUuid(), std::move(drawings), 12, std::nullopt, {});
    return model::DrawingSequenceDocument(std::move(sequence), 1, 1, model::Color::clear(), 0, 0, 0, 0, 0, 0,
        std::nullopt, std::nullopt, false, false, 0, 0, 0, std::nullopt, std::nullopt, model::DrawingToolType::brush,
        std::nullopt, std::nullopt, std::nullopt, QPointF(), 1);
}

QImage decoded(const QByteArray& png)
{
    return QImage::fromData(png).convertToFormat(QImage::Format_ARGB32);
}

TEST(DrawingSequenceThumbnailTest, CellsAtScaleThree)
{
    FakeGraphicsSource store;
    const QColor background = *platform::ui::namedColor(QStringLiteral("galleryCellDrawingBackground"));
    auto frame = drawingOf(std::vector<model::DrawingElementWrapper> { rect(0, 0, 20, 10, Qt::red) });
    frame.bounds = QRectF(0, 0, 20, 10);
    auto empty = drawingOf(std::vector<model::DrawingElementWrapper> {});
    empty.bounds = core_data_model::coded::nullRect();
    const QImage image = decoded(renderDrawingSequenceThumbnail(documentOf({ frame, empty }), 3, store.source()));
    image.save(platform::testing::artifactPath("drawing-sequence-thumbnail.png"));
    EXPECT_EQ(image.size(), QSize(1242, 378));
    // Margin 27, pitch 405, cells 378 by 324.
    EXPECT_TRUE(pixelMatches(image, 27 + 189, 27 + 30, background, 1)); // above the fitted frame
    EXPECT_TRUE(pixelMatches(image, 27 + 189, 27 + 162, Qt::red, 1)); // its middle
    EXPECT_TRUE(pixelMatches(image, 432 + 189, 27 + 162, background, 1)); // the empty frame's cell
    EXPECT_TRUE(pixelMatches(image, 432 + 2, 27 + 162, background, 1));
    EXPECT_EQ(qAlpha(image.pixel(27 + 378 + 10, 189)), 0); // between cells
    EXPECT_EQ(qAlpha(image.pixel(27, 27)), 0); // a rounded corner
    EXPECT_EQ(qAlpha(image.pixel(10, 189)), 0); // the margin
    EXPECT_EQ(qAlpha(image.pixel(837 + 189, 189)), 0); // no third frame, no cell
    EXPECT_EQ(store.reads, 0);
}

TEST(DrawingSequenceThumbnailTest, CellsFollowTheAppearance)
{
    FakeGraphicsSource store;
    auto frame = drawingOf(std::vector<model::DrawingElementWrapper> {
        rect(0, 0, 30, 20, QColor(20, 120, 220)), square(10, 5, 12, QColor(250, 190, 0)) });
    frame.bounds = QRectF(0, 0, 30, 20);
    const auto document = documentOf({ frame, frame, frame });
    std::vector<QRgb> cells;
    for (const auto appearance : { platform::ui::Appearance::light, platform::ui::Appearance::dark }) {
        const platform::ui::testing::AppearanceScope scope(appearance);
        const QImage image = decoded(renderDrawingSequenceThumbnail(document, 2, store.source()));
        image.save(platform::testing::artifactPath(appearance == platform::ui::Appearance::light
                ? "drawing-sequence-thumbnail-light.png"
                : "drawing-sequence-thumbnail-dark.png"));
        cells.push_back(image.pixel(18 + 4, 18 + 100));
        EXPECT_TRUE(pixelMatches(image, 18 + 4, 18 + 100,
            *platform::ui::namedColor(QStringLiteral("galleryCellDrawingBackground"), appearance), 1));
    }
    EXPECT_NE(cells[0], cells[1]);
}

TEST(DrawingSequenceThumbnailTest, ThreeFramesAtMostAndFramesReadFromTheStore)
{
    FakeGraphicsSource store;
    store.data = storedElements({ rect(0, 0, 10, 10, Qt::blue) });
    std::vector<model::Drawing> frames;
    for (int i = 0; i < 5; ++i) {
        auto unloaded = drawingOf(std::nullopt);
        unloaded.bounds = QRectF(0, 0, 10, 10);
        frames.push_back(unloaded);
    }
    const QImage image = decoded(renderDrawingSequenceThumbnail(documentOf(frames), 1, store.source()));
    EXPECT_EQ(image.size(), QSize(414, 126));
    EXPECT_EQ(store.reads, 3);
    const int pitch = (414 - 9) / 3;
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(pixelMatches(image, 9 + i * pitch + (pitch - 9) / 2, 63, Qt::blue, 1)) << i;
    }
}

TEST(DrawingSequenceThumbnailTest, AScaleWithoutABitmapIsNilContext)
{
    FakeGraphicsSource store;
    for (const double scale : { 0.0, -1.0, std::nan(""), 1e6 }) {
        try {
            (void)renderDrawingSequenceThumbnail(documentOf({}), scale, store.source());
            ADD_FAILURE() << scale;
        } catch (const DrawingThumbnailRendererException& error) {
            EXPECT_EQ(error.code(), DrawingThumbnailRendererError::nilContext);
        }
    }
}

} // namespace
