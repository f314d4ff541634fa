// The reactive header comes before any Qt header: it has a member named like Qt's `emit` macro.
#include <platform/reactive/Observable.hpp>

#include "FakeWorkers.hpp"

#include <Worker/ProjectThumbnail.hpp>

#include <platform/async/MainQueue.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

namespace {

using platform::async::Promise;

// Solid pictures of one colour per element; records what it was asked for, or refuses.
class ColourThumbnails final : public model::ThumbnailProvider {
public:
    ColourThumbnails(QUuid id, QColor colour, std::int64_t count = 100)
        : id_(id)
        , colour_(colour)
        , count_(count)
    {
    }
    [[nodiscard]] QUuid id() const override { return id_; }
    [[nodiscard]] std::int64_t thumbnailCount() const override { return count_; }
    [[nodiscard]] Promise<std::map<std::int64_t, QImage>> thumbnails(
        const std::vector<std::int64_t>& indices, const QSizeF& size) const override
    {
        requests.push_back(indices);
        askedSize = size;
        if (refuse) {
            return Promise<std::map<std::int64_t, QImage>>::rejected(std::make_exception_ptr(std::runtime_error("gone")));
        }
        std::map<std::int64_t, QImage> images;
        for (const std::int64_t index : indices) {
            if (index != missingIndex) {
                QImage picture(pictureSize, QImage::Format_ARGB32);
                picture.fill(colour_);
                images[index] = picture;
            }
        }
        return Promise<std::map<std::int64_t, QImage>>::resolved(std::move(images));
    }
    [[nodiscard]] platform::reactive::Observable<model::IndexedThumbnail> thumbnails(const QSizeF&) const override
    {
        return platform::reactive::Observable<model::IndexedThumbnail>::empty();
    }
    [[nodiscard]] platform::reactive::Observable<std::pair<QImage, std::int64_t>> thumbnailImages(const QSizeF&) const override
    {
        return platform::reactive::Observable<std::pair<QImage, std::int64_t>>::empty();
    }

    mutable std::vector<std::vector<std::int64_t>> requests;
    mutable QSizeF askedSize;
    bool refuse = false;
    std::int64_t missingIndex = -1;
    QSize pictureSize { 64, 40 };

private:
    QUuid id_;
    QColor colour_;
    std::int64_t count_;
};

model::ComposedElement layer(std::int64_t start, std::int64_t duration, std::int64_t row, QUuid elementId = QUuid::createUuid())
{
    worker_test::LayerSpec spec;
    spec.startTick = start;
    spec.duration = duration;
    spec.layerIndex = row;
    spec.worker = std::make_shared<worker_test::RecordingWorker>("w");
    return worker_test::makeLayer(spec, model::ImageElement(elementId, QRectF(0, 0, 16, 9)));
}

struct Fixture {
    std::map<QUuid, std::shared_ptr<ColourThumbnails>> providers;
    std::map<std::pair<QUuid, std::int64_t>, QImage> cache;

    std::shared_ptr<ColourThumbnails> add(QUuid id, QColor colour)
    {
        return providers[id] = std::make_shared<ColourThumbnails>(id, colour);
    }
    worker::ProjectThumbnailSources sources()
    {
        worker::ProjectThumbnailSources made;
        made.cached = [this](const std::shared_ptr<const model::ThumbnailProvider>& element, std::int64_t index) -> std::optional<QImage> {
            const auto found = cache.find({ element->id(), index });
            return found == cache.end() ? std::nullopt : std::optional(found->second);
        };
        made.provider = [this](const model::ComposableElementWrapper& element) -> std::shared_ptr<const model::ThumbnailProvider> {
            const auto found = providers.find(element.id());
            if (found != providers.end()) {
                return found->second;
            }
            return add(element.id(), Qt::gray);
        };
        return made;
    }
};

// The decoded picture, or a null image when it was rejected.
QImage picture(const model::Composition& composition, double scale, Fixture& fixture)
{
    std::optional<QImage> decoded;
    bool rejected = false;
    worker::makeProjectThumbnail(composition, scale, fixture.sources())
        .then([&](const QByteArray& png) { decoded = QImage::fromData(png, "PNG"); })
        .catchError([&](std::exception_ptr) { rejected = true; });
    platform::async::MainQueue::runUntil([&] { return decoded || rejected; }, std::chrono::seconds(30));
    return decoded.value_or(QImage());
}

TEST(ProjectThumbnail, GeometryAtScreenScales)
{
    struct Case {
        double scale;
        int width, height, gap, cellHeight, cellWidth;
        std::int64_t lastTick;
    };
    for (const Case c : { Case { 2, 828, 252, 6, 80, 128, 389 }, Case { 3, 1242, 378, 9, 120, 192, 389 },
             Case { 1, 414, 126, 3, 40, 64, 389 } }) {
        const worker::ProjectThumbnailGeometry g(c.scale);
        EXPECT_EQ(std::tie(g.width, g.height, g.gap, g.cellHeight, g.cellWidth, g.lastTick),
            std::tie(c.width, c.height, c.gap, c.cellHeight, c.cellWidth, c.lastTick))
            << c.scale;
    }
}

TEST(ProjectThumbnail, CellsPerSecondOfEachShownLayer)
{
    Fixture fixture;
    const auto provider = fixture.sources().provider;
    const worker::ProjectThumbnailGeometry geometry(3);
    struct Case {
        const char* what;
        model::ComposedElement layer;
        std::vector<std::pair<int, int>> spans; // left, right of each cell
    };
    const std::vector<Case> cases {
        { "150 ticks: two whole cells and a part", layer(0, 150, 0), { { 0, 192 }, { 192, 384 }, { 384, 480 } } },
        { "starting at one second", layer(60, 60, 1), { { 192, 384 } } },
        { "cut at the picture's edge", layer(300, 300, 2), { { 960, 1152 }, { 1152, 1242 } } },
        { "starting at the last tick shown", layer(389, 60, 0), {} },
        { "fourth row", layer(0, 60, 3), {} },
        { "negative row", layer(0, 60, -1), {} },
    };
    for (const Case& c : cases) {
        const auto cells = worker::projectThumbnailCells(worker_test::makeComposition({ c.layer }), geometry, provider);
        std::vector<std::pair<int, int>> spans;
        for (const auto& cell : cells) {
            spans.emplace_back(cell.clip.left(), cell.clip.left() + cell.clip.width());
            EXPECT_EQ(cell.box.width(), 192) << c.what;
            EXPECT_EQ(cell.clip.top(), 378 - static_cast<int>(c.layer.layerIndex) * 129 - 120) << c.what;
        }
        EXPECT_EQ(spans, c.spans) << c.what;
    }
}

TEST(ProjectThumbnail, RowZeroAtTheBottomGapsTransparentEachIndexFetchedOnce)
{
    Fixture fixture;
    const QUuid red = QUuid::createUuid();
    const QUuid blue = QUuid::createUuid();
    const auto redThumbnails = fixture.add(red, Qt::red);
    const auto blueThumbnails = fixture.add(blue, Qt::blue);
    // The same element on rows 0 and 1; another on row 2. One cell's picture is cached, one is missing.
    fixture.cache[{ red, 2 }] = [] {
        QImage cached(64, 40, QImage::Format_ARGB32);
        cached.fill(Qt::green);
        return cached;
    }();
    blueThumbnails->missingIndex = 1;
    const model::Composition composition = worker_test::makeComposition(
        { layer(0, 180, 0, red), layer(0, 60, 1, red), layer(0, 120, 2, blue) });

    const QImage image = picture(composition, 1, fixture);
    ASSERT_FALSE(image.isNull());
    ASSERT_EQ(image.size(), QSize(414, 126));
    // Row 0 at the bottom: seconds 0 and 1 from the element, second 2 from the cache.
    EXPECT_EQ(image.pixelColor(32, 106), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(96, 106), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(160, 106), QColor(Qt::green));
    EXPECT_EQ(image.pixelColor(220, 106).alpha(), 0);
    // Row 1 above it, the gap between them clear.
    EXPECT_EQ(image.pixelColor(32, 63), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(32, 84).alpha(), 0);
    // Row 2 at the top; its second cell has no picture and stays clear.
    EXPECT_EQ(image.pixelColor(32, 20), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(96, 20).alpha(), 0);

    ASSERT_EQ(redThumbnails->requests.size(), 1U);
    EXPECT_EQ(redThumbnails->requests.front(), (std::vector<std::int64_t> { 0, 1 }));
    EXPECT_EQ(redThumbnails->askedSize, QSizeF(64, 40));
    ASSERT_EQ(blueThumbnails->requests.size(), 1U);
    EXPECT_EQ(blueThumbnails->requests.front(), (std::vector<std::int64_t> { 0, 1 }));
}

TEST(ProjectThumbnail, PicturesFillTheirCellAndDrawingsAreShownWhole)
{
    Fixture fixture;
    const QUuid tall = QUuid::createUuid();
    fixture.add(tall, Qt::red)->pictureSize = QSize(32, 40);
    // A drawing sequence element: letter-boxed inside its cell.
    model::Drawing drawing(QUuid::createUuid(), QRectF(0, 0, 10, 10), std::nullopt, 1);
    const model::DrawingSequence sequence(QUuid::createUuid(), { drawing }, 12, std::nullopt, platform::geometry::Offset {});
    fixture.add(sequence.id(), Qt::blue)->pictureSize = QSize(32, 40);
    worker_test::LayerSpec spec;
    spec.duration = 60;
    spec.layerIndex = 1;
    spec.worker = std::make_shared<worker_test::RecordingWorker>("d");
    const model::Composition composition
        = worker_test::makeComposition({ layer(0, 60, 0, tall), worker_test::makeLayer(spec, sequence) });

    const QImage image = picture(composition, 1, fixture);
    ASSERT_FALSE(image.isNull());
    // 32 × 40 pictures in 64 × 40 cells: the image fills its cell (and is cut), the drawing is shown whole in the
    // middle of its cell.
    EXPECT_EQ(image.pixelColor(10, 125), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(54, 87), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(32, 60), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(20, 44), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(8, 60).alpha(), 0);
    EXPECT_EQ(image.pixelColor(56, 60).alpha(), 0);
}

TEST(ProjectThumbnail, EmptyProjectsAreClearAndARefusedRequestRejects)
{
    Fixture fixture;
    const QImage empty = picture(worker_test::makeComposition({ layer(400, 60, 0), layer(0, 60, 5) }), 2, fixture);
    ASSERT_EQ(empty.size(), QSize(828, 252));
    bool anyPainted = false;
    for (int y = 0; y < empty.height(); y += 7) {
        for (int x = 0; x < empty.width(); x += 7) {
            anyPainted = anyPainted || empty.pixelColor(x, y).alpha() != 0;
        }
    }
    EXPECT_FALSE(anyPainted);

    const QUuid gone = QUuid::createUuid();
    fixture.add(gone, Qt::red)->refuse = true;
    EXPECT_TRUE(picture(worker_test::makeComposition({ layer(0, 60, 0, gone) }), 1, fixture).isNull());
}

} // namespace
