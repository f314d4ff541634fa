#include "CanvasStage.hpp"

#include <MetalGlobals/MetalGlobals.hpp>
#include <MetalGlobals/RenderableMTKView.hpp>

#include <ComposerView/CanvasFrameDriver.hpp>

#include <Model/Seekable.hpp>
#include <Model/Worker.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/gpu/CommandBuffer.hpp>
#include <platform/gpu/CommandQueue.hpp>
#include <platform/gpu/RenderPass.hpp>
#include <platform/gpu/Texture.hpp>
#include <platform/testing/ImageCompare.hpp>
#include <platform/ui/NamedAssets.hpp>

#include <gtest/gtest.h>

#include <limits>

namespace {

using composer_view::canvasScissorRect;
using composer_view_model::ComposerState;
using composer_view_model::ComposerStateMutation;
using platform::gpu::ScissorRect;
using namespace composer_view_test;

TEST(CanvasScissorTest, CanvasFrameInDrawablePixelsClampedToTheDrawable)
{
    const QSizeF drawable(1600, 1200);
    const QRectF frame(-100, -50, 200, 100);
    struct Case {
        const char* name;
        double viewWidth;
        QTransform canvasToView;
        std::optional<ScissorRect> expected;
    };
    const double huge = 1e300;
    const Case cases[] = {
        { "inside", 800, QTransform::fromTranslate(400, 300), ScissorRect { 600, 500, 400, 200 } },
        { "fractional edges round outwards", 800, QTransform::fromTranslate(400.25, 300.75),
            ScissorRect { 600, 501, 401, 201 } },
        { "far left", 800, QTransform::fromTranslate(-1000, 300), ScissorRect { 0, 500, 0, 200 } },
        { "far right", 800, QTransform::fromTranslate(3000, 300), ScissorRect { 1600, 500, 0, 200 } },
        { "view of width 0", 0, QTransform::fromTranslate(400, 300), std::nullopt },
        { "beyond the integer range", 800, QTransform::fromScale(huge, huge), std::nullopt },
        { "not a number", 800, QTransform::fromTranslate(std::numeric_limits<double>::quiet_NaN(), 0), std::nullopt },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(canvasScissorRect(drawable, c.viewWidth, c.canvasToView, frame), c.expected) << c.name;
    }
}

// A layer worker whose exact seeks fail, or wait until released.
class SeekingWorker final : public model::Worker, public model::Seekable {
public:
    QUuid id() const override { return id_; }
    std::vector<QUuid> loadableIds() const override { return {}; }
    void composedLoadables(
        const std::optional<QUuid>&, std::vector<model::ComposedLoadable>&, double, double) const override
    {
    }
    void addLoadables(double, model::LoadableMap&) const override { }
    std::shared_ptr<metal_globals::MetalRenderer> render(const model::RenderContext&) override { return nullptr; }
    void seek(double, double) override { }
    platform::async::Promise<void> seekAsync(double, double) override
    {
        return platform::async::Promise<void>([this](auto resolve, auto reject) {
            if (reject_) {
                reject(std::make_exception_ptr(std::runtime_error("seek failed")));
            } else {
                resolve_ = resolve;
            }
        });
    }
    bool reject_ = true;
    std::function<void()> resolve_;

private:
    QUuid id_ = QUuid::createUuid();
};

model::CompositionDocument documentWithSeekingLayer(const std::shared_ptr<SeekingWorker>& worker)
{
    model::ComposedElement layer = imageLayer(motion({ { 0, {} }, { 600, {} } }));
    layer.worker = worker;
    return emptyDocument({ layer });
}

TEST(CanvasFrameGuardTest, EditFramesWaitForTheGuardAndEveryEndingGivesItBack)
{
    auto worker = std::make_shared<SeekingWorker>();
    const auto document = documentWithSeekingLayer(worker);
    auto canvas = std::make_shared<composer_view::CanvasViewController>(false);
    canvas->view()->resize(400, 300);
    const auto provider = std::make_shared<FakeProvider>();
    const auto& guard = canvas->updateSemaphore();

    // A rejected exact seek gives the permit back.
    composer_view::renderCanvasForState(document, {}, 0.0, false, false, false, provider, *canvas);
    EXPECT_TRUE(guard->isTaken());
    platform::async::MainQueue::runUntil([&] { return !guard->isTaken(); }, std::chrono::seconds(10));
    EXPECT_FALSE(guard->isTaken());

    // While a seek holds the permit, a transient frame is skipped and a committed one is drawn without it.
    worker->reject_ = false;
    composer_view::renderCanvasForState(document, {}, 0.0, false, false, false, provider, *canvas);
    ASSERT_TRUE(guard->isTaken());
    canvas->metalView()->renderer = nullptr;
    composer_view::renderCanvasForState(
        document, composer_view_model::scratchMarker(), std::nullopt, false, false, false, provider, *canvas);
    EXPECT_EQ(canvas->metalView()->renderer, nullptr);
    composer_view::renderCanvasForState(document, {}, std::nullopt, true, true, false, provider, *canvas);
    EXPECT_NE(canvas->metalView()->renderer, nullptr);
    EXPECT_TRUE(guard->isTaken());

    // The canvas goes away before its seek finishes: nothing is drawn and the guard is free again.
    const std::shared_ptr<composer_view::FrameGuard> kept = guard;
    canvas.reset();
    worker->resolve_();
    platform::async::MainQueue::runUntil([&] { return !kept->isTaken(); }, std::chrono::seconds(10));
    EXPECT_FALSE(kept->isTaken());
}

TEST(CanvasViewControllerTest, BackdropAndShadeAreWrittenInPlace)
{
    composer_view::CanvasViewController canvas(true);
    canvas.view()->resize(400, 300);
    EXPECT_FALSE(canvas.backgroundView()->isHidden());
    EXPECT_EQ(canvas.clearColor().alpha, 0);
    // A canvas bigger than the view: the inner corners lie outside the outer ones and the strip still closes.
    canvas.updateCanvasRenderBlocks(QRectF(-1, -1, 2, 2), QTransform::fromScale(1.5, 1.5));
    const auto shade = canvas.backdrop().shadeVertices();
    ASSERT_EQ(shade.size(), 8U);
    EXPECT_EQ(shade[0].x, -1);
    EXPECT_EQ(shade[0].y, 1);
    EXPECT_EQ(shade[4].x, -1.5F);
    EXPECT_EQ(shade[4].y, 1.5F);
    EXPECT_EQ(shade[6].x, 1.5F);
    EXPECT_EQ(shade[6].y, -1.5F);
    EXPECT_EQ(shade[5].rgba, composer_view::CanvasBackdrop::shadeColor);
    const auto backdrop = canvas.backdrop().canvasVertices();
    EXPECT_EQ(backdrop[1].x, -1.5F);
    EXPECT_EQ(backdrop[1].y, 1.5F);
    EXPECT_EQ(backdrop[0].rgba, composer_view::CanvasBackdrop::canvasColor);
    EXPECT_TRUE(canvas.metalView()->canvasRenderBlock);
    EXPECT_TRUE(canvas.metalView()->shadeRenderBlock);

    canvas.isCheckerboardBackground = false;
    canvas.updateBackground();
    EXPECT_TRUE(canvas.backgroundView()->isHidden());
    EXPECT_GT(canvas.clearColor().alpha, 0);
}

TEST(CanvasViewControllerTest, AppearanceChangesFollowTheCanvasColourUnlessTheCheckerboardShows)
{
    using platform::ui::Appearance;
    const auto clearOf = [](Appearance appearance) {
        const QColor colour = *platform::ui::namedColor(QStringLiteral("composerCanvas"), appearance);
        return platform::gpu::ClearColor { colour.redF(), colour.greenF(), colour.blueF(), colour.alphaF() };
    };
    ASSERT_NE(clearOf(Appearance::light).red, clearOf(Appearance::dark).red);
    struct Case {
        bool checkerboard;
        Appearance to;
        platform::gpu::ClearColor expected;
    };
    const Case cases[] = {
        { false, Appearance::dark, clearOf(Appearance::dark) },
        { false, Appearance::light, clearOf(Appearance::light) },
        { true, Appearance::dark, { 0, 0, 0, 0 } },
    };
    for (const Case& c : cases) {
        composer_view::CanvasViewController canvas(c.checkerboard);
        canvas.view()->resize(400, 300);
        const Appearance from = c.to == Appearance::dark ? Appearance::light : Appearance::dark;
        canvas.applyTraitCollection({ {}, {}, from });
        canvas.applyTraitCollection({ {}, {}, c.to });
        const platform::gpu::ClearColor& clear = canvas.clearColor();
        EXPECT_DOUBLE_EQ(clear.red, c.expected.red) << c.checkerboard;
        EXPECT_DOUBLE_EQ(clear.green, c.expected.green) << c.checkerboard;
        EXPECT_DOUBLE_EQ(clear.blue, c.expected.blue) << c.checkerboard;
        EXPECT_DOUBLE_EQ(clear.alpha, c.expected.alpha) << c.checkerboard;
    }
}

TEST(CanvasViewControllerTest, EncodedTextureCoversTheTransformedQuadAtFullOpacity)
{
    using namespace platform::gpu;
    metal_globals::MetalGlobals& globals = metal_globals::MetalGlobals::shared();
    // Red on the left, blue on the right: drawn at full opacity, neither faded nor flipped.
    QImage picture(2, 1, QImage::Format_RGBA8888);
    picture.setPixelColor(0, 0, QColor(255, 0, 0));
    picture.setPixelColor(1, 0, QColor(0, 0, 255));
    const auto texture = Texture::fromImage(globals.device(), picture);
    const int size = 32;
    TextureDescriptor descriptor;
    descriptor.pixelFormat = PixelFormat::rgba8Unorm;
    descriptor.width = size;
    descriptor.height = size;
    descriptor.usage = TextureUsage::renderTarget | TextureUsage::shaderRead;
    const auto resolved = globals.device()->makeTexture(descriptor);
    descriptor.textureType = TextureType::type2DMultisample;
    descriptor.sampleCount = 4;
    descriptor.usage = TextureUsage::renderTarget;
    RenderPassDescriptor pass;
    pass.colorAttachment.texture = globals.device()->makeTexture(descriptor);
    pass.colorAttachment.resolveTexture = resolved;
    pass.colorAttachment.loadAction = LoadAction::clear;
    pass.colorAttachment.storeAction = StoreAction::multisampleResolve;
    const auto commandBuffer = globals.commandQueue()->makeCommandBuffer();
    {
        auto encoder = commandBuffer->makeRenderCommandEncoder(pass);
        // The unit quad squeezed into the left half of the target.
        composer_view::CanvasViewController::encodeTexture(
            *encoder, QTransform::fromScale(0.5, 1) * QTransform::fromTranslate(-0.5, 0), texture);
    }
    commandBuffer->commit();
    commandBuffer->waitUntilCompleted();
    const QImage image = resolved->toImage();
    EXPECT_TRUE(platform::testing::pixelMatches(image, 3, size / 2, QColor(255, 0, 0), 2));
    EXPECT_TRUE(platform::testing::pixelMatches(image, 12, size / 2, QColor(0, 0, 255), 2));
    EXPECT_TRUE(platform::testing::pixelMatches(image, 24, size / 2, QColor(0, 0, 0, 0), 2));
}

} // namespace
