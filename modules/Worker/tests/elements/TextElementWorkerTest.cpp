// The text worker: colours and fill, loads through the image cache keyed by the atlas, edits that change the
// atlas, the fallback font, and the pixels of text layers.
#include "Settle.hpp"
#include "WorkerGpuSupport.hpp"

#include <Worker/ComposableElementWrapperExtensions.hpp>
#include <Worker/TextElementWorker.hpp>

#include <FontAtlas/FontAtlasBuilder.hpp>

#include <MetalGlobals/ImageCacheManager.hpp>
#include <MetalGlobals/MetalGlobals.hpp>
#include <MetalGlobals/OffscreenRenderer.hpp>
#include <Model/RenderContext.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/gpu/Texture.hpp>
#include <platform/testing/ImageCompare.hpp>
#include <platform/text/Fonts.hpp>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

namespace {

using namespace worker;
using namespace worker_elements_test;
using platform::testing::pixelMatches;

constexpr int frameWidth = 200;
constexpr int frameHeight = 100;

QFont dejaVu(double size)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(size);
    return font;
}

struct TextSpec {
    QString text = QStringLiteral("I");
    model::TextAlignment alignment = model::TextAlignment::left;
    QFont font = dejaVu(48);
    std::optional<QColor> fill = std::nullopt;
    QRectF layoutRect = QRectF(0, 0, frameWidth, frameHeight);
    double margin = 0;
    QColor textColor = Qt::white;
    // None: the atlas of the text in the font.
    std::optional<model::FontAtlas> atlas = std::nullopt;
    QUuid id = QUuid::createUuid();
};

model::TextElement textElement(const TextSpec& spec)
{
    const model::FontAtlas atlas = spec.atlas ? *spec.atlas : font_atlas::makeFontAtlas(spec.font, spec.text).value();
    return model::TextElement(spec.id, spec.alignment, spec.fill, atlas, spec.font, spec.layoutRect, spec.margin,
        spec.text, spec.textColor);
}

// An image cache of its own in a temporary folder, and the services that use it.
struct CachedText {
    QTemporaryDir folder;
    metal_globals::ImageCacheManager cache { folder.path(), metal_globals::MetalGlobals::shared().device() };
    WorkerServices services { &cache };

    std::shared_ptr<TextElementWorker> worker(const model::TextElement& element)
    {
        return TextElementWorker::create(QUuid::createUuid(), element, services);
    }

    std::shared_ptr<TextElementWorker> loadedWorker(const model::TextElement& element)
    {
        auto made = worker(element);
        const auto result = settle(made->load(false));
        EXPECT_TRUE(result && result->didLoad);
        // The built texture goes into the cache in a main-queue step after the load.
        platform::async::MainQueue::drain();
        return made;
    }
};

// The layout rectangle's origin at the frame's top-left pixel.
model::RenderContext frameContext(float opacity = 1)
{
    model::RenderContext context;
    context.transform = QTransform::fromTranslate(-frameWidth / 2.0, -frameHeight / 2.0)
        * worker_gpu_test::canvasToClip(frameWidth, frameHeight);
    context.opacity = opacity;
    return context;
}

QImage draw(const std::shared_ptr<metal_globals::MetalRenderer>& renderer)
{
    return metal_globals::OffscreenRenderer::renderImage(frameWidth, frameHeight, renderer);
}

// The ink box of the only glyph of a one-letter text, in frame pixels.
QRectF inkOf(const TextElementWorker& worker)
{
    const auto& element = worker.textElement();
    const auto glyphs = TextMesh::layoutGlyphs(
        element.text, worker.drawingFont().font, element.alignment, element.layoutRect);
    EXPECT_EQ(glyphs.size(), 1U);
    return glyphs.empty() ? QRectF() : glyphs.front().rect;
}

TEST(TextElementWorkerTest, FillColourWordFadesOnlyTheAlphaWithinItsByte)
{
    const std::array<std::uint8_t, 4> orange { 255, 128, 0, 128 };
    struct Case {
        float opacity;
        std::uint8_t alpha;
    };
    for (const Case& c : { Case { 1.0F, 128 }, Case { 0.5F, 64 }, Case { 2.0F, 128 }, Case { 0.0F, 0 },
             Case { std::numeric_limits<float>::quiet_NaN(), 0 } }) {
        EXPECT_EQ(fillColourWord(orange, c.opacity), metal_globals::Vertex::packColor(255, 128, 0, c.alpha))
            << c.opacity;
    }
}

TEST(TextElementWorkerTest, FillRectangleGrowsByTheMarginAndShrinksByTheAdjustment)
{
    TextSpec spec;
    spec.layoutRect = QRectF(10, 20, 100, 50);
    spec.margin = 5;
    const auto element = textElement(spec);
    struct Case {
        std::optional<platform::geometry::EdgeInsets> adjustment;
        QRectF expected;
    };
    for (const Case& c : { Case { std::nullopt, QRectF(5, 15, 110, 60) },
             Case { platform::geometry::EdgeInsets { 2, 2, 2, 2 }, QRectF(7, 17, 106, 56) },
             Case { platform::geometry::EdgeInsets { 1, 3, 0, 0 }, QRectF(8, 16, 107, 59) } }) {
        EXPECT_EQ(textFillRect(element, c.adjustment), c.expected);
    }
}

TEST(TextElementWorkerTest, ColoursAreTakenOnceWhenTheWorkerIsMade)
{
    CachedText cached;
    TextSpec spec;
    spec.fill = QColor::fromRgbF(1, 0.5F, 0, 0.5F);
    spec.textColor = QColor::fromRgbF(0.25F, 0.5F, 0.75F, 1);
    const auto worker = cached.worker(textElement(spec));
    EXPECT_EQ(worker->fillRGBA(), (std::array<std::uint8_t, 4> { 255, 128, 0, 128 }));
    const metal_globals::Float4 expected { 0.25F, 0.5F, 0.75F, 1 };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(worker->textColorFloat4()[i], expected[i], 1e-4) << i;
    }

    spec.fill = std::nullopt;
    spec.textColor = Qt::red;
    worker->setTextElement(textElement(spec), dejaVu(48));
    EXPECT_TRUE(worker->fillRGBA().has_value());
    EXPECT_NEAR(worker->textColorFloat4()[0], 0.25F, 1e-4) << "the colours of the first element stay";
    EXPECT_FALSE(cached.worker(textElement(spec))->fillRGBA().has_value());
}

TEST(TextElementWorkerTest, TheDispatchMakesATextWorkerOfItsOwnIdentity)
{
    CachedText cached;
    const model::ComposableElementWrapper element = textElement({});
    const auto made = std::dynamic_pointer_cast<TextElementWorker>(WorkerDispatch(cached.services).makeWorker(element));
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made->id(), element.textElement()->id());
    EXPECT_EQ(made->loadStatus(), model::LoadStatus::notLoaded);
    EXPECT_TRUE(made->textMesh().has_value());
}

TEST(TextElementWorkerTest, FirstLoadBuildsAndCachesTheAtlasLaterWorkersReadIt)
{
    CachedText cached;
    const auto element = textElement({});
    const auto never = cached.worker(element);
    EXPECT_THROW(never->loadSync(), metal_globals::ImageCacheException);
    EXPECT_EQ(never->loadStatus(), model::LoadStatus::fullResLoaded);
    EXPECT_EQ(never->texture(), nullptr);

    const auto first = cached.loadedWorker(element);
    ASSERT_NE(first->texture(), nullptr);
    EXPECT_EQ(first->texture()->width(), element.fontAtlas.textureWidth);
    EXPECT_TRUE(cached.cache.isCached(first->drawingFont().textureKey));
    EXPECT_NE(first->drawingFont().textureKey, element.id()) << "keyed by the atlas, not by the element";

    const auto texture = first->texture();
    const auto again = settle(first->load(false));
    EXPECT_TRUE(again && again->didLoad);
    EXPECT_EQ(first->texture(), texture) << "a loaded texture is kept";

    // The offline writer loads on its own thread; the cache answers on the main thread.
    const auto second = cached.worker(element);
    std::atomic<bool> finished = false;
    std::thread writer([&] {
        second->loadSync();
        finished = true;
    });
    EXPECT_TRUE(platform::async::MainQueue::runUntil([&] { return finished.load(); }, std::chrono::seconds(60)));
    writer.join();
    EXPECT_NE(second->texture(), nullptr);

    second->unload();
    EXPECT_EQ(second->texture(), nullptr);
    EXPECT_TRUE(second->textMesh().has_value());
    EXPECT_EQ(second->loadStatus(), model::LoadStatus::notLoaded);
}

TEST(TextElementWorkerTest, LoadedCopySharesTheMeshAndLoadsItsOwnTexture)
{
    CachedText cached;
    const auto worker = cached.worker(textElement({}));
    const auto copy = std::dynamic_pointer_cast<TextElementWorker>(settle(worker->loadedCopy()).value_or(nullptr));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, worker);
    EXPECT_EQ(copy->id(), worker->id());
    EXPECT_EQ(copy->textMesh()->vertexBuffer, worker->textMesh()->vertexBuffer);
    EXPECT_NE(copy->texture(), nullptr);
    EXPECT_EQ(worker->texture(), nullptr);
    EXPECT_EQ(worker->loadStatus(), model::LoadStatus::notLoaded);
    EXPECT_EQ(settle(copy->loadedCopy()).value_or(nullptr), copy);
}

TEST(TextElementWorkerTest, AnUnloadOrAnEditDuringALoadKeepsTheStaleTextureOut)
{
    CachedText cached;
    TextSpec spec;
    const auto worker = cached.worker(textElement(spec));
    const auto pending = worker->load(false);
    worker->unload();
    const auto result = settle(pending);
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->didLoad);
    EXPECT_EQ(worker->texture(), nullptr);

    const auto reloading = cached.worker(textElement(spec));
    const auto stale = reloading->load(false);
    spec.text = QStringLiteral("O");
    spec.atlas = std::nullopt;
    reloading->setTextElement(textElement(spec), dejaVu(48));
    EXPECT_FALSE(settle(stale).value().didLoad);
    ASSERT_TRUE(platform::async::MainQueue::runUntil(
        [&] { return reloading->texture() != nullptr; }, std::chrono::seconds(60)));
    EXPECT_EQ(reloading->texture()->width(), reloading->drawingFont().atlas.textureWidth);
}

TEST(TextElementWorkerTest, AMissingFontIsDrawnWithTheFallbackAndAnAtlasOfItsOwn)
{
    CachedText cached;
    QFont missing(QStringLiteral("Plumo Font That Is Nowhere"));
    missing.setPointSizeF(48);
    ASSERT_FALSE(platform::text::hasExactFamily(missing));
    TextSpec spec;
    spec.font = missing;
    // Laid out on the machine that had the font: glyph indices of another font file.
    spec.atlas = font_atlas::makeFontAtlas(QFont(QStringLiteral("DejaVu Serif"), 48), QStringLiteral("W"));
    const auto worker = cached.worker(textElement(spec));
    const auto rebuilt = font_atlas::makeFontAtlas(missing, spec.text);
    ASSERT_TRUE(rebuilt);
    EXPECT_EQ(worker->drawingFont().atlas, *rebuilt);
    EXPECT_NE(worker->drawingFont().atlas, *spec.atlas);
    ASSERT_TRUE(worker->textMesh());
    EXPECT_EQ(worker->textMesh()->indexCount(), 6);

    ASSERT_TRUE(settle(worker->load(false)));
    const QImage frame = draw(worker->render(frameContext()));
    const QRectF ink = inkOf(*worker);
    EXPECT_TRUE(pixelMatches(frame, static_cast<int>(ink.center().x()), static_cast<int>(ink.center().y()), Qt::white, 8));
}

// The share of a box's pixels that the text covers.
double coverage(const QImage& frame, const QRectF& box)
{
    int covered = 0;
    int total = 0;
    for (int y = static_cast<int>(box.top()); y < static_cast<int>(box.bottom()); ++y) {
        for (int x = static_cast<int>(box.left()); x < static_cast<int>(box.right()); ++x) {
            ++total;
            covered += qAlpha(frame.pixel(x, y)) > 128 ? 1 : 0;
        }
    }
    return total > 0 ? static_cast<double>(covered) / total : 0.0;
}

TEST(TextElementWorkerTest, GlyphsOfAFallbackFontAreDrawnFromAnAtlasOfTheirOwn)
{
    const struct {
        const char* font;
        QString text;
        const char* fallback;
    } cases[] = {
        { "DejaVu Serif", QStringLiteral("I\u05D0"), "DejaVu Sans" }, // DejaVu Serif has no alef
        { "DejaVu Sans", QStringLiteral("I\U0001F355"), "Noto Color Emoji" }, // a colour emoji, drawn from its image
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fallback);
        CachedText cached;
        TextSpec spec;
        spec.font = QFont(QString::fromLatin1(c.font));
        spec.font.setPointSizeF(48);
        spec.text = c.text;
        const auto element = textElement(spec);
        const auto fallbacks = TextMesh::layoutFallbackGlyphs(element.text,
            platform::text::fontAtSize(element.fontDescriptor, 0), element.alignment, element.layoutRect);
        ASSERT_EQ(fallbacks.size(), 1U);
        ASSERT_EQ(fallbacks.front().glyphs.size(), 1U);
        const QRectF fallbackInk = fallbacks.front().glyphs.front().rect;

        const auto worker = cached.loadedWorker(element);
        ASSERT_EQ(worker->fallbackFaces().size(), 1U);
        const TextFallbackFace& face = worker->fallbackFaces().front();
        EXPECT_EQ(platform::text::rawFont(face.font).familyName(), QString::fromLatin1(c.fallback));
        ASSERT_TRUE(face.mesh);
        EXPECT_EQ(face.mesh->indexCount(), 6);
        EXPECT_NE(face.texture, nullptr);
        const QImage frame = draw(worker->render(frameContext()));
        EXPECT_GT(coverage(frame, fallbackInk), 0.15) << "the fallback glyph is drawn";
        const QRectF letter = TextMesh::layoutGlyphs(
            element.text, worker->drawingFont().font, element.alignment, element.layoutRect)
                                  .front()
                                  .rect;
        EXPECT_GT(coverage(frame, letter), 0.25) << "the text font's glyph is drawn";

        // The offline writer loads synchronously on its own thread: the fallback texture is built there too.
        const auto offline = cached.worker(element);
        std::atomic<bool> finished = false;
        std::thread writer([&] {
            offline->loadSync();
            finished = true;
        });
        EXPECT_TRUE(platform::async::MainQueue::runUntil([&] { return finished.load(); }, std::chrono::seconds(60)));
        writer.join();
        ASSERT_EQ(offline->fallbackFaces().size(), 1U);
        EXPECT_NE(offline->fallbackFaces().front().texture, nullptr);
        EXPECT_GT(coverage(draw(offline->render(frameContext())), fallbackInk), 0.15);

        offline->unload();
        EXPECT_EQ(offline->fallbackFaces().front().texture, nullptr);
    }
}

TEST(TextElementWorkerTest, RendererNeedsOpacityAndDrawsALoadedCopyFromTheContext)
{
    CachedText cached;
    const auto worker = cached.worker(textElement({}));
    EXPECT_EQ(worker->render(frameContext(0)), nullptr);
    EXPECT_EQ(worker->render(frameContext(-1)), nullptr);

    // Unloaded, the worker draws nothing; its loaded copy in the context draws the text.
    const QRectF ink = inkOf(*worker);
    const QPoint centre = ink.center().toPoint();
    EXPECT_EQ(qAlpha(draw(worker->render(frameContext())).pixel(centre)), 0);
    const auto copy = settle(worker->loadedCopy()).value();
    const model::LoadableMap loaded { { worker->id(), copy } };
    auto context = frameContext();
    context.loadedLoadables = &loaded;
    EXPECT_TRUE(pixelMatches(draw(worker->render(context)), centre.x(), centre.y(), Qt::white, 8));
}

class TextLayerAlignmentTest : public ::testing::TestWithParam<model::TextAlignment> { };

TEST_P(TextLayerAlignmentTest, GlyphCoversItsInkBoxOnlyAtTheAlignedPlace)
{
    CachedText cached;
    TextSpec spec;
    spec.alignment = GetParam();
    spec.textColor = QColor(255, 255, 0);
    const auto worker = cached.loadedWorker(textElement(spec));
    const QImage frame = draw(worker->render(frameContext()));
    frame.save(platform::testing::artifactPath(
        QStringLiteral("worker-text-%1.png").arg(static_cast<int>(GetParam()))));

    const QRectF ink = inkOf(*worker);
    const double expectedCentre = GetParam() == model::TextAlignment::left ? 10
        : GetParam() == model::TextAlignment::center                        ? frameWidth / 2.0
                                                                             : frameWidth - 10;
    EXPECT_NEAR(ink.center().x(), expectedCentre, 8);
    const int middleY = static_cast<int>(ink.center().y());
    EXPECT_TRUE(pixelMatches(frame, static_cast<int>(ink.center().x()), middleY, QColor(255, 255, 0), 8));
    EXPECT_TRUE(pixelMatches(frame, static_cast<int>(ink.center().x()), static_cast<int>(ink.top()) + 3,
        QColor(255, 255, 0), 16));
    // Nothing beside the stem, above the cap or below the baseline.
    EXPECT_EQ(qAlpha(frame.pixel(static_cast<int>(ink.left()) - 4, middleY)), 0);
    EXPECT_EQ(qAlpha(frame.pixel(static_cast<int>(ink.right()) + 4, middleY)), 0);
    EXPECT_EQ(qAlpha(frame.pixel(static_cast<int>(ink.center().x()), static_cast<int>(ink.top()) - 4)), 0);
    EXPECT_EQ(qAlpha(frame.pixel(static_cast<int>(ink.center().x()), static_cast<int>(ink.bottom()) + 4)), 0);
}

INSTANTIATE_TEST_SUITE_P(Alignments, TextLayerAlignmentTest,
    ::testing::Values(model::TextAlignment::left, model::TextAlignment::center, model::TextAlignment::right));

TEST(TextLayerPixelTest, FillBehindTheTextFadesWithTheLayer)
{
    CachedText cached;
    TextSpec spec;
    spec.layoutRect = QRectF(0, 0, 120, 80);
    spec.margin = 5;
    spec.fill = QColor(0, 0, 255);
    const auto worker = cached.loadedWorker(textElement(spec));
    const QRectF ink = inkOf(*worker);
    const QPoint centre = ink.center().toPoint();

    const QImage frame = draw(worker->render(frameContext()));
    frame.save(platform::testing::artifactPath(QStringLiteral("worker-text-fill.png")));
    EXPECT_TRUE(pixelMatches(frame, centre.x(), centre.y(), Qt::white, 8));
    EXPECT_TRUE(pixelMatches(frame, 100, 50, Qt::blue, 2));
    EXPECT_TRUE(pixelMatches(frame, 122, 82, Qt::blue, 2)) << "the margin is filled too";
    EXPECT_EQ(qAlpha(frame.pixel(150, 50)), 0);
    EXPECT_EQ(qAlpha(frame.pixel(100, 90)), 0);

    const QImage faded = draw(worker->render(frameContext(0.5F)));
    EXPECT_NEAR(qAlpha(faded.pixel(100, 50)), 128, 3);
    const QImage beyond = draw(worker->render(frameContext(3.0F)));
    EXPECT_TRUE(pixelMatches(beyond, 100, 50, Qt::blue, 2)) << "an opacity above 1 draws as 1";

    worker->setBoundsAdjustment(platform::geometry::EdgeInsets { 0, 0, 0, 30 });
    EXPECT_EQ(qAlpha(draw(worker->render(frameContext())).pixel(100, 50)), 0);
}

TEST(TextLayerPixelTest, AnEditedTextIsDrawnWithItsNewAtlas)
{
    CachedText cached;
    TextSpec spec;
    const auto worker = cached.loadedWorker(textElement(spec));
    const QUuid firstKey = worker->drawingFont().textureKey;

    // The same element edited: another text with the atlas built for it.
    spec.text = QStringLiteral("O");
    const auto edited = textElement(spec);
    worker->setTextElement(edited, dejaVu(48));
    EXPECT_NE(worker->drawingFont().textureKey, firstKey);
    EXPECT_EQ(worker->texture(), nullptr) << "the old atlas's texture is dropped";
    ASSERT_TRUE(platform::async::MainQueue::runUntil([&] { return worker->texture() != nullptr; }, std::chrono::seconds(60)));
    platform::async::MainQueue::drain();

    // A worker made later for the edited element reads the new atlas's texture from the cache.
    const auto later = cached.worker(edited);
    later->loadSync();
    for (const auto& drawn : { worker, later }) {
        const QImage frame = draw(drawn->render(frameContext()));
        const QRectF ink = inkOf(*drawn);
        const int middleY = static_cast<int>(ink.center().y());
        EXPECT_EQ(qAlpha(frame.pixel(ink.center().toPoint())), 0) << "the hole of the O";
        EXPECT_TRUE(pixelMatches(frame, static_cast<int>(ink.left()) + 3, middleY, Qt::white, 24)) << "its left side";
        EXPECT_TRUE(pixelMatches(frame, static_cast<int>(ink.right()) - 3, middleY, Qt::white, 24)) << "its right side";
    }

    // Without a font and with the same atlas, the mesh and texture stay.
    const auto texture = worker->texture();
    worker->setTextElement(edited, std::nullopt);
    EXPECT_EQ(worker->texture(), texture);
}

} // namespace
