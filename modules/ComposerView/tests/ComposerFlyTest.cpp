// A layer flies from an editor into the element tools screen and back, on a display link the test drives.
#include "ComposerFixtures.hpp"

#include <AnimatedTransitioning/ComposerAnimatedTransitioning.hpp>
#include <ComposerTools/ComposerToolsViewController.hpp>
#include <ComposerView/GlobalRenderer.hpp>

#include <DisplayLink/DisplayLinkRunner.hpp>
#include <MetalGlobals/DisplayLink.hpp>
#include <MetalGlobals/ImageCacheManager.hpp>
#include <MetalGlobals/MetalGlobals.hpp>
#include <Model/ImageElement.hpp>
#include <RenderingModel/SegmentedRenderingModel.hpp>
#include <Worker/ImageElementWorker.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/testing/ImageCompare.hpp>
#include <platform/ui/NavigationController.hpp>
#include <platform/ui/WindowHost.hpp>

#include <AppearanceScreenshots.hpp>

#include <QApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The view the layer flies on; its type is private to the animator's module.
QWidget* flyingView(const QWidget& window)
{
    for (QWidget* child : window.findChildren<QWidget*>()) {
        if (child->inherits("animated_transitioning::ComposerAnimatedTransitioningView")) {
            return child;
        }
    }
    return nullptr;
}

using animated_transitioning::ComposerAnimatedTransitioning;
using CallLog = std::vector<std::string>;

class PictureSource final : public worker::StoredImageSource {
public:
    platform::async::Promise<QImage> loadImage(const model::ImageElement&) override
    {
        QImage picture(160, 90, QImage::Format_RGBA8888);
        picture.fill(QColor(255, 0, 255));
        return platform::async::Promise<QImage>::resolved(picture);
    }
};

// A loaded magenta picture layer, 160 × 90, still at the origin.
model::ComposedElement pictureLayer()
{
    static metal_globals::ImageCacheManager emptyCache(std::nullopt, metal_globals::MetalGlobals::shared().device());
    const model::ImageElement element(QUuid::createUuid(), QRectF(0, 0, 160, 90));
    auto worker = worker::ImageElementWorker::create(
        QUuid::createUuid(), element, worker::WorkerServices { &emptyCache, std::make_shared<PictureSource>() });
    bool loaded = false;
    worker->load(false).then([&loaded](const model::LoadResult&) { loaded = true; });
    platform::async::MainQueue::runUntil([&loaded] { return loaded; }, std::chrono::seconds(10));
    return model::ComposedElement(1, std::nullopt, std::nullopt, element, QUuid::createUuid(), false, 0, nullptr,
        nullptr, std::make_shared<rendering_model::SegmentedRenderingModel>(600, QTransform(), QPointF(0, 0)), 0,
        std::nullopt, 0, worker);
}

class FakeDisplayLink final : public metal_globals::DisplayLink {
public:
    void setCallback(Callback callback) override { callback_ = std::move(callback); }
    void setPreferredFramesPerSecond(int) override { }
    void setPaused(bool paused) override { paused_ = paused; }
    bool isPaused() const override { return paused_; }
    void invalidate() override { paused_ = true; }
    double targetTimestamp() const override { return target_; }
    void fire(double target)
    {
        if (!paused_ && callback_) {
            target_ = target;
            const Callback callback = callback_;
            callback(*this);
        }
    }

private:
    Callback callback_;
    double target_ = 0;
    bool paused_ = true;
};

// The editor's side: a plain screen that places the layer at (200, 300), half size.
class EditorScreen final : public platform::ui::ViewController, public animated_transitioning::AnimatedTransitioningSource {
public:
    explicit EditorScreen(CallLog& log)
        : log_(log)
    {
    }
    QTransform animatedTransitioningTransform() const override
    {
        return QTransform::fromScale(0.5, 0.5) * QTransform::fromTranslate(200, 300);
    }
    void animatedTransitioningWillBegin(bool isPresenting, const std::optional<model::ComposableElementWrapper>&) override
    {
        log_.push_back(isPresenting ? "editor will-begin presenting" : "editor will-begin dismissing");
    }
    void animatedTransitioningDidEnd(bool isPresenting, bool, const std::optional<model::ComposableElementWrapper>&) override
    {
        log_.push_back(isPresenting ? "editor did-end presenting" : "editor did-end dismissing");
    }

private:
    CallLog& log_;
};

// Hands out animators on links the test fires.
class Flights final : public platform::ui::TransitioningDelegate {
public:
    std::shared_ptr<platform::ui::AnimatedTransitioning> animationControllerForPresented(
        platform::ui::ViewController&, platform::ui::ViewController&) override
    {
        return make(true);
    }
    std::shared_ptr<platform::ui::AnimatedTransitioning> animationControllerForDismissed(
        platform::ui::ViewController&) override
    {
        return make(false);
    }
    // A frame `elapsed` seconds into the running flight.
    void frameAt(double elapsed)
    {
        // Carried to the renderer's clock and back, a time can come out picoseconds short; a nanosecond more keeps
        // the frame asked for at the flight's end at its end.
        const double linkToHost = display_link::rendererToHostOffset();
        link->fire(start + elapsed + 1e-9 - linkToHost + 1.0 / 60);
    }
    FakeDisplayLink* link = nullptr;
    static constexpr double start = 500;

private:
    std::shared_ptr<platform::ui::AnimatedTransitioning> make(bool isPresenting)
    {
        auto fake = std::make_unique<FakeDisplayLink>();
        link = fake.get();
        return std::make_shared<ComposerAnimatedTransitioning>(isPresenting,
            std::make_unique<display_link::DisplayLinkRunner>(60, std::move(fake)), [] { return start; });
    }
};

TEST(ComposerFlyTest, LayerFliesIntoTheToolsScreenAndBack)
{
    CallLog log;
    const model::ComposedElement layer = pictureLayer();
    auto editor = std::make_shared<EditorScreen>(log);
    auto navigation = std::make_shared<platform::ui::NavigationController>(editor);
    platform::ui::WindowHost window;
    window.resize(1024, 768);
    window.setRootViewController(navigation);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 20000));

    const model::CompositionDocument document = composer_view_test::emptyDocument({ layer }, layer);
    auto tools = std::make_shared<composer_tools::ComposerToolsViewController>(std::nullopt, layer, 0,
        std::make_shared<composer_view::GlobalRenderer>(document), QSizeF(1280, 720),
        [](const model::ComposedElement&, composer_tools::CanvasViewController&, const QSizeF&) {
            return std::vector<std::shared_ptr<composer_tools::ComposedElementTool>> {};
        });
    auto flights = std::make_shared<Flights>();
    tools->setModalPresentationStyle(platform::ui::PresentationStyle::custom);
    tools->setTransitioningDelegate(flights);

    const auto grab = [&window](const char* name) {
        QApplication::processEvents();
        const QImage image = window.grab().toImage();
        image.save(platform::testing::artifactPath(QStringLiteral("fly-%1.png").arg(QString::fromLatin1(name))));
        return image;
    };
    const auto magentaAt = [](const QImage& image, QPoint point) {
        return platform::testing::pixelMatches(image, point.x(), point.y(), QColor(255, 0, 255), 40);
    };

    bool presented = false;
    navigation->present(tools, true, [&presented] { presented = true; });
    ASSERT_NE(flights->link, nullptr);
    auto* flying = flyingView(window);
    ASSERT_NE(flying, nullptr);
    flights->frameAt(0);
    platform::async::MainQueue::drain();
    // At the start the layer stands where the editor has it: 80 × 45 about (200, 300).
    EXPECT_TRUE(magentaAt(grab("present-0"), QPoint(200, 300)));
    flights->frameAt(0.2);
    grab("present-0.5");
    flights->frameAt(0.4);
    platform::async::MainQueue::drain();
    EXPECT_TRUE(presented);
    EXPECT_EQ(log, (CallLog { "editor will-begin presenting", "editor did-end presenting" }));
    EXPECT_EQ(flyingView(window), nullptr);
    grab("present-1");

    bool dismissed = false;
    tools->dismiss(true, [&dismissed] { dismissed = true; });
    flights->frameAt(0);
    platform::async::MainQueue::drain();
    flights->frameAt(0.2);
    grab("dismiss-0.5");
    flights->frameAt(0.4);
    platform::async::MainQueue::drain();
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(log.back(), "editor did-end dismissing");
    grab("dismiss-1");
}

} // namespace
