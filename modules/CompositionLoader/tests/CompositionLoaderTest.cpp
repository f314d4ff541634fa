#include <CompositionLoader/CompositionLoader.hpp>

#include <Common/ProgressView.hpp>
#include <FontAtlas/FontAtlasBuilder.hpp>
#include <MetalGlobals/ImageCacheManager.hpp>
#include <MetalGlobals/MetalGlobals.hpp>
#include <Model/ExportFormat.hpp>
#include <Model/ImageElement.hpp>
#include <Model/RenderingModel.hpp>
#include <Model/TextElement.hpp>
#include <Worker/TextElementWorker.hpp>
#include <platform/text/Fonts.hpp>

#include <platform/async/MainQueue.hpp>

#include <QProgressBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace composition_loader;
using platform::async::MainQueue;
using platform::async::Promise;

constexpr std::chrono::seconds patience { 30 };

class Length final : public model::RenderingModel {
public:
    [[nodiscard]] model::RenderingModelType type() const override { return model::RenderingModelType::keyframe; }
    [[nodiscard]] std::int64_t duration() const override { return 10; }
    [[nodiscard]] QTransform transform(double) const override { return {}; }
    [[nodiscard]] std::optional<std::pair<QTransform, float>> transformAndOpacity(double) const override
    {
        return std::pair { QTransform(), 1.0F };
    }
    [[nodiscard]] std::int64_t version() const override { return 0; }
    [[nodiscard]] bool isEqual(const model::RenderingModel& other) const override { return &other == this; }
    void hash(platform::hashing::Hasher&) const override { }
};

model::ComposedElement layerOf(model::ComposableElementWrapper element)
{
    return model::ComposedElement(1, std::nullopt, std::nullopt, std::move(element), QUuid::createUuid(), false, 0,
        nullptr, nullptr, std::make_shared<Length>(), 0, std::nullopt, 0, nullptr);
}

model::CompositionDocument documentOf(std::vector<model::ComposedElement> layers)
{
    return model::CompositionDocument(
        model::Composition(QRectF(-512, -288, 1024, 576), std::move(layers), QUuid::createUuid()), std::nullopt,
        model::CameraDevice::wideAngleCamera, model::CameraPosition::front, model::CaptureType::video, std::nullopt,
        model::defaultGifFrameRate, std::nullopt, std::nullopt, false, false, 10, model::Orientation::landscape,
        model::OutputResolution::medium, 0, std::nullopt, 0, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
        QPointF(), 1);
}

// Stored pictures that also record what the overlay showed while each was asked for.
class WatchingImages final : public worker::StoredImageSource {
public:
    explicit WatchingImages(QWidget& watched)
        : view(watched)
    {
    }
    Promise<QImage> loadImage(const model::ImageElement& element) override
    {
        asked.push_back(element.id());
        if (const auto* overlay = view.findChild<common::ProgressView*>()) {
            titles.push_back(overlay->titleLabel()->text());
            fractions.push_back(overlay->progressBar()->value());
        }
        if (element.id() == failing) {
            return Promise<QImage>::rejected(std::runtime_error("unreadable"));
        }
        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(Qt::red);
        return Promise<QImage>::resolved(image);
    }
    QWidget& view;
    std::vector<QUuid> asked;
    std::vector<QString> titles;
    std::vector<int> fractions;
    QUuid failing;
};

class CompositionLoaderTest : public ::testing::Test {
protected:
    CompositionLoaderTest()
    {
        view.resize(200, 100);
        images = std::make_shared<WatchingImages>(view);
        services.imageCache = &cache;
        services.storedImages = images;
        loader = std::make_unique<CompositionLoader>(CompositionLoader::standard(services));
    }

    // Settles the load; the error when it was rejected.
    std::optional<std::exception_ptr> run(const model::CompositionDocument& document)
    {
        bool done = false;
        std::optional<std::exception_ptr> error;
        loader->load(document, view, canceler).then([&] { done = true; }).catchError([&](std::exception_ptr e) {
            error = e;
            done = true;
        });
        EXPECT_TRUE(MainQueue::runUntil([&] { return done; }, patience));
        MainQueue::runUntil([] { return false; }, std::chrono::milliseconds(20)); // lets the overlay go
        return error;
    }

    QTemporaryDir caches;
    metal_globals::ImageCacheManager cache { caches.path(), metal_globals::MetalGlobals::shared().device() };
    QWidget view;
    std::shared_ptr<WatchingImages> images;
    std::shared_ptr<common::Canceler> canceler = std::make_shared<common::Canceler>();
    std::unique_ptr<CompositionLoader> loader;
    worker::WorkerServices services;
};

TEST_F(CompositionLoaderTest, CachesEveryImageLayerUnderTheOverlayNestedOnesIncluded)
{
    const model::ImageElement first(QUuid::createUuid(), QRectF(0, 0, 8, 8));
    const model::ImageElement nested(QUuid::createUuid(), QRectF(0, 0, 8, 8));
    const auto document = documentOf(
        { layerOf(first), layerOf(model::Composition(QRectF(0, 0, 8, 8), { layerOf(nested) }, QUuid::createUuid())) });
    EXPECT_FALSE(run(document).has_value());
    EXPECT_EQ(images->asked, (std::vector<QUuid> { first.id(), nested.id() }));
    EXPECT_TRUE(cache.isCached(first.id()));
    EXPECT_TRUE(cache.isCached(nested.id()));
    EXPECT_EQ(images->titles, (std::vector<QString>(2, QStringLiteral("Opening your project..."))));
    EXPECT_LT(images->fractions.at(0), images->fractions.at(1)); // the bar advanced between the steps
    EXPECT_EQ(view.findChild<common::ProgressView*>(), nullptr);

    // Already cached: the store is not asked again.
    EXPECT_FALSE(run(document).has_value());
    EXPECT_EQ(images->asked.size(), 2U);
}

TEST_F(CompositionLoaderTest, CancellingOrAFailedStepRejectsAndRemovesTheOverlay)
{
    const model::ImageElement first(QUuid::createUuid(), QRectF(0, 0, 8, 8));
    const model::ImageElement second(QUuid::createUuid(), QRectF(0, 0, 8, 8));
    canceler->cancel();
    auto error = run(documentOf({ layerOf(first), layerOf(second) }));
    ASSERT_TRUE(error.has_value());
    try {
        std::rethrow_exception(*error);
    } catch (const CacheImagesException& e) {
        EXPECT_EQ(e.code(), CacheImagesError::loadCanceled);
    }
    EXPECT_TRUE(images->asked.empty());
    EXPECT_EQ(view.findChild<common::ProgressView*>(), nullptr);

    canceler = std::make_shared<common::Canceler>();
    images->failing = first.id();
    error = run(documentOf({ layerOf(first), layerOf(second) }));
    EXPECT_TRUE(error.has_value());
    EXPECT_EQ(images->asked, std::vector<QUuid> { first.id() }); // no step after the failed one
    EXPECT_EQ(view.findChild<common::ProgressView*>(), nullptr);
}

} // namespace

namespace {

TEST_F(CompositionLoaderTest, CachesTheAtlasOfEveryTextLayerThatTheWorkerThenFinds)
{
    const QFont font = platform::text::fontAtSize(QFont(QStringLiteral("DejaVu Sans")), 24);
    const QString words = QStringLiteral("Hi there");
    const model::TextElement text(QUuid::createUuid(), model::TextAlignment::left, std::nullopt,
        font_atlas::makeFontAtlas(font, words).value(), font, QRectF(0, 0, 200, 60), 8, words, QColor(Qt::black));
    const auto document
        = documentOf({ layerOf(model::Composition(QRectF(0, 0, 8, 8), { layerOf(text) }, QUuid::createUuid())) });
    const auto worker = worker::TextElementWorker::create(QUuid::createUuid(), text, services);
    EXPECT_FALSE(cache.isCached(worker->drawingFont().textureKey));
    EXPECT_FALSE(run(document).has_value());
    EXPECT_TRUE(cache.isCached(worker->drawingFont().textureKey));
    // Loaded from the cache now: the worker's load reads it back.
    bool loaded = false;
    worker->load(false).then([&](const model::LoadResult& result) { loaded = result.didLoad; });
    ASSERT_TRUE(MainQueue::runUntil([&] { return loaded; }, patience));
    EXPECT_NE(worker->texture(), nullptr);
}

} // namespace
